// What people meet at a kestoserver at its defaults beside crowds (by hand only: minutes a
// run). PersonBesideReturningCrowd: 1,100 raw peers on each port that only log in, idle and
// log in again when dropped, and a person on each port who reads, pauses (Arg: seconds) and
// writes; the counters give the share of rounds whose write was served on its session.
// AnalystsOnAMillionRows: 100 pyodbc connections at once, each running ten unindexed counts
// over a table of a million rows; the counters give the logins served, the slowest login and
// the statements finished.
#include "DriverRegistration.h"
#include "KestoServerProcess.h"
#include "LoginCrowd.h"
#include "mlink/Frame.h"
#include "mlink/MLink.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kesto::testing::KestoServerProcess;
using kesto::testing::LoginCrowd;

struct Fixture {
  fs::path root;
  std::unique_ptr<KestoServerProcess> server;
  Fixture() {
    root = fs::temp_directory_path() / ("kesto-crowd-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    server = std::make_unique<KestoServerProcess>(std::vector<std::string>{}, root / "data");
    kesto::e2e::registerDriver(root / "ini", server->odbcPort(), "");
  }
  ~Fixture() {
    server.reset();
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  std::string python(const std::string& args) const {
    return kesto::e2e::registrationVariables(root / "ini") + "/usr/bin/python3 " + args;
  }
};

// The object port: the library's connect, a request, the pause, a request on the same session.
bool objectPerson(std::uint16_t port, std::chrono::seconds pause) {
  MMsg m{65537};
  MLink link{nullptr, &m};
  const std::string address = "cn_iptcp:127.0.0.1[" + std::to_string(port) + "]";
  if (!link.Connect(address.c_str(), nullptr) ||
      !kesto::testing::objectCommand(link, m, "=$ZBITGET($ZVERSION(0),1)") ||
      !kesto::testing::objectCommand(link, m, "=$TL"))
    return false;
  std::this_thread::sleep_for(pause);
  return kesto::testing::objectCommand(link, m, "=$TL");
}

void PersonBesideReturningCrowd(benchmark::State& state) {
  Fixture f;
  const std::chrono::seconds pause(state.range(0));
  kesto::testing::ReturningCrowd objects(f.server->objectPort(), LoginCrowd::Object, 1100);
  kesto::testing::ReturningCrowd odbc(f.server->odbcPort(), LoginCrowd::Odbc, 1100);
  std::this_thread::sleep_for(std::chrono::seconds(5));  // every place held, the rest churning
  int rounds = 0, objectKept = 0, odbcKept = 0, threads = 0;
  long rss = 0;
  for (auto _ : state) {
    ++rounds;
    kesto::e2e::CommandResult odbcResult;
    std::thread person([&] {
      odbcResult =
          kesto::e2e::runCommand(f.python(KESTO_SOURCE_DIR "/server/odbc/e2e/pyodbc_person.py "
                                                           "'DSN=KestoDSN;UID=DEMO;PWD=demo' " +
                                          std::to_string(pause.count()) + " " + std::to_string(rounds)));
    });
    objectKept += objectPerson(f.server->objectPort(), pause);
    person.join();
    odbcKept += odbcResult.status == 0 && odbcResult.output.find("rows 1") != std::string::npos;
    threads = std::max(threads, f.server->threads());
    rss = std::max(rss, f.server->residentKiB());
  }
  state.counters["object_kept_pct"] = 100.0 * objectKept / std::max(rounds, 1);
  state.counters["odbc_kept_pct"] = 100.0 * odbcKept / std::max(rounds, 1);
  state.counters["crowd_returns"] = static_cast<double>(objects.returns() + odbc.returns());
  state.counters["server_threads"] = threads;
  state.counters["server_rss_mb"] = static_cast<double>(rss) / 1024.0;
}
BENCHMARK(PersonBesideReturningCrowd)
    ->Arg(3)
    ->Arg(30)
    ->Iterations(4)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void AnalystsOnAMillionRows(benchmark::State& state) {
  Fixture f;
  int threads = 0;
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::thread watch([&] {
      while (!done) {
        threads = std::max(threads, f.server->threads());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
    const auto r = kesto::e2e::runCommand(f.python(
        KESTO_SOURCE_DIR "/bench/pyodbc_analysts.py 'DSN=KestoDSN;UID=DEMO;PWD=demo' 100 10 1000000"));
    done = true;
    watch.join();
    std::istringstream figures(r.output);
    double loggedIn = 0, failed = 0, slowestLogin = 0, finished = 0, seconds = 0;
    if (r.status != 0 || !(figures >> loggedIn >> failed >> slowestLogin >> finished >> seconds)) {
      state.SkipWithError(r.output.c_str());
      return;
    }
    state.counters["logged_in"] = loggedIn;
    state.counters["refused"] = failed;
    state.counters["slowest_login_s"] = slowestLogin;
    state.counters["statements_finished"] = finished;
    state.counters["all_done_s"] = seconds;
    if (failed > 0) state.SetLabel(r.output);
  }
  state.counters["server_threads"] = threads;
}
BENCHMARK(AnalystsOnAMillionRows)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
