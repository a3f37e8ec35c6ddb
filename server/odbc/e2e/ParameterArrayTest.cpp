// Arrays of parameter sets through unixODBC against kestoserver: bound by column and by row,
// rows left out, a failing row in the middle of an array inside and outside a transaction, and
// a server that dies while an array is on its way. An array used to be refused (HY092).
#include "Served.h"

#include <gtest/gtest.h>

#include <WaitUntil.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::e2e {
namespace {

using namespace std::chrono_literals;

struct Connected {
  explicit Connected(const char* kind) : served(kind) { h.connect(); }
  void run(const char* sql) {
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)sql, SQL_NTS)))
        << sql << ": " << diagnostic(h.hstmt);
    SQLFreeStmt(h.hstmt, SQL_CLOSE);
  }
  // The single integer a query answers (-1 when it fails).
  long number(const char* sql) {
    SQLHSTMT q = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, h.hdbc, &q);
    SQLBIGINT v = -1;
    SQLLEN length = 0;
    if (!SQL_SUCCEEDED(SQLExecDirect(q, (SQLCHAR*)sql, SQL_NTS)) || !SQL_SUCCEEDED(SQLFetch(q)) ||
        !SQL_SUCCEEDED(SQLGetData(q, 1, SQL_C_SBIGINT, &v, 0, &length)))
      v = -1;
    SQLFreeHandle(SQL_HANDLE_STMT, q);
    return static_cast<long>(v);
  }
  // Rows of the table as "n:name" texts, in order.
  std::vector<std::string> rows(const char* table) {
    SQLHSTMT q = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, h.hdbc, &q);
    std::vector<std::string> out;
    const std::string sql = std::string("SELECT n, name FROM ") + table + " ORDER BY n";
    if (SQL_SUCCEEDED(SQLExecDirect(q, (SQLCHAR*)sql.c_str(), SQL_NTS))) {
      while (SQL_SUCCEEDED(SQLFetch(q))) {
        SQLBIGINT n = 0;
        char name[64] = "";
        SQLLEN l1 = 0, l2 = 0;
        SQLGetData(q, 1, SQL_C_SBIGINT, &n, 0, &l1);
        SQLGetData(q, 2, SQL_C_CHAR, name, sizeof name, &l2);
        out.push_back(std::to_string(n) + ":" + (l2 == SQL_NULL_DATA ? "NULL" : name));
      }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, q);
    return out;
  }
  Served served;
  Handles h;
};

// A new table for arrays that run inside transactions the test ends.
void inTransactions(Connected& c, const char* createTable) {
  c.run(createTable);
  ASSERT_TRUE(
      SQL_SUCCEEDED(SQLSetConnectAttr(c.h.hdbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0)));
}

std::vector<SQLUSMALLINT> statusesOf(std::initializer_list<SQLUSMALLINT> l) { return l; }

// Arrays of `rows` rows of `rowSize` bytes, the offset chosen by `offset`.
void bindByRow(SQLHSTMT s, std::size_t rowSize, SQLULEN rows, SQLULEN* offset, SQLUSMALLINT* status) {
  SQLSetStmtAttr(s, SQL_ATTR_PARAM_BIND_TYPE, reinterpret_cast<SQLPOINTER>(rowSize), 0);
  SQLSetStmtAttr(s, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0);
  SQLSetStmtAttr(s, SQL_ATTR_PARAM_BIND_OFFSET_PTR, offset, 0);
  SQLSetStmtAttr(s, SQL_ATTR_PARAM_STATUS_PTR, status, 0);
}

TEST(ParameterArrays, BoundByColumnWithRowsLeftOut) {
  Connected c("arrays");
  c.run("CREATE TABLE Teile (n INTEGER PRIMARY KEY, name VARCHAR(20))");
  constexpr SQLULEN kRows = 4;
  SQLINTEGER numbers[kRows] = {1, 2, 3, 4};
  SQLLEN numberLengths[kRows] = {0, 0, 0, 0};
  char names[kRows][20] = {"Säge", "", "Hammer", "Zange"};
  SQLLEN nameLengths[kRows] = {SQL_NTS, SQL_NULL_DATA, SQL_NTS, SQL_NTS};
  SQLUSMALLINT operations[kRows] = {SQL_PARAM_PROCEED, SQL_PARAM_PROCEED, SQL_PARAM_IGNORE,
                                    SQL_PARAM_PROCEED};
  SQLUSMALLINT status[kRows] = {99, 99, 99, 99};
  SQLULEN processed = 99;
  SQLHSTMT s = c.h.hstmt;
  ASSERT_TRUE(
      SQL_SUCCEEDED(SQLSetStmtAttr(s, SQL_ATTR_PARAM_BIND_TYPE, (SQLPOINTER)SQL_PARAM_BIND_BY_COLUMN, 0)));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtAttr(s, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)kRows, 0)))
      << diagnostic(s);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtAttr(s, SQL_ATTR_PARAM_STATUS_PTR, status, 0)));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtAttr(s, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0)));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtAttr(s, SQL_ATTR_PARAM_OPERATION_PTR, operations, 0)));
  SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, numbers, 0, numberLengths);
  SQLBindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, names, 20, nameLengths);
  ASSERT_EQ(SQLExecDirect(s, (SQLCHAR*)"INSERT INTO Teile (n, name) VALUES (?, ?)", SQL_NTS), SQL_SUCCESS)
      << diagnostic(s);
  SQLLEN count = 0;
  SQLRowCount(s, &count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(processed, 4u);
  EXPECT_EQ(std::vector<SQLUSMALLINT>(status, status + kRows),
            statusesOf({SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS, SQL_PARAM_UNUSED, SQL_PARAM_SUCCESS}));
  EXPECT_EQ(c.rows("Teile"), (std::vector<std::string>{"1:Säge", "2:NULL", "4:Zange"}));

  // Prepared and run again with other values: the same array, sent as the prepared statement.
  ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepare(s, (SQLCHAR*)"UPDATE Teile SET name = ? WHERE n = ?", SQL_NTS)));
  SQLSetStmtAttr(s, SQL_ATTR_PARAM_OPERATION_PTR, nullptr, 0);
  SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, names, 20, nameLengths);
  SQLBindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, numbers, 0, numberLengths);
  std::strcpy(names[1], "Bohrer");
  nameLengths[1] = SQL_NTS;
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(SQLExecute(s), SQL_SUCCESS) << diagnostic(s);
    SQLRowCount(s, &count);
    EXPECT_EQ(count, 3) << "row 3 is not in the table";
  }
  EXPECT_EQ(c.rows("Teile"), (std::vector<std::string>{"1:Säge", "2:Bohrer", "4:Zange"}));
}

