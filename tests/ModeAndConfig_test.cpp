// Start-up through the real binary: the first run, each run mode, "--version" and "--help", and
// RANKORA.CFG files that exist but are read-only, unreadable or damaged.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/Fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* RefusalText = "Option NOT recognized - Type 'RANKORA /C' to configure.\n";
// The version comes from the build's project version.
constexpr const char* VersionLine = "rankora " RANKORA_VERSION "\n";

std::string DefaultConfigBytes() { return ConfigFileBytes(DefaultConfig()); }

/// A board whose generation run succeeds, writing one bulletin.
void WriteWorkingBoard(const fs::path& folder) {
  ConfigRecord config = FixtureConfig();
  config.Active[0] = 1;
  config.BulletinFilename[0].Assign("TOP");
  config.Contents[0] = 1 << 5;  // E
  WriteBoard(folder, config, {{"Alice", 0, 0, 0, 0, 3, 7}});
}

/// Every file and folder under folder, with the bytes of each file.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    found[name] = entry.is_regular_file() ? ReadAll(entry.path()) : "(folder)";
  }
  return found;
}

}  // namespace

TEST(FirstRun, WritesTheDefaultsAndOpensTheEditorWhateverTheParameters) {
  // Through a pipe, every parameter but those of a generation run (below); in a terminal, none
  // at all too (Terminal.AFirstRunOpensTheEditorWithTheDefaults).
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/X"}, {"-"}, {"/C"}, {"xH"}}) {
    TempFolder folder;
    // Nothing to read from the pipe: the editor's first key ends the run without saving, so the
    // file seen here is the one written before the editor's first screen.
    const RunResult run = RunIn(folder.Path(), RankoraBinary(), args);
    SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("Input ended"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out.find("Option NOT recognized"), std::string::npos);
    EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), DefaultConfigBytes());
    EXPECT_FALSE(fs::exists(folder / "RANKORA.XY") &&
                 fs::file_size(folder / "RANKORA.XY") != 28);
  }
}

TEST(FirstRun, AGenerationRunFromAPipeIsRefusedAndWritesNothing) {
  // A nightly event in the wrong folder: nobody is there to answer the editor.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"ABC"}, {"x"}, {"ABC", "/C"}}) {
    SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
    TempFolder folder;
    const RunResult run = RunIn(folder.Path(), RankoraBinary(), args, "q");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(Refusal(run), "RANKORA.CFG not found in " + fs::canonical(folder.Path()).string() +
                                ": run 'rankora /C' in the board's settings folder first\n");
    EXPECT_TRUE(fs::is_empty(folder.Path()));
  }
}

// One row of each mode on the real binary; which parameter asks for which mode is
// ChooseMode's table (app/Entry_test.cpp). Only the first parameter counts.
TEST(ModeTable, EachModeRunsWhatItsRowSays) {
  enum Expect { Generation, Editor, Refused, Version, Help, Check };
  const struct {
    std::vector<std::string> Args;
    Expect Mode;
  } cases[] = {
      {{}, Generation},           {{"/C"}, Editor},
      {{"/X"}, Refused},          {{"ABC", "/C"}, Generation},
      {{"ABC", "--version"}, Generation}, {{"--version", "/C"}, Version},
      {{"--help", "ABC"}, Help},  {{"--check", "/C"}, Check},
  };
  TempFolder folder;
  WriteWorkingBoard(folder.Path());
  const std::string config = ReadAll(folder / "RANKORA.CFG");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.empty() ? "(none)" : c.Args[0]);
    fs::remove(folder / "MISC" / "TOP.MSG");
    const RunResult run = RunIn(folder.Path(), RankoraBinary(), c.Args);
    switch (c.Mode) {
      case Generation:
        EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
        EXPECT_TRUE(fs::exists(folder / "MISC" / "TOP.MSG"));
        break;
      case Editor:
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find("Input ended"), std::string::npos) << run.Err;
        EXPECT_FALSE(fs::exists(folder / "MISC" / "TOP.MSG"));
        break;
      case Refused:
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(Refusal(run), RefusalText);
        EXPECT_FALSE(fs::exists(folder / "MISC" / "TOP.MSG"));
        break;
      case Check:
        EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
        EXPECT_TRUE(run.Out.ends_with("A run would write every active bulletin.\n")) << run.Out;
        EXPECT_FALSE(fs::exists(folder / "MISC" / "TOP.MSG"));
        break;
      case Version:
      case Help:
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        if (c.Mode == Version) {
          EXPECT_EQ(run.Out, VersionLine);
        } else {
          EXPECT_EQ(run.Out.rfind("Usage: rankora", 0), 0u) << run.Out;
        }
        EXPECT_FALSE(fs::exists(folder / "MISC" / "TOP.MSG"));
        break;
    }
    EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), config);
  }
}

