#include "app/Generation.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "app/Refusal.h"
#include "app/StartupScreen.h"
#include "data/BoardSummary.h"
#include "data/SettingsLock.h"
#include "gen/BinFile.h"
#include "gen/BulletinFile.h"
#include "gen/Composition.h"
#include "gen/PageFit.h"
#include "gen/ParallelTopLists.h"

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
void LogLine(RunContext& run, std::string_view line, bool problem = false) {
  ConsoleBackend& backend = run.Con.Backend();
  if (backend.ShowsScreen()) return;
  const std::string text = std::string(line) + "\n";
  if (problem) {
    backend.WritePlainError(text);
  } else {
    backend.WritePlain(text);
  }
}

void Note(RunContext& run, RunReport& report, const std::string& line, bool warning) {
  if (report.LineCount < RunReport::MaxLines) report.Lines[report.LineCount] = {line, warning};
  ++report.LineCount;
  LogLine(run, line, true);
}

void Fail(RunContext& run, RunReport& report, const std::string& line) {
  ++report.FailureCount;
  Note(run, report, line, false);
}

void Warn(RunContext& run, RunReport& report, const std::string& line) {
  Note(run, report, line, true);
}

std::string BulletinLabel(int b) { return "Bulletin " + std::to_string(b); }

std::string DosNameOf(const RunContext& run, int b) {
  return BulletinDosName(run.Bbs.BulletinDir.View(), run.Config.BulletinFilename[b - 1].View());
}

/// One active bulletin of a run: made, then written in one batch with the others, then
/// reported, in bulletin order.
struct BulletinJob {
  int Number = 0;
  std::string Unmade;  ///< why it could not be made; empty once made
  int File = -1;       ///< its place in the batch of files, once made
};

/// Composes bulletin b and encodes its file into text; false, with job.Unmade, when its
/// background cannot be loaded or its file name cannot be used.
bool MakeBulletin(RunContext& run, ResolvedFolder& folder, BulletinJob& job, BulletinText& text,
                  std::string& hostPath) {
  const ConfigRecord& config = run.Config;
  const int b = job.Number;
  if (UsesBinFile(config, b)) {
    const LoadResult load = LoadBackground(run.Files, config, b, run.Background);
    if (!load.Ok()) {
      job.Unmade = load.Message;
      return false;
    }
  }
  ComposeBulletin(b, config, run.SubPages, run.Background, run.OutputPage);
  return PrepareBulletinFile(run.Files, folder, run.OutputPage, DosNameOf(run, b), hostPath, text,
                             job.Unmade);
}

void ReportBulletin(RunContext& run, const BulletinJob& job, const Replacement* file,
                    RunReport& report) {
  const int b = job.Number;
  if (file == nullptr || !file->Replaced) {
    Fail(run, report,
         BulletinLabel(b) + " not written: " + (file == nullptr ? job.Unmade : file->Message));
    return;
  }
  LogLine(run, BulletinLabel(b) + " written: " + file->HostPath);
  // Written all the same: what fits is what the sysop set up, the rest is reported.
  Misfits misfits;
  const int count = FindMisfits(run.Config, b, misfits);
  for (int i = 0; i < count; ++i) {
    const Misfit& misfit = misfits[static_cast<std::size_t>(i)];
    Warn(run, report,
         BulletinLabel(b) + " warning: sub-bulletin " + misfit.Letter + " " + misfit.Reason);
  }
}

/// A bulletin folder stored without its trailing backslash runs into the file names
/// ("C:\RG\MISC" gives "C:\RG\MISCTOPUL.MSG"). That is how the board's files read, so it stays;
/// the sysop is told once, with the first name so made.
void WarnOfFolderWithoutSeparator(RunContext& run, RunReport& report, int b) {
  const std::string_view folder = run.Bbs.BulletinDir.View();
  if (folder.empty()) return;
  const char last = folder.back();
  if (last == '\\' || last == '/' || last == ':') return;
  Warn(run, report, BulletinLabel(b) + " warning: the file name made is " + DosNameOf(run, b));
  Warn(run, report,
       "  end the bulletin folder in RENEGADE.DAT with \\: " + std::string(folder) + "\\");
}

