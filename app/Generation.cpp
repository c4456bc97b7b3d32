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

/// One line of the plain account written when nothing is drawn (a scheduler's log).
void Account(Program& program, std::string_view line) {
  ConsoleBackend& backend = program.Con.Backend();
  if (backend.ShowsScreen()) return;
  backend.WritePlain(line);
  backend.WritePlain("\n");
}

void Fail(Program& program, RunReport& report, const std::string& line) {
  if (report.FailureCount < RunReport::MaxLines) report.Failures[report.FailureCount] = line;
  ++report.FailureCount;
  Account(program, line);
}

std::string BulletinLabel(int b) { return "Bulletin " + std::to_string(b); }

void MakeBulletin(Program& program, int b, RunReport& report) {
  const ConfigRecord& config = program.Config;
  if (UsesBinFile(config, b)) {
    const LoadResult load = LoadBackground(program.Files, config, b, program.Background);
    if (!load.Ok()) {
      Fail(program, report, BulletinLabel(b) + " not written: " + load.Message);
      return;
    }
  }
  ComposeBulletin(b, config, program.SubPages, program.Background, program.OutputPage);

  // Directory, name and extension are joined with nothing between them, as the board stores them.
  std::string dosName;
  dosName.append(program.Bbs.BulletinDir.View());
  dosName.append(config.BulletinFilename[b - 1].View());
  dosName.append(".MSG");
  std::string hostPath;
  std::string message;
  if (WriteBulletinFile(program.Files, program.OutputPage, dosName, hostPath, message)) {
    Account(program, BulletinLabel(b) + " written: " + hostPath);
  } else {
    Fail(program, report, BulletinLabel(b) + " not written: " + message);
  }
}

void ShowCompletion(Program& program, const RunReport& report) {
  Console& con = program.Con;
  con.GotoCell(1, CompletionRow);
  if (report.FailureCount == 0) {
    con.TextAttribute = CompletionAttribute;
    con.WriteText(CompletionLine);
    con.WriteText("\a");
    Account(program, "OutPut Completed");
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
  Account(program, "OutPut finished with errors: " + std::to_string(report.FailureCount) +
                       " bulletin(s) not written");
}

}  // namespace

int RunGeneration(Program& program) {
  FileSystem& files = program.Files;
  const ConfigRecord& config = program.Config;

  // RENEGADE.DAT: a name that leads to no file that opens is the classic refusal; the detail
  // line says where the program looked. A file that opens but is cut short says only why.
  const LoadResult renegade =
      config.RenegadePath.Length == 0
          ? LoadResult::Failed(
                LoadStatus::NotFound,
                "No RENEGADE.DAT path is set: run 'RANKORA /C' and enter it in the global setup.")
          : ReadBbsConfig(files, config.RenegadePath.View(), program.Bbs);
  switch (renegade.Status) {
    case LoadStatus::Ok:
      break;
    case LoadStatus::NotFound:
    case LoadStatus::Unreadable:
      Refuse(program, RenegadeNotFoundMessage);
      program.Con.WriteLine(renegade.Message);
      return ExitRefused;
    case LoadStatus::Damaged:
      return Refuse(program, renegade.Message);
  }
  // USERS.DAT is opened before anything is drawn: without it every list would be "<Nobody>",
  // and writing such bulletins would destroy the sysop's good ones.
  std::unique_ptr<InputFile> users;
  const LoadResult open = OpenUserFile(files, program.Bbs, users);
  if (!open.Ok()) return Refuse(program, open.Message);

  Console& con = program.Con;
  con.ShowScreenImage(StartupScreen());
  con.GotoCell(1, 1);
  con.Flush();  // on screen while the users are ranked, not only once the run is over

  RunReport report;
  const LoadResult scan = BuildTopLists(*users, config, program.Lists);
  users.reset();
  if (!scan.Ok()) {
    // Lists from half a file would rank the wrong users: no bulletin is replaced.
    Fail(program, report, scan.Message + ": no bulletin written");
  } else {
    RenderSubBulletinPages(config, program.Lists, program.SubPages);
    for (int b = 1; b <= BulletinCount; ++b) {
      if (config.Active[b - 1] != 0) MakeBulletin(program, b, report);
    }
  }
  ShowCompletion(program, report);
  return report.FailureCount == 0 ? ExitOk : ExitRunFailed;
}
