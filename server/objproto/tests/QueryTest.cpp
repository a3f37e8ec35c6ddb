/*
 * Drives the object-protocol server's query paths through a test client: class queries (info,
 * execute, batched fetch, close), dynamic SQL with :q(n) markers, compiled-query listings, and the
 * marker rewriter by itself. Each test starts a ServerFixture and opens a Client on its port.
 * Calls go through classCall, which sends request kind 17 with class, method and arguments, then
 * splits the reply into a status and the by-reference values. fetchAll repeats a fetch method on
 * one handle until the server marks the last batch. The handle must come from an execute or
 * prepare on the same client.
 */
#include "Harness.h"
#include "SqlMarkers.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kesto::server;
using namespace kesto::server::objproto;
using namespace kesto::server::objproto::testing;
namespace listvalue = kesto::listvalue;

namespace {

// Reply of one class-method call. On a failed answer, status and byRef stay empty, so callers
// check answer or status before indexing byRef.
struct Call {
  Answer answer;
  std::vector<listvalue::Element> byRef;
  std::string status;  // the return value's data
};

// Builds the request from the class name, the method name, a t1("1") element and the argument
// list. Decodes the payload as a list whose element 0 is the status text and whose element 1 holds
// the by-reference values in argument order. A status of "1" means success; the tests treat a
// status starting with "0 " as failure.
Call classCall(Client& c, const std::string& cls, const std::string& method,
               std::initializer_list<std::string> args) {
  Call out;
  out.answer = c.request(17, t2(cls) + t2(method) + t1("1") + list(args));
  if (out.answer.ok()) {
    const auto e = elementsOf(out.answer.payload);
    out.status = std::string(e.at(0).data);
    // at() throws if the reply has fewer than two elements, so a malformed reply fails the test
    // instead of reading past the list.
    out.byRef = elementsOf(e.at(1).data);
  }
  return out;
}

// Every row of a cursor, fetched batch by batch; cells as text, null as "<null>" and the
// empty string as "<empty>".
std::vector<std::vector<std::string>> fetchAll(Client& c, const std::string& cls, const std::string& method,
                                               const std::string& handle, std::size_t columns, int* batches) {
  std::vector<std::vector<std::string>> rows;
  // At most 100 fetches, so a server that never reports the end cannot hang the test. The count is
  // reset here and includes the final fetch that ends the cursor.
  for (*batches = 0; *batches < 100;) {
    // The fetch sends the handle, "0" and three empty elements. The reply returns five
    // by-reference values in those positions: index 2 holds the row cells and index 4 the end
    // flag.
    const Call f = classCall(c, cls, method, {t1(handle), t1("0"), t1(""), t1(""), t1("")});
    ++*batches;
    EXPECT_EQ(f.status, "1");
    // Any other count means the fetch failed or the reply had an unexpected shape; stopping here
    // avoids indexing past the list.
    if (f.byRef.size() != 5) break;
    const auto cells = elementsOf(f.byRef[2].data);
    // Cells arrive as one flat list and are cut into rows of `columns` cells; a trailing remainder
    // shorter than a row is dropped. Example: 8 cells with 4 columns give two rows, and 9 cells
    // also give two.
    for (std::size_t i = 0; i + columns <= cells.size(); i += columns) {
      std::vector<std::string> row;
      for (std::size_t j = i; j < i + columns; ++j)
        row.push_back(cells[j].raw == std::string("\x03\x01\x00", 3) ? "<empty>"
                      : cells[j].raw == std::string("\x02\x01", 2)   ? "<null>"
                                                                     : textOf(cells[j]));
      rows.push_back(row);
    }
    // A nonzero fifth value marks the last batch. The loop stops only after that batch's rows are
    // taken, so a final batch can still carry rows: with one row per batch, two rows take exactly
    // two fetches.
    if (*listvalue::integerValue(f.byRef[4]) != 0) break;
  }
  return rows;
}

}  // namespace

