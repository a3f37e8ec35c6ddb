// The driver through unixODBC against kestoserver over TCP: isql, pyodbc, scrolling,
// data-source setup and a server that dies mid-fetch.
#include "OdbcHandles.h"
#include "DriverRegistration.h"
#include "KestoServerProcess.h"

#include <gtest/gtest.h>

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace kesto::e2e {
namespace {

namespace fs = std::filesystem;
using testing::KestoServerProcess;

// Global gtest environment: one server process and both registrations are created once before all
// tests and removed after them. Tests reach them through `env`.
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The process id in the folder name keeps concurrent runs of the test binary from sharing
    // files.
    root = fs::path(::testing::TempDir()) / ("kesto-odbc-e2e-" + std::to_string(::getpid()));
    fs::create_directories(root);
    server = std::make_unique<KestoServerProcess>(std::vector<std::string>{}, root / "data");
    // Only the default registration gets the Setup line; the ini-nomap registration gets
    // ExFetchMapping = 0 instead.
    registerBothFetchMappings(root, server->odbcPort(), "Setup = " KESTO_ODBC_DRIVER "\n");
    // This process starts on the default-mapping registration; RowArrays switches registrations
    // and sets it back at the end.
    useRegistration(root / "ini");
  }
  void TearDown() override {
    // terminate must return 0: a server that does not stop cleanly fails the run, with its log
    // attached.
    EXPECT_EQ(server->terminate(), 0) << "the server did not stop cleanly:\n" << server->log();
    server.reset();
    std::error_code ignored;
    // The error_code overload keeps cleanup from throwing.
    fs::remove_all(root, ignored);
  }
  // Environment variables that point unixODBC at one registration.
  std::string iniVariables(const char* folder) const { return registrationVariables(root / folder); }

  fs::path root;
  std::unique_ptr<KestoServerProcess> server;
};

// AddGlobalTestEnvironment takes ownership. The returned pointer is kept so tests and helpers can
// read root and the server.
Environment* env = static_cast<Environment*>(::testing::AddGlobalTestEnvironment(new Environment));

// The driver manager's default fetch mapping and ExFetchMapping = 0: the setting maps SQLFetch
// to SQLExtendedFetch only for an ODBC 2 driver, so both must pass SQLFetch on alike.
const char* const kRegistrations[] = {"ini", "ini-nomap"};

// Writes the script to one file per registration and feeds it to isql on stdin in batch mode (-b)
// with error details (-v). The variable prefix points the child at the chosen registration, not at
// this process's own.
CommandResult isql(const char* registration, const std::string& script) {
  const fs::path file = env->root / (std::string("script-") + registration + ".sql");
  std::ofstream(file) << script;
  return runCommand(env->iniVariables(registration) + preloadPrefix() + "isql -v -b KestoDSN DEMO demo < " +
                    file.string());
}

TEST(Isql, RunsSelectInsertUpdateAndDeleteScripts) {
  for (const char* registration : kRegistrations) {
    // registration[3] is nonzero only for "ini-nomap", so the two passes use different tables,
    // Isql_b and Isql_a.
    const std::string table = std::string("Isql_") + (registration[3] ? "b" : "a");
    const CommandResult r =
        isql(registration, "CREATE TABLE " + table +
                               " (A INTEGER PRIMARY KEY, B VARCHAR(10))\n"
                               "INSERT INTO " +
                               table +
                               " VALUES (1, 'eins')\n"
                               "INSERT INTO " +
                               table +
                               " VALUES (2, 'zwei')\n"
                               "UPDATE " +
                               table +
                               " SET B = 'ZWEI' WHERE A = 2\n"
                               "DELETE FROM " +
                               table +
                               " WHERE A = 1\n"
                               "SELECT A, B FROM " +
                               table +
                               "\n"
                               "SELECT Nummer, Lieferant FROM Bestellung WHERE Nummer > 4\n"
                               "DROP TABLE " +
                               table + "\n");
    EXPECT_EQ(r.status, 0) << registration << "\n" << r.output;
    EXPECT_NE(r.output.find("ZWEI"), std::string::npos) << registration << "\n" << r.output;
    EXPECT_EQ(r.output.find("eins"), std::string::npos) << registration << "\n" << r.output;
    // The output must contain 700005 from the query on the existing table, so reading existing
    // data is checked alongside the script's own table.
    EXPECT_NE(r.output.find("700005"), std::string::npos) << registration << "\n" << r.output;
    EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << registration << "\n" << r.output;
  }
}

