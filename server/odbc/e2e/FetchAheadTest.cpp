// Rows of forward-only cursors, whose next batch the driver asks for before it converts the
// one at hand: complete and in order over TCP and shared memory, with any rowset size, with
// other requests on the connection between two fetches, cursors closed mid-stream, a server
// killed mid-fetch, and the result cap of held rows unchanged.
#include "OdbcHandles.h"
#include "DriverRegistration.h"
#include "KestoServerProcess.h"

#include <demo/Seed.h>

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace kesto::e2e {
namespace {

namespace fs = std::filesystem;
using testing::KestoServerProcess;

// Rows of Reihe: N = 1..kRows, T = "Zeile N" padded with 'x' to a width that varies with N,
// so that batches end at ever different rows.
constexpr int kRows = 20000;

std::string textOf(int n) {
  std::string t = "Zeile " + std::to_string(n) + " \xC3\xBC";  // "ü": not every cell is ASCII
  t.append(static_cast<std::size_t>(n % 97), 'x');
  return t;
}

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    root = fs::path(::testing::TempDir()) / ("kesto-odbc-ahead-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "home" / "bin");
    server::demo::prepareDataFolder(root / "data", false);
    // A small cap: a static cursor over Reihe is more than it allows.
    server =
        std::make_unique<KestoServerProcess>(std::vector<std::string>{"--max-result-mb", "1"}, root / "data");
    registerBothFetchMappings(root, server->odbcPort(), "");
    // Shared memory: the driver starts a server of its own on the same data.
    fs::create_symlink(KESTOSERVER_PATH, root / "home" / "bin" / "kestoserver");
    fs::create_symlink(root / "data", root / "home" / "mgr");
    std::ofstream(root / "ini" / "odbc.ini", std::ios::app)
        << "\n[KestoShared]\nDriver = Norvane ODBC\nProtocol = Shared\nNamespace = FERRIX\n";
    ::setenv("KESTO_ODBC_HOME", (root / "home").c_str(), 1);
    useRegistration(root / "ini");
    previous = fs::current_path();
    fs::current_path(root / "home");  // the shared-memory server's output file goes here
  }
  void TearDown() override {
    fs::current_path(previous);
    EXPECT_EQ(server->terminate(), 0) << "the server did not stop cleanly:\n" << server->log();
    server.reset();
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  fs::path root, previous;
  std::unique_ptr<KestoServerProcess> server;
};

Environment* env = static_cast<Environment*>(::testing::AddGlobalTestEnvironment(new Environment));

void exec(SQLHSTMT s, const std::string& sql) {
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(s, (SQLCHAR*)sql.c_str(), SQL_NTS)))
      << sql << ": " << stateOf(SQL_HANDLE_STMT, s);
  SQLFreeStmt(s, SQL_CLOSE);
}

// Reihe filled once, in one transaction.
void createRows() {
  static bool done = false;
  if (done) return;
  Handles h;
  h.connect("KestoDSN");
  exec(h.hstmt, "CREATE TABLE Reihe (N INTEGER, T VARCHAR(200))");
  SQLSetConnectAttr(h.hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
  SQLINTEGER n = 0;
  SQLCHAR t[256];
  SQLLEN tl = SQL_NTS;
  ASSERT_TRUE(
      SQL_SUCCEEDED(SQLPrepare(h.hstmt, (SQLCHAR*)"INSERT INTO Reihe (N, T) VALUES (?, ?)", SQL_NTS)));
  SQLBindParameter(h.hstmt, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, &n, 0, nullptr);
  SQLBindParameter(h.hstmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 200, 0, t, sizeof t, &tl);
  for (n = 1; n <= kRows; ++n) {
    const std::string text = textOf(n);
    std::copy(text.begin(), text.end() + 1, reinterpret_cast<char*>(t));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(h.hstmt))) << stateOf(SQL_HANDLE_STMT, h.hstmt);
  }
  ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, h.hdbc, SQL_COMMIT)));
  done = true;
}

// A cursor over Reihe with N and T bound to arrays of `rowset` rows.
struct Cursor {
  SQLHSTMT s = nullptr;
  std::size_t rowset;
  std::vector<SQLINTEGER> n;
  std::vector<SQLCHAR> t;
  std::vector<SQLLEN> nl, tl;
  SQLULEN fetched = 0;
  int expected;  // the N the next row must have
  int step;