// Each case gives the input SQL, the expected rewrite and the number of markers rewritten. Markers
// become ?1, ?2 in order. Quoted text is left as it is. A malformed :q(x) or a trailing :q( stays
// and is not counted. The owner prefix is replaced case-insensitively, but only as a whole name
// outside quotes.
TEST(SqlMarkers, RewritesOnlyMarkersOutsideQuotes) {
  struct Case {
    const char* in;
    const char* out;
    int count;
  } cases[] = {
      {"SELECT 1", "SELECT 1", 0},
      {"a = :q(0) AND b = :q(1)", "a = ?1 AND b = ?2", 2},
      {"a = ':q(0)' OR b = :q(0)", "a = ':q(0)' OR b = ?1", 1},
      {"a = \"it's\" OR b = :q(0)", "a = \"it's\" OR b = ?1", 1},
      {"a = :q(x) OR b = :q(", "a = :q(x) OR b = :q(", 0},
      // The owner ODBC names tables by is SQLite's main schema; in quotes and as a part
      // of another name it stays.
      {"SELECT ID FROM SQLUser.Big", "SELECT ID FROM main.Big", 0},
      {"select * from sqluser.Big b, SQLUSER.T WHERE b.x = :q(0)",
       "select * from main.Big b, main.T WHERE b.x = ?1", 1},
      {"SELECT 'SQLUser.Big', MySQLUser.x, a.SQLUser.y, SQLUser FROM FRX.ArtHaupt1",
       "SELECT 'SQLUser.Big', MySQLUser.x, a.SQLUser.y, SQLUser FROM FRX.ArtHaupt1", 0},
  };
  for (const auto& k : cases) {
    // Starts at -1, so if rewriteMarkers never writes the count, even the zero-marker cases fail.
    int count = -1;
    EXPECT_EQ(rewriteMarkers(k.in, count), k.out) << k.in;
    EXPECT_EQ(count, k.count) << k.in;
  }
}

// fetchBatchRows = 1 forces one row per fetch, so the two rows must take two fetches.
TEST(ClassQueries, InfoExecuteFetchInBatchesAndClose) {
  ServerOptions o;
  o.fetchBatchRows = 1;
  ServerFixture server(o);
  Client c(server.port());
  // The three by-reference results are column descriptions, parameter descriptions and an integer.
  // Each column description is a list starting with a name, an integer and a text.
  const Call info = classCall(c, "FRX.TestArt", "NachFirmaGetInfo", {t1(""), t1(""), t1("")});
  ASSERT_EQ(info.byRef.size(), 3u);
  const auto columns = elementsOf(info.byRef[0].data);
  ASSERT_EQ(columns.size(), 4u);
  const auto second = elementsOf(columns[1].data);
  EXPECT_EQ(textOf(second.at(0)), "ArtNr");
  EXPECT_EQ(*listvalue::integerValue(second.at(1)), 10);
  EXPECT_EQ(textOf(second.at(2)), "Nummer");
  EXPECT_EQ(elementsOf(info.byRef[1].data).size(), 1u);
  EXPECT_EQ(*listvalue::integerValue(info.byRef[2]), 1);

  // The lower-case method name must still resolve. The t2("1") argument selects the rows: with "9"
  // the next test gets none.
  const Call exec = classCall(c, "FRX.TestArt", "nachfirmaexecute", {t1(""), t2("1")});
  ASSERT_EQ(exec.status, "1");
  const std::string handle = textOf(exec.byRef.at(0));
  int batches = 0;
  const auto rows = fetchAll(c, "FRX.TestArt", "NachFirmaFetchRows", handle, 4, &batches);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1||100", "100", "Zement gr}n", "6.99"}));
  EXPECT_EQ(rows[1][2], "M|rtel");
  EXPECT_EQ(batches, 2);  // one row per batch; the last one says it is the end

  EXPECT_EQ(classCall(c, "FRX.TestArt", "NachFirmaClose", {t1(handle)}).status, "1");
  // After close, the handle is gone; fetching with it gives a "0 " status instead of restarting
  // the cursor.
  const Call gone =
      classCall(c, "FRX.TestArt", "NachFirmaFetchRows", {t1(handle), t1("0"), t1(""), t1(""), t1("")});
  EXPECT_EQ(gone.status.substr(0, 2), "0 ");
  // Prepare on the same class still succeeds after the close, so closing a handle leaves the query
  // usable.
  EXPECT_EQ(classCall(c, "FRX.TestArt", "NachFirmaPrepare", {t1(""), t2("1")}).status, "1");
}

