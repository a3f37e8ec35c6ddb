// SQLDescribeParam through unixODBC against kestoserver: every marker is described by the
// column it fills or is compared with, in every form a statement is written, and never by
// what the application bound before.
#include "Served.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::e2e {
namespace {

struct Described {
  SQLSMALLINT type = 0;
  SQLULEN size = 0;
  SQLSMALLINT scale = 0;
  bool operator==(const Described&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Described& d) {
  return out << "{" << d.type << ", " << d.size << ", " << d.scale << "}";
}

std::vector<Described> describeAll(SQLHSTMT s) {
  SQLSMALLINT count = 0;
  SQLNumParams(s, &count);
  std::vector<Described> out;
  for (SQLUSMALLINT i = 1; i <= count; ++i) {
    Described d;
    SQLSMALLINT nullable = 0;
    if (!SQL_SUCCEEDED(SQLDescribeParam(s, i, &d.type, &d.size, &d.scale, &nullable))) d.type = -999;
    out.push_back(d);
  }
  return out;
}

class ParameterDescriptions : public ::testing::Test {
 protected:
  ParameterDescriptions() : served("describe") {
    h.connect();
    run("CREATE TABLE t (id INTEGER, d DATE, ts TIMESTAMP, n NUMERIC(10,3), name VARCHAR(40), body TEXT, "
        "doc CLOB, pic BLOB, any)");
  }
  void run(const char* sql) {
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)sql, SQL_NTS)))
        << sql << ": " << diagnostic(h.hstmt);
    SQLFreeStmt(h.hstmt, SQL_CLOSE);
  }
  // The descriptions of a statement prepared on a new statement handle.
  std::vector<Described> described(const char* sql) {
    SQLHSTMT s = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, h.hdbc, &s);
    std::vector<Described> out;
    if (SQL_SUCCEEDED(SQLPrepare(s, (SQLCHAR*)sql, SQL_NTS)))
      out = describeAll(s);
    else
      ADD_FAILURE() << sql << ": " << diagnostic(s);
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    return out;
  }
  Served served;
  Handles h;
};

// BIGINT, DATE, TIMESTAMP, NUMERIC(10,3), VARCHAR(40), long text (no size, nine digits: a
// timestamp keeps its fraction, a decimal its digits) and long bytes. A marker compared with a
// column takes what SQLite lets the column hold beyond its declared size and scale: long text
// for VARCHAR(40), NUMERIC(38,18) for NUMERIC(10,3).
const Described kId{SQL_BIGINT, 19, 0}, kDate{SQL_TYPE_DATE, 10, 0}, kTs{SQL_TYPE_TIMESTAMP, 29, 9},
    kNum{SQL_NUMERIC, 10, 3}, kName{SQL_VARCHAR, 40, 0}, kLongText{SQL_LONGVARCHAR, 0, 9},
    kLongBytes{SQL_LONGVARBINARY, 0, 0}, kNumCompared{SQL_NUMERIC, 38, 18};

TEST_F(ParameterDescriptions, EveryFormDescribesItsMarkersByTheirColumns) {
  const struct {
    const char* sql;
    std::vector<Described> expected;
  } cases[] = {
      {"INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
       {kId, kDate, kTs, kNum, kName, kLongText, kLongText, kLongBytes, kLongText}},
      {"INSERT INTO t (ts, n, id) VALUES (?, ?, ?)", {kTs, kNum, kId}},
      {"INSERT INTO t (id, body) VALUES (?, ?), (?, ?)", {kId, kLongText, kId, kLongText}},
      {"INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?, ?, ?, ?)",
       {kId, kDate, kTs, kNum, kName, kLongText, kLongText, kLongBytes, kLongText, kId, kDate, kTs, kNum,
        kName, kLongText, kLongText, kLongBytes, kLongText}},
      {"INSERT INTO t (id, ts) SELECT ?, ? FROM t WHERE n > ?", {kId, kTs, kNumCompared}},
      {"UPDATE t SET ts = ?, n = ? WHERE id = ?", {kTs, kNum, kId}},
      {"SELECT id FROM t WHERE ? <= ts AND name LIKE ? GROUP BY id HAVING id <> ?", {kTs, kLongText, kId}},
      {"SELECT id FROM t WHERE ts BETWEEN ? AND ? OR n IN (?, ?)", {kTs, kTs, kNumCompared, kNumCompared}},
      {"DELETE FROM t WHERE name = ? AND n = ? AND d = ?", {kLongText, kNumCompared, kDate}},
      {"UPDATE t SET name = ? WHERE name = ?", {kName, kLongText}},
      {"UPDATE t SET n = CASE WHEN id = ? THEN ? ELSE ? END", {kId, kNum, kNum}},
      {"SELECT ?, upper(?) FROM t", {kLongText, kLongText}},
  };
  for (const auto& c : cases) EXPECT_EQ(described(c.sql), c.expected) << c.sql;
}

