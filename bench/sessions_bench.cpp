// Statements that compute, side by side: 1, 2 and 4 sessions, each a client process of its
// own (through the ODBC driver's C API, or the object library's dynamic SQL), run a recursive
// count of 2,000,000 steps at once against a kestoserver process; one session alone runs it
// first in the same round. Prints the machine's load, each session's wall time, the server's
// processor time a statement (all its threads, over the sessions) and that of each server
// thread that ran; the counter slowest_per_alone is the slowest of the n sessions over the
// session alone (on n free cores below 1.5), processor_per_statement_s judges a busy machine.
//
//   taskset -c 2-7 build/bench/sessions_bench
#include "DriverRegistration.h"
#include "KestoServerProcess.h"

#include "sessions_object_client.h"

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kesto::testing::KestoServerProcess;
using Clock = std::chrono::steady_clock;

// Short under ctest, which only checks that the benchmark still runs.
long steps() { return std::getenv("KESTO_BENCH_BRIEF") ? 20000 : 2000000; }

std::string statement() {
  return "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < " +
         std::to_string(steps()) + ") SELECT count(*) FROM r";
}

struct Server {
  fs::path root;
  std::unique_ptr<KestoServerProcess> process;
  Server() {
    root = fs::temp_directory_path() / ("kesto-sessions-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    process = std::make_unique<KestoServerProcess>(std::vector<std::string>{}, root / "data");
    kesto::e2e::registerDriver(root / "ini", process->odbcPort(), "");
    kesto::e2e::useRegistration(root / "ini");
  }
  ~Server() {
    process.reset();
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

Server& server() {
  static Server s;
  return s;
}

// Nanoseconds each thread of the server has run so far.
std::map<int, double> threadTimes(int pid) {
  std::map<int, double> times;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double ns = 0;
    if (in >> ns) times[std::stoi(task.path().filename().string())] = ns;
  }
  return times;
}

// The session's statement, run once in a client process: its wall time, or -1.
double odbcSession(int ready, int go) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT st = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  SQLCHAR in[] = "DSN=KestoDSN;UID=DEMO;PWD=demo";
  if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, in, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)))
    return -1;
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
  std::string sql = statement();
  Clock::time_point start;
  if (!readyThenGo(ready, go, start)) return -1;
  SQLBIGINT count = 0;
  SQLLEN length = 0;
  const bool done = SQL_SUCCEEDED(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS)) &&
                    SQL_SUCCEEDED(SQLFetch(st)) &&
                    SQL_SUCCEEDED(SQLGetData(st, 1, SQL_C_SBIGINT, &count, 0, &length)) && count == steps();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return done ? seconds : -1;
}

double objectSession(int ready, int go) {
  return objectLibrarySession(server().process->connectText(), statement(), steps(), ready, go);
}

using Session = double (*)(int ready, int go);

struct Round {
  std::vector<double> wall;       // seconds, per session
  std::vector<double> processor;  // seconds, of each server thread that ran (a millisecond or more)
  double serverProcessor = 0;     // seconds, all the server's threads
  bool failed = false;
};

// n client processes log in, then all run the statement at once. Each session's requests run
// on a server thread of their own, one after the other not always the same one.
Round runTogether(Session session, int n) {
  const int pid = server().process->pid();
  int ready[2], go[2], result[2];
  if (::pipe(ready) || ::pipe(go) || ::pipe(result)) throw std::runtime_error("pipe failed");
  std::vector<pid_t> children;
  for (int i = 0; i < n; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      double seconds = -1;
      try {
        seconds = session(ready[1], go[0]);
      } catch (...) {}
      // One that failed before its ready byte still sends one, so that nobody waits for it.
      if (seconds < 0 && !sentReady()) (void)!::write(ready[1], "f", 1);
      const bool sent = ::write(result[1], &seconds, sizeof seconds) == sizeof seconds;
      ::_exit(sent ? 0 : 1);
    }
    children.push_back(pid);
  }
  Round round;
  char byte = 0;
  for (int i = 0; i < n; ++i)
    if (::read(ready[0], &byte, 1) != 1 || byte != 'r') round.failed = true;
  const auto before = threadTimes(pid);
  const std::string all(static_cast<std::size_t>(n), 'g');
  if (::write(go[1], all.data(), all.size()) != static_cast<ssize_t>(all.size())) round.failed = true;
  for (int i = 0; i < n; ++i) {
    double seconds = -1;
    if (::read(result[0], &seconds, sizeof seconds) != sizeof seconds || seconds < 0) round.failed = true;
    round.wall.push_back(seconds);
  }
  const auto after = threadTimes(pid);
  for (pid_t child : children) ::waitpid(child, nullptr, 0);
  for (int fd : {ready[0], ready[1], go[0], go[1], result[0], result[1]}) ::close(fd);
  for (const auto& [tid, ns] : after) {
    const auto was = before.find(tid);
    const double used = (ns - (was == before.end() ? 0 : was->second)) / 1e9;
    if (used >= 0.001) round.processor.push_back(used);
    round.serverProcessor += used;
  }
  std::sort(round.processor.rbegin(), round.processor.rend());
  std::sort(round.wall.begin(), round.wall.end());
  return round;
}

std::string seconds(const std::vector<double>& values) {
  std::string out;
  char text[32];
  for (double v : values)
    out += (out.empty() ? "" : " ") + std::string(text, std::snprintf(text, sizeof text, "%.3f", v));
  return out;
}

double loadAverage() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

void sideBySide(benchmark::State& state, Session session, const char* client) {
  const int n = static_cast<int>(state.range(0));
  double worst = 0;
  for (auto _ : state) {
    const Round alone = runTogether(session, 1);
    const Round together = runTogether(session, n);
    if (alone.failed || together.failed) {
      state.SkipWithError("a session failed");
      return;
    }
    worst = std::max(worst, together.wall.back() / alone.wall.front());
    std::printf(
        "%s, %d at once (load %.1f): wall %s s, server processor %.3f s a statement (threads %s s); alone: "
        "wall "
        "%s s, server processor %.3f s\n",
        client, n, loadAverage(), seconds(together.wall).c_str(), together.serverProcessor / n,
        seconds(together.processor).c_str(), seconds(alone.wall).c_str(), alone.serverProcessor);
    std::fflush(stdout);
    state.counters["slowest_s"] = together.wall.back();
    state.counters["alone_s"] = alone.wall.front();
    state.counters["processor_per_statement_s"] = together.serverProcessor / n;
    state.counters["processor_alone_s"] = alone.serverProcessor;
  }
  state.counters["slowest_per_alone"] = worst;
}

void OdbcComputeSideBySide(benchmark::State& state) { sideBySide(state, odbcSession, "ODBC"); }
void ObjectComputeSideBySide(benchmark::State& state) { sideBySide(state, objectSession, "object library"); }

// 1, 2 and 4 sessions, once each: seconds in all.
void sessionCounts(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
}
BENCHMARK(OdbcComputeSideBySide)->Apply(sessionCounts);
BENCHMARK(ObjectComputeSideBySide)->Apply(sessionCounts);

}  // namespace

BENCHMARK_MAIN();