// fetchBatchBytes = 40 caps a batch by size instead of row count. The same two rows still arrive
// as two fetches, and each row arrives whole.
TEST(ClassQueries, ByteLimitKeepsWholeRowsAndEmptyResultEndsAtOnce) {
  ServerOptions o;
  o.fetchBatchBytes = 40;
  ServerFixture server(o);
  Client c(server.port());
  const std::string h1 =
      textOf(classCall(c, "FRX.TestArt", "NachFirmaExecute", {t1(""), t2("1")}).byRef.at(0));
  int batches = 0;
  EXPECT_EQ(fetchAll(c, "FRX.TestArt", "NachFirmaFetchRows", h1, 4, &batches).size(), 2u);
  EXPECT_EQ(batches, 2);

  const std::string h2 =
      textOf(classCall(c, "FRX.TestArt", "NachFirmaExecute", {t1(""), t2("9")}).byRef.at(0));
  // A value with no matching rows: the first fetch already carries the end flag, so fetchAll stops
  // after one batch with no rows.
  EXPECT_TRUE(fetchAll(c, "FRX.TestArt", "NachFirmaFetchRows", h2, 4, &batches).empty());
  EXPECT_EQ(batches, 1);
}

TEST(DynamicQueries, PrepareExecuteFetchAndCellForms) {
  ServerFixture server;
  Client c(server.port());
  const std::string dq = "%DynamicQuery";
  // The statement uses a :q(0) marker; SQLGetInfo below must then report one parameter, named q0.
  const Call prep = classCall(c, dq, "SQLPrepare",
                              {t1(""), t2("SELECT ArtNr, Notiz, Haupt, Menge FROM FRX.TestArt "
                                          "WHERE Firma = :q(0) ORDER BY ArtNr")});
  ASSERT_EQ(prep.status, "1");
  const std::string handle = textOf(prep.byRef.at(0));

  const Call info = classCall(c, dq, "SQLGetInfo", {t1(""), t1(""), t1(""), t1(handle)});
  ASSERT_EQ(info.byRef.size(), 4u);
  const auto columns = elementsOf(info.byRef[0].data);
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(*listvalue::integerValue(elementsOf(columns[3].data).at(1)), 5);
  const auto params = elementsOf(info.byRef[1].data);
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(textOf(elementsOf(params[0].data).at(0)), "q0");

  for (int round = 0; round < 2; ++round) {  // the statement outlives SQLClose
    EXPECT_EQ(classCall(c, dq, "SQLExecute", {t1(handle), t2("1")}).status, "1");
    int batches = 0;
    const auto rows = fetchAll(c, dq, "SQLFetchRows", handle, 4, &batches);
    ASSERT_EQ(rows.size(), 2u);
    // The rows show every cell form: a null cell prints as <null>, an empty string as <empty>, and
    // numbers come back as text.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"100", "Größe", "<null>", "25"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"200", "<empty>", "1||100", "0"}));
    EXPECT_EQ(classCall(c, dq, "SQLClose", {t1(handle)}).status, "1");
  }

  // An unknown handle and SQL that does not prepare are both reported in the status, not as a
  // failed answer.
  EXPECT_EQ(classCall(c, dq, "SQLClose", {t1("D999")}).status.substr(0, 2), "0 ");
  const Call bad = classCall(c, dq, "SQLPrepare", {t1(""), t2("SELEKT nix")});
  ASSERT_EQ(bad.status.substr(0, 2), "0 ");
}