TEST(Isql, HelpListsTablesAndColumns) {
  // help alone must list the server's tables, and help with a table name must list that table's
  // columns with a NUMERIC type.
  const CommandResult tables = isql("ini", "help\n");
  EXPECT_NE(tables.output.find("Dokumente"), std::string::npos) << tables.output;
  EXPECT_NE(tables.output.find("VBestellung"), std::string::npos) << tables.output;
  const CommandResult columns = isql("ini", "help Typen\n");
  EXPECT_NE(columns.output.find("Betrag"), std::string::npos) << columns.output;
  EXPECT_NE(columns.output.find("NUMERIC"), std::string::npos) << columns.output;
}

// Runs the pyodbc check script through the given registration and passes the suffix as its last
// argument. Any line containing FAIL fails the test even when the script exits 0.
void runPyodbc(const char* registration, const char* suffix) {
  const CommandResult r = runCommand(env->iniVariables(registration) + preloadPrefix() +
                                     "PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 " KESTO_E2E_DIR
                                     "/pyodbc_check.py 'DSN=KestoDSN;UID=DEMO;PWD=demo' " +
                                     suffix);
  EXPECT_EQ(r.status, 0) << registration << "\n" << r.output;
  EXPECT_EQ(r.output.find("FAIL"), std::string::npos) << registration << "\n" << r.output;
}

TEST(Pyodbc, QueriesRowsLongValuesAndCatalogsWithFetchMapped) { runPyodbc("ini", "A"); }

TEST(Pyodbc, QueriesRowsLongValuesAndCatalogsWithFetchPassedOn) { runPyodbc("ini-nomap", "B"); }

// Same pattern for the connect checks, always through the default registration. The group argument
// selects which checks the script runs.
void runConnectChecks(const char* group) {
  const CommandResult r = runCommand(env->iniVariables("ini") + preloadPrefix() +
                                     "PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 " KESTO_E2E_DIR
                                     "/pyodbc_connect.py 'DSN=KestoDSN;UID=DEMO;PWD=demo' " +
                                     group);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("FAIL"), std::string::npos) << r.output;
}

// "dsn=", "Uid=" and pyodbc's keyword arguments: the error names the key, not the link.
TEST(PyodbcConnect, KeysInAnotherCaseAreNamedWithTheKeyTheyResemble) { runConnectChecks("keys"); }

// A peer that never answers: pyodbc's second try through the narrow entry waits no more.
TEST(PyodbcConnect, ALoginThatTimesOutWaitsItsTimeoutOnce) { runConnectChecks("silent"); }

// The ODBC 3 information DBI and pyodbc ask is answered as the driver behaves.
TEST(PyodbcConnect, Odbc3InformationSaysWhatTheDriverDoes) { runConnectChecks("info"); }

