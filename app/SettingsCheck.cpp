#include "app/SettingsCheck.h"

#include <array>

#include "app/Generation.h"
#include "app/RunWarnings.h"
#include "data/BoardSummary.h"
#include "data/UsersDat.h"
#include "gen/BinFile.h"
#include "gen/BulletinFile.h"
#include "gen/DisplayFiles.h"
#include "gen/TopLists.h"
#include "platform/AsciiCase.h"
#include "platform/HostText.h"

namespace {

constexpr std::string_view RefusedLine = "A run would be refused: it would write nothing.";

struct Check {
  std::string Text;
  bool Refused = false;
  bool ScanFailed = false;
  int Failures = 0;  ///< bulletins a run could not make
  int LastFailed = 0;

  void Say(std::string_view line) { Text.append(line).append("\n"); }
  void SayAll(const WarningLines& lines) {
    for (const std::string& line : lines) Say(line);
  }
  void Refuse(const WarningLines& lines) {
    SayAll(lines);
    Say(RefusedLine);
    Refused = true;
  }
  /// A bulletin a run could not make; each is counted once, whatever it lacks.
  void Fail(int b, std::string_view why) {
    Say(BulletinLabel(b) + " would not be written: " + std::string(why));
    if (LastFailed != b) ++Failures;
    LastFailed = b;
  }
};

/// Where RENEGADE.DAT was looked for and what was found; false when a run would be refused.
bool CheckRenegadeDat(FileSystem& files, const ConfigRecord& config, RenegadeDatRecord& bbs,
                      Check& check) {
  const LoadResult renegade = ReadConfiguredRenegadeDat(files, config, bbs);
  if (!renegade.Ok()) {
    check.Refuse(RenegadeDatRefusal(renegade));
    return false;
  }
  std::string hostPath;
  std::string message;
  files.ResolveExisting(config.RenegadePath.View(), hostPath, message);
  check.Say("RENEGADE.DAT: " + DosText(config.RenegadePath.View()) + " (host path " +
            hostPath + ")");
  return true;
}

/// Opens USERS.DAT as a run does and says what it holds, from its size; false when a run
/// would be refused.
bool CheckUserFile(FileSystem& files, const RenegadeDatRecord& bbs,
                   std::unique_ptr<UserFile>& users, Check& check) {
  const LoadResult open = OpenUserFile(files, bbs, users);
  if (!open.Ok()) {
    check.Refuse({open.Message});
    return false;
  }
  check.Say(BoardSummary(bbs, users->SizeAtOpen()));
  return true;
}

void CheckBulletinFolder(FileSystem& files, const RenegadeDatRecord& bbs, Check& check) {
  std::string_view folder = bbs.BulletinDir.View();
  if (folder.empty()) {
    check.Say("Bulletin folder: none is set, so bulletins go to the current folder, " +
              files.CurrentFolderPath());
    return;
  }
  // The folder itself, without the separator that the file names are joined to.
  while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) {
    folder.remove_suffix(1);
  }
  std::string hostPath;
  std::string message;
  if (!files.ResolveExisting(folder, hostPath, message) || !files.Stat(hostPath).IsFolder) {
    check.Say("Bulletin folder: " + DosText(bbs.BulletinDir.View()) + " is missing: " +
              (message.empty() ? hostPath + " is no folder" : message));
    return;
  }
  check.Say("Bulletin folder: " + DosText(bbs.BulletinDir.View()) + " (host path " +
            hostPath + ")");
}

std::string LettersOf(const ConfigRecord& config, int b) {
  const std::string letters = ContentsLetters(config, b);
  return letters.empty() ? "none" : letters;
}

/// The display files of bulletin b beside its ".MSG": ", .ANS, .ASC" for those a run would
/// replace; a sysop's own file of that name is a warning, a name that cannot be used a failure.
std::string CheckDisplayFiles(FileSystem& files, const RenegadeDatRecord& bbs,
                              const ConfigRecord& config, int b, Check& check,
                              WarningLines& warnings) {
  std::string replaced;
  ResolvedFolder folder;
  const ScreenPage page{};
  for (const DisplayKind kind : DisplayKinds) {
    const std::string dosName = BulletinDosName(
        bbs.BulletinDir.View(), config.BulletinFilename[b - 1].View(), ExtensionOf(kind));
    std::string hostPath;
    std::string bytes;
    std::string message;
    switch (PrepareDisplayFile(files, folder, page, kind, dosName, SauceInfo{}, hostPath, bytes,
                               message)) {
      case DisplayFileFate::Replace:
        replaced += ", " + std::string(ExtensionOf(kind));
        break;
      case DisplayFileFate::LeftAlone:
        warnings.push_back(BulletinWarning(b, message));
        break;
      case DisplayFileFate::Unusable:
        check.Fail(b, message);
        break;
    }
  }
  return replaced;
}

