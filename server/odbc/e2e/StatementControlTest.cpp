// Statements that stop and a server that cannot be starved, seen by the driver through
// unixODBC against kestoserver: query timeouts, SQLCancel, killed clients, SIGTERM, the
// data-file limit, stalled requests, driver error texts, and pyodbc answers that must be
// SQLite's own. Each test has a server of its own.
#include "OdbcHandles.h"
#include "Served.h"
#include "DriverRegistration.h"
#include "LoginCrowd.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <sstream>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kesto::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Never ends: counts upwards until it is stopped.
constexpr const char* kEndless =
    "SELECT count(*) FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n)";

// One server with its registration, watched for work: whether a statement runs or stopped
// is read from the server's processor time and threads.
struct Watched : Served {
  explicit Watched(const std::vector<std::string>& options = {}) : Served("control", options) {}

  // Waits until a statement runs: the server has used a fifth of a second of processor
  // time since the call and a thread of it is still at work.
  bool busy() const {
    const long before = server->cpuTicks();
    return testing::waitUntil(
        [&] { return server->cpuTicks() - before >= 20 && server->runnableThreads() > 0; });
  }
  // Waits until no thread of the server is at work any more (the statement has stopped),
  // seen on several looks in a row.
  bool idle() const {
    int looks = 0;
    return testing::waitUntil([&] { return (server->runnableThreads() == 0 ? ++looks : (looks = 0)) >= 5; });
  }
};

// These tests speak ODBC 2: the states they expect are the 2.x ones.
void connect(Handles& h, const char* dataSource = "KestoDSN") { h.connect(dataSource, SQL_OV_ODBC2); }

// Bytes that wait in the receive queues of the loopback connections whose local port is
// `port` (the server's side of them), as the kernel lists them.
long unreadBytes(int port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the column names
  long unread = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues;
    fields >> slot >> local >> remote >> state >> queues;
    if (std::stoi(local.substr(local.find(':') + 1), nullptr, 16) == port && state == "01")
      unread += std::stol(queues.substr(queues.find(':') + 1), nullptr, 16);
  }
  return unread;
}

// Runs a statement on a thread of its own; the result says how it ended.
std::future<SQLRETURN> runAside(SQLHSTMT h, const char* sql) {
  return std::async(std::launch::async, [h, sql] { return SQLExecDirect(h, (SQLCHAR*)sql, SQL_NTS); });
}

// Runs one of the pyodbc scripts that compare answers with sqlite3 on the server's data file.
void runAgainstSqlite(const char* script) {
  Watched s;
  s.pyodbc(script, (s.root / "data" / "sqluser.db").c_str());
}

TEST(Pyodbc, AnswersAreSqlitesOwn) { runAgainstSqlite("pyodbc_semantics.py"); }

// Numbers bound as numbers, GROUP BY positions, column types and names, 64-bit integers,
// long values beside numbers, literals that are SQL, and values too long for their column.
TEST(Pyodbc, AnalystStatementsAnswerAsSqlite) { runAgainstSqlite("pyodbc_answers.py"); }

TEST(QueryTimeout, IsHonouredAndEndsTheWaitOnAStoppedServer) {
  Watched s;
  Handles h;
  connect(h);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtOption(h.hstmt, SQL_QUERY_TIMEOUT, 5)));
  SQLULEN timeout = 0;
  SQLGetStmtOption(h.hstmt, SQL_QUERY_TIMEOUT, &timeout);
  EXPECT_EQ(timeout, 5u);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtOption(h.hstmt, SQL_QUERY_TIMEOUT, 1)));
  s.server->pause();
  const auto start = std::chrono::steady_clock::now();
  const SQLRETURN rc = SQLExecDirect(h.hstmt, (SQLCHAR*)"SELECT count(*) FROM Typen", SQL_NTS);
  const auto waited = std::chrono::steady_clock::now() - start;
  s.server->resume();
  ASSERT_EQ(rc, SQL_ERROR);
  EXPECT_EQ(diagnostic(h.hstmt).substr(0, 5), "S1T00");
  EXPECT_LT(waited, 4s);
}

