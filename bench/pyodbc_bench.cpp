// pyodbc's executemany through the driver against a kestoserver process, plain (one execution
// a row) and with fast_executemany (arrays of parameter sets), side by side in one run:
// 100,000 rows of (id, text) and of two integers in one transaction. pyodbc runs in a Python
// process of its own, which measures the executemany and its commit (manual time).
#include "DriverRegistration.h"
#include "KestoServerProcess.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// ctest runs each benchmark once to keep it working (KESTO_BENCH_BRIEF).
const int kRows = std::getenv("KESTO_BENCH_BRIEF") ? 1000 : 100000;

struct Fixture {
  fs::path root;
  std::unique_ptr<kesto::testing::KestoServerProcess> server;
  Fixture() {
    root = fs::temp_directory_path() / ("kesto-pyodbc-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    server = std::make_unique<kesto::testing::KestoServerProcess>(std::vector<std::string>{}, root / "data");
    kesto::e2e::registerDriver(root / "ini", server->odbcPort(), "");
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

// Argument 0: plain executemany (0) or fast_executemany (1); argument 1: (id, text) rows (1)
// or two integers (0).
void PyodbcExecutemany(benchmark::State& state) {
  Fixture& f = fixture();
  const bool fast = state.range(0) == 1;
  const bool text = state.range(1) == 1;
  int round = 0;
  for (auto _ : state) {
    const std::string table = "Bench" + std::to_string(::getpid()) + "_" + std::to_string(++round);
    const kesto::e2e::CommandResult r = kesto::e2e::runCommand(
        kesto::e2e::registrationVariables(f.root / "ini") +
        "/usr/bin/python3 " KESTO_SOURCE_DIR "/bench/pyodbc_insert.py 'DSN=KestoDSN;UID=DEMO;PWD=demo' " +
        (fast ? "fast " : "plain ") + (text ? "text " : "integers ") + std::to_string(kRows) + " " + table);
    char* end = nullptr;
    const double seconds = std::strtod(r.output.c_str(), &end);
    if (r.status != 0 || end == r.output.c_str()) {
      state.SkipWithError(r.output.c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["rows/s"] = benchmark::Counter(
      static_cast<double>(kRows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(std::string(fast ? "fast_executemany" : "executemany") +
                 (text ? ", id + text" : ", integers"));
}
BENCHMARK(PyodbcExecutemany)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"fast", "text"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
