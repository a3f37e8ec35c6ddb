// Stores a reply element into an application buffer of an ODBC C type.
// Results: 0, 1004 cut, 1207 fraction (or time of day) cut, 22003 out of range, 22005 not a number, 22008 bad date/time,
// 7006 unsupported C type, -1 no conversion for this element or column type.
#pragma once

#include "ClientText.h"
#include "ReplyReader.h"

#include <sql.h>
#include <sqlext.h>

#include <string>

namespace kesto::odbc {

// The precision of SQL_C_NUMERIC where the application set none: the most its 16 bytes hold.
inline constexpr SQLSMALLINT kNumericPrecision = 38;

// A SQL_C_NUMERIC target holds 1 to 38 digits, of them 0 to all after the point.
inline bool isNumericTarget(SQLSMALLINT precision, SQLSMALLINT scale) {
  return precision >= 1 && precision <= kNumericPrecision && scale >= 0 && scale <= precision;
}

struct ColumnTarget {
  SQLSMALLINT cType = SQL_C_CHAR;
  SQLSMALLINT sqlType = SQL_VARCHAR;  // the column's SQL type
  void* buffer = nullptr;
  SQLLEN bufferLength = 0;
  SQLLEN* indicator = nullptr;               // may be null
  NarrowText narrowText = NarrowText::Utf8;  // the code page of SQL_C_CHAR text
  // SQL_C_NUMERIC: the digits and places the application asked for.
  SQLSMALLINT precision = kNumericPrecision;
  SQLSMALLINT scale = 0;
};

// The element's text as the client's narrow text reads it (SQL_C_CHAR), or as UTF-16
// (SQL_C_WCHAR, in bytes); false for an element that is no text, or (narrow) for a character
// the code page cannot hold.
bool clientText(const Element& element, NarrowText page, std::string& out);
bool wideText(const Element& element, std::u16string& out);

int convertElement(const Element& element, const ColumnTarget& target);

// SQL_BINARY, SQL_VARBINARY and SQL_LONGVARBINARY: their values are bytes, not text.
bool isBinaryType(SQLSMALLINT sqlType);

// "SQL_C_LONG" ...: the C type's name for messages.
const char* cTypeName(SQLSMALLINT cType);
// What a failed conversion of `element` into `cType` means, with the value, for the error
// text ("the value 3000000000 does not fit SQL_C_LONG").
std::string conversionProblem(const Element& element, SQLSMALLINT cType, int result);

}  // namespace kesto::odbc
