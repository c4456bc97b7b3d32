#include "gen/PeriodLists.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// A board of users named "User n" whose counters grow on the days a fifth of them is active.
class Board {
 public:
  explicit Board(int users) : Users_(static_cast<std::size_t>(users)) {}

  /// One night: every fifth user (a different fifth each day) calls, posts and transfers.
  void NextDay() {
    ++Day_;
    for (std::size_t i = 0; i < Users_.size(); ++i) {
      if ((i + static_cast<std::size_t>(Day_)) % 5 != 0) continue;
      Counters& c = Users_[i];
      c[0] += 100 + static_cast<std::int32_t>(i % 900);
      c[3] += 2;
      c[4] += static_cast<std::int32_t>(i % 4);
      c[5] += 1;
    }
  }

  UserCapture Capture() const {
    UserCapture capture;
    capture.Reserve(Users_.size() + FirstRankedUser);
    for (std::size_t i = 0; i < Users_.size(); ++i) {
      UserRecord user;
      user.Name.Assign("User " + std::to_string(i));
      user.UploadKb = Users_[i][0];
      user.DownloadFiles = Users_[i][3];
      user.Posts = Users_[i][4];
      user.Calls = Users_[i][5];
      capture.Put(i + FirstRankedUser, user, false);
    }
    return capture;
  }

 private:
  std::vector<Counters> Users_;
  int Day_ = 0;
};

// 10,000 users, a fifth changing a day, a 30-day period: the history stays far below 8,000,000
// bytes, keeps the 31 days the period needs, and reads back as it was made.
TEST(PeriodListsTest, AMonthOfTenThousandUsersStaysSmall) {
  Board board(10000);
  ConfigRecord config = DefaultConfig();
  HistoryData history;
  std::vector<std::uint8_t> bytes;
  for (int day = 1; day <= 40; ++day) {
    board.NextDay();
    PeriodOutcome outcome;
    std::string why;
    ASSERT_TRUE(
        RankPeriods(std::move(history), 20000 + day, {30}, board.Capture(), config, outcome, why))
        << why;
    bytes = EncodeHistory(outcome.History);
    ASSERT_TRUE(DecodeHistory(bytes, history, why)) << why;
  }
  EXPECT_LT(bytes.size(), 8'000'000u);
  EXPECT_LT(bytes.size(), 1'200'000u) << "a history of whole snapshots would take about 7 MB";
  EXPECT_EQ(history.Days.size(), 31u);
  EXPECT_EQ(history.Days.front(), 20010);
}

TEST(PeriodListsTest, TheDifferenceCountsFromZeroBelowTheBaselineOrBelowZero) {
  EXPECT_EQ(PeriodValue(15, 10), 5);
  EXPECT_EQ(PeriodValue(10, 10), 0);
  EXPECT_EQ(PeriodValue(3, 50), 3);     // reset by the sysop
  EXPECT_EQ(PeriodValue(10, -50), 10);  // a baseline below 0 is 0
  EXPECT_EQ(PeriodValue(-4, 0), -4);    // never ranked, as in all time
  EXPECT_EQ(PeriodValue(2147483647, 0), 2147483647);
}

}  // namespace
