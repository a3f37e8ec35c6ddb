/*
 * Checks the day-number conversions against fixed figures for the two day zeros in use, in both
 * directions, and checks isValidDate around leap years and range limits. Each EdgesBothWays case
 * must give its number from dayNumber and must give back the same year, month and day from
 * dateOfDayNumber.
 */
#include <calendar/DayNumbers.h>

#include <gtest/gtest.h>

namespace kesto::calendar {
namespace {

// With this day zero, 1899-12-31 is day 1 and 1900-01-01 is day 2.
constexpr Ymd kDateZero{1899, 12, 30};
constexpr Ymd kServerZero{1840, 12, 31};

struct Case {
  Ymd date;
  Ymd dayZero;
  std::int64_t number;
};

// Figures checked against a second calendar implementation (Python's datetime).
TEST(DayNumbers, EdgesBothWays) {
  const Case cases[] = {
      {{1899, 12, 30}, kDateZero, 0},      {{1899, 12, 31}, kDateZero, 1},
      {{1899, 12, 29}, kDateZero, -1},     {{1900, 1, 1}, kDateZero, 2},
      {{1900, 2, 28}, kDateZero, 60},      {{1900, 3, 1}, kDateZero, 61},  // 1900 has no 29 February
      {{1970, 1, 1}, kDateZero, 25569},    {{2000, 2, 29}, kDateZero, 36585},
      {{2000, 3, 1}, kDateZero, 36586},    {{9999, 12, 31}, kDateZero, 2958465},
      {{100, 1, 1}, kDateZero, -657434},   {{1800, 1, 1}, kDateZero, -36522},
      {{1, 1, 1}, kDateZero, -693593},     {{1841, 1, 1}, kServerZero, 1},
      {{1840, 12, 30}, kServerZero, -1},   {{1970, 1, 1}, kServerZero, 47117},
      {{2024, 3, 15}, kServerZero, 66914}, {{9999, 12, 31}, kServerZero, 2980013},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" +
                 std::to_string(c.date.day));
    EXPECT_EQ(dayNumber(c.date, c.dayZero), c.number);
    const Ymd back = dateOfDayNumber(c.number, c.dayZero);
    EXPECT_EQ(back.year, c.date.year);
    EXPECT_EQ(back.month, c.date.month);
    EXPECT_EQ(back.day, c.date.day);
  }
}

TEST(DayNumbers, ValidDates) {
  const struct {
    int y, m, d;
    bool valid;
  } cases[] = {
      {2024, 2, 29, true},  {2023, 2, 29, false},  {2000, 2, 29, true}, {1900, 2, 29, false},
      {2100, 2, 29, false}, {1900, 2, 28, true},   {1900, 3, 1, true},  {2024, 4, 31, false},
      {2024, 12, 31, true}, {2024, 13, 1, false},  {2024, 0, 1, false}, {2024, 1, 0, false},
      {2024, 1, 32, false}, {2024, 1, 257, false},  // no wrap into a small day
      {9999, 12, 31, true}, {0, 2, 29, true},      {-4, 2, 29, true},   {40000, 1, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isValidDate(c.y, c.m, c.d), c.valid) << c.y << "-" << c.m << "-" << c.d;
}

}  // namespace
}  // namespace kesto::calendar