/// Every active bulletin: all are made, then their files replaced in one batch, so that the disk
/// is waited for once, then each is reported in bulletin order. The bulletins' folder is walked
/// once, and looked through once for the leftovers of a killed run.
void MakeBulletins(RunContext& run, RunReport& report) {
  std::array<BulletinJob, BulletinCount> jobs;
  std::array<Replacement, BulletinCount> files;
  std::array<std::string, BulletinCount> paths;
  ResolvedFolder folder;
  int active = 0;
  int made = 0;
  for (int b = 1; b <= BulletinCount; ++b) {
    if (run.Config.Active[b - 1] == 0) continue;
    BulletinJob& job = jobs[static_cast<std::size_t>(active)];
    job.Number = b;
    BulletinText& text = run.BulletinTexts[static_cast<std::size_t>(active)];
    Replacement& file = files[static_cast<std::size_t>(made)];
    file.HostPath.clear();
    if (MakeBulletin(run, folder, job, text, file.HostPath)) {
      file.Bytes = {reinterpret_cast<const std::uint8_t*>(text.Bytes.data()), text.Length};
      paths[static_cast<std::size_t>(made)] = file.HostPath;
      job.File = made++;
    }
    ++active;
  }
  // The caller holds the settings lock (SettingsLock.h): no other run is writing these files.
  run.Files.RemoveLeftoverTemps(std::span(paths.data(), static_cast<std::size_t>(made)));
  run.Files.ReplaceFiles(std::span(files.data(), static_cast<std::size_t>(made)));
  for (int i = 0; i < active; ++i) {
    const BulletinJob& job = jobs[static_cast<std::size_t>(i)];
    ReportBulletin(run, job, job.File < 0 ? nullptr : &files[static_cast<std::size_t>(job.File)],
                   report);
    if (i == 0) WarnOfFolderWithoutSeparator(run, report, job.Number);
  }
  if (active == 0) Warn(run, report, std::string(NoActiveBulletinMessage));
}

void ShowCompletion(RunContext& run, const RunReport& report) {
  Console& con = run.Con;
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
    LogLine(run, "OutPut Completed");
  } else {
    LogLine(run,
            "OutPut finished with errors: " + std::to_string(report.FailureCount) +
                " bulletin(s) not written",
            true);
  }
}

/// The first line of the plain account, so that runs appended to one log can be told apart.
void LogHeader(RunContext& run) {
  LogLine(run, PlainAccountHeader(std::time(nullptr), run.Files.CurrentFolderPath()));
}

}  // namespace

std::string PlainAccountHeader(std::time_t now, const std::string& settingsFolder) {
  char when[32] = "";
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  return "Rankora v" RANKORA_VERSION ", " + std::string(when) + ", settings in " + settingsFolder;
}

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
          : ReadRenegadeDat(files, config.RenegadePath.View(), run.Bbs);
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
  std::int64_t userFileSize = -1;
  const LoadResult open = OpenUserFile(files, run.Bbs, users, &userFileSize);
  if (!open.Ok()) return Refuse(run, open.Message);
  // Held until the run ends: another run waits for the bulletins to be written.
  std::unique_ptr<FileLock> lock;
  std::string lockMessage;
  if (!LockSettings(files, run.LockSeconds, lock, lockMessage)) return Refuse(run, lockMessage);

  Console& con = run.Con;
  con.ShowScreenImage(StartupScreen());
  con.GotoCell(1, 1);
  con.Flush();  // on screen while the users are ranked, not only once the run is over

  LogHeader(run);
  LogLine(run, BoardSummary(run.Bbs, userFileSize));

  RunReport report;
  const UserLayout& layout = UserLayoutFor(run.Bbs.Generation);
  // A file of unknown size (a pipe) is read in sequence whatever a test asks.
  const int workers = run.ScanWorkers > 0 && userFileSize >= 0
                          ? run.ScanWorkers
                          : ScanWorkersFor(userFileSize, std::thread::hardware_concurrency());
  const LoadResult scan =
      workers == 1 ? BuildTopLists(*users, config, run.Lists, layout)
                   : BuildTopListsInParallel(*users, config, run.Lists, layout, workers);
  users.reset();
  if (!scan.Ok()) {
    // Lists from half a file would rank the wrong users: no bulletin is replaced.
    Fail(run, report, scan.Message + ": no bulletin written");
  } else {
    RenderSubBulletinPages(config, run.Lists, run.SubPages);
    MakeBulletins(run, report);
  }
  ShowCompletion(run, report);
  return report.FailureCount == 0 ? ExitOk : ExitRunFailed;
}
