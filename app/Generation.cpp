#include "app/Generation.h"

#include <array>
#include <string>

#include "app/Refusal.h"
#include "app/StartupScreen.h"
#include "gen/BinFile.h"
#include "gen/BulletinFile.h"
#include "gen/Composition.h"

namespace {

constexpr int CompletionRow = 17;
// 27 blanks, "■ OutPut Completed ■", 6 blanks: covers the whole "■ Processing Please Wait ■".
constexpr std::string_view CompletionLine =
    "                           \xFE OutPut Completed \xFE      ";
constexpr std::uint8_t CompletionAttribute = 137;  // blinking light blue on black
constexpr std::string_view FailureLine =
    "               \xFE OutPut Finished With Errors - See Below \xFE          ";
constexpr std::uint8_t FailureAttribute = 140;  // blinking light red on black
constexpr std::uint8_t FailureListAttribute = 12;
constexpr int FirstFailureRow = 18;

/// What the run did, for the screen and for a plain log.
struct RunReport {
  static constexpr int MaxLines = 16;
  std::array<std::string, MaxLines> Failures{};
  int FailureCount = 0;

};

/// Writes one line to the plain output when nothing is drawn, for a scheduler's log.
void LogLine(RunContext& run, std::string_view line) {
  ConsoleBackend& backend = run.Con.Backend();
  if (backend.ShowsScreen()) return;
  backend.WritePlain(line);
  backend.WritePlain("\n");
}

void Fail(RunContext& run, RunReport& report, const std::string& line) {
  if (report.FailureCount < RunReport::MaxLines) report.Failures[report.FailureCount] = line;
  ++report.FailureCount;
  LogLine(run, line);
}

std::string BulletinLabel(int b) { return "Bulletin " + std::to_string(b); }

void MakeBulletin(RunContext& run, int b, RunReport& report) {
  const ConfigRecord& config = run.Config;
  if (UsesBinFile(config, b)) {
    const LoadResult load = LoadBackground(run.Files, config, b, run.Background);
    if (!load.Ok()) {
      Fail(run, report, BulletinLabel(b) + " not written: " + load.Message);
      return;
    }
  }
  ComposeBulletin(b, config, run.SubPages, run.Background, run.OutputPage);

  const std::string dosName =
      BulletinDosName(run.Bbs.BulletinDir.View(), config.BulletinFilename[b - 1].View());
  std::string hostPath;
  std::string message;
  if (WriteBulletinFile(run.Files, run.OutputPage, dosName, hostPath, message)) {
    LogLine(run, BulletinLabel(b) + " written: " + hostPath);
  } else {
    Fail(run, report, BulletinLabel(b) + " not written: " + message);
  }
}

void ShowCompletion(RunContext& run, const RunReport& report) {
  Console& con = run.Con;
  con.GotoCell(1, CompletionRow);
  if (report.FailureCount == 0) {
    con.TextAttribute = CompletionAttribute;
    con.WriteText(CompletionLine);
    con.WriteText("\a");
    LogLine(run, "OutPut Completed");
    return;
  }
  con.TextAttribute = FailureAttribute;
  con.WriteText(FailureLine);
  con.WriteText("\a");
  con.TextAttribute = FailureListAttribute;
  const int shown = std::min(report.FailureCount, RunReport::MaxLines);
  for (int i = 0; i < shown && FirstFailureRow + i <= ScreenRows; ++i) {
    con.GotoCell(1, FirstFailureRow + i);
    // At most 79 cells, so that a line never wraps or scrolls the start-up screen away.
    con.WriteText(std::string_view(report.Failures[i]).substr(0, ScreenColumns - 1));
  }
  LogLine(run, "OutPut finished with errors: " + std::to_string(report.FailureCount) +
                   " bulletin(s) not written");
}

}  // namespace

int RunGeneration(RunContext& run) {
  FileSystem& files = run.Files;
  const ConfigRecord& config = run.Config;

  // RENEGADE.DAT: a name that leads to no file that opens is the classic refusal; the detail
  // line says where the program looked. A file that opens but is cut short says only why.
  const LoadResult renegade =
      config.RenegadePath.Length == 0
          ? LoadResult::Failed(
                LoadStatus::NotFound,
                "No RENEGADE.DAT path is set: run 'RANKORA /C' and enter it in the global setup.")
          : ReadBbsConfig(files, config.RenegadePath.View(), run.Bbs);
  switch (renegade.Status) {
    case LoadStatus::Ok:
      break;
    case LoadStatus::NotFound:
    case LoadStatus::Unreadable:
      Refuse(run, RenegadeNotFoundMessage);
      run.Con.WriteLine(renegade.Message);
      return ExitRefused;
    case LoadStatus::Damaged:
      return Refuse(run, renegade.Message);
  }
  // USERS.DAT is opened before anything is drawn: without it every list would be "<Nobody>",
  // and writing such bulletins would destroy the sysop's good ones.
  std::unique_ptr<InputFile> users;
  const LoadResult open = OpenUserFile(files, run.Bbs, users);
  if (!open.Ok()) return Refuse(run, open.Message);

  Console& con = run.Con;
  con.ShowScreenImage(StartupScreen());
  con.GotoCell(1, 1);
  con.Flush();  // on screen while the users are ranked, not only once the run is over

  RunReport report;
  const LoadResult scan = BuildTopLists(*users, config, run.Lists);
  users.reset();
  if (!scan.Ok()) {
    // Lists from half a file would rank the wrong users: no bulletin is replaced.
    Fail(run, report, scan.Message + ": no bulletin written");
  } else {
    RenderSubBulletinPages(config, run.Lists, run.SubPages);
    for (int b = 1; b <= BulletinCount; ++b) {
      if (config.Active[b - 1] != 0) MakeBulletin(run, b, report);
    }
  }
  ShowCompletion(run, report);
  return report.FailureCount == 0 ? ExitOk : ExitRunFailed;
}
