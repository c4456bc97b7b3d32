// The periods and names of RANKORA.INI through the editor: the dialog's screens, what it takes
// and refuses, and the file saved with Q, which keeps what the sysop wrote around the settings.
#include "editor/PeriodDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/ConfigFile.h"
#include "editor/ConfigEditor.h"
#include "testing/EditorTesting.h"
#include "testing/MemoryFileSystem.h"

namespace {

// Keeps the files and the last session between calls to Run, so a test can look at the beeps and
// the saved file afterwards, or run the editor again over what the first run left.
class PeriodDialogTest : public ::testing::Test {
 protected:
  /// The editor from the main menu on keys that end with its Q, over RANKORA.INI as it stands.
  EditorResult Run(std::string_view keys) {
    // Cleared so that nothing edited in an earlier Run is carried into this one.
    Ini = RankoraIni{};
    // A missing file has to load as Ok too: one test runs without any RANKORA.INI.
    EXPECT_TRUE(LoadIni(Files, Ini).Ok());
    Session = std::make_unique<ScriptedConsole>(keys);
    return RunConfigEditor(Session->Con, Config, Files, &Ini);
  }
  // Refers into Session, so the reference must not be kept across another Run.
  const ScreenPage& Screen() const { return Session->Backend.PresentedScreen; }

