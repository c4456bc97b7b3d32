// The real binary in a real terminal: tmux runs it (at 80x25 unless a test is about the window's
// size), send-keys types, resize-window resizes, capture-pane reads the screen back. Every wait is
// for the screen (or a file) to show what is expected, with a deadline.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "testing/LockHolder.h"
#include "tests/Fixtures.h"

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

using Clock = std::chrono::steady_clock;

/// How long a wait may take before it fails: long, since several builds may share the machine.
constexpr auto Patience = std::chrono::seconds(20);

/// Polls until done() holds; false once the deadline has passed without it.
template <class Condition>
bool WaitUntil(Condition done, Clock::duration patience = Patience) {
  const auto deadline = Clock::now() + patience;
  for (;;) {
    if (done()) return true;
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

/// Lines of a plain account with the time of its run ("2026-12-22 20:11:15") as <time>: two runs
/// a second apart give the same account.
std::vector<std::string> WithoutTheTime(std::vector<std::string> lines) {
  static const std::regex stamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
  for (std::string& line : lines) line = std::regex_replace(line, stamp, "<time>");
  return lines;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      rows.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return rows;
}

/// The rows of a screen that hold something, without their leading blanks, joined by blanks.
std::string TextOf(const std::vector<std::string>& screen) {
  std::string text;
  for (const std::string& row : screen) {
    const std::size_t first = row.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    if (!text.empty()) text += ' ';
    text += row.substr(first);
  }
  return text;
}

/// A pane that runs an interactive shell with job control instead of one command.
struct InteractiveShell {};

/// One tmux server of its own with one window (80x25 unless told otherwise) running a shell
/// command in a folder, or an interactive shell there.
class Tmux {
 public:
  Tmux(const fs::path& folder, const std::string& command, int columns = 80, int rows = 25)
      : Folder_(folder), Rows_(rows) {
    const std::string script = "cd " + Quote(folder.string()) + " || exit 1; " + command +
                               "; echo $? > exitcode; stty -a > stty.txt; sleep 60";
    Start(columns, rows, "env LANG=C.UTF-8 sh -c " + Quote(script));
  }
  Tmux(const fs::path& folder, InteractiveShell) : Folder_(folder), Rows_(25) {
    Start(80, 25, "cd " + Quote(folder.string()) + " && env LANG=C.UTF-8 PS1='$ ' ENV= sh -i");
  }
  ~Tmux() { Run("kill-server"); }

  void Run(const std::string& args) const {
    const std::string command = "tmux -u -S " + Quote(Socket_) + " " + args + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  void Keys(const std::string& keys) const { Run("send-keys -t test -l " + Quote(keys)); }
  void Key(const std::string& name) const { Run("send-keys -t test " + name); }
  void Resize(int columns, int rows) {
    Run("resize-window -t test -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    Rows_ = rows;
  }
  /// Writes bytes to the pane's terminal as if the program had: stale text for a redraw to mend.
  void Scribble(const std::string& bytes) const {
    const int fd = open(Format("#{pane_tty}").c_str(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
  }
  /// A tmux format of the pane, such as "#{alternate_on}".
  std::string Format(const std::string& format) const {
    std::string text = Capture("tmux -u -S " + Quote(Socket_) + " display-message -p -t test " +
                               Quote(format) + " 2>/dev/null");
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  /// The screen as one line of text a row (trailing blanks dropped by tmux).
  std::vector<std::string> Screen() const { return CaptureRows("-p"); }
  /// The screen with each cell's colours as escape sequences: equal screens, equal cells.
  std::vector<std::string> Cells() const { return CaptureRows("-e -p"); }
  /// Every line the pane has shown, the scrolled-off ones first, wrapped rows joined again.
  std::vector<std::string> History() const {
    return Lines(Capture("tmux -u -S " + Quote(Socket_) +
                         " capture-pane -p -J -S - -t test 2>/dev/null"));
  }
  /// The screen's lines with the rows that the terminal wrapped joined again.
  std::vector<std::string> JoinedLines() const { return CaptureRows("-J -p"); }
  /// Waits until row (1-based) holds text; false after the deadline.
  bool WaitFor(int row, const std::string& text) const {
    return WaitUntil([&] { return Screen()[row - 1].find(text) != std::string::npos; });
  }
  /// Waits until row (1-based) is exactly text.
  bool WaitUntilRow(int row, const std::string& text) const {
    return WaitUntil([&] { return Screen()[row - 1] == text; });
  }
  /// Waits until the text on the screen (rows joined) holds text.
  bool WaitForText(const std::string& text) const {
    return WaitUntil([&] { return TextOf(Screen()).find(text) != std::string::npos; });
  }
  /// Waits until the screen, cell for cell, is `cells`.
  bool WaitForCells(const std::vector<std::string>& cells) const {
    return WaitUntil([&] { return Cells() == cells; });
  }
  /// The terminal's settings after the program ended, as `stty -a` printed them.
  std::string SttyAfter() const {
    std::string text;
    WaitUntil([&] {
      text = ReadAll(Folder_ / "stty.txt");
      return !text.empty() && text.back() == '\n';
    });
    return text;
  }
  /// The program's exit code once it has ended, or -1 after the deadline.
  int ExitCode(Clock::duration patience = Patience) const {
    const fs::path file = Folder_ / "exitcode";
    const bool ended =
        WaitUntil([&] { return fs::exists(file) && fs::file_size(file) > 0; }, patience);
    if (!ended) return -1;
    return std::stoi(ReadAll(file));
  }

 private:
  void Start(int columns, int rows, const std::string& paneCommand) {
    Socket_ = (Folder_ / "tmux.sock").string();
    Run("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
        " -s test " + Quote(paneCommand));
  }
  std::vector<std::string> CaptureRows(const std::string& options) const {
    std::vector<std::string> rows = Lines(Capture("tmux -u -S " + Quote(Socket_) +
                                                  " capture-pane " + options +
                                                  " -t test 2>/dev/null"));
    rows.resize(static_cast<std::size_t>(Rows_));
    return rows;
  }

  fs::path Folder_;
  std::string Socket_;
  int Rows_;
};

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

/// Ends the dialog of bulletin 1 whose sub-bulletin answer so far is "ab": "c" more, a Header and
/// the file name TOP, until the main menu shows the bulletin so.
void FinishBulletinOneAsTop(Tmux& tmux) {
  tmux.Keys("c");
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitFor(6, "Do you want a [H]eader"));
  tmux.Keys("h");
  ASSERT_TRUE(tmux.WaitFor(8, "Enter Bulletin Filename"));
  tmux.Keys("top");
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitFor(8, "[1]  Yes   ABC-/---   TOP         H    N/A"));
}

/// config as the dialog of bulletin 1 ended by FinishBulletinOneAsTop leaves it.
ConfigRecord WithBulletinOneAsTop(ConfigRecord config) {
  config.Active[0] = 1;
  config.Contents[0] = (1 << 1) | (1 << 2) | (1 << 3);
  config.BulletinFilename[0].Assign("TOP");
  config.BinFilename[0].Assign("N/A");
  return config;
}

}  // namespace

TEST(Terminal, GenerationShowsTheStartupScreenAndTheCompletionLine) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  ASSERT_EQ(RunIn(folder.Path(), SampleBoardBinary(), {"."}).ExitCode, 0);
  Tmux tmux(folder.Path(), Quote(RankoraBinary()));
  EXPECT_EQ(tmux.ExitCode(), 0);
  ASSERT_TRUE(tmux.WaitFor(17, "OutPut Completed"));
  const std::vector<std::string> screen = tmux.Screen();
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "\u2500";
  EXPECT_EQ(screen[11], rule);
  EXPECT_EQ(screen[14], rule);
  EXPECT_EQ(screen[16], std::string(27, ' ') + "\u25A0 OutPut Completed \u25A0");
  EXPECT_NE(screen[12].find("Renegade"), std::string::npos) << screen[12];
}

TEST(Terminal, AfterAGenerationRunTheShellPromptStartsALineOfItsOwn) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  ASSERT_EQ(RunIn(folder.Path(), SampleBoardBinary(), {"."}).ExitCode, 0);
  Tmux tmux(folder.Path(), InteractiveShell{});
  ASSERT_TRUE(tmux.WaitFor(1, "$"));
  tmux.Keys(Quote(RankoraBinary()));
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitFor(17, "OutPut Completed"));
  ASSERT_TRUE(tmux.WaitFor(18, "$"));
  const std::vector<std::string> screen = tmux.Screen();
  EXPECT_EQ(screen[16], std::string(27, ' ') + "\u25A0 OutPut Completed \u25A0");
  EXPECT_EQ(screen[17], "$");
}

TEST(Terminal, AFirstRunOpensTheEditorWithTheDefaults) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  Tmux tmux(folder.Path(), Quote(RankoraBinary()));
  ASSERT_TRUE(tmux.WaitFor(20, "Enter your choice"));
  EXPECT_EQ(tmux.Screen()[1], "   Rankora - Main Config Menu");
  EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), ConfigFileBytes(DefaultConfig()));
  tmux.Keys("q");
  EXPECT_EQ(tmux.ExitCode(), 0);
}

