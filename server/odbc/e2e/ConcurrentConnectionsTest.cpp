// Many threads of one process, each with a connection of its own through unixODBC, connect,
// query and disconnect at the same time, against a server at its defaults. The driver's
// environment list was changed without a lock: one run in twenty ended in a double free; and
// the server reset connections still logging in when more came than it had places.
#include "Served.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace kesto::e2e {
namespace {

constexpr int kThreads = 100;
constexpr int kRounds = 5;
// What is tested is that every connection is served, not how fast: the login timeout is only a
// guard against a hang, long enough for a sanitized build on a busy machine.
constexpr int kLoginGuardSeconds = 600;

// One connection's life; an empty text when all went well, else what failed.
std::string connectQueryDisconnect(SQLHENV env, int number) {
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) return "SQLAllocHandle(DBC) failed";
  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN{kLoginGuardSeconds}),
                    0);
  std::string failure;
  if (!SQL_SUCCEEDED(SQLConnect(dbc, (SQLCHAR*)"KestoDSN", SQL_NTS, (SQLCHAR*)"DEMO", SQL_NTS,
                                (SQLCHAR*)"demo", SQL_NTS))) {
    failure = "connect: " + diagnostic(SQL_NULL_HSTMT, dbc);
  } else {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    SQLINTEGER value = number;
    SQLLEN length = 0;
    SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, &value, 0, &length);
    SQLINTEGER got = 0;
    SQLLEN gotLength = 0;
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)"SELECT ?", SQL_NTS)))
      failure = "query: " + diagnostic(stmt);
    else if (!SQL_SUCCEEDED(SQLFetch(stmt)) ||
             !SQL_SUCCEEDED(SQLGetData(stmt, 1, SQL_C_LONG, &got, 0, &gotLength)))
      failure = "fetch: " + diagnostic(stmt);
    else if (got != number)
      failure = "thread " + std::to_string(number) + " read " + std::to_string(got);
    // An error on every connection too: its text comes from the connection's own server.
    SQLFreeStmt(stmt, SQL_CLOSE);
    if (failure.empty()) {
      if (SQLExecDirect(stmt, (SQLCHAR*)"SELECT * FROM KeineTabelle", SQL_NTS) != SQL_ERROR) {
        failure = "a missing table was no error";
      } else if (const std::string text = diagnostic(stmt); text.find("KeineTabelle") == std::string::npos) {
        failure = "error text: " + text;
      }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
  }
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  return failure;
}

TEST(ConcurrentConnections, ManyThreadsConnectQueryAndDisconnectAtOnce) {
  // Threading = 0: the driver manager lets the calls of every thread through at once, as it
  // does for a driver that says it is safe so.
  Served s("threads", {}, "\nThreading = 0\n");
  SQLHENV env = SQL_NULL_HENV;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)));
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  std::vector<std::string> failures(kThreads);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // All threads start together, so that their calls overlap.
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int round = 0; round < kRounds && failures[t].empty(); ++round)
        failures[t] = connectQueryDisconnect(env, t * 100 + round);
    });
  }
  for (auto& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], "") << "thread " << t;
  EXPECT_TRUE(SQL_SUCCEEDED(SQLFreeHandle(SQL_HANDLE_ENV, env)));
}

// The same burst from pyodbc, as a Python program with many threads meets the server.
TEST(ConcurrentConnections, APyodbcBurstBeyondThePlacesIsServedWhole) {
  Served s("threads-py");
  const std::string script =
      "import pyodbc, threading\n"
      "failures = []\n"
      "def client(n):\n"
      "    for r in range(" +
      std::to_string(kRounds) +
      "):\n"
      "        try:\n"
      "            c = pyodbc.connect('DSN=KestoDSN;UID=DEMO;PWD=demo', timeout=" +
      std::to_string(kLoginGuardSeconds) +
      ")\n"
      "            got = c.cursor().execute('SELECT ?', n * 100 + r).fetchone()[0]\n"
      "            if got != n * 100 + r: failures.append('%d read %s' % (n, got))\n"
      "            c.close()\n"
      "        except pyodbc.Error as e:\n"
      "            failures.append('%d: %s' % (n, e))\n"
      "threads = [threading.Thread(target=client, args=(n,)) for n in range(" +
      std::to_string(kThreads) +
      ")]\n"
      "for t in threads: t.start()\n"
      "for t in threads: t.join()\n"
      "print('failures', len(failures))\n"
      "for f in failures[:5]: print('FAIL', f)\n";
  const auto file = s.root / "burst.py";
  std::ofstream(file) << script;
  const CommandResult r = runCommand(s.variables() + "/usr/bin/python3 " + file.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("failures 0"), std::string::npos) << r.output;
  EXPECT_EQ(s.server->log().find("dropped"), std::string::npos) << s.server->log().substr(0, 2000);
}

}  // namespace
}  // namespace kesto::e2e