TEST(ParameterArrays, BoundByRowWithAnOffset) {
  Connected c("arrays");
  c.run("CREATE TABLE Teile (n INTEGER PRIMARY KEY, name VARCHAR(20))");
  struct Row {
    SQLINTEGER n;
    SQLLEN nLength;
    char name[12];
    SQLLEN nameLength;
  };
  // Two arrays of rows; the offset chooses the second without binding again.
  Row rows[2][3] = {{{1, 0, "Dübel", SQL_NTS}, {2, 0, "Mutter", SQL_NTS}, {3, 0, "Öse", SQL_NTS}},
                    {{7, 0, "Leim", SQL_NTS}, {8, 0, "Nagel", 3}, {9, 0, "", SQL_NULL_DATA}}};
  SQLULEN offset = 0;
  SQLUSMALLINT status[3] = {};
  SQLHSTMT s = c.h.hstmt;
  bindByRow(s, sizeof(Row), 3, &offset, status);
  SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, &rows[0][0].n, 0,
                   &rows[0][0].nLength);
  SQLBindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 12, 0, rows[0][0].name, 12,
                   &rows[0][0].nameLength);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepare(s, (SQLCHAR*)"INSERT INTO Teile (n, name) VALUES (?, ?)", SQL_NTS)));
  ASSERT_EQ(SQLExecute(s), SQL_SUCCESS) << diagnostic(s);
  offset = sizeof rows[0];
  ASSERT_EQ(SQLExecute(s), SQL_SUCCESS) << diagnostic(s);
  EXPECT_EQ(std::vector<SQLUSMALLINT>(status, status + 3),
            statusesOf({SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS}));
  EXPECT_EQ(c.rows("Teile"),
            (std::vector<std::string>{"1:Dübel", "2:Mutter", "3:Öse", "7:Leim", "8:Nag", "9:NULL"}));
}

// The return value of a call went to the bound address itself: the bind offset was not applied,
// and every set of an array wrote over the first row's.
TEST(ParameterArrays, OutputValuesGoToTheirRowsWithTheOffset) {
  Connected c("arrays");
  struct Row {
    SQLINTEGER count;
    SQLLEN countLength;
    SQLINTEGER order;
    SQLLEN orderLength;
  };
  // The demo orders 1 and 2 have three items, 3 to 5 two, 9 none.
  Row rows[2][3] = {{{-1, 0, 1, 0}, {-1, 0, 3, 0}, {-1, 0, 5, 0}},
                    {{-1, 0, 2, 0}, {-1, 0, 4, 0}, {-1, 0, 9, 0}}};
  SQLULEN offset = sizeof rows[0];
  SQLUSMALLINT status[3] = {};
  SQLHSTMT s = c.h.hstmt;
  bindByRow(s, sizeof(Row), 3, &offset, status);
  SQLBindParameter(s, 1, SQL_PARAM_OUTPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, &rows[0][0].count, 0,
                   &rows[0][0].countLength);
  SQLBindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, &rows[0][0].order, 0,
                   &rows[0][0].orderLength);
  ASSERT_EQ(SQLExecDirect(s, (SQLCHAR*)"{? = call PositionenAnzahl(?)}", SQL_NTS), SQL_SUCCESS)
      << diagnostic(s);
  EXPECT_EQ(std::vector<SQLUSMALLINT>(status, status + 3),
            statusesOf({SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS}));
  const auto counts = [&](int array) {
    std::vector<long> out;
    for (const Row& r : rows[array]) out.push_back(r.countLength == SQL_NULL_DATA ? -2 : r.count);
    return out;
  };
  EXPECT_EQ(counts(1), (std::vector<long>{3, 2, 0}));
  EXPECT_EQ(counts(0), (std::vector<long>{-1, -1, -1})) << "the rows the offset passes over stay";
  // Prepared and run again over the first rows.
  offset = 0;
  ASSERT_EQ(SQLExecute(s), SQL_SUCCESS) << diagnostic(s);
  EXPECT_EQ(counts(0), (std::vector<long>{3, 2, 2}));
}

