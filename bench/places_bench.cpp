// Real object clients beside raw peers that only hold places (Arg = peers), on a kestoserver
// at its defaults: each iteration one more client connects, has its first requests answered
// and keeps its place. The counters give the share served, the wait at the 50th and 99th
// percentile, and the server's threads and resident memory meanwhile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "KestoServerProcess.h"
#include "LoginCrowd.h"
#include "mlink/Frame.h"
#include "mlink/MLink.h"

namespace {

using kesto::testing::KestoServerProcess;
using kesto::testing::LoginCrowd;
using Clock = std::chrono::steady_clock;

// A real client: the object library's connect (the link, then the multibyte query) and a
// first command that opens the session's database. It keeps its place while it lives.
struct RealClient {
  MMsg m{65537};
  MLink link{nullptr, &m};
  bool served = false;

  explicit RealClient(std::uint16_t port) {
    const std::string address = "cn_iptcp:127.0.0.1[" + std::to_string(port) + "]";
    served = link.Connect(address.c_str(), nullptr) &&
             kesto::testing::objectCommand(link, m, "=$ZBITGET($ZVERSION(0),1)") &&
             kesto::testing::objectCommand(link, m, "=$TL");
  }
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void ClientBesidePlaceHolders(benchmark::State& state) {
  KestoServerProcess server;
  LoginCrowd holders(server.objectPort(), LoginCrowd::Object, static_cast<int>(state.range(0)));
  holders.awaitAnswers(std::chrono::seconds(60));
  std::vector<double> waits;
  std::vector<std::unique_ptr<RealClient>> clients;
  int served = 0, threads = 0;
  long rss = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    clients.push_back(std::make_unique<RealClient>(server.objectPort()));
    served += clients.back()->served;
    waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    threads = std::max(threads, server.threads());
    rss = std::max(rss, server.residentKiB());
  }
  state.counters["holders_served"] = holders.served();
  state.counters["served_pct"] = 100.0 * served / static_cast<double>(waits.size());
  state.counters["wait_p50_ms"] = percentile(waits, 0.5);
  state.counters["wait_p99_ms"] = percentile(waits, 0.99);
  state.counters["server_threads"] = threads;
  state.counters["server_rss_mb"] = static_cast<double>(rss) / 1024.0;
}

// A thousand logins at once on each port: how soon each is answered, served or refused.
void LoginCrowdAnswered(benchmark::State& state) {
  const auto kind = state.range(0) == 0 ? LoginCrowd::Object : LoginCrowd::Odbc;
  std::vector<double> took;
  int answered = 0, served = 0, count = 0, threads = 0;
  long rss = 0;
  for (auto _ : state) {
    KestoServerProcess server;
    LoginCrowd crowd(kind == LoginCrowd::Object ? server.objectPort() : server.odbcPort(), kind, 1000);
    for (const auto t : crowd.awaitAnswers(std::chrono::seconds(15))) {
      ++count;
      if (t.count() < 0) continue;
      ++answered;
      took.push_back(static_cast<double>(t.count()));
    }
    served += crowd.served();
    threads = std::max(threads, server.threads());
    rss = std::max(rss, server.residentKiB());
  }
  state.counters["server_threads"] = threads;
  state.counters["server_rss_mb"] = static_cast<double>(rss) / 1024.0;
  state.counters["answered_pct"] = 100.0 * answered / std::max(count, 1);
  state.counters["served_pct"] = 100.0 * served / std::max(count, 1);
  state.counters["answer_p50_ms"] = percentile(took, 0.5);
  state.counters["answer_p99_ms"] = percentile(took, 0.99);
  state.counters["answer_max_ms"] = percentile(took, 1.0);
}

BENCHMARK(ClientBesidePlaceHolders)
    ->Arg(64)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(200)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LoginCrowdAnswered)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
