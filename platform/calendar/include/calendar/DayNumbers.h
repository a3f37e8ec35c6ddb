// Days of the proleptic Gregorian calendar as day numbers counted from a day zero of the
// caller's choice (the automation DATE counts from 1899-12-30, the server from 1840-12-31).
// One place for leap years and month lengths, on <chrono>.
#pragma once

#include <chrono>
#include <cstdint>

namespace kesto::calendar {

struct Ymd {
  int year;
  int month;  // 1..12
  int day;    // 1..31
};

// A real day: month 1..12, the day within its month (leap years counted), the year within
// what <chrono> holds (-32767..32767).
inline bool isValidDate(int year, int month, int day) {
  if (year < -32767 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  return std::chrono::year_month_day{std::chrono::year{year},
                                     std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}}
      .ok();
}

inline std::chrono::sys_days toDays(Ymd d) {
  return std::chrono::year_month_day{std::chrono::year{d.year},
                                     std::chrono::month{static_cast<unsigned>(d.month)},
                                     std::chrono::day{static_cast<unsigned>(d.day)}};
}

// Days from dayZero to date: 0 on day zero itself, negative before it. Both valid dates.
inline std::int64_t dayNumber(std::chrono::sys_days date, Ymd dayZero) {
  return (date - toDays(dayZero)).count();
}
inline std::int64_t dayNumber(Ymd date, Ymd dayZero) { return dayNumber(toDays(date), dayZero); }

// The date of a day number; the result's year must lie within -32767..32767.
inline Ymd dateOfDayNumber(std::int64_t number, Ymd dayZero) {
  const std::chrono::year_month_day d{toDays(dayZero) + std::chrono::days{number}};
  return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
          static_cast<int>(static_cast<unsigned>(d.day()))};
}

}  // namespace kesto::calendar