TEST(QueryTimeout, AStatementThatRunsOutIsStoppedOnTheServerToo) {
  Watched s;
  Handles h;
  connect(h);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtOption(h.hstmt, SQL_QUERY_TIMEOUT, 1)));
  ASSERT_EQ(SQLExecDirect(h.hstmt, (SQLCHAR*)kEndless, SQL_NTS), SQL_ERROR);
  EXPECT_EQ(diagnostic(h.hstmt).substr(0, 5), "S1T00");
  EXPECT_TRUE(s.idle());
  // The connection goes on: the next statement gets its own answer.
  SQLFreeStmt(h.hstmt, SQL_CLOSE);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)"SELECT count(*) FROM Typen", SQL_NTS)))
      << diagnostic(h.hstmt);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(h.hstmt)));
  SQLINTEGER count = 0;
  SQLLEN length = 0;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLGetData(h.hstmt, 1, SQL_C_LONG, &count, 0, &length)));
  EXPECT_EQ(count, 4);
}

// A connection timeout set through SQLSetConnectAttr (what pyodbc's `cnxn.timeout` sets) is the
// default query timeout of the connection's statements; the manager used to refuse it (HY092).
TEST(QueryTimeout, TheConnectionTimeoutIsTheStatementsDefault) {
  Watched s;
  Handles h;
  connect(h);
  ASSERT_TRUE(SQL_SUCCEEDED(
      SQLSetConnectAttr(h.hdbc, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(1), 0)))
      << diagnostic(h.hstmt);
  SQLULEN timeout = 0;
  SQLGetStmtOption(h.hstmt, SQL_QUERY_TIMEOUT, &timeout);
  EXPECT_EQ(timeout, 1u);
  SQLHSTMT later = nullptr;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, h.hdbc, &later)));
  SQLGetStmtOption(later, SQL_QUERY_TIMEOUT, &timeout);
  EXPECT_EQ(timeout, 1u);
  ASSERT_EQ(SQLExecDirect(later, (SQLCHAR*)kEndless, SQL_NTS), SQL_ERROR);
  EXPECT_EQ(diagnostic(later).substr(0, 5), "S1T00");
  SQLFreeHandle(SQL_HANDLE_STMT, later);
  // Other attributes still reach the driver as the options they are.
  ASSERT_TRUE(SQL_SUCCEEDED(
      SQLSetConnectAttr(h.hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)));
  SQLULEN autocommit = 1;
  SQLGetConnectOption(h.hdbc, SQL_AUTOCOMMIT, &autocommit);
  EXPECT_EQ(autocommit, static_cast<SQLULEN>(SQL_AUTOCOMMIT_OFF));
  EXPECT_EQ(SQLSetConnectAttr(h.hdbc, SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, nullptr, 0), SQL_ERROR);
}