// Keys at a terminal, the screen into a file: the editor would run unseen into the log. It is
// refused before anything is written, first run or not, and the refusal reaches the terminal
// through standard error.
TEST(Terminal, TheEditorWithItsOutputRedirectedIsRefusedBeforeAnythingIsWritten) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    const char* Case;
    bool HasSettings;
    std::string Parameter;
    std::string Says;
  } cases[] = {
      {"first run", false, "", "RANKORA.CFG not found in "},
      {"first run, /C", false, " /C", "RANKORA.CFG not found in "},
      {"editor", true, " /C",
       "The editor needs a terminal for its screen: run 'rankora /C' at a terminal."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TempFolder folder;
    const std::string settings = ConfigFileBytes(FixtureConfig());
    if (c.HasSettings) WriteAll(folder / "RANKORA.CFG", settings);
    Tmux tmux(folder.Path(), Quote(RankoraBinary()) + c.Parameter + " > rankora.log");
    EXPECT_EQ(tmux.ExitCode(), 1);
    // Lines the terminal wrapped are joined again.
    const auto says = [&](const std::string& text) {
      return TextOf(tmux.JoinedLines()).find(text) != std::string::npos;
    };
    EXPECT_TRUE(WaitUntil([&] { return says(c.Says); })) << TextOf(tmux.JoinedLines());
    EXPECT_TRUE(says("rankora /C' at a terminal"));
    EXPECT_EQ(ReadAll(folder / "rankora.log"), "");
    EXPECT_EQ(fs::exists(folder / "RANKORA.CFG"), c.HasSettings);
    if (c.HasSettings) {
      EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), settings);
    }
  }
}

