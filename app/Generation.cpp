#include "app/Generation.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <string>

#include "app/Refusal.h"
#include "app/StartupScreen.h"
#include "data/SettingsLock.h"
#include "gen/BulletinFile.h"
#include "gen/Composition.h"
#include "gen/PageFit.h"

namespace {

constexpr int CompletionRow = 17;
// 27 blanks, "■ OutPut Completed ■", 6 blanks: covers the whole "■ Processing Please Wait ■".
constexpr std::string_view CompletionLine =
    "                           \xFE OutPut Completed \xFE      ";
constexpr std::uint8_t CompletionAttribute = 137;  // blinking light blue on black
constexpr std::string_view FailureLine =
    "               \xFE OutPut Finished With Errors - See Below \xFE          ";
constexpr std::uint8_t FailureAttribute = 140;  // blinking light red on black
constexpr std::uint8_t FailureListAttribute = 12;  // light red
constexpr std::uint8_t WarningListAttribute = 14;  // yellow
constexpr int FirstFailureRow = 18;

/// What the run did, for the screen and for a plain log: failures and warnings in the order
/// they were met.
struct RunReport {
  static constexpr int MaxLines = 16;
  struct Line {
    std::string Text;
    bool Warning = false;
  };
  std::array<Line, MaxLines> Lines{};
  int LineCount = 0;
  int FailureCount = 0;
};

/// One line of the plain account written when nothing is drawn (a scheduler's log). What went
/// wrong goes to standard error, so that it reaches the sysop even when the rest is not kept.
void Account(Program& program, std::string_view line, bool problem = false) {
  ConsoleBackend& backend = program.Con.Backend();
  if (backend.ShowsScreen()) return;
  const std::string text = std::string(line) + "\n";
  if (problem) {
    backend.WritePlainError(text);
  } else {
    backend.WritePlain(text);
  }
}

void Note(Program& program, RunReport& report, const std::string& line, bool warning) {
  if (report.LineCount < RunReport::MaxLines) report.Lines[report.LineCount] = {line, warning};
  ++report.LineCount;
  Account(program, line, true);
}

void Fail(Program& program, RunReport& report, const std::string& line) {
  ++report.FailureCount;
  Note(program, report, line, false);
}

void Warn(Program& program, RunReport& report, const std::string& line) {
  Note(program, report, line, true);
}

std::string BulletinLabel(int b) { return "Bulletin " + std::to_string(b); }

/// Directory, name and extension joined with nothing between them, as the board stores them.
std::string BulletinDosName(const Program& program, int b) {
  std::string dosName;
  dosName.append(program.Bbs.BulletinDir.View());
  dosName.append(program.Config.BulletinFilename[b - 1].View());
  dosName.append(".MSG");
  return dosName;
}

void MakeBulletin(Program& program, int b, RunReport& report) {
  const ConfigRecord& config = program.Config;
  if (UsesBinFile(config, b)) {
    const LoadResult load = LoadBackground(program.Files, config, b, program.Background);
    if (!load.Ok()) {
      Fail(program, report, BulletinLabel(b) + " not written: " + load.Message);
      return;
    }
  }
  ComposeBulletin(b, config, program.SubPages, program.Background, program.OutputPage,
                  program.Cursor);

  std::string hostPath;
  std::string message;
  if (!WriteBulletinFile(program.Files, program.OutputPage, BulletinDosName(program, b), hostPath,
                         message)) {
    Fail(program, report, BulletinLabel(b) + " not written: " + message);
    return;
  }
  Account(program, BulletinLabel(b) + " written: " + hostPath);
  // Written all the same: what fits is what the sysop set up, the rest is reported.
  Misfits misfits;
  const int count = FindMisfits(config, b, misfits);
  for (int i = 0; i < count; ++i) {
    const Misfit& misfit = misfits[static_cast<std::size_t>(i)];
    Warn(program, report,
         BulletinLabel(b) + " warning: sub-bulletin " + misfit.Letter + " " + misfit.Reason);
  }
}

/// A bulletin folder stored without its trailing backslash runs into the file names
/// ("C:\RG\MISC" gives "C:\RG\MISCTOPUL.MSG"). That is how the board's files read, so it stays;
/// the sysop is told once, with the first name so made.
void WarnOfFolderWithoutSeparator(Program& program, RunReport& report, int b) {
  const std::string_view folder = program.Bbs.BulletinDir.View();
  if (folder.empty()) return;
  const char last = folder.back();
  if (last == '\\' || last == '/' || last == ':') return;
  Warn(program, report,
       BulletinLabel(b) + " warning: the file name made is " + BulletinDosName(program, b));
  Warn(program, report, "  end the bulletin folder in RENEGADE.DAT with \\: " +
                            std::string(folder) + "\\");
}

void ShowCompletion(Program& program, const RunReport& report) {
  Console& con = program.Con;
  con.GotoCell(1, CompletionRow);
  if (report.FailureCount == 0) {
    con.TextAttribute = CompletionAttribute;
    con.WriteText(CompletionLine);
  } else {
    con.TextAttribute = FailureAttribute;
    con.WriteText(FailureLine);
  }
  con.WriteText("\a");
  const int shown = std::min(report.LineCount, RunReport::MaxLines);
  for (int i = 0; i < shown && FirstFailureRow + i <= ScreenRows; ++i) {
    const RunReport::Line& line = report.Lines[static_cast<std::size_t>(i)];
    con.GotoCell(1, FirstFailureRow + i);
    con.TextAttribute = line.Warning ? WarningListAttribute : FailureListAttribute;
    // At most 79 cells, so that a line never wraps or scrolls the start-up screen away.
    con.WriteText(std::string_view(line.Text).substr(0, ScreenColumns - 1));
  }
  if (report.FailureCount == 0) {
    Account(program, "OutPut Completed");
  } else {
    Account(program,
            "OutPut finished with errors: " + std::to_string(report.FailureCount) +
                " bulletin(s) not written",
            true);
  }
}

/// The first line of the plain account, so that runs appended to one log can be told apart.
void AccountHeader(Program& program) {
  Account(program, PlainAccountHeader(std::time(nullptr), program.Files.CurrentFolderPath()));
}

}  // namespace

