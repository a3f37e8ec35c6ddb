/*
 * Turns one bound parameter into a request element chosen by its C type and its target SQL type.
 * writeParameterValue dispatches: integer C types are written directly, floats and doubles go
 * through writeNumber, character and binary buffers through writeString, and date/time structs
 * through writeDate, writeTime or writeTimestamp. For numeric, date and time targets, writeString
 * passes the text on to writeNumericText, writeDateText or writeTimeText. For other targets it
 * writes text or bytes, cut to a maximum. Number text is normalised by normaliseNumber, then sent
 * by writeNumberElement as an integer or decimal element, falling back to a raw double or to the
 * text itself.
 */
#include "ParameterEncoder.h"

#include "AnsiText.h"
#include "DateText.h"
#include "Errors.h"
#include "ValueConverter.h"

#include <listvalue/Text.h>
#include <odbclink/Protocol.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kesto::odbc {
namespace {

// Targets that drop a fraction outright. BIGINT and TINYINT are not among them, so their values
// keep fractional digits through normaliseNumber.
bool isIntegerTarget(int sqlType) {
  return sqlType == SQL_INTEGER || sqlType == SQL_SMALLINT || sqlType == SQL_BIT;
}

// The range takes the sql.h codes from NUMERIC to DOUBLE, which also covers DECIMAL, INTEGER,
// SMALLINT, FLOAT and REAL. BIT, BIGINT and TINYINT have negative codes and are listed apart.
bool isNumericTarget(int sqlType) {
  return (sqlType >= SQL_NUMERIC && sqlType <= SQL_DOUBLE) || sqlType == SQL_BIT || sqlType == SQL_BIGINT ||
         sqlType == SQL_TINYINT;
}

// Only the narrow character types; wide character targets do not count here.
bool isTextTarget(int sqlType) {
  return sqlType == SQL_CHAR || sqlType == SQL_VARCHAR || sqlType == SQL_LONGVARCHAR;
}

int writeText(RequestWriter& w, std::string_view text) {
  return w.writeElement(listvalue::Text8, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Writes at most limit bytes. The writer's own error wins; otherwise a cut is reported as
// code::Truncated after the shortened value was written. Example: length 10 with limit 4 writes 4
// bytes and returns code::Truncated.
int writeCut(RequestWriter& w, std::uint8_t type, const std::uint8_t* data, std::size_t length,
             std::size_t limit) {
  const bool cut = length > limit;
  const int r = w.writeElement(type, data, cut ? limit : length);
  return r ? r : (cut ? code::Truncated : 0);
}

// Only the space character is trimmed. An all-space text becomes empty, which normaliseNumber then
// refuses.
std::string trimSpaces(std::string_view t) {
  const auto b = t.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const auto e = t.find_last_not_of(' ');
  return std::string(t.substr(b, e - b + 1));
}

// Steps 3 and 4 of the numeric text rule on a trimmed text without exponent.
int normaliseNumber(std::string_view t, int sqlType, std::string& out) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  // The sign is kept only for '-'; a leading '+' is dropped.
  std::string sign;
  if (i < t.size() && t[i] == '+')
    ++i;
  else if (i < t.size() && t[i] == '-') {
    sign = "-";
    ++i;
  }
  // An empty text is refused, as is one whose first character after the sign is neither a digit
  // nor a point (as "-x").
  if (i >= t.size() || !((t[i] >= '0' && t[i] <= '9') || t[i] == '.')) return code::Assignment;
  while (i < t.size() && t[i] == '0') ++i;
  std::string rest(t.substr(i));
  if (rest.empty()) {
    out = "0";
    return 0;
  }
  const auto dot = rest.find('.');
  if (dot != std::string::npos) {
    // An integer target cuts at the point without rounding: "12.9" gives "12" and "-0.5" gives
    // "0".
    if (isIntegerTarget(sqlType)) {
      rest.resize(dot);
    } else {
      while (!rest.empty() && rest.back() == '0') rest.pop_back();
      if (!rest.empty() && rest.back() == '.') rest.pop_back();
    }
    if (rest.empty()) {
      out = "0";
      return 0;
    }
  }
  // A leading point stays as it is: "-0.25" comes out as "-.25".
  out = sign + rest;
  return 0;
}

// A normalised number text ("-7", ".5", "12.25") as a number element: an integer for a text
// without point, else a decimal mantissa x 10^exponent. False when the digits do not fit
// 18 (a decimal) or 64 bits (an integer): then the text travels as it is.
bool writeNumberElement(RequestWriter& w, std::string_view text) {
  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') negative = true, ++i;
  std::string digits;
  int exponent = 0;
  bool point = false;
  // Digits are gathered without the sign and point, and every digit after the point lowers the
  // exponent by one. So "12.25" gives digits "1225" with exponent -2, and ".05" gives "5" with
  // exponent -2.
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      // Zeros before the first significant digit are not kept, but after the point they still
      // count toward the exponent.
      if (digits.empty() && c == '0') {
        if (point) --exponent;
        continue;
      }
      digits.push_back(c);
      if (point) --exponent;
    } else {
      // Any other character, a second point included, refuses the element before anything is
      // written.
      return false;
    }
  }
  // A text without a point and of up to 19 digits is tried as a 64-bit integer. strtoll reports
  // ERANGE for one above the int64 range, such as 9999999999999999999, which then goes the decimal
  // way. errno is cleared first because strtoll sets it only on failure.
  if (!point && digits.size() <= 19) {
    errno = 0;
    const long long v =
        digits.empty() ? 0 : std::strtoll(((negative ? "-" : "") + digits).c_str(), nullptr, 10);
    if (errno != ERANGE) {
      w.writeInteger64(v);
      return true;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back(), ++exponent;
  if (digits.empty()) exponent = 0;
  // At most 18 significant digits keep the mantissa inside int64, and the exponent must fit an
  // int8.
  if (digits.size() > 18 || exponent < -128 || exponent > 127) return false;
  const long long mantissa = digits.empty() ? 0 : std::strtoll(digits.c_str(), nullptr, 10);
  w.writeDecimal(negative ? -mantissa : mantissa, static_cast<std::int8_t>(exponent));
  return true;
}

// A timestamp for a DATE marker: the date alone at midnight, else the whole timestamp. The
// column it fills refuses a time of day (22008) rather than dropping it, as it does when the
// application binds the value as a timestamp; one it is compared with compares it whole.
std::string timestampText(const DateParts& d, const TimeParts& t) {
  const std::string date = formatDate(d.year, d.month, d.day);
  // A time of exactly 00:00:00 with no fraction gives the date text alone.
  if (!(t.hour || t.minute || t.second || t.fraction)) return date;
  return date + " " + formatTime(t.hour, t.minute, t.second) + formatFraction(t.fraction);
}

int writeTimeText(RequestWriter& w, std::string text, bool timestamp) {
  // A text starting with '{' is replaced by quotedPart's result. A copy is passed because text
  // itself receives that result.
  if (!text.empty() && text[0] == '{') quotedPart(std::string(text), text);
  DateParts d;
  TimeParts t;
  if (!timestamp) {
    // For a TIME target, an 8-character time is rewritten in formatTime's form. A date-time of at
    // least 19 characters keeps only the time read from offset 11, dropping the date and any
    // fraction.
    if (text.size() == 8 && parseTime(text, t)) return writeText(w, formatTime(t.hour, t.minute, t.second));
    if (text.size() >= 19 && parseDate(text, d) && parseTime(std::string_view(text).substr(11), t))
      return writeText(w, formatTime(t.hour, t.minute, t.second));
    return code::DateTime;
  }
  // For a TIMESTAMP target, a time alone gets today's date, a 10-character date gets midnight, and
  // a full date-time keeps its fraction.
  if (text.size() == 8 && parseTime(text, t)) {
    const DateParts now = today();
    return writeText(w,
                     formatDate(now.year, now.month, now.day) + " " + formatTime(t.hour, t.minute, t.second));
  }
  if (text.size() == 10 && parseDate(text, d))
    return writeText(w, formatDate(d.year, d.month, d.day) + " 00:00:00");
  if (text.size() >= 19 && parseDate(text, d) && parseTime(std::string_view(text).substr(11), t))
    return writeText(w, formatDate(d.year, d.month, d.day) + " " + formatTime(t.hour, t.minute, t.second) +
                            formatFraction(t.fraction));
  return code::DateTime;
}

}  // namespace

bool numberText(double value, std::string& out, bool single) {
  if (!std::isfinite(value)) return false;
  char buf[64];
  // The shortest digits that read back as the same value (of a float for a float).
  const auto r =
      single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), std::chars_format::scientific)
             : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  // to_chars in scientific form always writes an 'e' followed by a signed exponent. Example:
  // 1234.5 gives "1.2345e+03".
  const std::size_t e = s.find('e');
  const bool negative = s[0] == '-';
  std::string digits;
  // Collects the mantissa digits without sign or point: "12345" in the example.
  for (char c : s.substr(0, e))
    if (c >= '0' && c <= '9') digits.push_back(c);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
  // position is how many digits stand before the point: 3 + 1 = 4 in the example. Zero prints as
  // "0e+00" and is forced to position 1 so that it comes out as "0".
  const int position = value == 0 ? 1 : exponent + 1;
  const auto count = static_cast<int>(digits.size());
  std::string text;
  // 0.001 prints "1e-03": position -2 gives "." plus two zeros plus "1", that is ".001".
  if (position <= 0) {
    text = "." + std::string(static_cast<std::size_t>(-position), '0') + digits;
  } else if (position < count) {
    text = digits.substr(0, static_cast<std::size_t>(position)) + "." +
           digits.substr(static_cast<std::size_t>(position));
  } else {
    // 1e20 gives position 21 and one digit: "1" followed by 20 zeros.
    text = digits + std::string(static_cast<std::size_t>(position - count), '0');
  }
  // Negative zero yields "-0", which normaliseNumber turns into "0".
  out = negative ? "-" + text : text;
  return true;
}

