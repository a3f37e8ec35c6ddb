// pyodbc's executemany through the driver against a kestoserver process, plain (one execution
// a row) and with fast_executemany (arrays of parameter sets), and, as the reference, SQLite's
// own ODBC driver in-process with plain executemany (its fast_executemany is not usable), side
// by side in one run: 100,000 rows in one transaction of (id, 40-character text) into a TEXT
// and into a VARCHAR(60) column, of (id, Decimal, datetime) into NUMERIC(12,2) and TIMESTAMP
// columns, and of two integers. pyodbc runs in a Python process of its own, which measures
// the executemany and its commit (manual time). Run with --benchmark_repetitions=N
// --benchmark_enable_random_interleaving=true so that the drivers alternate and share the
// machine's moods; the reference rows are skipped when libsqliteodbc is not installed.
#include "DriverRegistration.h"
#include "KestoServerProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// ctest runs each benchmark once to keep it working (KESTO_BENCH_BRIEF).
const int kRows = std::getenv("KESTO_BENCH_BRIEF") ? 1000 : 100000;

constexpr const char* kSqliteOdbc = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

struct Fixture {
  fs::path root;
  std::unique_ptr<kesto::testing::KestoServerProcess> server;
  Fixture() {
    root = fs::temp_directory_path() / ("kesto-pyodbc-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "reference");
    server = std::make_unique<kesto::testing::KestoServerProcess>(std::vector<std::string>{}, root / "data");
    kesto::e2e::registerDriver(root / "ini", server->odbcPort(), "");
    // The reference keeps kestoserver's durability: WAL with synchronous=NORMAL.
    std::ofstream(root / "ini" / "odbcinst.ini", std::ios::app)
        << "\n[SQLite3 Reference]\nDriver = " << kSqliteOdbc << "\n";
    std::ofstream(root / "ini" / "odbc.ini", std::ios::app)
        << "\n[SqliteReference]\nDriver = SQLite3 Reference\nDatabase = "
        << (root / "reference" / "bench.db").string()
        << "\nJournalMode = WAL\nSyncPragma = NORMAL\nTimeout = 100000\n";
  }
  ~Fixture() {
    server.reset();
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Argument 0: the driver and mode: kestoserver with fast_executemany (0) or plain (1), SQLite's
// driver plain (2); argument 1: the rows' shape (pyodbc_insert.py's SHAPES).
const char* const kShapes[] = {"text", "varchar", "decimal", "integers"};

void PyodbcExecutemany(benchmark::State& state) {
  const long driver = state.range(0);
  const char* shape = kShapes[state.range(1)];
  if (driver == 2 && !fs::exists(kSqliteOdbc)) {
    state.SkipWithError("libsqliteodbc is not installed");
    return;
  }
  Fixture& f = fixture();
  const bool fast = driver == 0;
  const std::string connection = driver == 2 ? "DSN=SqliteReference" : "DSN=KestoDSN;UID=DEMO;PWD=demo";
  int round = 0;
  // Where the time goes: processor seconds of the client process (pyodbc, the driver
  // manager, the driver) and of the server, summed over the rounds.
  double clientSeconds = 0;
  long serverTicks = 0;
  for (auto _ : state) {
    const long ticksBefore = f.server->cpuTicks();
    const std::string table = "Bench" + std::to_string(::getpid()) + "_" + std::to_string(driver) + "_" +
                              std::to_string(state.range(1)) + "_" + std::to_string(++round);
    const kesto::e2e::CommandResult r = kesto::e2e::runCommand(
        kesto::e2e::registrationVariables(f.root / "ini") +
        "/usr/bin/python3 " KESTO_SOURCE_DIR "/bench/pyodbc_insert.py '" + connection + "' " +
        (fast ? "fast " : "plain ") + shape + " " + std::to_string(kRows) + " " + table);
    char* end = nullptr;
    const double seconds = std::strtod(r.output.c_str(), &end);
    if (r.status != 0 || end == r.output.c_str()) {
      state.SkipWithError(r.output.c_str());
      return;
    }
    state.SetIterationTime(seconds);
    clientSeconds += std::strtod(end, nullptr);
    if (driver != 2) serverTicks += f.server->cpuTicks() - ticksBefore;
  }
  const double rounds = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["client cpu ms"] = clientSeconds * 1000 / rounds;
  state.counters["server cpu ms"] =
      static_cast<double>(serverTicks) * 1000 / static_cast<double>(::sysconf(_SC_CLK_TCK)) / rounds;
  state.counters["rows/s"] = benchmark::Counter(
      static_cast<double>(kRows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  const char* const drivers[] = {"kesto fast_executemany", "kesto executemany", "SQLite executemany"};
  state.SetLabel(std::string(drivers[driver]) + ", " + shape);
}
BENCHMARK(PyodbcExecutemany)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->ArgNames({"driver", "shape"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
