/*
 * Converts one result element into the application's C buffer described by a ColumnTarget.
 * convertElement picks a converter by the target's C type; for SQL_C_CHAR and SQL_C_WCHAR it also
 * checks whether the SQL type is binary. Each converter writes the buffer and the indicator, then
 * returns 0, a code:: value, or -1 for an element kind it does not handle. A null element sets
 * SQL_NULL_DATA, and the text converters also treat a zero-length text element as null. Numeric
 * text is read two ways: with strtod for integer, bit and floating targets, and digit by digit
 * into an ExactNumber for SQL_NUMERIC_STRUCT. conversionProblem turns an element and a result code
 * into an English message.
 */
#include "ValueConverter.h"

#include "AnsiText.h"
#include "DateText.h"
#include "Errors.h"

#include <listvalue/ListValue.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace kesto::odbc {
namespace {

// A null indicator pointer means length and null information are dropped without error.
void setIndicator(const ColumnTarget& t, SQLLEN v) {
  if (t.indicator) *t.indicator = v;
}

std::u16string wideUnits(const Element& e, std::size_t limit) {
  return listvalue::utf16Units(std::string_view(reinterpret_cast<const char*>(e.data), e.length), limit);
}

// The element's text as a number converter reads it: at most 255 bytes / 511 characters.
std::string numberText(const Element& e) {
  // 8-bit text contributes at most 255 raw bytes. Other text types are read as up to 511 UTF-16
  // units and turned into UTF-8.
  std::string s = e.type == listvalue::Text8 ? std::string(reinterpret_cast<const char*>(e.data),
                                                           std::min<std::size_t>(e.length, 255))
                                             : utf8(wideUnits(e, 511));
  // Text stops at the first NUL: "12\0xyz" is read as "12".
  return s.substr(0, s.find('\0'));
}

// 0, 22005 not a number, 22003 overflow.
int parseNumber(const Element& e, double& out) {
  const std::string text = numberText(e);
  // strtod would accept an empty text as 0, so an empty text is rejected first.
  if (text.empty()) return code::Assignment;
  // strtod sets errno only on failure, so it must be cleared before the call to tell overflow
  // apart.
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // strtod skips leading blanks, but any trailing character fails: "12 " or "12x" give Assignment.
  if (end == text.c_str() || *end != '\0') return code::Assignment;
  // Only an overflow to infinity is an error, as in "1e999". An underflow returns its tiny or zero
  // value and counts as success.
  if (errno == ERANGE && std::isinf(out)) return code::OutOfRange;
  return 0;
}

template <typename T>
void store(const ColumnTarget& t, T v) {
  // A null buffer stores nothing. memcpy puts no alignment demand on the application's buffer.
  if (t.buffer) std::memcpy(t.buffer, &v, sizeof v);
}

// The narrowing casts wrap, so every caller checks the range before storing.
void storeInteger(const ColumnTarget& t, std::int64_t v, int size) {
  if (size == 1)
    store(t, static_cast<std::int8_t>(v));
  else if (size == 2)
    store(t, static_cast<std::int16_t>(v));
  else if (size == 4)
    store(t, static_cast<std::int32_t>(v));
  else
    store(t, v);
}

// Reads any numeric element; exact is false when a fraction may have to be dropped.
int numericValue(const Element& e, double& v, std::int64_t& whole, bool& isInteger) {
  isInteger = false;
  // Text returns parseNumber's result, and kinds that are neither text, integer nor decimal return
  // -1.
  if (listvalue::isTextType(e.type)) return parseNumber(e, v);
  // Integer elements also set whole, so 64-bit values keep every digit, whereas v may round above
  // 2^53.
  if (listvalue::isIntegerType(e.type)) {
    whole = integerValue(e);
    v = static_cast<double>(whole);
    isInteger = true;
    return 0;
  }
  if (listvalue::isDecimalType(e.type)) {
    v = decimalValue(e);
    return 0;
  }
  return -1;
}

// Integer elements are range-checked exactly. Text and decimal values are truncated toward zero
// first, then checked. For SQL_C_UTINYINT, 255.9 stores 255 with FractionTruncated, while 256 is
// OutOfRange. The indicator is set to the target size in bytes, for example 4 for SQL_C_LONG, and
// only when a value is stored.
int toInteger(const Element& e, const ColumnTarget& t, std::int64_t lo, std::int64_t hi, int size) {
  if (e.isNull()) {
    setIndicator(t, SQL_NULL_DATA);
    storeInteger(t, 0, size);
    return 0;
  }
  double v = 0;
  std::int64_t whole = 0;
  bool isInteger = false;
  if (const int r = numericValue(e, v, whole, isInteger)) return r;
  if (isInteger) {
    if (whole < lo || whole > hi) return code::OutOfRange;
    setIndicator(t, size);
    storeInteger(t, whole, size);
    return 0;
  }
  const double truncated = std::trunc(v);
  // 2^63 itself is the double of INT64_MAX: the upper bound is exclusive for 64 bits.
  const bool above = size == 8 ? truncated >= 9223372036854775808.0 : truncated > static_cast<double>(hi);
  // Written as !(x >= lo) so that NaN, which fails every comparison, is also OutOfRange.
  if (!(truncated >= static_cast<double>(lo)) || above) return code::OutOfRange;
  setIndicator(t, size);
  storeInteger(t, static_cast<std::int64_t>(truncated), size);
  return truncated != v ? code::FractionTruncated : 0;
}

int toFloating(const Element& e, const ColumnTarget& t, bool single) {
  if (e.isNull()) {
    setIndicator(t, SQL_NULL_DATA);
    single ? store(t, 0.0f) : store(t, 0.0);
    return 0;
  }
  setIndicator(t, single ? 4 : 8);
  double v = 0;
  std::int64_t whole = 0;
  bool isInteger = false;
  if (const int r = numericValue(e, v, whole, isInteger)) return r;
  if (single) {
    // The single-precision limit is the largest finite float. A text such as "1e39" fits a double
    // but is OutOfRange here, while infinities pass the check and are stored.
    if (std::isfinite(v) && std::fabs(v) > 3.402823466e38) return code::OutOfRange;
    store(t, static_cast<float>(v));
  } else {
    store(t, v);
  }
  return 0;
}

int toBit(const Element& e, const ColumnTarget& t) {
  if (e.isNull()) {
    setIndicator(t, SQL_NULL_DATA);
    store(t, std::uint8_t{0});
    return 0;
  }
  double v = 0;
  std::int64_t whole = 0;
  bool isInteger = false;
  const int r = numericValue(e, v, whole, isInteger);
  // Assignment and -1 pass through unchanged. Any other parse failure, an overflowing text,
  // becomes OutOfRange.
  if (r == code::Assignment || r == -1) return r;
  if (r) return code::OutOfRange;
  // NaN and negatives fail here. 1.5 stores 1 with FractionTruncated, and 0.5 stores 0 with
  // FractionTruncated.
  if (!(v >= 0 && v <= 2)) return code::OutOfRange;
  setIndicator(t, 1);
  const double truncated = std::trunc(v);
  store(t, static_cast<std::uint8_t>(truncated != 0 ? 1 : 0));
  return truncated != v ? code::FractionTruncated : 0;
}

// Copies text with its NUL into a buffer of bufferLength bytes; cut to the buffer with 1004
// (a character may be cut in two: callers reading in pieces join the bytes).
// indicator = full length in bytes.
template <typename Char>
int putUnits(const ColumnTarget& t, std::basic_string_view<Char> text) {
  setIndicator(t, static_cast<SQLLEN>(text.size() * sizeof(Char)));
  auto* out = static_cast<Char*>(t.buffer);
  // Room counts whole units, so an odd last byte in a char16_t buffer is unused. Example: "hello"
  // with bufferLength 4 gives room 4, n=3, "hel\0", indicator 5 and Truncated.
  const std::size_t room = t.bufferLength > 0 ? static_cast<std::size_t>(t.bufferLength) / sizeof(Char) : 0;
  // Without a buffer only the indicator is written, and any non-empty text reports Truncated.
  if (!out || room == 0) return text.empty() ? 0 : code::Truncated;
  const std::size_t n = std::min(text.size(), room - 1);
  std::memcpy(out, text.data(), n * sizeof(Char));
  out[n] = Char{};
  return n < text.size() ? code::Truncated : 0;
}

int putText(const ColumnTarget& t, const std::string& text) { return putUnits<char>(t, text); }
int putWideText(const ColumnTarget& t, const std::u16string& text) { return putUnits<char16_t>(t, text); }

// A text of ASCII characters alone, the same bytes in every code page: most of a result's
// texts, which then need no conversion through UTF-16. False, `out` untouched, for any other.
bool asciiText(const Element& e, std::string& out) {
  // Any element other than Text8 is read here as little-endian UTF-16: each pair must be an ASCII
  // byte then 0, as "A" is 0x41 0x00. toText calls it only for text types.
  const auto ascii = [](std::uint8_t b) { return b < 0x80; };
  if (e.type == listvalue::Text8) {
    if (!std::all_of(e.data, e.data + e.length, ascii)) return false;
    out.assign(e.bytes());
    return true;
  }
  if (e.length % 2 != 0) return false;
  for (std::size_t i = 0; i < e.length; i += 2)
    if (!ascii(e.data[i]) || e.data[i + 1] != 0) return false;
  out.resize(e.length / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(e.data[2 * i]);
  return true;
}

std::string decimalDigits(const Element& e) {
  const DecimalParts parts = decimalParts(e);
  const bool negative = parts.mantissa < 0;
  // Negates in unsigned arithmetic, so the most negative mantissa still gets its magnitude.
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(parts.mantissa) + 1 : static_cast<std::uint64_t>(parts.mantissa);
  std::string digits = std::to_string(magnitude);
  int e10 = parts.exponent;
  // Trailing zeros move into the power of ten, and the result is written without an exponent.
  // Mantissa -12500 with exponent -3 gives digits "125", e10 -1, and "-12.5". Mantissa 5 with
  // exponent -3 gives "0.005", and mantissa 12 with exponent 2 gives "1200". Zero always gives
  // "0".
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++e10;
  }
  if (digits.empty()) {
    digits = "0";
    e10 = 0;
  }
  std::string text;
  if (e10 >= 0) {
    text = digits + std::string(static_cast<std::size_t>(e10), '0');
  } else {
    const auto k = static_cast<std::size_t>(-e10);
    if (digits.size() <= k)
      text = "0." + std::string(k - digits.size(), '0') + digits;
    else
      text = digits.substr(0, digits.size() - k) + "." + digits.substr(digits.size() - k);
  }
  return negative ? "-" + text : text;
}

int toText(const Element& e, const ColumnTarget& t) {
  // A zero-length text element reads as null; an empty string is also written when the buffer has
  // room.
  if (listvalue::isTextType(e.type) && e.length == 0) {
    setIndicator(t, SQL_NULL_DATA);
    if (t.buffer && t.bufferLength > 0) static_cast<char*>(t.buffer)[0] = '\0';
    return 0;
  }
  // Other elements that isEmptyText reports give the empty string with indicator 0.
  if (e.isEmptyText()) return putText(t, std::string());
  if (listvalue::isTextType(e.type)) {
    std::string text;
    // Non-ASCII text is converted to the client's narrow code page. A character that page lacks
    // gives CharacterValue.
    if (!asciiText(e, text) && !clientText(e, t.narrowText, text)) return code::CharacterValue;
    return putText(t, text);
  }
  if (listvalue::isIntegerType(e.type)) {
    const std::string digits = std::to_string(integerValue(e));
    // Integer digits are never cut: "-123" needs bufferLength 5 or more, or the result is
    // OutOfRange.
    if (static_cast<SQLLEN>(digits.size()) >= t.bufferLength) return code::OutOfRange;
    return putText(t, digits);
  }
  if (listvalue::isDecimalType(e.type)) {
    const std::string text = decimalDigits(e);
    const auto point = text.find('.');
    const std::size_t whole = point == std::string::npos ? text.size() : point;
    // Only the whole part, sign included, must fit with the NUL; fraction digits may be cut with
    // Truncated. "-12.345" with bufferLength 5 writes "-12." and returns Truncated.
    if (static_cast<SQLLEN>(whole) > t.bufferLength - 1) return code::OutOfRange;
    return putText(t, text);
  }
  return -1;
}

int toWideText(const Element& e, const ColumnTarget& t) {
  if (listvalue::isTextType(e.type) && e.length == 0) {
    setIndicator(t, SQL_NULL_DATA);
    if (t.buffer && t.bufferLength >= 2) static_cast<char16_t*>(t.buffer)[0] = u'\0';
    return 0;
  }
  std::u16string text;
  if (listvalue::isIntegerType(e.type)) {
    // Numbers become their digits in UTF-16, and putWideText may cut them with Truncated.
    text = fromUtf8(std::to_string(integerValue(e)));
  } else if (listvalue::isDecimalType(e.type)) {
    text = fromUtf8(decimalDigits(e));
  } else if (!wideText(e, text)) {
    return -1;
  }
  return putWideText(t, text);
}

// Two lowercase hex digits per byte. The indicator is always the full digit count, twice the byte
// count. When the digits do not fit, only whole pairs are kept: 8 digits into bufferLength 6 give
// pairs=2, "ab12"-style 4 digits plus NUL, and Truncated.
int toHexText(const Element& e, const ColumnTarget& t) {
  if (e.isNull()) {
    setIndicator(t, SQL_NULL_DATA);
    if (t.buffer && t.bufferLength > 0) static_cast<char*>(t.buffer)[0] = '\0';
    return 0;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  // An empty element of another type is the empty binary value: no digits.
  std::string hex;
  for (std::size_t i = 0; i < e.length; ++i) {
    hex.push_back(kDigits[e.data[i] >> 4]);
    hex.push_back(kDigits[e.data[i] & 15]);
  }
  setIndicator(t, static_cast<SQLLEN>(hex.size()));
  auto* out = static_cast<char*>(t.buffer);
  if (!out || t.bufferLength <= 0) return code::Truncated;
  const auto room = static_cast<std::size_t>(t.bufferLength);
  if (hex.size() < room) {
    std::memcpy(out, hex.data(), hex.size() + 1);
    return 0;
  }
  const std::size_t pairs = (room - 1) / 2;  // only whole byte pairs
  std::memcpy(out, hex.data(), pairs * 2);
  out[pairs * 2] = '\0';
  return code::Truncated;
}

int toBytes(const Element& e, const ColumnTarget& t) {
  if (e.isNull()) {
    setIndicator(t, SQL_NULL_DATA);
    return 0;
  }
  // Raw bytes with no terminator. The indicator is the full length, and only min(room, length)
  // bytes are copied.
  setIndicator(t, static_cast<SQLLEN>(e.length));
  const std::size_t room = t.bufferLength > 0 ? static_cast<std::size_t>(t.bufferLength) : 0;
  if (t.buffer && e.length) std::memcpy(t.buffer, e.data, std::min(room, e.length));
  return e.length > room ? code::Truncated : 0;
}

bool isTextColumn(int sqlType) {
  return sqlType == SQL_CHAR || sqlType == SQL_VARCHAR || sqlType == SQL_LONGVARCHAR;
}

int toDateTime(const Element& e, const ColumnTarget& t) {
  const int c = t.cType;
  // 16 and 6 are the byte sizes of TIMESTAMP_STRUCT and of DATE_STRUCT or TIME_STRUCT. A null
  // value zero-fills that many bytes.
  const SQLLEN size = c == SQL_C_TIMESTAMP ? 16 : 6;
  if (e.isNull()) {
    setIndicator(t, SQL_NULL_DATA);
    if (t.buffer) std::memset(t.buffer, 0, static_cast<std::size_t>(size));
    return 0;
  }
  // Dates are ASCII: as 8-bit text, or as the UTF-16 some texts travel in.
  std::string wide;
  // UTF-16 text is read as at most 64 units. Element kinds other than the two text types cannot
  // hold a date and give DateTime.
  if (e.type == listvalue::Text16)
    wide = utf8(wideUnits(e, 64));
  else if (e.type != listvalue::Text8)
    return code::DateTime;
  const std::string_view text = e.type == listvalue::Text16
                                    ? std::string_view(wide)
                                    : std::string_view(reinterpret_cast<const char*>(e.data), e.length);
  const std::size_t n = text.size();
  const int col = t.sqlType;
  DateParts d;
  TimeParts tm;
  bool haveDate = false, haveTime = false;
  int result = 0;
  // A date fills the first 10 characters. A time starts at 0, or at 11 after a date and one
  // separator character. The lambdas record which part was read so the timestamp case can fill in
  // the other.
  auto dateAt0 = [&] { return haveDate = parseDate(text, d); };
  auto timeAt = [&](std::size_t at) { return haveTime = parseTime(text.substr(at), tm); };
  if (c == SQL_C_DATE) {
    // Other column types return -1, the kind-not-handled result.
    if (!(isTextColumn(col) || col == SQL_DATE || col == SQL_TIMESTAMP)) return -1;
    if (n == 10) {
      if (!dateAt0()) return code::DateTime;
    } else if (n >= 19) {
      if (!dateAt0() || !timeAt(11)) return code::DateTime;
      // A date taken from a timestamp with any nonzero time part gives FractionTruncated (01S07).
      if (tm.hour || tm.minute || tm.second || tm.fraction) result = code::FractionTruncated;
    } else {
      return code::DateTime;
    }
    const DATE_STRUCT out{static_cast<SQLSMALLINT>(d.year), static_cast<SQLUSMALLINT>(d.month),
                          static_cast<SQLUSMALLINT>(d.day)};
    store(t, out);
  } else if (c == SQL_C_TIME) {
    bool ok = false;
    if (isTextColumn(col))
      ok = n >= 19 ? timeAt(11) : n >= 8 && timeAt(0);
    else if (col == SQL_TIMESTAMP)
      ok = n >= 19 && timeAt(11);
    else if (col == SQL_TIME)
      ok = n >= 8 && timeAt(0);
    else
      return -1;
    if (!ok) return code::DateTime;
    // Fractional seconds do not fit TIME_STRUCT and are dropped with 01S07.
    if (tm.fraction) result = code::FractionTruncated;
    const TIME_STRUCT out{static_cast<SQLUSMALLINT>(tm.hour), static_cast<SQLUSMALLINT>(tm.minute),
                          static_cast<SQLUSMALLINT>(tm.second)};
    store(t, out);
  } else {
    bool ok = false;
    if (isTextColumn(col)) {
      // In a text column, exactly 8 characters is a time, exactly 10 a date, and 19 or more both;
      // lengths such as 9 or 12 fail.
      if (n == 8)
        ok = timeAt(0);
      else if (n == 10)
        ok = dateAt0();
      else if (n >= 19)
        ok = dateAt0() && timeAt(11);
    } else if (col == SQL_DATE) {
      ok = n >= 10 && dateAt0();
    } else if (col == SQL_TIME) {
      ok = n >= 8 && timeAt(0);
    } else if (col == SQL_TIMESTAMP) {
      ok = n >= 19 && dateAt0() && timeAt(11);
    } else {
      return -1;
    }
    if (!ok) return code::DateTime;
    // A time alone is stamped with today's date, and a date alone gets midnight.
    if (!haveDate) d = today();
    if (!haveTime) tm = {};
    TIMESTAMP_STRUCT out{};
    out.year = static_cast<SQLSMALLINT>(d.year);
    out.month = static_cast<SQLUSMALLINT>(d.month);
    out.day = static_cast<SQLUSMALLINT>(d.day);
    out.hour = static_cast<SQLUSMALLINT>(tm.hour);
    out.minute = static_cast<SQLUSMALLINT>(tm.minute);
    out.second = static_cast<SQLUSMALLINT>(tm.second);
    out.fraction = tm.fraction;
    store(t, out);
  }
  // The indicator is written only on success.
  setIndicator(t, size);
  return result;
}

// A number exactly: sign, decimal digits (no leading zeros; empty for zero) and the power of
// ten they are multiplied by.
struct ExactNumber {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

void dropLeadingZeros(std::string& digits) {
  // "0120" becomes "120", and "000" becomes empty, because npos is limited to the size.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
}

// Decimal notation, an exponent allowed: "-12.50", "1e-3", " .5 ". 0, 22005, or 22003 for
// infinity.
int parseExact(std::string_view text, ExactNumber& n) {
  // Blanks, tabs, CR and LF are trimmed at both ends. Each digit after the point lowers the
  // exponent: " .5 " gives digits "5" and exponent -1; "1e-3" gives "1" and -3.
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) n.negative = text[i++] == '-';
  bool anyDigit = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      n.digits.push_back(c);
      anyDigit = true;
      if (point) --n.exponent;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      // A second '.' stops the loop, so "1.2.3" leaves ".3" and fails at the final check.
      break;
    }
  }
  if (!anyDigit) {
    std::string rest(text.substr(i));
    for (char& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // With no digits, "inf" or "infinity" in any case, signed or not, is OutOfRange; "nan" and
    // anything else is Assignment.
    return rest == "inf" || rest == "infinity" ? code::OutOfRange : code::Assignment;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) minus = text[i++] == '-';
    // "1e" and "1e-" are incomplete exponents.
    if (i == text.size()) return code::Assignment;
    long power = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      power = std::min(power * 10 + (text[i] - '0'), 1000000L);  // beyond any target either way
    n.exponent += static_cast<int>(minus ? -power : power);
  }
  // Trailing characters, as in "12x" or "1e5.3", make the whole text invalid.
  if (i != text.size()) return code::Assignment;
  dropLeadingZeros(n.digits);
  return 0;
}