TEST(Terminal, ARefusalAppearsAtTheCursorWithoutClearing) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  WriteAll(folder / "RANKORA.CFG", ConfigFileBytes(FixtureConfig()));
  Tmux tmux(folder.Path(), "echo first; echo second; " + Quote(RankoraBinary()) + " /X");
  EXPECT_EQ(tmux.ExitCode(), 1);
  ASSERT_TRUE(tmux.WaitFor(3, "Option NOT recognized"));
  const std::vector<std::string> screen = tmux.Screen();
  EXPECT_EQ(screen[0], "first");
  EXPECT_EQ(screen[1], "second");
  EXPECT_EQ(screen[2], "Option NOT recognized - Type 'RANKORA /C' to configure.");
  EXPECT_EQ(screen[3], "");
}

TEST(Terminal, TheEditorConfiguresABulletinAndSavesOnQuit) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  ConfigRecord config = FixtureConfig();
  WriteAll(folder / "RANKORA.CFG", ConfigFileBytes(config));
  Tmux tmux(folder.Path(), Quote(RankoraBinary()) + " /C");
  ASSERT_TRUE(tmux.WaitFor(20, "Enter your choice"));
  EXPECT_EQ(tmux.Screen()[1], "   Rankora - Main Config Menu");
  EXPECT_EQ(tmux.Screen()[7], "[1]  No    ----/---   N/A         H    N/A");

  tmux.Keys("1");
  ASSERT_TRUE(tmux.WaitFor(1, "Activate this Bulletin ?"));
  tmux.Keys("y");
  ASSERT_TRUE(tmux.WaitFor(3, "What Sub-Bulletins"));
  tmux.Keys("gca");
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitFor(6, "Do you want a [H]eader"));
  tmux.Keys("h");
  ASSERT_TRUE(tmux.WaitFor(8, "Enter Bulletin Filename"));
  tmux.Keys("toppost12");
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitFor(8, "[1]  Yes   A-C-/--G   TOPPOST1    H    N/A"));
  tmux.Keys("q");
  EXPECT_EQ(tmux.ExitCode(), 0);

  config.Active[0] = 1;
  config.Contents[0] = (1 << 1) | (1 << 3) | (1 << 7);
  config.BulletinFilename[0].Assign("TOPPOST1");
  config.BinFilename[0].Assign("N/A");
  EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), ConfigFileBytes(config));
}