TEST(DynamicQueries, ClientStatementsMayOnlyRead) {
  ServerFixture server;
  Client c(server.port());
  const auto prepare = [&](const std::string& sql) {
    return classCall(c, "%DynamicQuery", "SQLPrepare", {t1(""), t2(sql)});
  };
  const std::string attached = (server.folder() / "fremd.db").string();
  for (const std::string& sql :
       {"ATTACH DATABASE '" + attached + "' AS X", std::string("DETACH DATABASE FRX"),
        std::string("DROP TABLE FRX.TestArt"), std::string("DELETE FROM FRX.TestArt"),
        std::string("UPDATE FRX.TestArt SET Bez1 = 'x'"),
        std::string("INSERT INTO FRX.TestArt (ID) VALUES ('9')"), std::string("CREATE TABLE Neu (a)"),
        std::string("ALTER TABLE FRX.TestArt ADD b"), std::string("PRAGMA journal_mode = OFF"),
        std::string("PRAGMA FRX.user_version = 7"), std::string("BEGIN"),
        std::string("CREATE TEMP VIEW v AS SELECT 1")}) {
    const Call refused = prepare(sql);
    ASSERT_TRUE(refused.answer.ok()) << sql;
    EXPECT_EQ(refused.status.substr(0, 2), "0 ") << sql;
  }
  EXPECT_FALSE(std::filesystem::exists(attached));
  // What queries need still works: reading, functions, subqueries, reporting pragmas.
  for (const std::string& sql :
       {std::string("SELECT COUNT(*) FROM FRX.TestArt WHERE ArtNr IN (SELECT ArtNr FROM FRX.TestArt)"),
        std::string(
            "WITH n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3) SELECT UPPER('a'), x FROM n"),
        std::string("PRAGMA FRX.table_info(TestArt)")})
    EXPECT_EQ(prepare(sql).status, "1") << sql;
  // The table is untouched, and the session's own writes still go through.
  const Answer opened = c.request(13, t2("FRX.TestArt") + list({t2("1||100")}));
  ASSERT_TRUE(opened.ok());
}

TEST(CompiledQueries, QueryInfoListsTheQueriesOfAClass) {
  ServerFixture server;
  Client c(server.port());
  const Call exec = classCall(c, "%CompiledQuery", "QueryInfoExecute", {t1(""), t2("FRX.TestArt")});
  ASSERT_EQ(exec.status, "1");
  int batches = 0;
  const auto rows =
      fetchAll(c, "%CompiledQuery", "QueryInfoFetchRows", textOf(exec.byRef.at(0)), 3, &batches);
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"NachFirma", "1", "1"}}));
  const Call unknown = classCall(c, "%CompiledQuery", "QueryInfoExecute", {t1(""), t2("FRX.Nix")});
  EXPECT_EQ(unknown.status.substr(0, 2), "0 ");
}

TEST(TestClasses, OnlyBehindTheirSwitch) {
  ServerFixture plain;
  Client p(plain.port());
  EXPECT_EQ(classCall(p, "%CompiledQuery", "QueryInfoExecute", {t1(""), t2("FRX.TestVieleParameter")})
                .status.substr(0, 2),
            "0 ");

  ServerOptions o;
  o.testClasses = true;
  ServerFixture server(o);
  Client c(server.port());
  const Call many =
      classCall(c, "%CompiledQuery", "QueryInfoExecute", {t1(""), t2("FRX.TestVieleParameter")});
  ASSERT_EQ(many.status, "1");
  int batches = 0;
  EXPECT_EQ(fetchAll(c, "%CompiledQuery", "QueryInfoFetchRows", textOf(many.byRef.at(0)), 3, &batches),
            (std::vector<std::vector<std::string>>{{"Zwoelf", "12", "1"}}));
  const Call none = classCall(c, "%CompiledQuery", "QueryInfoExecute", {t1(""), t2("FRX.TestOhneAbfrage")});
  ASSERT_EQ(none.status, "1");
  EXPECT_TRUE(
      fetchAll(c, "%CompiledQuery", "QueryInfoFetchRows", textOf(none.byRef.at(0)), 3, &batches).empty());
}