TEST(ParameterArrays, OdbcTwoCallersUseSQLParamOptions) {
  Connected c("arrays");
  c.run("CREATE TABLE Teile (n INTEGER PRIMARY KEY, name VARCHAR(20))");
  SQLINTEGER numbers[3] = {5, 6, 7};
  SQLULEN processed = 0;
  SQLHSTMT s = c.h.hstmt;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLParamOptions(s, 3, &processed))) << diagnostic(s);
  SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, numbers, 0, nullptr);
  ASSERT_EQ(SQLExecDirect(s, (SQLCHAR*)"INSERT INTO Teile (n, name) VALUES (?, 'x')", SQL_NTS), SQL_SUCCESS)
      << diagnostic(s);
  EXPECT_EQ(processed, 3u);
  EXPECT_EQ(c.number("SELECT sum(n) FROM Teile"), 18);
}

// Values given at execution in an array: asked for row after row with the row's own address in
// the bound buffer, in pieces, NULL, or bound in the buffer for the other rows.
TEST(ParameterArrays, ValuesGivenAtExecutionRowByRow) {
  Connected c("arrays");
  c.run("CREATE TABLE Teile (n INTEGER PRIMARY KEY, name VARCHAR(20))");
  SQLINTEGER numbers[3] = {1, 2, 3};
  char names[3][20] = {"", "Schraube", ""};
  SQLLEN nameLengths[3] = {SQL_DATA_AT_EXEC, SQL_NTS, SQL_LEN_DATA_AT_EXEC(0)};
  SQLUSMALLINT status[3] = {};
  SQLHSTMT s = c.h.hstmt;
  SQLSetStmtAttr(s, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)3, 0);
  SQLSetStmtAttr(s, SQL_ATTR_PARAM_STATUS_PTR, status, 0);
  SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, numbers, 0, nullptr);
  SQLBindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, names, 20, nameLengths);
  ASSERT_EQ(SQLExecDirect(s, (SQLCHAR*)"INSERT INTO Teile (n, name) VALUES (?, ?)", SQL_NTS), SQL_NEED_DATA);
  SQLPOINTER token = nullptr;
  ASSERT_EQ(SQLParamData(s, &token), SQL_NEED_DATA);
  EXPECT_EQ(token, names[0]);
  SQLPutData(s, (SQLPOINTER) "Flach", SQL_NTS);
  SQLPutData(s, (SQLPOINTER) "dübel", 6);
  ASSERT_EQ(SQLParamData(s, &token), SQL_NEED_DATA);
  EXPECT_EQ(token, names[2]);
  SQLPutData(s, nullptr, SQL_NULL_DATA);
  ASSERT_EQ(SQLParamData(s, &token), SQL_SUCCESS) << diagnostic(s);
  EXPECT_EQ(std::vector<SQLUSMALLINT>(status, status + 3),
            statusesOf({SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS}));
  EXPECT_EQ(c.rows("Teile"), (std::vector<std::string>{"1:Flachdübel", "2:Schraube", "3:NULL"}));
}

// Inserts UTF-16 text given at execution in these pieces into Notizen (n INTEGER, t `type`).
void insertInPieces(Connected& c, const char* type, const std::vector<std::u16string_view>& pieces) {
  c.run((std::string("CREATE TABLE Notizen (n INTEGER, t ") + type + ")").c_str());
  SQLLEN atExecution = SQL_DATA_AT_EXEC;
  SQLHSTMT s = c.h.hstmt;
  SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_LONGVARCHAR, 0, 0, (SQLPOINTER)1, 0, &atExecution);
  ASSERT_EQ(SQLExecDirect(s, (SQLCHAR*)"INSERT INTO Notizen (n, t) VALUES (1, ?)", SQL_NTS), SQL_NEED_DATA);
  SQLPOINTER token = nullptr;
  ASSERT_EQ(SQLParamData(s, &token), SQL_NEED_DATA);
  for (const std::u16string_view piece : pieces)
    ASSERT_TRUE(SQL_SUCCEEDED(SQLPutData(s, (SQLPOINTER)piece.data(), static_cast<SQLLEN>(piece.size() * 2))))
        << diagnostic(s);
  ASSERT_EQ(SQLParamData(s, &token), SQL_SUCCESS) << diagnostic(s);
}

// UTF-16 text given at execution in pieces for a long column: the pieces go up in chunks as
// 8-bit text (they were refused as "only SQL_C_CHAR or SQL_C_BINARY").
TEST(WideValues, GivenAtExecutionInPiecesForALongColumn) {
  Connected c("arrays");
  const std::u16string_view piece = u"Größe ";
  ASSERT_NO_FATAL_FAILURE(insertInPieces(c, "LONGVARCHAR", {piece, piece, piece}));
  EXPECT_EQ(c.number("SELECT length(t) FROM Notizen"), 18);
  EXPECT_EQ(c.number("SELECT unicode(substr(t, 9, 1)) FROM Notizen"), 0xF6) << "the ö of the second piece";
}

