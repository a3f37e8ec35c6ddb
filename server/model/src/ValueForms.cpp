/*
 * Converts property values between their stored form and the text sent over the wire, chosen by
 * the property's type code, and checks declared lengths and scales. toWire and fromWire mirror
 * each other. Text goes through the seven-bit letter exchange, dates travel as a day number with
 * optional seconds of the day, times as seconds, and booleans as 0 or 1. Malformed wire text
 * throws BadValue with the property name and the input.
 */
#include "model/ValueForms.h"

#include <text/CodePage.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/ServerError.h"
#include "model/ServerText.h"

namespace kesto::server::model {

namespace {

[[noreturn]] void bad(std::string_view name, std::string_view wire) {
  throw ServerError(errc::BadValue, {std::string(name), std::string(wire)});
}

// Seconds of the day from a stored "hh:mm:ss".
int storedSeconds(const std::string& t, std::string_view name) {
  // Only the length and the positions of the colons are checked: "01:02:05" gives 3725.
  if (t.size() != 8 || t[2] != ':' || t[5] != ':') bad(name, t);
  return std::atoi(t.substr(0, 2).c_str()) * 3600 + std::atoi(t.substr(3, 2).c_str()) * 60 +
         std::atoi(t.substr(6, 2).c_str());
}

// Inverse of storedSeconds: 3725 gives "01:02:05".
std::string clockText(long seconds) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

double parseNumber(std::string_view wire, std::string_view name) {
  const std::string s(wire);
  // An empty field means zero, not an error. The whole text must be consumed, and an out-of-range
  // value sets errno, so "12x" or "1e999" throw.
  if (s.empty()) return 0;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size()) bad(name, wire);
  return v;
}

long long parseInteger(std::string_view wire, std::string_view name) {
  const std::string s(wire);
  if (s.empty()) return 0;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size()) bad(name, wire);
  return v;
}

}  // namespace

std::string toWire(TypeCode type, const Value& stored) {
  if (stored.isNull()) return {};
  switch (type) {
    case TypeCode::Text:
      return toSevenBit(stored.toText());
    case TypeCode::Boolean:
      // Both "1" and "J" count as true; any other text, such as "0" or "N", is sent as 0.
      return stored.toText() == "1" || stored.toText() == "J" ? "1" : "0";
    case TypeCode::Date: {
      const std::string iso = stored.toText();
      if (iso.empty()) return {};
      // The first ten characters are the ISO date. A stored value of exactly 19 characters also
      // carries "hh:mm:ss" after a blank, which is sent as ",seconds" only when it is not
      // midnight.
      std::string out = std::to_string(isoToDayNumber(iso.substr(0, 10)));
      if (iso.size() == 19) {
        const int secs = storedSeconds(iso.substr(11), "Datum");
        if (secs > 0) out += "," + std::to_string(secs);
      }
      return out;
    }
    case TypeCode::Time: {
      const std::string t = stored.toText();
      return t.empty() ? std::string() : std::to_string(storedSeconds(t, "Zeit"));
    }
    default:
      return stored.toText();
  }
}

Value fromWire(TypeCode type, std::string_view wire, std::string_view name) {
  switch (type) {
    case TypeCode::Text:
      return Value::text(fromSevenBit(wire));
    case TypeCode::Integer:
    case TypeCode::Object:
    case TypeCode::BinaryStream:
    case TypeCode::CharStream:
      return Value::integer(parseInteger(wire, name));
    case TypeCode::Boolean:
      // Any nonzero integer becomes 1, and an empty field is 0.
      return Value::integer(parseInteger(wire, name) != 0 ? 1 : 0);
    case TypeCode::Double:
    case TypeCode::Number:
    case TypeCode::Currency:
      return Value::real(parseNumber(wire, name));
    case TypeCode::Binary:
    case TypeCode::List:
      return Value::blob(std::string(wire));
    case TypeCode::Date: {
      if (wire.empty()) return Value::null();
      const std::size_t comma = wire.find(',');
      const long long day = parseInteger(wire.substr(0, comma), name);
      // Day numbers outside 1 to 2980000 are refused before conversion. Seconds must lie within
      // one day, and zero seconds store a date without a time.
      if (day < 1 || day > 2980000) bad(name, wire);
      std::string iso = dayNumberToIso(int(day));
      if (comma != std::string_view::npos) {
        const long long secs = parseInteger(wire.substr(comma + 1), name);
        if (secs < 0 || secs >= 86400) bad(name, wire);
        if (secs > 0) iso += " " + clockText(long(secs));
      }
      return Value::text(iso);
    }
    case TypeCode::Time: {
      if (wire.empty()) return Value::null();
      const double secs = parseNumber(wire, name);
      if (secs < 0 || secs >= 86400) bad(name, wire);
      // Fractional seconds round to the nearest second, and the modulo folds a value that rounds
      // up to 86400 back to midnight: 86399.7 gives "00:00:00".
      return Value::text(clockText(long(secs + 0.5) % 86400));
    }
    default:
      return Value::text(std::string(wire));
  }
}

}  // namespace kesto::server::model

namespace kesto::server::model {

// Only text values of a VARCHAR(n) or CHAR(n) property are checked, counting UTF-8 characters
// rather than bytes. With VARCHAR(3), "äöü" passes, while "abcd" throws LongerThanDeclared with
// the name and 3. An n of 0 or an unreadable n turns the check off.
void checkDeclaredLength(const PropertyDef& property, const Value& value) {
  if (value.kind() != Value::Kind::Text) return;
  const std::string& type = property.sqlType;
  const auto open = type.find('(');
  if (open == std::string::npos ||
      !(equalsNoCase(type.substr(0, open), "VARCHAR") || equalsNoCase(type.substr(0, open), "CHAR")))
    return;
  const std::size_t allowed = std::strtoul(type.c_str() + open + 1, nullptr, 10);
  const std::size_t characters = text::utf8Length(value.toText());
  if (allowed > 0 && characters > allowed)
    throw ServerError(errc::LongerThanDeclared, {property.name, std::to_string(allowed)});
}

// Returns the scale of NUMERIC(p,s) or DECIMAL(p,s), with blanks allowed before the parenthesis
// and around s: "NUMERIC(10, 2)" gives 2. Other types, a missing comma, or anything but ')' after
// the number give -1.
int declaredScale(std::string_view sqlType) {
  const auto open = sqlType.find('(');
  const auto comma = sqlType.find(',', open);
  const std::string_view name = sqlType.substr(0, std::min(open, sqlType.find(' ')));
  if (comma == std::string_view::npos || !(equalsNoCase(name, "NUMERIC") || equalsNoCase(name, "DECIMAL")))
    return -1;
  std::size_t at = comma + 1;
  while (at < sqlType.size() && sqlType[at] == ' ') ++at;
  int scale = 0;
  const char* const last = sqlType.data() + sqlType.size();
  auto [end, ec] = std::from_chars(sqlType.data() + at, last, scale);
  while (end < last && *end == ' ') ++end;
  return ec == std::errc{} && end < last && *end == ')' && scale >= 0 ? scale : -1;
}

}  // namespace kesto::server::model
