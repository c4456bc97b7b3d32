// rankora: ranks the users of a Renegade BBS and writes its top-user bulletins; "rankora /C"
// edits the settings. See README.md.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Entry.h"
#include "console/Console.h"
#include "console/TerminalBackend.h"
#include "platform/HostFileSystem.h"

int main(int argc, char** argv) {
  std::unique_ptr<ConsoleBackend> backend = MakeTerminalBackend();
  Console con(*backend);
  HostFileSystem files;
  RunContext run(con, files);
  // Seams for tests and benchmarks, not settings: the threads that rank the users, and how long
  // a run waits for the settings lock.
  if (const char* forced = std::getenv("RANKORA_SCAN_THREADS")) {
    run.ScanWorkers = std::atoi(forced);
  }
  if (const char* forced = std::getenv("RANKORA_LOCK_SECONDS")) {
    run.LockSeconds = std::atoi(forced);
  }
  // Another seam for tests: the date of the run, for the history of period bulletins.
  if (const char* today = std::getenv("RANKORA_TODAY")) run.Today = today;
  const std::vector<std::string> parameters(argv + (argc > 0 ? 1 : 0), argv + argc);

  int exitCode = ExitRefused;
  try {
    exitCode = RunProgram(run, parameters);
  } catch (const InputEnded&) {
    // Keys were expected but input has closed: nothing is saved.
    con.Flush();
    backend->Finish();
    std::fputs("Input ended while waiting for a key; nothing was saved.\n", stderr);
    return ExitRefused;
  }
  con.Flush();
  backend->Finish();
  if (!run.ClosingText.empty()) backend->WritePlain(run.ClosingText);
  if (!run.FinalMessage.empty()) backend->WritePlainError(run.FinalMessage + "\n");
  return exitCode;
}