// Long UTF-16 text given in pieces, Windows-1252 text first, then characters it lacks, then
// Windows-1252 text again, a piece ending inside a surrogate pair: it arrives exactly (the
// pieces beyond Windows-1252 were refused with 22018).
TEST(WideValues, GivenAtExecutionInPiecesBeyondWindows1252) {
  Connected c("arrays");
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += u"Größe ";
  for (int i = 0; i < 2000; ++i) text += u"東京 → 🙂 ";
  for (int i = 0; i < 3000; ++i) text += u"Größe ";
  const std::size_t inPair = text.find(u"🙂") + 1;
  std::vector<std::u16string_view> pieces;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(at < inPair ? inPair : text.size(), at + 5000);
    pieces.push_back(std::u16string_view(text).substr(at, end - at));
    at = end;
  }
  ASSERT_NO_FATAL_FAILURE(insertInPieces(c, "TEXT", pieces));
  EXPECT_EQ(c.number("SELECT t = replace(printf('%.*c', 3000, 'x'), 'x', 'Größe ') || "
                     "replace(printf('%.*c', 2000, 'x'), 'x', '東京 → 🙂 ') || "
                     "replace(printf('%.*c', 3000, 'x'), 'x', 'Größe ') FROM Notizen"),
            1);
  EXPECT_EQ(c.number("SELECT length(t) FROM Notizen"), 3000 * 6 * 2 + 2000 * 7);  // characters
}

// `rows` rows (1,000 unless said) whose row `bad` (0-based; 500 unless said) repeats a key:
// the rows before it stay as the transaction decides, the row is named in its status and in the
// message, the rows after it are not run. Names of `width` bytes make requests of fewer rows.
struct BadRowArray {
  SQLULEN kRows, kBad;
  SQLLEN width;
  std::vector<SQLINTEGER> numbers;
  std::vector<char> names;
  std::vector<SQLLEN> nameLengths;
  std::vector<SQLUSMALLINT> status;
  SQLULEN processed = 0;

  explicit BadRowArray(SQLHSTMT s, SQLULEN rows = 1000, SQLULEN bad = 500, SQLLEN nameWidth = 16)
      : kRows(rows),
        kBad(bad),
        width(nameWidth),
        numbers(rows),
        names(rows * static_cast<SQLULEN>(nameWidth)),
        nameLengths(rows, SQL_NTS),
        status(rows, 99) {
    for (SQLULEN i = 0; i < kRows; ++i) {
      numbers[i] = static_cast<SQLINTEGER>(i + 1);
      char* name = &names[i * static_cast<SQLULEN>(width)];
      std::snprintf(name, static_cast<std::size_t>(width), "Teil %lu", static_cast<unsigned long>(i + 1));
      // Wide names fill their buffer: the request holds them whole.
      if (width > 16)
        std::memset(name + std::strlen(name), 'x', static_cast<std::size_t>(width) - 1 - std::strlen(name));
    }
    numbers[kBad] = 1;
    SQLSetStmtAttr(s, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)kRows, 0);
    SQLSetStmtAttr(s, SQL_ATTR_PARAM_STATUS_PTR, status.data(), 0);
    SQLSetStmtAttr(s, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0);
    SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, numbers.data(), 0, nullptr);
    SQLBindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, static_cast<SQLULEN>(width), 0,
                     names.data(), width, nameLengths.data());
  }
  void expectReported(SQLHSTMT s, SQLRETURN r) {
    EXPECT_EQ(r, SQL_ERROR);
    const std::string d = diagnostic(s);
    EXPECT_EQ(d.substr(0, 5), "23000") << d;
    EXPECT_NE(d.find("Parameter set " + std::to_string(kBad + 1) + ":"), std::string::npos) << d;
    EXPECT_EQ(processed, kBad + 1);
    for (SQLULEN i = 0; i < kRows; ++i) {
      const SQLUSMALLINT expected = i < kBad    ? SQL_PARAM_SUCCESS
                                    : i == kBad ? SQL_PARAM_ERROR
                                                : SQL_PARAM_UNUSED;
      ASSERT_EQ(status[i], expected) << "row " << i + 1;
    }
  }
};

TEST(ParameterArrays, ABadRowInTheMiddleKeepsWhatTheTransactionSays) {
  Connected c("arrays");
  c.run("CREATE TABLE Teile (n INTEGER PRIMARY KEY, name VARCHAR(20))");
  SQLHSTMT s = c.h.hstmt;
  auto array = std::make_unique<BadRowArray>(s);
  const char* insert = "INSERT INTO Teile (n, name) VALUES (?, ?)";

  ASSERT_TRUE(
      SQL_SUCCEEDED(SQLSetConnectAttr(c.h.hdbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0)));
  array->expectReported(s, SQLExecDirect(s, (SQLCHAR*)insert, SQL_NTS));
  EXPECT_EQ(c.number("SELECT count(*) FROM Teile"), 500) << "inside the transaction";
  ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, c.h.hdbc, SQL_ROLLBACK)));
  EXPECT_EQ(c.number("SELECT count(*) FROM Teile"), 0);

  array->expectReported(s, SQLExecDirect(s, (SQLCHAR*)insert, SQL_NTS));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, c.h.hdbc, SQL_COMMIT)));
  EXPECT_EQ(c.number("SELECT count(*) FROM Teile"), 500);
  EXPECT_EQ(c.number("SELECT max(n) FROM Teile"), 500);

  // Autocommit: each row is its own transaction, so the rows before the bad one stay.
  c.run("DELETE FROM Teile");
  ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, c.h.hdbc, SQL_COMMIT)));
  ASSERT_TRUE(
      SQL_SUCCEEDED(SQLSetConnectAttr(c.h.hdbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0)));
  array->expectReported(s, SQLExecDirect(s, (SQLCHAR*)insert, SQL_NTS));
  EXPECT_EQ(c.number("SELECT count(*) FROM Teile"), 500);
}