// After a statement ran out of time, the connection answers the next call, whether the server
// stopped the statement or was itself stalled and answered late, over TCP and shared memory.
TEST(QueryTimeout, AStatementThatTimedOutLeavesItsConnectionUsable) {
  const struct {
    const char* how;
    const char* dataSource;
    bool stallServer;
    bool sameStatement;
  } cases[] = {
      {"TCP, endless statement, next call on it", "KestoDSN", false, true},
      {"TCP, endless statement, next call on another", "KestoDSN", false, false},
      {"TCP, stalled server, next call on it", "KestoDSN", true, true},
      {"TCP, stalled server, next call on another", "KestoDSN", true, false},
      {"shared memory, endless statement, next call on it", "KestoShared", false, true},
      {"shared memory, endless statement, next call on another", "KestoShared", false, false},
  };
  Watched s;
  // The driver starts its own server for shared memory, from an installation folder, on the
  // same data; the server's output file lands in the current folder.
  const fs::path home = s.root / "home";
  fs::create_directories(home / "bin");
  fs::create_symlink(KESTOSERVER_PATH, home / "bin" / "kestoserver");
  fs::create_symlink(s.root / "data", home / "mgr");
  ::setenv("KESTO_ODBC_HOME", home.c_str(), 1);
  std::ofstream(s.root / "ini" / "odbc.ini", std::ios::app)
      << "\n[KestoShared]\nDriver = Norvane ODBC\nProtocol = Shared\nNamespace = FERRIX\nQuery Timeout = 0\n";
  const fs::path previous = fs::current_path();
  fs::current_path(home);
  for (const auto& c : cases) {
    Handles h;
    connect(h, c.dataSource);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtOption(h.hstmt, SQL_QUERY_TIMEOUT, 1)));
    if (c.stallServer) s.server->pause();
    const SQLRETURN rc =
        SQLExecDirect(h.hstmt, (SQLCHAR*)(c.stallServer ? "SELECT count(*) FROM Typen" : kEndless), SQL_NTS);
    if (c.stallServer) s.server->resume();
    ASSERT_EQ(rc, SQL_ERROR) << c.how;
    EXPECT_EQ(diagnostic(h.hstmt).substr(0, 5), "S1T00") << c.how;
    SQLHSTMT next = h.hstmt;
    if (!c.sameStatement) {
      ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, h.hdbc, &next)));
    }
    SQLFreeStmt(next, SQL_CLOSE);
    ASSERT_TRUE(SQL_SUCCEEDED(
        SQLExecDirect(next, (SQLCHAR*)"SELECT ID FROM Typen WHERE ID > 2 ORDER BY ID", SQL_NTS)))
        << c.how << ": " << diagnostic(next);
    SQLINTEGER id = 0;
    SQLLEN length = 0;
    std::vector<SQLINTEGER> ids;
    while (SQL_SUCCEEDED(SQLFetch(next))) {
      SQLGetData(next, 1, SQL_C_LONG, &id, 0, &length);
      ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<SQLINTEGER>{3, 4})) << c.how;
    if (next != h.hstmt) SQLFreeHandle(SQL_HANDLE_STMT, next);
  }
  fs::current_path(previous);
  ::unsetenv("KESTO_ODBC_HOME");
}

