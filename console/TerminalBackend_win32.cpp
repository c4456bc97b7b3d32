// The console back end on a Windows console. A cell's PC attribute is the console's own
// attribute (bit 7, blink, shows as a bright background, as the console shows it), so the model
// goes to the console as CHAR_INFO cells with WriteConsoleOutputW, each code page 437 byte as its
// Unicode glyph; only the rectangle that changed is written. The editor draws in an 80x25 screen
// buffer of its own, so the user's console comes back as it was. Keys come from
// ReadConsoleInputW and go back to code page 437.
//
// Ends of the program map to the exit codes of the POSIX build: Ctrl-C and Ctrl-Break 130
// (SIGINT), closing the console window 129 (SIGHUP), log-off and shut-down 143 (SIGTERM). On each
// the console is restored (input modes, the user's screen buffer) and nothing is saved.
//
// Standard input or output may be redirected: keys are then read from the input's bytes, as on
// POSIX, and output gets the plain account only, with CR LF line ends.
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/ConsoleCells_win32.h"
#include "console/KeyDecoder.h"
#include "console/TerminalBackend.h"

namespace {

constexpr unsigned char CtrlC = 3;
constexpr unsigned char CtrlL = 12;
constexpr unsigned char CtrlZ = 26;
constexpr int ExitInterrupted = 130;
constexpr int ExitHungUp = 129;
constexpr int ExitTerminated = 143;
// Long enough for the rest of an escape sequence to arrive, short enough not to be felt.
constexpr DWORD LoneEscapeWaitMs = 30;
constexpr DWORD PipePollMs = 5;

// What a control handler (which Windows runs on a thread of its own) or the exit hook needs to
// put the console back: the one piece of process-wide state; only the back end below writes it.
struct ConsoleRestore {
  HANDLE Input = INVALID_HANDLE_VALUE;
  HANDLE UserBuffer = INVALID_HANDLE_VALUE;  // the screen buffer active at start
  HANDLE OwnBuffer = INVALID_HANDLE_VALUE;   // the editor's, while it is active
  DWORD SavedInputMode = 0;
  bool InputModeChanged = false;
  bool HooksInstalled = false;
};
ConsoleRestore Restore;
CRITICAL_SECTION RestoreLock;

void RestoreConsole() {
  EnterCriticalSection(&RestoreLock);
  if (Restore.InputModeChanged) {
    SetConsoleMode(Restore.Input, Restore.SavedInputMode);
    Restore.InputModeChanged = false;
  }
  if (Restore.OwnBuffer != INVALID_HANDLE_VALUE) {
    SetConsoleActiveScreenBuffer(Restore.UserBuffer);
    CloseHandle(Restore.OwnBuffer);
    Restore.OwnBuffer = INVALID_HANDLE_VALUE;
  }
  LeaveCriticalSection(&RestoreLock);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  int code = 0;
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      code = ExitInterrupted;
      break;
    case CTRL_CLOSE_EVENT:
      code = ExitHungUp;
      break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      code = ExitTerminated;
      break;
    default:
      return FALSE;
  }
  RestoreConsole();
  ExitProcess(static_cast<UINT>(code));
}

extern "C" void RestoreAtExit() { RestoreConsole(); }

void InstallHooks() {
  if (Restore.HooksInstalled) return;
  Restore.HooksInstalled = true;
  InitializeCriticalSection(&RestoreLock);
  std::atexit(RestoreAtExit);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

/// 0, or the system's error number of the write that failed.
DWORD WriteBytes(HANDLE handle, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &put,
                   nullptr)) {
      return GetLastError();
    }
    if (put == 0) return ERROR_WRITE_FAULT;
    done += put;
  }
  return 0;
}

DWORD WriteWide(HANDLE console, const std::wstring& text) {
  DWORD put = 0;
  if (WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &put, nullptr)) return 0;
  return GetLastError();
}