std::string PlainAccountHeader(std::time_t now, const std::string& settingsFolder) {
  char when[32] = "";
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  return "Rankora v" RANKORA_VERSION ", " + std::string(when) + ", settings in " + settingsFolder;
}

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
  // Held until the run ends: another run waits for the bulletins to be written.
  std::unique_ptr<FileLock> lock;
  std::string lockMessage;
  if (!LockSettings(files, lock, lockMessage)) return Refuse(program, lockMessage);

  Console& con = program.Con;
  con.ShowScreenImage(StartupScreen());
  con.GotoCell(1, 1);
  con.Flush();  // on screen while the users are ranked, not only once the run is over

  AccountHeader(program);

  RunReport report;
  const LoadResult scan = BuildTopLists(*users, config, program.Lists);
  users.reset();
  if (!scan.Ok()) {
    // Lists from half a file would rank the wrong users: no bulletin is replaced.
    Fail(program, report, scan.Message + ": no bulletin written");
  } else {
    RenderSubBulletinPages(config, program.Lists, program.SubPages, program.Cursor);
    int made = 0;
    for (int b = 1; b <= BulletinCount; ++b) {
      if (config.Active[b - 1] == 0) continue;
      MakeBulletin(program, b, report);
      if (made++ == 0) WarnOfFolderWithoutSeparator(program, report, b);
    }
    if (made == 0) Warn(program, report, std::string(NoActiveBulletinMessage));
  }
  ShowCompletion(program, report);
  return report.FailureCount == 0 ? ExitOk : ExitRunFailed;
}