int writeNumber(RequestWriter& w, double value, int sqlType, bool single) {
  std::string text;
  // NaN and infinity are refused with code::OutOfRange.
  if (!numberText(value, text, single)) return code::OutOfRange;
  std::string out;
  // normaliseNumber cuts an integer target's fraction here, so 2.7 sent to SQL_INTEGER becomes 2,
  // not 3.
  if (const int r = normaliseNumber(text, sqlType, out)) return r;
  // A whole number for a floating target stays a real: as a decimal element it would be
  // stored as an integer (0.0 read back as 0).
  const bool floating = sqlType == SQL_DOUBLE || sqlType == SQL_FLOAT || sqlType == SQL_REAL;
  // whole counts digits without the sign. Example: 3.0 for SQL_DOUBLE gives "3", is whole, and
  // goes to the real element below.
  const bool whole = out.find('.') == std::string::npos && out.size() - (out[0] == '-') <= 19;
  if (!(floating && whole) && writeNumberElement(w, out)) return 0;
  // Beyond a decimal element's exponent: a real target takes the double itself, not a text.
  if (!isIntegerTarget(sqlType) && !isTextTarget(sqlType)) {
    // Also reached for values such as 1e300, whose exponent of 300 is beyond an int8. The double's
    // bytes are copied as they lie in memory.
    std::uint8_t bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof bytes);
    return w.writeElement(protocol::kRealElement, bytes, sizeof bytes);
  }
  // Integer and narrow text targets get the normalised digits as text, for 1e300 all 301 of them.
  return writeText(w, out);
}

