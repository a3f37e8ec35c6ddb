#include "SqlTypes.h"

#include "ExpressionTypes.h"

#include <text/CodePage.h>
#include <text/Compare.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace kesto::server::odbc {
namespace {

// One known type name: a declared type beginning with `name` gets `sqlType` and, unless a size
// follows, `precision`.
struct Named {
  const char* name;
  int sqlType;
  int precision;
};

// Longest names first where one begins another.
constexpr Named kNames[] = {
    {"LONGVARCHAR", sqltype::LongVarChar, kLongLength},
    {"LONGVARBINARY", sqltype::LongVarBinary, kLongLength},
    {"VARCHAR", sqltype::VarChar, 255},
    {"VARBINARY", sqltype::VarBinary, 255},
    {"CHARACTER", sqltype::Char, 1},
    {"CHAR", sqltype::Char, 1},
    {"CLOB", sqltype::LongVarChar, kLongLength},
    {"TEXT", sqltype::VarChar, 255},
    {"BLOB", sqltype::LongVarBinary, kLongLength},
    {"BINARY", sqltype::Binary, 1},
    {"BIGINT", sqltype::BigInt, 19},
    {"SMALLINT", sqltype::SmallInt, 5},
    {"TINYINT", sqltype::TinyInt, 3},
    {"INTEGER", sqltype::Integer, 10},
    {"INT", sqltype::Integer, 10},
    {"BIT", sqltype::Bit, 1},
    {"NUMERIC", sqltype::Numeric, kAnyDecimalPrecision},
    {"DECIMAL", sqltype::Decimal, kAnyDecimalPrecision},
    {"DOUBLE", sqltype::Double, 15},
    {"FLOAT", sqltype::Float, 15},
    {"REAL", sqltype::Real, 7},
    {"TIMESTAMP", sqltype::Timestamp, 29},
    {"DATETIME", sqltype::Timestamp, 29},
    {"DATE", sqltype::Date, 10},
    {"TIME", sqltype::Time, 8},
};

// Upper-cases byte by byte, so "varchar(20)" matches the "VARCHAR" entry.
std::string upper(std::string_view s) {
  std::string out;
  for (char c : s) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return out;
}

// "(10,2)" after the name: precision and scale when given.
void readSize(std::string_view rest, TypeInfo& t) {
  const std::size_t open = rest.find('(');
  if (open == std::string_view::npos) return;
  int values[2] = {-1, -1};
  int which = 0;
  // Spaces and other characters are skipped; the loop ends at ')' or after the second comma.
  // "(10,2)" gives {10, 2}; "(10)" gives {10, -1}, leaving the scale as it was.
  for (std::size_t i = open + 1; i < rest.size() && rest[i] != ')' && which < 2; ++i) {
    const char c = rest[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      values[which] = (values[which] < 0 ? 0 : values[which]) * 10 + (c - '0');
      // Past a billion the whole size is dropped and the defaults stay, before the int can
      // overflow.
      if (values[which] > 1000000000) return;
    } else if (c == ',') {
      ++which;
    }
  }
  // A zero precision keeps the default; a zero scale is taken.
  if (values[0] > 0) t.precision = values[0];
  if (values[1] >= 0) t.scale = values[1];
}

}  // namespace

TypeInfo typeFromDeclared(std::string_view declared) {
  const std::string name = upper(declared);
  TypeInfo t;
  for (const Named& n : kNames) {
    // The first prefix wins: "INTEGER" is matched before "INT", "DATETIME" before "DATE".
    // "NUMERIC(10,2)" starts as Numeric 38 and readSize makes it 10 and 2.
    if (name.starts_with(n.name)) {
      // Timestamps carry their fraction of a second to the billionth.
      t = {n.sqlType, n.precision, n.sqlType == sqltype::Timestamp ? 9 : 0};
      readSize(std::string_view(name).substr(std::char_traits<char>::length(n.name)), t);
      return t;
    }
  }
  // An unknown name stays VARCHAR 255, yet its size is still read: "NVARCHAR(40)" is VARCHAR 40.
  if (!name.empty()) readSize(name, t);
  return t;
}

// INTEGER, SMALLINT and TINYINT become BIGINT 19; BIGINT and BIT are left as declared.
TypeInfo heldType(const TypeInfo& declared) {
  const int t = declared.sqlType;
  if (t == sqltype::Integer || t == sqltype::SmallInt || t == sqltype::TinyInt)
    return {sqltype::BigInt, 19, 0};
  return declared;
}

// Unsized "VARCHAR" becomes LONGVARCHAR of kLongLength, unsized "NUMERIC" becomes NUMERIC(38,18);
// "VARCHAR(60)" is returned unchanged.
TypeInfo withoutLimit(const TypeInfo& type, bool sized) {
  if (sized || isLong(type.sqlType)) return type;
  if (isCharacter(type.sqlType)) return {sqltype::LongVarChar, kLongLength, 0};
  if (isBinary(type.sqlType)) return {sqltype::LongVarBinary, kLongLength, 0};
  if (type.sqlType == sqltype::Numeric || type.sqlType == sqltype::Decimal)
    return {type.sqlType, kAnyDecimalPrecision, kAnyDecimalScale};
  return type;
}