// A column is described alike by SQLColumns, SQLDescribeCol and SQLDescribeParam: an integer
// column of any declared width as BIGINT(19), since SQLite keeps 64-bit integers in it.
TEST_F(ParameterDescriptions, AColumnIsDescribedAlikeEverywhere) {
  run("CREATE TABLE u (i INTEGER, s SMALLINT, tiny TINYINT, b BIGINT, n NUMERIC(10,3), name VARCHAR(40), "
      "x DOUBLE)");
  const struct {
    const char* column;
    Described expected;
  } cases[] = {{"i", kId},
               {"s", kId},
               {"tiny", kId},
               {"b", kId},
               {"n", kNum},
               {"name", kName},
               {"x", {SQL_DOUBLE, 15, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    SQLHSTMT s = h.hstmt;
    ASSERT_TRUE(SQL_SUCCEEDED(
        SQLColumns(s, nullptr, 0, nullptr, 0, (SQLCHAR*)"u", SQL_NTS, (SQLCHAR*)c.column, SQL_NTS)))
        << diagnostic(s);
    ASSERT_EQ(SQLFetch(s), SQL_SUCCESS);
    SQLSMALLINT type = 0, scale = 0;
    SQLINTEGER size = 0;
    SQLGetData(s, 5, SQL_C_SSHORT, &type, 0, nullptr);
    SQLGetData(s, 7, SQL_C_SLONG, &size, 0, nullptr);
    SQLGetData(s, 9, SQL_C_SSHORT, &scale, 0, nullptr);
    SQLFreeStmt(s, SQL_CLOSE);
    EXPECT_EQ((Described{type, static_cast<SQLULEN>(size), scale}), c.expected) << "SQLColumns";

    const std::string select = std::string("SELECT ") + c.column + " FROM u";
    ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepare(s, (SQLCHAR*)select.c_str(), SQL_NTS))) << diagnostic(s);
    Described col;
    SQLSMALLINT nullable = 0;
    SQLDescribeCol(s, 1, nullptr, 0, nullptr, &col.type, &col.size, &col.scale, &nullable);
    EXPECT_EQ(col, c.expected) << "SQLDescribeCol";

    const std::string insert = std::string("INSERT INTO u (") + c.column + ") VALUES (?)";
    EXPECT_EQ(described(insert.c_str()), std::vector<Described>{c.expected}) << "SQLDescribeParam";
  }
}

TEST_F(ParameterDescriptions, AnEarlierBindingDoesNotDescribeAMarker) {
  SQLHSTMT s = h.hstmt;
  char text[8] = "x";
  SQLLEN length = SQL_NTS;
  // Bound after the prepare (as pyodbc binds a statement it prepared before) and before it.
  ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepare(s, (SQLCHAR*)"INSERT INTO t (ts, n) VALUES (?, ?)", SQL_NTS)));
  SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, 5, 0, text, sizeof text, &length);
  SQLBindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, 5, 0, text, sizeof text, &length);
  EXPECT_EQ(describeAll(s), (std::vector<Described>{kTs, kNum}));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepare(s, (SQLCHAR*)"UPDATE t SET id = ? WHERE d = ?", SQL_NTS)));
  EXPECT_EQ(describeAll(s), (std::vector<Described>{kId, kDate}));
}

}  // namespace
}  // namespace kesto::e2e