// pyodbc's connection timeout is accepted and bounds the wait; the connection goes on after it.
TEST(QueryTimeout, PyodbcConnectionTimeoutBoundsTheWait) {
  Watched s;
  const std::string script =
      std::string(
          "import pyodbc\n"
          "c = pyodbc.connect('DSN=KestoDSN;UID=DEMO;PWD=demo', autocommit=True)\n"
          "c.timeout = 5\n"
          "c.timeout = 1\n"
          "try:\n"
          "    c.cursor().execute('") +
      kEndless +
      "')\n"
      "    print('FAIL no timeout')\n"
      "except pyodbc.Error as e:\n"
      "    print('timed out' if 'S1T00' in str(e) or 'HYT00' in str(e) else 'FAIL ' + str(e))\n"
      "print('count', c.cursor().execute('SELECT count(*) FROM Typen').fetchone()[0])\n";
  const fs::path file = s.root / "timeout.py";
  std::ofstream(file) << script;
  const CommandResult r = runCommand(preloadPrefix() + "/usr/bin/python3 " + file.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("timed out"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("count 4"), std::string::npos) << r.output;
}

// The client past the server's connection cap learns why through the driver, as pyodbc shows it
// (the session in the place does not give it up), after one attempt.
TEST(ConnectionLimit, PyodbcPastTheCapIsToldTooManyConnections) {
  Watched s({"--max-connections", "1", "--idle-s", "0"});
  Handles first;
  connect(first);
  const CommandResult r = runCommand(preloadPrefix() +
                                     "/usr/bin/python3 -c \"import pyodbc\n"
                                     "try:\n"
                                     "    pyodbc.connect('DSN=KestoDSN;UID=DEMO;PWD=demo')\n"
                                     "    print('FAIL connected')\n"
                                     "except pyodbc.Error as e:\n"
                                     "    print(e)\"");
  EXPECT_NE(r.output.find("too many connections: the server serves 1 clients at once"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("FAIL"), std::string::npos) << r.output;
  // pyodbc tries SQLDriverConnectW and then SQLDriverConnect: one connection, one refusal,
  // one wait.
  const std::string log = s.server->log();
  std::size_t refusals = 0;
  for (std::size_t at = log.find("was refused"); at != std::string::npos;
       at = log.find("was refused", at + 1))
    ++refusals;
  EXPECT_EQ(refusals, 1u) << log;
}

// A port nobody listens on any more: bound on loopback and closed again.
int closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// A connect that fails names where the driver looked: with nothing listening (isql), and at a
// peer that is no ODBC server, the object port (pyodbc).
TEST(ConnectionErrors, NameWhereTheDriverLooked) {
  Watched s;
  const int nobody = closedPort();
  addDataSource(s.root / "ini", "Nobody", nobody, "");
  addDataSource(s.root / "ini", "ObjectPort", s.server->objectPort(), "");
  const CommandResult refused = runCommand(s.variables() + "isql -v -b Nobody DEMO demo < /dev/null");
  EXPECT_NE(refused.output.find("Cannot reach the server: the connection could not be made or was lost "
                                "(server 127.0.0.1 port " +
                                std::to_string(nobody) + ": WinSock: Connection refused)"),
            std::string::npos)
      << refused.output;
  const CommandResult object = runCommand(s.variables() +
                                          "/usr/bin/python3 -c \"import pyodbc\n"
                                          "try:\n"
                                          "    pyodbc.connect('DSN=ObjectPort;UID=DEMO;PWD=demo')\n"
                                          "    print('FAIL connected')\n"
                                          "except pyodbc.Error as e:\n"
                                          "    print(e)\"");
  EXPECT_NE(object.output.find("(server 127.0.0.1 port " + std::to_string(s.server->objectPort()) +
                               ", which did not answer as an ODBC server)"),
            std::string::npos)
      << object.output;
  EXPECT_EQ(object.output.find("FAIL"), std::string::npos) << object.output;
}

// A pyodbc connection whose place the server gave to another client while it paused is
// told so at its next call, and at the calls after it, in the server's one line, as a lost
// link (08S01).
TEST(ConnectionLimit, PyodbcWhosePlaceWasGivenAwayIsToldWhyAtItsNextCall) {
  Watched s({"--max-connections", "1", "--idle-s", "1"});
  testing::ReturningCrowd crowd(s.server->odbcPort(), testing::LoginCrowd::Odbc, 1);
  const CommandResult r = runCommand(s.variables() +
                                     "/usr/bin/python3 -c \"import pyodbc, time\n"
                                     "c = pyodbc.connect('DSN=KestoDSN;UID=DEMO;PWD=demo', autocommit=True)\n"
                                     "k = c.cursor()\n"
                                     "k.execute('SELECT count(*) FROM Typen').fetchone()\n"
                                     "time.sleep(3)\n"
                                     "for call in (1, 2):\n"
                                     "    try:\n"
                                     "        k.execute('SELECT count(*) FROM Typen').fetchone()\n"
                                     "        print('FAIL served')\n"
                                     "    except pyodbc.Error as e:\n"
                                     "        print('call', call, e)\"");
  const std::string told =
      "the server gave this idle connection's place to another client after 1 s without a request; connect "
      "again to get a new one";
  for (const char* call : {"call 1 ('08S01'", "call 2 ('08S01'"}) {
    const auto line = r.output.find(call);
    ASSERT_NE(line, std::string::npos) << r.output;
    EXPECT_NE(r.output.substr(line, r.output.find('\n', line) - line).find(told), std::string::npos)
        << r.output;
  }
  EXPECT_EQ(r.output.find("WinSock"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("FAIL"), std::string::npos) << r.output;
}

TEST(Errors, DriverErrorsHaveATextWhileConnected) {
  Watched s;
  Handles h;
  connect(h);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)"SELECT ID FROM Typen", SQL_NTS)));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(h.hstmt)));
  SQLINTEGER value = 0;
  SQLLEN length = 0;
  ASSERT_EQ(SQLGetData(h.hstmt, 9, SQL_C_LONG, &value, 0, &length), SQL_ERROR);
  const std::string message = diagnostic(h.hstmt);
  // The text follows the header lines; the server has none for a driver code.
  const std::string text = message.substr(message.rfind("]\r\n") + 3);
  EXPECT_EQ(text, "Invalid column number") << message;
}