// An array of many requests goes out a request ahead of the answers: a bad row in the first,
// the second, a middle or the last request, at a request's start or end, still stops the array
// there. The rows before it are stored once each, none after it, inside the transaction and
// after its commit; the next execution of the same statement runs whole.
TEST(ParameterArrays, ABadRowInALaterRequestStopsTheArrayThere) {
  Connected c("arrays");
  inTransactions(c, "CREATE TABLE Teile (n INTEGER PRIMARY KEY, name VARCHAR(1000))");
  SQLHSTMT s = c.h.hstmt;
  const char* insert = "INSERT INTO Teile (n, name) VALUES (?, ?)";
  // 1,000-byte names: about a thousand rows a request, five requests.
  constexpr SQLULEN kRows = 5000;
  for (const SQLULEN bad : {SQLULEN{600}, SQLULEN{1500}, SQLULEN{3100}, SQLULEN{4999}, SQLULEN{1}}) {
    SCOPED_TRACE("bad row " + std::to_string(bad + 1));
    auto array = std::make_unique<BadRowArray>(s, kRows, bad, 1000);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepare(s, (SQLCHAR*)insert, SQL_NTS))) << diagnostic(s);
    array->expectReported(s, SQLExecute(s));
    const long before = static_cast<long>(bad);
    EXPECT_EQ(c.number("SELECT count(*) FROM Teile"), before) << "inside the transaction";
    EXPECT_EQ(c.number("SELECT count(DISTINCT n) FROM Teile"), before);
    EXPECT_EQ(c.number("SELECT coalesce(max(n), 0) FROM Teile"), before);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, c.h.hdbc, SQL_COMMIT)));
    EXPECT_EQ(c.number("SELECT count(*) FROM Teile"), before) << "committed";
    EXPECT_EQ(c.number("SELECT count(*) FROM Teile WHERE length(name) <> 999"), 0);
    c.run("DELETE FROM Teile");
    ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, c.h.hdbc, SQL_COMMIT)));
    SQLFreeStmt(s, SQL_CLOSE);
  }
  // After a failed execution the same prepared statement runs a good array whole.
  ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepare(s, (SQLCHAR*)insert, SQL_NTS)));
  auto bad = std::make_unique<BadRowArray>(s, kRows, 2500, 1000);
  bad->expectReported(s, SQLExecute(s));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, c.h.hdbc, SQL_ROLLBACK)));
  auto good = std::make_unique<BadRowArray>(s, kRows, 0, 1000);  // row 1 has key 1: no bad row
  EXPECT_EQ(SQLExecute(s), SQL_SUCCESS) << diagnostic(s);
  EXPECT_EQ(good->processed, kRows);
  for (SQLULEN i = 0; i < kRows; ++i) ASSERT_EQ(good->status[i], SQL_PARAM_SUCCESS) << "row " << i + 1;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, c.h.hdbc, SQL_COMMIT)));
  EXPECT_EQ(c.number("SELECT count(DISTINCT n) FROM Teile"), static_cast<long>(kRows));
}

// An array of `kRows` rows whose names are all given at execution (as pyodbc's
// fast_executemany gives a TEXT column's), row `bad` breaking the key: `give` supplies the values
// until the driver stops asking, a callback told of each row before its value goes.
struct SuppliedArray {
  static constexpr SQLULEN kRows = 10000;
  SQLULEN bad;
  std::vector<SQLINTEGER> numbers = std::vector<SQLINTEGER>(kRows);
  std::vector<SQLLEN> atExecution = std::vector<SQLLEN>(kRows, SQL_DATA_AT_EXEC);
  std::vector<SQLUSMALLINT> status = std::vector<SQLUSMALLINT>(kRows, 99);
  SQLULEN processed = 99;
  SQLULEN asked = 0;  // rows whose value was asked for
  char unused[1] = {};

  SuppliedArray(SQLHSTMT s, SQLULEN badRow) : bad(badRow) {
    for (SQLULEN i = 0; i < kRows; ++i) numbers[i] = static_cast<SQLINTEGER>(i + 1);
    if (bad < kRows) numbers[bad] = 1;
    SQLSetStmtAttr(s, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)kRows, 0);
    SQLSetStmtAttr(s, SQL_ATTR_PARAM_STATUS_PTR, status.data(), 0);
    SQLSetStmtAttr(s, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0);
    SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, numbers.data(), 0, nullptr);
    SQLBindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_LONGVARCHAR, 0, 0, unused, 0, atExecution.data());
  }
  // Gives values while asked; `before(row)` runs before row's value and may stop the giving
  // (false). The last SQLParamData's answer.
  template <typename Before>
  SQLRETURN give(SQLHSTMT s, Before before) {
    SQLPOINTER token = nullptr;
    SQLRETURN r = SQL_NEED_DATA;
    for (asked = 0; (r = SQLParamData(s, &token)) == SQL_NEED_DATA; ++asked) {
      if (!before(asked)) return r;
      const std::string name = "Teil " + std::to_string(asked + 1) + " für Außen";
      SQLPutData(s, (SQLPOINTER)name.c_str(), SQL_NTS);
    }
    return r;
  }
};

