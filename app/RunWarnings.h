// RunWarnings: what a run finds wrong with the settings it is given: RENEGADE.DAT as the
// settings name it, and the warnings of each active bulletin (sub-bulletins that do not fit the
// page, a bulletin folder without its trailing backslash, two bulletins writing one file). The
// generation run and the settings check both take them from here, so that a check says exactly
// what the night will say.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigRecord.h"
#include "data/RenegadeDat.h"
#include "platform/FileSystem.h"
#include "platform/LoadResult.h"

using WarningLines = std::vector<std::string>;

inline constexpr std::string_view RenegadeNotFoundMessage =
    "Oops... trouble finding your RENEGADE.DAT !!";

inline constexpr std::string_view NoActiveBulletinMessage =
    "No bulletin is active: run 'rankora /C' to set one up.";

/// "Bulletin 3".
std::string BulletinLabel(int b);
/// "Bulletin 3 warning: " and what.
std::string BulletinWarning(int b, std::string_view what);
/// The DOS name of the file bulletin b writes: the bulletin folder, its name and ".MSG".
std::string BulletinFileDosName(const RenegadeDatRecord& bbs, const ConfigRecord& config, int b);

/// Reads the RENEGADE.DAT that RenegadePath names into bbs (ReadRenegadeDat); an empty path is
/// NotFound, with a message that says how to set one.
LoadResult ReadConfiguredRenegadeDat(FileSystem& files, const ConfigRecord& config,
                                     RenegadeDatRecord& bbs);

/// The lines a run is refused with when RENEGADE.DAT cannot be used (result not Ok): a name that
/// leads to no file that opens gives the classic message, then where the program looked; a file
/// cut short gives only why.
WarningLines RenegadeDatRefusal(const LoadResult& result);

/// Adds one line for each sub-bulletin of bulletin b that does not wholly fit on the page.
void AddFitWarnings(const ConfigRecord& config, int b, WarningLines& lines);
/// Adds two lines when the bulletin folder is stored without its trailing backslash: the name
/// so made for bulletin b, and the fix. Given once a run, for its first active bulletin.
void AddFolderWarnings(const RenegadeDatRecord& bbs, const ConfigRecord& config, int b,
                       WarningLines& lines);
/// The warning for bulletin b, whose file (hostPath) is also that of the earlier bulletin
/// `earlier`: only b's file stays. Files are the same when their host paths are, case aside, as
/// DOS sees them.
std::string SharedFileWarning(int b, int earlier, std::string_view hostPath);