TypeInfo describedType(std::string_view declared) {
  // `sized` looks for '(' in the raw declared text: "TEXT" becomes LONGVARCHAR, "VARCHAR(60)"
  // stays VARCHAR 60.
  return withoutLimit(heldType(typeFromDeclared(declared)), declared.find('(') != std::string_view::npos);
}

TypeInfo typeFromStorage(int storageClass) {
  switch (storageClass) {
    case SQLITE_INTEGER:
      return {sqltype::BigInt, 19, 0};
    case SQLITE_FLOAT:
      return {sqltype::Double, 15, 0};
    case SQLITE_BLOB:
      return {sqltype::VarBinary, 255, 0};
    default:
      // NULL and text values, and any other class, are VARCHAR 255.
      return {sqltype::VarChar, 255, 0};
  }
}

const char* typeName(int sqlType) {
  switch (sqlType) {
    case sqltype::Char:
      return "CHAR";
    case sqltype::Numeric:
      return "NUMERIC";
    case sqltype::Decimal:
      return "DECIMAL";
    case sqltype::Integer:
      return "INTEGER";
    case sqltype::SmallInt:
      return "SMALLINT";
    case sqltype::Float:
      return "FLOAT";
    case sqltype::Real:
      return "REAL";
    case sqltype::Double:
      return "DOUBLE";
    case sqltype::Date:
      return "DATE";
    case sqltype::Time:
      return "TIME";
    case sqltype::Timestamp:
      return "TIMESTAMP";
    case sqltype::VarChar:
      return "VARCHAR";
    case sqltype::LongVarChar:
      return "LONGVARCHAR";
    case sqltype::Binary:
      return "BINARY";
    case sqltype::VarBinary:
      return "VARBINARY";
    case sqltype::LongVarBinary:
      return "LONGVARBINARY";
    case sqltype::BigInt:
      return "BIGINT";
    case sqltype::TinyInt:
      return "TINYINT";
    case sqltype::Bit:
      return "BIT";
    default:
      return "VARCHAR";
  }
}

// NUMERIC(10,2) gives 12; character and binary types give their precision, so long ones give
// kLongLength.
int octetLength(const TypeInfo& t) {
  switch (t.sqlType) {
    case sqltype::Integer:
    case sqltype::Real:
      return 4;
    case sqltype::SmallInt:
      return 2;
    case sqltype::TinyInt:
    case sqltype::Bit:
      return 1;
    case sqltype::BigInt:
    case sqltype::Double:
    case sqltype::Float:
      return 8;
    case sqltype::Date:
    case sqltype::Time:
      return 6;
    case sqltype::Timestamp:
      return 16;
    case sqltype::Numeric:
    case sqltype::Decimal:
      return t.precision + 2;
    default:
      // Unlisted types, including every character and binary one, fall here.
      return t.precision;
  }
}

bool isBinary(int sqlType) {
  return sqlType == sqltype::Binary || sqlType == sqltype::VarBinary || sqlType == sqltype::LongVarBinary;
}
bool isCharacter(int sqlType) {
  return sqlType == sqltype::Char || sqlType == sqltype::VarChar || sqlType == sqltype::LongVarChar;
}

ColumnInfo describeColumn(sqlite3* db, sqlite3_stmt* stmt, int column, bool firstRow,
                          const ExpressionType& guess) {
  ColumnInfo c;
  const char* name = sqlite3_column_name(stmt, column);
  c.name = name ? name : "";
  // A column named by a long expression (a literal of 60,000 characters) keeps the start of
  // its name: a name travels in one element, of at most 32,767 UTF-16 units.
  constexpr std::size_t kMaxNameUnits = 16000;
  c.name.resize(text::utf8Prefix(c.name, kMaxNameUnits).size());
  c.label = c.name;
  const char* declared = sqlite3_column_decltype(stmt, column);
  // Without a row the storage class counts as NULL, so the branches below keep their defaults.
  const int storage = firstRow ? sqlite3_column_type(stmt, column) : SQLITE_NULL;
  bool integerKey = false;
  if (declared && *declared) {
    // Taken from the declared type before heldType widens it, so an integer primary key can be
    // told apart below.
    integerKey = typeFromDeclared(declared).sqlType == sqltype::Integer;
    c.type = describedType(declared);
  } else if (sqlite3_column_origin_name(stmt, column)) {
    // A table column declared without a type (the text's guess may name another table's
    // column of that name): its values type it.
    if (storage != SQLITE_NULL) c.type = typeFromStorage(storage);
    // Text values become LONGVARCHAR and blobs LONGVARBINARY; with no row the default VARCHAR 255
    // becomes LONGVARCHAR.
    c.type = withoutLimit(c.type, false);
    c.byValues = c.anyLength = true;
  } else if (guess.kind == ExpressionType::Known) {
    c.type = guess.type;
    // Only a short character guess is flagged, so its values may still turn it into bytes.
    c.textUnlessBytes = c.byValues = isCharacter(c.type.sqlType) && !isLong(c.type.sqlType);
  } else if (guess.kind == ExpressionType::Numeric) {
    // A number of either kind: the values tell which (widenByValues), a real when there is none.
    c.type = storage == SQLITE_INTEGER ? typeFromStorage(storage) : typeFromStorage(SQLITE_FLOAT);
    c.byValues = true;
  } else {
    // With no row or a null value the default VARCHAR 255 stays.
    if (storage != SQLITE_NULL) c.type = typeFromStorage(storage);
    c.byValues = true;
  }
  const char* table = sqlite3_column_table_name(stmt, column);
  const char* origin = sqlite3_column_origin_name(stmt, column);
  const char* schema = sqlite3_column_database_name(stmt, column);
  if (table) c.table = table;
  // Only a column traced to a table column gets a nullability from SQLite; any other keeps 2.
  if (table && origin) {
    int notNull = 0, primaryKey = 0;
    if (sqlite3_table_column_metadata(db, schema, table, origin, nullptr, nullptr, &notNull, &primaryKey,
                                      nullptr) == SQLITE_OK)
      c.nullable = notNull || (primaryKey && integerKey) ? 0 : 1;
  }
  return c;
}

