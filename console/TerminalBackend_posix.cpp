#include "console/TerminalBackend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/KeyDecoder.h"
#include "screen/Cp437.h"
#include "screen/TerminalCharset.h"
#include "console/TerminalScreen.h"
#include "console/TerminalSignals_posix.h"

namespace {

constexpr int InputFd = STDIN_FILENO;
constexpr int OutputFd = STDOUT_FILENO;
constexpr char CtrlC = 3;
constexpr char CtrlL = 12;
constexpr char CtrlZ = 26;
// Long enough for the rest of an escape sequence to arrive, short enough not to be felt.
constexpr int LoneEscapeWaitMs = 30;

using namespace TerminalSignals;

class PosixTerminalBackend final : public ConsoleBackend {
 public:
  explicit PosixTerminalBackend(TerminalCharset charset)
      : InputIsTerminal_(isatty(InputFd) == 1),
        OutputIsTerminal_(isatty(OutputFd) == 1),
        Charset_(charset),
        Screen_(charset),
        Decoder_(charset == TerminalCharset::Utf8) {
    InstallHooks();
    MeasureWindow();
    StartedTooSmall_ = OutputIsTerminal_ && !Screen_.Fits();
  }
  ~PosixTerminalBackend() override { Finish(); }

  std::uint8_t StartAttribute() override { return 7; }
  void WritePlain(std::string_view bytes) override;
  void WritePlainError(std::string_view bytes) override;
  void Present(const ScreenPage& screen, int cursorColumn, int cursorRow) override;
  int ReadKey() override { return NextKey(-1); }
  int ReadKeyWithin(int milliseconds) override { return NextKey(std::max(milliseconds, 0)); }
  void Beep() override;
  void UseAlternateScreen() override;
  void Finish() override;
  bool ShowsScreen() const override { return OutputIsTerminal_ && !StartedTooSmall_; }
  bool ReadsFromTerminal() const override { return InputIsTerminal_; }
  void SetInterruptNote(std::string_view line) override { InterruptNote_ = line; }
  bool WritesToTerminal() const override { return OutputIsTerminal_; }
  std::string OutputFailure() const override {
    return OutputError_ == 0 ? std::string() : std::strerror(OutputError_);
  }

 private:
  /// Plain text in the terminal's charset; CR, BEL and BS only when toTerminal.
  std::string PlainText(std::string_view bytes, bool toTerminal) const;
  void EnterRawMode(bool readingKeys);
  /// From here on the program waits for keys: a window too small gets the notice, and Ctrl-Z
  /// and SIGTSTP stop the program in good order.
  void BecomeInteractive();
  /// Nothing is drawn: no terminal, or a run that reads no keys started in a small window.
  bool DrawsNothing() const { return !OutputIsTerminal_ || (StartedTooSmall_ && !Interactive_); }
  /// Keys are not taken: the terminal is given back, or someone types into a window too small
  /// for the page (keys from a pipe or a file were not typed at the screen, and go on).
  bool HoldingKeys() const {
    return Released_ || (InputIsTerminal_ && Interactive_ && !DrawsNothing() &&
                         Screen_.HasModel() && !Screen_.Fits());
  }
  void MeasureWindow();
  /// Acts on the signals noted since the last call; true when the screen must be drawn again.
  bool TakeSignals();
  void Redraw();
  /// Gives the terminal back and stops: the whole process group, as the terminal's own suspend
  /// key would, or this process alone for a SIGTSTP sent to it.
  void Stop(bool wholeGroup);
  /// Takes the terminal again after a stop, when this process is in the foreground.
  void Retake();
  bool InForeground() const;
  /// Reads what the input holds; control keys that act on the terminal are taken out.
  void ReadInput();
  /// The next key, waiting at most waitMs (-1: as long as it takes) before KeyTimedOut.
  int NextKey(int waitMs);
  /// Standard output; after a write has failed, nothing more goes out.
  void Write(const std::string& bytes) {
    if (OutputError_ == 0) OutputError_ = WriteAll(OutputFd, bytes.data(), bytes.size());
  }

