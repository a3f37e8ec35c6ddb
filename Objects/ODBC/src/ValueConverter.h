// Stores a reply element into an application buffer of an ODBC C type.
// Results: 0, 1004 cut, 22003 out of range, 22005 not a number, 22008 bad date/time,
// 7006 unsupported C type, -1 no conversion for this element or column type.
#pragma once

#include "ClientText.h"
#include "ReplyReader.h"

#include <sql.h>
#include <sqlext.h>

#include <string>

namespace kesto::odbc {

struct ColumnTarget {
  SQLSMALLINT cType = SQL_C_CHAR;
  SQLSMALLINT sqlType = SQL_VARCHAR;  // the column's SQL type
  void* buffer = nullptr;
  SQLLEN bufferLength = 0;
  SQLLEN* indicator = nullptr;               // may be null
  NarrowText narrowText = NarrowText::Utf8;  // the code page of SQL_C_CHAR text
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
