#include "Values.h"

#include "Replies.h"

#include <odbclink/Protocol.h>
#include <text/CodePage.h>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

namespace kesto::server::odbc {
namespace {

using Kind = model::Value::Kind;

std::string textOf(const Cell& c) {
  switch (c.kind) {
    case Kind::Integer:
      return std::to_string(c.integer);
    case Kind::Real: {
      // As SQLite makes text of a real (CAST, ||): 0.0 stays "0.0".
      char text[64];
      sqlite3_snprintf(sizeof text, text, "%!.15g", c.real);
      return text;
    }
    case Kind::Text:
    case Kind::Blob:
      return std::string(c.bytes);
    default:
      return {};
  }
}

// The same for a double of at most 15 significant digits after the point (most stored
// prices and measures): the first power of ten that makes it a whole number that divides back
// to it. Up to 15 digits a double has one such number per power, within a quarter of the
// product, and the first power finds the shortest. False for any other double.
bool shortDecimal(double v, std::int64_t& mantissa, int& exponent) {
  constexpr double kMaxDigits = 1e15;
  double scale = 1;
  for (int e = 0; e <= 22; ++e, scale *= 10) {
    const double scaled = v * scale;
    if (!(std::fabs(scaled) < kMaxDigits)) return false;
    auto m = static_cast<std::int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
    // The division tells; only a product near a whole number is worth one.
    if (std::fabs(scaled - static_cast<double>(m)) > 0.25 || static_cast<double>(m) / scale != v) continue;
    int exp10 = -e;
    for (; e == 0 && m != 0 && m % 10 == 0; m /= 10) ++exp10;
    mantissa = m;
    exponent = exp10;
    return true;
  }
  return false;
}

// Shortest decimal that reads back as the same double: mantissa and exponent of ten.
bool shortestDecimal(double v, std::int64_t& mantissa, int& exponent) {
  if (!std::isfinite(v)) return false;
  if (shortDecimal(v, mantissa, exponent)) return true;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  if (r.ec != std::errc()) return false;
  const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e = s.find('e');
  if (e == std::string_view::npos) return false;
  // Digits without their trailing zeros: at most 17 from to_chars, so they fit 64 bits.
  std::uint64_t digits = 0;
  int count = 0, fraction = 0, zeros = 0;
  bool afterPoint = false;
  for (char c : s.substr(0, e)) {
    if (c == '.') {
      afterPoint = true;
    } else if (c >= '0' && c <= '9') {
      if (afterPoint) ++fraction;
      if (c == '0' && count > 0) {
        ++zeros;
        continue;
      }
      for (; zeros > 0; --zeros, ++count) digits *= 10;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      ++count;
    }
  }
  int exp10 = 0;
  if (std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exp10).ec != std::errc())
    return false;
  exp10 += zeros - fraction;
  if (count > 18 || exp10 < -128 || exp10 > 127) return false;
  mantissa = static_cast<std::int64_t>(digits) * (v < 0 ? -1 : 1);
  exponent = exp10;
  return true;
}

// Binary cells: an empty value is an empty UTF-16 element, since one NUL byte is the byte 00.
void writeBytes(listvalue::ListWriter& out, std::string_view bytes) {
  if (bytes.empty()) return out.text16(std::u16string());
  out.text8(bytes);
}

void writeNumber(listvalue::ListWriter& out, const Cell& c, const Encoding& enc) {
  if (c.kind == Kind::Text || c.kind == Kind::Blob) return writeString(out, c.bytes, enc);
  // Every number as it is stored, whatever scale its column declares: SQLite keeps 1.2345 in a
  // NUMERIC(10,3) column, and rounding it here would give another value than a comparison finds.
  if (c.kind == Kind::Integer) return out.integer(c.integer);
  std::int64_t mantissa = 0;
  int exponent = 0;
  if (shortestDecimal(c.real, mantissa, exponent))
    return out.decimal(mantissa, static_cast<std::int8_t>(exponent));
  // Beyond the element's exponent range: the shortest text that reads back the same.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, c.real);
  out.text8(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

// The nearest double to mantissa x 10^exponent, as SQLite reads the same number written in
// a statement.
std::optional<double> decimalParameter(const listvalue::Element& e) {
  const auto parts = listvalue::decimalParts(e);
  if (!parts) return std::nullopt;
  return listvalue::nearestDouble(parts->mantissa, parts->exponent);
}

}  // namespace

Cell cellOf(sqlite3_stmt* stmt, int column) {
  // The column's value once, then read as a value: each column call checks the statement
  // again. Unprotected values are safe here: a connection runs on one thread at a time.
  sqlite3_value* v = sqlite3_column_value(stmt, column);
  Cell c;
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      c.kind = Kind::Integer;
      c.integer = sqlite3_value_int64(v);
      break;
    case SQLITE_FLOAT:
      c.kind = Kind::Real;
      c.real = sqlite3_value_double(v);
      break;
    case SQLITE_TEXT: {
      c.kind = Kind::Text;
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      c.bytes = std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
      break;
    }
    case SQLITE_BLOB: {
      c.kind = Kind::Blob;
      const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
      c.bytes = std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
      break;
    }
    default:
      break;
  }
  return c;
}

Cell cellOf(const model::Value& v) {
  Cell c;
  c.kind = v.kind();
  c.integer = v.asInteger();
  c.real = v.asReal();
  if (v.kind() == Kind::Text || v.kind() == Kind::Blob) c.bytes = v.bytes();
  return c;
}

void writeNull(listvalue::ListWriter& out) { out.text8({}); }

namespace {

// The text in Windows-1252; false when it holds a character Windows-1252 cannot hold.
bool toAnsi(std::string_view utf8, std::string& out) {
  out.clear();
  for (char16_t u : text::utf8ToUtf16(utf8)) {
    unsigned char b = 0;
    if (!text::toNarrowChar(u, text::CodePage::Ansi, b)) return false;
    out.push_back(static_cast<char>(b));
  }
  return true;
}

}  // namespace

std::string ansiFromUtf8(std::string_view utf8) {
  std::string out;
  if (!toAnsi(utf8, out))
    throw RequestError(kCharacterValue,
                       "The text \"" + std::string(text::utf8Prefix(utf8, 40)) +
                           "\" holds a character Windows-1252 cannot hold; read it as UTF-16 text");
  return out;
}

std::string utf8FromAnsi(std::string_view bytes) {
  // Windows-1252 and UTF-8 agree on ASCII, which most values are.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(bytes);
  return text::utf16ToUtf8(text::toWide(bytes, text::CodePage::Ansi));
}

std::string stringValue(const listvalue::Element& e) {
  if (e.type == listvalue::Text16) return text::utf16ToUtf8(listvalue::utf16Value(e));
  if (e.type == listvalue::Text8) {
    if (listvalue::isEmptyTextMark(e)) return {};
    return utf8FromAnsi(e.data);
  }
  throw listvalue::FormatError("a string was expected");
}

void writeString(listvalue::ListWriter& out, std::string_view utf8, const Encoding& enc) {
  // A zero-length string element reads as NULL.
  if (utf8.empty()) return out.text8(listvalue::kEmptyTextMark);
  // ASCII is the same in every encoding: written as it stands.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return enc.unicode ? out.latin1AsText16(utf8) : out.text8(utf8);
  if (enc.unicode) return out.text16(text::utf8ToUtf16(utf8));
  out.text8(ansiFromUtf8(utf8));
}

namespace {

// Whether a text or bytes cell fits one element in the connection's form.
bool fitsOneElement(const Cell& c, const Encoding& enc) {
  if (c.kind == Kind::Blob) return c.bytes.size() <= listvalue::kMaxElementData;
  if (c.kind != Kind::Text || c.bytes.size() * 2 <= listvalue::kMaxElementData) return true;
  const std::size_t units = text::utf8ToUtf16(c.bytes).size();
  return (enc.unicode ? units * 2 : units) <= listvalue::kMaxElementData;
}

}  // namespace

void writeCell(listvalue::ListWriter& out, const Cell& c, const TypeInfo& type, const Encoding& enc,
               const LongValueSink& longValues) {
  if (c.kind == Kind::Null) return writeNull(out);
  if (isLong(type.sqlType)) {
    // A value that fits one element goes in the row, as its stream would give it whole.
    if (fitsOneElement(c, Encoding{.unicode = true}))
      return out.element(kesto::odbc::protocol::kInlineLongElement,
                         streamBytes(c, isBinary(type.sqlType) ? sqltype::LongVarBinary : kWideTextStream));
    // A long column's text streams in Windows-1252; text beyond it as UTF-16, as a value too
    // long for one element does.
    std::string ansi;
    if (type.sqlType == sqltype::LongVarChar && c.kind == Kind::Text && !toAnsi(c.bytes, ansi))
      return out.element(kesto::odbc::protocol::kLongValueElement, longValues(c, kWideTextStream));
    return writeString(out, longValues(c, type.sqlType), enc);
  }
  // Too long for one element: by reference, read in pieces like a long column's value.
  if (!fitsOneElement(c, enc))
    return out.element(kesto::odbc::protocol::kLongValueElement,
                       longValues(c, c.kind == Kind::Blob ? sqltype::LongVarBinary : kWideTextStream));
  switch (type.sqlType) {
    case sqltype::Date:
    case sqltype::Time:
    case sqltype::Timestamp: {
      if (c.kind == Kind::Text && !c.bytes.empty()) return out.text8(c.bytes);
      const std::string text = textOf(c);
      return out.text8(listvalue::nulForEmpty(text));
    }
    case sqltype::Binary:
    case sqltype::VarBinary:
      // A number in a binary column: the bytes of its text, as SQLite gives them.
      return writeBytes(out, c.kind == Kind::Text || c.kind == Kind::Blob ? c.bytes : textOf(c));
    case sqltype::Integer:
    case sqltype::SmallInt:
    case sqltype::TinyInt:
    case sqltype::BigInt:
    case sqltype::Bit:
      if (c.kind == Kind::Real && std::nearbyint(c.real) == c.real && std::fabs(c.real) < 9.0e18)
        return out.integer(static_cast<std::int64_t>(c.real));
      [[fallthrough]];
    case sqltype::Numeric:
    case sqltype::Decimal:
    case sqltype::Double:
    case sqltype::Float:
    case sqltype::Real:
      return writeNumber(out, c, enc);
    default:
      if (c.kind == Kind::Blob) return out.text8(listvalue::nulForEmpty(c.bytes));
      if (c.kind == Kind::Text) return writeString(out, c.bytes, enc);
      return writeString(out, textOf(c), enc);
  }
}

std::string streamBytes(const Cell& c, int sqlType) {
  if (sqlType == kWideTextStream) return listvalue::utf16leBytes(text::utf8ToUtf16(textOf(c)));
  if (sqlType == sqltype::LongVarChar && c.kind != Kind::Blob) return ansiFromUtf8(textOf(c));
  return textOf(c);
}

namespace {

// "dddd-dd-dd" and "dddd-dd-dd dd:dd:dd[.d...]" by their shape.
bool shaped(std::string_view s, std::string_view shape) {
  if (s.size() != shape.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (shape[i] == 'd' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != shape[i]) return false;
  return true;
}
bool isDateText(std::string_view s) { return shaped(s, "dddd-dd-dd"); }
bool isTimeText(std::string_view s) { return shaped(s, "dd:dd:dd"); }
bool isTimestampText(std::string_view s) {
  if (s.size() < 19 || !shaped(s.substr(0, 19), "dddd-dd-dd dd:dd:dd")) return false;
  const std::string_view fraction = s.substr(19);
  return fraction.empty() || (fraction.size() > 1 && fraction[0] == '.' &&
                              fraction.find_first_not_of("0123456789", 1) == std::string_view::npos);
}

}  // namespace

void fitDateTime(model::Value& value, const TypeInfo& column, bool compared, std::string_view who) {
  if (value.kind() != Kind::Text || !fitsDateTime(column.sqlType)) return;
  const std::string_view s = value.bytes();
  const auto refuse = [&](const char* what, const char* instead) {
    throw RequestError(kDateTimeValue, std::string(who) + ": the value '" + std::string(s) + "' has " + what +
                                           ", which a " + typeName(column.sqlType) +
                                           " column does not keep; give " + instead +
                                           ", or declare the column TIMESTAMP");
  };
  if (column.sqlType == sqltype::Timestamp && isDateText(s)) {
    value = model::Value::text(std::string(s) + " 00:00:00");
  } else if (column.sqlType == sqltype::Timestamp && isTimeText(s)) {
    // ODBC puts a time on the current date.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    value = model::Value::text(std::string(date, std::strftime(date, sizeof date, "%Y-%m-%d ", &local)) +
                               std::string(s));
  } else if (column.sqlType == sqltype::Date && isTimestampText(s)) {
    if (s.substr(11).find_first_not_of("0:.") == std::string_view::npos)
      value = model::Value::text(std::string(s.substr(0, 10)));
    else if (!compared)
      refuse("a time of day", "the date alone");
  } else if (column.sqlType == sqltype::Time && isTimestampText(s)) {
    // The date is not the time's: dropped, as ODBC drops it; a fraction of a second is refused.
    if (s.size() == 19 || s.substr(20).find_first_not_of('0') == std::string_view::npos)
      value = model::Value::text(std::string(s.substr(11, 8)));
    else if (!compared)
      refuse("a fraction of a second", "whole seconds");
  }
}

model::Value parameterValue(const listvalue::Element& e, int sqlType) {
  if (e.undefined) return model::Value::null();
  switch (e.type) {
    case listvalue::Text8: {
      if (e.data.empty()) return model::Value::null();
      if (listvalue::isEmptyTextMark(e))
        return isBinary(sqlType) ? model::Value::blob(std::string(listvalue::kEmptyTextMark))
                                 : model::Value::text({});
      if (isBinary(sqlType)) return model::Value::blob(std::string(e.data));
      return model::Value::text(utf8FromAnsi(e.data));
    }
    case kesto::odbc::protocol::kBytesElement:
      return model::Value::blob(std::string(e.data));
    case kesto::odbc::protocol::kRealElement:
      if (e.data.size() == sizeof(double)) {
        double v = 0;
        std::memcpy(&v, e.data.data(), sizeof v);
        if (std::isfinite(v)) return model::Value::real(v);
      }
      break;
    case listvalue::Text16: {
      // The driver sends the empty binary value so; NULL is an empty 8-bit element.
      if (e.data.empty()) return model::Value::blob({});
      return model::Value::text(text::utf16ToUtf8(listvalue::utf16Value(e)));
    }
    case listvalue::NonNegativeInteger:
    case listvalue::NegativeInteger:
      if (const auto v = listvalue::integerValue(e)) return model::Value::integer(*v);
      break;
    case listvalue::NonNegativeDecimal:
    case listvalue::NegativeDecimal:
      if (const auto v = decimalParameter(e)) return model::Value::real(*v);
      break;
    default:
      break;
  }
  throw listvalue::FormatError("parameter value of element type " + std::to_string(e.type));
}

}  // namespace kesto::server::odbc