// Rows of an array whose values are given at execution go to the server while the next ones
// are given: a query on the same connection in the middle sees the first ones in the
// transaction; the rest follow, each row once. A bad row stops the array as it does when the
// values are bound: named, with the rows before it run and none after, told before every value
// was given; the same statement then runs a good array whole.
TEST(ParameterArrays, RowsGivenAtExecutionGoOutWhileTheRestAreGiven) {
  Connected c("arrays");
  inTransactions(c, "CREATE TABLE Teile (n INTEGER PRIMARY KEY, name TEXT)");
  SQLHSTMT s = c.h.hstmt;
  const char* insert = "INSERT INTO Teile (n, name) VALUES (?, ?)";
  ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepare(s, (SQLCHAR*)insert, SQL_NTS))) << diagnostic(s);
  {
    SuppliedArray a(s, SuppliedArray::kRows);
    ASSERT_EQ(SQLExecute(s), SQL_NEED_DATA);
    long seenMidway = -1;
    EXPECT_EQ(a.give(s,
                     [&](SQLULEN row) {
                       if (row == 7000) seenMidway = c.number("SELECT count(*) FROM Teile");
                       return true;
                     }),
              SQL_SUCCESS)
        << diagnostic(s);
    EXPECT_GT(seenMidway, 0) << "no row went out before the last value";
    EXPECT_LT(seenMidway, 7000);
    EXPECT_EQ(a.processed, SuppliedArray::kRows);
    for (SQLULEN i = 0; i < SuppliedArray::kRows; ++i) ASSERT_EQ(a.status[i], SQL_PARAM_SUCCESS) << i + 1;
    EXPECT_EQ(c.number("SELECT count(DISTINCT n) FROM Teile"), 10000);
    EXPECT_EQ(c.number("SELECT count(*) FROM Teile WHERE name = 'Teil ' || n || ' für Außen'"), 10000);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, c.h.hdbc, SQL_ROLLBACK)));
  }
  for (const SQLULEN bad : {SQLULEN{1}, SQLULEN{2047}, SQLULEN{3000}, SQLULEN{9999}}) {
    SCOPED_TRACE("bad row " + std::to_string(bad + 1));
    SuppliedArray a(s, bad);
    ASSERT_EQ(SQLExecute(s), SQL_NEED_DATA);
    EXPECT_EQ(a.give(s, [](SQLULEN) { return true; }), SQL_ERROR);
    const std::string d = diagnostic(s);
    EXPECT_EQ(d.substr(0, 5), "23000") << d;
    EXPECT_NE(d.find("Parameter set " + std::to_string(bad + 1) + ":"), std::string::npos) << d;
    if (bad < 2000) {
      // The first rows go out and are answered before the next are asked for.
      EXPECT_LT(a.asked, SuppliedArray::kRows) << "told only after the last value";
    }
    EXPECT_EQ(a.processed, bad + 1);
    for (SQLULEN i = 0; i < SuppliedArray::kRows; ++i)
      ASSERT_EQ(a.status[i], i < bad    ? SQL_PARAM_SUCCESS
                             : i == bad ? SQL_PARAM_ERROR
                                        : SQL_PARAM_UNUSED)
          << i + 1;
    EXPECT_EQ(c.number("SELECT count(*) FROM Teile"), static_cast<long>(bad));
    EXPECT_EQ(c.number("SELECT coalesce(max(n), 0) FROM Teile"), static_cast<long>(bad));
    EXPECT_EQ(SQLParamData(s, nullptr), SQL_ERROR) << "the execution is over";
    ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, c.h.hdbc, SQL_ROLLBACK)));
  }
  SuppliedArray good(s, SuppliedArray::kRows);
  ASSERT_EQ(SQLExecute(s), SQL_NEED_DATA);
  EXPECT_EQ(good.give(s, [](SQLULEN) { return true; }), SQL_SUCCESS) << diagnostic(s);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, c.h.hdbc, SQL_COMMIT)));
  EXPECT_EQ(c.number("SELECT count(DISTINCT n) FROM Teile"), 10000);
}

