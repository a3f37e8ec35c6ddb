// The server's side of the shared-memory link, driven by the driver's own transport in the
// same process (the names are keyed by this process's pid).
#include "shm/SharedMemoryServer.h"

#include <SharedMemoryTransport.h>
#include <odbclink/Handshake.h>
#include <odbclink/MessageHeader.h>
#include <odbclink/ShmLayout.h>
#include <odbclink/ShmObjects.h>
#include <odbclink/Protocol.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <future>
#include <optional>
#include <semaphore.h>
#include <thread>
#include <ctime>
#include <unistd.h>

namespace {

using kesto::odbc::SharedMemoryTransport;
using kesto::odbc::Timeout;
namespace link = kesto::odbc::shm;
namespace shm = kesto::server::shm;
namespace protocol = kesto::odbc::protocol;

std::vector<std::uint8_t> message(const char* code, std::uint32_t sequence, std::string_view body = {}) {
  protocol::MessageHeader header{static_cast<std::uint32_t>(body.size()), sequence, 7, {}};
  header.setLetters(code);
  std::vector<std::uint8_t> m(protocol::kHeaderSize);
  protocol::writeHeader(header, m.data());
  m.insert(m.end(), body.begin(), body.end());
  return m;
}

protocol::MessageHeader headerOf(const std::vector<std::uint8_t>& reply) {
  EXPECT_GE(reply.size(), protocol::kHeaderSize);
  return reply.size() < protocol::kHeaderSize ? protocol::MessageHeader{}
                                              : protocol::readHeader(reply.data());
}

std::string bodyOf(const std::vector<std::uint8_t>& reply) {
  return reply.size() < protocol::kHeaderSize
             ? std::string()
             : std::string(reply.begin() + protocol::kHeaderSize, reply.end());
}

// Answers every request with its body repeated `factor` times, except the ones without a
// reply; ends at DC.
void echoSession(kesto::server::odbc::Link& link, std::size_t factor) {
  kesto::server::odbc::Request r;
  while (link.read(r) == kesto::server::odbc::ReadResult::Ok) {
    if (r.code == "DC") return;
    if (r.code == "AF") continue;
    std::string reply;
    for (std::size_t i = 0; i < factor; ++i) reply += r.body;
    if (!link.write(r, 0, reply)) return;
  }
}

class SharedMemoryServer : public ::testing::Test {
 protected:
  void start(std::size_t factor = 1, std::chrono::milliseconds attachLimit = std::chrono::seconds(30)) {
    options.session = [factor](kesto::server::odbc::Link& link) { echoSession(link, factor); };
    options.attachLimit = attachLimit;
    options.stopRequested = [this] { return stop.load(); };
    served = std::async(std::launch::async, [this] { shm::serveSharedMemory(options); });
  }
  void TearDown() override {
    stop = true;
    if (served.valid()) served.wait();
    EXPECT_FALSE(link::anyNameExists(link::namePrefix(), ::getpid()));
  }
  // Whether the service ended without being asked to stop; one that goes on is stopped so
  // that the test can report it.
  bool endsOnItsOwn() {
    const bool ended = served.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    stop = true;
    served.get();
    return ended;
  }
  bool exchange(SharedMemoryTransport& t, const std::vector<std::uint8_t>& request,
                std::vector<std::uint8_t>& reply) {
    return t.send(request, Timeout::of(5), {}) == 0 && t.receive(reply, 0, Timeout::of(5)) == 0;
  }

