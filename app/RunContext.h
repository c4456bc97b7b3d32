// RunContext: the state of one run, created once in main() and passed down by reference. Every
// record, list and page of a run lives here for the whole run; nothing is allocated per user or
// per bulletin. The console and the file system are handed in, so tests can give fakes.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/Console.h"
#include "screen/ScreenPage.h"
#include "data/RenegadeDat.h"
#include "data/ConfigRecord.h"
#include "data/SettingsLock.h"
#include "data/RankoraIni.h"
#include "gen/BulletinFile.h"
#include "gen/SubBulletinPages.h"
#include "gen/TopLists.h"
#include "platform/FileSystem.h"

inline constexpr int ExitOk = 0;
inline constexpr int ExitRefused = 1;
inline constexpr int ExitRunFailed = 2;  ///< a generation run that could not write everything

struct RunContext {
  RunContext(Console& con, FileSystem& files) : Con(con), Files(files) {}
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  Console& Con;
  FileSystem& Files;
  ConfigRecord Config{};
  RenegadeDatRecord Bbs{};
  TopLists Lists{};
  SubBulletinPages SubPages{};
  /// The pages of the bulletin being made when it ranks a period.
  SubBulletinPages PeriodPages{};
  /// RANKORA.INI as read (empty when there is none).
  RankoraIni Ini;
  ScreenPage OutputPage{};
  ScreenPage Background{};
  /// The files of the active bulletins, in bulletin order: all are made before any is written.
  std::array<BulletinText, BulletinCount> BulletinTexts{};
  /// Their display files (.ANS, .ASC), two a bulletin; each keeps its room from run to run.
  std::array<std::string, BulletinCount * 2> DisplayTexts{};
  /// A line to show once the terminal is restored (a save that failed in the editor).
  std::string FinalMessage;
  /// Lines for standard output once the terminal is given back: the check after a save.
  std::string ClosingText;
  /// Threads that rank the users; 0 chooses them from the size of USERS.DAT and the machine.
  /// Only tests and benchmarks set it, to compare runs on any number of threads.
  int ScanWorkers = 0;
  /// How long a generation run waits for another run to let go of RANKORA.CFG. Only tests set
  /// it, to see a run give up without waiting the whole time.
  int LockSeconds = SettingsLockSeconds;
  /// RANKORA_TODAY, "YYYY-MM-DD": the date of the run instead of the clock's. A seam for tests.
  std::optional<std::string> Today;
};
