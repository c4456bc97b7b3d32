// Test helpers for the tests of the run lock (header only): another process that holds a lock,
// and whether a process has a file open, which is how a test sees that a lock is being waited for.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

/// Whether process pid has path open (Linux lists each open file in /proc/PID/fd).
inline bool ProcessHasOpen(long pid, const std::string& path) {
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return false;
  std::error_code ignored;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& fd : std::filesystem::directory_iterator(fds, ignored)) {
    struct stat opened {};
    if (::stat(fd.path().c_str(), &opened) == 0 && opened.st_dev == target.st_dev &&
        opened.st_ino == target.st_ino) {
      return true;
    }
  }
  return false;
}

/// A child process that holds flock on path until it is told to let go, or for at most
/// maxSeconds; the constructor returns once the child holds the lock (Pid is -1 when it could
/// not take it).
class LockHolder {
 public:
  explicit LockHolder(const std::string& path, int maxSeconds = 10) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(Release_) != 0) return;
    Pid = ::fork();
    if (Pid == 0) {
      const int fd = ::open(path.c_str(), O_RDONLY);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      char byte = 'r';
      (void)!::write(ready[1], &byte, 1);
      struct timeval limit {maxSeconds, 0};
      fd_set set;
      FD_ZERO(&set);
      FD_SET(Release_[0], &set);
      ::select(Release_[0] + 1, &set, nullptr, nullptr, &limit);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(Release_[0]);
    char byte = 0;
    (void)!::read(ready[0], &byte, 1);
    ::close(ready[0]);
    if (byte != 'r' && Pid > 0) {
      ::waitpid(Pid, nullptr, 0);
      Pid = -1;
    }
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  ~LockHolder() { Release(); }
  void Release() {
    if (Pid <= 0) return;
    char byte = 'x';
    (void)!::write(Release_[1], &byte, 1);
    ::close(Release_[1]);
    ::waitpid(Pid, nullptr, 0);
    Pid = -1;
  }
  pid_t Pid = -1;

 private:
  int Release_[2] = {-1, -1};
};
