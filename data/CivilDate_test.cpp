/*
 * Pins day numbers to known dates, then checks that formatting and parsing undo each other and
 * that malformed or impossible dates are refused.
 */
#include "data/CivilDate.h"

#include <gtest/gtest.h>

namespace {

TEST(CivilDateTest, DaysCountFrom1970AcrossMonthsAndLeapYears) {
  EXPECT_EQ(DayOf(1970, 1, 1), 0);
  EXPECT_EQ(DayOf(2000, 3, 1) - DayOf(2000, 2, 28), 2);  // 2000 is a leap year
  EXPECT_EQ(DayOf(1900, 3, 1) - DayOf(1900, 2, 28), 1);  // 1900 is not
  EXPECT_EQ(DayOf(2027, 1, 1) - DayOf(2026, 12, 25), 7);
  EXPECT_EQ(DayOf(1969, 12, 31), -1);
  // The ends are 0001-01-01 and 9999-12-31, the limits of what ParseIsoDate takes; 11016 is the
  // leap day 2000-02-29, and -1 lies just before the epoch.
  for (std::int32_t day : {-719162, -1, 0, 11016, 20811, 2932896}) {
    EXPECT_EQ(ParseIsoDate(IsoDateText(day)), day) << IsoDateText(day);
  }
  EXPECT_EQ(IsoDateText(DayOf(2026, 12, 24)), "2026-12-24");
}

TEST(CivilDateTest, OnlyWholeValidDatesParse) {
  EXPECT_EQ(ParseIsoDate("2024-02-29"), DayOf(2024, 2, 29));
  EXPECT_EQ(ParseIsoDate("0001-01-01"), DayOf(1, 1, 1));
  for (const char* bad :
       {"", "2023-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-1-01", "26-01-01",
        "2026/01/01", "2026-01-01 ", " 2026-01-01", "0000-01-01", "2026-01-0x", "today"}) {
    EXPECT_FALSE(ParseIsoDate(bad).has_value()) << bad;
  }
}

}  // namespace