// 0, 22005 for text that is no number, -1 for an element of another kind.
int exactNumber(const Element& e, ExactNumber& n) {
  // Integers get their magnitude's digits and exponent 0, and decimals keep their mantissa and
  // exponent. Text goes through numberText, so a NUL ends it, and a zero value ends with empty
  // digits.
  if (listvalue::isIntegerType(e.type)) {
    const std::int64_t v = integerValue(e);
    n.negative = v < 0;
    n.digits =
        std::to_string(n.negative ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v));
  } else if (listvalue::isDecimalType(e.type)) {
    const DecimalParts parts = decimalParts(e);
    n.negative = parts.mantissa < 0;
    n.digits = std::to_string(n.negative ? ~static_cast<std::uint64_t>(parts.mantissa) + 1
                                         : static_cast<std::uint64_t>(parts.mantissa));
    n.exponent = parts.exponent;
  } else if (listvalue::isTextType(e.type)) {
    return parseExact(numberText(e), n);
  } else {
    return -1;
  }
  dropLeadingZeros(n.digits);
  return 0;
}

// SQL_NUMERIC_STRUCT at the target's precision and scale: places beyond the scale are cut
// (01S07), more whole digits than the precision leaves are 22003.
int toNumeric(const Element& e, const ColumnTarget& t) {
  if (e.isNull()) {
    setIndicator(t, SQL_NULL_DATA);
    return 0;
  }
  ExactNumber n;
  if (const int r = exactNumber(e, n)) return r;
  // The value times 10^scale, as digits; what falls below the last one is cut.
  const long shift = static_cast<long>(n.exponent) + t.scale;
  std::string scaled;
  bool cut = false;
  if (shift >= 0) {
    if (!n.digits.empty()) {
      // Example: 42 at scale 2 becomes "4200", which needs precision 4 or more; precision 3 gives
      // OutOfRange.
      if (n.digits.size() + static_cast<std::size_t>(shift) > static_cast<std::size_t>(t.precision))
        return code::OutOfRange;
      scaled = n.digits + std::string(static_cast<std::size_t>(shift), '0');
    }
  } else {
    // When every digit is dropped, kept is 0: 0.001 at scale 2 stores 0 with FractionTruncated.
    const auto dropped = std::min(static_cast<std::size_t>(-shift), n.digits.size());
    const std::size_t kept = n.digits.size() - dropped;
    // The warning needs a nonzero dropped digit. "12.300" at scale 2 keeps "1230" silently, while
    // "12.345" keeps "1234" with FractionTruncated.
    cut = n.digits.find_first_not_of('0', kept) != std::string::npos;
    scaled = n.digits.substr(0, kept);
  }
  if (scaled.size() > static_cast<std::size_t>(t.precision)) return code::OutOfRange;
  unsigned __int128 magnitude = 0;
  for (const char d : scaled) magnitude = magnitude * 10 + static_cast<unsigned>(d - '0');
  SQL_NUMERIC_STRUCT out{};
  out.precision = static_cast<SQLCHAR>(t.precision);
  out.scale = static_cast<SQLSCHAR>(t.scale);
  // A value that came out as zero is always stored with the positive sign (1).
  out.sign = n.negative && magnitude != 0 ? 0 : 1;
  // The magnitude is written little-endian into all SQL_MAX_NUMERIC_LEN bytes of val.
  for (int i = 0; i < SQL_MAX_NUMERIC_LEN; ++i) {
    out.val[i] = static_cast<SQLCHAR>(magnitude & 0xFF);
    magnitude >>= 8;
  }
  store(t, out);
  setIndicator(t, sizeof out);
  return cut ? code::FractionTruncated : 0;
}

}  // namespace

