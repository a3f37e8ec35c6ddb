// Rows per second through the driver manager, over TCP on a loopback port (link:0), over
// shared memory (link:1) and, as the reference, through SQLite's own ODBC driver in-process on
// a copy of the same table (link:2; WAL with synchronous=NORMAL, the durability kestoserver
// keeps; link:3, autocommit inserts only: WAL with SQLite's default synchronous=FULL, one log
// flush per commit): 1,000,000 rows of five columns fetched with bound columns and SQLFetch
// (one row per call, and rowsets of 100 rows; and by eight clients at once, each on its own
// connection, rows per second of all together), and rows inserted one statement at a time and
// as arrays of 1,000 parameter sets, with autocommit and in one transaction; and 20,000 short
// texts of a VARCHAR(40) column and of a TEXT column side by side. Run with
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true so that the drivers
// alternate and share the machine's moods. The reference rows are skipped when libsqliteodbc
// is not installed.
#include "DriverRegistration.h"
#include "KestoServerProcess.h"

#include <demo/Seed.h>
#include <model/Database.h>

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kesto::server;

// ctest runs each benchmark once to keep it working (KESTO_BENCH_BRIEF): a hundredth of
// every row count serves that.
int rowsOf(int full) { return std::getenv("KESTO_BENCH_BRIEF") ? full / 100 : full; }
const int kRows = rowsOf(1000000);
const int kNotes = rowsOf(20000);
constexpr const char* kSqliteOdbc = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// The table the fetch reads and the one the inserts fill.
void createTables(model::Database& db) {
  db.exec(
      "CREATE TABLE main.Viele (A INTEGER, B VARCHAR(20), C DOUBLE, D DATE, E INTEGER);"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
      std::to_string(kRows) +
      ") INSERT INTO main.Viele SELECT x, 'Zeile ' || x, x / 8.0, '2024-03-15', x % 1000 FROM n;"
      "CREATE TABLE main.Eingefuegt (A INTEGER, B VARCHAR(40));"
      "CREATE TABLE main.Notizen (A INTEGER, V VARCHAR(40), T TEXT);"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
      std::to_string(kNotes) +
      ") INSERT INTO main.Notizen SELECT x, 'Notiz Größe ' || x, 'Notiz Größe ' || x FROM n;");
}

// One data folder with the table, one kestoserver process for TCP, and an installation
// folder from which the driver starts a kestoserver of its own for each shared-memory
// connection, on the same data. Both data sources are registered for the whole run.
struct Fixture {
  fs::path root;
  std::unique_ptr<kesto::testing::KestoServerProcess> server;

