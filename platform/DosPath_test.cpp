/*
 * Checks the splitting, comparing and joining of names on fixed strings, without touching a disk.
 * Two of the tests loop over a table and add the input to each failure message, so that a failing
 * row can be told from the others.
 */
#include "platform/DosPath.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  const char* Name;
  DosPath Expected;
};

TEST(DosPathTest, SplitsDriveRootAndComponents) {
  const SplitCase cases[] = {
      {"C:\\BBS\\RENEGADE.DAT", {"C:", true, {"BBS", "RENEGADE.DAT"}}},
      {"c:\\rg\\data\\", {"c:", true, {"rg", "data"}}},
      {"C:BBS\\USERS.DAT", {"C:", false, {"BBS", "USERS.DAT"}}},
      {"C:", {"C:", false, {}}},
      {"\\srv\\bbs\\USERS.DAT", {"", true, {"srv", "bbs", "USERS.DAT"}}},
      {"/srv/bbs/USERS.DAT", {"", true, {"srv", "bbs", "USERS.DAT"}}},
      {"RANKORA.CFG", {"", false, {"RANKORA.CFG"}}},
      {"DATA\\\\USERS.DAT", {"", false, {"DATA", "USERS.DAT"}}},
      {"..\\BBS\\X.MSG", {"", false, {"..", "BBS", "X.MSG"}}},
      // Only a letter makes a drive.
      {"1:\\X", {"", false, {"1:", "X"}}},
      // DOS drops the blanks at the end of each name; blanks inside or in front stay.
      {"C:\\BBS \\RENEGADE.DAT  ", {"C:", true, {"BBS", "RENEGADE.DAT"}}},
      {"MY BBS\\   \\ X.MSG", {"", false, {"MY BBS", " X.MSG"}}},
      {"", {"", false, {}}},
  };
  for (const SplitCase& c : cases) {
    // Compares Drive, Rooted and Components at once through the defaulted ==, so a wrong Rooted
    // fails even when the components match.
    EXPECT_EQ(SplitDosPath(c.Name), c.Expected) << c.Name;
  }
}

TEST(DosPathTest, CaseRuleFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(SameNameIgnoringCase("RENEGADE.DAT", "renegade.dat"));
  // SplitDosPath keeps a drive's case as written, so matching drives needs this rule too.
  EXPECT_TRUE(SameNameIgnoringCase("c:", "C:"));
  // The lengths differ, 9 against 8, which settles it before a character is compared.
  EXPECT_FALSE(SameNameIgnoringCase("USERS.DAT", "USERS.DA"));
  EXPECT_FALSE(SameNameIgnoringCase("A\x80", "A\xA0"));  // no folding above 127
  EXPECT_FALSE(SameNameIgnoringCase("[", "{"));          // 0x5B vs 0x7B: not letters
}

TEST(DosPathTest, HostPathsSplitAtTheirLastSlash) {
  struct Case {
    const char* Path;
    const char* Folder;
    const char* Name;
  };
  const Case cases[] = {
      {"C:/BBS/USERS.DAT", "C:/BBS", "USERS.DAT"}, {"RANKORA.CFG", "", "RANKORA.CFG"},
      {"/srv", "/", "srv"},                       {"/srv/bbs/", "/srv/bbs", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const HostPathParts parts = SplitHostPath(c.Path);
    EXPECT_EQ(parts.Folder, c.Folder) << c.Path;
    EXPECT_EQ(parts.Name, c.Name) << c.Path;
    // Only the three rows with a name are joined again; among them "/srv" shows that the root gets
    // no second slash.
    if (*c.Name != '\0') {
      EXPECT_EQ(JoinHostPath(parts.Folder, parts.Name), c.Path) << c.Path;
    }
  }
}

TEST(DosPathTest, Joins) {
  EXPECT_EQ(JoinHostPath("", "RANKORA.CFG"), "RANKORA.CFG");
  EXPECT_EQ(JoinHostPath("/", "srv"), "/srv");
  EXPECT_EQ(JoinHostPath("C:", "BBS"), "C:/BBS");
  // The slash already at the end is not doubled, and a colon in the name has no special meaning
  // here.
  EXPECT_EQ(JoinHostPath("/tmp/x/", "C:"), "/tmp/x/C:");
}

}  // namespace
