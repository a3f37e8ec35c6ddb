// Row cells and parameter values as list elements of the ODBC protocol.
#pragma once

#include "SqlTypes.h"

#include <model/Value.h>
#include <listvalue/ListValue.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace kesto::server::odbc {

// One cell without copying: a view of a SQLite column or of a model value.
struct Cell {
  model::Value::Kind kind = model::Value::Kind::Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view bytes;  // Text (UTF-8) or Blob
};
Cell cellOf(sqlite3_stmt* stmt, int column);
Cell cellOf(const model::Value& value);

// Strings travel as UTF-16 or as Windows-1252 bytes, as told at the handshake.
struct Encoding {
  bool unicode = true;
};

// Writes NULL and the empty string as the client reads them.
void writeNull(listvalue::ListWriter& out);
void writeString(listvalue::ListWriter& out, std::string_view utf8, const Encoding& encoding);
// Windows-1252, the 8-bit text of the wire. A character it lacks is refused (RequestError
// 22018), never replaced.
inline constexpr std::uint16_t kCharacterValue = 22018;
std::string ansiFromUtf8(std::string_view utf8);
std::string utf8FromAnsi(std::string_view bytes);
// A string element as UTF-8: UTF-16, or Windows-1252 bytes where one NUL byte is the empty
// string. Throws listvalue::FormatError for any other element.
std::string stringValue(const listvalue::Element& e);

// Keeps a long value and answers the reference the row carries in its place.
using LongValueSink = std::function<std::string(const Cell&, int sqlType)>;

// One cell in the form the client's converters take for the column's SQL type. Long
// columns go to `longValues`. Throws listvalue::CapacityError when a value is too long to travel inline.
void writeCell(listvalue::ListWriter& out, const Cell& cell, const TypeInfo& type, const Encoding& encoding,
               const LongValueSink& longValues);

// The stream of a text too long for one element: UTF-16LE.
inline constexpr int kWideTextStream = -10;

// The bytes a long value streams: Windows-1252 text for LONGVARCHAR, UTF-16LE for
// kWideTextStream, raw bytes otherwise.
std::string streamBytes(const Cell& cell, int sqlType);

// A date, time or timestamp text, as the driver writes one, in the form of the DATE, TIME or
// TIMESTAMP column its marker fills or is compared with, as the driver gives it for a marker
// it binds with the column's type: a date for a TIMESTAMP column at midnight ("2024-02-29
// 00:00:00"), a time on the current date, a timestamp at midnight for a DATE column the date
// alone, a timestamp for a TIME column its time. A time of day for a DATE column, or a
// fraction of a second for a TIME column, that the marker fills is refused (RequestError
// 22008, the message starting with `who`), never dropped.
inline constexpr std::uint16_t kDateTimeValue = 22008;
void fitDateTime(model::Value& value, const TypeInfo& column, bool compared, std::string_view who);
// Whether fitDateTime may change or refuse a value for a column of this type: the caller
// builds `who` only then, as arrays bind many values a request.
inline bool fitsDateTime(int sqlType) {
  return sqlType == sqltype::Date || sqlType == sqltype::Time || sqlType == sqltype::Timestamp;
}

// A parameter element as a SQLite value for a parameter of this SQL type. "Absent" (the
// undefined element) is NULL. Throws listvalue::FormatError for elements that are no value.
model::Value parameterValue(const listvalue::Element& e, int sqlType);

}  // namespace kesto::server::odbc