  Fixture() {
    root = fs::temp_directory_path() / ("kesto-odbc-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "home" / "bin");
    demo::prepareDataFolder(root / "data", false);
    {
      model::Database db(root / "data");
      createTables(db);
    }
    // The reference's own copy, so that neither writer waits for the other's lock.
    fs::create_directories(root / "reference");
    {
      model::Database db(root / "reference");
      createTables(db);
    }
    server = std::make_unique<kesto::testing::KestoServerProcess>(std::vector<std::string>{}, root / "data");
    kesto::e2e::registerDriver(root / "ini", server->odbcPort(), "");
    std::ofstream(root / "ini" / "odbcinst.ini", std::ios::app)
        << "\n[SQLite3 Reference]\nDriver = " << kSqliteOdbc << "\n";
    std::ofstream(root / "ini" / "odbc.ini", std::ios::app)
        << "\n[KestoShared]\nDriver = Norvane ODBC\nProtocol = Shared\nNamespace = FERRIX\n"
        << "\n[SqliteReference]\nDriver = SQLite3 Reference\nDatabase = "
        << (root / "reference" / "sqluser.db").string()
        << "\nJournalMode = WAL\nSyncPragma = NORMAL\nTimeout = 100000\n"
        << "\n[SqliteReferenceFull]\nDriver = SQLite3 Reference\nDatabase = "
        << (root / "reference" / "sqluser.db").string() << "\nJournalMode = WAL\nTimeout = 100000\n";
    fs::create_symlink(KESTOSERVER_PATH, root / "home" / "bin" / "kestoserver");
    fs::create_symlink(root / "data", root / "home" / "mgr");
    ::setenv("KESTO_ODBC_HOME", (root / "home").c_str(), 1);
    ::setenv("ODBCSYSINI", (root / "ini").c_str(), 1);
    ::setenv("ODBCINI", (root / "ini" / "odbc.ini").c_str(), 1);
    // The shared-memory server writes its output file into the current folder.
    fs::current_path(root / "home");
  }
  ~Fixture() {
    server.reset();
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

// Benchmark argument 0: TCP, 1: shared memory, 2: SQLite ODBC with kestoserver's durability,
// 3: SQLite ODBC with its own default (synchronous=FULL: the log is flushed at every commit).
const char* dataSource(const benchmark::State& state) {
  switch (state.range(0)) {
    case 0:
      return "KestoDSN";
    case 1:
      return "KestoShared";
    case 2:
      return "SqliteReference";
    default:
      return "SqliteReferenceFull";
  }
}

bool available(benchmark::State& state) {
  if (state.range(0) >= 2 && !fs::exists(kSqliteOdbc)) {
    state.SkipWithError("libsqliteodbc is not installed");
    return false;
  }
  return true;
}

struct Connected {
  SQLHENV henv = nullptr;
  SQLHDBC hdbc = nullptr;
  bool ok = false;
  explicit Connected(const char* dsn) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &henv);
    SQLSetEnvAttr(henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, henv, &hdbc);
    ok = SQL_SUCCEEDED(
        SQLConnect(hdbc, (SQLCHAR*)dsn, SQL_NTS, (SQLCHAR*)"DEMO", SQL_NTS, (SQLCHAR*)"demo", SQL_NTS));
  }
  ~Connected() {
    if (ok) SQLDisconnect(hdbc);
    SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
    SQLFreeHandle(SQL_HANDLE_ENV, henv);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Bound columns and SQLFetch until the end on a new statement of `hdbc`, `rowset` rows per
// call (SQL_ATTR_ROW_ARRAY_SIZE): the rows fetched, or -1 when the query failed or not every
// row arrived.
std::int64_t fetchAllRows(SQLHDBC hdbc, std::size_t rowset) {
  std::vector<SQLINTEGER> a(rowset), e(rowset);
  std::vector<SQLCHAR> b(rowset * 32), d(rowset * 16);
  std::vector<double> cc(rowset);
  std::vector<SQLLEN> la(rowset), lb(rowset), lc(rowset), ld(rowset), le(rowset);
  SQLHSTMT hstmt = nullptr;
  SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &hstmt);
  SQLULEN fetched = 0;
  if (rowset > 1) {
    SQLSetStmtAttr(hstmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowset), 0);
    SQLSetStmtAttr(hstmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
  }
  SQLBindCol(hstmt, 1, SQL_C_LONG, a.data(), 0, la.data());
  SQLBindCol(hstmt, 2, SQL_C_CHAR, b.data(), 32, lb.data());
  SQLBindCol(hstmt, 3, SQL_C_DOUBLE, cc.data(), 0, lc.data());
  SQLBindCol(hstmt, 4, SQL_C_CHAR, d.data(), 16, ld.data());
  SQLBindCol(hstmt, 5, SQL_C_LONG, e.data(), 0, le.data());
  std::int64_t n = -1, sum = 0;
  if (SQL_SUCCEEDED(SQLExecDirect(hstmt, (SQLCHAR*)"SELECT A, B, C, D, E FROM Viele", SQL_NTS))) {
    n = 0;
    while (SQL_SUCCEEDED(SQLFetch(hstmt))) {
      const std::size_t got = rowset > 1 ? fetched : 1;
      for (std::size_t i = 0; i < got; ++i) sum += a[i];
      n += static_cast<std::int64_t>(got);
    }
  }
  SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
  // Every row, each once: the sum of 1..kRows.
  return n == kRows && sum == std::int64_t{kRows} * (kRows + 1) / 2 ? n : -1;
}

// Times a thread gave up the processor to wait (a sleep, a wake-up later): this thread's, and
// those of all threads of process `pid` together. Counts where seconds on a shared machine lie.
long ownWaits() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}
long processWaits(int pid) {
  long waits = 0;
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ignored;
  for (const auto& task : fs::directory_iterator(tasks, ignored)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) waits += std::atol(line.c_str() + 24);
  }
  return waits;
}

