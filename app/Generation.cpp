#include "app/Generation.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <thread>

#include "app/AccountHeader.h"
#include "app/PeriodStep.h"
#include "app/Refusal.h"
#include "app/RunWarnings.h"
#include "app/StartupScreen.h"
#include "data/BoardSummary.h"
#include "data/CivilDate.h"
#include "data/ConfigFile.h"
#include "data/SettingsLock.h"
#include "gen/BinFile.h"
#include "gen/BulletinFile.h"
#include "gen/Composition.h"
#include "gen/DisplayFiles.h"
#include "gen/ParallelTopLists.h"
#include "platform/AsciiCase.h"
#include "screen/Cp437.h"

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
  bool Refused = false;  ///< USERS.DAT turned out unusable once read: nothing was written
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

void WarnAll(RunContext& run, RunReport& report, const WarningLines& lines) {
  for (const std::string& line : lines) Warn(run, report, line);
}

/// The files of a bulletin, in the order they are replaced: the ".MSG", then the display files.
constexpr int FilesPerBulletin = 1 + static_cast<int>(DisplayKinds.size());

/// One active bulletin of a run: made, then written in one batch with the others, then
/// reported, in bulletin order.
struct BulletinJob {
  int Number = 0;
  std::string Unmade;  ///< why it could not be made; empty once made
  /// The place of each of its files in the batch (the ".MSG", ".ANS", ".ASC"); -1 for one not
  /// written.
  std::array<int, FilesPerBulletin> File{-1, -1, -1};
  /// Why a display file is not written (left alone or not usable), for each display kind.
  std::array<std::string, DisplayKinds.size()> Unwritten;
  std::array<bool, DisplayKinds.size()> LeftAlone{};
};

/// The date of a run for the SAUCE records of its display files: "CCYYMMDD", local time.
std::string SauceDate(std::time_t now) {
  char date[16] = "";
  std::strftime(date, sizeof date, "%Y%m%d", std::localtime(&now));
  return date;
}

const BulletinPeriod& PeriodOf(const RunContext& run, int b) {
  return run.Ini.Settings.Periods[static_cast<std::size_t>(b - 1)];
}

/// Composes bulletin b and encodes its file into text; false, with job.Unmade, when its
/// background cannot be loaded, its file name cannot be used, or its period was not ranked.
bool MakeBulletin(RunContext& run, const PeriodStep& periods, ResolvedFolder& folder,
                  BulletinJob& job, BulletinText& text, std::string& hostPath) {
  const ConfigRecord& config = run.Config;
  const int b = job.Number;
  const SubBulletinPages* pages = &run.SubPages;
  if (const BulletinPeriod& period = PeriodOf(run, b); period.Days > 0) {
    const PeriodRanking* ranking = RankingFor(periods, period.Days);
    if (ranking == nullptr) {
      job.Unmade = periods.Failure;
      return false;
    }
    RenderPeriodPages(config, ranking->Lists, PeriodLabelText(period), run.PeriodPages);
    pages = &run.PeriodPages;
  }
  if (UsesBinFile(config, b)) {
    const LoadResult load = LoadBackground(run.Files, config, b, run.Background);
    if (!load.Ok()) {
      job.Unmade = load.Message;
      return false;
    }
  }
  ComposeBulletin(b, config, *pages, run.Background, run.OutputPage);
  return PrepareBulletinFile(run.Files, folder, run.OutputPage,
                             BulletinFileDosName(run.Bbs, config, b), hostPath, text,
                             job.Unmade);
}

