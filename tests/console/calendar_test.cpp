/*
 * Checks the calendar routines: the leap-year rule, conversion between a Date and a running day
 * number in both directions, weekday numbering, reading of compact date texts against a LocalTime,
 * and time formatting under several flag values. The round-trip test walks every day from 1902
 * through 2100 and requires consecutive numbers, so any gap or repeat fails at the exact date it
 * prints. Other tests pin down what happens past that span and for zero, negative and extreme day
 * numbers.
 */
#include "runtime/calendar.h"

#include <gtest/gtest.h>

namespace kald {
namespace {

// Keeps its own month lengths so the walk's bounds do not depend on the code under test. February
// gives 29 only when IsLeapYear agrees, and month must be 1..12 for the table index to stay inside
// the array.
int DaysIn(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

TEST(Calendar, LeapYears) {
  // Covers each branch of the Gregorian rule: divisible by four, by 400, by 100 but not 400, and
  // not by four.
  EXPECT_TRUE(IsLeapYear(1996));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(1995));
}

TEST(Calendar, EveryDateFrom1902To2100RoundTripsOnConsecutiveDays) {
  // Starts one day before the walk, so the first day of 1902 must come exactly one number after
  // it.
  std::int32_t previous = DateToDayNumber(Date{31, 12, 1901});
  for (int year = 1902; year <= 2100; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysIn(month, year); ++day) {
        const Date date{day, month, year};
        const std::int32_t n = DateToDayNumber(date);
        // ASSERT rather than EXPECT stops at the first bad date instead of reporting tens of
        // thousands of failures.
        ASSERT_EQ(DayNumberToDate(n), date) << day << "." << month << "." << year;
        ASSERT_EQ(n, previous + 1) << day << "." << month << "." << year;
        previous = n;
      }
    }
  }
}

TEST(Calendar, OutsideTheRangeSomeDatesDoNotRoundTrip) {
  // Outside the walked span a round trip is not required, and these checks record that some dates
  // just before and just after it come back different.
  EXPECT_NE(DayNumberToDate(DateToDayNumber(Date{1, 1, 1901})), (Date{1, 1, 1901}));
  bool early2101Fails = false;
  // Only one of the first five days has to fail, not each of them.
  for (int day = 1; day <= 5; ++day)
    early2101Fails |= DayNumberToDate(DateToDayNumber(Date{day, 1, 2101})) != Date{day, 1, 2101};
  EXPECT_TRUE(early2101Fails);
}

TEST(Calendar, KnownDaysAndWeekdays) {
  const std::int32_t newYear1995 = DateToDayNumber(Date{1, 1, 1995});
  EXPECT_EQ(DayNumberToDate(newYear1995), (Date{1, 1, 1995}));
  EXPECT_EQ(DayOfWeek(newYear1995), 1);                         // Sunday
  EXPECT_EQ(DayOfWeek(DateToDayNumber(Date{14, 3, 1996})), 5);  // Thursday
  EXPECT_EQ(DayOfWeek(DateToDayNumber(Date{1, 1, 2000})), 7);   // Saturday
  // The day after the end of February is one number later in both a leap and a common year, so
  // February's length is counted correctly on both paths.
  EXPECT_EQ(DateToDayNumber(Date{1, 3, 1996}) - DateToDayNumber(Date{29, 2, 1996}), 1);
  EXPECT_EQ(DateToDayNumber(Date{1, 3, 1995}) - DateToDayNumber(Date{28, 2, 1995}), 1);
  // Fixes the origin: the first day of year 1 is day number 1.
  EXPECT_EQ(DateToDayNumber(Date{1, 1, 1}), 1);
}

