#include "console/TerminalBackend.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/AnsiRenderer.h"
#include "console/Cp437.h"
#include "console/KeyDecoder.h"

namespace {

constexpr int InputFd = STDIN_FILENO;
constexpr int OutputFd = STDOUT_FILENO;
constexpr unsigned char CtrlC = 3;
// Long enough for the rest of an escape sequence to arrive, short enough not to be felt.
constexpr int LoneEscapeWaitMs = 30;

// What a signal handler or the exit hook needs to put the terminal back. A handler can reach
// nothing but static data, so this record is the one piece of process-wide state; only the
// back end below writes it.
struct TerminalRestore {
  termios Saved{};
  volatile std::sig_atomic_t RawMode = 0;          // Saved holds the modes to go back to
  volatile std::sig_atomic_t ScreenTouched = 0;    // colours or cursor visibility were changed
  volatile std::sig_atomic_t AlternateScreen = 0;  // the alternate screen is taken
  bool HooksInstalled = false;
};
TerminalRestore Restore;

constexpr char ResetScreen[] = "\x1b[0m\x1b[?25h";
constexpr char ResetScreenAndLeaveAlternate[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

// Async-signal-safe: only write().
void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: prebuilt strings, write() and tcsetattr().
void RestoreTerminal() {
  if (Restore.ScreenTouched) {
    if (Restore.AlternateScreen) {
      WriteAll(OutputFd, ResetScreenAndLeaveAlternate, sizeof ResetScreenAndLeaveAlternate - 1);
    } else {
      WriteAll(OutputFd, ResetScreen, sizeof ResetScreen - 1);
    }
    Restore.ScreenTouched = 0;
    Restore.AlternateScreen = 0;
  }
  if (Restore.RawMode) {
    tcsetattr(InputFd, TCSADRAIN, &Restore.Saved);
    Restore.RawMode = 0;
  }
}

extern "C" void RestoreAndDie(int signo) {
  RestoreTerminal();
  _exit(128 + signo);
}

extern "C" void RestoreAtExit() { RestoreTerminal(); }

void InstallHooks() {
  if (Restore.HooksInstalled) return;
  Restore.HooksInstalled = true;
  std::atexit(RestoreAtExit);
  struct sigaction action {};
  action.sa_handler = RestoreAndDie;
  sigemptyset(&action.sa_mask);
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) sigaction(signo, &action, nullptr);
}

class PosixTerminalBackend final : public ConsoleBackend {
 public:
  PosixTerminalBackend()
      : InputIsTerminal_(isatty(InputFd) == 1), OutputIsTerminal_(isatty(OutputFd) == 1) {
    InstallHooks();
  }
  ~PosixTerminalBackend() override { Finish(); }

  std::uint8_t StartAttribute() override { return 7; }
  void WritePlain(std::string_view bytes) override;
  void Present(const ScreenPage& screen, int cursorColumn, int cursorRow) override;
  int ReadKey() override;
  void Beep() override;
  void UseAlternateScreen() override;
  void Finish() override;
  bool ShowsScreen() const override { return OutputIsTerminal_; }

 private:
  void EnterRawMode(bool readingKeys);
  static void Write(const std::string& bytes) { WriteAll(OutputFd, bytes.data(), bytes.size()); }

  const bool InputIsTerminal_;
  const bool OutputIsTerminal_;
  std::optional<ScreenPage> Shown_;  // what the terminal shows, once a present has drawn it
  KeyDecoder Decoder_;
  bool InputEnded_ = false;
  bool KeysAsBytes_ = false;  // raw mode has ISIG off: Ctrl-C is read as a byte
};

void PosixTerminalBackend::EnterRawMode(bool readingKeys) {
  if (!InputIsTerminal_) return;
  if (Restore.RawMode && (KeysAsBytes_ || !readingKeys)) return;
  if (!Restore.RawMode) {
    termios saved{};
    if (tcgetattr(InputFd, &saved) != 0) return;
    Restore.Saved = saved;
  }
  termios raw = Restore.Saved;
  // Keys one by one, unechoed, Ctrl-S as a byte. Output processing stays as it is.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (readingKeys) {
    // Ctrl-C arrives as a byte that ReadKey acts on, so it ends this program alone, not the
    // shell or batch file that started it.
    raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    KeysAsBytes_ = true;
  } else {
    // A run that reads no keys (a generation run) would never see that byte: there Ctrl-C
    // stays SIGINT, whose handler restores the terminal and ends with 130. The suspend and quit
    // keys are switched off, since a stopped or dumped program would leave the terminal raw.
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  }
  Restore.RawMode = 1;
  tcsetattr(InputFd, TCSANOW, &raw);
}

void PosixTerminalBackend::WritePlain(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == '\n') {
      out += '\n';
    } else if (byte == '\r' || byte == '\a' || byte == '\b') {
      // The terminal acts on these; text for a file or a pipe has no use for them.
      if (OutputIsTerminal_) out += c;
    } else {
      out += Cp437ToUtf8(byte);
    }
  }
  Write(out);
}

void PosixTerminalBackend::Present(const ScreenPage& screen, int cursorColumn, int cursorRow) {
  if (!OutputIsTerminal_) return;
  EnterRawMode(false);  // typed keys must not echo into the drawing
  Restore.ScreenTouched = 1;
  const std::string bytes =
      RenderScreenUpdate(Shown_ ? &*Shown_ : nullptr, screen, cursorColumn, cursorRow);
  Shown_ = screen;
  Write(bytes);
}

int PosixTerminalBackend::ReadKey() {
  EnterRawMode(true);
  pollfd input{InputFd, POLLIN, 0};
  for (;;) {
    if (std::optional<int> key = Decoder_.Next(false)) return *key;
    if (InputEnded_) return Decoder_.Next(true).value_or(KeyEndOfInput);
    if (Decoder_.HasPending()) {
      // The start of a key is held: wait a moment for its rest, or take it as it stands.
      const int ready = poll(&input, 1, LoneEscapeWaitMs);
      if (ready == 0) {
        if (std::optional<int> key = Decoder_.Next(true)) return *key;
        continue;
      }
      if (ready < 0) {
        if (errno != EINTR) InputEnded_ = true;
        continue;
      }
    }
    char buffer[256];
    const ssize_t n = read(InputFd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A non-blocking input inherited from the caller: wait instead of spinning.
        if (poll(&input, 1, -1) < 0 && errno != EINTR) InputEnded_ = true;
        continue;
      }
      InputEnded_ = true;
      continue;
    }
    if (n == 0) {
      InputEnded_ = true;
      continue;
    }
    if (InputIsTerminal_ && std::memchr(buffer, CtrlC, static_cast<std::size_t>(n)) != nullptr) {
      // Ctrl-C ends the program at once, saving nothing.
      RestoreTerminal();
      _exit(130);
    }
    Decoder_.Push(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
}

void PosixTerminalBackend::Beep() {
  if (OutputIsTerminal_) Write("\a");
}

void PosixTerminalBackend::UseAlternateScreen() {
  if (!OutputIsTerminal_ || Restore.AlternateScreen) return;
  Write("\x1b[?1049h");
  Restore.AlternateScreen = 1;
  Restore.ScreenTouched = 1;
  Shown_.reset();  // a fresh screen: the next present draws it whole
}

void PosixTerminalBackend::Finish() {
  if (Restore.AlternateScreen) Shown_.reset();
  RestoreTerminal();
}

}  // namespace

std::unique_ptr<ConsoleBackend> MakeTerminalBackend() {
  return std::make_unique<PosixTerminalBackend>();
}