/// The display files of a bulletin just made, from the page it was made on: each one to be
/// replaced goes into the batch at made, which moves on.
void MakeDisplayFiles(RunContext& run, ResolvedFolder& folder, BulletinJob& job,
                      const SauceInfo& sauce,
                      std::span<std::string, DisplayKinds.size()> texts,
                      std::span<Replacement> batch, int& made) {
  const int b = job.Number;
  std::string hostPath;
  for (std::size_t k = 0; k < DisplayKinds.size(); ++k) {
    const std::string dosName = BulletinDosName(run.Bbs.BulletinDir.View(),
                                                run.Config.BulletinFilename[b - 1].View(),
                                                ExtensionOf(DisplayKinds[k]));
    const DisplayFileFate fate = PrepareDisplayFile(run.Files, folder, run.OutputPage,
                                                    DisplayKinds[k], dosName, sauce, hostPath,
                                                    texts[k], job.Unwritten[k]);
    job.LeftAlone[k] = fate == DisplayFileFate::LeftAlone;
    if (fate != DisplayFileFate::Replace) continue;
    Replacement& file = batch[static_cast<std::size_t>(made)];
    file.HostPath = hostPath;
    file.Bytes = {reinterpret_cast<const std::uint8_t*>(texts[k].data()), texts[k].size()};
    job.File[1 + k] = made++;
  }
}

/// "MISC/TOPUL.MSG" and "MISC/TOPUL.ANS" give ", .ANS": a file beside the first, by its
/// extension.
std::string ExtensionPart(const std::string& hostPath) {
  const std::size_t dot = hostPath.rfind('.');
  return ", " + (dot == std::string::npos ? hostPath : hostPath.substr(dot));
}

/// The titles cut to fit a Header bulletin with a period, and how far its history reaches.
void ReportPeriod(RunContext& run, const PeriodStep& periods, int b, RunReport& report) {
  const BulletinPeriod& period = PeriodOf(run, b);
  if (period.Days == 0) return;
  const std::string label = PeriodLabelText(period);
  if (run.Config.Background[static_cast<std::size_t>(b - 1)] == Header) {
    for (int s = 1; s <= SubBulletinCount; ++s) {
      const char letter = static_cast<char>('A' + s - 1);
      if (!HasLetter(run.Config, b, letter) || !PeriodTitleIsCut(run.Config, s, label)) continue;
      Warn(run, report,
           BulletinLabel(b) + " warning: sub-bulletin " + letter +
               " title with its label is cut to " + std::to_string(MaxBoxedTitle) +
               " characters to fit in 51 columns");
    }
  }
  const PeriodRanking* ranking = RankingFor(periods, period.Days);
  if (ranking != nullptr && ranking->CoversDays >= 0) {
    LogLine(run, BulletinLabel(b) + " (last " + std::to_string(period.Days) +
                     " days): history covers " + std::to_string(ranking->CoversDays) + " days");
  }
}

void ReportBulletin(RunContext& run, const PeriodStep& periods, const BulletinJob& job,
                    std::span<const Replacement> batch, RunReport& report) {
  const int b = job.Number;
  if (job.File[0] < 0) {
    Fail(run, report, BulletinLabel(b) + " not written: " + job.Unmade);
    return;
  }
  std::string written;
  for (int place : job.File) {
    if (place < 0 || !batch[static_cast<std::size_t>(place)].Replaced) continue;
    const std::string& path = batch[static_cast<std::size_t>(place)].HostPath;
    written += written.empty() ? path : ExtensionPart(path);
  }
  if (!written.empty()) LogLine(run, BulletinLabel(b) + " written: " + written);
  ReportPeriod(run, periods, b, report);
  for (int place : job.File) {
    if (place >= 0 && !batch[static_cast<std::size_t>(place)].Replaced) {
      Fail(run, report,
           BulletinLabel(b) + " not written: " + batch[static_cast<std::size_t>(place)].Message);
    }
  }
  for (std::size_t k = 0; k < DisplayKinds.size(); ++k) {
    if (job.LeftAlone[k]) {
      Warn(run, report, BulletinWarning(b, job.Unwritten[k]));
    } else if (job.File[1 + k] < 0) {
      Fail(run, report, BulletinLabel(b) + " not written: " + job.Unwritten[k]);
    }
  }
  // Written all the same: what fits is what the sysop set up, the rest is reported.
  WarningLines warnings;
  AddFitWarnings(run.Config, b, warnings);
  WarnAll(run, report, warnings);
}

