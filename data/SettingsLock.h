// One run at a time per settings folder: a generation run and an editor save hold an exclusive
// lock on RANKORA.CFG while they write, so that two runs never replace the same bulletins or
// settings at once, and a run may clear what a killed run left behind.
#pragma once

#include <memory>
#include <string>

#include "platform/FileSystem.h"

/// How long a run waits for another one to finish before it gives up.
inline constexpr int SettingsLockSeconds = 30;

/// Locks RANKORA.CFG in the current folder, waiting up to patienceSeconds. true with lock set, or
/// with lock empty when there is no RANKORA.CFG yet (a first run, which has nothing to guard).
/// false with a message saying which run holds the lock.
bool LockSettings(FileSystem& files, int patienceSeconds, std::unique_ptr<FileLock>& lock,
                  std::string& message);

enum class SettingsLockTry {
  Held,    ///< lock set, or empty when there is no RANKORA.CFG yet
  Busy,    ///< another run holds it; the message names it
  Failed,  ///< the message says why
};

/// The lock of LockSettings, waiting at most milliseconds (0: one try).
SettingsLockTry TryLockSettings(FileSystem& files, int milliseconds,
                                std::unique_ptr<FileLock>& lock, std::string& message);