// "--version" and "--help" are answered before RANKORA.CFG is looked at: the same answer whether
// the file is missing (no defaults are written), damaged, or a folder, and nothing is touched.
TEST(InformationOptions, AnsweredWithoutLookingAtTheSettings) {
  const struct {
    const char* State;
    void (*Make)(const fs::path& folder);
  } states[] = {
      {"empty folder", [](const fs::path&) {}},
      {"RANKORA.CFG too short",
       [](const fs::path& folder) { WriteAll(folder / "RANKORA.CFG", "short"); }},
      {"RANKORA.CFG a folder",
       [](const fs::path& folder) { fs::create_directory(folder / "RANKORA.CFG"); }},
  };
  TempFolder board;
  WriteWorkingBoard(board.Path());
  for (const char* option : {"--version", "--help"}) {
    const RunResult expected = RunIn(board.Path(), RankoraBinary(), {option});
    ASSERT_EQ(expected.ExitCode, 0) << option;
    for (const auto& state : states) {
      SCOPED_TRACE(std::string(option) + " in " + state.State);
      TempFolder folder;
      state.Make(folder.Path());
      const auto before = Contents(folder.Path());
      const RunResult run = RunIn(folder.Path(), RankoraBinary(), {option});
      EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
      EXPECT_EQ(run.Out, expected.Out);
      EXPECT_EQ(run.Err, "");
      EXPECT_EQ(Contents(folder.Path()), before);
    }
  }
}

