// Accept to first answer: a new client connects and has its first request answered, by a
// kestoserver at its defaults, alone or while peers on both ports reconnect as soon as they
// are dropped (Arg = peers per port).
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "KestoServerProcess.h"
#include "ReconnectFlood.h"
#include "net/Listener.h"

namespace {

using kesto::testing::KestoServerProcess;
using kesto::testing::ReconnectFlood;

KestoServerProcess& server() {
  static KestoServerProcess s;
  return s;
}

// The multibyte query every object client asks first, framed; the ODBC handshake.
std::string objectRequest() {
  const std::string space = "Ferrix", query = "=$ZBITGET($ZVERSION(0),1)";
  std::string m(56, '\0');
  m[5] = 17;
  m[6] = 1;
  m[12] = 2;
  for (const std::string& item : {space, query}) {
    m.push_back(static_cast<char>(item.size()));
    m.push_back('\0');
    m += item;
  }
  const auto n = static_cast<std::uint32_t>(m.size());
  return std::string(reinterpret_cast<const char*>(&n), 4) + m;
}

const std::string kHandshake("\x02\0\0\0\x01\0\0\0\0\0\0\0HS\x01\0", 16);

// Connects, sends `request` and reads the answer's first `answer` bytes.
bool firstAnswer(std::uint16_t port, const std::string& request, std::size_t answer) {
  const int fd = kesto::server::net::dialLoopback(port);
  if (fd < 0) return false;
  std::string got(answer, '\0');
  const bool ok =
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()) &&
      ::recv(fd, got.data(), got.size(), MSG_WAITALL) == static_cast<ssize_t>(got.size());
  ::close(fd);
  return ok;
}

void run(benchmark::State& state, std::uint16_t port, const std::string& request, std::size_t answer) {
  std::unique_ptr<ReconnectFlood> flood;
  if (state.range(0) > 0)
    flood = std::make_unique<ReconnectFlood>(server(), static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (!firstAnswer(port, request, answer)) state.SkipWithError("no answer");
  if (flood) state.counters["server_threads"] = flood->maxThreads();
}

void ObjectFirstAnswer(benchmark::State& state) {
  run(state, server().objectPort(), objectRequest(), 4 + 56);
}

void OdbcFirstAnswer(benchmark::State& state) { run(state, server().odbcPort(), kHandshake, 14); }

BENCHMARK(ObjectFirstAnswer)->Arg(0)->Arg(256)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(OdbcFirstAnswer)->Arg(0)->Arg(256)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
