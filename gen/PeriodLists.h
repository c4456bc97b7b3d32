// The lists of a period: for every user, the counter now minus its baseline, the counter in the
// newest snapshot of the history that is at least N days older than today (or, while the
// history is younger, its oldest snapshot). Users are matched to a snapshot by their stored
// name bytes; a name missing from it, and every live record after the first that holds a name,
// have a baseline of 0. A baseline below 0 counts as 0, and a counter below its baseline (reset
// by the sysop) counts from 0.
//
// The same step makes the history to store: today's snapshot in place of any earlier one of
// today, snapshots dated after today dropped, and of those at least N days old (N the longest
// period) only the newest kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/ConfigRecord.h"
#include "data/HistoryFile.h"
#include "gen/ScanExtras.h"
#include "gen/TopLists.h"

struct PeriodRanking {
  int Days = 0;
  /// Today minus the day of the oldest snapshot, when no snapshot is N days old; else -1.
  int CoversDays = -1;
  TopLists Lists{};
};

struct PeriodOutcome {
  std::vector<PeriodRanking> Periods;  ///< one per distinct period asked for, in rising order
  HistoryData History;                 ///< what RANKORA.HIS is to hold from now on
  int FutureSnapshots = 0;             ///< snapshots dated after today, dropped
  std::int32_t FirstFutureDay = 0;     ///< the earliest of them
};

/// Ranks users (a scan's capture) over each period of days (each 1 to 366) against history,
/// as of today, and makes the history to store. false, with why, when history lists a name
/// twice: it is then damaged, and nothing of outcome is set.
bool RankPeriods(HistoryData&& history, std::int32_t today, const std::vector<int>& days,
                 const UserCapture& users, const ConfigRecord& config, PeriodOutcome& outcome,
                 std::string& why);

/// The difference a list ranks for a counter now against its baseline then.
std::int32_t PeriodValue(std::int32_t now, std::int32_t baseline);