  Cursor(SQLHDBC dbc, std::size_t rows, const char* order)
      : rowset(rows),
        n(rows),
        t(rows * 256),
        nl(rows),
        tl(rows),
        expected(order[0] == 'A' ? 1 : kRows),
        step(order[0] == 'A' ? 1 : -1) {
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &s);
    if (rowset > 1) {
      SQLSetStmtAttr(s, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowset), 0);
      SQLSetStmtAttr(s, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    }
    SQLBindCol(s, 1, SQL_C_LONG, n.data(), 0, nl.data());
    SQLBindCol(s, 2, SQL_C_CHAR, t.data(), 256, tl.data());
    const std::string sql = std::string("SELECT N, T FROM Reihe ORDER BY N ") + (step > 0 ? "ASC" : "DESC");
    EXPECT_TRUE(SQL_SUCCEEDED(SQLExecDirect(s, (SQLCHAR*)sql.c_str(), SQL_NTS)))
        << stateOf(SQL_HANDLE_STMT, s);
  }
  ~Cursor() { SQLFreeHandle(SQL_HANDLE_STMT, s); }

  // One SQLFetch; checks every row it gave. The return code.
  SQLRETURN fetch() {
    const SQLRETURN rc = SQLFetch(s);
    if (!SQL_SUCCEEDED(rc)) return rc;
    const std::size_t got = rowset > 1 ? fetched : 1;
    EXPECT_GE(got, 1u);
    for (std::size_t i = 0; i < got; ++i, expected += step) {
      EXPECT_EQ(n[i], expected);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t[i * 256]), static_cast<std::size_t>(tl[i])),
                textOf(expected));
      if (n[i] != expected) return SQL_ERROR;  // one report, not thousands
    }
    return rc;
  }
  // Fetches until the rows end or a fetch fails; the return code of that last fetch.
  SQLRETURN drain() {
    SQLRETURN rc = SQL_SUCCESS;
    while (SQL_SUCCEEDED(rc)) rc = fetch();
    return rc;
  }
  bool complete() const { return step > 0 ? expected == kRows + 1 : expected == 0; }
};

TEST(FetchAhead, RowsComeCompleteAndInOrderWithAnyRowsetOverEitherLink) {
  createRows();
  const struct {
    const char* registration;
    const char* dsn;
  } links[] = {{"ini", "KestoDSN"}, {"ini-nomap", "KestoDSN"}, {"ini", "KestoShared"}};
  for (const auto& link : links) {
    useRegistration(env->root / link.registration);
    Handles h;
    h.connect(link.dsn);
    for (std::size_t rowset : {std::size_t{1}, std::size_t{7}, std::size_t{250}}) {
      Cursor c(h.hdbc, rowset, "ASC");
      const SQLRETURN rc = c.drain();
      EXPECT_EQ(rc, SQL_NO_DATA) << link.dsn << " rowset " << rowset << ": " << stateOf(SQL_HANDLE_STMT, c.s);
      EXPECT_TRUE(c.complete()) << link.dsn << " " << link.registration << " rowset " << rowset
                                << " ended before row " << c.expected;
    }
  }
  useRegistration(env->root / "ini");
}

