// ODBC 2 SQL types of SQLite columns, and the descriptions the replies carry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kesto::server::odbc {

namespace sqltype {
inline constexpr int Char = 1, Numeric = 2, Decimal = 3, Integer = 4, SmallInt = 5, Float = 6, Real = 7,
                     Double = 8, Date = 9, Time = 10, Timestamp = 11, VarChar = 12, LongVarChar = -1,
                     Binary = -2, VarBinary = -3, LongVarBinary = -4, BigInt = -5, TinyInt = -6, Bit = -7;
}

struct TypeInfo {
  int sqlType = sqltype::VarChar;
  int precision = 255;  // column size: characters, digits or bytes
  int scale = 0;
};

// From a declared type such as "VARCHAR(60)", "NUMERIC(10,2)" or "LONGVARBINARY"; an empty
// or unknown one is VARCHAR.
TypeInfo typeFromDeclared(std::string_view declared);
// What a column of the declared type holds in SQLite: integers of any declared width are
// 64-bit (BIGINT); other types as declared.
TypeInfo heldType(const TypeInfo& declared);
// The length of a long type's column: the largest ODBC counts.
inline constexpr int kLongLength = 2147483647;
// A column declared without a size (TEXT, CLOB, BLOB, VARCHAR) or without a type holds values
// of any length: its text and bytes are long types, so that any value fits; a NUMERIC or
// DECIMAL without precision and scale is NUMERIC(kAnyDecimalPrecision, kAnyDecimalScale).
// `sized`: declared with a size, as VARCHAR(60).
TypeInfo withoutLimit(const TypeInfo& type, bool sized);
// Every 64-bit integer, and the digits of a double down to its eighteenth place.
inline constexpr int kAnyDecimalPrecision = 38, kAnyDecimalScale = 18;
// How a result column of the declared type ("TEXT", "VARCHAR(60)") is described.
TypeInfo describedType(std::string_view declared);
// For an expression column: from SQLite's storage class of a value (SQLITE_INTEGER ...).
// SQLite's integers are 64-bit: BIGINT.
TypeInfo typeFromStorage(int storageClass);

// The type's name in catalogs ("VARCHAR", "INTEGER", ...).
const char* typeName(int sqlType);
// Bytes the value takes in its default C type (LENGTH of the catalogs).
int octetLength(const TypeInfo& type);
inline bool isLong(int sqlType) {
  return sqlType == sqltype::LongVarChar || sqlType == sqltype::LongVarBinary;
}
bool isBinary(int sqlType);
bool isCharacter(int sqlType);

// One column description: name, SQL type, precision, scale, nullable (0, 1, 2), label, table.
struct ColumnInfo {
  std::string name;
  TypeInfo type;
  int nullable = 2;
  std::string label;
  std::string table;
  // Neither declared nor told by the text: typed by the values the column returns.
  bool byValues = false;
  // Text by the expression (ifnull(b, 'x')), yet bytes when any of its values are bytes.
  bool textUnlessBytes = false;
  // Declared otherwise, made binary because the column holds a blob.
  bool bytesByValues = false;
  // A table column without a type: its values type it, text and bytes as long types.
  bool anyLength = false;
};

// Describes column `column` of a prepared statement by its declared type; `guess` types a
// column without one (an expression, a typeless column). `firstRow` tells whether the
// statement stands on a row whose storage class may type it when the guess cannot.
struct ExpressionType;
ColumnInfo describeColumn(sqlite3* db, sqlite3_stmt* stmt, int column, bool firstRow,
                          const ExpressionType& guess);

// A column of a table: nullopt when the table or column is not there. `owner` is "main",
// "FRX" or "" (both, main first).
struct TableColumn {
  TypeInfo type;
  bool notNull = false;
  bool declared = false;  // false for a column created without a type: its values type it
  bool sized = false;     // declared with a size, as VARCHAR(60)
};
bool findTableColumn(sqlite3* db, std::string_view table, std::string_view column, TableColumn& out);
// The names of a table's columns in their order; empty when there is no such table.
std::vector<std::string> tableColumnNames(sqlite3* db, std::string_view table);

// How a parameter that fills or is compared with the column is described: one that fills it
// as the column (describedType), a long type without a size. SQLite enforces no declared size
// or scale, so a compared one is described as the column declared without them (VARCHAR(20)
// as VARCHAR, NUMERIC(10,3) as NUMERIC), so that every value the column holds can be given to
// find it.
TypeInfo parameterType(const TableColumn& column, bool compared);
// A parameter nothing describes, and one of a long text column: long text without a size,
// with nine decimal digits, so that a timestamp keeps its fraction and a decimal its digits.
inline constexpr TypeInfo kAnyValueParameter{sqltype::LongVarChar, 0, 9};

}  // namespace kesto::server::odbc