// UTF-16 through the manager's W calls and SQL_C_WCHAR buffers, untouched: a text parameter,
// a bound result, a column name. The manager converted W calls with its own guess before.
TEST(WideText, ParametersResultsAndNamesTravelAsUtf16) {
  Handles h;
  h.connect("KestoDSN", SQL_OV_ODBC3);
  // The W entry points take SQLWCHAR pointers; char16_t literals are passed directly, so every
  // text is UTF-16.
  auto sql = [](const char16_t* text) { return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(text)); };
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirectW(h.hstmt, sql(u"CREATE TABLE Breit (T VARCHAR(60))"), SQL_NTS)))
      << stateOf(SQL_HANDLE_STMT, h.hstmt);
  const std::u16string value = u"Säge „Profi“ – 12 € Łódź";
  // The length is in bytes: all 24 UTF-16 units of the value are single units, so they give 48
  // bytes.
  SQLLEN length = static_cast<SQLLEN>(value.size() * 2);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepareW(h.hstmt, sql(u"INSERT INTO Breit (T) VALUES (?)"), SQL_NTS)));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLBindParameter(h.hstmt, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 60, 0,
                                             const_cast<char16_t*>(value.data()), length, &length)));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(h.hstmt))) << stateOf(SQL_HANDLE_STMT, h.hstmt);
  // Unbinds the parameter so the next statement, which has no markers, does not inherit it.
  SQLFreeStmt(h.hstmt, SQL_RESET_PARAMS);
  // The WHERE literal repeats the value inside the SQL text, so a match also shows that the
  // statement text reached the server with the same characters.
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirectW(
      h.hstmt, sql(u"SELECT T AS \"Größe\", 1.0/3 FROM Breit WHERE T = 'Säge „Profi“ – 12 € Łódź'"),
      SQL_NTS)))
      << stateOf(SQL_HANDLE_STMT, h.hstmt);
  // 16 UTF-16 units leave room for both column names and their terminators.
  char16_t name[16] = {};
  SQLSMALLINT nameLength = 0;
  SQLSMALLINT type = 0;
  SQLULEN size = 0;
  SQLSMALLINT scale = 0, nullable = 0;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLDescribeColW(h.hstmt, 1, reinterpret_cast<SQLWCHAR*>(name), 16, &nameLength,
                                            &type, &size, &scale, &nullable)));
  EXPECT_EQ(std::u16string(name), u"Größe");
  // The length counts characters: "Größe" is 5 UTF-16 units, though 7 bytes in UTF-8.
  EXPECT_EQ(nameLength, 5) << "characters";
  ASSERT_TRUE(SQL_SUCCEEDED(SQLDescribeColW(h.hstmt, 2, reinterpret_cast<SQLWCHAR*>(name), 16, &nameLength,
                                            &type, &size, &scale, &nullable)));
  // The unnamed expression column is named by its SQL text.
  EXPECT_EQ(std::u16string(name), u"1.0/3");
  char16_t got[64] = {};
  SQLLEN gotLength = 0;
  // sizeof got is 128 bytes, enough for the 48-byte value and its terminator.
  ASSERT_TRUE(SQL_SUCCEEDED(SQLBindCol(h.hstmt, 1, SQL_C_WCHAR, got, sizeof got, &gotLength)));
  ASSERT_EQ(SQLFetch(h.hstmt), SQL_SUCCESS) << stateOf(SQL_HANDLE_STMT, h.hstmt);
  EXPECT_EQ(std::u16string(got), value);
  // For SQL_C_WCHAR the indicator gives bytes: 24 units give 48.
  EXPECT_EQ(gotLength, static_cast<SQLLEN>(value.size() * 2)) << "bytes";
}