// Ctrl-C, SIGTERM and SIGHUP each end the editor at once without saving, with 128 plus the
// signal's number, and give the terminal back: normal screen, cursor shown, line discipline on.
TEST(Terminal, InterruptsLeaveTheEditorWithoutSavingAndRestoreTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    const char* Name;
    const char* Signal;  // nullptr: the Ctrl-C key
    int ExitCode;
  } cases[] = {{"Ctrl-C", nullptr, 130}, {"SIGTERM", "TERM", 143}, {"SIGHUP", "HUP", 129}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    const std::string before = ConfigFileBytes(FixtureConfig());
    WriteAll(folder / "RANKORA.CFG", before);
    Tmux tmux(folder.Path(), "sh -c 'echo $$ > pid; exec \"$0\" /C' " + Quote(RankoraBinary()));
    ASSERT_TRUE(tmux.WaitFor(20, "Enter your choice"));
    tmux.Keys("2n");
    ASSERT_TRUE(tmux.WaitFor(20, "Enter your choice"));
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "1");
    if (c.Signal == nullptr) {
      tmux.Key("C-c");
    } else {
      const std::string kill = std::string("kill -") + c.Signal + " " + ReadAll(folder / "pid");
      ASSERT_EQ(std::system(kill.c_str()), 0);
    }
    EXPECT_EQ(tmux.ExitCode(), c.ExitCode);
    EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), before);
    const std::string stty = tmux.SttyAfter();
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
    for (const std::string& row : tmux.Screen()) {
      EXPECT_EQ(row.find("Enter your choice"), std::string::npos);
    }
    // Ctrl-C, the key the sysop means, says what became of the edits; the line stands on the
    // terminal given back, where the shell goes on.
    const std::vector<std::string> screen = tmux.Screen();
    const bool said = std::find(screen.begin(), screen.end(), "Nothing was saved.") != screen.end();
    EXPECT_EQ(said, c.Signal == nullptr) << TextOf(screen);
  }
}

TEST(Terminal, CtrlCStopsAGenerationRunAtOnce) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  ConfigRecord config = FixtureConfig();
  config.Active[0] = 1;
  config.BulletinFilename[0].Assign("TOP");
  WriteBoard(folder.Path(), config, {});
  // A user file that keeps the run waiting half way: a pipe whose writer pauses after 9000 users.
  std::string users;
  for (int i = 0; i < 9000; ++i) users += UserBytes({"User" + std::to_string(i), i, i, 1, 1, 1, 1});
  WriteAll(folder / "users.part", UsersFile({}) + users);
  fs::remove(folder / "DATA" / "USERS.DAT");
  ASSERT_EQ(mkfifo((folder / "DATA" / "USERS.DAT").c_str(), 0644), 0);
  // Ctrl-C is a signal to the terminal's whole job here, so the shell that records the exit
  // code ignores it. "fed" appears once the 9000 users are in the pipe: the run is then waiting
  // half way through the file, well before its 30 s would let it finish.
  Tmux tmux(folder.Path(), "trap '' INT; (cat users.part; : > fed; sleep 30) > DATA/USERS.DAT & " +
                               Quote(RankoraBinary()));
  ASSERT_TRUE(tmux.WaitFor(17, "Processing Please Wait"));
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(folder / "fed"); }));
  tmux.Key("C-c");
  EXPECT_EQ(tmux.ExitCode(std::chrono::seconds(10)), 130);
  EXPECT_FALSE(fs::exists(folder / "MISC" / "TOP.MSG"));
  const std::string stty = tmux.SttyAfter();
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
}

namespace {

/// The main menu as the editor draws it in a window of the page's size, cell for cell.
std::vector<std::string> MainMenuCells(const ConfigRecord& config) {
  TempFolder folder;
  WriteAll(folder / "RANKORA.CFG", ConfigFileBytes(config));
  Tmux tmux(folder.Path(), Quote(RankoraBinary()) + " /C");
  EXPECT_TRUE(tmux.WaitFor(20, "Enter your choice"));
  return tmux.Cells();
}

}  // namespace