bool wideText(const Element& e, std::u16string& out) {
  if (e.type == listvalue::Text8) {
    // Empty 8-bit text gives an empty result without going through widen. UTF-16 elements are
    // taken whole, and other kinds return false.
    if (e.isEmptyText())
      out.clear();
    else
      out = widen(e.bytes());
    return true;
  }
  if (e.type == listvalue::Text16) {
    out = wideUnits(e, SIZE_MAX);
    return true;
  }
  return false;
}

bool clientText(const Element& e, NarrowText page, std::string& out) {
  std::u16string wide;
  // Fails when the element is not text or when the narrow page lacks a character.
  return wideText(e, wide) && toClient(wide, page, out);
}

bool isBinaryType(SQLSMALLINT sqlType) {
  return sqlType == SQL_BINARY || sqlType == SQL_VARBINARY || sqlType == SQL_LONGVARBINARY;
}

int convertElement(const Element& e, const ColumnTarget& t) {
  switch (t.cType) {
    case SQL_C_CHAR:
      return isBinaryType(t.sqlType) ? toHexText(e, t) : toText(e, t);
    case SQL_C_WCHAR: {
      if (isBinaryType(t.sqlType)) {
        // The hex digits, widened.
        std::string hex(e.length * 2 + 1, '\0');
        SQLLEN length = 0;
        const int r =
            toHexText(e, {SQL_C_CHAR, t.sqlType, hex.data(), static_cast<SQLLEN>(hex.size()), &length});
        if (length == SQL_NULL_DATA) {
          setIndicator(t, SQL_NULL_DATA);
          return r;
        }
        // Drops the trailing NUL bytes of the scratch buffer before widening.
        hex.resize(std::strlen(hex.c_str()));
        return putWideText(t, fromUtf8(hex));
      }
      return toWideText(e, t);
    }
    case SQL_C_BINARY:
      return toBytes(e, t);
    case SQL_C_SHORT:
    case SQL_C_SSHORT:
      return toInteger(e, t, -32768, 32767, 2);
    case SQL_C_USHORT:
      return toInteger(e, t, 0, 65535, 2);
    case SQL_C_LONG:
    case SQL_C_SLONG:
      return toInteger(e, t, -2147483648LL, 2147483647LL, 4);
    case SQL_C_ULONG:
      return toInteger(e, t, 0, 4294967295LL, 4);
    case SQL_C_TINYINT:
    case SQL_C_STINYINT:
      return toInteger(e, t, -128, 127, 1);
    case SQL_C_UTINYINT:
      return toInteger(e, t, 0, 255, 1);
    case SQL_C_SBIGINT:
      return toInteger(e, t, INT64_MIN, INT64_MAX, 8);
    case SQL_C_UBIGINT:
      // The unsigned 64-bit target is bounded at INT64_MAX, because values pass through int64.
      return toInteger(e, t, 0, INT64_MAX, 8);
    case SQL_C_BIT:
      return toBit(e, t);
    case SQL_C_FLOAT:
      return toFloating(e, t, true);
    case SQL_C_DOUBLE:
      return toFloating(e, t, false);
    case SQL_C_DATE:
    case SQL_C_TIME:
    case SQL_C_TIMESTAMP:
      return toDateTime(e, t);
    case SQL_C_NUMERIC:
      // Precision and scale must pass isNumericTarget; otherwise the result is Restricted, as for
      // any C type not listed.
      return isNumericTarget(t.precision, t.scale) ? toNumeric(e, t) : code::Restricted;
    default:
      return code::Restricted;
  }
}

