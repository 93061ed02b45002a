/*
 * Converts between dates and a day count that starts at 1 January of year 1, using truncated month
 * and year lengths with a leap-year correction. It also builds the fixed-width date and clock
 * texts. Text dates are padded and split into month, day and year fields before they reach the
 * day-number arithmetic, and each clock text reads one CurrentLocalTime snapshot.
 */
#include "runtime/calendar.h"

#include <cmath>
#include <ctime>

#include "runtime/text.h"

namespace kald {

namespace {

// The calendar's arithmetic cuts off fractions (toward zero).
double Int(double x) {
  return std::trunc(x);
}

// n in width digits with leading zeros.
std::string ZeroPadded(int n, int width) {
  std::string text = IntToStr(n, width);
  for (char& c : text)
    if (c == ' ') c = '0';
  return text;
}

std::string TwoDigits(int n) {
  return ZeroPadded(n, 2);
}

}  // namespace

LocalTime CurrentLocalTime() {
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  LocalTime time;
  time.year = local.tm_year + 1900;
  time.month = local.tm_mon + 1;
  time.day = local.tm_mday;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  time.second = local.tm_sec;
  // Seconds and nanoseconds come from the same timespec, so the hundredths (0..99) belong to the
  // second read above.
  time.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  return time;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int32_t DateToDayNumber(const Date& date) {
  // For 1 March of year 1: Int(-30) + Int(91.71) + 1 = 62. Taking 1 off for February and 1 more in
  // a non-leap year gives 60, which follows January's 31 and February's 28 days.
  double n = Int(365.25 * date.year - 395.25) + Int(30.57 * date.month) + date.day;
  if (date.month > 2) {
    n -= 1;
    if (!IsLeapYear(date.year)) n -= 1;
  }
  return static_cast<std::int32_t>(n);
}

std::int32_t DateToDayNumber(std::string_view text, const LocalTime& today) {
  std::string digits(text);
  while (digits.size() > 6 && digits.back() == ' ')
    digits.pop_back();
  if (digits.size() <= 6) {
    // A two-digit year: the century of today's year goes in front of it.
    digits.resize(6, ' ');
    // For "070496" and a today.year of 2024, the inserted "20" gives "07042096": month 7, day 4,
    // year 2096.
    digits.insert(4, TwoDigits(today.year / 100 % 100));
  }
  for (char& c : digits)
    if (c == ' ') c = '0';
  // Fields of up to 2, 2 and 4 digits keep every value well inside the arithmetic's range.
  Date date;
  date.month = StrToInt(digits.substr(0, 2));
  date.day = StrToInt(digits.substr(2, 2));
  date.year = StrToInt(digits.substr(4, 4));
  if (date.day == 0) date.day = 1;
  return DateToDayNumber(date);
}

std::int32_t DateToDayNumber(std::string_view text) {
  return DateToDayNumber(text, CurrentLocalTime());
}

Date DayNumberToDate(std::int32_t n) {
  // Day numbers below 1 (wild host values) make no date: they give the calendar's first day.
  if (n < 1) n = 1;
  Date date;
  int y = static_cast<int>(std::trunc(n / 365.26)) + 1;
  double r = Int(n + Int(395.25 - 365.25 * y));
  const int a = IsLeapYear(y) ? 1 : 2;
  // Day 60 in year 1: r = 60 + 30 = 90, which is past 89, so r becomes 92. That gives m = 3 and
  // day 92 - 91 = 1, which is 1 March.
  if (r > 91 - a) r += a;
  int m = static_cast<int>(std::trunc(r / 30.57));
  date.day = static_cast<int>(std::trunc(r - Int(m * 30.57)));
  // When the year estimate from n / 365.26 falls short, r runs past December, and month 13 is
  // carried into January of the next year.
  if (m > 12) {
    m = 1;
    ++y;
  }
  date.month = m;
  date.year = y;
  return date;
}

void DayNumberToDate(std::int32_t n, int& day, int& month, int& year) {
  const Date date = DayNumberToDate(n);
  day = date.day;
  month = date.month;
  year = date.year;
}

int DayOfWeek(std::int32_t n) {
  // Floored remainder, so that day numbers below 1 still give 1..7.
  const std::int64_t r = (static_cast<std::int64_t>(n) - 1) % 7;
  // Day 0: (0 - 1) % 7 is -1, which is lifted to 6, giving 7.
  return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

std::string TodayText(const LocalTime& now) {
  return TwoDigits(now.month) + TwoDigits(now.day) + ZeroPadded(now.year, 4);
}

std::string TodayText() {
  return TodayText(CurrentLocalTime());
}

std::string NowText(const LocalTime& now) {
  return TwoDigits(now.hour) + TwoDigits(now.minute) + TwoDigits(now.second) +
         TwoDigits(now.hundredths);
}

std::string NowText() {
  return NowText(CurrentLocalTime());
}

std::string FormatTime(int flags, std::string_view text) {
  auto field = [text](std::size_t index) {
    return index * 2 < text.size() ? std::string(text.substr(index * 2, 2)) : std::string();
  };
  int hour = StrToInt(field(0));
  const std::string_view suffix = hour < 12 ? " am" : " pm";
  // The suffix is chosen from the 24-hour value first. Then 13 becomes 1 and 23 becomes 11, while
  // 0 and 12 stay as they are.
  if ((flags & timeflag::kTwelveHour) && hour > 12) hour = hour % 13 + 1;
  std::string result;
  if (flags & timeflag::kHour) result += IntToStr(hour, 2);
  if (flags & timeflag::kMinutes) result += kTimeSeparator + field(1);
  if (flags & timeflag::kSeconds) result += kTimeSeparator + field(2);
  if (flags & timeflag::kHundredths) result += kDecimalSeparator + field(3);
  if (flags & timeflag::kAmPm) result += suffix;
  // With the hour flag off, the first field would start with its separator: kMinutes | kSeconds on
  // "00051700" gives "05:17".
  if (!result.empty() && (result.front() == kTimeSeparator || result.front() == kDecimalSeparator))
    result.erase(0, 1);
  return result;
}

}  // namespace kald
