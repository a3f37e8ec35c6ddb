// Dates as text: "dd.MM.yyyy[ hh:mm:ss]" out; that, "d.M.yy" and ISO "yyyy-MM-dd" in.
#include "VarText.h"

#include <calendar/DayNumbers.h>

#include <cmath>
#include <cstdio>

namespace kesto::automation::vartext {

namespace {

// Day zero of DATE. Whole days count from it, and the fraction gives the time of day.
constexpr calendar::Ymd kEpoch{1899, 12, 30};
constexpr double kMinDate = -657434.0;       // 0100-01-01
constexpr double kMaxDate = 2958465.999995;  // 9999-12-31 23:59:59

class Cursor {
 public:
  explicit Cursor(std::u16string_view t) : t_(t) {}
  bool atEnd() const { return i_ == t_.size(); }
  // Reads min..max digits.
  bool number(int minDigits, int maxDigits, int& value, int* count = nullptr) {
    int n = 0;
    value = 0;
    while (n < maxDigits && i_ < t_.size() && t_[i_] >= u'0' && t_[i_] <= u'9') {
      value = value * 10 + (t_[i_++] - u'0');
      ++n;
    }
    if (count) *count = n;
    // Digits are consumed even when fewer than minDigits were found, so a caller that retries must
    // restore the position with reset.
    return n >= minDigits;
  }
  bool take(char16_t c) {
    if (i_ < t_.size() && t_[i_] == c) return ++i_, true;
    return false;
  }
  // 'T' counts as a blank, so an ISO date and time such as 2024-03-05T10:30 splits like one with a
  // space.
  bool blanks() {
    const std::size_t start = i_;
    while (i_ < t_.size() && (t_[i_] == u' ' || t_[i_] == u'T')) ++i_;
    return i_ > start;
  }
  std::size_t pos() const { return i_; }
  void reset(std::size_t p) { i_ = p; }

 private:
  std::u16string_view t_;
  std::size_t i_ = 0;
};

bool readTime(Cursor& c, int& h, int& mi, int& s) {
  s = 0;
  // Hours take one or two digits; minutes, and seconds if present, take exactly two. "9:05" and
  // "09:05:30" pass, but "9:5" fails.
  if (!c.number(1, 2, h) || !c.take(u':') || !c.number(2, 2, mi)) return false;
  if (c.take(u':') && !c.number(2, 2, s)) return false;
  return h <= 23 && mi <= 59 && s <= 59;
}

bool readDate(Cursor& c, int& y, int& m, int& d) {
  const std::size_t start = c.pos();
  int first = 0, digits = 0;
  if (!c.number(1, 4, first, &digits)) return false;
  // Four leading digits followed by a hyphen select ISO order. One or two digits followed by a dot
  // select day-first order. Anything else is not a date.
  if (digits == 4 && c.take(u'-')) {  // yyyy-MM-dd
    y = first;
    if (!c.number(1, 2, m) || !c.take(u'-') || !c.number(1, 2, d)) return false;
  } else if (digits <= 2 && c.take(u'.')) {  // dd.MM.yyyy or d.M.yy
    d = first;
    int yearDigits = 0;
    if (!c.number(1, 2, m) || !c.take(u'.') || !c.number(2, 4, y, &yearDigits)) return false;
    if (yearDigits == 3) return false;
    // Two-digit years pivot at 30: "5.3.24" is 2024 and "5.3.99" is 1999.
    if (yearDigits == 2) y += y < 30 ? 2000 : 1900;
  } else {
    c.reset(start);
    return false;
  }
  // Years below 100 are refused, matching the lower end of the DATE range.
  return y >= 100 && calendar::isValidDate(y, m, d);
}

}  // namespace

bool isValidDate(DATE value) { return value >= kMinDate && value <= kMaxDate; }

DATE makeDate(int year, int month, int day, int hour, int minute, int second) {
  const double days = static_cast<double>(calendar::dayNumber({year, month, day}, kEpoch));
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before day zero the time is subtracted, because the size of the fraction is the time of day.
  // For example, 29.12.1899 12:00 is -1 - 0.5 = -1.5.
  return days >= 0 ? days + time : days - time;
}

std::optional<std::u16string> formatDate(DATE value) {
  if (!isValidDate(value)) return std::nullopt;
  long day = static_cast<long>(std::trunc(value));
  // trunc and fabs undo makeDate's sign rule, so -1.5 gives day -1 and 43200 seconds.
  long seconds = std::lround(std::fabs(value - static_cast<double>(day)) * 86400.0);
  if (seconds >= 86400) {  // rounding reached midnight: the next calendar day
    seconds -= 86400;
    ++day;
  }
  const calendar::Ymd ymd = calendar::dateOfDayNumber(day, kEpoch);
  char date[32], time[32];
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", ymd.day, ymd.month, ymd.year);
  std::snprintf(time, sizeof time, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  std::string out;
  // Day zero is printed as a time alone, and midnight on any other day as a date alone.
  if (day == 0)
    out = time;  // a time of day alone
  else if (seconds == 0)
    out = date;
  else
    out = std::string(date) + " " + time;
  return std::u16string(out.begin(), out.end());
}

std::optional<DATE> parseDate(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  Cursor c(text);
  // A time alone lies on day zero.
  int y = kEpoch.year, m = kEpoch.month, d = kEpoch.day, h = 0, mi = 0, s = 0;
  if (readDate(c, y, m, d)) {
    // After a date, a time is optional. Anything that follows without a separating blank must be
    // the end of the text.
    if (c.blanks() && !readTime(c, h, mi, s)) return std::nullopt;
  } else {
    // readDate may have moved the cursor before failing, so the time is read from the start.
    c.reset(0);
    if (!readTime(c, h, mi, s)) return std::nullopt;
  }
  if (!c.atEnd()) return std::nullopt;
  return makeDate(y, m, d, h, mi, s);
}

}  // namespace kesto::automation::vartext
