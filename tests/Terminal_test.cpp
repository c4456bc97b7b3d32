// The real binary in a real terminal: tmux runs it at 80x25, send-keys types, capture-pane reads
// the screen back.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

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

/// One tmux server of its own with one 80x25 window running a shell command in a folder.
class Tmux {
 public:
  Tmux(const fs::path& folder, const std::string& command) : Folder_(folder) {
    Socket_ = (folder / "tmux.sock").string();
    const std::string script = "cd " + Quote(folder.string()) + " || exit 1; " + command +
                               "; echo $? > exitcode; stty -a > stty.txt; sleep 60";
    Run("new-session -d -x 80 -y 25 -s test " + Quote("env LANG=C.UTF-8 sh -c " + Quote(script)));
  }
  ~Tmux() { Run("kill-server"); }

  void Run(const std::string& args) const {
    const std::string command = "tmux -u -S " + Quote(Socket_) + " " + args + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  void Keys(const std::string& keys) const { Run("send-keys -t test -l " + Quote(keys)); }
  void Key(const std::string& name) const { Run("send-keys -t test " + name); }
  /// A tmux format of the pane, such as "#{alternate_on}".
  std::string Format(const std::string& format) const {
    std::string text = Capture("tmux -u -S " + Quote(Socket_) + " display-message -p -t test " +
                               Quote(format) + " 2>/dev/null");
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  /// The screen as 25 lines of text (trailing blanks dropped by tmux).
  std::vector<std::string> Screen() const {
    const std::string text =
        Capture("tmux -u -S " + Quote(Socket_) + " capture-pane -p -t test 2>/dev/null");
    std::vector<std::string> rows;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        rows.push_back(text.substr(start, i - start));
        start = i + 1;
      }
    }
    rows.resize(25);
    return rows;
  }
  /// Waits until row (1-based) holds text; false after the timeout.
  bool WaitFor(int row, const std::string& text, int seconds = 10) const {
    for (int i = 0; i < seconds * 20; ++i) {
      if (Screen()[row - 1].find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  /// The terminal's settings after the program ended, as `stty -a` printed them.
  std::string SttyAfter(int seconds = 10) const {
    for (int i = 0; i < seconds * 20; ++i) {
      const std::string text = ReadAll(Folder_ / "stty.txt");
      if (text.find('\n') != std::string::npos && text.back() == '\n') return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }
  /// The program's exit code once it has ended, or -1 after the timeout.
  int ExitCode(int seconds = 10) const {
    for (int i = 0; i < seconds * 20; ++i) {
      if (fs::exists(Folder_ / "exitcode") && fs::file_size(Folder_ / "exitcode") > 0) {
        return std::stoi(ReadAll(Folder_ / "exitcode"));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

 private:
  fs::path Folder_;
  std::string Socket_;
};

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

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
  // code ignores it.
  Tmux tmux(folder.Path(), "trap '' INT; (cat users.part; sleep 30) > DATA/USERS.DAT & " +
                               Quote(RankoraBinary()));
  ASSERT_TRUE(tmux.WaitFor(17, "Processing Please Wait"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tmux.Key("C-c");
  EXPECT_EQ(tmux.ExitCode(5), 130);
  EXPECT_FALSE(fs::exists(folder / "MISC" / "TOP.MSG"));
  const std::string stty = tmux.SttyAfter();
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
}
