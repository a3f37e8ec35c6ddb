/*
 * Converts text and dates between the server's internal forms and the forms its clients use.
 * mapText walks UTF-8 code points and lets a per-conversion function append the replacement. That
 * gives the seven-bit exchange of a few letters with punctuation, its inverse, and an uppercase
 * search key. Dates are checked ISO strings, turned into a compact year-month-day number or into a
 * day count from kDayZero, and back.
 */
#include "model/ServerText.h"

#include <calendar/DayNumbers.h>
#include <text/CodePage.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "model/ServerError.h"

namespace kesto::server::model {

namespace {

struct Pair {
  char32_t display;
  char32_t seven;
};

// Each display letter and the seven-bit character standing for it. toSevenBit and fromSevenBit
// search the table in opposite directions and the first match wins, so a character appearing twice
// in one column would not round-trip.
constexpr Pair kPairs[] = {
    {U'\u00E4', U'{'}, {U'\u00F6', U'|'},  {U'\u00FC', U'}'}, {U'\u00DF', U'~'},
    {U'\u00C4', U'['}, {U'\u00D6', U'\\'}, {U'\u00DC', U']'}, {U'\u00A7', U'\u00F5'},
};

template <typename Map>
std::string mapText(std::string_view s, Map&& map) {
  std::string out;
  out.reserve(s.size());
  // Malformed bytes are copied unchanged, one at a time.
  for (std::size_t i = 0; i < s.size();) {
    const text::Utf8Char c = text::decodeUtf8(s, i);
    if (c.valid) {
      map(out, c.codePoint);
      i += c.length;
    } else {
      out += s[i++];
    }
  }
  return out;
}

// Upper-cases ASCII letters and the Latin-1 letters from 0xE0 to 0xFE, which sit 0x20 above their
// capitals. 0xF7 is skipped because it is the division sign, not a letter.
char32_t upper(char32_t cp) {
  if (cp >= U'a' && cp <= U'z') return cp - 0x20;
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
  return cp;
}

using calendar::Ymd;

constexpr Ymd kDayZero{1840, 12, 31};

Ymd parseIso(std::string_view iso) {
  auto digits = [&](std::size_t pos, std::size_t n) {
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
      if (iso[i] < '0' || iso[i] > '9') throw ServerError(errc::BadValue, {"Datum", std::string(iso)});
      v = v * 10 + (iso[i] - '0');
    }
    return v;
  };
  // Only the exact form YYYY-MM-DD is accepted. A different length or separator, a non-digit or an
  // impossible calendar date throws BadValue naming "Datum" and the input.
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-')
    throw ServerError(errc::BadValue, {"Datum", std::string(iso)});
  const Ymd ymd{digits(0, 4), digits(5, 2), digits(8, 2)};
  if (!calendar::isValidDate(ymd.year, ymd.month, ymd.day))
    throw ServerError(errc::BadValue, {"Datum", std::string(iso)});
  return ymd;
}

}  // namespace

std::string toSevenBit(std::string_view display) {
  return mapText(display, [](std::string& out, char32_t cp) {
    for (const auto& p : kPairs)
      if (p.display == cp) return text::appendUtf8(out, p.seven);
    text::appendUtf8(out, cp);
  });
}

std::string fromSevenBit(std::string_view sevenBit) {
  return mapText(sevenBit, [](std::string& out, char32_t cp) {
    for (const auto& p : kPairs)
      if (p.seven == cp) return text::appendUtf8(out, p.display);
    text::appendUtf8(out, cp);
  });
}

std::string toSearchKey(std::string_view display) {
  return mapText(display, [](std::string& out, char32_t cp) {
    // The letter is upper-cased first, so both cases of a letter expand to the same two capitals
    // and the key ignores case.
    switch (cp = upper(cp)) {
      case U'\u00DF':
        out += "SS";
        break;
      case U'\u00C4':
        out += "AE";
        break;
      case U'\u00D6':
        out += "OE";
        break;
      case U'\u00DC':
        out += "UE";
        break;
      default:
        text::appendUtf8(out, cp);
    }
  });
}

std::string isoToServerDate(std::string_view iso) {
  const Ymd d = parseIso(iso);
  // The year minus 1900 leads, followed by two digits each of month and day: year part 124, month
  // 3 and day 5 give 1240305.
  return std::to_string((d.year - 1900) * 10000 + d.month * 100 + d.day);
}

int isoToDayNumber(std::string_view iso) {
  const Ymd d = parseIso(iso);
  return static_cast<int>(calendar::dayNumber(d, kDayZero));
}

int todayDayNumber() {
  return static_cast<int>(
      calendar::dayNumber(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()), kDayZero));
}

std::string dayNumberToIso(int day) {
  const Ymd d = calendar::dateOfDayNumber(day, kDayZero);
  char buf[32];
  // Zero-padded, so month 3 becomes 03, matching the fixed form parseIso requires.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

}  // namespace kesto::server::model