int writeNumericText(RequestWriter& w, std::string_view input, int sqlType) {
  std::string text = trimSpaces(input);
  // A text with an exponent is read by strtod, after being cut to 255 characters.
  if (text.find_first_of("eE") != std::string::npos) {
    if (text.size() > 255) text.resize(255);
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // consumed means strtod read at least one character and the whole text.
    const bool consumed = end && *end == '\0' && end != text.c_str();
    if (isIntegerTarget(sqlType)) {
      if (!consumed) return code::Assignment;
      // Integer targets take only the signed 32-bit range, and BIT refuses negatives. The fraction
      // is then cut toward zero, so "1.95e1" becomes 19.
      if (errno == ERANGE || v < -2147483648.0 || v > 2147483647.0 || (sqlType == SQL_BIT && v < 0))
        return code::OutOfRange;
      w.writeInteger(static_cast<std::int32_t>(std::trunc(v)));
      return 0;
    }
    // An overflow to infinity is refused before the parse check. An underflow (ERANGE with a
    // finite result) goes on with strtod's value.
    if (errno == ERANGE && std::isinf(v)) return code::OutOfRange;
    if (!consumed) return code::Assignment;
    return writeNumber(w, v, sqlType);
  }
  std::string out;
  if (const int r = normaliseNumber(text, sqlType, out)) return r;
  // A value bound as a number is a number on the server: compared, summed and stored as one.
  if (writeNumberElement(w, out)) return 0;
  // More digits than an element holds: a real target takes the nearest double, as SQLite
  // reads such a number written in a statement.
  if (!isIntegerTarget(sqlType) && sqlType != SQL_BIGINT && sqlType != SQL_TINYINT) {
    // Example: 23 significant digits exceed the 18 a decimal element holds, so for a DECIMAL
    // target the nearest double goes through writeNumber. For BIGINT the digits travel as text.
    char* end = nullptr;
    const double v = std::strtod(out.c_str(), &end);
    if (end && *end == '\0' && std::isfinite(v)) return writeNumber(w, v, sqlType);
  }
  return writeText(w, out);
}