// range(1) rows per call. Over TCP also, per million rows, the waits, processor time and page
// faults of client and server. The server's reading is the narrow stage, so the rate follows
// its processor time; where a round's faults and waits match the others' but its processor
// time does not, the same work ran slower: that swing is the host's, not the code's.
void FetchMillionRows(benchmark::State& state) {
  if (!available(state)) return;
  Fixture& f = fixture();
  Connected c(dataSource(state));
  if (!c.ok) {
    state.SkipWithError("cannot connect");
    return;
  }
  const bool tcp = state.range(0) == 0;
  const long clientBefore = ownWaits(), serverBefore = tcp ? processWaits(f.server->pid()) : 0;
  const long ticksBefore = tcp ? f.server->cpuTicks() : 0;
  const long faultsBefore = tcp ? f.server->minorFaults() : 0;
  rusage selfBefore{};
  ::getrusage(RUSAGE_SELF, &selfBefore);
  std::int64_t rows = 0;
  for (auto _ : state) {
    const std::int64_t n = fetchAllRows(c.hdbc, static_cast<std::size_t>(state.range(1)));
    if (n < 0) {
      state.SkipWithError("not every row arrived");
      break;
    }
    rows += n;
  }
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
  if (tcp && rows > 0) {
    const double millions = static_cast<double>(rows) / 1e6;
    state.counters["client_waits_per_M"] = static_cast<double>(ownWaits() - clientBefore) / millions;
    state.counters["server_waits_per_M"] =
        static_cast<double>(processWaits(f.server->pid()) - serverBefore) / millions;
    state.counters["server_cpu_ms_per_M"] =
        static_cast<double>(f.server->cpuTicks() - ticksBefore) * 1000.0 / ::sysconf(_SC_CLK_TCK) / millions;
    state.counters["server_faults_per_M"] =
        static_cast<double>(f.server->minorFaults() - faultsBefore) / millions;
    rusage self{};
    ::getrusage(RUSAGE_SELF, &self);
    const auto ms = [](const timeval& t) {
      return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0;
    };
    state.counters["client_cpu_ms_per_M"] =
        (ms(self.ru_utime) + ms(self.ru_stime) - ms(selfBefore.ru_utime) - ms(selfBefore.ru_stime)) /
        millions;
    state.counters["client_faults_per_M"] =
        static_cast<double>(self.ru_minflt - selfBefore.ru_minflt) / millions;
  }
}
BENCHMARK(FetchMillionRows)
    ->ArgNames({"link", "rowset"})
    ->ArgsProduct({{0, 1, 2}, {1, 100}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Short texts of a VARCHAR(40) column (column:0) and of a TEXT column, a long type (column:1),
// read as pyodbc reads them: SQLFetch a row, SQLGetData each value. Both should cost the same.
void FetchShortTexts(benchmark::State& state) {
  fixture();
  Connected c("KestoDSN");
  if (!c.ok) {
    state.SkipWithError("cannot connect");
    return;
  }
  const std::string sql = std::string("SELECT A, ") + (state.range(0) ? "T" : "V") + " FROM Notizen";
  std::int64_t rows = 0;
  for (auto _ : state) {
    SQLHSTMT hstmt = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, c.hdbc, &hstmt);
    std::int64_t n = 0, bytes = 0;
    if (SQL_SUCCEEDED(SQLExecDirect(hstmt, (SQLCHAR*)sql.c_str(), SQL_NTS))) {
      SQLINTEGER a = 0;
      SQLCHAR text[64];
      SQLLEN la = 0, lt = 0;
      while (SQL_SUCCEEDED(SQLFetch(hstmt)) && SQLGetData(hstmt, 1, SQL_C_LONG, &a, 0, &la) == SQL_SUCCESS &&
             SQLGetData(hstmt, 2, SQL_C_CHAR, text, sizeof text, &lt) == SQL_SUCCESS) {
        ++n;
        bytes += lt;
      }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
    if (n != kNotes || bytes < n * 13) {
      state.SkipWithError("not every value arrived whole");
      break;
    }
    rows += n;
  }
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(FetchShortTexts)
    ->ArgNames({"column"})
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Eight clients at once, each on a connection of its own, each fetching all rows in rowsets of
// 100; rows per second of all of them together.
void FetchMillionRowsEightClients(benchmark::State& state) {
  if (!available(state)) return;
  fixture();
  constexpr int kClients = 8;
  std::vector<std::unique_ptr<Connected>> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(std::make_unique<Connected>(dataSource(state)));
    if (!clients.back()->ok) {
      state.SkipWithError("cannot connect");
      return;
    }
  }
  std::int64_t rows = 0;
  for (auto _ : state) {
    std::vector<std::int64_t> fetched(kClients, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
      threads.emplace_back([&, i] {
        fetched[static_cast<std::size_t>(i)] = fetchAllRows(clients[static_cast<std::size_t>(i)]->hdbc, 100);
      });
    for (std::thread& t : threads) t.join();
    for (const std::int64_t n : fetched) {
      if (n < 0) state.SkipWithError("not every row arrived");
      rows += std::max<std::int64_t>(n, 0);
    }
  }
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(FetchMillionRowsEightClients)
    ->ArgNames({"link"})
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// The INSERT of the insert benchmarks on a new statement of c, bound by `bind`, with
// autocommit as asked; null (the benchmark skipped) when something fails.
template <typename Bind>
SQLHSTMT preparedInsert(benchmark::State& state, Connected& c, bool autocommit, Bind bind) {
  if (!c.ok) {
    state.SkipWithError("cannot connect");
    return nullptr;
  }
  if (!autocommit)
    SQLSetConnectAttr(c.hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
  SQLHSTMT hstmt = nullptr;
  SQLAllocHandle(SQL_HANDLE_STMT, c.hdbc, &hstmt);
  bind(hstmt);
  if (!SQL_SUCCEEDED(SQLPrepare(hstmt, (SQLCHAR*)"INSERT INTO Eingefuegt (A, B) VALUES (?, ?)", SQL_NTS))) {
    state.SkipWithError("prepare failed");
    return nullptr;
  }
  return hstmt;
}

// The timed part of the insert benchmarks: per iteration `executions` runs of
// execute(number of the first row), each adding perExecution rows, then one commit unless
// autocommit is on. Frees the statement and counts rows per second.
template <typename Execute>
void runInserts(benchmark::State& state, Connected& c, SQLHSTMT hstmt, bool autocommit, int executions,
                int perExecution, Execute execute) {
  std::int64_t rows = 0;
  const char* error = nullptr;
  for (auto _ : state) {
    for (int n = 0; n < executions && !error; ++n) {
      if (execute(rows))
        rows += perExecution;
      else
        error = "insert failed";
    }
    if (!error && !autocommit && !SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, c.hdbc, SQL_COMMIT)))
      error = "commit failed";
    if (error) {
      state.SkipWithError(error);
      break;
    }
  }
  SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

// 10,000 rows, one prepared INSERT executed per row, as executemany does: with autocommit
// each row is its own committed transaction; without, one commit ends them all.
void InsertRows(benchmark::State& state, bool autocommit) {
  const int kInserts = rowsOf(10000);
  if (!available(state)) return;
  fixture();
  Connected c(dataSource(state));
  SQLINTEGER a = 0;
  SQLCHAR b[40] = "Zeile";
  SQLLEN la = 0, lb = SQL_NTS;
  const SQLHSTMT hstmt = preparedInsert(state, c, autocommit, [&](SQLHSTMT h) {
    SQLBindParameter(h, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, &a, 0, &la);
    SQLBindParameter(h, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 40, 0, b, sizeof b, &lb);
  });
  if (!hstmt) return;
  runInserts(state, c, hstmt, autocommit, kInserts, 1, [&](std::int64_t row) {
    a = static_cast<SQLINTEGER>(row);
    return SQL_SUCCEEDED(SQLExecute(hstmt));
  });
}

void InsertRowsAutocommit(benchmark::State& state) { InsertRows(state, true); }
BENCHMARK(InsertRowsAutocommit)
    ->ArgName("link")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void InsertRowsOneTransaction(benchmark::State& state) { InsertRows(state, false); }
BENCHMARK(InsertRowsOneTransaction)
    ->ArgName("link")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// 100,000 rows as arrays of 1,000 parameter sets (column-wise, SQL_ATTR_PARAMSET_SIZE): each
// SQLExecute sends its array in one request; in one transaction, and with autocommit.
void InsertRowArrays(benchmark::State& state, bool autocommit) {
  constexpr int kArray = 1000;
  const int kArrays = rowsOf(100);
  if (!available(state)) return;
  fixture();
  Connected c(dataSource(state));
  static SQLINTEGER a[kArray];
  static SQLCHAR b[kArray][40];
  static SQLLEN lb[kArray];
  static SQLUSMALLINT status[kArray];
  for (int i = 0; i < kArray; ++i) {
    std::snprintf(reinterpret_cast<char*>(b[i]), sizeof b[i], "Zeile %d", i);
    lb[i] = SQL_NTS;
  }
  const SQLHSTMT hstmt = preparedInsert(state, c, autocommit, [&](SQLHSTMT h) {
    SQLSetStmtAttr(h, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(kArray)), 0);
    SQLSetStmtAttr(h, SQL_ATTR_PARAM_STATUS_PTR, status, 0);
    SQLBindParameter(h, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, a, 0, nullptr);
    SQLBindParameter(h, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 40, 0, b, sizeof b[0], lb);
  });
  if (!hstmt) return;
  // SQL_SUCCESS_WITH_INFO here means that some of the sets failed.
  runInserts(state, c, hstmt, autocommit, kArrays, kArray, [&](std::int64_t first) {
    for (int i = 0; i < kArray; ++i) a[i] = static_cast<SQLINTEGER>(first + i);
    return SQLExecute(hstmt) == SQL_SUCCESS;
  });
}

void InsertRowArraysAutocommit(benchmark::State& state) { InsertRowArrays(state, true); }
BENCHMARK(InsertRowArraysAutocommit)
    ->ArgName("link")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void InsertRowArraysOneTransaction(benchmark::State& state) { InsertRowArrays(state, false); }
BENCHMARK(InsertRowArraysOneTransaction)
    ->ArgName("link")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
