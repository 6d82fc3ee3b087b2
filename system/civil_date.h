// Days of the civil (proleptic Gregorian) calendar: which dates exist, and
// the day of the week of one. Written once for the plug-in, which checks a
// date before it asks the system to write it, and for the layers that write
// dates themselves.
#pragma once

#include <stdint.h>

inline bool CivilLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Whether year-month-day is a day of the calendar (month 1..12, day 1 to the
// month's last).
inline bool CivilDateExists(int32_t year, int32_t month, int32_t day) {
  constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  return day <= kDays[month - 1] + (month == 2 && CivilLeapYear(year) ? 1 : 0);
}

// Days since 1970-01-01 (negative before it).
inline int64_t CivilDaysSinceEpoch(int32_t year, int32_t month, int32_t day) {
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// 0 Sunday .. 6 Saturday, as SYSTEMTIME's wDayOfWeek counts. 1970-01-01 was
// a Thursday.
inline int32_t CivilDayOfWeek(int32_t year, int32_t month, int32_t day) {
  return static_cast<int32_t>(((CivilDaysSinceEpoch(year, month, day) + 4) % 7 + 7) % 7);
}