// SQLFetch and SQLFetchScroll of an ODBC 3 caller fill row arrays bound row-wise at an
// offset, with the row count and each row's status; SQLGetStmtAttr reads the attributes back.
TEST(RowArrays, FetchAndFetchScrollFillBoundRowsCountsAndStatuses) {
  // Each pass switches this process to one registration before connecting, so both fetch mappings
  // are exercised.
  for (const char* registration : kRegistrations) {
    useRegistration(env->root / registration);
    Handles h;
    h.connect("KestoDSN", SQL_OV_ODBC3);
    const std::string table = std::string("Reihen_") + (registration[3] ? "b" : "a");
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(
        h.hstmt, (SQLCHAR*)("CREATE TABLE " + table + " (N INTEGER, T VARCHAR(20))").c_str(), SQL_NTS)))
        << stateOf(SQL_HANDLE_STMT, h.hstmt);
    // Seven rows with an array size of three: fetches return 3, 3 and 1 rows, then no data, as the
    // steps table expects.
    for (int n = 1; n <= 7; ++n) {
      const std::string insert =
          "INSERT INTO " + table + " VALUES (" + std::to_string(n) + ", 'Größe " + std::to_string(n) + "')";
      ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)insert.c_str(), SQL_NTS)))
          << stateOf(SQL_HANDLE_STMT, h.hstmt);
    }
    struct Row {
      SQLINTEGER n;
      SQLLEN nLength;
      char t[24];
      SQLLEN tLength;
    } rows[4] = {};
    // The offset is added to every bound address. Binding rows[0] with an offset of one Row puts
    // fetched row k into rows[k+1], and rows[0] staying zero shows the offset was applied.
    SQLULEN offset = sizeof(Row);  // the rows land from rows[1] on
    // The sentinels 99 and 9 show whether the driver wrote the count and each status.
    SQLULEN fetched = 99;
    SQLUSMALLINT status[3] = {9, 9, 9};
    const SQLHSTMT s = h.hstmt;
    ASSERT_TRUE(SQL_SUCCEEDED(
        SQLSetStmtAttr(s, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(sizeof(Row)), 0)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtAttr(s, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(3), 0)))
        << stateOf(SQL_HANDLE_STMT, s);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtAttr(s, SQL_ATTR_ROW_BIND_OFFSET_PTR, &offset, 0)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtAttr(s, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtAttr(s, SQL_ATTR_ROW_STATUS_PTR, status, 0)));
    SQLULEN size = 0;
    SQLPOINTER pointer = nullptr;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLGetStmtAttr(s, SQL_ATTR_ROW_ARRAY_SIZE, &size, 0, nullptr)))
        << stateOf(SQL_HANDLE_STMT, s);
    EXPECT_EQ(size, 3u);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLGetStmtAttr(s, SQL_ATTR_ROWS_FETCHED_PTR, &pointer, 0, nullptr)));
    // SQLGetStmtAttr must return the exact pointer that was set.
    EXPECT_EQ(pointer, &fetched);
    ASSERT_TRUE(SQL_SUCCEEDED(
        SQLExecDirect(s, (SQLCHAR*)("SELECT N, T FROM " + table + " ORDER BY N").c_str(), SQL_NTS)))
        << stateOf(SQL_HANDLE_STMT, s);
    SQLBindCol(s, 1, SQL_C_LONG, &rows[0].n, 0, &rows[0].nLength);
    SQLBindCol(s, 2, SQL_C_CHAR, rows[0].t, sizeof rows[0].t, &rows[0].tLength);
    // Each step gives the fetch call, the expected return, the rows-fetched count and the first N
    // of the batch. Example: the third step starts at 7 and gets one row.
    const struct {
      bool scroll;
      SQLRETURN rc;
      SQLULEN count;
      int first;
    } steps[] = {{false, SQL_SUCCESS, 3, 1},
                 {true, SQL_SUCCESS, 3, 4},
                 {false, SQL_SUCCESS, 1, 7},
                 {true, SQL_NO_DATA, 0, 0}};
    for (const auto& step : steps) {
      const SQLRETURN rc = step.scroll ? SQLFetchScroll(s, SQL_FETCH_NEXT, 0) : SQLFetch(s);
      ASSERT_EQ(rc, step.rc) << registration << " " << stateOf(SQL_HANDLE_STMT, s);
      EXPECT_EQ(fetched, step.count) << registration;
      EXPECT_EQ(rows[0].n, 0) << "nothing before the offset";
      for (SQLULEN i = 0; i < step.count; ++i) {
        const int n = step.first + static_cast<int>(i);
        EXPECT_EQ(rows[i + 1].n, n) << registration;
        EXPECT_EQ(std::string(rows[i + 1].t), "Größe " + std::to_string(n)) << registration;
        // The length excludes the terminator: strlen counts the literal's 8 UTF-8 bytes (ö and ß
        // take two each), plus one digit, giving 9.
        EXPECT_EQ(rows[i + 1].tLength, static_cast<SQLLEN>(std::strlen("Größe ") + 1)) << registration;
        EXPECT_EQ(status[i], SQL_ROW_SUCCESS) << registration << " row " << i;
      }
      // After a short batch, the unused status slots must read SQL_ROW_NOROW. Example: with count
      // 1, slots 1 and 2. On SQL_NO_DATA the array is not checked.
      for (SQLULEN i = step.count; step.rc == SQL_SUCCESS && i < 3; ++i) {
        EXPECT_EQ(status[i], SQL_ROW_NOROW) << registration << " row " << i;
      }
    }
  }
  // Restores the default registration for later tests in this process.
  useRegistration(env->root / "ini");
}