/// The system's words for an error number, without the line end.
std::string ErrorWords(DWORD error) {
  char text[256] = "";
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, text, sizeof text, nullptr);
  std::string words(text, length);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' ||
                            words.back() == ' ' || words.back() == '.')) {
    words.pop_back();
  }
  return words.empty() ? "error " + std::to_string(error) : words;
}

class WindowsConsoleBackend final : public ConsoleBackend {
 public:
  WindowsConsoleBackend()
      : Input_(GetStdHandle(STD_INPUT_HANDLE)),
        Output_(GetStdHandle(STD_OUTPUT_HANDLE)),
        InputIsConsole_(IsConsole(Input_)),
        OutputIsConsole_(IsConsole(Output_)) {
    InstallHooks();
    Restore.Input = Input_;
    Restore.UserBuffer = Output_;
  }
  ~WindowsConsoleBackend() override { Finish(); }

  std::uint8_t StartAttribute() override;
  void WritePlain(std::string_view bytes) override;
  void WritePlainError(std::string_view bytes) override;
  void Present(const ScreenPage& screen, int cursorColumn, int cursorRow) override;
  int ReadKey() override { return NextKey(INFINITE); }
  int ReadKeyWithin(int milliseconds) override {
    return NextKey(milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds));
  }
  void Beep() override;
  void UseAlternateScreen() override;
  void Finish() override;
  bool ShowsScreen() const override { return OutputIsConsole_; }
  bool ReadsFromTerminal() const override { return InputIsConsole_; }
  void SetInterruptNote(std::string_view line) override { InterruptNote_ = line; }
  bool WritesToTerminal() const override { return OutputIsConsole_; }
  std::string OutputFailure() const override {
    return OutputError_ == 0 ? std::string() : ErrorWords(OutputError_);
  }

 private:
  HANDLE Drawn() const {
    return Restore.OwnBuffer != INVALID_HANDLE_VALUE ? Restore.OwnBuffer : Output_;
  }
  /// The console cell of the screen's top left corner: the window's, in the user's buffer.
  COORD Origin();
  void EnterKeyMode();
  /// Draws every cell of what was last presented again.
  void Redraw();
  /// The next key, waiting at most waitMs (INFINITE: as long as it takes) before KeyTimedOut.
  int NextKey(DWORD waitMs);
  int ReadConsoleKey(DWORD waitMs);
  int ReadPipedKey(DWORD waitMs);
  /// Whether input can be read within the time: bytes in the pipe, or an input that is no pipe.
  bool MoreInputWithin(DWORD milliseconds);

  const HANDLE Input_;
  const HANDLE Output_;
  const bool InputIsConsole_;
  const bool OutputIsConsole_;
  std::optional<ScreenPage> Shown_;  // what the console shows, once a present has drawn it
  std::optional<COORD> Origin_;
  int CursorColumn_ = 1;
  int CursorRow_ = 1;
  KeyDecoder Decoder_;
  std::vector<int> Pending_;  // keys of one event still to hand out (a held key repeats)
  bool InputEnded_ = false;
  std::string InterruptNote_;
  DWORD OutputError_ = 0;  // of the first write to standard output that failed
};

std::uint8_t WindowsConsoleBackend::StartAttribute() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!OutputIsConsole_ || !GetConsoleScreenBufferInfo(Output_, &info)) return 7;
  // The console's attribute is the PC attribute; its bit 7 is a bright background, not blink.
  return static_cast<std::uint8_t>(info.wAttributes & 0x7F);
}

/// Plain text to a console as the console takes it, to anything else as a file's text; 0, or
/// the error number of the write that failed.
DWORD WritePlainTo(HANDLE handle, std::string_view bytes) {
  if (IsConsole(handle)) return WriteWide(handle, ConsoleText(bytes));
  return WriteBytes(handle, RedirectedText(bytes));
}

void WindowsConsoleBackend::WritePlain(std::string_view bytes) {
  // After a failure nothing more goes out: the first reason is the one to give.
  if (OutputError_ == 0) OutputError_ = WritePlainTo(Output_, bytes);
}

