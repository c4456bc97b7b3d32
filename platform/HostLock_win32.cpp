// HostFileSystem::LockFile on Windows: a named mutex for the file, not a lock on its bytes. A
// byte-range lock (LockFileEx) needs an open handle on RANKORA.CFG for as long as the run holds
// it, and Windows will not rename a new RANKORA.CFG over a file that is open, which each save
// does while the lock is held. The mutex is named after the file's final path (links and case
// resolved), so every spelling of the name meets the same one; in the Global namespace, so that a
// scheduled task and the sysop's console see each other. Windows gives a mutex up when its
// process dies, as flock does.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/HostFileSystem.h"
#include "platform/WideNames_win32.h"

namespace {

constexpr DWORD PollMs = 100;

class MutexLock : public FileLock {
 public:
  explicit MutexLock(HANDLE mutex) : Mutex_(mutex) {}
  ~MutexLock() override {
    ReleaseMutex(Mutex_);
    CloseHandle(Mutex_);
  }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  HANDLE Mutex_;
};

/// The file's one name: its final path, upper-cased (the file system ignores case). Empty when the
/// file cannot be opened.
std::wstring FinalPathOf(const std::string& hostPath, DWORD& error) {
  std::string final;
  unsigned long why = 0;
  if (!FinalPath(hostPath, final, why)) {
    error = why;
    return {};
  }
  std::wstring path = WideName(final);
  CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
  return path;
}

/// A mutex name may hold no backslash after its namespace: the path goes in as a hash.
std::wstring MutexNameOf(const std::wstring& path) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (wchar_t unit : path) {
    hash = (hash ^ static_cast<std::uint16_t>(unit)) * 1099511628211ull;
  }
  wchar_t name[64];
  std::swprintf(name, 64, L"Global\\rankora-lock-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

std::string ErrorNumber(DWORD error) { return "error " + std::to_string(error); }

/// The mutex of the file, not yet owned; nullptr with message when it cannot be had.
HANDLE OpenMutexOf(const std::string& hostPath, std::string& message) {
  DWORD error = 0;
  const std::wstring path = FinalPathOf(hostPath, error);
  if (path.empty()) {
    message = "Cannot lock " + hostPath + ": " + ErrorNumber(error) + ".";
    return nullptr;
  }
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexNameOf(path).c_str());
  if (mutex == nullptr) {
    message = "Cannot lock " + hostPath + ": " + ErrorNumber(GetLastError()) + ".";
  }
  return mutex;
}

/// Waits up to milliseconds for mutex: Held, Busy when another process still owns it, Failed.
enum class Wait { Held, Busy, Failed };
Wait WaitFor(HANDLE mutex, DWORD milliseconds) {
  const DWORD waited = WaitForSingleObject(mutex, milliseconds);
  // An abandoned mutex is one whose run died holding it: it is ours now.
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return Wait::Held;
  return waited == WAIT_TIMEOUT ? Wait::Busy : Wait::Failed;
}

std::string LockedMessage(const std::string& hostPath) {
  return hostPath + " is locked by another process";
}

}  // namespace

std::unique_ptr<FileLock> HostFileSystem::TryLockFile(const std::string& hostPath,
                                                      int milliseconds, bool& busy,
                                                      std::string& message) {
  busy = false;
  const HANDLE mutex = OpenMutexOf(hostPath, message);
  if (mutex == nullptr) return nullptr;
  const Wait wait = WaitFor(mutex, milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds));
  if (wait == Wait::Held) return std::make_unique<MutexLock>(mutex);
  busy = wait == Wait::Busy;
  message = busy ? LockedMessage(hostPath)
                 : "Cannot lock " + hostPath + ": " + ErrorNumber(GetLastError()) + ".";
  CloseHandle(mutex);
  return nullptr;
}

std::unique_ptr<FileLock> HostFileSystem::LockFile(const std::string& hostPath, int timeoutSeconds,
                                                   std::string& message) {
  const HANDLE mutex = OpenMutexOf(hostPath, message);
  if (mutex == nullptr) return nullptr;
  // A wait in steps, so that the whole wait is timeoutSeconds even for a 0 or a large one.
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutSeconds) * 1000;
  for (;;) {
    const Wait wait = WaitFor(mutex, PollMs);
    if (wait == Wait::Held) return std::make_unique<MutexLock>(mutex);
    if (wait == Wait::Failed) {
      message = "Cannot lock " + hostPath + ": " + ErrorNumber(GetLastError()) + ".";
      CloseHandle(mutex);
      return nullptr;
    }
    if (GetTickCount64() >= deadline) break;
  }
  CloseHandle(mutex);
  message = LockedMessage(hostPath) + "; gave up after " + std::to_string(timeoutSeconds) +
            " seconds.";
  return nullptr;
}