  const bool InputIsTerminal_;
  const bool OutputIsTerminal_;
  const TerminalCharset Charset_;
  TerminalScreen Screen_;
  KeyDecoder Decoder_;
  bool StartedTooSmall_ = false;
  int OutputError_ = 0;  // errno of the first write to standard output that failed
  bool Interactive_ = false;
  bool InputEnded_ = false;
  bool KeysAsBytes_ = false;  // raw mode has ISIG off: Ctrl-C is read as a byte
  bool Released_ = false;     // the terminal was given back for a stop, not taken again yet
  bool WantsAlternate_ = false;
  bool StopHandled_ = false;  // SIGTSTP goes to NoteSignal; Previous holds what it was
  struct sigaction PreviousStop_ {};
  termios Raw_{};
  std::string InterruptNote_;
};

void PosixTerminalBackend::EnterRawMode(bool readingKeys) {
  if (!InputIsTerminal_) return;
  if (State.RawMode && (KeysAsBytes_ || !readingKeys)) return;
  if (!State.RawMode) {
    termios saved{};
    if (tcgetattr(InputFd, &saved) != 0) return;
    State.Saved = saved;
    // A handler reads Saved once it sees RawMode: the copy is complete before the flag is set.
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  termios raw = State.Saved;
  // Keys one by one, unechoed, Ctrl-S as a byte. Output processing stays as it is.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (readingKeys) {
    // Ctrl-C arrives as a byte that ReadKey acts on, so it ends this program alone, not the
    // shell or batch file that started it; Ctrl-Z and Ctrl-L arrive as bytes too.
    raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    KeysAsBytes_ = true;
  } else {
    // A run that reads no keys (a generation run) would never see that byte: there Ctrl-C
    // stays SIGINT, whose handler restores the terminal and ends with 130. The suspend and quit
    // keys are switched off, since a stopped or dumped program would leave the terminal raw.
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  }
  State.RawMode = 1;
  Raw_ = raw;
  tcsetattr(InputFd, TCSANOW, &raw);
}

void PosixTerminalBackend::BecomeInteractive() {
  if (Interactive_) return;
  Interactive_ = true;
  Screen_.ShowNoticeWhenSmall(true);
  if (!Screen_.Fits()) Redraw();  // the page already presented gives way to the notice
  if (!InputIsTerminal_ && !OutputIsTerminal_) return;
  Handle(SIGTSTP, NoteSignal, &PreviousStop_);
  if (PreviousStop_.sa_handler == SIG_IGN) {
    // Started where stopping is not wanted (no job control): it stays so.
    sigaction(SIGTSTP, &PreviousStop_, nullptr);
    return;
  }
  StopHandled_ = true;
}

void PosixTerminalBackend::MeasureWindow() {
  winsize size{};
  if (OutputIsTerminal_ && ioctl(OutputFd, TIOCGWINSZ, &size) == 0) {
    Screen_.SetWindowSize(size.ws_col, size.ws_row);
  } else {
    Screen_.SetWindowSize(0, 0);
  }
}

bool PosixTerminalBackend::TakeSignals() {
  DrainWakePipe();
  bool redraw = false;
  if (State.StopAsked) {
    State.StopAsked = 0;
    Stop(false);
    redraw = true;
  }
  if (State.Continued) {
    State.Continued = 0;
    // Stopped from outside (SIGSTOP) or taken back by `fg`: the shell may have changed the
    // modes and written over the screen.
    if (Released_) {
      Retake();
    } else if (State.RawMode && InForeground()) {
      tcsetattr(InputFd, TCSANOW, &Raw_);
    }
    redraw = true;
  }
  if (State.Resized) {
    State.Resized = 0;
    redraw = true;
  }
  return redraw;
}

void PosixTerminalBackend::Redraw() {
  if (DrawsNothing() || Released_) return;
  MeasureWindow();
  const std::string bytes = Screen_.Redraw();
  if (bytes.empty()) return;
  State.ScreenTouched = 1;
  Write(bytes);
}

bool PosixTerminalBackend::InForeground() const {
  const int fd = InputIsTerminal_ ? InputFd : OutputFd;
  if (isatty(fd) != 1) return true;
  const pid_t foreground = tcgetpgrp(fd);
  return foreground < 0 || foreground == getpgrp();
}

void PosixTerminalBackend::Stop(bool wholeGroup) {
  if (!StopHandled_) return;
  RestoreTerminal();
  KeysAsBytes_ = false;
  Released_ = true;
  Screen_.Forget();
  struct sigaction handler {};
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &handler);
  if (wholeGroup) {
    kill(0, SIGTSTP);
  } else {
    raise(SIGTSTP);
  }
  // Here once continued, or at once where a stop is not allowed (an orphaned process group).
  sigaction(SIGTSTP, &handler, nullptr);
  State.Continued = 0;
  Retake();
}

void PosixTerminalBackend::Retake() {
  if (!InForeground()) return;  // `bg`: the terminal is taken at the next SIGCONT
  Released_ = false;
  EnterRawMode(true);
  if (WantsAlternate_ && OutputIsTerminal_) {
    Write(EnterAlternate);
    State.AlternateScreen = 1;
    State.ScreenTouched = 1;
  }
}

/// Plain text for a terminal, a file or a pipe. It is host text (host paths among it), so what
/// is not ASCII goes out as it is, or for a code page 437 terminal as those bytes. CR, BEL and BS
/// only for a terminal, which acts on them; any other control byte as its glyph.
std::string PosixTerminalBackend::PlainText(std::string_view text, bool toTerminal) const {
  const std::string bytes =
      Charset_ == TerminalCharset::Cp437 ? Utf8TextToCp437(text) : std::string(text);
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == '\n') {
      out += '\n';
    } else if (byte == '\r' || byte == '\a' || byte == '\b') {
      // The terminal acts on these; text for a file or a pipe has no use for them.
      if (toTerminal) out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendGlyph(out, byte, Charset_);
    } else {
      out += c;
    }
  }
  return out;
}

