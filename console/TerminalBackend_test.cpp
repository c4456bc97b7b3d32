// The terminal back end run in a child process, on a pseudo-terminal or on pipes, with the
// bytes it writes read back.
#include "console/TerminalBackend.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console/Console.h"

namespace {

const std::string ShowCursor = "\x1b[?25h";
const std::string ResetScreen = "\x1b[0m\x1b[?25h";
const std::string LeaveAlternate = "\x1b[?1049l";
const std::string EnterAlternate = "\x1b[?1049h";
// The whole screen drawn again: default colours, then cleared and every cell drawn.
const std::string RedrawWhole = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";

// A child process whose standard input and output are one pseudo-terminal, of 80x25 unless
// told otherwise.
class TerminalChild {
 public:
  explicit TerminalChild(const std::function<int()>& body, int columns = 80, int rows = 25) {
    winsize size = Size(columns, rows);
    Pid_ = forkpty(&Master_, nullptr, nullptr, &size);
    if (Pid_ == 0) _exit(body());
  }
  ~TerminalChild() {
    if (Master_ >= 0) close(Master_);
  }

  /// Reads output until it contains `marker` (counted from the last call) or 5 s pass.
  bool WaitFor(const std::string& marker) { return WaitFor(marker, Output.size()); }
  /// Reads output until it contains `marker` from offset `from` on, or 5 s pass.
  bool WaitFor(const std::string& marker, std::size_t from) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Output.find(marker, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      ReadSome(100);
    }
    return true;
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(Master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void Signal(int signo) { kill(Pid_, signo); }
  /// Resizes the terminal; the child gets SIGWINCH.
  void Resize(int columns, int rows) {
    const winsize size = Size(columns, rows);
    ASSERT_EQ(ioctl(Master_, TIOCSWINSZ, &size), 0);
  }
  /// Reads the rest of the output and the exit code (-1 when it did not exit normally).
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      if (!ReadSome(100)) {
        int status = 0;
        if (waitpid(Pid_, &status, WNOHANG) == Pid_) {
          return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
      }
    }
    kill(Pid_, SIGKILL);
    waitpid(Pid_, nullptr, 0);
    return -1;
  }

  std::string Output;