  ConfigRecord Config = DefaultConfig();
  MemoryFileSystem Files;
  RankoraIni Ini;
  std::unique_ptr<ScriptedConsole> Session;
};

// Calls the dialog directly with no keys at all: its first read throws InputEnded, and the page
// presented by then is the complete menu with its prompt.
TEST_F(PeriodDialogTest, TheMenuListsEachBulletinsPeriodAndTheNames) {
  IniSettings settings;
  // Days with a label, days without one, and the untouched periods cover the three forms the label
  // column can take.
  settings.Periods[0] = {7, "this week"};
  settings.Periods[2] = {30, ""};
  settings.Excluded = {"GUEST", "Sysop Alt"};
  ScriptedConsole session("");
  EXPECT_THROW(EditPeriodSettings(session.Con, settings), InputEnded);
  const ScreenPage& page = session.Backend.PresentedScreen;
  ExpectRows(page, {
                       "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄",
                       "   Rankora - Periods and Names",
                       "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀",
                       "",
                       " # : Days : Label after the titles",
                       "===:======:========================",
                       "",
                       "[1]  7     this week",
                       "[2]  all   -",
                       "[3]  30    (last 30 days)",
                       "[4]  all   -",
                       "[5]  all   -",
                       "[6]  all   -",
                       "[7]  all   -",
                       "",
                       "[E]  Names left out: 2",
                       "[Q]  Quit to Main.",
                       "",
                       "Enter your choice »",
                   });
  // The rows above compare text alone, so the attribute is probed here: 3 on a menu row, 9 on the
  // prompt.
  EXPECT_TRUE(HasRun(page, 8, 1, "[1]  7", 3));
  EXPECT_TRUE(HasRun(page, 19, 1, "Enter your choice » ", 9));
}

TEST_F(PeriodDialogTest, NothingChangedWritesNoRankoraIni) {
  // p opens the dialog, the first q leaves it and the second ends the main menu with a save, which
  // writes the configuration but creates no RANKORA.INI for unchanged settings.
  ASSERT_EQ(Run("pqq").ExitCode, 0);
  EXPECT_TRUE(Files.HasFile(ConfigFileName));
  EXPECT_FALSE(Files.HasFile(IniFileName));
}

TEST_F(PeriodDialogTest, ARoundTripKeepsCommentsUnknownKeysAndDamagedLines) {
  // Mixes lines the dialog edits with lines it must leave alone: comments behind values, an
  // unknown key, a section of the sysop's own and a line that is no setting.
  const std::string before =
      "; Rankora's settings, by hand\r\n"
      "[Bulletin 1]   ; the week\r\n"
      "Period = 7     ; days\r\n"
      "Colour=12\r\n"
      "\r\n"
      "[Mine]\r\n"
      "anything=goes\r\n"
      "[Rankora]\r\n"
      "Exclude=GUEST\r\n"
      "Exclude=Old Alt\r\n"
      "broken line\r\n";
  Files.AddFile(IniFileName, before);
  // Bulletin 1 to 14 days with a label; bulletin 4 to 30 days; Old Alt removed (in another
  // case), New One added.
  ASSERT_EQ(Run("p1"
                "14\r"
                "two weeks\r"
                "4"
                "30\r"
                "\r"
                "e"
                "old alt\r"
                "New One\r"
                "\r"
                "qq")
                .ExitCode,
            0);
  // Changes go in where they belong: 14 takes the blank before the 7, so the comment keeps its
  // column; the label follows the last line of its section, ahead of the blank line; New One
  // follows GUEST; and bulletin 4, which had no section, gets one at the end.
  EXPECT_EQ(Files.Bytes(IniFileName),
            "; Rankora's settings, by hand\r\n"
            "[Bulletin 1]   ; the week\r\n"
            "Period =14     ; days\r\n"
            "Colour=12\r\n"
            "PeriodLabel=two weeks\r\n"
            "\r\n"
            "[Mine]\r\n"
            "anything=goes\r\n"
            "[Rankora]\r\n"
            "Exclude=GUEST\r\n"
            "Exclude=New One\r\n"
            "broken line\r\n"
            "\r\n"
            "[Bulletin 4]\r\n"
            "Period=30\r\n");
  RankoraIni back;
  ASSERT_TRUE(LoadIni(Files, back).Ok());
  EXPECT_EQ(back.Settings.Periods[0], (BulletinPeriod{14, "two weeks"}));
  // Enter alone at the label is saved as no label at all, not as the text "(last 30 days)".
  EXPECT_EQ(back.Settings.Periods[3], (BulletinPeriod{30, ""}));
  EXPECT_EQ(back.Settings.Excluded, (std::vector<std::string>{"GUEST", "New One"}));
}

TEST_F(PeriodDialogTest, AnswersOutOfRangeOrThatALineCannotHoldAreRefusedWithABeep) {
  Files.AddFile(IniFileName, "[Bulletin 2]\nPeriod=7\nPeriodLabel=week\n");
  // 367 days is asked again, 9 taken; a label that would start a comment keeps the old one; a
  // name stops at 36 characters, the 37th beeps.
  ASSERT_EQ(Run("p2" "367\r" "9\r" "a ;b\r" "e" + std::string(37, 'x') + "\r\r" "qq").ExitCode,
            0);
  // One beep each for 367, for the label and for the 37th x. The first Enter after the x's takes
  // the 36 that fitted, the second ends the list of names.
  EXPECT_EQ(Session->Backend.BeepCount, 3);
  RankoraIni back;
  ASSERT_TRUE(LoadIni(Files, back).Ok());
  EXPECT_EQ(back.Settings.Periods[1], (BulletinPeriod{9, "week"}));
  EXPECT_EQ(back.Settings.Excluded, std::vector<std::string>{std::string(36, 'x')});
}

TEST_F(PeriodDialogTest, AReadOnlyRankoraIniStopsOnlyASaveThatChangesIt) {
  Files.AddFile(IniFileName, "[Bulletin 2]\nPeriod=7\n", /*readOnly=*/true);
  // A save with nothing to change has no need to write the read-only file, so the editor still
  // ends with 0.
  EXPECT_EQ(Run("q").ExitCode, 0);
  const EditorResult changed =
      Run("p2"
          "8\r"
          "\r"
          "qq");
  EXPECT_EQ(changed.ExitCode, 1);
  EXPECT_NE(changed.Message.find("RANKORA.INI: it is read-only"), std::string::npos)
      << changed.Message;
  // Period stays 7 on disk although 8 was taken in memory.
  EXPECT_EQ(Files.Bytes(IniFileName), "[Bulletin 2]\nPeriod=7\n");
}

}  // namespace
