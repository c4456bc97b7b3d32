#include "console/TerminalSignals_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>

namespace TerminalSignals {

TerminalState State;

namespace {

constexpr int InputFd = STDIN_FILENO;
constexpr int OutputFd = STDOUT_FILENO;
constexpr char ResetScreen[] = "\x1b[0m\x1b[?25h";
constexpr char ResetScreenAndLeaveAlternate[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

extern "C" void RestoreAndDie(int signo) {
  RestoreTerminal();
  _exit(128 + signo);
}

extern "C" void RestoreAtExit() { RestoreTerminal(); }

}  // namespace

int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Prebuilt strings, write() and tcsetattr() only.
void RestoreTerminal() {
  if (State.ScreenTouched) {
    if (State.AlternateScreen) {
      WriteAll(OutputFd, ResetScreenAndLeaveAlternate, sizeof ResetScreenAndLeaveAlternate - 1);
    } else {
      WriteAll(OutputFd, ResetScreen, sizeof ResetScreen - 1);
    }
    State.ScreenTouched = 0;
    State.AlternateScreen = 0;
  }
  if (State.RawMode) {
    tcsetattr(InputFd, TCSADRAIN, &State.Saved);
    State.RawMode = 0;
  }
}

// Async-signal-safe: a flag and a write() to a non-blocking pipe (a full pipe already wakes).
extern "C" void NoteSignal(int signo) {
  const int savedErrno = errno;
  if (signo == SIGWINCH) State.Resized = 1;
  if (signo == SIGTSTP) State.StopAsked = 1;
  if (signo == SIGCONT) State.Continued = 1;
  const char wake = 0;
  if (State.WakeWrite >= 0 && write(State.WakeWrite, &wake, 1) < 0) {
    // Nothing to do: a full pipe means a wake is pending already.
  }
  errno = savedErrno;
}

void Handle(int signo, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // File reads and writes of a run go on through a resize; only the wait for keys is woken.
  action.sa_flags = SA_RESTART;
  sigaction(signo, &action, previous);
}

void InstallHooks() {
  if (State.HooksInstalled) return;
  State.HooksInstalled = true;
  std::atexit(RestoreAtExit);
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) Handle(signo, RestoreAndDie);
  int wake[2];
  if (pipe(wake) == 0) {
    for (int fd : wake) {
      fcntl(fd, F_SETFD, FD_CLOEXEC);
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    State.WakeRead = wake[0];
    State.WakeWrite = wake[1];
  }
  Handle(SIGWINCH, NoteSignal);
  Handle(SIGCONT, NoteSignal);
}

void DrainWakePipe() {
  char buffer[64];
  while (State.WakeRead >= 0 && read(State.WakeRead, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace TerminalSignals
