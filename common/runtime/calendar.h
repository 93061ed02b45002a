#pragma once

// The day-number calendar, the weekday, and the date and clock texts. Dates are in month, day,
// year order; the time separator is ":" and the decimal separator ".".

#include <cstdint>
#include <string>
#include <string_view>

namespace kald {

// Local wall-clock time, as the message and journal time texts need it.
struct LocalTime {
  int year = 1996, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// The system's local time now.
LocalTime CurrentLocalTime();

struct Date {
  int day = 1, month = 1, year = 1;
  friend bool operator==(const Date&, const Date&) = default;
};

inline constexpr char kTimeSeparator = ':';
inline constexpr char kDecimalSeparator = '.';

bool IsLeapYear(int year);

// Day 1 is 1 January of year 1. Inverse of DayNumberToDate for every date from 1902 to 2100.
std::int32_t DateToDayNumber(const Date& date);
// An 8-digit text "MMDDYYYY" (spaces count as "0"); a text of six characters or fewer has a
// two-digit year that takes its century from today's year.
std::int32_t DateToDayNumber(std::string_view text, const LocalTime& today);
std::int32_t DateToDayNumber(std::string_view text);  // century from CurrentLocalTime()

// Day numbers below 1 give day 1 (1 January of year 1), so wild host values still make a date.
Date DayNumberToDate(std::int32_t n);
void DayNumberToDate(std::int32_t n, int& day, int& month, int& year);

// 1 = Sunday ... 7 = Saturday, for every day number.
int DayOfWeek(std::int32_t n);

// "MMDDYYYY" with leading zeros.
std::string TodayText(const LocalTime& now);
std::string TodayText();
// "HHMMSSCC": hours, minutes, seconds, hundredths, two digits each.
std::string NowText(const LocalTime& now);
std::string NowText();

namespace timeflag {
inline constexpr int kHour = 0x01;
inline constexpr int kMinutes = 0x02;
inline constexpr int kSeconds = 0x04;
inline constexpr int kHundredths = 0x08;
inline constexpr int kAmPm = 0x10;
inline constexpr int kTwelveHour = 0x20;
}  // namespace timeflag

// Formats a NowText text by the flags above: FormatTime(0x37, "00051700") == " 0:05:17 am".
std::string FormatTime(int flags, std::string_view text);

}  // namespace kald