int writeDateText(RequestWriter& w, std::string_view input) {
  std::string text(input);
  if (!text.empty() && text[0] == '{') quotedPart(input, text);
  DateParts d;
  // A 10-character date is written alone. A longer date-time goes through timestampText, so one at
  // midnight with no fraction also becomes the date alone.
  if (text.size() == 10 && parseDate(text, d)) return writeText(w, formatDate(d.year, d.month, d.day));
  TimeParts t;
  if (text.size() >= 19 && parseDate(text, d) && parseTime(std::string_view(text).substr(11), t))
    return writeText(w, timestampText(d, t));
  return code::DateTime;
}

int writeString(RequestWriter& w, const void* value, SQLLEN length, StringMode mode, int sqlType,
                SQLLEN maximum) {
  const bool wideSource = mode == StringMode::WideToAnsi || mode == StringMode::Wide;
  // SQL_NTS measures: 0 for a null value, twice the UTF-16 unit count for wide sources, and strlen
  // otherwise.
  if (length == SQL_NTS)
    length = !value       ? 0
             : wideSource ? static_cast<SQLLEN>(wideLength(static_cast<const char16_t*>(value)) * 2)
                          : static_cast<SQLLEN>(std::strlen(static_cast<const char*>(value)));
  // Any other negative length, such as SQL_NULL_DATA, is refused.
  if (length < 0) return code::BadLength;
  if (length == 0 || !value) {
    // The empty binary value is an empty UTF-16 element: one NUL byte is the byte 00.
    if (isBinaryType(sqlType)) return w.writeElement(listvalue::Text16, nullptr, 0);
    // Empty non-binary text is the kEmptyTextMark element, not zero bytes, because
    // writeParameterValue writes a zero-length Text8 element for NULL.
    const std::string_view empty = listvalue::kEmptyTextMark;
    return w.writeElement(listvalue::Text8, reinterpret_cast<const std::uint8_t*>(empty.data()),
                          empty.size());
  }
  const auto count = static_cast<std::size_t>(length);
  // wideValue holds count / 2 units, so an odd last byte is ignored. For narrow modes it is empty.
  const std::u16string_view wideValue(static_cast<const char16_t*>(value), wideSource ? count / 2 : 0);
  // Numeric and date/time targets read the value as 8-bit text; wide text becomes UTF-8 only for them.
  const bool readsText =
      isNumericTarget(sqlType) || sqlType == SQL_DATE || sqlType == SQL_TIME || sqlType == SQL_TIMESTAMP;
  // Narrow modes copy the bytes. Wide sources are converted to UTF-8 only for numeric and
  // date/time targets; otherwise text stays empty and wideValue is used.
  const std::string text = !wideSource ? std::string(static_cast<const char*>(value), count)
                           : readsText ? utf8(wideValue)
                                       : std::string();
  // These targets return before the mode switch, so neither the mode nor maximum applies to them.
  if (isNumericTarget(sqlType)) return writeNumericText(w, text, sqlType);
  if (sqlType == SQL_DATE) return writeDateText(w, text);
  if (sqlType == SQL_TIME) return writeTimeText(w, text, false);
  if (sqlType == SQL_TIMESTAMP) return writeTimeText(w, text, true);

  // A negative maximum, such as kNoMaximum, means no limit.
  const std::size_t limit = maximum < 0 ? SIZE_MAX : static_cast<std::size_t>(maximum);
  switch (mode) {
    case StringMode::WideToAnsi: {
      std::string bytes;
      if (!narrowTo(wideValue, bytes)) return code::CharacterValue;
      return writeCut(w, listvalue::Text8, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                      limit);
    }
    case StringMode::Wide:
      // Only whole UTF-16 units are written, and the limit counts characters, so it is doubled to
      // bytes: maximum 10 allows 20 bytes.
      return writeCut(w, listvalue::Text16, static_cast<const std::uint8_t*>(value), count & ~std::size_t{1},
                      limit == SIZE_MAX ? limit : limit * 2);
    case StringMode::AnsiToWide: {
      // The client's narrow text, in the connection's form.
      std::u16string wide;
      // fromClient reads the bytes in the connection's narrow form. Without the writer's Unicode
      // flag, the result is narrowed again for a Text8 element.
      if (!fromClient(text, w.narrowText, wide)) return code::CharacterValue;
      if (!w.unicode) {
        std::string ansi;
        if (!narrowTo(wide, ansi)) return code::CharacterValue;
        return writeCut(w, listvalue::Text8, reinterpret_cast<const std::uint8_t*>(ansi.data()), ansi.size(),
                        limit);
      }
      const std::string bytes = listvalue::utf16leBytes(wide);
      return writeCut(w, listvalue::Text16, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                      limit == SIZE_MAX ? limit : limit * 2);
    }
    case StringMode::Bytes:
      // The same bytes become a bytes element for a binary target and a Text8 element otherwise.
      return writeCut(w, isBinaryType(sqlType) ? protocol::kBytesElement : std::uint8_t{listvalue::Text8},
                      static_cast<const std::uint8_t*>(value), count, limit);
    case StringMode::Hex: {
      // Each pair of hex digits gives one byte, so "0aFF" gives 0A FF. An odd count or a non-hex
      // character is refused, and the limit applies to the decoded bytes.
      if (count % 2) return code::Assignment;
      std::vector<std::uint8_t> bytes;
      bytes.reserve(count / 2);
      for (std::size_t i = 0; i < count; i += 2) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
          return code::Assignment;
        bytes.push_back(static_cast<std::uint8_t>(hexDigitValue(text[i]) * 16 + hexDigitValue(text[i + 1])));
      }
      return writeCut(w, protocol::kBytesElement, bytes.data(), bytes.size(), limit);
    }
  }
  // Reached only for a mode value outside the listed ones.
  return -1;
}