 private:
  // False when nothing came within the wait, or the terminal is closed.
  bool ReadSome(int waitMs) {
    pollfd p{Master_, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(Master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    Output.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  static winsize Size(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    return size;
  }

  int Master_ = -1;
  pid_t Pid_ = -1;
};

bool TerminalModesRestored() {
  termios modes{};
  return tcgetattr(STDIN_FILENO, &modes) == 0 && (modes.c_lflag & ECHO) && (modes.c_lflag & ICANON);
}

TEST(TerminalBackend, EditorSessionDrawsReadsAndRestores) {
  TerminalChild child([] {
    auto backend = MakeTerminalBackend();
    Console con(*backend);
    backend->UseAlternateScreen();
    con.ClearScreen();
    con.TextAttribute = 0x1E;
    con.WriteText("Hi \xFE");
    const int key = con.ReadKey();
    backend->Finish();
    backend->Finish();
    backend->WritePlain(TerminalModesRestored() ? "modes back" : "modes lost");
    return key;
  });
  ASSERT_TRUE(child.WaitFor(ShowCursor));
  child.Send("q");
  EXPECT_EQ(child.Wait(), 'q');
  const std::string& out = child.Output;
  EXPECT_TRUE(out.starts_with("\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J\x1b[1;1H\x1b[0;93;44mHi ■"
                              "\x1b[0;37;40m   "))
      << testing::PrintToString(out.substr(0, 80));
  // Finish twice restores once, and the modes are back before anything follows.
  EXPECT_NE(out.find("\x1b[1;5H" + ShowCursor + ResetScreen + LeaveAlternate + "modes back"),
            std::string::npos);
}

TEST(TerminalBackend, CtrlCEndsAtOnceWithTheTerminalRestored) {
  TerminalChild child([] {
    auto backend = MakeTerminalBackend();
    Console con(*backend);
    con.ClearScreen();
    con.ReadKey();
    return 0;
  });
  ASSERT_TRUE(child.WaitFor(ShowCursor));
  child.Send("\x03");
  EXPECT_EQ(child.Wait(), 130);
  EXPECT_TRUE(child.Output.ends_with(ResetScreen)) << testing::PrintToString(child.Output);
}

TEST(TerminalBackend, SignalsEndWithTheTerminalRestored) {
  for (int signo : {SIGTERM, SIGHUP}) {
    TerminalChild child([] {
      auto backend = MakeTerminalBackend();
      Console con(*backend);
      backend->UseAlternateScreen();
      con.ClearScreen();
      con.ReadKey();
      return 0;
    });
    ASSERT_TRUE(child.WaitFor(ShowCursor));
    child.Signal(signo);
    EXPECT_EQ(child.Wait(), 128 + signo);
    EXPECT_NE(child.Output.find(ResetScreen + LeaveAlternate), std::string::npos) << signo;
  }
}

TEST(TerminalBackend, ExitWithoutFinishRestoresTheModes) {
  TerminalChild child([]() -> int {
    auto backend = MakeTerminalBackend();
    Console con(*backend);
    con.ClearScreen();
    con.ReadKey();
    std::exit(7);  // leaves without Finish or destructor
  });
  ASSERT_TRUE(child.WaitFor(ShowCursor));
  child.Send("x");
  EXPECT_EQ(child.Wait(), 7);
  EXPECT_TRUE(child.Output.ends_with(ResetScreen));
}

TEST(TerminalBackend, KeysFromTheTerminal) {
  TerminalChild child([] {
    auto backend = MakeTerminalBackend();
    Console con(*backend);
    con.ClearScreen();
    std::vector<int> keys;
    for (int i = 0; i < 5; ++i) keys.push_back(con.ReadKey());
    return keys == std::vector<int>{KeyNoCharacter, 0xAF, 13, 27, 'x'} ? 0 : 1;
  });
  ASSERT_TRUE(child.WaitFor(ShowCursor));
  child.Send("\x1b[A»\r");
  child.Send("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  child.Send("x");
  EXPECT_EQ(child.Wait(), 0);
}

TEST(TerminalBackend, PlainTextBeforeFullScreenClearsNothing) {
  TerminalChild child([] {
    auto backend = MakeTerminalBackend();
    Console con(*backend);
    con.WriteText("Oops \xAF");
    con.WriteText("\n");
    con.WriteLine();
    con.Flush();
    backend->Finish();
    return 1;
  });
  EXPECT_EQ(child.Wait(), 1);
  // The terminal turns each LF into CR LF on its way out.
  EXPECT_EQ(child.Output, "Oops »\r\n\r\r\n");
}

// In a window smaller than the page the notice stands alone and typed keys are dropped; once the
// window fits, the page is drawn whole and keys are taken again.
TEST(TerminalBackend, ASmallWindowShowsTheNoticeAndDropsKeysUntilItGrows) {
  TerminalChild child(
      [] {
        auto backend = MakeTerminalBackend();
        Console con(*backend);
        backend->UseAlternateScreen();
        con.ClearScreen();
        con.WriteText("page");
        return con.ReadKey();
      },
      80, 24);
  const std::string notice =
      "\x1b[12;11HRankora needs a window of at least 80x25; this one is 80x24."
      "\x1b[13;22HEnlarge it, or press Ctrl-C to leave.";
  ASSERT_TRUE(child.WaitFor(notice));
  EXPECT_EQ(child.Output.find("page"), std::string::npos);
  // Ctrl-L draws the notice again, after the key before it was read (and dropped).
  child.Send("x\x0c");
  ASSERT_TRUE(child.WaitFor(notice));
  child.Resize(100, 30);
  ASSERT_TRUE(child.WaitFor(RedrawWhole + "\x1b[1;1H\x1b[0;37;40mpage"));
  child.Send("y");
  EXPECT_EQ(child.Wait(), 'y');
}

// Keys from a pipe were not typed at the small window: they are taken, under the notice.
TEST(TerminalBackend, KeysFromAPipeAreTakenInASmallWindow) {
  TerminalChild child(
      [] {
        int keys[2];
        if (pipe(keys) != 0 || write(keys[1], "k", 1) != 1) return 1;
        close(keys[1]);
        dup2(keys[0], STDIN_FILENO);
        auto backend = MakeTerminalBackend();
        Console con(*backend);
        backend->UseAlternateScreen();
        con.ClearScreen();
        return con.ReadKey();
      },
      80, 24);
  EXPECT_EQ(child.Wait(), 'k');
  EXPECT_NE(child.Output.find("this one is 80x24."), std::string::npos);
}

// Ctrl-Z, and a SIGTSTP sent from outside, give the terminal back before the stop and take it
// again after it: alternate screen, modes, the whole screen drawn; a key typed before is kept.
TEST(TerminalBackend, AStopGivesTheTerminalBackAndTakesItAgain) {
  for (const bool key : {true, false}) {
    SCOPED_TRACE(key ? "Ctrl-Z" : "SIGTSTP");
    TerminalChild child([] {
      auto backend = MakeTerminalBackend();
      Console con(*backend);
      backend->UseAlternateScreen();
      con.ClearScreen();
      con.WriteText("page");
      const int first = con.ReadKey();
      const int second = con.ReadKey();
      const bool modes = TerminalModesRestored();
      backend->Finish();
      return first == 'a' && second == 'b' && !modes && TerminalModesRestored() ? 0 : 1;
    });
    ASSERT_TRUE(child.WaitFor(ShowCursor));
    const std::size_t mark = child.Output.size();
    if (key) {
      child.Send("a\x1a");
    } else {
      child.Send("a");
      ASSERT_TRUE(child.WaitFor(ShowCursor));  // the second wait for a key
      child.Signal(SIGTSTP);
    }
    ASSERT_TRUE(child.WaitFor(ResetScreen + LeaveAlternate, mark));
    // The child is stopped, or was never let stop (its process group has no shell): go on.
    child.Signal(SIGCONT);
    ASSERT_TRUE(child.WaitFor(
        ResetScreen + LeaveAlternate + EnterAlternate + RedrawWhole + "\x1b[1;1H\x1b[0;37;40mpage",
        mark));
    child.Send("b");
    EXPECT_EQ(child.Wait(), 0);
  }
}

TEST(TerminalBackend, Cp437CharsetSendsEachGlyphAsItsByte) {
  const struct {
    const char* Value;  // of RANKORA_CHARSET; nullptr: not set
    std::string Glyphs;  // 0xAF, 0xFE, 0xDB, 0x01 as the terminal gets them
  } cases[] = {
      {"cp437", "\xAF\xFE\xDB "},
      {"CP437", "\xAF\xFE\xDB "},
      {nullptr, "»■█☺"},
      {"utf-8", "»■█☺"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value ? c.Value : "(not set)");
    TerminalChild child([&c] {
      if (c.Value != nullptr) {
        setenv("RANKORA_CHARSET", c.Value, 1);
      } else {
        unsetenv("RANKORA_CHARSET");
      }
      auto backend = MakeTerminalBackend();
      Console con(*backend);
      con.WriteText("\xAF\xFE\xDB\x01|");
      con.ClearScreen();
      con.WriteText("\xAF\xFE\xDB\x01");
      con.Flush();
      backend->Finish();
      return 0;
    });
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_TRUE(child.Output.starts_with(c.Glyphs + "|")) << testing::PrintToString(child.Output);
    EXPECT_NE(child.Output.find("\x1b[1;1H\x1b[0;37;40m" + c.Glyphs + " "), std::string::npos)
        << testing::PrintToString(child.Output);
  }
}

// A run that reads no keys, started in a window too small for the page, draws nothing at all
// and says so, so that it writes its plain account instead.
TEST(TerminalBackend, ARunThatReadsNoKeysInASmallWindowDrawsNothing) {
  const struct {
    int Columns, Rows;
    bool Shows;
  } cases[] = {{80, 25, true}, {120, 40, true}, {80, 24, false}, {60, 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Columns) + "x" + std::to_string(c.Rows));
    TerminalChild child(
        [] {
          auto backend = MakeTerminalBackend();
          Console con(*backend);
          ScreenPage page;
          page.Fill('X', 0x1E);
          con.ShowScreenImage(page);
          con.Flush();
          con.WriteText("\a");
          backend->WritePlain("account\n");
          backend->Finish();
          return backend->ShowsScreen() ? 1 : 0;
        },
        c.Columns, c.Rows);
    EXPECT_EQ(child.Wait(), c.Shows ? 1 : 0);
    if (c.Shows) {
      EXPECT_NE(child.Output.find("\x1b[0;93;44mXXXX"), std::string::npos);
    } else {
      EXPECT_EQ(child.Output, "account\r\n");
    }
  }
}

// A child whose standard input and output are pipes.
int RunOnPipes(const std::string& input, std::string& output, const std::function<int()>& body) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[1]);
    close(out[0]);
    _exit(body());
  }
  close(in[0]);
  close(out[1]);
  if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) return -1;
  close(in[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TerminalBackend, PipesGetPlainTextAndKeysUntilInputEnds) {
  std::string output;
  const int code = RunOnPipes("ab\x1b[Bc\r\n\x03\x1b", output, [] {
    auto backend = MakeTerminalBackend();
    Console con(*backend);
    con.WriteText("Oops\r\n\a\b");
    backend->UseAlternateScreen();
    con.ClearScreen();
    con.WriteText("drawn\a");
    std::vector<int> keys;
    try {
      for (;;) keys.push_back(con.ReadKey());
    } catch (const InputEnded&) {
    }
    con.Flush();
    backend->Finish();
    backend->WritePlain(backend->ShowsScreen() ? "shows" : "plain");
    return keys == std::vector<int>{'a', 'b', KeyNoCharacter, 'c', 13, 3, 27} ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(output, "Oops\nplain");
}

}  // namespace
