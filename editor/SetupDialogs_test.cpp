/*
 * Drives the two setup dialogs with scripted keys and checks the screen, the beeps and the record
 * they leave. EditSub and EditGlobal expect the keys to be used up exactly, while
 * GlobalScreenWaitingAfter expects them to run out midway and looks at the page presented by then.
 * The helpers start a new session but leave Config as it stands, so calls within one test build on
 * each other, and each test begins with the default record.
 */
#include "editor/SetupDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/ConfigRecord.h"
#include "testing/EditorTesting.h"
#include "editor/HeaderSampleScreen.h"
#include "platform/AsciiCase.h"

namespace {

// The pages the helpers return are references into the current Session; the next helper call
// replaces it, so a page must be checked before that.
class SetupDialogsTest : public ::testing::Test {
 protected:
  /// Runs the sub-bulletin dialog for s on keys that answer both questions.
  const ScreenPage& EditSub(int s, std::string_view keys) {
    Start(keys);
    EditSubBulletin(Session->Con, Config, s);
    // A key left over means that a question was not asked or ended too early; too few keys would
    // have thrown InputEnded instead.
    EXPECT_EQ(Session->Backend.KeysLeft(), 0u);
    return Session->Con.Screen();
  }
  /// Runs the global dialog on keys that answer all six questions.
  const ScreenPage& EditGlobal(std::string_view keys) {
    Start(keys);
    EditGlobalSettings(Session->Con, Config);
    EXPECT_EQ(Session->Backend.KeysLeft(), 0u);
    return Session->Con.Screen();
  }
  /// Runs the global dialog on keys that stop short; the screen shown while it waits.
  const ScreenPage& GlobalScreenWaitingAfter(std::string_view keys) {
    Start(keys);
    // InputEnded is the expected end here: the dialog stops at the first read that finds no key,
    // and answers taken before it are already in Config.
    EXPECT_THROW(EditGlobalSettings(Session->Con, Config), InputEnded);
    return Session->Backend.PresentedScreen;
  }
  // A new console also starts a new beep count, so Beeps covers the latest session alone.
  void Start(std::string_view keys) { Session = std::make_unique<ScriptedConsole>(keys); }
  int Beeps() const { return Session->Backend.BeepCount; }

