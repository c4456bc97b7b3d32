/*
 * Converts between calendar dates and day numbers with integer arithmetic alone. Both directions
 * split time into eras of 400 years, which have 146097 days each, and number the months from
 * March. Parsing checks the text and its ranges first, then hands over to the same conversion that
 * the local date uses.
 */
#include "data/CivilDate.h"

#include <cstdio>

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : Days[month - 1];
}

}  // namespace

std::int32_t DayOf(int year, int month, int day) {
  // Years begin in March here, so that the leap day is the last day of a year.
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are shifted first: year -1 gives era -1 and
  // yearOfEra 399.
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 moves day 0 to 1970-01-01: that date has era 4 and dayOfEra 135080, and 584388 + 135080
  // - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

std::optional<std::int32_t> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  std::size_t at = 0;
  // The outer ++at steps over the dash after a part.
  for (int p = 0; p < 3; ++p, ++at) {
    for (int i = 0; i < widths[p]; ++i, ++at) {
      const char c = text[at];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  const int year = parts[0], month = parts[1], day = parts[2];
  // The month is checked before DaysInMonth, which indexes its table with it.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    return std::nullopt;
  }
  return DayOf(year, month, day);
}

std::string IsoDateText(std::int32_t day) {
  const int z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int dayOfEra = z - era * 146097;
  // The last term keeps the final day of an era in year 399: for 146096 the sum is 145999, not
  // 146000, which would give 400.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int monthIndex = (5 * dayOfYear + 2) / 153;
  const int dayOfMonth = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const int month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const int year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, dayOfMonth);
  return text;
}

std::int32_t LocalDay(std::time_t now) {
  const std::tm* local = std::localtime(&now);
  if (local == nullptr) return 0;
  return DayOf(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday);
}
