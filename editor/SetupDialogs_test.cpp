#include "editor/SetupDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/ConfigRecord.h"
#include "testing/EditorTesting.h"
#include "editor/HeaderSampleScreen.h"

namespace {

class SetupDialogsTest : public ::testing::Test {
 protected:
  /// Runs the sub-bulletin dialog for s on keys that answer both questions.
  const ScreenPage& EditSub(int s, std::string_view keys) {
    Start(keys);
    EditSubBulletin(Session->Con, Config, s);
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
    EXPECT_THROW(EditGlobalSettings(Session->Con, Config), InputEnded);
    return Session->Backend.PresentedScreen;
  }
  void Start(std::string_view keys) { Session = std::make_unique<ScriptedConsole>(keys); }
  int Beeps() const { return Session->Backend.BeepCount; }

  ConfigRecord Config = DefaultConfig();
  std::unique_ptr<ScriptedConsole> Session;
};

const std::string Dots(34, '.');

TEST_F(SetupDialogsTest, SubBulletinScreenAndRecord) {
  const ScreenPage& screen = EditSub(3, "25\rTop Uploaders in files\r");

  ExpectRowRuns(screen, {
                            {{"Enter # of Users to list for this Bulletin » ", 9}, {"25", 3}},
                            {},
                            {{"Enter Sub Bulletin Title » ", 9}, {"Top Uploaders in files", 3}},
                            {},
                        });

  ConfigRecord expected = DefaultConfig();
  expected.UsersToList[2] = 25;
  expected.Title[2].Assign("Top Uploaders in files");
  EXPECT_EQ(Config, expected);
}

TEST_F(SetupDialogsTest, SubBulletinAnswersAreStoredAsTheyFit) {
  struct Case {
    std::string Users;
    std::string Title;
    std::uint8_t StoredUsers;
    std::string StoredTitle;
    int Beeps;
  };
  const std::string title35 = "Top uploaders of the whole board!!!";
  const Case cases[] = {
      {"10", "top posters", 10, "top posters", 0},
      {"0", "", 0, "", 0},
      {"256", title35, 0, title35.substr(0, 30), 0},
      {"300", "X", 44, "X", 0},
      {"many", "X", 0, "X", 1},
  };
  for (const Case& c : cases) {
    EditSub(7, c.Users + "\r" + c.Title + "\r");
    EXPECT_EQ(Config.UsersToList[6], c.StoredUsers) << c.Users;
    EXPECT_EQ(Config.Title[6].View(), c.StoredTitle) << c.Title;
    EXPECT_EQ(Beeps(), c.Beeps) << c.Users;
  }
}

TEST_F(SetupDialogsTest, EnterOnAnEmptyLineKeepsTheUsersQuestionOpen) {
  const ScreenPage& screen = EditSub(1, "\r12\rT\r");
  ExpectRows(screen, {"Enter # of Users to list for this Bulletin »", "12", "",
                      "Enter Sub Bulletin Title » T"});
  EXPECT_EQ(Config.UsersToList[0], 12);
}

TEST_F(SetupDialogsTest, GlobalPathQuestion) {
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

  ScreenPage expected = HeaderSampleScreen();
  const std::string prompt = Cp437("Choose Header Number » ");
  int cell = ScreenPage::CellIndex(24, 1);
  for (char ch : prompt) expected.SetCell(cell++, static_cast<std::uint8_t>(ch), 9);
  expected.SetCell(cell, '4', 3);
  EXPECT_EQ(screen, expected);
  EXPECT_EQ(Session->Backend.PresentedColumn, 25);
  EXPECT_EQ(Session->Backend.PresentedRow, 24);
}

TEST_F(SetupDialogsTest, SampleLineShowsTheColoursStoredBeforeThisVisit) {
  const ScreenPage& first = EditGlobal("c:\\bbs\\renegade.dat\r3\r1\r14\r300\r$0F\r");

  ExpectRows(first, {
                        "This is a sample Bulletin Line :",
                        "1.  USER" + Dots + "100",
                        "",
                        "Enter the RANK  Color Attribute [0-255] » 1",
                        "Enter the NAME  Color Attribute [0-255] » 14",
                        "Enter the POINT Color Attribute [0-255] » 300",
                        "Enter the SCORE Color Attribute [0-255] » $0F",
                        "",
                    });
  EXPECT_TRUE(HasRun(first, 1, 1, "This is a sample Bulletin Line : ", 9));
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

  const ScreenPage& second = EditGlobal("p\r1\r2\r2\r2\r2\r");
  EXPECT_TRUE(HasRun(second, 2, 1, "1.  ", 1));
  EXPECT_TRUE(HasRun(second, 2, 5, "USER", 14));
  EXPECT_TRUE(HasRun(second, 2, 9, Dots, 44));
  EXPECT_TRUE(HasRun(second, 2, 43, "100", 15));
}

TEST_F(SetupDialogsTest, GlobalAnswersAreStoredAsTheyFit) {
  const std::string path50 = "d:\\renegade\\boards\\the_old_board\\data\\renegade.dat";
  ASSERT_EQ(path50.size(), 50u);
  struct Case {
    std::string Path;
    std::string Header;
    std::string StoredPath;
    std::uint8_t StoredHeader;
    int Beeps;
  };
  const Case cases[] = {
      {"c:\\bbs\\renegade.dat", "10", "C:\\BBS\\RENEGADE.DAT", 10, 0},
      {path50, "300", "D:\\RENEGADE\\BOARDS\\THE_OLD_BOARD\\DATA\\RE", 44, 0},
      {"", "-1", "", 255, 0},
      {"x", "ten", "X", 0, 1},
  };
  for (const Case& c : cases) {
    EditGlobal(c.Path + "\r" + c.Header + "\r7\r7\r7\r7\r");
    EXPECT_EQ(Config.RenegadePath.View(), c.StoredPath) << c.Path;
    EXPECT_EQ(Config.HeaderNumber, c.StoredHeader) << c.Header;
    EXPECT_EQ(Beeps(), c.Beeps) << c.Header;
  }
}

}  // namespace