  ConfigRecord Config = DefaultConfig();
  std::unique_ptr<ScriptedConsole> Session;
};

// As long as the dots of the sample line: after USER in columns 5 to 8 they fill 9 to 42, and the
// value starts in 43.
const std::string Dots(34, '.');

TEST_F(SetupDialogsTest, SubBulletinScreenAndRecord) {
  const ScreenPage& screen = EditSub(3, "21\rTop Uploaders in files\r");

  ExpectRowRuns(screen, {
                            {{"Enter # of Users to list for this Bulletin » ", 9}, {"21", 3}},
                            {},
                            {{"Enter Sub Bulletin Title » ", 9}, {"Top Uploaders in files", 3}},
                            {},
                        });

  // Built from the defaults with two fields changed, so that the comparison also notices a change
  // to another field. Sub-bulletin 3 is element 2.
  ConfigRecord expected = DefaultConfig();
  expected.UsersToList[2] = 21;
  expected.Title[2].Assign("Top Uploaders in files");
  EXPECT_EQ(Config, expected);
}

enum class Question { Users, Header, Colour };

TEST_F(SetupDialogsTest, NumberAnswersAreCheckedAgainstTheirRange) {
  struct Case {
    Question Asked;
    std::string Typed;  ///< the answers, each ended by Enter, until one is taken
    std::uint8_t Stored;
    int Beeps;
  };
  // A leading $ marks a hexadecimal number: "$15" is 21 and taken, "$16" is 22 and refused. Text
  // after a blank is ignored, so "12 99" gives 12, but "12x" is no number. Beeps equals the number
  // of refused answers: "256\r300\r-1\r7" has three before the 7 is taken.
  const Case cases[] = {
      {Question::Users, "10", 10, 0},
      {Question::Users, "0", 0, 0},
      {Question::Users, "21", 21, 0},
      {Question::Users, "22\r5", 5, 1},
      {Question::Users, "256\r300\r-1\r7", 7, 3},
      {Question::Users, "many\r12 99", 12, 1},
      {Question::Users, "+3", 3, 0},
      {Question::Users, "$15", 21, 0},
      {Question::Users, "$16\r$0", 0, 1},
      {Question::Header, "1", 1, 0},
      {Question::Header, "10", 10, 0},
      {Question::Header, "0\r11\r4", 4, 2},
      {Question::Header, "ten\r$A", 10, 1},
      {Question::Header, "-1\r+2", 2, 1},
      {Question::Colour, "0", 0, 0},
      {Question::Colour, "255", 255, 0},
      {Question::Colour, "$FF", 255, 0},
      {Question::Colour, "$ff", 255, 0},
      {Question::Colour, "256\r$100\r-1\r31", 31, 3},
      {Question::Colour, "abc\r12x\r$\r137 blink", 137, 3},
      {Question::Colour, "-0", 0, 0},
  };
  // Config carries over from case to case, which does not blur the results, as each case checks a
  // field it has just answered.
  for (const Case& c : cases) {
    switch (c.Asked) {
      case Question::Users:
        // 7 is the last sub-bulletin, so its answer must land in element 6.
        EditSub(7, c.Typed + "\rT\r");
        EXPECT_EQ(Config.UsersToList[6], c.Stored) << c.Typed;
        break;
      case Question::Header:
        // The x answers the path and the four 7s the colours, so that the dialog reaches its end.
        EditGlobal("x\r" + c.Typed + "\r7\r7\r7\r7\r");
        EXPECT_EQ(Config.HeaderNumber, c.Stored) << c.Typed;
        break;
      case Question::Colour:
        // The answer under test is the second of the four colours. The 7 behind it must land in
        // DotsColor, which shows that refused answers did not shift the later questions.
        EditGlobal("x\r1\r7\r" + c.Typed + "\r7\r7\r");
        EXPECT_EQ(Config.NameColor, c.Stored) << c.Typed;
        EXPECT_EQ(Config.DotsColor, 7) << "the dialog goes on after " << c.Typed;
        break;
    }
    EXPECT_EQ(Beeps(), c.Beeps) << c.Typed;
  }
}

TEST_F(SetupDialogsTest, ARefusedNumberIsErasedAndAskedAgainOnItsRow) {
  // 300 is over 255, so the keys run out while the NAME question waits for a second answer.
  const ScreenPage& screen = GlobalScreenWaitingAfter("x\r1\r7\r300\r");
  // The sample line and its heading take rows 1 to 3, so the comparison starts at row 4.
  ExpectRows(screen, {"Enter the RANK  Color Attribute [0-255] » 7",
                      "Enter the NAME  Color Attribute [0-255] »", ""},
             4);
  // The question is 42 cells long, which puts the cursor in column 43, where the erased 300 began.
  EXPECT_EQ(Session->Backend.PresentedColumn, 43);
  EXPECT_EQ(Session->Backend.PresentedRow, 5);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(SetupDialogsTest, TextAnswersStopAtTheirFieldsWidth) {
  const std::string title30 = "Top uploaders of the old board";
  const std::string path40 = "d:\\renegade\\boards\\old_board\\renegade.da";
  // The cases below depend on texts that fill their fields exactly, so the literals are measured
  // first.
  ASSERT_EQ(title30.size(), 30u);
  ASSERT_EQ(path40.size(), 40u);
  struct Case {
    std::string Typed;
    std::string Shown;
    int Beeps;
  };
  // Characters past the 30th are dropped one by one with a beep each: five exclamation marks give
  // five beeps, and Enter then takes the 30 that fitted.
  for (const Case& c : {Case{title30, title30, 0}, Case{title30 + "!!!!!", title30, 5},
                        Case{"top posters", "top posters", 0}}) {
    const ScreenPage& screen = EditSub(2, "5\r" + c.Typed + "\r");
    ExpectRows(screen, {"Enter Sub Bulletin Title » " + c.Shown}, 3);
    EXPECT_EQ(Config.Title[1].View(), c.Shown) << "the title keeps its case";
    EXPECT_EQ(Beeps(), c.Beeps) << c.Typed;
  }
  for (const Case& c : {Case{path40, path40, 0}, Case{path40 + "at", path40, 2}}) {
    EditGlobal(c.Typed + "\r1\r2\r10\r8\r15\r");
    // Expected in upper case, unlike the title: the path is converted when it is stored.
    EXPECT_EQ(Config.RenegadePath.View(), UpperCase(c.Shown));
    EXPECT_EQ(Beeps(), c.Beeps) << c.Typed;
  }
  // Without the Enter the path is still being typed, so the screen shows its 40 characters in
  // lower case.
  const ScreenPage& screen = GlobalScreenWaitingAfter(path40 + "at");
  ExpectRows(screen, {"» " + path40}, 3);
}

// The path can never be empty: an empty answer keeps it. A title may be emptied.
TEST_F(SetupDialogsTest, AnEmptyAnswerKeepsThePathButEmptiesATitle) {
  struct Case {
    std::string Path, Title;
    std::string StoredPath, StoredTitle;
  };
  const Case cases[] = {
      {"", "", "C:\\RG\\RENEGADE.DAT", ""},
      {"e:\\new.dat", "new title", "E:\\NEW.DAT", "new title"},
  };
  for (const Case& c : cases) {
    // Set again for each case, because the case before has changed both texts.
    Config.RenegadePath.Assign("C:\\RG\\RENEGADE.DAT");
    Config.Title[3].Assign("Old title");
    EditSub(4, "5\r" + c.Title + "\r");
    EXPECT_EQ(Config.Title[3].View(), c.StoredTitle);
    EditGlobal(c.Path + "\r1\r2\r10\r8\r15\r");
    EXPECT_EQ(Config.RenegadePath.View(), c.StoredPath);
  }
}

TEST_F(SetupDialogsTest, AVisitAnsweredAsStoredChangesNoByte) {
  // Lower case, as another tool may have stored it: kept, not upper-cased.
  Config.RenegadePath.Assign("c:\\rg\\renegade.dat");
  // The path has 18 characters, so this byte lies behind them and View does not show it; storing
  // the kept path again could overwrite it.
  Config.RenegadePath.Chars[39] = 'J';  // a byte after the characters, meaningless but kept
  const ConfigRecord before = Config;
  // Enter alone keeps the path, and the numbers repeat the default header and colours.
  EditGlobal("\r1\r2\r10\r8\r15\r");
  // Compares the encoded records, since the test is about bytes and not about texts that read the
  // same.
  EXPECT_EQ(EncodeConfig(Config), EncodeConfig(before));
}

TEST_F(SetupDialogsTest, EnterOnAnEmptyLineKeepsTheUsersQuestionOpen) {
  const ScreenPage& screen = EditSub(1, "\r12\rT\r");
  // The empty Enter is not taken as 0: the cursor drops a row and 12 is read there, which moves
  // the title question from row 3 to row 4.
  ExpectRows(screen, {"Enter # of Users to list for this Bulletin »", "12", "",
                      "Enter Sub Bulletin Title » T"});
  EXPECT_EQ(Config.UsersToList[0], 12);
}

TEST_F(SetupDialogsTest, GlobalPathQuestion) {
  // The keys stop inside the path, so the typed part stands in the answer attribute and still in
  // lower case.
  const ScreenPage& screen = GlobalScreenWaitingAfter("c:\\bbs\\ren");
  ExpectRowRuns(screen, {
                            {{"Enter your RENEGADE Path-Name, Including filename.", 9}},
                            {{"Example : 'C:\\BBS\\RENEGADE.DAT'", 9}},
                            {{"» ", 9}, {"c:\\bbs\\ren", 3}},
                            {},
                        });
}

TEST_F(SetupDialogsTest, HeaderQuestionStandsOnTheStoredPicture) {
  const ScreenPage& screen = GlobalScreenWaitingAfter("x\r4");

  // A copy, so that the prompt and the answer can be laid over it; comparing the whole page then
  // shows that the question disturbs no other cell of the picture.
  ScreenPage expected = HeaderSampleScreen();
  // Converted to code page 437 so that » is a single byte and each char of the prompt fills one
  // cell.
  const std::string prompt = Cp437("Choose Header Number » ");
  int cell = ScreenPage::CellIndex(24, 1);
  for (char ch : prompt) expected.SetCell(cell++, static_cast<std::uint8_t>(ch), 9);
  expected.SetCell(cell, '4', 3);
  EXPECT_EQ(screen, expected);
  // The 23 cells of the prompt and the 4 fill columns 1 to 24, so the cursor waits in 25.
  EXPECT_EQ(Session->Backend.PresentedColumn, 25);
  EXPECT_EQ(Session->Backend.PresentedRow, 24);
}

TEST_F(SetupDialogsTest, SampleLineShowsTheColoursStoredBeforeThisVisit) {
  // Path, header 3, then the colours 1, 14, 44 and $0F, with a refused 300 before the 44.
  const ScreenPage& first = EditGlobal("c:\\bbs\\renegade.dat\r3\r1\r14\r300\r44\r$0F\r");

  // Row 6 shows 44 where 300 was erased, and row 7 keeps $0F as it was typed although 15 is
  // stored.
  ExpectRows(first, {
                        "This is a sample Bulletin Line :",
                        "1.  USER" + Dots + "100",
                        "",
                        "Enter the RANK  Color Attribute [0-255] » 1",
                        "Enter the NAME  Color Attribute [0-255] » 14",
                        "Enter the POINT Color Attribute [0-255] » 44",
                        "Enter the SCORE Color Attribute [0-255] » $0F",
                        "",
                    });
  EXPECT_TRUE(HasRun(first, 1, 1, "This is a sample Bulletin Line : ", 9));
  // The sample was drawn before the questions, so it has the default colours 2, 10, 8 and 15 and
  // not the ones typed below it.
  EXPECT_TRUE(HasRun(first, 2, 1, "1.  ", 2));
  EXPECT_TRUE(HasRun(first, 2, 5, "USER", 10));
  EXPECT_TRUE(HasRun(first, 2, 9, Dots, 8));
  EXPECT_TRUE(HasRun(first, 2, 43, "100", 15));
  EXPECT_TRUE(HasRun(first, 4, 1, "Enter the RANK  Color Attribute [0-255] » ", 9));
  EXPECT_TRUE(HasRun(first, 4, 43, "1", 3));
  EXPECT_TRUE(HasRun(first, 7, 1, "Enter the SCORE Color Attribute [0-255] » ", 9));

  ConfigRecord expected = DefaultConfig();
  expected.RenegadePath.Assign("C:\\BBS\\RENEGADE.DAT");
  expected.HeaderNumber = 3;
  expected.RankColor = 1;
  expected.NameColor = 14;
  expected.DotsColor = 44;
  expected.ValueColor = 15;
  EXPECT_EQ(Config, expected);

  // The second visit's sample must show 1, 14, 44 and 15 from the first visit, not the 2s typed
  // now.
  const ScreenPage& second = EditGlobal("p\r1\r2\r2\r2\r2\r");
  EXPECT_TRUE(HasRun(second, 2, 1, "1.  ", 1));
  EXPECT_TRUE(HasRun(second, 2, 5, "USER", 14));
  EXPECT_TRUE(HasRun(second, 2, 9, Dots, 44));
  EXPECT_TRUE(HasRun(second, 2, 43, "100", 15));
}

}  // namespace