/// Removes what killed runs left of the seven bulletins' files, those not written this time
/// included (inactive, or not made for want of a background), looking through their folder once;
/// folder is that of the names resolved before. The caller holds the settings lock
/// (SettingsLock.h): no other run is writing these files.
void RemoveBulletinLeftovers(RunContext& run, ResolvedFolder& folder) {
  std::array<std::string, BulletinCount * FilesPerBulletin> paths;
  std::size_t count = 0;
  std::string message;
  for (int b = 1; b <= BulletinCount; ++b) {
    const std::string_view name = run.Config.BulletinFilename[b - 1].View();
    if (name.empty()) continue;
    const auto add = [&](std::string_view extension) {
      const std::string dosName = BulletinDosName(run.Bbs.BulletinDir.View(), name, extension);
      if (run.Files.ResolveForWriteIn(folder, dosName, paths[count], message)) ++count;
    };
    add(".MSG");
    for (const DisplayKind kind : DisplayKinds) add(ExtensionOf(kind));
  }
  run.Files.RemoveLeftoverTemps(std::span(paths.data(), count));
}

/// The ".MSG" of a bulletin as written in the batch; nullptr when it was not.
const Replacement* WrittenMsg(const BulletinJob& job, std::span<const Replacement> batch) {
  if (job.File[0] < 0) return nullptr;
  const Replacement& file = batch[static_cast<std::size_t>(job.File[0])];
  return file.Replaced ? &file : nullptr;
}

/// Two bulletins written to one file (the same name, in any case, as DOS sees it): the later
/// one is all the board shows. The last of jobs is told of the latest one before it.
void WarnOfSharedFile(RunContext& run, RunReport& report, std::span<const BulletinJob> jobs,
                      std::span<const Replacement> batch) {
  const Replacement* last = WrittenMsg(jobs.back(), batch);
  if (last == nullptr) return;
  const std::string path = UpperCase(last->HostPath);
  for (std::size_t i = jobs.size() - 1; i-- > 0;) {
    const Replacement* earlier = WrittenMsg(jobs[i], batch);
    if (earlier == nullptr || UpperCase(earlier->HostPath) != path) continue;
    Warn(run, report, SharedFileWarning(jobs.back().Number, jobs[i].Number, last->HostPath));
    return;
  }
}

