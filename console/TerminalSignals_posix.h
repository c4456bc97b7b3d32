// TerminalSignals (POSIX): what the signal handlers and the exit hook share with the terminal
// back end, and the async-signal-safe pieces they use. SIGINT, SIGTERM and SIGHUP restore the
// terminal and end the program at once; SIGWINCH, SIGCONT and (while keys are read) SIGTSTP are
// only noted, with a byte on a wake pipe, for the back end to act on outside the handler.
// Included by the POSIX back end only.
#pragma once

#include <termios.h>

#include <csignal>
#include <cstddef>

namespace TerminalSignals {

// A handler can reach nothing but static data, so this record is the one piece of process-wide
// state; outside the handlers only the terminal back end touches it.
struct TerminalState {
  termios Saved{};
  volatile std::sig_atomic_t RawMode = 0;          // Saved holds the modes to go back to
  volatile std::sig_atomic_t ScreenTouched = 0;    // colours or cursor visibility were changed
  volatile std::sig_atomic_t AlternateScreen = 0;  // the alternate screen is taken
  // Noted by the handler of SIGWINCH, SIGTSTP and SIGCONT and acted on by the back end, outside
  // the handler; a byte on the wake pipe ends the back end's wait for a key.
  volatile std::sig_atomic_t Resized = 0;
  volatile std::sig_atomic_t StopAsked = 0;
  volatile std::sig_atomic_t Continued = 0;
  int WakeRead = -1;
  int WakeWrite = -1;
  bool HooksInstalled = false;
};
extern TerminalState State;

inline constexpr char EnterAlternate[] = "\x1b[?1049h";

/// Writes all of it, going on after EINTR; 0, or the errno of the write that failed.
/// Async-signal-safe.
int WriteAll(int fd, const char* data, std::size_t size);
/// Puts back colours, cursor, the normal screen and the modes saved. Async-signal-safe.
void RestoreTerminal();
/// Once per process: the exit hook, the handlers, the wake pipe.
void InstallHooks();
/// Sets a handler that lets file reads and writes go on through the signal (SA_RESTART).
void Handle(int signo, void (*handler)(int), struct sigaction* previous = nullptr);
/// The handler that notes a signal for the back end.
extern "C" void NoteSignal(int signo);
/// Empties the wake pipe, before the noted signals are looked at.
void DrainWakePipe();

}  // namespace TerminalSignals
