// RANKORA.CFG and its companion RANKORA.XY in the current folder.
// RANKORA.CFG holds the 487-byte ConfigRecord (ConfigRecord.h). RANKORA.XY holds what the record
// has no room for: the X/Y pairs of sub-bulletins F and G, 28 bytes: for bulletin b = 1..7,
// X and Y of F, then X and Y of G. A missing companion means zero pairs, so it is written only
// once a pair is not zero, or when it exists already.
// Both files are replaced atomically when saved. A file the sysop made read-only (no owner write
// bit) is never replaced, even when the program runs as root.
#pragma once

#include <string>

#include "data/ConfigRecord.h"
#include "platform/FileSystem.h"
#include "platform/LoadResult.h"

inline constexpr const char* CompanionFileName = "RANKORA.XY";
inline constexpr std::size_t CompanionFileSize = 28;

/// Reads RANKORA.CFG (and RANKORA.XY when present) into config; a longer file gives its first
/// 487 bytes. config is unchanged unless the result is Ok. NotFound: no RANKORA.CFG, the caller
/// writes the defaults and starts the editor. Unreadable: either file exists but cannot be read
/// (permission, a folder of that name). Damaged: RANKORA.CFG is shorter than 487 bytes, and is
/// left alone.
LoadResult LoadConfig(FileSystem& files, ConfigRecord& config);
/// Replaces RANKORA.CFG and RANKORA.XY under the settings lock (SettingsLock.h), which it takes
/// unless the caller holds it already (lockHeld). false with a one-line message naming the file
/// when either cannot be written (read-only, folder not writable, disk full) or the lock cannot
/// be had; the old files stay whole. With iniText, RANKORA.INI is replaced by it too, after all
/// three are checked; nothing is written when any of them cannot be.
bool SaveConfig(FileSystem& files, const ConfigRecord& config, std::string& message,
                bool lockHeld = false, const std::string* iniText = nullptr);
/// Removes the temporary files that a save killed between its write and its rename left of
/// RANKORA.CFG, RANKORA.XY and RANKORA.INI. Only under the settings lock (SettingsLock.h), which
/// each save and each generation run take: no other run is saving then.
void RemoveSettingsLeftovers(FileSystem& files);
/// config := DefaultConfig(), then SaveConfig.
bool WriteDefaultConfig(FileSystem& files, ConfigRecord& config, std::string& message);