int writeWide(RequestWriter& w, std::u16string_view text) {
  // The target is VARCHAR with no maximum, so no cut applies. The writer's Unicode flag picks
  // UTF-16 or narrowed text.
  const StringMode mode = w.unicode ? StringMode::Wide : StringMode::WideToAnsi;
  return writeString(w, text.data(), static_cast<SQLLEN>(text.size() * 2), mode, SQL_VARCHAR, kNoMaximum);
}

int writeDate(RequestWriter& w, const DATE_STRUCT& d, int sqlType) {
  // An invalid date is refused first. Text and DATE targets then get the date, TIMESTAMP gets it
  // at midnight, and any other target gives -1.
  if (!isValidDate(d.year, d.month, d.day)) return code::DateTime;
  const std::string date = formatDate(d.year, d.month, d.day);
  if (isTextTarget(sqlType) || sqlType == SQL_DATE) return writeText(w, date);
  if (sqlType == SQL_TIMESTAMP) return writeText(w, date + " 00:00:00");
  return -1;
}

int writeTime(RequestWriter& w, const TIME_STRUCT& t, int sqlType) {
  // Only upper bounds are checked because the fields are unsigned. A TIMESTAMP target gets today's
  // date in front.
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return code::DateTime;
  const std::string time = formatTime(t.hour, t.minute, t.second);
  if (isTextTarget(sqlType) || sqlType == SQL_TIME) return writeText(w, time);
  if (sqlType == SQL_TIMESTAMP) {
    const DateParts now = today();
    return writeText(w, formatDate(now.year, now.month, now.day) + " " + time);
  }
  return -1;
}