TEST(Terminal, TheEditorWaitsForAWindowOfThePagesSizeAndTakesNoKeyMeanwhile) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::vector<std::string> menu = MainMenuCells(FixtureConfig());
  TempFolder folder;
  const std::string before = ConfigFileBytes(FixtureConfig());
  WriteAll(folder / "RANKORA.CFG", before);
  Tmux tmux(folder.Path(), Quote(RankoraBinary()) + " /C", 80, 24);

  // The notice alone, each sentence on a row of its own, centred both ways.
  ASSERT_TRUE(tmux.WaitFor(12, "Rankora needs a window"));
  std::vector<std::string> notice(24);
  notice[11] =
      std::string(10, ' ') + "Rankora needs a window of at least 80x25; this one is 80x24.";
  notice[12] = std::string(21, ' ') + "Enlarge it, or press Ctrl-C to leave.";
  EXPECT_EQ(tmux.Screen(), notice);

  // A key typed now is dropped: once Ctrl-L, read after it, has drawn the notice over the stale
  // text, the key has been read too.
  tmux.Scribble("\x1b[1;1Hstale");
  ASSERT_TRUE(tmux.WaitFor(1, "stale"));
  tmux.Keys("1");
  tmux.Key("C-l");
  ASSERT_TRUE(WaitUntil([&] { return tmux.Screen() == notice; }));

  // Still too small: the notice tells the new size.
  tmux.Resize(80, 23);
  ASSERT_TRUE(WaitUntil([&] {
    return TextOf(tmux.Screen()) ==
           "Rankora needs a window of at least 80x25; this one is 80x23. Enlarge it, or press "
           "Ctrl-C to leave.";
  }));

  // Large enough: the main menu, cell for cell, with the key typed before not taken.
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForCells(menu)) << testing::PrintToString(tmux.Screen());
  tmux.Keys("q");
  EXPECT_EQ(tmux.ExitCode(), 0);
  EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), before);
}

TEST(Terminal, AGenerationRunInASmallWindowPrintsThePlainAccountOfALog) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  ASSERT_EQ(RunIn(folder.Path(), SampleBoardBinary(), {"."}).ExitCode, 0);
  const RunResult logged = RunIn(folder.Path(), RankoraBinary(), {});
  ASSERT_EQ(logged.ExitCode, 0);
  ASSERT_NE(logged.Out.find("written"), std::string::npos) << logged.Out;

  Tmux tmux(folder.Path(), Quote(RankoraBinary()), 60, 20);
  EXPECT_EQ(tmux.ExitCode(), 0);
  std::vector<std::string> lines = tmux.JoinedLines();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  EXPECT_EQ(WithoutTheTime(lines), WithoutTheTime(Lines(logged.Out)));
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
}

// Each way of drawing the screen again puts back the dialog's cells exactly, clears what lies
// outside the page, and keeps the answer being typed; a window too small shows the notice.
TEST(Terminal, RedrawsPutBackTheDialogFromTheCellModel) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  ConfigRecord config = FixtureConfig();
  WriteAll(folder / "RANKORA.CFG", ConfigFileBytes(config));
  Tmux tmux(folder.Path(), Quote(RankoraBinary()) + " /C");
  ASSERT_TRUE(tmux.WaitFor(20, "Enter your choice"));
  tmux.Keys("1y");
  ASSERT_TRUE(tmux.WaitFor(3, "What Sub-Bulletins"));
  tmux.Keys("ab");
  ASSERT_TRUE(tmux.WaitFor(4, "\u00BB ab"));
  const std::vector<std::string> dialog = tmux.Cells();

  const struct {
    const char* Name;
    int Columns, Rows;  // the window's size after the step
    bool CtrlL;         // else a resize
  } steps[] = {
      {"Ctrl-L", 80, 25, true},
      {"grown to 100x30", 100, 30, false},
      {"Ctrl-L at 100x30", 100, 30, true},
      {"back to 80x25", 80, 25, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Name);
    const int columns = std::stoi(tmux.Format("#{pane_width}"));
    const int rows = std::stoi(tmux.Format("#{pane_height}"));
    // Stale text inside the page and, in a larger window, in its far corner.
    tmux.Scribble("\x1b[4;3Hstale\x1b[" + std::to_string(rows) + ";" + std::to_string(columns - 5) +
                  "Hcorner");
    ASSERT_TRUE(tmux.WaitForText("stale"));
    if (step.CtrlL) {
      tmux.Key("C-l");
    } else {
      tmux.Resize(step.Columns, step.Rows);
    }
    std::vector<std::string> expected = dialog;
    expected.resize(static_cast<std::size_t>(step.Rows));
    ASSERT_TRUE(tmux.WaitForCells(expected)) << testing::PrintToString(tmux.Screen());
  }

  // Shrunk below the page: the notice, and a key typed meanwhile (read before the Ctrl-L that
  // mends the stale text) is not taken; back at 80x25 the dialog returns as it was.
  tmux.Resize(70, 20);
  const std::string notice =
      "Rankora needs a window of at least 80x25; this one is 70x20. Enlarge it, or press Ctrl-C "
      "to leave.";
  ASSERT_TRUE(WaitUntil([&] { return TextOf(tmux.Screen()) == notice; }));
  tmux.Scribble("\x1b[1;1Hstale");
  ASSERT_TRUE(tmux.WaitForText("stale"));
  tmux.Keys("d");
  tmux.Key("C-l");
  ASSERT_TRUE(WaitUntil([&] { return TextOf(tmux.Screen()) == notice; }));
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForCells(dialog)) << testing::PrintToString(tmux.Screen());

  ASSERT_NO_FATAL_FAILURE(FinishBulletinOneAsTop(tmux));
  tmux.Keys("q");
  EXPECT_EQ(tmux.ExitCode(), 0);
}