// ODBC 2 connection on the static-cursor DSN with a rowset of ten. Each case first jumps to an
// absolute row, then checks the first value of the rowset after a prior or relative move.
TEST(StaticCursor, ScrollsAsTheFetchTableSays) {
  Handles h;
  h.connect("KestoStatic", SQL_OV_ODBC2);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)"CREATE TABLE Scroll (N INTEGER)", SQL_NTS)))
      << stateOf(SQL_HANDLE_STMT, h.hstmt);
  SQLINTEGER n = 0;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepare(h.hstmt, (SQLCHAR*)"INSERT INTO Scroll (N) VALUES (?)", SQL_NTS)));
  SQLBindParameter(h.hstmt, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, &n, 0, nullptr);
  // The prepared insert reads n from the bound variable on each execute, giving rows 1 to 50.
  for (n = 1; n <= 50; ++n)
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(h.hstmt))) << stateOf(SQL_HANDLE_STMT, h.hstmt);
  // The cursor type can be set only on a statement that is not prepared.
  SQLFreeHandle(SQL_HANDLE_STMT, h.hstmt);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, h.hdbc, &h.hstmt)));

  ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtOption(h.hstmt, SQL_CURSOR_TYPE, SQL_CURSOR_STATIC)))
      << stateOf(SQL_HANDLE_STMT, h.hstmt);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtOption(h.hstmt, SQL_ROWSET_SIZE, 10)))
      << stateOf(SQL_HANDLE_STMT, h.hstmt);
  SQLULEN cursorType = 0;
  SQLGetStmtOption(h.hstmt, SQL_CURSOR_TYPE, &cursorType);
  ASSERT_EQ(cursorType, static_cast<SQLULEN>(SQL_CURSOR_STATIC));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)"SELECT N FROM Scroll ORDER BY N", SQL_NTS)))
      << stateOf(SQL_HANDLE_STMT, h.hstmt);
  SQLINTEGER values[10] = {};
  SQLLEN lengths[10] = {};
  SQLBindCol(h.hstmt, 1, SQL_C_LONG, values, 0, lengths);
  // Returns the rowset's first value, or 0 on SQL_NO_DATA; N starts at 1, so 0 never stands for a
  // real row.
  auto fetch = [&](SQLUSMALLINT type, SQLLEN row) -> SQLINTEGER {
    SQLULEN got = 0;
    SQLUSMALLINT status[10] = {};
    const SQLRETURN rc = SQLExtendedFetch(h.hstmt, type, row, &got, status);
    if (rc == SQL_NO_DATA) return 0;
    EXPECT_TRUE(SQL_SUCCEEDED(rc)) << stateOf(SQL_HANDLE_STMT, h.hstmt);
    return values[0];
  };
  const struct {
    SQLLEN from;
    SQLUSMALLINT type;
    SQLLEN row;
    SQLINTEGER first;  // 0 = no data
  } cases[] = {
      {25, SQL_FETCH_PRIOR, 0, 15},     {5, SQL_FETCH_PRIOR, 0, 1},     {1, SQL_FETCH_PRIOR, 0, 0},
      {25, SQL_FETCH_RELATIVE, -30, 0}, {5, SQL_FETCH_RELATIVE, -7, 1}, {25, SQL_FETCH_RELATIVE, 5, 30},
  };
  // From 25, PRIOR goes back one rowset to 15. From 5, PRIOR gives 1 because fewer than ten rows
  // lie before. From 1 there is no data. RELATIVE -30 from 25 passes the start (no data), -7 from
  // 5 gives 1, and +5 from 25 gives 30.
  for (const auto& c : cases) {
    ASSERT_EQ(fetch(SQL_FETCH_ABSOLUTE, c.from), c.from);
    EXPECT_EQ(fetch(c.type, c.row), c.first) << "from " << c.from << " type " << c.type << " row " << c.row;
  }
  // LAST gives the final full rowset: rows 41 to 50 of 50.
  EXPECT_EQ(fetch(SQL_FETCH_LAST, 0), 41);
  EXPECT_EQ(fetch(SQL_FETCH_FIRST, 0), 1);
  SQLFreeStmt(h.hstmt, SQL_CLOSE);
  // Cleanup after closing the cursor; the DROP's result is not checked.
  SQLExecDirect(h.hstmt, (SQLCHAR*)"DROP TABLE Scroll", SQL_NTS);
}