void WindowsConsoleBackend::WritePlainError(std::string_view bytes) {
  WritePlainTo(GetStdHandle(STD_ERROR_HANDLE), bytes);
}

COORD WindowsConsoleBackend::Origin() {
  if (Origin_) return *Origin_;
  COORD origin{0, 0};
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (Drawn() == Output_ && GetConsoleScreenBufferInfo(Output_, &info)) {
    origin = {info.srWindow.Left, info.srWindow.Top};
  }
  Origin_ = origin;
  return origin;
}

void WindowsConsoleBackend::Present(const ScreenPage& screen, int cursorColumn, int cursorRow) {
  if (!OutputIsConsole_) return;
  const HANDLE target = Drawn();
  const COORD origin = Origin();
  if (const std::optional<CellRect> changed = ChangedCells(Shown_ ? &*Shown_ : nullptr, screen)) {
    const std::vector<CHAR_INFO> cells = CellsOf(screen, *changed);
    const COORD size{static_cast<SHORT>(changed->Right - changed->Left + 1),
                     static_cast<SHORT>(changed->Bottom - changed->Top + 1)};
    SMALL_RECT region{static_cast<SHORT>(origin.X + changed->Left),
                      static_cast<SHORT>(origin.Y + changed->Top),
                      static_cast<SHORT>(origin.X + changed->Right),
                      static_cast<SHORT>(origin.Y + changed->Bottom)};
    WriteConsoleOutputW(target, cells.data(), size, COORD{0, 0}, &region);
    Shown_ = screen;
  }
  CursorColumn_ = cursorColumn;
  CursorRow_ = cursorRow;
  CONSOLE_CURSOR_INFO cursor{25, TRUE};
  SetConsoleCursorInfo(target, &cursor);
  SetConsoleCursorPosition(target, COORD{static_cast<SHORT>(origin.X + cursorColumn - 1),
                                         static_cast<SHORT>(origin.Y + cursorRow - 1)});
}

void WindowsConsoleBackend::Redraw() {
  if (!Shown_) return;
  const ScreenPage page = *Shown_;
  Shown_.reset();
  Present(page, CursorColumn_, CursorRow_);
}

void WindowsConsoleBackend::EnterKeyMode() {
  if (!InputIsConsole_ || Restore.InputModeChanged) return;
  DWORD mode = 0;
  if (!GetConsoleMode(Input_, &mode)) return;
  EnterCriticalSection(&RestoreLock);
  Restore.SavedInputMode = mode;
  Restore.InputModeChanged = true;
  LeaveCriticalSection(&RestoreLock);
  // Keys one by one, unechoed; Ctrl-C arrives as a key that ReadKey acts on, so it ends this
  // program alone, not the batch file that started it. The edit settings (quick edit, insert)
  // stay as the user has them.
  constexpr DWORD EditSettings = ENABLE_EXTENDED_FLAGS | ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE;
  SetConsoleMode(Input_, mode & EditSettings);
}

/// The milliseconds left until deadline, for a wait of waitMs that ends there.
DWORD LeftUntil(DWORD waitMs, ULONGLONG deadline) {
  if (waitMs == INFINITE) return INFINITE;
  const ULONGLONG now = GetTickCount64();
  return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
}