void PosixTerminalBackend::WritePlain(std::string_view bytes) {
  Write(PlainText(bytes, OutputIsTerminal_));
}

void PosixTerminalBackend::WritePlainError(std::string_view bytes) {
  const std::string out = PlainText(bytes, isatty(STDERR_FILENO) == 1);
  WriteAll(STDERR_FILENO, out.data(), out.size());
}

void PosixTerminalBackend::Present(const ScreenPage& screen, int cursorColumn, int cursorRow) {
  if (DrawsNothing()) {
    Screen_.Keep(screen, cursorColumn, cursorRow);
    return;
  }
  EnterRawMode(false);  // typed keys must not echo into the drawing
  if (TakeSignals()) Redraw();
  if (Released_) return;
  State.ScreenTouched = 1;
  Write(Screen_.Present(screen, cursorColumn, cursorRow));
}

void PosixTerminalBackend::ReadInput() {
  char buffer[256];
  const ssize_t n = read(InputFd, buffer, sizeof buffer);
  if (n < 0) {
    // EAGAIN: a non-blocking input inherited from the caller; the next poll waits for it.
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) InputEnded_ = true;
    return;
  }
  if (n == 0) {
    InputEnded_ = true;
    return;
  }
  const std::string_view bytes(buffer, static_cast<std::size_t>(n));
  if (!InputIsTerminal_) {
    Decoder_.Push(bytes);
    return;
  }
  if (bytes.find(CtrlC) != std::string_view::npos) {
    // Ctrl-C ends the program at once, saving nothing.
    RestoreTerminal();
    if (!InterruptNote_.empty()) WritePlain(InterruptNote_ + "\n");
    _exit(130);
  }
  // Keys typed in a window too small for the page are dropped; Ctrl-L and Ctrl-Z act at once,
  // and the keys typed before them are kept.
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != CtrlL && bytes[i] != CtrlZ) continue;
    if (!HoldingKeys()) Decoder_.Push(bytes.substr(start, i - start));
    start = i + 1;
    if (bytes[i] == CtrlL) {
      Redraw();
    } else if (StopHandled_) {
      Stop(true);
      Redraw();
      // What came after Ctrl-Z in the same read was typed for the shell; it cannot be handed
      // over, and must not land in a dialog.
      return;
    }
  }
  if (!HoldingKeys()) Decoder_.Push(bytes.substr(start));
}

int PosixTerminalBackend::NextKey(int waitMs) {
  BecomeInteractive();
  EnterRawMode(true);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  bool polled = false;
  for (;;) {
    if (TakeSignals()) Redraw();
    const bool holding = HoldingKeys();
    if (!holding) {
      if (std::optional<int> key = Decoder_.Next(false)) return *key;
      if (InputEnded_) return Decoder_.Next(true).value_or(KeyEndOfInput);
    } else if (InputEnded_) {
      return KeyEndOfInput;
    }
    const bool pending = !holding && Decoder_.HasPending();
    int timeout = pending ? LoneEscapeWaitMs : -1;
    // A key begun in time is still taken whole; the input is looked at once even with no time
    // to wait.
    if (waitMs >= 0 && !pending) {
      const long long left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0 && polled) return KeyTimedOut;
      timeout = static_cast<int>(std::max<long long>(left, 0));
    }
    // While the terminal is given back the input is not read: a read from the background
    // would stop the program again.
    pollfd waits[2] = {{Released_ ? -1 : InputFd, POLLIN, 0}, {State.WakeRead, POLLIN, 0}};
    const int ready = poll(waits, 2, timeout);
    polled = true;
    if (ready < 0) {
      if (errno != EINTR && errno != EAGAIN) InputEnded_ = true;
      continue;
    }
    if (ready == 0) {
      // The start of a key is held and nothing followed: take it as it stands.
      if (std::optional<int> key = Decoder_.Next(true)) return *key;
      continue;
    }
    // Keys first: those typed before a resize are judged by the window they were typed in.
    if (waits[0].revents != 0) ReadInput();
  }
}

void PosixTerminalBackend::Beep() {
  if (!DrawsNothing() && !Released_) Write("\a");
}

void PosixTerminalBackend::UseAlternateScreen() {
  BecomeInteractive();
  WantsAlternate_ = true;
  if (!OutputIsTerminal_ || State.AlternateScreen) return;
  Write(EnterAlternate);
  State.AlternateScreen = 1;
  State.ScreenTouched = 1;
  Screen_.Forget();  // a fresh screen: the next present draws it whole
}

void PosixTerminalBackend::Finish() {
  if (State.AlternateScreen) Screen_.Forget();
  WantsAlternate_ = false;
  RestoreTerminal();
  if (StopHandled_) {
    sigaction(SIGTSTP, &PreviousStop_, nullptr);
    StopHandled_ = false;
  }
}

}  // namespace

std::unique_ptr<ConsoleBackend> MakeTerminalBackend() {
  return std::make_unique<PosixTerminalBackend>(CharsetNamed(std::getenv("RANKORA_CHARSET")));
}