// SQLCancel while values are given, after the first rows went out: the statement leaves the
// giving, the status array tells the rows that ran (they are in the transaction, the others
// not), and the connection and the statement go on.
TEST(ParameterArrays, CancelWhileValuesAreGivenTellsTheRowsThatRan) {
  Connected c("arrays");
  inTransactions(c, "CREATE TABLE Teile (n INTEGER PRIMARY KEY, name TEXT)");
  SQLHSTMT s = c.h.hstmt;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepare(s, (SQLCHAR*)"INSERT INTO Teile (n, name) VALUES (?, ?)", SQL_NTS)));
  for (const SQLULEN stopAt : {SQLULEN{100}, SQLULEN{5000}, SQLULEN{9999}}) {
    SCOPED_TRACE("cancel at row " + std::to_string(stopAt + 1));
    SuppliedArray a(s, SuppliedArray::kRows);
    ASSERT_EQ(SQLExecute(s), SQL_NEED_DATA);
    EXPECT_EQ(a.give(s, [&](SQLULEN row) { return row < stopAt; }), SQL_NEED_DATA);
    ASSERT_EQ(SQLCancel(s), SQL_SUCCESS) << diagnostic(s);
    EXPECT_EQ(SQLParamData(s, nullptr), SQL_ERROR) << "no longer giving values";
    SQLULEN ran = 0;
    while (ran < SuppliedArray::kRows && a.status[ran] == SQL_PARAM_SUCCESS) ++ran;
    for (SQLULEN i = ran; i < SuppliedArray::kRows; ++i)
      ASSERT_TRUE(a.status[i] == SQL_PARAM_UNUSED || a.status[i] == 99) << i + 1;
    EXPECT_LT(ran, stopAt + 1);
    EXPECT_EQ(c.number("SELECT count(*) FROM Teile"), static_cast<long>(ran));
    EXPECT_EQ(c.number("SELECT coalesce(max(n), 0) FROM Teile"), static_cast<long>(ran));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, c.h.hdbc, SQL_ROLLBACK)));
  }
  SuppliedArray good(s, SuppliedArray::kRows);
  ASSERT_EQ(SQLExecute(s), SQL_NEED_DATA);
  EXPECT_EQ(good.give(s, [](SQLULEN) { return true; }), SQL_SUCCESS) << diagnostic(s);
  EXPECT_EQ(c.number("SELECT count(*) FROM Teile"), 10000);
}

// A value the driver cannot send stops the array at its row; the rows before it run.
TEST(ParameterArrays, AValueThatCannotBeSentEndsTheArrayAtItsRow) {
  Connected c("arrays");
  c.run("CREATE TABLE Termine (n INTEGER PRIMARY KEY, tag DATE)");
  SQLINTEGER numbers[3] = {1, 2, 3};
  DATE_STRUCT days[3] = {{2024, 1, 15}, {2024, 2, 30}, {2024, 3, 1}};
  SQLUSMALLINT status[3] = {};
  SQLULEN processed = 0;
  SQLHSTMT s = c.h.hstmt;
  SQLSetStmtAttr(s, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)3, 0);
  SQLSetStmtAttr(s, SQL_ATTR_PARAM_STATUS_PTR, status, 0);
  SQLSetStmtAttr(s, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0);
  SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, numbers, 0, nullptr);
  SQLBindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_DATE, SQL_DATE, 10, 0, days, sizeof days[0], nullptr);
  EXPECT_EQ(SQLExecDirect(s, (SQLCHAR*)"INSERT INTO Termine (n, tag) VALUES (?, ?)", SQL_NTS), SQL_ERROR);
  const std::string d = diagnostic(s);
  EXPECT_NE(d.find("Parameter set 2"), std::string::npos) << d;
  EXPECT_NE(d.find("2024-02-30"), std::string::npos) << d;
  EXPECT_EQ(std::vector<SQLUSMALLINT>(status, status + 3),
            statusesOf({SQL_PARAM_SUCCESS, SQL_PARAM_ERROR, SQL_PARAM_UNUSED}));
  EXPECT_EQ(processed, 2u);
  EXPECT_EQ(c.number("SELECT count(*) FROM Termine"), 1);
}

