// Test helper: another process that holds a lock, for the tests of the run lock (header only).
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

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
