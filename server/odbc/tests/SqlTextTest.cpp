// SQL text from the driver turned into SQLite's, and what parameters stand next to.
#include "Catalog.h"
#include "MarkerColumns.h"
#include "SqlText.h"

#include <gtest/gtest.h>

namespace kesto::server::odbc {
namespace {

TEST(SqlText, TranslatesMarkersOwnersAndEscapes) {
  // Each case gives the driver's text, the SQLite text that translateSql should produce, and the
  // count of markers it reports.
  const struct {
    const char* in;
    const char* out;
    int markers;
  } cases[] = {
      // In order, each once: plain markers, so that expression columns keep their written names.
      {"select name from t where a > :%qpar(1) and b = :%qpar(2)", "select name from t where a > ? and b = ?",
       2},
      {"SELECT Ganz + :%qpar(1) FROM t", "SELECT Ganz + ? FROM t", 1},
      {"SELECT a FROM t WHERE b = :%qpar(2) AND c = :%qpar(1)", "SELECT a FROM t WHERE b = ?2 AND c = ?1", 2},
      {"SELECT ':%qpar(1)' FROM t WHERE x = :%qpar(1)", "SELECT ':%qpar(1)' FROM t WHERE x = ?", 1},
      {"SELECT N'abc', n.x FROM t n WHERE y = N'd'", "SELECT 'abc', n.x FROM t n WHERE y = 'd'", 0},
      {"SELECT * FROM SQLUser.Typen, \"SQLUser\".x", "SELECT * FROM main.Typen, \"SQLUser\".x", 0},
      {"SELECT * FROM t WHERE d = {d :%qpar(1) }", "SELECT * FROM t WHERE d =  ? ", 1},
      {"SELECT { fn UCASE ( a ) } FROM t", "SELECT   UCASE ( a )  FROM t", 0},
      {"SELECT * FROM t WHERE a LIKE :%qpar(1) {escape '\\'}", "SELECT * FROM t WHERE a LIKE ? ESCAPE '\\'",
       1},
      {"SELECT * FROM t WHERE t.a %STARTSWITH :%qpar(1)",
       "SELECT * FROM t WHERE substr(t.a,1,length(?1)) = ?1", 1},
      {"SELECT 'it''s {' FROM t", "SELECT 'it''s {' FROM t", 0},
  };
  // The cases show the rules. Markers out of order become numbered ?2 and ?1. A marker inside
  // quotes stays text. N'' prefixes are dropped. An unquoted SQLUser owner becomes main, while a
  // quoted one stays. {d ...} and {fn ...} lose their braces and keyword, leaving spaces. {escape
  // ...} becomes ESCAPE. %STARTSWITH becomes a substr comparison that names its one marker twice,
  // as ?1.
  for (const auto& c : cases) {
    const SqlForSqlite sql = translateSql(c.in);
    EXPECT_EQ(sql.text, c.out) << c.in;
    EXPECT_EQ(sql.markers, c.markers) << c.in;
  }
}

TEST(SqlText, RefusesWhatSqliteWouldMisread) {
  // In turn: a named host variable, an unknown brace escape, a brace never closed, a closing brace
  // never opened, %STARTSWITH with no left operand and a marker numbered 0. Each throws
  // SqlTextError.
  for (const char* text :
       {"SELECT :name FROM t", "SELECT {x 1} FROM t", "SELECT { d 1 FROM t", "SELECT 1 } FROM t",
        "SELECT * FROM t WHERE (%STARTSWITH x)", "SELECT :%qpar(0) FROM t"})
    EXPECT_THROW(translateSql(text), SqlTextError) << text;
}

TEST(SqlText, QueryIsDecidedByTheStatementThatGivesTheRows) {
  // One leading comment is skipped but two are not. A keyword alone is not a query. INSERT ...
  // SELECT is not a query, because INSERT comes first.
  EXPECT_TRUE(isQueryText("select a from t"));
  EXPECT_TRUE(isQueryText(" /* note */ SELECT 1"));
  EXPECT_FALSE(isQueryText("SELECT"));
  EXPECT_FALSE(isQueryText("/* a */ /* b */ SELECT 1"));
  EXPECT_FALSE(isQueryText("INSERT INTO t SELECT 1"));
  // Rows also come from VALUES, pragmas, and WITH whose main statement gives them.
  EXPECT_TRUE(isQueryText("VALUES (1, 'a')"));
  EXPECT_TRUE(isQueryText("pragma table_info(t)"));
  EXPECT_TRUE(isQueryText(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3) SELECT x FROM n"));
  EXPECT_TRUE(isQueryText("WITH a AS (SELECT 1), b AS (SELECT 2) VALUES (3)"));
  EXPECT_FALSE(isQueryText("WITH a AS (SELECT 1) DELETE FROM t WHERE x IN a"));
  EXPECT_FALSE(isQueryText("WITH a AS (SELECT 1) INSERT INTO t SELECT * FROM a"));
}

TEST(SqlText, MarkersKnowTheirColumns) {
  // With no lookup of table columns, a marker takes a column only from the text around it: a SET
  // assignment, a comparison with the column on either side, or the INSERT's column list with its
  // quotes removed. Inside x + ?3 or upper(?3) it takes none.
  const MarkerInfo update =
      describeMarkers("UPDATE main.Typen SET Text = ?1 WHERE ?2 < Ganz AND x + ?3 > 1", 3);
  EXPECT_EQ(update.tables, std::vector<std::string>{"main.Typen"});
  EXPECT_EQ(update.markers[0].column, "Text");
  EXPECT_EQ(update.markers[1].column, "Ganz");
  EXPECT_EQ(update.markers[2].column, "");
  const MarkerInfo insert = describeMarkers("INSERT INTO t (a, \"b\", c) VALUES (?1, ?2, upper(?3))", 3);
  EXPECT_EQ(insert.markers[0].column, "a");
  EXPECT_EQ(insert.markers[1].column, "b");
  EXPECT_EQ(insert.markers[2].column, "");
}

// Every form a marker is written in names the column it fills or is compared with; the
// table t has the columns (id, d, ts) in that order. "=" marks a column compared, not filled.
TEST(SqlText, MarkersKnowTheirColumnsInEveryForm) {
  // The lookup knows t under its plain and its main.-qualified names, so an INSERT without a
  // column list fills markers in the order id, d, ts. Any other table has no columns.
  const ColumnsOf columnsOf = [](const std::string& table) {
    return table == "t" || table == "main.t" ? std::vector<std::string>{"id", "d", "ts"}
                                             : std::vector<std::string>{};
  };
  const struct {
    const char* sql;
    std::vector<std::string> columns;  // per marker, "" where nothing tells
  } cases[] = {
      {"INSERT INTO t VALUES (?, ?, ?)", {"id", "d", "ts"}},
      {"INSERT INTO t VALUES (?, ?, ?), (?, (?), ?)", {"id", "d", "ts", "id", "d", "ts"}},
      {"INSERT INTO t (ts, id) VALUES (?, ?)", {"ts", "id"}},
      {"INSERT OR REPLACE INTO main.t VALUES (?, upper(?), ?)", {"id", "", "ts"}},
      {"INSERT INTO t SELECT ?, ? AS x, ts FROM u WHERE u.k = ?", {"id", "d", "=k"}},
      {"INSERT INTO t (d) SELECT DISTINCT ? FROM u", {"d"}},
      {"INSERT INTO t (id, d) VALUES (?, ?) ON CONFLICT (id) DO UPDATE SET d = ?", {"id", "d", "d"}},
      {"UPDATE t SET d = ?, ts = ? WHERE id = ?", {"d", "ts", "=id"}},
      {"UPDATE t SET (d, ts) = (?, ?)", {"d", "ts"}},
      {"DELETE FROM t WHERE d = ?", {"=d"}},
      {"SELECT * FROM t WHERE ? < t.id AND name LIKE ? AND x NOT GLOB ? AND ts IS NOT ?",
       {"=id", "=name", "=x", "=ts"}},
      {"SELECT id FROM t GROUP BY id HAVING id >= ? AND count(*) > ?", {"=id", ""}},
      {"SELECT * FROM t WHERE ts BETWEEN ? AND ? AND id NOT BETWEEN ? AND 7", {"=ts", "=ts", "=id"}},
      {"SELECT * FROM t WHERE id IN (?, ?, 3) OR d NOT IN (?) OR ts IN (SELECT ?)", {"=id", "=id", "=d", ""}},
      {"UPDATE t SET d = CASE WHEN id = ? THEN ? ELSE (?) END", {"=id", "d", "d"}},
      {"UPDATE t SET d = CASE id WHEN ? THEN ? END", {"=id", "d"}},
      {"SELECT CASE id WHEN ? THEN ts ELSE ? END FROM t", {"=id", "=ts"}},
      {"SELECT * FROM t WHERE ts = CASE WHEN ? > 1 THEN ? END", {"", "=ts"}},
      {"SELECT ?, x + ?3 > 1 FROM t", {"", "", ""}},
  };
  for (const auto& c : cases) {
    // The count passed is the number of expected entries, so every marker is checked. "SELECT ?, x
    // + ?3" therefore gets three empty entries, even though ?2 never appears.
    const MarkerInfo info = describeMarkers(c.sql, static_cast<int>(c.columns.size()), columnsOf);
    std::vector<std::string> got;
    // A compared marker is written with a leading "=". So "=k" in the INSERT ... SELECT case is
    // the marker compared with u.k, with the qualifier dropped.
    for (const MarkerContext& m : info.markers) got.push_back((m.compared ? "=" : "") + m.column);
    EXPECT_EQ(got, c.columns) << c.sql;
  }
  const MarkerInfo insert = describeMarkers("INSERT INTO t VALUES (?, ?, ?)", 3, columnsOf);
  EXPECT_EQ(insert.markers[2].table, "t") << "the column is the INSERT's table's own";
}

TEST(SqlText, SearchPatternsFollowOdbcRules) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"%", "Typen", true},
      {"typ%", "Typen", true},
      {"T_pen", "Typen", true},
      {"T_pen", "Tpen", false},
      {"Bestell\\_Pos", "Bestell_Pos", true},
      {"Bestell\\_Pos", "BestellXPos", false},
      {"%%%x", "abcx", true},
      {"", "a", false},
  };
  // % stands for any run of characters, even none, and _ for exactly one. A backslash makes _
  // literal, and letters match without regard to case. The empty pattern does not match "a".
  for (const auto& c : cases)
    EXPECT_EQ(matchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
}  // namespace kesto::server::odbc