TEST(Calendar, WildDayNumbersStillMakeADate) {
  // Zero, negative numbers and INT32_MIN all clamp to the first day of year 1, yet DayOfWeek must
  // still answer inside 1..7 for them.
  for (std::int32_t n : {0, -1, -365, -32768, INT32_MIN}) {
    EXPECT_EQ(DayNumberToDate(n), (Date{1, 1, 1})) << n;
    const int weekday = DayOfWeek(n);
    EXPECT_GE(weekday, 1) << n;
    EXPECT_LE(weekday, 7) << n;
  }
  // Day 0 gives 7 and day -6 gives 1, so the weekday cycle continues below the origin rather than
  // being clamped like the date.
  EXPECT_EQ(DayOfWeek(0), 7);
  EXPECT_EQ(DayOfWeek(-6), 1);
  int day = 0, month = 0, year = 0;
  // The three-int overload fills its arguments, and at INT32_MAX the year must not overflow into a
  // small or negative value.
  DayNumberToDate(INT32_MAX, day, month, year);
  EXPECT_GT(year, 5'000'000);
}

TEST(Calendar, DateTexts) {
  // Only the year of today matters here, because it decides the century of two-digit years.
  LocalTime today;
  today.year = 1996;
  // Texts are month, day, year: eight digits carry a full year, and six digits carry a two-digit
  // year.
  EXPECT_EQ(DateToDayNumber("01011995", today), DateToDayNumber(Date{1, 1, 1995}));
  EXPECT_EQ(DateToDayNumber("010195", today), DateToDayNumber(Date{1, 1, 1995}));
  today.year = 2025;
  // With today in 2025, the two-digit year 96 reads as 2096, not 1996, so the century follows
  // today's year.
  EXPECT_EQ(DateToDayNumber("031496", today), DateToDayNumber(Date{14, 3, 2096}));
  // A blank digit reads as zero, and trailing blanks are ignored.
  EXPECT_EQ(DateToDayNumber("03 41996", today), DateToDayNumber(Date{4, 3, 1996}));
  EXPECT_EQ(DateToDayNumber("01011995   ", today), DateToDayNumber(Date{1, 1, 1995}));
  EXPECT_EQ(DateToDayNumber("03001996", today), DateToDayNumber(Date{1, 3, 1996}));  // day 0
  // Nonsense stays a number.
  DateToDayNumber("", today);
  // These only have to return without crashing, and their values are not checked.
  DateToDayNumber("ab/cd/efgh", today);

  // The first three values come back in TodayText as month, day, year, and the last four appear in
  // NowText as two digits each.
  LocalTime now{1996, 3, 4, 21, 5, 7, 9};
  EXPECT_EQ(TodayText(now), "03041996");
  EXPECT_EQ(NowText(now), "21050709");
  EXPECT_EQ(DateToDayNumber(TodayText(now), now), DateToDayNumber(Date{4, 3, 1996}));
  EXPECT_EQ(TodayText().size(), 8u);
  EXPECT_EQ(NowText().size(), 8u);
}

TEST(Calendar, FormatTime) {
  // Each pair maps a time text (hours, minutes, seconds and a final pair) to its form under flag
  // value 0x37. The final pair never shows in these results, and hour 00 prints as 0.
  const std::pair<const char*, const char*> flags37[] = {
      {"00051700", " 0:05:17 am"}, {"12000000", "12:00:00 pm"}, {"23590000", "11:59:00 pm"},
      {"13000000", " 1:00:00 pm"}, {"09050799", " 9:05:07 am"}, {"11595999", "11:59:59 am"}};
  for (const auto& [text, expected] : flags37)
    EXPECT_EQ(FormatTime(0x37, text), expected) << text;
  EXPECT_EQ(FormatTime(0x0F, "23590042"), "23:59:00.42");  // 24-hour clock
  EXPECT_EQ(FormatTime(0x06, "23590042"), "59:00");        // leading separator dropped
  // Single flag values select single parts: one gives only the final pair, another only the am/pm
  // suffix.
  EXPECT_EQ(FormatTime(0x08, "23590042"), "42");
  EXPECT_EQ(FormatTime(0x10, "23590042"), " pm");
  EXPECT_EQ(FormatTime(0x37, ""), " 0:: am");  // short text, no crash
}

}  // namespace
}  // namespace kald
