// A bulletin that ranks the last 7 days, through the real binary: a board run on day 1, its
// counters changed, run again on day 8; and a bulletin of all time that RANKORA.INI leaves be.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/Environment.h"
#include "tests/Fixtures.h"

namespace {

/// Runs rankora in folder as if on date (RANKORA_TODAY).
RunResult RunOn(const TempFolder& folder, const std::string& date) {
  // The date is set in this process's own environment, which the child inherits, so the earlier
  // value is kept and put back after the run. The optional tells a variable that was not set from
  // an empty one.
  const std::optional<std::string> before = EnvironmentValue("RANKORA_TODAY");
  SetEnvironment("RANKORA_TODAY", date);
  RunResult result = RunIn(folder.Path(), RankoraBinary(), {});
  SetEnvironment("RANKORA_TODAY", before);
  return result;
}

/// Bulletin 1 lists the posters (E), four lines, header style 5 (plain dashes).
ConfigRecord WeekConfig() {
  ConfigRecord config = FixtureConfig();
  config.HeaderNumber = 5;
  config.Active[0] = 1;
  config.BulletinFilename[0].Assign("WEEK");
  // Bit 5 here goes with index 4 of UsersToList and Title below: the bits of the lists start at 1,
  // the indexes at 0.
  config.Contents[0] = 1 << 5;
  config.UsersToList[4] = 4;
  config.Title[4].Assign("Posters");
  return config;
}

// Dots fill the name up to 40 columns: Bob gets 37, <Nobody> 32. A name longer than 40 would make
// the unsigned subtraction wrap round.
std::string PosterLine(int rank, const std::string& name, int posts) {
  const std::string head = " " + std::to_string(rank) + ". ";
  return "|002" + head + "|010" + name + "|008" + std::string(40 - name.size(), '.') + "|015 " +
         std::to_string(posts) + "\r\n";
}

TEST(PeriodBulletin, OnDay8ItRanksWhatChangedSinceDay1) {
  TempFolder folder;
  WriteBoard(
      folder.Path(), WeekConfig(),
      {{"Alice", 0, 0, 0, 0, 10, 100}, {"Bob", 0, 0, 0, 0, 10, 50}, {"Carol", 0, 0, 0, 0, 1, 1}});
  WriteAll(folder / "RANKORA.INI", "[Bulletin 1]\r\nPeriod=7\r\nPeriodLabel=this week\r\n");
  RunResult day1 = RunOn(folder, "2026-12-01");
  ASSERT_EQ(day1.ExitCode, 0) << day1.Err;
  EXPECT_NE(day1.Out.find("Bulletin 1 (last 7 days): history covers 0 days\n"), std::string::npos)
      << day1.Out;
  // Day 1 has nothing earlier to subtract, so totals such as Alice's 100 posts do not count and
  // even rank 1 is empty.
  const std::string nobody = PosterLine(1, "<Nobody>", 0);
  EXPECT_NE(ReadAll(folder / "MISC" / "WEEK.MSG").find(nobody), std::string::npos);

  // Alice gains 103 - 100 = 3, Bob 70 - 50 = 20, Carol nothing; Dave is new, so all his 9 count.
  // He also takes Carol's old place in the file: matching users by position would give him 9 - 1 =
  // 8.
  WriteAll(folder / "DATA" / "USERS.DAT", UsersFile({{"Alice", 0, 0, 0, 0, 11, 103},
                                                     {"Bob", 0, 0, 0, 0, 12, 70},
                                                     {"Dave", 0, 0, 0, 0, 3, 9},
                                                     {"Carol", 0, 0, 0, 0, 1, 1}}));
  RunResult day8 = RunOn(folder, "2026-12-08");
  ASSERT_EQ(day8.ExitCode, 0) << day8.Err;
  EXPECT_EQ(day8.Err, "");
  EXPECT_EQ(day8.Out.find("history covers"), std::string::npos) << day8.Out;
  // The label joins the title, and the dashes match the width: 17 characters plus two blanks on
  // each side make 21. Carol gained nothing, so rank 4 below is <Nobody>.
  const std::string dashes = "|015" + std::string(21, '-') + "\r\n";
  EXPECT_EQ(ReadAll(folder / "MISC" / "WEEK.MSG"),
            "@7" + dashes + "|031  Posters this week  \r\n" + dashes + "\r\n" +
                PosterLine(1, "Bob", 20) + PosterLine(2, "Dave", 9) + PosterLine(3, "Alice", 3) +
                "|002 4. |010<Nobody>|008" + std::string(32, '.') + "|015 0\r\n");
  EXPECT_TRUE(std::filesystem::exists(folder / "RANKORA.HIS"));
}

TEST(PeriodBulletin, PeriodZeroIsByteForByteARunWithoutRankoraIni) {
  TempFolder without;
  TempFolder with;
  const std::vector<FixtureUser> users = {{"Alice", 9, 0, 0, 0, 10, 100},
                                          {"Bob", 70, 0, 0, 0, 10, 50}};
  ConfigRecord config = WeekConfig();
  config.Contents[0] = 0xFE;  // all seven
  config.UsersToList.fill(2);
  WriteBoard(without.Path(), config, users);
  WriteBoard(with.Path(), config, users);
  // The label is set so that the comparison below fails if a period of 0 still prints it.
  WriteAll(with / "RANKORA.INI", "; all time\n[Bulletin 1]\nPeriod=0\nPeriodLabel=never shown\n");
  const RunResult a = RunOn(without, "2026-12-01");
  const RunResult b = RunOn(with, "2026-12-01");
  ASSERT_EQ(a.ExitCode, 0) << a.Err;
  ASSERT_EQ(b.ExitCode, 0) << b.Err;
  EXPECT_EQ(ReadAll(with / "MISC" / "WEEK.MSG"), ReadAll(without / "MISC" / "WEEK.MSG"));
  EXPECT_FALSE(std::filesystem::exists(with / "RANKORA.HIS"));
  EXPECT_EQ(b.Err, a.Err);  // the same fit warnings, and nothing of RANKORA.INI
}

TEST(PeriodBulletin, ADateThatIsNoDateIsRefused) {
  TempFolder folder;
  WriteBoard(folder.Path(), WeekConfig(), {{"Alice", 0, 0, 0, 0, 10, 100}});
  // Month 13 has the right form, so a check of the digits alone would let it through.
  const RunResult run = RunOn(folder, "2026-13-01");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(Refusal(run), "RANKORA_TODAY=2026-13-01 is not a date of the form YYYY-MM-DD.\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "MISC" / "WEEK.MSG"));
}

}  // namespace