namespace {

// Runs `sql` over pragma_table_info(?1 table, ?2 schema) [?3 column] in "main", then "FRX"
// for a table named without its owner; `row` reads each row. False when no row came.
template <typename Row>
bool forTableInfo(sqlite3* db, const char* sql, std::string_view table, std::string_view column, Row row) {
  std::string schema;
  std::string name(table);
  // "owner.table" is split at its first dot.
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
    schema = name.substr(0, dot);
    name = name.substr(dot + 1);
  }
  // Without an owner "main" is tried, then "FRX"; with one, only that schema, the empty second
  // entry being skipped.
  const std::string schemas[] = {schema.empty() ? "main" : schema, schema.empty() ? "FRX" : ""};
  for (const std::string& s : schemas) {
    if (s.empty()) continue;
    sqlite3_stmt* st = nullptr;
    // The statement is prepared afresh for each schema; a failed prepare ends the search with
    // false.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      return false;
    }
    sqlite3_bind_text(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    if (!column.empty())
      sqlite3_bind_text(st, 3, column.data(), static_cast<int>(column.size()), SQLITE_TRANSIENT);
    bool found = false;
    while (sqlite3_step(st) == SQLITE_ROW) {
      found = true;
      row(st);
    }
    sqlite3_finalize(st);
    // The first schema with any row wins, so a table in "main" hides one of that name in "FRX".
    if (found) return true;
  }
  return false;
}

}  // namespace

bool findTableColumn(sqlite3* db, std::string_view table, std::string_view column, TableColumn& out) {
  // An empty column name is refused before any query runs.
  if (column.empty()) return false;
  return forTableInfo(
      db, "SELECT type, \"notnull\" FROM pragma_table_info(?1, ?2) WHERE name = ?3 COLLATE NOCASE", table,
      column, [&](sqlite3_stmt* st) {
        const auto* declared = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // A typeless column reads as the default VARCHAR 255 and is marked undeclared.
        out.type = typeFromDeclared(declared ? declared : "");
        out.notNull = sqlite3_column_int(st, 1) != 0;
        out.declared = declared && *declared;
        out.sized = declared && std::string_view(declared).find('(') != std::string_view::npos;
      });
}

std::vector<std::string> tableColumnNames(sqlite3* db, std::string_view table) {
  std::vector<std::string> names;
  // The found flag is ignored: an unknown table leaves the list empty.
  forTableInfo(db, "SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid", table, {},
               [&](sqlite3_stmt* st) {
                 const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                 names.emplace_back(name ? name : "");
               });
  return names;
}

TypeInfo parameterType(const TableColumn& column, bool compared) {
  // A column created without a type gets the description that takes any value.
  if (!column.declared) return kAnyValueParameter;
  // A compared parameter passes sized as false, so VARCHAR(20) becomes LONGVARCHAR and
  // NUMERIC(10,3) becomes NUMERIC(38,18); a filling one keeps its declared size.
  TypeInfo type = withoutLimit(heldType(column.type), column.sized && !compared);
  if (type.sqlType == sqltype::Numeric || type.sqlType == sqltype::Decimal) {
    // A declared scale beyond the usual one is kept.
    type.scale = std::max(type.scale, column.type.scale);
    // NUMERIC(10,20) compared: withoutLimit gives (38,18), the scale is raised to 20 and the
    // precision stays 38; a scale of 40 raises the precision to 40.
    type.precision = std::max(type.precision, type.scale);
  }
  if (!isLong(type.sqlType)) return type;
  // Long text is described as kAnyValueParameter; long binary stays LONGVARBINARY with precision
  // 0.
  if (isCharacter(type.sqlType)) return kAnyValueParameter;
  type.precision = 0;
  return type;
}

}  // namespace kesto::server::odbc