// The server dies while a request in the middle of an array runs: the execution fails with a
// lost link, the rows of the requests before are reported done (and are stored), those of the
// request in flight failed, the rest unused, and the processed count agrees.
TEST(ParameterArrays, AServerKilledMidArrayLeavesNoHalfReportedState) {
  Connected c("arrays");
  c.run("CREATE TABLE Teile (n INTEGER PRIMARY KEY, name VARCHAR(60))");
  c.run(
      "CREATE TABLE Viele AS WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < 3000) "
      "SELECT x FROM r");
  // Row 30,000 keeps the server busy far longer than the test runs.
  c.run(
      "CREATE TRIGGER Langsam AFTER INSERT ON Teile WHEN NEW.n = 30000 BEGIN "
      "SELECT count(*) FROM Viele a, Viele b, Viele c; END");
  constexpr SQLULEN kRows = 50000;
  std::vector<SQLINTEGER> numbers(kRows);
  std::vector<std::array<char, 60>> names(kRows);
  std::vector<SQLLEN> nameLengths(kRows, SQL_NTS);
  std::vector<SQLUSMALLINT> status(kRows, 99);
  SQLULEN processed = 99;
  for (SQLULEN i = 0; i < kRows; ++i) {
    numbers[i] = static_cast<SQLINTEGER>(i + 1);
    std::snprintf(names[i].data(), names[i].size(), "Teil %06lu mit einem Namen, der etwas Platz braucht",
                  static_cast<unsigned long>(i + 1));
  }
  SQLHSTMT s = c.h.hstmt;
  SQLSetStmtAttr(s, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)kRows, 0);
  SQLSetStmtAttr(s, SQL_ATTR_PARAM_STATUS_PTR, status.data(), 0);
  SQLSetStmtAttr(s, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0);
  SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, numbers.data(), 0, nullptr);
  SQLBindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 60, 0, names.data(), 60,
                   nameLengths.data());
  auto running = std::async(std::launch::async, [s] {
    return SQLExecDirect(s, (SQLCHAR*)"INSERT INTO Teile (n, name) VALUES (?, ?)", SQL_NTS);
  });

  // Once the first request's rows are committed, the server stays busy in the request that
  // holds row 30,000.
  Handles watcher;
  watcher.connect();
  const auto committed = [&] {
    SQLHSTMT q = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, watcher.hdbc, &q);
    SQLBIGINT v = 0;
    SQLLEN l = 0;
    if (SQL_SUCCEEDED(SQLExecDirect(q, (SQLCHAR*)"SELECT count(*) FROM Teile", SQL_NTS)) &&
        SQL_SUCCEEDED(SQLFetch(q)))
      SQLGetData(q, 1, SQL_C_SBIGINT, &v, 0, &l);
    SQLFreeHandle(SQL_HANDLE_STMT, q);
    return static_cast<long>(v);
  };
  // Requests come one after the other, each done in a few milliseconds of the server's
  // processor time: rows committed and then none while the server works a whole second
  // means it is inside the slow request (counted in processor time, not on the clock, so
  // that a busy machine does not end the wait early).
  long seen = -1;
  long ticksAtChange = 0;
  const bool settled = testing::waitUntil(
      [&] {
        const long now = committed();
        const long ticks = c.served.server->cpuTicks();
        if (now != seen) {
          seen = now;
          ticksAtChange = ticks;
          return false;
        }
        return now > 0 && ticks - ticksAtChange >= 100;
      },
      240s);
  ASSERT_TRUE(settled) << "rows never arrived, or never stopped arriving";
  ASSERT_EQ(running.wait_for(0s), std::future_status::timeout) << "the array ended before the server died";
  const std::filesystem::path data = c.served.root / "data";
  c.served.server->kill();

  ASSERT_EQ(running.wait_for(60s), std::future_status::ready);
  EXPECT_EQ(running.get(), SQL_ERROR);
  EXPECT_EQ(diagnostic(s).substr(0, 5), "08S01") << diagnostic(s);
  SQLULEN done = 0, failed = 0;
  while (done < kRows && status[done] == SQL_PARAM_SUCCESS) ++done;
  while (done + failed < kRows && status[done + failed] == SQL_PARAM_ERROR) ++failed;
  for (SQLULEN i = done + failed; i < kRows; ++i) ASSERT_EQ(status[i], SQL_PARAM_UNUSED) << "row " << i + 1;
  EXPECT_GT(done, 0u);
  EXPECT_GT(failed, 0u);
  EXPECT_LT(done + failed, kRows) << "the third request was never sent";
  EXPECT_EQ(processed, done + failed);
  // What the data file holds once the server is gone: the first request's rows, no more.
  const CommandResult stored = runCommand("/usr/bin/python3 -c \"import sqlite3; print(sqlite3.connect('" +
                                          (data / "sqluser.db").string() +
                                          "').execute('SELECT count(*) FROM Teile').fetchone()[0])\"");
  EXPECT_EQ(stored.output, std::to_string(done) + "\n");
}

// pyodbc's fast_executemany was refused with HY092.
TEST(PyodbcArrays, FastExecutemanyStoresEveryValue) { Served("arrays").pyodbc("pyodbc_arrays.py", "values"); }

// Fractions of timestamps and digits of decimals were lost or refused without a column list,
// and a 1,400-character text into a TEXT column was refused.
TEST(PyodbcArrays, FastExecutemanyIsExactInEveryForm) {
  Served("arrays").pyodbc("pyodbc_arrays.py", "exact");
}

// Two long values in one set crashed pyodbc: it read them from an address without the offset.
TEST(PyodbcArrays, TwoLongValuesInOneSet) { Served("arrays").pyodbc("pyodbc_arrays.py", "long_pair"); }

// NUMERIC(10,3) gave 1.2345 as 1.235; a datetime went into a DATE column without its time of
// day with fast_executemany and whole without it, a date into a TIMESTAMP column with and
// without midnight; fast_executemany refused a name longer than VARCHAR(20) to compare with.
TEST(PyodbcArrays, BothModesStoreTheSameAndFindWhatTheyRead) {
  Served("arrays").pyodbc("pyodbc_arrays.py", "both_modes");
}

// The same for requests sent ahead of the answers: a bad row in a later request stops the
// executemany there, with every row before it stored once and none after it.
TEST(PyodbcArrays, ABadRowInALaterRequestStopsTheExecutemanyThere) {
  Served("arrays").pyodbc("pyodbc_arrays.py", "bad_row_later");
}

// A TEXT column's values, which pyodbc gives at execution, go out while pyodbc gives the next
// ones: long and short, None and empty come back as given; a bad row stops the executemany.
TEST(PyodbcArrays, ValuesGivenAtExecutionGoOutAsTheyCome) {
  Served("arrays").pyodbc("pyodbc_arrays.py", "given_at_execution");
}

TEST(PyodbcArrays, ABadRowFailsTheArrayAndTheTransactionDecides) {
  Served("arrays").pyodbc("pyodbc_arrays.py", "bad_row");
}

}  // namespace
}  // namespace kesto::e2e
