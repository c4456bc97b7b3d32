// The generation run on an in-memory board, read back from the console: the start-up screen,
// the completion line, and the failure list that replaces it.
#include "app/Generation.h"

#include <gtest/gtest.h>

#include "app/AccountHeader.h"
#include "app/Entry.h"
#include "app/StartupScreen.h"
#include "testing/MemoryBoard.h"
#include "testing/ScreenText.h"
#include "testing/ScriptedBackend.h"
#include "data/UsersDat.h"
#include "data/ConfigFile.h"
#include "testing/BoardBytes.h"
#include "testing/Environment.h"
#include "testing/MemoryFileSystem.h"

namespace {

// Runs the whole program on an in-memory board and checks what reaches the console and the files.
// The fixture's tests shape Config through Activate and direct assignments, then call Run, which
// stores Config as RANKORA.CFG and starts the program; a setting changed after Run has no effect
// on that run. Results are read from Con.Screen() when the backend draws, or from PlainOutput and
// PlainErrors when it does not. The tests over several board generations build their own files,
// console and RunContext, because they need run.Lists or another record layout.
std::string Bytes(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// A classic board with one user, no bulletin active and a console that draws. A test adds its
// bulletins and faults before it calls Run, and reads the outcome from the same Files, Con and
// Backend.
class GenerationScreen : public ::testing::Test {
 protected:
  // AddMemoryBoard gives back the settings that lead to the board it made. USERS.DAT is written in
  // the same ClassicFormat, so that its records match the RENEGADE.DAT beside it. Alice's counts
  // are above zero, which gives the posts and calls lists someone to rank.
  GenerationScreen() {
    Config = AddMemoryBoard(Files, ClassicFormat);
    BoardUser alice{"Alice"};
    alice.Posts = 3;
    alice.Calls = 4;
    Files.AddFile("DATA/USERS.DAT", UsersDatBytes(ClassicFormat, {alice}));
  }

  // Stores the settings afresh on each call, so a test may change Config and run again. The
  // RunContext is new each time, but Con and Files carry over from one call to the next.
  int Run() {
    Files.AddFile("RANKORA.CFG", Bytes(EncodeConfig(Config)));
    RunContext run(Con, Files);
    return RunProgram(run, {});
  }

  // b counts from 1 as on the screen, while the arrays count from 0: Activate(2, "TWO") sets
  // Active[1] and BulletinFilename[1]. Code that goes on to set Background or Contents for the
  // same bulletin must subtract the 1 itself.
  void Activate(int b, const char* name) {
    Config.Active[b - 1] = 1;
    Config.BulletinFilename[b - 1].Assign(name);
  }

  MemoryFileSystem Files;
  // The test's own copy of the settings; the program sees them after Run has encoded them into
  // RANKORA.CFG.
  ConfigRecord Config;
  // Declared before Con, which is constructed with a reference to it: members are built in the
  // order of declaration and destroyed in reverse, so Backend outlives Con.
  ScriptedBackend Backend;
  Console Con{Backend};
};

}  // namespace

// A successful run changes columns 1 to 53 of row 17 and leaves the sampled rest of the start-up
// screen alone.
TEST_F(GenerationScreen, EndsWithTheBlinkingCompletionLineOverTheStartupScreen) {
  Activate(1, "ONE");
  ASSERT_EQ(Run(), ExitOk);
  EXPECT_TRUE(Files.HasFile("MISC/ONE.MSG"));
  const ScreenPage& screen = Con.Screen();
  // 27 spaces, 20 characters of text and 6 spaces make the 53 columns, so the text stands in
  // columns 28 to 47 and the padding wipes what the start-up screen had on either side.
  EXPECT_EQ(RowText(screen, 17, 1, 53),
            std::string(27, ' ') + "■ OutPut Completed ■" + std::string(6, ' '));
  // 137 is 128 + 9: the top bit of a text attribute makes the cell blink. The padding must carry
  // it as well, hence 53 equal values.
  EXPECT_EQ(RowAttributes(screen, 17, 1, 53), std::vector<int>(53, 137));
  // From column 54 on, the row still belongs to the start-up screen, so a completion line padded
  // too far would show here.
  EXPECT_EQ(RowText(screen, 17, 54, 80), RowText(StartupScreen(), 17, 54, 80));
  // Row 17 is left out because the completion line changes it. Text and attributes are compared
  // separately, so a row that is merely recoloured fails too.
  for (int row : {1, 5, 11, 12, 13, 14, 15, 18, 25}) {
    EXPECT_EQ(RowText(screen, row), RowText(StartupScreen(), row)) << row;
    EXPECT_EQ(RowAttributes(screen, row), RowAttributes(StartupScreen(), row)) << row;
  }
  // The line ends: the shell's prompt starts on the next row.
  EXPECT_EQ(Con.CursorColumn(), 1);
  // The completion line is on row 17, so ending the line leaves the cursor on row 18 without a
  // scroll.
  EXPECT_EQ(Con.CursorRow(), 18);
  EXPECT_EQ(Backend.BeepCount, 1);
  EXPECT_GE(Backend.PresentCount, 1);  // the start-up screen is shown while the run works
}

// With nothing to write, the run still counts as a success and reaches its completion line.
TEST_F(GenerationScreen, NoActiveBulletinStillCompletes) {
  ASSERT_EQ(Run(), ExitOk);
  EXPECT_NE(RowText(Con.Screen(), 17).find("OutPut Completed"), std::string::npos);
  // Looks through the whole in-memory file system, so a bulletin written to an unexpected folder
  // is found as well.
  for (const auto& [path, file] : Files.Files()) EXPECT_EQ(path.find(".MSG"), std::string::npos);
}

// Two bulletins fail at different stages, one for its missing background and one at the write,
// while the first is written. The list must name both in bulletin order.
TEST_F(GenerationScreen, FailuresReplaceTheCompletionLineAndAreListedBelowIt) {
  Activate(1, "ONE");
  Activate(2, "TWO");
  // Index 1 is bulletin 2. GONE.BIN is not added to Files, so this bulletin fails before there is
  // anything to write.
  Config.Background[1] = BinFile;
  Config.BinFilename[1].Assign("GONE");
  Activate(3, "THREE");
  // Bulletin 3 can be drawn; its failure comes when its .MSG is written.
  Files.InjectFault(FileFault::Write, "MISC/THREE.MSG");
  ASSERT_EQ(Run(), ExitRunFailed);

  const ScreenPage& screen = Con.Screen();
  EXPECT_EQ(RowText(screen, 17).find("OutPut Completed"), std::string::npos);
  EXPECT_NE(RowText(screen, 17).find("Errors"), std::string::npos) << RowTrimmed(screen, 17);
  // rfind with a start of 0 can match at position 0 alone, so this checks how the row begins. The
  // reason that follows is checked by the file name it holds, not word for word.
  EXPECT_EQ(RowText(screen, 18).rfind("Bulletin 2 not written: ", 0), 0u) << RowTrimmed(screen, 18);
  EXPECT_NE(RowText(screen, 18).find("GONE.BIN"), std::string::npos);
  EXPECT_EQ(RowText(screen, 19).rfind("Bulletin 3 not written: ", 0), 0u) << RowTrimmed(screen, 19);
  EXPECT_NE(RowText(screen, 19).find("THREE.MSG"), std::string::npos);
  // Two failures fill rows 18 and 19; an empty row 20 shows that bulletin 1 got no line of its
  // own.
  EXPECT_EQ(RowTrimmed(screen, 20), "");
  // Nothing wrapped or scrolled: the block letters are still at the top.
  EXPECT_EQ(RowText(screen, 1), RowText(StartupScreen(), 1));
  // The failures of bulletins 2 and 3 do not take back the one that succeeded.
  EXPECT_TRUE(Files.HasFile("MISC/ONE.MSG"));
}

// When the backend does not draw, the same run gives an account as plain lines, split over two
// streams.
TEST_F(GenerationScreen, WithoutATerminalAPlainAccountIsPrinted) {
  // Must be set before Run, since the console asks the backend how to write while the program
  // runs.
  Backend.DrawsScreen = false;
  Activate(1, "ONE");
  Activate(2, "TWO");
  Config.Background[1] = BinFile;
  Config.BinFilename[1].Assign("GONE");
  ASSERT_EQ(Run(), ExitRunFailed);
  EXPECT_NE(Backend.PlainOutput.find("Bulletin 1 written: MISC/ONE.MSG, .ANS, .ASC\n"),
            std::string::npos)
      << Backend.PlainOutput;
  // What went wrong goes to standard error, the rest to standard output.
  EXPECT_EQ(Backend.PlainErrors.rfind("Bulletin 2 not written: ", 0), 0u) << Backend.PlainErrors;
  // After a failure the closing line goes to standard error too, so a caller that discards
  // standard output still learns how the run ended.
  EXPECT_NE(Backend.PlainErrors.find("OutPut finished with errors"), std::string::npos);
  // These two checks go the opposite way round from those above: the failure must not also be on
  // standard output, nor the success on standard error.
  EXPECT_EQ(Backend.PlainOutput.find("not written"), std::string::npos) << Backend.PlainOutput;
  EXPECT_EQ(Backend.PlainErrors.find("Bulletin 1"), std::string::npos) << Backend.PlainErrors;
  // 0x1b is the escape character that starts a terminal control sequence; plain output may hold
  // none.
  EXPECT_EQ(Backend.PlainOutput.find("\x1b"), std::string::npos);
}

// The lock is met at the settings file, before the screen is drawn or a bulletin touched.
TEST_F(GenerationScreen, ARunLockedOutByAnotherIsRefusedBeforeTheScreen) {
  Activate(1, "ONE");
  // An earlier bulletin with known contents, so that the end of the test can tell a file left
  // alone from one written again.
  Files.AddFile("MISC/ONE.MSG", "old");
  Files.InjectFault(FileFault::Lock, "RANKORA.CFG");
  ASSERT_EQ(Run(), ExitRefused);
  EXPECT_FALSE(Con.IsFullScreen());
  EXPECT_EQ(Backend.PlainOutput,
            "RANKORA.CFG is locked by another process (injected); gave up after 30 seconds.\n\r\n");
  EXPECT_EQ(Files.Bytes("MISC/ONE.MSG"), "old");
}

// A refusal leaves the screen as the user had it: no full-screen drawing, just a message where the
// cursor stood.
TEST_F(GenerationScreen, RefusalsAreWrittenAtTheCursorInTheStartingAttribute) {
  Files.Remove("DATA/USERS.DAT");
  ASSERT_EQ(Run(), ExitRefused);
  EXPECT_FALSE(Con.IsFullScreen());
  EXPECT_NE(Backend.PlainOutput.find("USERS.DAT"), std::string::npos) << Backend.PlainOutput;
  // The message, a line feed (same column, one row down), then CR LF: one empty row follows.
  EXPECT_EQ(Backend.PlainOutput.substr(Backend.PlainOutput.size() - 3), "\n\r\n");
  // No colour of the program's own may stay set for what is printed after it; 7 is the attribute
  // the console starts with.
  EXPECT_EQ(Con.TextAttribute, 7);
}

namespace {

// Text attributes hold the background in the upper bits. With a black background these are 0, so
// the attribute of a listed line equals its colour number.
constexpr int Yellow = 14, LightRed = 12;

/// Rows 18 on (or from firstRow on): the listed lines (trimmed) and the attribute of their
/// first cell.
std::vector<std::pair<std::string, int>> ListedLines(const ScreenPage& screen, int firstRow = 18) {
  // Reading stops at the first blank row, so a gap in the list cuts the result short and the
  // comparison fails. A full list ends at ScreenRows instead.
  std::vector<std::pair<std::string, int>> lines;
  for (int row = firstRow; row <= ScreenRows; ++row) {
    if (RowTrimmed(screen, row).empty()) break;
    // The attribute of column 1 stands for the whole line; the colours further right are not
    // looked at.
    lines.emplace_back(RowTrimmed(screen, row), RowAttributes(screen, row, 1, 1)[0]);
  }
  return lines;
}

}  // namespace

// Content that does not fit gives warnings, not failures: both bulletins are written and the exit
// code is ExitOk. The eight warnings also bring the list to the exact size that fills the screen.
TEST_F(GenerationScreen, WhatDoesNotFitIsWrittenAndListedInYellowBelowTheCompletionLine) {
  Activate(1, "STACK");
  // Bit n of Contents switches on list n, with A as bit 1. 0xFE sets bits 1 to 7 and leaves bit 0
  // clear.
  Config.Contents[1 - 1] = 0xFE;  // all seven stacked: A fits, B is cut, C to G are left out
  Activate(2, "LAID");
  Config.Background[1] = BinFile;
  Config.BinFilename[1].Assign("BACK");
  Config.Contents[1] = 1 << 3;  // C, at column 40, row 20
  // The first index is the bulletin and the second the list, both from 0, so [1][2] is list C of
  // bulletin 2. The pair is column, then row.
  Config.Coordinates[1][2] = {40, 20};
  // The background must exist and have the size of a screen, or bulletin 2 would fail instead of
  // giving warnings.
  Files.AddFile("BACK.BIN", std::string(ScreenBytes, '\x07'));
  ASSERT_EQ(Run(), ExitOk);
  EXPECT_TRUE(Files.HasFile("MISC/STACK.MSG"));
  EXPECT_TRUE(Files.HasFile("MISC/LAID.MSG"));
  // Eight lines fill rows 18 to 25; the line end after the last scrolls the screen up one row.
  const ScreenPage& screen = Con.Screen();
  // One scroll moves the completion line from row 17 to row 16, and row 2 of the start-up screen
  // to row 1.
  EXPECT_NE(RowText(screen, 16).find("OutPut Completed"), std::string::npos);
  EXPECT_EQ(RowText(screen, 1), RowText(StartupScreen(), 2));
  EXPECT_EQ(RowTrimmed(screen, 25), "");
  EXPECT_EQ(Con.CursorColumn(), 1);
  EXPECT_EQ(Con.CursorRow(), 25);
  // Six lines for bulletin 1 and two for bulletin 2. In the last two, 51 columns from column 40
  // end at 40 + 51 - 1 = 90, and ten rows from row 20 end at 20 + 10 - 1 = 29.
  const std::vector<std::pair<std::string, int>> expected = {
      {"Bulletin 1 warning: sub-bulletin B runs past row 25 (to row 29) and is cut", Yellow},
      {"Bulletin 1 warning: sub-bulletin C starts below row 25 and is left out", Yellow},
      {"Bulletin 1 warning: sub-bulletin D starts below row 25 and is left out", Yellow},
      {"Bulletin 1 warning: sub-bulletin E starts below row 25 and is left out", Yellow},
      {"Bulletin 1 warning: sub-bulletin F starts below row 25 and is left out", Yellow},
      {"Bulletin 1 warning: sub-bulletin G starts below row 25 and is left out", Yellow},
      {"Bulletin 2 warning: sub-bulletin C runs past column 80 (to column 90) and wraps", Yellow},
      {"Bulletin 2 warning: sub-bulletin C runs past row 25 (to row 29) and is cut", Yellow},
  };
  // The list began on row 18 and was scrolled up by one, so it is read from row 17.
  EXPECT_EQ(ListedLines(screen, 17), expected);
  EXPECT_EQ(Backend.BeepCount, 1);
}

// The eight rows below the completion line show seven lines, and the eighth tells how many are
// left. That last line takes the colour of the gravest line it hides.
TEST_F(GenerationScreen, MoreLinesThanFitEndWithHowManyMoreAndWhereToSeeThemAll) {
  const auto stackAll = [&](int b, const char* name) {
    Activate(b, name);
    Config.Contents[b - 1] = 0xFE;  // six warnings: B is cut, C to G are left out
  };
  // Thirteen lines: bulletin 1's six, bulletin 2's six and one of bulletin 3.
  const std::string more = "... and 6 more: 'rankora > log 2>&1' lists them all";
  // Both cases come to 13 lines, so both hide 13 - 7 = 6: five warnings of bulletin 2 and the one
  // line of bulletin 3. They differ in whether that line is a warning or a failure.
  const struct {
    const char* What;
    bool HiddenFailure;
    std::string LastLine;
    int LastColour;
  } cases[] = {
      {"warnings alone", false, more, Yellow},
      {"a failure among those not shown", true, more, LightRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // The cases share the fixture, so the settings start over each time; the path must then be set
    // again, as the defaults replace what AddMemoryBoard returned.
    Config = DefaultConfig();
    Config.RenegadePath.Assign("RENEGADE.DAT");
    stackAll(1, "ONE");
    stackAll(2, "TWO");
    if (c.HiddenFailure) {  // six warnings and a failure, all past the seventh line
      Activate(3, "GONE");
      Config.Background[2] = BinFile;
      Config.BinFilename[2].Assign("GONE");
    } else {
      stackAll(3, "THREE");
      // Overrides the 0xFE that stackAll has just set. 0x06 is bits 1 and 2, which leaves a single
      // warning.
      Config.Contents[2] = 0x06;  // A and B: B is cut
    }
    // A console for each case, so that the second does not write below the first one's output.
    ScriptedBackend backend;
    Console con(backend);
    Files.AddFile("RANKORA.CFG", Bytes(EncodeConfig(Config)));
    RunContext run(con, Files);
    RunProgram(run, {});
    const std::vector<std::pair<std::string, int>> lines = ListedLines(con.Screen(), 17);
    // ASSERT, because the checks below index up to lines[7].
    ASSERT_EQ(lines.size(), 8u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[i].first.rfind("Bulletin 1 warning: ", 0), 0u);
    EXPECT_EQ(lines[6].first.rfind("Bulletin 2 warning: ", 0), 0u) << lines[6].first;
    EXPECT_EQ(lines[7], std::make_pair(c.LastLine, c.LastColour));
    EXPECT_EQ(con.CursorRow(), 25);
    EXPECT_EQ(con.CursorColumn(), 1);
  }
}

// A failure and a warning share one list in bulletin order; it is not sorted by gravity, and the
// colour tells them apart.
TEST_F(GenerationScreen, FailuresAndWarningsAreListedInTheOrderMetEachInItsColour) {
  Activate(1, "GONE");
  Config.Background[0] = BinFile;
  Config.BinFilename[0].Assign("GONE");
  Activate(2, "LONG");
  Config.Contents[1] = 0x06;  // A and B stacked, 21 lines each
  // A's 21 lines come below a heading that takes rows 1 to 4, so they fill rows 5 to 25. A just
  // fits, without a warning, and B has no row left to start on.
  Config.UsersToList.fill(21);
  ASSERT_EQ(Run(), ExitRunFailed);
  const std::vector<std::pair<std::string, int>> lines = ListedLines(Con.Screen());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first.rfind("Bulletin 1 not written: \"GONE.BIN\"", 0), 0u) << lines[0].first;
  EXPECT_EQ(lines[0].second, LightRed);
  EXPECT_EQ(lines[1].first,
            "Bulletin 2 warning: sub-bulletin B starts below row 25 and is left out");
  EXPECT_EQ(lines[1].second, Yellow);
}

// The hint is a warning below the completion line, and the exit code stays ExitOk.
TEST_F(GenerationScreen, NoActiveBulletinSaysSoAndNamesTheEditor) {
  ASSERT_EQ(Run(), ExitOk);
  const std::vector<std::pair<std::string, int>> expected = {
      {"No bulletin is active: run 'rankora /C' to set one up.", Yellow}};
  EXPECT_EQ(ListedLines(Con.Screen()), expected);
}

// The folder and the file name are joined as they stand, so a missing backslash changes the name
// of the file made. The run keeps to what is stored and says so.
TEST_F(GenerationScreen, ABulletinFolderWithoutItsBackslashIsWrittenAsStoredAndWarnedOfOnce) {
  std::string renegade = Files.Bytes("RENEGADE.DAT");
  // A folder name is stored as a length byte and 40 bytes of text, 41 in all, so the second one's
  // length is at offset 41. Lowering it from 5 to 4 drops the backslash from the name, though its
  // byte stays in the file.
  renegade[41] = 4;  // "MISC" without its backslash
  Files.AddFile("RENEGADE.DAT", renegade);
  Activate(1, "TOPUL");
  Activate(2, "TOPDL");
  Backend.DrawsScreen = false;
  ASSERT_EQ(Run(), ExitOk);
  EXPECT_TRUE(Files.HasFile("MISCTOPUL.MSG"));
  EXPECT_TRUE(Files.HasFile("MISCTOPDL.MSG"));
  // The whole of standard error is compared: bulletin 2 is affected in the same way but adds no
  // second warning.
  EXPECT_EQ(Backend.PlainErrors,
            "Bulletin 1 warning: the file name made is \"MISCTOPUL.MSG\"\n"
            "  end the bulletin folder in RENEGADE.DAT with \\: \"MISC\\\"\n");
}

TEST_F(GenerationScreen, ThePlainAccountStartsWithVersionTimeAndFolder) {
  Files.SetCurrentFolderPath("/srv/rankora");
  Activate(1, "ONE");
  Backend.DrawsScreen = false;
  ASSERT_EQ(Run(), ExitOk);
  const std::string first = Backend.PlainOutput.substr(0, Backend.PlainOutput.find('\n'));
  const std::string prefix = "Rankora v" RANKORA_VERSION ", ";
  const std::string suffix = ", settings in /srv/rankora";
  // The sizes are unsigned, so this must hold before they are subtracted below: a line that is too
  // short would make the result wrap to a huge number.
  ASSERT_GT(first.size(), prefix.size() + suffix.size()) << first;
  EXPECT_EQ(first.substr(0, prefix.size()), prefix);
  EXPECT_EQ(first.substr(first.size() - suffix.size()), suffix);
  // The run uses the real clock here, so just the length is checked: 10 for the date, a space and
  // 8 for the time.
  EXPECT_EQ(first.size() - prefix.size() - suffix.size(), 19u) << first;  // the date and time
  // Everything after the first line is compared at once, so an extra or missing line fails the
  // test.
  EXPECT_EQ(Backend.PlainOutput.substr(first.size()),
            "\nBoard: Renegade classic (1997) (RENEGADE.DAT 7031 bytes; USERS.DAT 1567-byte "
            "records, 1 user)\nBulletin 1 written: MISC/ONE.MSG, .ANS, .ASC\nOutPut Completed\n");
  EXPECT_EQ(Backend.PlainErrors, "");
}

TEST(PlainAccountHeaderTest, GivesTheLocalDateAndTime) {
  // TZ belongs to the whole process, so its value is kept and put back at the end. tzset has to
  // follow each change for the C library to take it up.
  const std::optional<std::string> saved = EnvironmentValue("TZ");
  SetEnvironment("TZ", "UTC");
  ::tzset();
  // 365 days of 86400 seconds lead to 1 January 1971, and 3723 seconds are 1 hour, 2 minutes and 3
  // seconds.
  EXPECT_EQ(PlainAccountHeader(365 * 86400 + 3723, "/srv/bbs"),
            "Rankora v" RANKORA_VERSION ", 1971-01-01 01:02:03, settings in /srv/bbs");
  // POSIX counts hours west of Greenwich as positive, so CET-1 is one hour ahead of UTC and
  // 01:02:03 becomes 02:02:03.
  SetEnvironment("TZ", "CET-1");  // a POSIX rule: no time-zone files needed
  ::tzset();
  EXPECT_EQ(PlainAccountHeader(365 * 86400 + 3723, "/srv/bbs"),
            "Rankora v" RANKORA_VERSION ", 1971-01-01 02:02:03, settings in /srv/bbs");
  SetEnvironment("TZ", saved);
  ::tzset();
}

namespace {

// A name that leads to no file that opens gets the classic line first; a file that opens but
// cannot give its two folders says only why. Either way nothing is drawn and exit code 1.
TEST_F(GenerationScreen, RenegadeDatRefusalsPickTheirWordingFromWhatWentWrong) {
  const std::string oops = "Oops... trouble finding your RENEGADE.DAT !!\n\r\n";
  struct Case {
    const char* Name;
    // A plain function pointer is enough, since the lambdas capture nothing; they get the files
    // and the settings as arguments.
    void (*Damage)(MemoryFileSystem& files, ConfigRecord& config);
    std::string Output;
  };
  const Case cases[] = {
      {"no path", [](MemoryFileSystem&, ConfigRecord& config) { config.RenegadePath.Assign(""); },
       oops + "No RENEGADE.DAT path is set: run 'RANKORA /C' and enter it in the global "
              "setup.\r\n"},
      {"missing", [](MemoryFileSystem& files, ConfigRecord&) { files.Remove("RENEGADE.DAT"); },
       oops + "\"RENEGADE.DAT\" (host path \"RENEGADE.DAT\"): not found\r\n"},
      {"unreadable",
       [](MemoryFileSystem& files, ConfigRecord&) { files.SetUnreadable("RENEGADE.DAT", true); },
       oops + "Cannot read RENEGADE.DAT: no permission to read it.\r\n"},
      {"short",
       [](MemoryFileSystem& files, ConfigRecord&) { files.AddFile("RENEGADE.DAT", "DATA"); },
       "\"RENEGADE.DAT\" (host path \"RENEGADE.DAT\") is too short: it holds 4 bytes, and the two "
       "folder names take 82.\n\r\n"},
      {"read fails",
       [](MemoryFileSystem& files, ConfigRecord&) {
         // Here the file opens and a read fails, while SetUnreadable fails the opening. That is
         // why this text lacks the classic line.
         files.InjectFault(FileFault::Read, "RENEGADE.DAT", 10);
       },
       "Cannot read RENEGADE.DAT: a read failed.\n\r\n"},
  };
  // The good bytes, kept because some cases remove or overwrite the file.
  const std::string renegade = Files.Bytes("RENEGADE.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // These four steps undo what the case before may have done, and must come before Damage.
    // Without them a removed file or an injected fault would decide the next case.
    Files.AddFile("RENEGADE.DAT", renegade);
    Files.SetUnreadable("RENEGADE.DAT", false);
    Files.ClearFaults();
    Config.RenegadePath.Assign("RENEGADE.DAT");
    c.Damage(Files, Config);
    // The backend is shared by the cases and collects its text, so it is emptied to compare one
    // refusal at a time.
    Backend.PlainOutput.clear();
    EXPECT_EQ(Run(), ExitRefused);
    EXPECT_EQ(Backend.PlainOutput, c.Output);
    EXPECT_FALSE(Con.IsFullScreen());
  }
}

// The same users on a board of every generation, each written with the test's own table of that
// generation's layout: the run must find the files, read the right fields and rank alike.
const std::vector<BoardUser> EveryGenerationUsers = {
    //  name             flags   up K    down K  upF  dnF    calls  posts
    {"Early Tie",       0x0000, 500,    100,    20,  3,     20,    10},
    {"Deleted",         0x0002, 99999,  99999,  999, 9999,  9999,  9999},
    {"Locked Out",      0x0001, 900,    0,      7,   8,     4,     1},
    {"Late Tie",        0x0200, 500,    100,    20,  0,     10,    5},
    {"Nothing Yet",     0x0000, 0,      0,      0,   0,     0,     0},
    {"Big",             0x0000, 0,      123456, 0,   65535, 65535, 2},
};
// Counts that only 1.20+ can hold: below zero, and above 65535.
const std::vector<BoardUser> WideUsers = {
    {"Negative",        0x0000, -5,     -5,     -5,  -1,    -1,    -3},
    {"Wide",            0x0000, 0,      0,      70000, 0,   0,     0},
};

using Names = std::vector<std::string>;

/// The users of list s (1..7) in order, up to the first "<Nobody>".
Names Ranked(const TopLists& lists, int s) {
  Names names;
  for (const TopEntry& entry : lists[static_cast<std::size_t>(s - 1)].Entries) {
    // Places without a user hold "<Nobody>" at the end of a list, so the result is as long as the
    // number of users ranked.
    if (entry.Name.View() == "<Nobody>") break;
    names.emplace_back(entry.Name.View());
  }
  return names;
}

// Reads run.Lists directly, so the order is checked apart from how a bulletin shows it.
TEST(EveryGeneration, RanksTheSameUsersInTheSameOrder) {
  struct Case {
    const BoardFormat& Format;
    const char* Generation;
    // Adds the users whose counts fit the newer layout alone.
    bool Wide;
  };
  const Case cases[] = {
      {ClassicFormat, "Renegade classic (1997)", false},
      {Y2KFormat, "Renegade Y2K (2000)", false},
      {Release120Format, "Renegade 1.20 or later", false},
      {Release120Format, "Renegade 1.20 or later", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Format.Label) + (c.Wide ? " with wide counts" : ""));
    std::vector<BoardUser> users = EveryGenerationUsers;
    // Added at the end, so the users that tie keep their order in the file.
    if (c.Wide) users.insert(users.end(), WideUsers.begin(), WideUsers.end());
    MemoryFileSystem files;
    ConfigRecord config = AddMemoryBoard(files, c.Format);
    files.AddFile("DATA/USERS.DAT", UsersDatBytes(c.Format, users));
    files.AddFile("RANKORA.CFG", Bytes(EncodeConfig(config)));
    ScriptedBackend backend;
    backend.DrawsScreen = false;
    Console con(backend);
    RunContext run(con, files);
    ASSERT_EQ(RunProgram(run, {}), ExitOk) << backend.PlainOutput;

    const TopLists& lists = run.Lists;
    // 900, then 500 twice: a tie keeps the order of the file. Deleted would lead with 99999 but is
    // left out for its flag, while flags 0x0001 and 0x0200 do not keep a user off the list. Counts
    // of 0 are not listed.
    EXPECT_EQ(Ranked(lists, 1), (Names{"Locked Out", "Early Tie", "Late Tie"}));
    EXPECT_EQ(Ranked(lists, 2), (Names{"Big", "Early Tie", "Late Tie"}));
    const Names filesUp = {"Early Tie", "Late Tie", "Locked Out"};
    Names wideFirst = filesUp;
    wideFirst.insert(wideFirst.begin(), "Wide");
    EXPECT_EQ(Ranked(lists, 3), c.Wide ? wideFirst : filesUp);
    // Big has 65535 here, the top of an unsigned 16-bit field. Read as signed it would be -1 and
    // drop off the list.
    EXPECT_EQ(Ranked(lists, 4), (Names{"Big", "Locked Out", "Early Tie"}));
    EXPECT_EQ(Ranked(lists, 5), (Names{"Early Tie", "Late Tie", "Big", "Locked Out"}));
    EXPECT_EQ(Ranked(lists, 6), (Names{"Big", "Early Tie", "Late Tie", "Locked Out"}));
    // Posts per call: 10/20 and 5/10 tie at 0.5, then 1/4, then 2/65535, which is tiny but still
    // above zero. Negative must stay out although -3 divided by -1 is positive.
    EXPECT_EQ(Ranked(lists, 7), (Names{"Early Tie", "Late Tie", "Locked Out", "Big"}));

    // The version is part of the line just for formats that store one, which VersionAt tells by
    // being other than 0.
    const std::string board = std::string("Board: ") + c.Generation + " (RENEGADE.DAT " +
                              std::to_string(c.Format.RenegadeSize) + " bytes" +
                              (c.Format.VersionAt != 0 ? ", version 1.40/Win32" : "") +
                              "; USERS.DAT " + std::to_string(c.Format.RecordSize) +
                              "-byte records, " + std::to_string(users.size()) + " users)\n";
    EXPECT_NE(backend.PlainOutput.find(board), std::string::npos) << backend.PlainOutput;
    EXPECT_LT(backend.PlainOutput.find(board), backend.PlainOutput.find("Bulletin 1 written"));
  }
}

// The largest 32-bit value must pass through reading, ranking and drawing without being cut or
// wrapped. Calls is 1, so that posts per call comes to the full value too.
TEST(EveryGeneration, TheWidestCountsOfANewerBoardShowWholeInTheBulletins) {
  MemoryFileSystem files;
  ConfigRecord config = AddMemoryBoard(files, Release120Format);
  files.AddFile("DATA/USERS.DAT",
                UsersDatBytes(Release120Format, {{"Counter Maximum", 0, INT32_MAX, INT32_MAX,
                                                  INT32_MAX, INT32_MAX, 1, INT32_MAX}}));
  // One bulletin per list, each stacked on a page of its own.
  for (int b = 1; b <= BulletinCount; ++b) {
    config.Active[b - 1] = 1;
    config.BulletinFilename[b - 1].Assign("LIST" + std::to_string(b));
    // Bulletin b shows list b alone. The highest, 1 << 7 = 128, still fits the byte.
    config.Contents[b - 1] = static_cast<std::uint8_t>(1 << b);
    config.Background[b - 1] = Header;
  }
  files.AddFile("RANKORA.CFG", Bytes(EncodeConfig(config)));
  ScriptedBackend backend;
  backend.DrawsScreen = false;
  Console con(backend);
  RunContext run(con, files);
  ASSERT_EQ(RunProgram(run, {}), ExitOk) << backend.PlainOutput << backend.PlainErrors;
  const char* shown[BulletinCount] = {"2147483647K", "2147483647K", "2147483647", "2147483647",
                                      "2147483647", "1",           "2147483647.00"};
  for (int b = 1; b <= BulletinCount; ++b) {
    SCOPED_TRACE(b);
    const std::string bulletin = files.Bytes("MISC/LIST" + std::to_string(b) + ".MSG");
    EXPECT_NE(bulletin.find("Counter Maximum"), std::string::npos) << bulletin;
    // The line end is part of the search, so the value must close its line: one with its last
    // digits cut off is not found.
    EXPECT_NE(bulletin.find(std::string(shown[b - 1]) + "\r\n"), std::string::npos) << bulletin;
  }
}

}  // namespace
