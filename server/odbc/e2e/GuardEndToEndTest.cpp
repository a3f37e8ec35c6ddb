// Slow and silent peers on both ports of a real kestoserver while real clients work: the
// object library and pyodbc through the driver log in and query, whether the peers have
// just taken every place, have been at it for many times the server's deadlines, or come
// back as soon as they are dropped.
#include "KestoServerProcess.h"
#include "LoginCrowd.h"
#include "ReconnectFlood.h"
#include "DriverRegistration.h"

#include <kestoobject/Factory.h>
#include <kestoobject/ModuleState.h>

#include <automation/Dispatch.h>
#include <automation/DispatchException.h>
#include <services/MessageBox.h>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <iostream>
#include <thread>
#include <vector>

#include "net/Listener.h"

namespace kesto::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kesto::testing::KestoServerProcess;

// A request of each protocol announcing 4000 bytes of body, to be sent a byte at a time.
std::string slowObjectRequest() {
  std::string m(4 + 56, '\0');
  const std::uint32_t length = 4000;
  std::memcpy(m.data(), &length, 4);
  m[4 + 5] = 17;  // request code
  m[4 + 6] = 1;   // a request
  m[4 + 12] = 2;  // a command text
  m += std::string("\x06\0", 2) + "Ferrix";
  m += std::string("\x00\x0f", 2) + std::string(3840, ' ');
  return m;
}

std::string slowOdbcRequest() {
  std::string m(14, '\0');
  const std::uint32_t length = 4000;
  std::memcpy(m.data(), &length, 4);
  m[4] = 1;
  m[12] = 'H';
  m[13] = 'S';
  return m + std::string(4000, '\0');
}

// Peers that hold connections: slow ones send their request a byte every 50 ms, silent ones
// send nothing. None of them ever logs in.
class Attack {
 public:
  Attack(const KestoServerProcess& server, int slowPerPort, int silentPerPort) {
    server::net::raiseOpenFileLimit();
    for (const auto& [port, request] : {std::pair{server.objectPort(), slowObjectRequest()},
                                        std::pair{server.odbcPort(), slowOdbcRequest()}}) {
      for (int i = 0; i < slowPerPort + silentPerPort; ++i) {
        const int fd = server::net::dialLoopback(port);
        if (fd < 0) throw std::runtime_error("cannot connect");
        // Silent ones first: the places left at the end are held by slow ones.
        peers_.push_back({fd, i < silentPerPort ? std::string() : request});
      }
    }
    trickler_ = std::thread([this] {
      while (!stop_) {
        std::size_t open = 0;
        for (auto& p : peers_) {
          if (p.closed) continue;
          char probe = 0;
          if (::recv(p.fd, &probe, 1, MSG_DONTWAIT) == 0) {
            p.closed = true;
            continue;
          }
          ++open;
          if (p.sent < p.request.size() && ::send(p.fd, &p.request[p.sent], 1, MSG_NOSIGNAL) == 1) ++p.sent;
        }
        open_ = open;
        std::this_thread::sleep_for(50ms);
      }
    });
  }
  ~Attack() {
    stop_ = true;
    trickler_.join();
    for (const auto& p : peers_) ::close(p.fd);
  }
  // Peers the server has not closed yet, as last seen.
  std::size_t open() const { return open_; }
  // True once the server has closed every peer; false after a minute.
  bool allClosed() const {
    return testing::waitUntil([this] { return open_ == 0; });
  }

 private:
  struct Peer {
    int fd;
    std::string request;
    std::size_t sent = 0;
    bool closed = false;
  };
  std::vector<Peer> peers_;
  std::atomic<std::size_t> open_{~std::size_t{0}};
  std::atomic<bool> stop_{false};
  std::thread trickler_;
};