  shm::SharedMemoryOptions options;
  std::atomic<bool> stop{false};
  std::future<void> served;
};

TEST_F(SharedMemoryServer, ServesOneClientUntilDisconnectAndLeavesNoNames) {
  start();
  SharedMemoryTransport client(u"FERRIX");
  ASSERT_EQ(client.attach(::getpid(), Timeout::of(5)), 0);
  // Attached: both ends hold the objects, the names are gone already.
  EXPECT_FALSE(link::anyNameExists(link::namePrefix(), ::getpid()));

  std::vector<std::uint8_t> reply;
  ASSERT_TRUE(
      exchange(client, message("HS", 1, protocol::encodeHandshakeRequest(protocol::kProtocolWord)), reply));
  EXPECT_EQ(headerOf(reply).sequence, 1u);  // the sequence number comes back
  EXPECT_EQ(headerOf(reply).statement, 7u);
  EXPECT_EQ(headerOf(reply).bodyLength, 2u);
  EXPECT_EQ(bodyOf(reply), protocol::encodeHandshakeRequest(protocol::kProtocolWord));

  // A request without a reply, then one with: the second never overwrites the first.
  ASSERT_EQ(client.send(message("AF", 2), Timeout::of(5), {}), 0);
  ASSERT_TRUE(exchange(client, message("OE", 3, "abc"), reply));
  EXPECT_EQ(bodyOf(reply), "abc");

  ASSERT_EQ(client.send(message("DC", 4), Timeout::of(5), {}), 0);
  ASSERT_TRUE(endsOnItsOwn());
  // The server is gone: the next request finds the link down.
  EXPECT_EQ(client.send(message("OE", 5), Timeout::of(5), {}), 455);
}

TEST_F(SharedMemoryServer, EndsWhenTheClientLetsGo) {
  start();
  {
    SharedMemoryTransport client(u"");
    ASSERT_EQ(client.attach(::getpid(), Timeout::of(5)), 0);
  }
  EXPECT_TRUE(endsOnItsOwn()) << "the client's lock was freed, yet the service waits on";
}

TEST_F(SharedMemoryServer, SecondClientIsRefused) {
  start();
  SharedMemoryTransport first(u""), second(u"");
  ASSERT_EQ(first.attach(::getpid(), Timeout::of(5)), 0);
  // The names went with the first attach: the second finds no server.
  EXPECT_EQ(second.attach(::getpid(), Timeout::of(1)), 454);
  // The refusal leaves the first client's link as it was.
  std::vector<std::uint8_t> reply;
  ASSERT_TRUE(exchange(first, message("OE", 1, "still here"), reply));
  EXPECT_EQ(headerOf(reply).sequence, 1u);
  EXPECT_EQ(bodyOf(reply), "still here");
}

TEST_F(SharedMemoryServer, GivesUpWhenNoClientAttaches) {
  start(1, std::chrono::milliseconds(50));
  ASSERT_TRUE(endsOnItsOwn()) << "it still waits for a client";
  // Gone with its names: a client that comes late finds no server to attach to.
  EXPECT_FALSE(link::anyNameExists(link::namePrefix(), ::getpid()));
  SharedMemoryTransport late(u"");
  EXPECT_EQ(late.attach(::getpid(), Timeout::of(1)), 454);
}

TEST_F(SharedMemoryServer, ReplyTooLargeForTheAreaBecomes413) {
  start(3);
  SharedMemoryTransport client(u"");
  ASSERT_EQ(client.attach(::getpid(), Timeout::of(5)), 0);
  std::vector<std::uint8_t> reply;
  const std::string big(link::kAreaSize / 2, 'x');
  ASSERT_TRUE(exchange(client, message("RS", 9, big), reply));
  ASSERT_EQ(reply.size(), protocol::kHeaderSize);
  EXPECT_EQ(headerOf(reply).sequence, 9u);
  EXPECT_EQ(headerOf(reply).returnCode(), protocol::kIncompatibleProtocol);
  // A request too large for the area is refused by the client itself.
  EXPECT_EQ(client.send(message("RS", 10, std::string(link::kAreaSize, 'y')), Timeout::of(5), {}), 460);
}

TEST_F(SharedMemoryServer, ReplyThatNeverComesTimesOut) {
  start();
  SharedMemoryTransport client(u"");
  ASSERT_EQ(client.attach(::getpid(), Timeout::of(5)), 0);
  ASSERT_EQ(client.send(message("AF", 1), Timeout::of(5), {}), 0);
  std::vector<std::uint8_t> reply;
  EXPECT_EQ(client.receive(reply, 0, Timeout::of(1)), 450);
}

// A stop is asked for once (a signal is taken when asked): asked while a statement runs, it
// stops the statement and still ends the service after the reply.
TEST_F(SharedMemoryServer, AStopDuringAStatementEndsTheService) {
  std::atomic<bool> statementRuns{false};
  options.session = [&](kesto::server::odbc::Link& link) {
    kesto::server::odbc::Request r;
    while (link.read(r) == kesto::server::odbc::ReadResult::Ok) {
      statementRuns = true;
      while (!link.stopRequested(r.statement)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      link.write(r, 400, "stopped");
    }
  };
  options.stopRequested = [this] { return stop.exchange(false); };
  served = std::async(std::launch::async, [this] { shm::serveSharedMemory(options); });
  SharedMemoryTransport client(u"");
  ASSERT_EQ(client.attach(::getpid(), Timeout::of(5)), 0);
  ASSERT_EQ(client.send(message("DQ", 1), Timeout::of(5), {}), 0);
  while (!statementRuns) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stop = true;
  std::vector<std::uint8_t> reply;
  ASSERT_EQ(client.receive(reply, 0, Timeout::of(5)), 0);
  EXPECT_EQ(bodyOf(reply), "stopped");
  const bool ended = served.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  stop = true;  // lets a service that went on end, so that the test can report
  served.wait();
  EXPECT_TRUE(ended) << "the service went on after the stop";
}

// CPU time this thread has used.
std::chrono::nanoseconds threadCpu() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// A wait looks for the signal only briefly: a side with nothing to do sleeps, and a signal
// given while it sleeps wakes it.
TEST(NamedEvent, AnIdleWaitSleepsAndASignalWakesIt) {
  const std::string name = "kesto-test-event-" + std::to_string(::getpid());
  link::NamedEvent waiting = link::NamedEvent::create(name);
  std::optional<link::NamedEvent> signalling = link::NamedEvent::open(name);
  ASSERT_TRUE(signalling);
  const auto before = threadCpu();
  EXPECT_EQ(waiting.wait(300), link::NamedEvent::Wait::TimedOut);
  EXPECT_LT(threadCpu() - before, std::chrono::milliseconds(100)) << "the wait kept a core busy";
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    signalling->post();
  });
  EXPECT_EQ(waiting.wait(10000), link::NamedEvent::Wait::Signalled);
  later.join();
  ::sem_unlink(("/" + name).c_str());
}

}  // namespace
