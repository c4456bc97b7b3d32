// Dates of the history: a day is counted as days since 1970-01-01 in the proleptic Gregorian
// calendar, so that the age of a snapshot is a subtraction whatever the months in between.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

/// The day of year-month-day. REQUIRES: a valid date.
std::int32_t DayOf(int year, int month, int day);
/// "YYYY-MM-DD" (year 0001 to 9999) as a day; nothing when the text is no such date.
std::optional<std::int32_t> ParseIsoDate(std::string_view text);
/// A day as "YYYY-MM-DD".
std::string IsoDateText(std::int32_t day);
/// The local date at time now.
std::int32_t LocalDay(std::time_t now);