const char* cTypeName(SQLSMALLINT cType) {
  // Signed and plain variants, and the ODBC 3 date and time codes, share one name.
  switch (cType) {
    case SQL_C_CHAR:
      return "SQL_C_CHAR";
    case SQL_C_BINARY:
      return "SQL_C_BINARY";
    case SQL_C_SHORT:
    case SQL_C_SSHORT:
      return "SQL_C_SHORT";
    case SQL_C_USHORT:
      return "SQL_C_USHORT";
    case SQL_C_LONG:
    case SQL_C_SLONG:
      return "SQL_C_LONG";
    case SQL_C_ULONG:
      return "SQL_C_ULONG";
    case SQL_C_TINYINT:
    case SQL_C_STINYINT:
      return "SQL_C_TINYINT";
    case SQL_C_UTINYINT:
      return "SQL_C_UTINYINT";
    case SQL_C_SBIGINT:
      return "SQL_C_SBIGINT";
    case SQL_C_UBIGINT:
      return "SQL_C_UBIGINT";
    case SQL_C_BIT:
      return "SQL_C_BIT";
    case SQL_C_FLOAT:
      return "SQL_C_FLOAT";
    case SQL_C_DOUBLE:
      return "SQL_C_DOUBLE";
    case SQL_C_DATE:
    case SQL_C_TYPE_DATE:
      return "SQL_C_DATE";
    case SQL_C_TIME:
    case SQL_C_TYPE_TIME:
      return "SQL_C_TIME";
    case SQL_C_TIMESTAMP:
    case SQL_C_TYPE_TIMESTAMP:
      return "SQL_C_TIMESTAMP";
    case SQL_C_WCHAR:
      return "SQL_C_WCHAR";
    case SQL_C_NUMERIC:
      return "SQL_C_NUMERIC";
    default:
      return "an unknown C type";
  }
}

