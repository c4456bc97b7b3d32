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
      {"", {"", false, {}}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitDosPath(c.Name), c.Expected) << c.Name;
  }
}

TEST(DosPathTest, CaseRuleFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(SameNameIgnoringCase("RENEGADE.DAT", "renegade.dat"));
  EXPECT_TRUE(SameNameIgnoringCase("c:", "C:"));
  EXPECT_FALSE(SameNameIgnoringCase("USERS.DAT", "USERS.DA"));
  EXPECT_FALSE(SameNameIgnoringCase("A\x80", "A\xA0"));  // no folding above 127
  EXPECT_FALSE(SameNameIgnoringCase("[", "{"));          // 0x5B vs 0x7B: not letters
}

TEST(DosPathTest, SlashesAndJoins) {
  EXPECT_EQ(SlashedPath("C:\\BBS\\RENEGADE.DAT"), "C:/BBS/RENEGADE.DAT");
  EXPECT_EQ(JoinHostPath("", "RANKORA.CFG"), "RANKORA.CFG");
  EXPECT_EQ(JoinHostPath("/", "srv"), "/srv");
  EXPECT_EQ(JoinHostPath("C:", "BBS"), "C:/BBS");
  EXPECT_EQ(JoinHostPath("/tmp/x/", "C:"), "/tmp/x/C:");
}

}  // namespace
