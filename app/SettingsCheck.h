// SettingsCheck: a look at the settings before the night, in the words a run would use: where
// RENEGADE.DAT was looked for and what was found, the board line, the bulletin folder, and for
// each active bulletin its files and the warnings a run would give (RunWarnings.h). It writes
// nothing, takes no lock and creates no file.
//
// Two forms. The short one follows a save in the editor: it reads no user record (the users are
// counted from USERS.DAT's size) and only informs. `rankora --check` also reads USERS.DAT as a
// run does, lists what each bulletin would hold, and ends with the exit code a run would have.
#pragma once

#include <string>

#include "app/RunContext.h"

inline constexpr std::string_view SavedLine = "Saved RANKORA.CFG.";

/// The check printed once the editor has saved config: lines ending in '\n', the last one
/// SavedLine. Reads RENEGADE.DAT and the ".BIN" backgrounds; USERS.DAT only for its size.
std::string CheckSavedSettings(FileSystem& files, const ConfigRecord& config);

/// `rankora --check` with run.Config loaded: the report (lines separated by '\n') and ExitOk
/// when a run would write every active bulletin, ExitRefused when a run would be refused,
/// ExitRunFailed when some bulletin would fail. Fills run.Bbs and run.Lists.
int CheckSettings(RunContext& run, std::string& report);