std::string conversionProblem(const Element& e, SQLSMALLINT cType, int result) {
  std::string value;
  if (listvalue::isIntegerType(e.type))
    value = std::to_string(integerValue(e));
  else if (listvalue::isDecimalType(e.type))
    value = decimalDigits(e);
  else if (e.type == listvalue::Text8)
    value = "'" +
            utf8(widen(std::string_view(reinterpret_cast<const char*>(e.data),
                                        std::min<std::size_t>(e.length, 40)))) +
            "'";
  else if (e.type == listvalue::Text16)
    value = "'" + utf8(wideUnits(e, 40)) + "'";
  // Numbers appear as their digits, and text as at most 40 bytes or units in quotes; other kinds
  // are just "the value". Integer 300 with OutOfRange for SQL_C_TINYINT reads "the value 300 does
  // not fit SQL_C_TINYINT".
  const std::string what = value.empty() ? "the value" : "the value " + value;
  switch (result) {
    case code::OutOfRange:
      return what + " does not fit " + cTypeName(cType);
    case code::Assignment:
      return what + " is not a number, as " + cTypeName(cType) + " needs";
    case code::DateTime:
      return what + " is not a valid date or time for " + cTypeName(cType);
    case code::Restricted:
      // The Restricted message leaves the value out.
      return std::string("a value of this column cannot be read as ") + cTypeName(cType);
    case code::CharacterValue:
      return what + " holds a character the client's code page cannot hold";
    default:
      return what + " cannot be read as " + cTypeName(cType);
  }
}

}  // namespace kesto::odbc