TEST(Cancel, SQLCancelStopsARunningStatementAndTheConnectionGoesOn) {
  Watched s;
  Handles h;
  connect(h);
  auto running = runAside(h.hstmt, kEndless);
  ASSERT_TRUE(s.busy());
  ASSERT_EQ(SQLCancel(h.hstmt), SQL_SUCCESS);
  if (running.wait_for(60s) != std::future_status::ready) {
    s.server->kill();  // ends the wait, so that the test can report
    FAIL() << "the statement went on after SQLCancel";
  }
  EXPECT_EQ(running.get(), SQL_ERROR);
  EXPECT_EQ(diagnostic(h.hstmt).rfind("S1008 ", 0), 0u) << diagnostic(h.hstmt);
  EXPECT_NE(diagnostic(h.hstmt).find("SQLCancel stopped the statement"), std::string::npos);
  EXPECT_TRUE(s.idle());
  SQLFreeStmt(h.hstmt, SQL_CLOSE);
  SQLINTEGER n = 0;
  SQLLEN length = 0;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)"SELECT count(*) FROM Typen", SQL_NTS)))
      << diagnostic(h.hstmt);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(h.hstmt)));
  SQLGetData(h.hstmt, 1, SQL_C_LONG, &n, 0, &length);
  EXPECT_EQ(n, 4);
}

// pyodbc (an ODBC 3 client) sees a cancel from another thread as HY008, a query timeout as
// HYT00, and its connection goes on after either.
TEST(Cancel, PyodbcTellsACancelFromATimeout) {
  Watched s;
  const fs::path file = s.root / "cancel.py";
  std::ofstream(file)
      << "import threading, pyodbc\n"
         "cnxn = pyodbc.connect('DSN=KestoDSN;UID=DEMO;PWD=demo')\n"
         "cnxn.timeout = 120\n"  // a cancel that came too early ends the wait all the same
         "cur = cnxn.cursor()\n"
         "done = threading.Event()\n"
         "def cancel():\n"
         "    while not done.wait(0.3):\n"
         "        cur.cancel()\n"
         "aside = threading.Thread(target=cancel)\n"
         "aside.start()\n"
         "try:\n"
         "    cur.execute('"
      << kEndless
      << "')\n"
         "    print('FAIL not stopped')\n"
         "except pyodbc.Error as e:\n"
         "    print('cancel', e.args[0])\n"
         "done.set()\n"
         "aside.join()\n"
         "cnxn.timeout = 1\n"
         "try:\n"
         "    cnxn.cursor().execute('"
      << kEndless
      << "')\n"
         "    print('FAIL not stopped')\n"
         "except pyodbc.Error as e:\n"
         "    print('timeout', e.args[0])\n"
         "cnxn.timeout = 0\n"
         "print('count', cnxn.cursor().execute('SELECT count(*) FROM Typen').fetchone()[0])\n";
  const CommandResult r = runCommand(s.variables() + "/usr/bin/python3 " + file.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("cancel HY008"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("timeout HYT00"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("count 4"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("FAIL"), std::string::npos) << r.output;
}

TEST(KilledClient, LeavesTheServerIdle) {
  Watched s;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string script =
        "exec env " + preloadPrefix() +
        "/usr/bin/python3 -c \"import pyodbc; pyodbc.connect('DSN=KestoDSN;UID=DEMO;PWD=demo')"
        ".cursor().execute('" +
        kEndless + "')\"";
    ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const bool started = s.busy();
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(started);
  EXPECT_TRUE(s.idle());
}

TEST(Stop, SigtermEndsARunningStatementAndTheServerExitsCleanly) {
  Watched s;
  Handles h;
  connect(h);
  auto running = runAside(h.hstmt, kEndless);
  ASSERT_TRUE(s.busy());
  EXPECT_EQ(s.server->terminate(), 0) << s.server->log();
  ASSERT_EQ(running.wait_for(60s), std::future_status::ready);
  EXPECT_EQ(running.get(), SQL_ERROR);
}

TEST(DataFileLimit, ARunawayInsertEndsAtTheLimitWithAClearError) {
  Watched s({"--max-data-mb", "16"});
  Handles h;
  connect(h);
  ASSERT_TRUE(
      SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)"CREATE TABLE Gross (T VARCHAR(200))", SQL_NTS)));
  ASSERT_EQ(
      SQLExecDirect(h.hstmt,
                    (SQLCHAR*)"INSERT INTO Gross (T) SELECT printf('%0150d', x) FROM (WITH RECURSIVE n(x) AS "
                              "(SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n)",
                    SQL_NTS),
      SQL_ERROR);
  EXPECT_NE(diagnostic(h.hstmt).find("size limit of 16 MiB"), std::string::npos) << diagnostic(h.hstmt);
  EXPECT_LE(fs::file_size(s.root / "data" / "sqluser.db"), 16u * 1024 * 1024);
}