// Ctrl-Z gives the shell its screen and its modes back; `fg` brings the dialog back as it was,
// and it goes on with the answer typed before.
TEST(Terminal, CtrlZStopsTheEditorAndFgBringsTheDialogBack) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  ConfigRecord config = FixtureConfig();
  WriteAll(folder / "RANKORA.CFG", ConfigFileBytes(config));
  Tmux tmux(folder.Path(), InteractiveShell{});
  ASSERT_TRUE(tmux.WaitFor(1, "$"));
  tmux.Keys("stty -a > before.txt; echo shell-line; " + Quote(RankoraBinary()) + " /C");
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitFor(20, "Enter your choice"));
  tmux.Keys("1y");
  ASSERT_TRUE(tmux.WaitFor(3, "What Sub-Bulletins"));
  tmux.Keys("ab");
  ASSERT_TRUE(tmux.WaitFor(4, "\u00BB ab"));
  const std::vector<std::string> dialog = tmux.Cells();

  tmux.Key("C-z");
  ASSERT_TRUE(tmux.WaitForText("Stopped"))
      << testing::PrintToString(tmux.Screen());
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
  const std::string shell = TextOf(tmux.Screen());
  EXPECT_NE(shell.find("shell-line"), std::string::npos) << shell;
  EXPECT_EQ(shell.find("Sub-Bulletins"), std::string::npos) << shell;
  tmux.Keys("stty -a > during.tmp && mv during.tmp during.txt");
  tmux.Key("Enter");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(folder / "during.txt"); }));
  EXPECT_EQ(ReadAll(folder / "during.txt"), ReadAll(folder / "before.txt"));

  tmux.Keys("fg");
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitForCells(dialog)) << testing::PrintToString(tmux.Screen());
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "1");
  ASSERT_NO_FATAL_FAILURE(FinishBulletinOneAsTop(tmux));
  tmux.Keys("q");
  ASSERT_TRUE(WaitUntil([&] { return tmux.Format("#{alternate_on}") == "0"; }));

  const std::string saved = ConfigFileBytes(WithBulletinOneAsTop(config));
  EXPECT_TRUE(WaitUntil([&] { return ReadAll(folder / "RANKORA.CFG") == saved; }));
}