/// Every active bulletin: all are made, then their files replaced in one batch, so that the disk
/// is waited for once, then each is reported in bulletin order. The bulletins' folder is walked
/// once, and looked through once for the leftovers of a killed run.
void MakeBulletins(RunContext& run, PeriodStep& periods, RunReport& report,
                   const std::string& date) {
  std::array<BulletinJob, BulletinCount> jobs;
  // The bulletins' files, then the history, so that the disk is waited for once for all.
  std::array<Replacement, BulletinCount * FilesPerBulletin + 1> files;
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
    if (MakeBulletin(run, periods, folder, job, text, file.HostPath)) {
      file.Bytes = {reinterpret_cast<const std::uint8_t*>(text.Bytes.data()), text.Length};
      job.File[0] = made++;
      const SauceInfo sauce{.Title = std::string(run.Config.BulletinFilename[b - 1].View()),
                            .Date = date};
      // The display files go right after the .MSG: a run killed in the batch leaves whole
      // bulletins before the one it was renaming.
      MakeDisplayFiles(run, folder, job, sauce,
                       std::span<std::string, DisplayKinds.size()>(
                           run.DisplayTexts.data() +
                               static_cast<std::size_t>(active) * DisplayKinds.size(),
                           DisplayKinds.size()),
                       files, made);
    }
    ++active;
  }
  RemoveBulletinLeftovers(run, folder);
  const int bulletinFiles = made;
  if (periods.StoreHistory) {
    run.Files.RemoveLeftoverTemps(std::span(&periods.HistoryPath, 1));
    periods.FinishHistory();
    Replacement& history = files[static_cast<std::size_t>(made++)];
    history.HostPath = periods.HistoryPath;
    history.Bytes = periods.HistoryBytes;
  }
  run.Files.ReplaceFiles(std::span(files.data(), static_cast<std::size_t>(made)));
  for (int i = 0; i < active; ++i) {
    ReportBulletin(run, periods, jobs[static_cast<std::size_t>(i)], files, report);
    if (i == 0) {
      // Once a run, with the first name so made.
      WarningLines warnings;
      AddFolderWarnings(run.Bbs, run.Config, jobs[0].Number, warnings);
      WarnAll(run, report, warnings);
    }
    WarnOfSharedFile(run, report, std::span(jobs.data(), static_cast<std::size_t>(i + 1)), files);
  }
  if (made > bulletinFiles && !files[static_cast<std::size_t>(bulletinFiles)].Replaced) {
    Fail(run, report, std::string(HistoryFileName) + " not written: " +
                          files[static_cast<std::size_t>(bulletinFiles)].Message);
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
  // The rows below the completion line hold every line when they can; otherwise all but the
  // last, which says how many more there are and where to see them all.
  constexpr int Rows = ScreenRows - FirstFailureRow + 1;
  const int shown = report.LineCount <= Rows ? report.LineCount : Rows - 1;
  int failuresShown = 0;
  const auto showLine = [&](int row, std::string_view text, bool warning) {
    con.GotoCell(1, row);
    con.TextAttribute = warning ? WarningListAttribute : FailureListAttribute;
    // At most 79 cells, so that a line never wraps or scrolls the start-up screen away. The
    // line is host text (it may name host paths); the cells are code page 437.
    const std::string cells = Utf8TextToCp437(text);
    con.WriteText(std::string_view(cells).substr(0, ScreenColumns - 1));
  };
  for (int i = 0; i < shown; ++i) {
    const RunReport::Line& line = report.Lines[static_cast<std::size_t>(i)];
    showLine(FirstFailureRow + i, line.Text, line.Warning);
    if (!line.Warning) ++failuresShown;
  }
  if (shown < report.LineCount) {
    showLine(ScreenRows, MoreLinesText(report.LineCount - shown),
             report.FailureCount == failuresShown);
  }
  // The shell's prompt comes next, on a line of its own.
  con.WriteText("\r\n");
  if (report.Refused) return;  // the reason is the last line of the account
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

std::string MoreLinesText(int more) {
  return "... and " + std::to_string(more) + " more: 'rankora > log 2>&1' lists them all";
}

LoadResult RankUsers(RunContext& run, UserFile& users, const ScanExtras* extras,
                     std::uint64_t* leftOut) {
  const std::int64_t userFileSize = users.SizeAtOpen();
  const UserLayout& layout = UserLayoutFor(run.Bbs.Generation);
  // A file of unknown size (a pipe) is read in sequence whatever a test asks.
  const int workers = run.ScanWorkers > 0 && userFileSize >= 0
                          ? run.ScanWorkers
                          : ScanWorkersFor(userFileSize, std::thread::hardware_concurrency());
  const LoadResult scan =
      workers == 1 ? BuildTopLists(users, run.Config, run.Lists, layout, extras, leftOut)
                   : BuildTopListsInParallel(users, run.Config, run.Lists, layout, workers, 0,
                                             extras, leftOut);
  return scan.Ok() ? CheckUserFileScan(run.Files, users) : scan;
}

int RunGeneration(RunContext& run) {
  FileSystem& files = run.Files;
  const ConfigRecord& config = run.Config;
  std::int32_t today = LocalDay(std::time(nullptr));
  if (run.Today) {
    const std::optional<std::int32_t> day = ParseIsoDate(*run.Today);
    if (!day) {
      return Refuse(run, "RANKORA_TODAY=" + *run.Today + " is not a date of the form YYYY-MM-DD.");
    }
    today = *day;
  }

  const LoadResult renegade = ReadConfiguredRenegadeDat(files, config, run.Bbs);
  if (!renegade.Ok()) {
    // One line, or the classic one and where the program looked.
    const WarningLines refusal = RenegadeDatRefusal(renegade);
    return Refuse(run, refusal.front(), refusal.size() > 1 ? refusal.back() : std::string());
  }
  // USERS.DAT is opened before anything is drawn: without it every list would be "<Nobody>",
  // and writing such bulletins would destroy the sysop's good ones.
  std::unique_ptr<UserFile> users;
  const LoadResult open = OpenUserFile(files, run.Bbs, users);
  if (!open.Ok()) return Refuse(run, open.Message);
  const std::int64_t userFileSize = users->SizeAtOpen();
  // Held until the run ends: another run waits for the bulletins to be written.
  std::unique_ptr<FileLock> lock;
  std::string lockMessage;
  if (!LockSettings(files, run.LockSeconds, lock, lockMessage)) return Refuse(run, lockMessage);
  RemoveSettingsLeftovers(files);

  Console& con = run.Con;
  con.ShowScreenImage(StartupScreen());
  con.GotoCell(1, 1);
  con.Flush();  // on screen while the users are ranked, not only once the run is over

  LogHeader(run);
  LogLine(run, BoardSummary(run.Bbs, userFileSize));

  RunReport report;
  for (const std::string& warning : run.Ini.Warnings) Warn(run, report, warning);
  const IniSettings& settings = run.Ini.Settings;
  const ExcludedNames excluded(settings.Excluded);
  const bool periods = LongestPeriod(settings) > 0;
  UserCapture capture;
  if (periods && userFileSize >= 0) {
    capture.Reserve(static_cast<std::uint64_t>(userFileSize) /
                    UserLayoutFor(run.Bbs.Generation).RecordSize);
  }
  ScanExtras extras{&excluded, periods ? &capture : nullptr};
  std::uint64_t leftOut = 0;
  // RANKORA.HIS is read and checked while USERS.DAT is scanned; without a thread to spare, after.
  HistoryRead history;
  std::thread reader;
  if (periods) {
    try {
      reader = std::thread([&] { history.Load = LoadHistory(files, history.Data); });
    } catch (const std::system_error&) {
    }
  }
  const LoadResult read =
      RankUsers(run, *users, periods || !excluded.Empty() ? &extras : nullptr, &leftOut);
  if (reader.joinable()) {
    reader.join();
  } else if (periods) {
    history.Load = LoadHistory(files, history.Data);
  }
  users.reset();
  if (read.Status == LoadStatus::Damaged) {
    // Refused as a file too short at the open is, though the screen is up by now: the reason
    // goes in the list under it.
    Fail(run, report, read.Message);
    report.Refused = true;
  } else if (!read.Ok()) {
    // Lists from half a file would rank the wrong users: no bulletin is replaced.
    Fail(run, report, read.Message + ": no bulletin written");
  } else {
    if (!excluded.Empty()) LogLine(run, std::to_string(leftOut) + " users left out by name");
    PeriodStep step;
    if (periods) {
      PreparePeriods(files, settings, config, today, capture, history, step);
      for (const std::string& warning : step.Warnings) Warn(run, report, warning);
      // With an active period bulletin the failure is that bulletin's; without one, still said.
      bool activePeriod = false;
      for (int b = 1; b <= BulletinCount; ++b) {
        activePeriod |=
            config.Active[static_cast<std::size_t>(b - 1)] != 0 && PeriodOf(run, b).Days > 0;
      }
      if (!step.Failure.empty() && !activePeriod) Warn(run, report, step.Failure);
    }
    RenderSubBulletinPages(config, run.Lists, run.SubPages);
    MakeBulletins(run, step, report, SauceDate(std::time(nullptr)));
  }
  if (!read.Ok()) {
    // Nothing is written, but what killed runs left goes all the same.
    ResolvedFolder folder;
    RemoveBulletinLeftovers(run, folder);
  }
  ShowCompletion(run, report);
  if (report.Refused) return ExitRefused;
  return report.FailureCount == 0 ? ExitOk : ExitRunFailed;
}
