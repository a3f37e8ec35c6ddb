// Clients that connect and send nothing, or half a message, must not shut real clients out
// of either port; a client that finds no free place is told why.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "KestoServerProcess.h"
#include "LoginCrowd.h"
#include "net/Listener.h"
#include "MultibyteQuery.h"
#include "mlink/Frame.h"

#include <odbclink/Handshake.h>
#include <odbclink/MessageHeader.h>

using kesto::server::net::dialLoopback;
using kesto::testing::KestoServerProcess;
using kesto::testing::LoginCrowd;

namespace {

std::string ask(std::uint16_t port) { return Client(port).ask(); }

// A whole handshake request (sequence 1) as the driver sends it.
std::string handshakeRequest() {
  namespace protocol = kesto::odbc::protocol;
  const std::string body = protocol::encodeHandshakeRequest(protocol::kProtocolWord);
  protocol::MessageHeader header{static_cast<std::uint32_t>(body.size()), 1, 0, {}};
  header.setLetters("HS");
  std::string message(protocol::kHeaderSize, '\0');
  protocol::writeHeader(header, message.data());
  return message + body;
}

// The ODBC handshake on a raw socket: the reply's return code and body.
std::pair<int, std::string> handshake(int fd) {
  namespace protocol = kesto::odbc::protocol;
  const std::string request = handshakeRequest();
  if (::send(fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) return {-1, ""};
  std::array<char, protocol::kHeaderSize> bytes{};
  if (::recv(fd, bytes.data(), bytes.size(), MSG_WAITALL) != static_cast<ssize_t>(bytes.size()))
    return {-1, ""};
  const protocol::MessageHeader header = protocol::readHeader(bytes.data());
  const std::uint32_t length = header.bodyLength;
  std::string body(length, '\0');
  if (length && ::recv(fd, body.data(), length, MSG_WAITALL) != static_cast<ssize_t>(length)) return {-1, ""};
  return {header.returnCode(), body};
}

// The bytes Client::ask sends: the link's length prefix and the message.
std::string askMessage() {
  MMsg m{65537};
  multibyteQuery(m);
  const auto n = static_cast<std::uint32_t>(m.Used);
  const char prefix[4] = {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                          static_cast<char>(n >> 24)};
  return std::string(prefix, 4) + std::string(m.Buffer, static_cast<std::size_t>(m.Used));
}

// Sends `bytes` on a new connection, ends the sending side and reads whatever comes back
// until the server closes.
void sendAndDrain(std::uint16_t port, const std::string& bytes) {
  const int fd = dialLoopback(port);
  ASSERT_GE(fd, 0);
  ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  timeval limit{60, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::array<char, 4096> buffer{};
  while (::recv(fd, buffer.data(), buffer.size(), 0) > 0) {}
  ::close(fd);
}

// True when the server closes `fd` within 30 seconds (the peer sends nothing meanwhile).
bool closedByServer(int fd) {
  timeval limit{30, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  char c = 0;
  return ::recv(fd, &c, 1, 0) == 0;
}

}  // namespace

TEST(ConnectionLimit, AClientFindingEveryPlaceLoggedInIsToldWhy) {
  KestoServerProcess server({"--max-connections", "2", "--idle-s", "0"});
  Client first(server.objectPort());
  Client second(server.objectPort());
  ASSERT_EQ(first.ask(), "1");
  ASSERT_EQ(second.ask(), "1");
  EXPECT_EQ(ask(server.objectPort()), "!too many connections: the server serves 2 clients at once");
  EXPECT_EQ(first.ask(), "1");
  EXPECT_EQ(server.terminate(), 0);
}

// More clients than places connect at once and only then log in, one after the other: each is
// served, none is dropped for the ones that came after it.
TEST(ConnectionLimit, ClientsThatConnectAtOnceBeyondThePlacesAreAllServed) {
  KestoServerProcess server;
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < 100; ++i) clients.push_back(std::make_unique<Client>(server.objectPort()));
  for (std::size_t i = 0; i < clients.size(); ++i) {
    EXPECT_EQ(clients[i]->ask(), "1") << "client " << i;
    clients[i].reset();
  }
  EXPECT_EQ(server.log().find("dropped"), std::string::npos) << server.log().substr(0, 2000);
  EXPECT_EQ(server.terminate(), 0);
}

// Peers that send one sound request and then idle take every place of the object port: a
// client that comes later is served once they have idled past --idle-s, and the log says
// which gave way.
TEST(ConnectionLimit, IdleAnonymousSessionsGiveTheirPlacesToNewClients) {
  KestoServerProcess server({"--max-connections", "64", "--idle-s", "1"});
  std::vector<std::unique_ptr<Client>> idle;
  for (int i = 0; i < 64; ++i) {
    idle.push_back(std::make_unique<Client>(server.objectPort()));
    ASSERT_EQ(idle.back()->ask(), "1") << i;
  }
  Client late(server.objectPort());
  EXPECT_EQ(late.ask(), "1");
  EXPECT_EQ(late.ask(), "1");
  EXPECT_NE(server.log().find("gave its place to a new client: idle for"), std::string::npos) << server.log();
  EXPECT_EQ(server.terminate(), 0);
}

// A thousand logins at once on each port, at the default places and pending connections: each
// is answered, served or refused (how soon is measured by hand, in the optimized build);
// afterwards, with those served idle in their places, a real client is served on both ports.
// The server's login and stall deadlines and the wait for the answers are guards against a
// hang, long enough for a sanitized build on a busy machine: how long the crowd takes is not
// what is tested (other tests drop peers at their deadlines).
TEST(ConnectionLimit, EveryLoginOfAThousandAtOnceIsAnswered) {
  constexpr auto kGuard = std::chrono::minutes(5);
  const std::string guardMs = std::to_string(std::chrono::milliseconds(kGuard).count());
  KestoServerProcess server({"--login-ms", guardMs, "--stall-ms", guardMs});
  LoginCrowd objects(server.objectPort(), LoginCrowd::Object, 1000);
  LoginCrowd odbc(server.odbcPort(), LoginCrowd::Odbc, 1000);
  std::vector<std::chrono::milliseconds> took[2];
  std::thread odbcAnswers([&] { took[1] = odbc.awaitAnswers(kGuard); });
  took[0] = objects.awaitAnswers(kGuard);
  odbcAnswers.join();
  for (const auto& port : took)
    EXPECT_EQ(std::count(port.begin(), port.end(), std::chrono::milliseconds(-1)), 0);
  EXPECT_EQ(Client(server.objectPort()).ask(), "1");
  LoginCrowd odbcClient(server.odbcPort(), LoginCrowd::Odbc, 1);
  odbcClient.awaitAnswers(kGuard);
  EXPECT_EQ(odbcClient.served(), 1);
  EXPECT_EQ(server.terminate(), 0);
}

// Silent peers, peers that stop within a message and peers that send a message a byte at a
// time are dropped at the login and message deadlines; a client that logged in may idle.
TEST(ConnectionLimit, SilentHalfAndTricklingPeersAreDroppedAtTheirDeadlines) {
  KestoServerProcess server({"--max-connections", "8", "--stall-ms", "300", "--login-ms", "400"});
  Client idle(server.objectPort());
  ASSERT_EQ(idle.ask(), "1");

  std::vector<int> quiet;
  std::vector<int> trickling;
  for (std::uint16_t port : {server.objectPort(), server.odbcPort()}) {
    const int silent = dialLoopback(port);
    const int half = dialLoopback(port);
    ASSERT_EQ(::send(half, "\x40\0\0\0\0", 5, 0), 5);  // a length of 64 and one byte
    quiet.insert(quiet.end(), {silent, half});
    trickling.push_back(dialLoopback(port));
  }
  // A message of 4000 bytes announced, then one byte every 20 ms: each byte well within the
  // stall time, the whole of it 80 s. Goes on until the server has closed every trickler
  // (at most 30 s).
  const char header[] = {'\xa0', '\x0f', 0, 0};
  std::vector<bool> closed(trickling.size(), false);
  for (int i = 0; i < 1500 && std::find(closed.begin(), closed.end(), false) != closed.end(); ++i) {
    for (std::size_t t = 0; t < trickling.size(); ++t) {
      char probe = 0;
      closed[t] = closed[t] || ::recv(trickling[t], &probe, 1, MSG_DONTWAIT) == 0;
      if (!closed[t]) ::send(trickling[t], i < 4 ? &header[i] : "x", 1, MSG_NOSIGNAL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (std::size_t t = 0; t < trickling.size(); ++t)
    EXPECT_TRUE(closed[t]) << "trickler " << t << " kept its place";
  for (int fd : quiet) EXPECT_TRUE(closedByServer(fd));
  EXPECT_EQ(idle.ask(), "1");
  EXPECT_TRUE(kesto::testing::waitUntil([&] {
    const int fd = dialLoopback(server.odbcPort());
    const int c = handshake(fd).first;
    ::close(fd);
    return c == 0;
  }));
  for (int fd : quiet) ::close(fd);
  for (int fd : trickling) ::close(fd);
  EXPECT_EQ(server.terminate(), 0);
}

// Requests of both protocols mutated at random (a fixed seed) change nothing for a real
// client: afterwards both ports answer a real request right and the server stops cleanly.
TEST(RequestFuzz, MutatedRequestsLeaveTheServerAnsweringRight) {
  KestoServerProcess server({"--stall-ms", "200", "--login-ms", "500"});
  const struct {
    std::uint16_t port;
    std::string seed;
  } seeds[] = {{server.objectPort(), askMessage()},
               {server.odbcPort(), handshakeRequest()},
               {server.odbcPort(), handshakeRequest() + handshakeRequest()}};
  std::mt19937 rng(1973);
  for (int round = 0; round < 600; ++round) {
    const auto& seed = seeds[rng() % std::size(seeds)];
    std::string bytes = seed.seed;
    for (int e = 1 + static_cast<int>(rng() % 4); e > 0; --e) {
      const std::size_t at = bytes.empty() ? 0 : rng() % bytes.size();
      switch (rng() % 3) {
        case 0:
          if (!bytes.empty()) bytes[at] = static_cast<char>(rng());
          break;
        case 1:
          bytes.insert(at, 1, static_cast<char>(rng()));
          break;
        default:
          if (!bytes.empty()) bytes.erase(at, 1);
          break;
      }
    }
    sendAndDrain(seed.port, bytes);
  }
  EXPECT_EQ(ask(server.objectPort()), "1");
  const int fd = dialLoopback(server.odbcPort());
  EXPECT_EQ(handshake(fd),
            (std::pair<int, std::string>{0, std::string("\x01\0\x01\0", 4)}));  // protocol 1, Unicode
  ::close(fd);
  EXPECT_EQ(server.terminate(), 0) << server.log();
}
