/*
 * Reports why a run stops and hands ExitRefused back to the caller, ending nothing itself; the
 * console backend decides between text at the cursor and one string for standard error.
 */
#include "app/Refusal.h"

#include <ctime>
#include <string>

#include "app/AccountHeader.h"

int Refuse(RunContext& run, std::string_view message, std::string_view detail) {
  Console& con = run.Con;
  ConsoleBackend& backend = con.Backend();
  if (!backend.WritesToTerminal()) {
    // The time comes from the clock, even when run.Today holds another date.
    std::string lines = PlainAccountHeader(std::time(nullptr), run.Files.CurrentFolderPath());
    lines += "\n";
    lines += message;
    lines += "\n";
    if (!detail.empty()) {
      lines += detail;
      lines += "\n";
    }
    backend.WritePlainError(lines);
    return ExitRefused;
  }
  con.WriteHostText(message);
  con.WriteText("\n");
  con.WriteLine();
  if (!detail.empty()) {
    con.WriteHostText(detail);
    con.WriteLine();
  }
  return ExitRefused;
}