/// The files of bulletin b and whether a run could make them; failures are counted, and what a
/// run would warn of its files goes into warnings. hostPath receives the ".MSG" it would write,
/// or nothing.
void CheckBulletinFiles(FileSystem& files, const RenegadeDatRecord& bbs,
                        const ConfigRecord& config, int b, Check& check, std::string& hostPath,
                        WarningLines& warnings) {
  const std::string dosName = BulletinFileDosName(bbs, config, b);
  std::string message;
  hostPath.clear();
  if (files.ResolveForWrite(dosName, hostPath, message)) {
    const std::string displays = CheckDisplayFiles(files, bbs, config, b, check, warnings);
    check.Say(BulletinLabel(b) + ": " + DosText(dosName) + " (host path " + hostPath + ")" +
              displays + ", sub-bulletins " + LettersOf(config, b));
  } else {
    check.Fail(b, message);
    hostPath.clear();
  }
  if (!UsesBinFile(config, b)) return;
  ScreenPage background;
  const LoadResult load = LoadBackground(files, config, b, background);
  if (load.Ok()) {
    check.Say("  over " + DosText(config.BinFilename[b - 1].View()) + ".BIN, which is there");
  } else {
    check.Fail(b, load.Message);
  }
}

/// What list s shows: its title, its lines, and how many of them name a user ("<Nobody>" the
/// rest).
std::string ListLine(const ConfigRecord& config, const TopLists& lists, int s) {
  const int bound = ListBound(config, s);
  const TopEntry nobody;
  int users = 0;
  for (int j = 1; j <= bound; ++j) {
    if (RanksAbove(s, lists[s - 1].Entries[j - 1], nobody)) ++users;
  }
  return std::string("  ") + static_cast<char>('A' + s - 1) + ": \"" +
         DosText(config.Title[s - 1].View()) + "\", " + std::to_string(bound) +
         " lines: " + std::to_string(users) + (users == 1 ? " user, " : " users, ") +
         std::to_string(bound - users) + " <Nobody>";
}

/// Every active bulletin: its files, then the warnings a run would give for it. With lists
/// (the users ranked), what each of its sub-bulletins would show.
void CheckBulletins(FileSystem& files, const RenegadeDatRecord& bbs, const ConfigRecord& config,
                    Check& check, const TopLists* lists) {
  bool first = true;
  std::array<std::string, BulletinCount> hostPaths;  // upper-cased, as DOS compares names
  for (int b = 1; b <= BulletinCount; ++b) {
    if (config.Active[b - 1] == 0) continue;
    std::string hostPath;
    WarningLines warnings;
    CheckBulletinFiles(files, bbs, config, b, check, hostPath, warnings);
    hostPaths[b - 1] = UpperCase(hostPath);
    for (int s = 1; lists != nullptr && s <= SubBulletinCount; ++s) {
      if (HasLetter(config, b, static_cast<char>('A' + s - 1))) {
        check.Say(ListLine(config, *lists, s));
      }
    }
    AddFitWarnings(config, b, warnings);
    if (first) AddFolderWarnings(bbs, config, b, warnings);
    for (int earlier = b - 1; earlier >= 1 && !hostPath.empty(); --earlier) {
      if (hostPaths[earlier - 1] != hostPaths[b - 1]) continue;
      warnings.push_back(SharedFileWarning(b, earlier, hostPath));
      break;
    }
    check.SayAll(warnings);
    first = false;
  }
  if (first) check.Say(NoActiveBulletinMessage);
}

}  // namespace

std::string CheckSavedSettings(FileSystem& files, const ConfigRecord& config) {
  Check check;
  RenegadeDatRecord bbs;
  if (CheckRenegadeDat(files, config, bbs, check)) {
    std::unique_ptr<UserFile> users;
    // Whatever USERS.DAT holds, the bulletins are worth a look: they are what was just set up.
    CheckUserFile(files, bbs, users, check);
    users.reset();
    CheckBulletinFolder(files, bbs, check);
    CheckBulletins(files, bbs, config, check, nullptr);
  }
  check.Say(SavedLine);
  return check.Text;
}

int CheckSettings(RunContext& run, std::string& report) {
  Check check;
  if (CheckRenegadeDat(run.Files, run.Config, run.Bbs, check)) {
    std::unique_ptr<UserFile> users;
    if (CheckUserFile(run.Files, run.Bbs, users, check)) {
      const LoadResult scan = RankUsers(run, *users);
      users.reset();
      if (scan.Status == LoadStatus::Damaged) {
        check.Refuse({scan.Message});
      } else if (!scan.Ok()) {
        // A run would replace no bulletin: lists from half a file would rank the wrong users.
        check.Say(scan.Message + ": no bulletin written");
        check.ScanFailed = true;
      }
      CheckBulletinFolder(run.Files, run.Bbs, check);
      CheckBulletins(run.Files, run.Bbs, run.Config, check, scan.Ok() ? &run.Lists : nullptr);
    }
  }
  int exitCode = ExitOk;
  if (check.Refused) {
    exitCode = ExitRefused;
  } else if (check.ScanFailed) {
    check.Say("A run would write no bulletin.");
    exitCode = ExitRunFailed;
  } else if (check.Failures > 0) {
    check.Say("A run would not write " + std::to_string(check.Failures) +
              (check.Failures == 1 ? " bulletin." : " bulletins."));
    exitCode = ExitRunFailed;
  } else {
    check.Say("A run would write every active bulletin.");
  }
  report = std::move(check.Text);
  report.pop_back();
  return exitCode;
}
