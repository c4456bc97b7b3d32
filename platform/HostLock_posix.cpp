// HostFileSystem::LockFile: flock(2) on the file itself, polled until a deadline. flock does not
// say who holds a lock; Linux lists every lock in /proc/locks with the holder's process number and
// the file's device and inode, so a run that gives up can name the run in its way.
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/HostFileSystem.h"

namespace {

class PosixLock : public FileLock {
 public:
  explicit PosixLock(int fd) : Fd_(fd) {}
  ~PosixLock() override { ::close(Fd_); }  // closing the last descriptor releases the lock
  PosixLock(const PosixLock&) = delete;
  PosixLock& operator=(const PosixLock&) = delete;

 private:
  int Fd_;
};

/// The process that holds a flock on the file (device, inode), or 0 when none is listed.
long HolderOf(const struct stat& file) {
  std::ifstream locks("/proc/locks");
  char id[64];
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(file.st_dev), minor(file.st_dev),
                static_cast<unsigned long long>(file.st_ino));
  std::string line;
  while (std::getline(locks, line)) {
    // "1: FLOCK  ADVISORY  WRITE 20179 fe:00:10952892 0 EOF"; waiters are marked "->".
    std::istringstream fields(line);
    std::string number, kind, mode, access, device;
    long pid = 0;
    if (!(fields >> number >> kind) || kind == "->" || kind != "FLOCK") continue;
    if (!(fields >> mode >> access >> pid >> device)) continue;
    if (device == id && pid > 0 && pid != static_cast<long>(::getpid())) return pid;
  }
  return 0;
}

/// The command line of a process, its words joined by blanks and the program without its folder
/// ("rankora /C"); empty when it cannot be read.
std::string CommandOf(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string words{std::istreambuf_iterator<char>(in), {}};
  while (!words.empty() && words.back() == '\0') words.pop_back();
  const std::size_t programEnd = std::min(words.find('\0'), words.size());
  const std::size_t slash = words.rfind('/', programEnd == 0 ? 0 : programEnd - 1);
  if (slash != std::string::npos && slash < programEnd) words.erase(0, slash + 1);
  for (char& c : words) {
    if (c == '\0') c = ' ';
  }
  constexpr std::size_t MaxShown = 30;  // the message stays on one row
  if (words.size() > MaxShown) words = words.substr(0, MaxShown - 3) + "...";
  return words;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

using Clock = std::chrono::steady_clock;

/// The lock of hostPath, polled until deadline while another process holds it (tried once when
/// the deadline has passed). nullptr when it is not had: busy, with locked the file that another
/// process holds, or a failure that message names. The file stays open while the lock is
/// waited for.
std::unique_ptr<FileLock> LockBefore(const std::string& hostPath, Clock::time_point deadline,
                                     bool& busy, struct stat& locked, std::string& message) {
  busy = false;
  for (;;) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      message = "Cannot lock " + hostPath + ": " + std::strerror(errno) + ".";
      return nullptr;
    }
    ::fstat(fd, &locked);
    bool held = false;
    while (!(held = ::flock(fd, LOCK_EX | LOCK_NB) == 0) && errno == EWOULDBLOCK &&
           Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (held) {
      // A save of the holder may have renamed a new file over the one locked here: the lock
      // then guards nothing, and the new file is the one to lock.
      struct stat now {};
      if (::stat(hostPath.c_str(), &now) == 0 && !SameFile(now, locked)) {
        ::close(fd);
        continue;
      }
      return std::make_unique<PosixLock>(fd);
    }
    const int error = errno;
    ::close(fd);
    busy = error == EWOULDBLOCK;
    if (!busy) message = "Cannot lock " + hostPath + ": " + std::strerror(error) + ".";
    return nullptr;
  }
}

/// "RANKORA.CFG is locked by process 1234 (rankora)", as far as /proc tells the holder.
std::string LockedMessage(const std::string& hostPath, const struct stat& locked) {
  const long holder = HolderOf(locked);
  std::string who = "another process";
  if (holder > 0) {
    who = "process " + std::to_string(holder);
    const std::string command = CommandOf(holder);
    if (!command.empty()) who += " (" + command + ")";
  }
  return hostPath + " is locked by " + who;
}

}  // namespace

std::unique_ptr<FileLock> HostFileSystem::TryLockFile(const std::string& hostPath,
                                                      int milliseconds, bool& busy,
                                                      std::string& message) {
  struct stat locked {};
  std::unique_ptr<FileLock> lock = LockBefore(
      hostPath, Clock::now() + std::chrono::milliseconds(milliseconds), busy, locked, message);
  if (busy) message = LockedMessage(hostPath, locked);
  return lock;
}

std::unique_ptr<FileLock> HostFileSystem::LockFile(const std::string& hostPath, int timeoutSeconds,
                                                   std::string& message) {
  bool busy = false;
  struct stat locked {};
  std::unique_ptr<FileLock> lock =
      LockBefore(hostPath, Clock::now() + std::chrono::seconds(timeoutSeconds), busy, locked,
                 message);
  if (busy) {
    message = LockedMessage(hostPath, locked) + "; gave up after " +
              std::to_string(timeoutSeconds) + " seconds.";
  }
  return lock;
}