TEST(Terminal, QWhileARunHoldsTheLockWaitsOnScreenAndEscKeepsTheEdits) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  const ConfigRecord config = FixtureConfig();
  const std::string before = ConfigFileBytes(config);
  WriteAll(folder / "RANKORA.CFG", before);
  LockHolder run((folder / "RANKORA.CFG").string(), 120);
  ASSERT_GT(run.Pid, 0);
  Tmux tmux(folder.Path(), Quote(RankoraBinary()) + " /C");
  ASSERT_TRUE(tmux.WaitFor(20, "Enter your choice"));
  tmux.Keys("1y");
  ASSERT_TRUE(tmux.WaitFor(3, "What Sub-Bulletins"));
  tmux.Keys("ab");
  ASSERT_NO_FATAL_FAILURE(FinishBulletinOneAsTop(tmux));

  const std::vector<std::string> waiting = {
      "Waiting for a run of Rankora to finish before saving...",
      "RANKORA.CFG is locked by process " + std::to_string(run.Pid) + " (",
      "Esc: back to the menu (the changes are kept)"};
  tmux.Keys("q");
  ASSERT_TRUE(tmux.WaitFor(22, waiting[0]));
  // Longer than a run would wait for the lock: the editor does not give up.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  std::vector<std::string> screen = tmux.Screen();
  EXPECT_EQ(screen[21], waiting[0]);
  EXPECT_EQ(screen[22].rfind(waiting[1], 0), 0u) << screen[22];
  EXPECT_EQ(screen[23], waiting[2]);
  EXPECT_EQ(screen[19], "Enter your choice \u00BB Q");
  EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), before);

  tmux.Key("Escape");
  ASSERT_TRUE(WaitUntil([&] { return tmux.Screen()[21].empty(); }));
  screen = tmux.Screen();
  EXPECT_EQ(screen[7], "[1]  Yes   ABC-/---   TOP         H    N/A");
  EXPECT_EQ(screen[19], "Enter your choice \u00BB");
  EXPECT_EQ(screen[22], "");
  EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), before);

  // Q again: it waits again, and saves once the run is over.
  tmux.Keys("q");
  ASSERT_TRUE(tmux.WaitFor(22, waiting[0]));
  run.Release();
  EXPECT_EQ(tmux.ExitCode(), 0);
  EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), ConfigFileBytes(WithBulletinOneAsTop(config)));
}

// A visit to G answered as the settings stand (Enter at the path, the stored numbers typed
// again) leaves every byte of RANKORA.CFG, even those after the path's characters.
TEST(Terminal, TheGlobalSetupAnsweredAsStoredLeavesTheSettingsByteIdentical) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  ConfigRecord config = FixtureConfig();
  config.HeaderNumber = 4;
  config.RankColor = 1;
  config.NameColor = 14;
  config.DotsColor = 137;
  config.ValueColor = 31;
  config.RenegadePath.Chars[39] = 'J';  // meaningless, but the sysop's file
  WriteBoard(folder.Path(), config, {});
  const std::string before = ReadAll(folder / "RANKORA.CFG");
  Tmux tmux(folder.Path(), Quote(RankoraBinary()) + " /C");
  ASSERT_TRUE(tmux.WaitFor(20, "Enter your choice"));
  tmux.Keys("g");
  ASSERT_TRUE(tmux.WaitFor(3, "\u00BB"));
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitFor(24, "Choose Header Number"));
  tmux.Keys("4");
  tmux.Key("Enter");
  const char* colours[] = {"1", "14", "137", "31"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(tmux.WaitFor(4 + i, "Color Attribute [0-255]"));
    tmux.Keys(colours[i]);
    tmux.Key("Enter");
  }
  ASSERT_TRUE(tmux.WaitFor(20, "Enter your choice"));
  tmux.Keys("q");
  EXPECT_EQ(tmux.ExitCode(), 0);
  EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), before);
}

// After Q the editor's screen is gone and the check stands on the terminal: a missing .BIN, or
// a RENEGADE.DAT that is not there, named with where it was looked for.
TEST(Terminal, TheCheckAfterQNamesAMissingBinAndAMissingRenegadeDat) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* Name;
    const char* RenegadePath;
    std::vector<std::string> Said;
  };
  const Case cases[] = {
      {"a .BIN missing", "RENEGADE.DAT",
       {"RENEGADE.DAT: RENEGADE.DAT (host path RENEGADE.DAT)",
        "Bulletin 1: MISC\\TOP.MSG (host path MISC/TOP.MSG), .ANS, .ASC, sub-bulletins A",
        "Bulletin 1 would not be written: \"NOBIN.BIN\" (host path \"NOBIN.BIN\"): not found",
        "Saved RANKORA.CFG."}},
      {"RENEGADE.DAT missing", "DATA\\RENEGADE.DAT",
       {"Oops... trouble finding your RENEGADE.DAT !!",
        "\"DATA\\RENEGADE.DAT\" (host path \"DATA/RENEGADE.DAT\"): not found",
        "A run would be refused: it would write nothing.", "Saved RANKORA.CFG."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    ConfigRecord config = FixtureConfig();
    config.RenegadePath.Assign(c.RenegadePath);
    config.Active[0] = 1;
    config.Contents[0] = 1 << 1;
    config.BulletinFilename[0].Assign("TOP");
    config.Background[0] = BinFile;
    config.BinFilename[0].Assign("NOBIN");
    WriteBoard(folder.Path(), config, {});
    Tmux tmux(folder.Path(), Quote(RankoraBinary()) + " /C");
    ASSERT_TRUE(tmux.WaitFor(20, "Enter your choice"));
    tmux.Keys("q");
    EXPECT_EQ(tmux.ExitCode(), 0);
    ASSERT_TRUE(tmux.WaitForText("Saved RANKORA.CFG."));
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
    std::vector<std::string> screen = tmux.Screen();
    for (const std::string& line : c.Said) {
      EXPECT_NE(std::find(screen.begin(), screen.end(), line), screen.end())
          << line << " in:\n" << TextOf(screen);
    }
    EXPECT_EQ(TextOf(screen).find("Enter your choice"), std::string::npos);
  }
}

// Every file and folder of the board: its size, a digest of its bytes and its time of last change.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string bytes = entry.is_regular_file() ? ReadAll(entry.path()) : "<folder>";
    files[fs::relative(entry.path(), folder).string()] =
        std::to_string(bytes.size()) + " bytes, digest " +
        std::to_string(std::hash<std::string>{}(bytes)) + ", changed " +
        std::to_string(fs::last_write_time(entry.path()).time_since_epoch().count());
  }
  return files;
}