// The installer writes to the odbc.ini this process points at, the default registration. The
// attributes are NUL-terminated pairs, and the literal's own terminator ends the list.
TEST(DataSourceSetup, AddsAndRemovesADataSource) {
  const fs::path ini = env->root / "ini" / "odbc.ini";
  auto text = [&] {
    std::ifstream in(ini);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const char add[] = "DSN=KestoNeu\0UID=DEMO\0PWD=demo\0DATABASE=FERRIX\0";
  ASSERT_TRUE(SQLConfigDataSource(nullptr, ODBC_ADD_DSN, "Norvane ODBC", add));
  const std::string added = text();
  EXPECT_NE(added.find("[KestoNeu]"), std::string::npos) << added;
  // A Namespace entry must appear even though the attributes passed none.
  EXPECT_NE(added.find("Namespace"), std::string::npos) << added;
  ASSERT_TRUE(SQLConfigDataSource(nullptr, ODBC_REMOVE_DSN, "Norvane ODBC", "DSN=KestoNeu\0"));
  EXPECT_EQ(text().find("[KestoNeu]"), std::string::npos) << text();
}

TEST(ServerGone, AKilledServerGivesACommunicationLinkError) {
  // A second server with its own data folder, so killing it leaves the shared server running. Its
  // DSN is added to the default registration.
  KestoServerProcess doomed({}, env->root / "doomed-data");
  addDataSource(env->root / "ini", "KestoDoomed", doomed.odbcPort(), "");
  Handles h;
  h.connect("KestoDoomed", SQL_OV_ODBC3);
  // Far more rows than one reply holds.
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(
      h.hstmt,
      (SQLCHAR*)"SELECT a.ArtNr, b.ArtNr FROM BestellPos a, BestellPos b, BestellPos c, BestellPos d",
      SQL_NTS)))
      << stateOf(SQL_HANDLE_STMT, h.hstmt);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(h.hstmt)));
  doomed.kill();
  SQLRETURN rc = SQL_SUCCESS;
  // Keeps fetching until the driver has used up the rows it already received and must ask the dead
  // server. The 30000 bound ends the loop if that never happens.
  for (int i = 0; i < 30000 && SQL_SUCCEEDED(rc); ++i) rc = SQLFetch(h.hstmt);
  ASSERT_EQ(rc, SQL_ERROR);
  // 08S01 is the ODBC state for a communication link failure.
  EXPECT_EQ(stateOf(SQL_HANDLE_STMT, h.hstmt).substr(0, 5), "08S01") << stateOf(SQL_HANDLE_STMT, h.hstmt);
}

}  // namespace
}  // namespace kesto::e2e
