/*
 * Checks the settings text in both directions: ParseIni turns it into settings and warnings, and
 * RenderIni writes wanted settings back over the text that was parsed. Warnings are compared word
 * for word, next to settings that must survive the damage. Two of the rendering tests parse the
 * output again to show that it reads back equal. The last test goes through LoadIni and an
 * in-memory file system.
 */
#include "data/RankoraIni.h"

#include <gtest/gtest.h>

#include "testing/MemoryFileSystem.h"

namespace {

TEST(RankoraIniTest, ReadsSectionsKeysAndCommentsInAnyCaseAndLineEnd) {
  const RankoraIni ini = ParseIni(
      "\xEF\xBB\xBF; Rankora settings\r\n"
      "[Bulletin 1]          ; 1 to 7\r\n"
      "Period=7              ; days\r\n"
      "PeriodLabel = this week ; after each title\n"
      "[ bulletin 3 ]\n"
      "  PERIOD =  30  \n"
      "periodlabel=J\xC3\xBCrgen's month\n"
      "[RANKORA]\n"
      "Exclude=GUEST\n"
      "exclude = Sysop Alt\n"
      "Exclude=A;B\n");
  EXPECT_EQ(ini.Warnings, std::vector<std::string>{});
  EXPECT_EQ(ini.Settings.Periods[0], (BulletinPeriod{7, "this week"}));
  EXPECT_EQ(ini.Settings.Periods[1], BulletinPeriod{});
  EXPECT_EQ(ini.Settings.Periods[2], (BulletinPeriod{30, "J\x81rgen's month"}));  // ü in CP437
  // Exclude adds a name each time it stands, where Period holds one value. A;B keeps its semicolon
  // because no blank comes before it; in the lines above, a blank and a semicolon start a comment.
  EXPECT_EQ(ini.Settings.Excluded, (std::vector<std::string>{"GUEST", "Sysop Alt", "A;B"}));
  EXPECT_EQ(LongestPeriod(ini.Settings), 30);
  EXPECT_EQ(PeriodLabelText(ini.Settings.Periods[0]), "this week");
  EXPECT_EQ(PeriodLabelText({366, ""}), "(last 366 days)");
}

// Each damaged line is one warning naming its line; its setting keeps its default, and the
// lines after it are read as usual.
TEST(RankoraIniTest, EachDamagedLineIsAWarningNamingItsLine) {
  struct Case {
    const char* Line;
    const char* Warning;
  };
  // 366 is the last number of days taken, so 367 and -1 lie just outside. The two labels fail
  // differently: FF cannot occur in UTF-8, while E2 82 AC is a valid euro sign that code page 437
  // lacks.
  const std::vector<Case> cases = {
      {"Period 7", "\"Period 7\" has no '='; ignored"},
      {"Period=", "Period has no value; ignored"},
      {"Period=abc", "Period=abc is not a number of days from 0 to 366; all time is ranked"},
      {"Period=367", "Period=367 is not a number of days from 0 to 366; all time is ranked"},
      {"Period=-1", "Period=-1 is not a number of days from 0 to 366; all time is ranked"},
      {"Period=7d", "Period=7d is not a number of days from 0 to 366; all time is ranked"},
      {"PeriodLabel=\xFF",
       "PeriodLabel is not UTF-8 text of code page 437 characters; the "
       "default is used"},
      {"PeriodLabel=\xE2\x82\xAC",
       "PeriodLabel is not UTF-8 text of code page 437 characters; "
       "the default is used"},
      {"=3", "no key before '='; ignored"},
      {"Colour=3", "unknown key Colour; ignored"},
      {"[Bulletin 8]", "unknown section [Bulletin 8]; its keys are ignored"},
      {"[Bulletin 1", "a section line without its closing ']'; its keys are ignored"},
  };
  for (const Case& c : cases) {
    const RankoraIni ini =
        ParseIni(std::string("[Bulletin 2]\nPeriod=5\n") + c.Line + "\nPeriodLabel=ok\n");
    ASSERT_EQ(ini.Warnings.size(), 1u) << c.Line;
    EXPECT_EQ(ini.Warnings[0], std::string("RANKORA.INI line 3: ") + c.Warning) << c.Line;
    EXPECT_EQ(ini.Settings.Periods[1].Days, 5) << c.Line;
  }
}

TEST(RankoraIniTest, AnUnknownSectionWarnsOnceAndItsKeysAreIgnored) {
  // The line without '=' would be a warning in a known section; here the one for [Colours] covers
  // it.
  const RankoraIni ini = ParseIni("[Colours]\nPeriod=3\nnothing\n[Bulletin 4]\nPeriod=4\n");
  EXPECT_EQ(ini.Warnings,
            std::vector<std::string>{
                "RANKORA.INI line 1: unknown section [Colours]; its keys are ignored"});
  EXPECT_EQ(LongestPeriod(ini.Settings), 4);
}

TEST(RankoraIniTest, OtherDamageKeepsTheRestOfTheFile) {
  // Both texts are too long but fare differently: a name of 37 characters, one above the limit, is
  // dropped whole, and a label of 25 keeps its first 20.
  const RankoraIni ini = ParseIni("Period=3\n[Rankora]\nExclude=\nExclude=" + std::string(37, 'x') +
                                  "\n[Bulletin 1]\nPeriodLabel=" + std::string(25, 'y') + "\n");
  EXPECT_EQ(ini.Warnings,
            (std::vector<std::string>{
                "RANKORA.INI line 1: Period stands before any section; ignored",
                "RANKORA.INI line 3: Exclude has no value; ignored",
                "RANKORA.INI line 4: Exclude=" + std::string(37, 'x') +
                    " is longer than the 36 characters of a user name; ignored",
                "RANKORA.INI line 6: PeriodLabel is longer than 20 characters and is cut"}));
  EXPECT_EQ(ini.Settings.Periods[0].Label, std::string(20, 'y'));
  EXPECT_TRUE(ini.Settings.Excluded.empty());
}

TEST(RankoraIniTest, RenderingTheSameSettingsGivesTheSameBytes) {
  // Uneven blanks, an unknown key and a last line without a line end would show a renderer that
  // tidies what it copies.
  const std::string text =
      "; mine\r\n[Bulletin 1] ; top\r\nPeriod = 7 ; a week\r\nColour=3\r\n\r\n[Other]\r\nx=y\r\n"
      "[Rankora]\r\nExclude=GUEST";
  const RankoraIni ini = ParseIni(text);
  EXPECT_EQ(RenderIni(ini, ini.Settings), text);
  EXPECT_EQ(RenderIni(ParseIni(""), IniSettings{}), "");
}

TEST(RankoraIniTest, ChangedSettingsRewriteTheirLinesAndKeepEverythingElse) {
  const RankoraIni ini = ParseIni(
      "; mine\n[Bulletin 1] ; top\nPeriod = 7 ; a week\nPeriodLabel=week\nColour=3\n\n"
      "[Other]\nx=y\n[Rankora]\nExclude=GUEST\nExclude=Old\n; end\n");
  IniSettings settings = ini.Settings;
  // The 7 becomes 14 in place: the text up to the '=' and the comment with the blank before it are
  // kept. The empty label removes its line.
  settings.Periods[0] = {14, ""};
  // Bulletin 5 has no section yet, so one is added at the end after an empty line, with its label
  // turned back into UTF-8.
  settings.Periods[4] = {30, "m\x81nth"};
  settings.Excluded = {"GUEST", "New One"};
  EXPECT_EQ(RenderIni(ini, settings),
            "; mine\n[Bulletin 1] ; top\nPeriod =14 ; a week\nColour=3\n\n"
            "[Other]\nx=y\n[Rankora]\nExclude=GUEST\nExclude=New One\n; end\n"
            "\n[Bulletin 5]\nPeriod=30\nPeriodLabel=m\xC3\xBCnth\n");
  const RankoraIni back = ParseIni(RenderIni(ini, settings));
  EXPECT_EQ(back.Settings, settings);
  // What the sysop wrote and Rankora does not know is still said, as before the save.
  EXPECT_EQ(back.Warnings,
            (std::vector<std::string>{
                "RANKORA.INI line 4: unknown key Colour; ignored",
                "RANKORA.INI line 6: unknown section [Other]; its keys are ignored"}));
}

// A damaged section line starts a section of its own: what is added to the section before it
// goes above it, where it is read.
TEST(RankoraIniTest, AddedLinesStayInTheirSectionBeforeADamagedOne) {
  const RankoraIni ini = ParseIni("[Bulletin 1]\nPeriod=7\n[Rankora]\nExclude=A\n[Rankora\nx");
  IniSettings settings = ini.Settings;
  settings.Periods[0].Label = "week";
  settings.Excluded.push_back("B");
  const std::string text = RenderIni(ini, settings);
  EXPECT_EQ(
      text,
      "[Bulletin 1]\nPeriod=7\nPeriodLabel=week\n[Rankora]\nExclude=A\nExclude=B\n[Rankora\nx");
  // Exclude=B at the end of the text would fall under the damaged line and be lost here.
  EXPECT_EQ(ParseIni(text).Settings, settings);
}

TEST(RankoraIniTest, ANewFileEndsItsLinesInCrLf) {
  IniSettings settings;
  settings.Periods[1] = {7, ""};
  settings.Excluded = {"GUEST"};
  EXPECT_EQ(RenderIni(ParseIni(""), settings),
            "[Bulletin 2]\r\nPeriod=7\r\n\r\n[Rankora]\r\nExclude=GUEST\r\n");
}

TEST(RankoraIniTest, AMissingFileIsNoErrorAndAnUnreadableOneIs) {
  MemoryFileSystem files;
  RankoraIni ini;
  // A missing file gives Ok as well, so Exists is what tells it from one that was read.
  EXPECT_TRUE(LoadIni(files, ini).Ok());
  EXPECT_FALSE(ini.Exists);
  files.AddFile("RANKORA.INI", "[Bulletin 7]\nPeriod=1\n");
  ASSERT_TRUE(LoadIni(files, ini).Ok());
  EXPECT_TRUE(ini.Exists);
  EXPECT_EQ(ini.Settings.Periods[6].Days, 1);
  files.SetUnreadable("RANKORA.INI", true);
  EXPECT_EQ(LoadIni(files, ini).Status, LoadStatus::Unreadable);
}

}  // namespace