int WindowsConsoleBackend::ReadConsoleKey(DWORD waitMs) {
  const ULONGLONG deadline = GetTickCount64() + (waitMs == INFINITE ? 0 : waitMs);
  for (;;) {
    if (!Pending_.empty()) {
      const int key = Pending_.front();
      Pending_.erase(Pending_.begin());
      return key;
    }
    if (waitMs != INFINITE &&
        WaitForSingleObject(Input_, LeftUntil(waitMs, deadline)) != WAIT_OBJECT_0) {
      return KeyTimedOut;
    }
    INPUT_RECORD record;
    DWORD count = 0;
    if (!ReadConsoleInputW(Input_, &record, 1, &count)) return KeyEndOfInput;
    if (count == 0 || record.EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    const int key = KeyOfEvent(event);
    if (key == NoKey) continue;
    if (key == CtrlC) {
      // Ctrl-C ends the program at once, saving nothing.
      RestoreConsole();
      if (!InterruptNote_.empty()) WritePlain(InterruptNote_ + "\n");
      ExitProcess(ExitInterrupted);
    }
    // As on a POSIX terminal, Ctrl-L draws the whole screen again and neither it nor Ctrl-Z
    // (which stops the program there, and means nothing to a Windows console) is an answer.
    if (key == CtrlL) {
      Redraw();
      continue;
    }
    if (key == CtrlZ) continue;
    const int repeat = event.bKeyDown && event.wRepeatCount > 1 ? event.wRepeatCount : 1;
    Pending_.assign(static_cast<std::size_t>(repeat), key);
  }
}

bool WindowsConsoleBackend::MoreInputWithin(DWORD milliseconds) {
  for (DWORD waited = 0;; waited += PipePollMs) {
    DWORD available = 0;
    // A file (not a pipe) has its bytes at hand: the next read gives them or the end.
    if (!PeekNamedPipe(Input_, nullptr, 0, nullptr, &available, nullptr) || available > 0) {
      return true;
    }
    if (waited >= milliseconds) return false;
    Sleep(PipePollMs);
  }
}

int WindowsConsoleBackend::ReadPipedKey(DWORD waitMs) {
  const ULONGLONG deadline = GetTickCount64() + (waitMs == INFINITE ? 0 : waitMs);
  for (;;) {
    if (std::optional<int> key = Decoder_.Next(false)) return *key;
    if (InputEnded_) return Decoder_.Next(true).value_or(KeyEndOfInput);
    // The start of a key is held: wait a moment for its rest, or take it as it stands.
    if (Decoder_.HasPending() && !MoreInputWithin(LoneEscapeWaitMs)) {
      if (std::optional<int> key = Decoder_.Next(true)) return *key;
      continue;
    }
    if (waitMs != INFINITE && !MoreInputWithin(LeftUntil(waitMs, deadline))) return KeyTimedOut;
    char buffer[256];
    DWORD got = 0;
    if (!ReadFile(Input_, buffer, sizeof buffer, &got, nullptr) || got == 0) {
      InputEnded_ = true;
      continue;
    }
    Decoder_.Push(std::string_view(buffer, got));
  }
}

int WindowsConsoleBackend::NextKey(DWORD waitMs) {
  if (!InputIsConsole_) return ReadPipedKey(waitMs);
  EnterKeyMode();
  return ReadConsoleKey(waitMs);
}

void WindowsConsoleBackend::Beep() {
  if (OutputIsConsole_) WriteWide(Drawn(), L"\a");
}

void WindowsConsoleBackend::UseAlternateScreen() {
  if (!OutputIsConsole_ || Restore.OwnBuffer != INVALID_HANDLE_VALUE) return;
  const HANDLE own =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (own == INVALID_HANDLE_VALUE) return;
  // 80x25: the window first, since it may never be larger than its buffer.
  SMALL_RECT window{0, 0, ScreenColumns - 1, ScreenRows - 1};
  SetConsoleWindowInfo(own, TRUE, &window);
  SetConsoleScreenBufferSize(own, COORD{ScreenColumns, ScreenRows});
  SetConsoleWindowInfo(own, TRUE, &window);
  EnterCriticalSection(&RestoreLock);
  Restore.OwnBuffer = own;
  LeaveCriticalSection(&RestoreLock);
  SetConsoleActiveScreenBuffer(own);
  Shown_.reset();  // a fresh buffer: the next present draws it whole
  Origin_ = COORD{0, 0};
}

void WindowsConsoleBackend::Finish() {
  if (Restore.OwnBuffer != INVALID_HANDLE_VALUE) {
    Shown_.reset();
    Origin_.reset();
  }
  RestoreConsole();
}

}  // namespace

std::unique_ptr<ConsoleBackend> MakeTerminalBackend() {
  return std::make_unique<WindowsConsoleBackend>();
}