// A real client of each port against one server, with unixODBC pointed at it.
class RealClients {
 public:
  explicit RealClients(const KestoServerProcess& server) : server_(server) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    ini_ =
        fs::path(::testing::TempDir()) / ("kesto-guard-" + std::to_string(::getpid()) + "-" + test->name());
    fs::remove_all(ini_);
    fs::create_directories(ini_);
    registerDriver(ini_, server.odbcPort(), "");
    useRegistration(ini_);
    object::ResetModuleState();
    services::setMessageBoxPort(std::make_shared<services::ScriptedMessageBox>());
  }
  ~RealClients() {
    services::setMessageBoxPort(nullptr);
    object::ResetModuleState();
    std::error_code ignored;
    fs::remove_all(ini_, ignored);
  }

  // The object library connects, opens an article and reads its note: "" when all went
  // well, else what failed.
  std::string objectClient() const {
    try {
      automation::Dispatch factory(object::Factory::create());
      if (!factory.call("Connect", server_.connectText()).toBool()) return "Connect failed";
      automation::Dispatch article(factory.call("OpenId", "FRX.ArtBild", "1||100001").dispatch());
      const std::string note = automation::Dispatch(article.get("Notiz").dispatch()).get("Data").toUtf8();
      article.call("SYS_Close");
      return note.empty() ? "no note" : "";
    } catch (const automation::DispatchException& e) {
      return e.description;
    }
  }

  // A person at the object library: opens an article, reads it, pauses, changes and saves
  // it; "" when the change is there for a new connection to read, else what failed.
  std::string objectPerson(std::chrono::seconds pause, int round) const {
    const std::string changed = "Zement Runde " + std::to_string(round);
    try {
      automation::Dispatch factory(object::Factory::create());
      if (!factory.call("Connect", server_.connectText()).toBool()) return "Connect failed";
      automation::Dispatch article(factory.call("OpenId", "FRX.ArtHaupt1", "1||100001").dispatch());
      if (article.get("Bez1").toUtf8().empty()) return "nothing read";
      std::this_thread::sleep_for(pause);
      article.put("Bez1", changed);
      if (article.call("sys_Save").toInt32() != 1) return "not saved";
      article.call("SYS_Close");
      automation::Dispatch reader(object::Factory::create());
      if (!reader.call("Connect", server_.connectText()).toBool()) return "Connect to read back failed";
      automation::Dispatch again(reader.call("OpenId", "FRX.ArtHaupt1", "1||100001").dispatch());
      const std::string saved = again.get("Bez1").toUtf8();
      again.call("SYS_Close");
      return saved == changed ? "" : "read back " + saved;
    } catch (const automation::DispatchException& e) {
      return e.description;
    }
  }

  // A person at pyodbc (autocommit on, so that no transaction holds the place): reads,
  // pauses and inserts; "" when the row is there, else the output.
  std::string pyodbcPerson(std::chrono::seconds pause, int round) const {
    const CommandResult r =
        runCommand(preloadPrefix() +
                   "/usr/bin/python3 " KESTO_E2E_DIR "/pyodbc_person.py 'DSN=KestoDSN;UID=DEMO;PWD=demo' " +
                   std::to_string(pause.count()) + " " + std::to_string(round));
    return r.status == 0 && r.output.find("rows 1") != std::string::npos ? "" : r.output;
  }

  // pyodbc connects and counts a table's rows: "" when all went well, else its output.
  std::string pyodbcClient() const {
    const CommandResult r =
        runCommand(preloadPrefix() +
                   "/usr/bin/python3 -c \"import pyodbc\n"
                   "c = pyodbc.connect('DSN=KestoDSN;UID=DEMO;PWD=demo', timeout=30)\n"
                   "print('count', c.cursor().execute('SELECT count(*) FROM Typen').fetchone()[0])\"");
    return r.status == 0 && r.output.find("count 4") != std::string::npos ? "" : r.output;
  }

 private:
  const KestoServerProcess& server_;
  fs::path ini_;
};

// Beyond what may wait for a login (as many as places, 1,000): 64 slow and 1,000 silent
// peers on each port, with deadlines out of the test's reach. The newcomers take the places
// of the peers that have waited longest for their login.
TEST(SlowAndSilentPeers, DoNotKeepRealClientsOutWhenTheyHaveJustTakenEveryPlace) {
  KestoServerProcess server({"--login-ms", "600000", "--stall-ms", "600000"});
  RealClients clients(server);
  Attack attack(server, 64, 1000);
  EXPECT_EQ(clients.objectClient(), "");
  EXPECT_EQ(clients.pyodbcClient(), "");
  // The peers were not dropped by a deadline: those still open still hold places.
  EXPECT_GT(attack.open(), 0u);
  const std::string log = server.log();
  EXPECT_NE(log.find("a new connection needs its place"), std::string::npos) << log.substr(0, 2000);
}