// "rankora > /dev/null" in a nightly event still tells cron why it did nothing: every refusal
// goes to standard error after the dated first line of the account, and standard output gets
// nothing. (A lock held past 30 seconds: RunLock.ARunGivesUpAfter30SecondsAndNamesTheHolder.)
TEST(Refusals, WithOutputRedirectedGoToStandardErrorAfterTheDatedLine) {
  const struct {
    const char* Case;
    void (*Damage)(const fs::path& folder);
    std::vector<std::string> Args;
    std::string Says;
  } cases[] = {
      {"no RANKORA.CFG", [](const fs::path& folder) { fs::remove(folder / "RANKORA.CFG"); }, {},
       "RANKORA.CFG not found in "},
      {"RANKORA.CFG damaged",
       [](const fs::path& folder) { WriteAll(folder / "RANKORA.CFG", "short"); }, {},
       "RANKORA.CFG is damaged (5 of 487 bytes)"},
      {"RENEGADE.DAT missing", [](const fs::path& folder) { fs::remove(folder / "RENEGADE.DAT"); },
       {}, "Oops... trouble finding your RENEGADE.DAT !!\n\"RENEGADE.DAT\" (host path "},
      {"USERS.DAT missing",
       [](const fs::path& folder) { fs::remove(folder / "DATA" / "USERS.DAT"); }, {},
       "\"DATA\\USERS.DAT\" (host path \"DATA/USERS.DAT\")"},
      {"USERS.DAT short",
       [](const fs::path& folder) { WriteAll(folder / "DATA" / "USERS.DAT", "x"); }, {},
       "\"DATA\\USERS.DAT\" (host path \"DATA/USERS.DAT\") is too short"},
      {"unknown option", [](const fs::path&) {}, {"/X"}, RefusalText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TempFolder folder;
    WriteWorkingBoard(folder.Path());
    c.Damage(folder.Path());
    const RunResult run = RunIn(folder.Path(), RankoraBinary(), c.Args);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(Refusal(run).rfind(c.Says, 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(", settings in " + fs::canonical(folder.Path()).string() + "\n"),
              std::string::npos)
        << run.Err;
    EXPECT_FALSE(fs::exists(folder / "MISC" / "TOP.MSG"));
  }
}

// Standard output into a full disk (/dev/full): the lost text is said on standard error, and the
// exit code says it too. A generation run has written its bulletins by then: only its account is
// lost.
TEST(StandardOutput, AWriteThatFailsIsReportedOnStandardError) {
  const struct {
    std::vector<std::string> Args;
    int ExitCode;
    std::string Error;
  } cases[] = {
      {{"--version"}, 1, "Standard output failed (No space left on device): the output is lost.\n"},
      {{"--help"}, 1, "Standard output failed (No space left on device): the output is lost.\n"},
      {{}, 2,
       "Standard output failed (No space left on device): the account could not be written.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.empty() ? "generation" : c.Args[0]);
    TempFolder folder;
    WriteWorkingBoard(folder.Path());
    const RunResult run = RunWithOutputTo(folder.Path(), RankoraBinary(), c.Args, "/dev/full");
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_EQ(run.Err, c.Error);
    EXPECT_EQ(fs::exists(folder / "MISC" / "TOP.MSG"), c.Args.empty());
  }
}

TEST(InformationOptions, HelpNamesTheModesTheSettingsTheExitCodesAndTheManualPage) {
  TempFolder folder;
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {"--help"});
  ASSERT_EQ(run.ExitCode, 0);
  for (const char* part : {"rankora /C", "/H", "/?", "-C", "--check", "--version", "--help",
                           "RANKORA.CFG", "RANKORA.XY", "current folder", "Exit codes: 0",
                           "1 refused", "2 a generation run", "See rankora(1)."}) {
    EXPECT_NE(run.Out.find(part), std::string::npos) << part;
  }
  // Plain lines for a pipe, none wider than the screen.
  ASSERT_FALSE(run.Out.empty());
  EXPECT_EQ(run.Out.back(), '\n');
  EXPECT_EQ(run.Out.find('\r'), std::string::npos);
  std::istringstream lines(run.Out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(ModeTable, EditorQuitSavesAndEndsWithZero) {
  TempFolder folder;
  WriteWorkingBoard(folder.Path());
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {"/C"}, "q");
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(fs::file_size(folder / "RANKORA.CFG"), 487u);
  // Keys from a pipe draw no screen: what stands on standard output is the check of the save.
  EXPECT_EQ(run.Out,
            "RENEGADE.DAT: RENEGADE.DAT (host path RENEGADE.DAT)\n"
            "Board: Renegade classic (1997) (RENEGADE.DAT 7031 bytes; USERS.DAT 1567-byte "
            "records, 1 user)\n"
            "Bulletin folder: MISC\\ (host path MISC)\n"
            "Bulletin 1: MISC\\TOP.MSG (host path MISC/TOP.MSG), .ANS, .ASC, sub-bulletins E\n"
            "Saved RANKORA.CFG.\n");
  EXPECT_EQ(run.Err, "");
}

// The settings file is the sysop's: whatever state it is in, it is never replaced by defaults.
TEST(ExistingConfig, ReadOnlyStillRunsButIsNeverReplaced) {
  TempFolder folder;
  WriteWorkingBoard(folder.Path());
  const std::string before = ReadAll(folder / "RANKORA.CFG");
  chmod((folder / "RANKORA.CFG").c_str(), 0444);

  const RunResult generation = RunIn(folder.Path(), RankoraBinary(), {});
  EXPECT_EQ(generation.ExitCode, 0) << generation.Out << generation.Err;
  EXPECT_TRUE(fs::exists(folder / "MISC" / "TOP.MSG"));
  EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), before);

  // A bulletin edited, then Q: the save is refused, reported, and the file stays as it was.
  const RunResult editor = RunIn(folder.Path(), RankoraBinary(), {"/C"}, "2n" "q");
  EXPECT_NE(editor.ExitCode, 0);
  EXPECT_NE(editor.Err.find("RANKORA.CFG"), std::string::npos) << editor.Err;
  EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), before);
  EXPECT_FALSE(fs::exists(folder / "RANKORA.XY"));
  struct stat st {};
  stat((folder / "RANKORA.CFG").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST(ExistingConfig, AFolderNamedLikeTheFileIsRefusedAndLeftAlone) {
  TempFolder folder;
  fs::create_directory(folder / "RANKORA.CFG");
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(Refusal(run).find("RANKORA.CFG"), std::string::npos) << run.Err;
  EXPECT_TRUE(fs::is_directory(folder / "RANKORA.CFG"));
  EXPECT_TRUE(fs::is_empty(folder / "RANKORA.CFG"));
}

TEST(ExistingConfig, UnreadableIsRefusedAndLeftAlone) {
  if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is needed to drop root";
  TempFolder folder;
  WriteWorkingBoard(folder.Path());
  const std::string before = ReadAll(folder / "RANKORA.CFG");
  chmod(folder.Path().c_str(), 0777);
  chmod((folder / "RANKORA.CFG").c_str(), 0200);
  // Root reads any file, so the program runs as an ordinary user, as a sysop's event would.
  const RunResult run =
      RunIn(folder.Path(), "/usr/bin/setpriv",
            {"--reuid=65534", "--regid=65534", "--clear-groups", RankoraBinary()});
  EXPECT_EQ(run.ExitCode, 1) << run.Out << run.Err;
  EXPECT_NE(Refusal(run).find("RANKORA.CFG"), std::string::npos) << run.Err;
  chmod((folder / "RANKORA.CFG").c_str(), 0600);
  EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), before);
}

TEST(ExistingConfig, ShorterThanARecordIsDamagedAndLeftAlone) {
  TempFolder folder;
  const std::string shortFile = DefaultConfigBytes().substr(0, 486);
  WriteAll(folder / "RANKORA.CFG", shortFile);
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {"/C"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(Refusal(run).find("RANKORA.CFG"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadAll(folder / "RANKORA.CFG"), shortFile);
}

TEST(ExistingConfig, LongerThanARecordCountsItsFirst487BytesAndIsSavedAt487) {
  TempFolder folder;
  WriteWorkingBoard(folder.Path());
  WriteAll(folder / "RANKORA.CFG", ReadAll(folder / "RANKORA.CFG") + std::string(100, 'x'));
  const RunResult generation = RunIn(folder.Path(), RankoraBinary(), {});
  EXPECT_EQ(generation.ExitCode, 0) << generation.Out << generation.Err;
  const RunResult editor = RunIn(folder.Path(), RankoraBinary(), {"/C"}, "Q");
  EXPECT_EQ(editor.ExitCode, 0);
  EXPECT_EQ(fs::file_size(folder / "RANKORA.CFG"), 487u);
}
