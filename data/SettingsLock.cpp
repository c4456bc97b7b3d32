#include "data/SettingsLock.h"

#include "data/ConfigRecord.h"

bool LockSettings(FileSystem& files, int patienceSeconds, std::unique_ptr<FileLock>& lock,
                  std::string& message) {
  lock.reset();
  std::string hostPath;
  std::string notFound;
  if (!files.ResolveExisting(ConfigFileName, hostPath, notFound)) return true;
  lock = files.LockFile(hostPath, patienceSeconds, message);
  return lock != nullptr;
}