int writeTimestamp(RequestWriter& w, const TIMESTAMP_STRUCT& ts, int sqlType) {
  const bool timeOk = ts.hour <= 23 && ts.minute <= 59 && ts.second <= 59;
  const bool dateOk = isValidDate(ts.year, ts.month, ts.day);
  const std::string date = formatDate(ts.year, ts.month, ts.day);
  const std::string time = formatTime(ts.hour, ts.minute, ts.second);
  if (isTextTarget(sqlType) || sqlType == SQL_TIMESTAMP) {
    // Needs a valid date and time and a fraction of at most 999999999 nanoseconds.
    if (!timeOk || !dateOk || ts.fraction > 999999999) return code::DateTime;
    return writeText(w, date + " " + time + formatFraction(ts.fraction));
  }
  if (sqlType == SQL_DATE) {
    if (!dateOk || !timeOk || ts.fraction > 999999999) return code::DateTime;
    // The date alone when time and fraction are zero, else the whole timestamp.
    return writeText(w, timestampText({ts.year, ts.month, ts.day},
                                      {ts.hour, ts.minute, ts.second, static_cast<unsigned>(ts.fraction)}));
  }
  // A TIME keeps no fraction of a second: as for a DATE, the column decides about one.
  if (sqlType == SQL_TIME) {
    if (!timeOk) return code::DateTime;
    // With no fraction only the time is sent. With one, the full timestamp is sent, so the date
    // must then be valid too. Example: 10:30:00 with fraction 500000000 sends the date, the time
    // and formatFraction's text.
    if (ts.fraction == 0) return writeText(w, time);
    if (!dateOk || ts.fraction > 999999999) return code::DateTime;
    return writeText(w, date + " " + time + formatFraction(ts.fraction));
  }
  return -1;
}

namespace {

// UTF-16 text of the application, in the connection's form; hex digits for a binary target.
int writeWideValue(RequestWriter& w, const void* value, const ValueBinding& b, SQLLEN length) {
  // A column size of 0 means no maximum.
  SQLLEN maximum = b.columnSize ? static_cast<SQLLEN>(b.columnSize) : kNoMaximum;
  // Unless length is SQL_NTS, a length from the application's length slot replaces it. The maximum
  // becomes that byte count halved into characters, which Wide mode doubles back: 10 bytes give
  // maximum 5.
  if (length != SQL_NTS && b.suppliedLength != 0) {
    length = b.suppliedLength;
    maximum = b.suppliedLength / 2;
  }
  if (length < 0 && length != SQL_NTS) return code::BadLength;
  // Copying into a std::u16string gives aligned units whatever the buffer's alignment.
  const std::u16string text = wideText(value, length);
  // For a binary target, the UTF-16 text must narrow to hex digits, which Hex mode then decodes.
  if (isBinaryType(b.sqlType)) {
    std::string hex;
    if (!narrowTo(text, hex)) return code::Assignment;
    return writeString(w, hex.data(), static_cast<SQLLEN>(hex.size()), StringMode::Hex, b.sqlType, maximum);
  }
  const StringMode mode = w.unicode ? StringMode::Wide : StringMode::WideToAnsi;
  return writeString(w, text.data(), static_cast<SQLLEN>(text.size() * 2), mode, b.sqlType, maximum);
}

}  // namespace

std::u16string wideText(const void* value, SQLLEN length) {
  const auto* bytes = static_cast<const unsigned char*>(value);
  std::size_t units = 0;
  if (length == SQL_NTS) {
    while (bytes[2 * units] || bytes[2 * units + 1]) ++units;
  } else if (length > 0) {
    // An odd byte count drops its last byte. Zero, or a negative length other than SQL_NTS, gives
    // an empty text.
    units = static_cast<std::size_t>(length) / 2;
  }
  std::u16string text(units, u'\0');
  if (units) std::memcpy(text.data(), bytes, units * 2);
  return text;
}

std::string numericStructText(const SQL_NUMERIC_STRUCT& n) {
  unsigned __int128 v = 0;
  // val is little-endian, so starting from its last byte builds the 128-bit value most significant
  // byte first.
  for (int i = SQL_MAX_NUMERIC_LEN - 1; i >= 0; --i) v = (v << 8) | n.val[i];
  std::string digits;
  // A do/while loop, so that zero still yields "0".
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v);
  // The value is val x 10^-scale; a negative scale adds zeros.
  if (n.scale < 0) {
    digits.append(static_cast<std::size_t>(-n.scale), '0');
  } else if (n.scale > 0) {
    const auto scale = static_cast<std::size_t>(n.scale);
    // Example: val 5 with scale 3 pads to "0005" and gives "0.005". val 12345 with scale 2 gives
    // "123.45", and scale -2 on 12 gives "1200".
    if (digits.size() <= scale) digits.insert(0, scale - digits.size() + 1, '0');
    digits.insert(digits.size() - scale, 1, '.');
  }
  // A sign of 0 marks a negative value.
  return n.sign == 0 ? "-" + digits : digits;
}