// With deadlines of half a second, peers that send a message a byte at a time and peers
// that send nothing are all dropped, and why is logged; real clients then and there work.
TEST(SlowAndSilentPeers, AreDroppedAtTheirDeadlinesAndRealClientsWorkAfterwards) {
  // A share as large as the peers: none of them is dropped for another, only the deadlines
  // free the places.
  KestoServerProcess server({"--login-ms", "500", "--stall-ms", "500", "--max-pending", "64"});
  RealClients clients(server);
  Attack attack(server, 32, 32);
  EXPECT_TRUE(attack.allClosed()) << attack.open() << " peers kept their places";
  EXPECT_EQ(clients.objectClient(), "");
  EXPECT_EQ(clients.pyodbcClient(), "");
  const std::string log = server.log();
  EXPECT_NE(log.find("not logged in after 500 ms"), std::string::npos) << log.substr(0, 2000);
}

// A crowd a little larger than the places on each port that only logs in, idles and logs
// in again when dropped, beside a person on each port who pauses 3 s between calls as a
// person does: the person's change is saved, round after round (the crowd's sessions give
// way after their short idle, the person's only after --idle-s).
TEST(ReturningCrowd, APersonPausingBetweenCallsKeepsTheSessionOnBothPorts) {
  KestoServerProcess server({"--max-connections", "8"});
  RealClients clients(server);
  testing::ReturningCrowd objects(server.objectPort(), testing::LoginCrowd::Object, 9);
  testing::ReturningCrowd odbc(server.odbcPort(), testing::LoginCrowd::Odbc, 9);
  ASSERT_TRUE(testing::waitUntil([&] { return objects.returns() >= 3 && odbc.returns() >= 3; }));
  for (int round = 1; round <= 2; ++round) {
    std::string odbcPerson;
    std::thread pyodbc([&] { odbcPerson = clients.pyodbcPerson(3s, round); });
    EXPECT_EQ(clients.objectPerson(3s, round), "") << "round " << round;
    pyodbc.join();
    EXPECT_EQ(odbcPerson, "") << "round " << round;
  }
  EXPECT_GT(objects.returns(), 3);
  EXPECT_GT(odbc.returns(), 3);
  const std::string log = server.log();
  EXPECT_NE(log.find("without a request since its login"), std::string::npos) << log.substr(0, 2000);
  EXPECT_EQ(log.find("after its requests"), std::string::npos) << log.substr(0, 4000);
}

// 256 peers on each port that come back as soon as they are dropped, at the server's
// defaults: real clients of both ports are served all the while, the server keeps within
// its bounds (the main thread, one I/O thread per port, at most one worker per place) and
// memory, and once the peers have gone so have their sockets.
TEST(ReconnectFlood, RealClientsAreServedAndTheServerStaysWithinItsBounds) {
  constexpr int kThreadBound = 1 + 2 + 2 * 64;
  constexpr long kMemoryBoundKiB = 256 * 1024;  // sanitizer builds included
  KestoServerProcess server;
  RealClients clients(server);
  const int filesBefore = server.openFiles();
  {
    testing::ReconnectFlood flood(server, 256);
    ASSERT_TRUE(testing::waitUntil([&] { return flood.reconnects() > 1000; }));
    for (int round = 0; round < 3; ++round) {
      EXPECT_EQ(clients.objectClient(), "") << "round " << round;
      EXPECT_EQ(clients.pyodbcClient(), "") << "round " << round;
    }
    std::cout << "flood: " << flood.reconnects() << " reconnects, at most " << flood.maxThreads()
              << " threads and " << flood.maxResidentKiB() / 1024 << " MiB resident\n";
    EXPECT_LE(flood.maxThreads(), kThreadBound);
    EXPECT_LT(flood.maxResidentKiB(), kMemoryBoundKiB);
  }
  EXPECT_TRUE(testing::waitUntil([&] { return server.openFiles() <= filesBefore; }))
      << server.openFiles() << " files open, " << filesBefore << " before";
}

}  // namespace
}  // namespace kesto::e2e
