// The generation run: reads RENEGADE.DAT and USERS.DAT, shows the start-up screen, ranks the users,
// writes every active bulletin and shows the completion line. A bulletin that cannot be made is
// reported by name and the others still go on; such a run ends with ExitRunFailed.
#pragma once

#include <string>
#include <string_view>

#include "app/RunContext.h"
#include "app/RunWarnings.h"
#include "data/UsersDat.h"
#include "gen/ScanExtras.h"

/// The last line of a run's screen when the failures and warnings do not all fit below the
/// completion line: how many more there are, and the command that lists them all.
std::string MoreLinesText(int more);

/// Fills run.Lists from the open USERS.DAT, on as many threads as its size calls for; with extras,
/// leaves out the names they exclude (counted into *leftOut) and keeps the users for the period
/// lists (ScanExtras.h). Unreadable when a read fails part way; Damaged when the file changed
/// while it was read, or held fewer than two whole records (CheckUserFileScan).
LoadResult RankUsers(RunContext& run, UserFile& users, const ScanExtras* extras = nullptr,
                     std::uint64_t* leftOut = nullptr);

/// Returns the exit code: ExitOk, ExitRefused (RENEGADE.DAT or USERS.DAT unusable) or ExitRunFailed.
int RunGeneration(RunContext& run);
