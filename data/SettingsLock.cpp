/*
 * Finds the settings file and locks it, after letting go of any lock passed in; a missing file
 * counts as success with no lock.
 */
#include "data/SettingsLock.h"

#include "data/ConfigRecord.h"

bool LockSettings(FileSystem& files, int patienceSeconds, std::unique_ptr<FileLock>& lock,
                  std::string& message) {
  lock.reset();
  std::string hostPath;
  std::string notFound;
  // The reason goes into notFound and is dropped, so message stays as the caller left it.
  if (!files.ResolveExisting(ConfigFileName, hostPath, notFound)) return true;
  lock = files.LockFile(hostPath, patienceSeconds, message);
  return lock != nullptr;
}

SettingsLockTry TryLockSettings(FileSystem& files, int milliseconds,
                                std::unique_ptr<FileLock>& lock, std::string& message) {
  lock.reset();
  std::string hostPath;
  std::string notFound;
  if (!files.ResolveExisting(ConfigFileName, hostPath, notFound)) return SettingsLockTry::Held;
  bool busy = false;
  lock = files.TryLockFile(hostPath, milliseconds, busy, message);
  if (lock) return SettingsLockTry::Held;
  // Without a lock, busy separates a held file from other failures.
  return busy ? SettingsLockTry::Busy : SettingsLockTry::Failed;
}