TEST(FetchAhead, OtherRequestsBetweenFetchesLeaveEveryCursorWhole) {
  createRows();
  Handles h;
  h.connect("KestoDSN");
  exec(h.hstmt, "CREATE TABLE Zwischen (A INTEGER)");
  Cursor up(h.hdbc, 1, "ASC"), down(h.hdbc, 13, "DESC");
  SQLRETURN a = SQL_SUCCESS, b = SQL_SUCCESS;
  int inserted = 0;
  for (int i = 0; SQL_SUCCEEDED(a) || SQL_SUCCEEDED(b); ++i) {
    if (SQL_SUCCEEDED(a)) a = up.fetch();
    if (SQL_SUCCEEDED(b)) b = down.fetch();
    // A statement of its own, and a catalog request, while both cursors have a fetch ahead.
    if (i % 500 == 0) {
      exec(h.hstmt, "INSERT INTO Zwischen (A) VALUES (" + std::to_string(i) + ")");
      ++inserted;
    }
    if (i == 1000) {
      ASSERT_TRUE(
          SQL_SUCCEEDED(SQLTables(h.hstmt, nullptr, 0, nullptr, 0, (SQLCHAR*)"Reihe", SQL_NTS, nullptr, 0)));
      EXPECT_TRUE(SQL_SUCCEEDED(SQLFetch(h.hstmt)));
      SQLFreeStmt(h.hstmt, SQL_CLOSE);
    }
  }
  EXPECT_EQ(a, SQL_NO_DATA) << stateOf(SQL_HANDLE_STMT, up.s);
  EXPECT_EQ(b, SQL_NO_DATA) << stateOf(SQL_HANDLE_STMT, down.s);
  EXPECT_TRUE(up.complete());
  EXPECT_TRUE(down.complete());
  SQLINTEGER count = 0;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)"SELECT COUNT(*) FROM Zwischen", SQL_NTS)));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(h.hstmt)));
  SQLGetData(h.hstmt, 1, SQL_C_LONG, &count, 0, nullptr);
  EXPECT_EQ(count, inserted);
  SQLFreeStmt(h.hstmt, SQL_CLOSE);
  exec(h.hstmt, "DROP TABLE Zwischen");
}

TEST(FetchAhead, ACursorClosedOrFreedMidStreamLeavesTheConnectionInStep) {
  createRows();
  Handles h;
  h.connect("KestoDSN");
  {
    Cursor freed(h.hdbc, 1, "ASC");
    for (int i = 0; i < 5; ++i) ASSERT_EQ(freed.fetch(), SQL_SUCCESS);
  }  // freed with its next batch on the way
  Cursor c(h.hdbc, 1, "DESC");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(c.fetch(), SQL_SUCCESS);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLFreeStmt(c.s, SQL_CLOSE)));
  // The same statement runs again from the start; a fresh one reads all rows.
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(c.s, (SQLCHAR*)"SELECT N, T FROM Reihe ORDER BY N DESC", SQL_NTS)))
      << stateOf(SQL_HANDLE_STMT, c.s);
  c.expected = kRows;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(c.fetch(), SQL_SUCCESS);
  Cursor whole(h.hdbc, 100, "ASC");
  const SQLRETURN rc = whole.drain();
  EXPECT_EQ(rc, SQL_NO_DATA) << stateOf(SQL_HANDLE_STMT, whole.s);
  EXPECT_TRUE(whole.complete());
}

TEST(FetchAhead, AServerKilledMidFetchEndsTheRowsWithALinkErrorNotTheirEnd) {
  createRows();
  KestoServerProcess doomed({}, env->root / "data");
  addDataSource(env->root / "ini", "KestoDoomed", doomed.odbcPort(), "");
  Handles h;
  h.connect("KestoDoomed");
  Cursor c(h.hdbc, 1, "ASC");
  for (int i = 0; i < 10; ++i) ASSERT_EQ(c.fetch(), SQL_SUCCESS);
  doomed.kill();
  const SQLRETURN rc = c.drain();
  ASSERT_EQ(rc, SQL_ERROR) << "ended after row " << c.expected - 1;
  EXPECT_EQ(stateOf(SQL_HANDLE_STMT, c.s).substr(0, 5), "08S01") << stateOf(SQL_HANDLE_STMT, c.s);
  EXPECT_LT(c.expected, kRows) << "the rows read before were whole and in order";
}

TEST(FetchAhead, TheResultCapStillHoldsForHeldRowsAndNotForAForwardCursor) {
  createRows();
  Handles h;
  h.connect("KestoStatic");
  SQLSetStmtAttr(h.hstmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
  EXPECT_EQ(SQLExecDirect(h.hstmt, (SQLCHAR*)"SELECT N, T FROM Reihe", SQL_NTS), SQL_ERROR);
  EXPECT_NE(stateOf(SQL_HANDLE_STMT, h.hstmt).find("--max-result-mb"), std::string::npos)
      << stateOf(SQL_HANDLE_STMT, h.hstmt);
  // The connection goes on, and a forward-only cursor reads every row past the cap.
  Cursor c(h.hdbc, 1, "ASC");
  const SQLRETURN rc = c.drain();
  EXPECT_EQ(rc, SQL_NO_DATA) << stateOf(SQL_HANDLE_STMT, c.s);
  EXPECT_TRUE(c.complete());
}

}  // namespace
}  // namespace kesto::e2e