int writeParameterValue(RequestWriter& w, const void* value, const ValueBinding& b, SQLLEN length) {
  // NULL is a zero-length Text8 element, and only when no supplied length overrides it.
  if (length == SQL_NULL_DATA && b.suppliedLength == 0) return w.writeElement(listvalue::Text8, nullptr, 0);
  switch (b.cType) {
    case SQL_C_CHAR: {
      SQLLEN used = length;
      // The column size caps the text. When length is not SQL_NTS, a supplied length sets both the
      // length and the maximum in bytes.
      SQLLEN maximum = b.columnSize ? static_cast<SQLLEN>(b.columnSize) : kNoMaximum;
      if (length != SQL_NTS && b.suppliedLength != 0) {
        used = b.suppliedLength;
        maximum = b.suppliedLength;
      }
      // Narrow text for a binary target is read as hex digits.
      const StringMode mode = isBinaryType(b.sqlType) ? StringMode::Hex : StringMode::AnsiToWide;
      return writeString(w, value, used, mode, b.sqlType, maximum);
    }
    case SQL_C_WCHAR:
      return writeWideValue(w, value, b, length);
    case SQL_C_NUMERIC:
      // The struct becomes decimal text and then follows the numeric text rule for the target.
      return writeNumericText(w, numericStructText(*static_cast<const SQL_NUMERIC_STRUCT*>(value)),
                              b.sqlType);
    case SQL_C_LONG:
    case SQL_C_SLONG:
      w.writeInteger(*static_cast<const SQLINTEGER*>(value));
      return 0;
    case SQL_C_SHORT:
    case SQL_C_SSHORT:
      w.writeInteger(*static_cast<const SQLSMALLINT*>(value));
      return 0;
    case SQL_C_TINYINT:
    case SQL_C_STINYINT:
      w.writeInteger(*static_cast<const SQLSCHAR*>(value));
      return 0;
    case SQL_C_UTINYINT:
      w.writeInteger(*static_cast<const SQLCHAR*>(value));
      return 0;
    case SQL_C_USHORT:
      w.writeInteger(*static_cast<const SQLUSMALLINT*>(value));
      return 0;
    case SQL_C_ULONG:
      w.writeUnsigned(*static_cast<const SQLUINTEGER*>(value));
      return 0;
    case SQL_C_SBIGINT:
      w.writeInteger64(*static_cast<const SQLBIGINT*>(value));
      return 0;
    case SQL_C_UBIGINT: {
      const SQLUBIGINT v = *static_cast<const SQLUBIGINT*>(value);
      // Values above INT64_MAX cannot be a 64-bit integer element and are refused.
      if (v > static_cast<SQLUBIGINT>(INT64_MAX)) return code::OutOfRange;
      w.writeInteger64(static_cast<std::int64_t>(v));
      return 0;
    }
    case SQL_C_BIT:
      // Binary targets refuse a bit. Otherwise the byte is written as it is, so 2 stays 2.
      if (b.sqlType == SQL_BINARY || b.sqlType == SQL_LONGVARBINARY) return -1;
      w.writeInteger(*static_cast<const SQLCHAR*>(value));
      return 0;
    case SQL_C_FLOAT:
      // single makes numberText use the fewest digits of the float, so 0.1f is sent as ".1" rather
      // than the digits of its widened double.
      return writeNumber(w, *static_cast<const float*>(value), b.sqlType, true);
    case SQL_C_DOUBLE:
      return writeNumber(w, *static_cast<const double*>(value), b.sqlType);
    case SQL_C_DATE:
      return writeDate(w, *static_cast<const DATE_STRUCT*>(value), b.sqlType);
    case SQL_C_TIME:
      return writeTime(w, *static_cast<const TIME_STRUCT*>(value), b.sqlType);
    case SQL_C_TIMESTAMP:
      return writeTimestamp(w, *static_cast<const TIMESTAMP_STRUCT*>(value), b.sqlType);
    case SQL_C_BINARY: {
      // SQL_NTS stays, so writeString measures the bytes with strlen. Otherwise a supplied length
      // wins over length.
      const SQLLEN used = length == SQL_NTS ? length : (b.suppliedLength ? b.suppliedLength : length);
      if (b.sqlType == SQL_BIT) {
        // A BIT target needs exactly one byte; any nonzero byte is sent as 1.
        if (used != 1) return -1;
        w.writeInteger(*static_cast<const SQLCHAR*>(value) ? 1 : 0);
        return 0;
      }
      return writeString(w, value, used, StringMode::Bytes, b.sqlType, kNoMaximum);
    }
    default:
      return -1;
  }
}

}  // namespace kesto::odbc