TEST(Terminal, CheckOnTheSampleBoardListsTheSevenBulletinsAndTouchesNothing) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  const fs::path board = folder / "board";
  fs::create_directory(board);
  ASSERT_EQ(RunIn(board, SampleBoardBinary(), {"."}).ExitCode, 0);
  const auto before = Snapshot(board);
  Tmux tmux(folder.Path(), "(cd board && exec " + Quote(RankoraBinary()) + " --check)");
  EXPECT_EQ(tmux.ExitCode(), 0);
  ASSERT_TRUE(tmux.WaitForText("A run would write every active bulletin."));
  const std::vector<std::string> lines = tmux.History();
  int bulletins = 0;
  for (int b = 1; b <= 7; ++b) {
    const std::string start = "Bulletin " + std::to_string(b) + ": MISC\\";
    bulletins += static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
  }
  EXPECT_EQ(bulletins, 7) << TextOf(lines);
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.rfind("Board: Renegade", 0) == 0; }),
            lines.end());
  EXPECT_EQ(Snapshot(board), before);
}

// On the real terminal: a path stops at 40 characters, and a number outside its range is
// erased and asked again on its row.
TEST(Terminal, AnswersStopAtTheirWidthAndRefusedNumbersAreAskedAgainInPlace) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  WriteBoard(folder.Path(), FixtureConfig(), {});
  Tmux tmux(folder.Path(), Quote(RankoraBinary()) + " /C");
  ASSERT_TRUE(tmux.WaitFor(20, "Enter your choice"));
  tmux.Keys("g");
  ASSERT_TRUE(tmux.WaitFor(3, "\u00BB"));
  const std::string path40 = "d:\\renegade\\boards\\old_board\\renegade.da";
  tmux.Keys(path40 + "t.dat");
  ASSERT_TRUE(tmux.WaitFor(3, path40));
  EXPECT_EQ(tmux.Screen()[2], "\u00BB " + path40);
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitFor(24, "Choose Header Number"));
  tmux.Keys("11");
  ASSERT_TRUE(tmux.WaitFor(24, "\u00BB 11"));
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitUntilRow(24, "Choose Header Number \u00BB"));
  EXPECT_EQ(tmux.Format("#{cursor_x},#{cursor_y}"), "23,23");
  tmux.Keys("4");
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitFor(4, "Enter the RANK  Color Attribute [0-255]"));
  tmux.Keys("300");
  ASSERT_TRUE(tmux.WaitFor(4, "\u00BB 300"));
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitUntilRow(4, "Enter the RANK  Color Attribute [0-255] \u00BB"));
  EXPECT_EQ(tmux.Screen()[4], "");
  for (const char* colour : {"2", "10", "8", "15"}) {
    tmux.Keys(colour);
    tmux.Key("Enter");
  }
  ASSERT_TRUE(tmux.WaitFor(20, "Enter your choice"));
  tmux.Keys("q");
  EXPECT_EQ(tmux.ExitCode(), 0);
  const ConfigRecord saved = ReadConfigFile(folder / "RANKORA.CFG");
  EXPECT_EQ(saved.RenegadePath.View(), "D:\\RENEGADE\\BOARDS\\OLD_BOARD\\RENEGADE.DA");
  EXPECT_EQ(saved.HeaderNumber, 4);
  EXPECT_EQ(saved.RankColor, 2);
}