// kestoserver at its defaults (a size limit of 2048 MiB) on a disk that is full after a
// megabyte of a file: pyodbc is told the disk of the data folder is full, not the limit.
TEST(DataFileLimit, AFullDiskIsToldAsAFullDiskWithTheFolder) {
  const std::string folderPrefix =
      (fs::path(::testing::TempDir()) / ("kesto-odbc-control-" + std::to_string(::getpid()))).string();
  const std::string preload =
      std::string(KESTO_PRELOAD) + (KESTO_PRELOAD[0] ? ":" : "") + KESTO_FULL_DISK_SHIM;
  ::setenv("LD_PRELOAD", preload.c_str(), 1);
  ::setenv("KESTO_FULL_DISK_FOLDER", folderPrefix.c_str(), 1);
  ::setenv("KESTO_FULL_DISK_BYTES", "1048576", 1);
  Watched s;
  for (const char* name : {"LD_PRELOAD", "KESTO_FULL_DISK_FOLDER", "KESTO_FULL_DISK_BYTES"}) ::unsetenv(name);
  const CommandResult r = runCommand(
      s.variables() +
      "PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c \"import pyodbc\n"
      "c = pyodbc.connect('DSN=KestoDSN;UID=DEMO;PWD=demo', autocommit=True)\n"
      "cur = c.cursor()\n"
      "cur.execute('CREATE TABLE Gross (T VARCHAR(200))')\n"
      "try:\n"
      "    cur.executemany('INSERT INTO Gross (T) VALUES (?)', [('%0150d' % x,) for x in range(20000)])\n"
      "    print('no error')\n"
      "except pyodbc.Error as e:\n"
      "    print(e.args[1])\n\"");
  const std::string folder = (s.root / "data").string();
  EXPECT_NE(r.output.find("The disk holding the data folder " + folder + " is full"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("size limit"), std::string::npos) << r.output;
}

TEST(Stalls, AnnouncedRequestsDoNotGrowTheServer) {
  Watched s;
  const long before = s.server->residentKiB();
  std::vector<int> sockets;
  for (int i = 0; i < 10; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(s.server->odbcPort()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // A header announcing 64 MiB, then a few bytes of the body, then nothing.
    const unsigned char header[14] = {0, 0, 0, 4, 1, 0, 0, 0, 0, 0, 0, 0, 'D', 'Q'};
    ASSERT_EQ(::send(fd, header, sizeof header, 0), 14);
    ASSERT_EQ(::send(fd, "0123456789", 10, 0), 10);
    sockets.push_back(fd);
  }
  // Once the server has taken in every byte sent, it has seen each announcement.
  ASSERT_TRUE(testing::waitUntil([&] { return unreadBytes(s.server->odbcPort()) == 0; }));
  EXPECT_LT(s.server->residentKiB() - before, 100 * 1024);
  for (int fd : sockets) ::close(fd);
}

}  // namespace
}  // namespace kesto::e2e
