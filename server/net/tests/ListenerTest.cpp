#include "net/Listener.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace kesto::server::net;
using namespace std::chrono_literals;

namespace {

// Messages of four bytes. Before the login they are echoed; one that begins with "L" is
// the login ("LBAD" is refused), "QUIT" closes. A session echoes, throws at "!bad", at
// "WAIT" waits for a next message that never comes, and holds work from "HOLD" to "DONE";
// one that gives its place away is sent "BYE."; a login refused for want of a place is told
// "FULL", one refused for want of a worker "BUSY".
// Sessions whose worker waits at "WAIT" now.
std::atomic<int> waitingNow{0};

class Echo : public Protocol {
 public:
  std::size_t frameSize(std::string_view bytes) const override {
    if (!bytes.empty() && bytes[0] == '\xff') return kBadFrame;
    return bytes.size() >= 4 ? 4 : 0;
  }
  Answer greet(std::string_view m) override {
    if (m == "QUIT") return {Answer::Close, {}};
    if (m[0] == 'L') return {Answer::Login, {}};
    return {Answer::Reply, std::string(m)};
  }
  LoginResult login(Connection& c, std::string_view m) override {
    const bool bad = m == "LBAD";
    if (!c.write(bad ? "NO.." : "OK..")) return LoginResult::Close;
    return bad ? LoginResult::Refused : LoginResult::LoggedIn;
  }
  bool serve(Connection& c, std::string_view m) override {
    if (m == "!bad") throw std::runtime_error("boom");
    if (m == "HOLD" || m == "DONE") holds_ = m == "HOLD";
    if (m == "WAIT") {
      ++waitingNow;
      const bool weiter = c.awaitMessage(1h).message.has_value();
      --waitingNow;
      return weiter;
    }
    return c.write(m);
  }
  std::string refusal(std::string_view, const std::string& why, bool& close) override {
    close = true;
    return why.starts_with("server busy") ? "BUSY" : "FULL";
  }
  bool holdsWork() const override { return holds_; }
  std::string farewell(std::chrono::seconds) override { return "BYE."; }

 private:
  bool holds_ = false;
};

ProtocolFactory echo() {
  return [] { return std::make_unique<Echo>(); };
}

// Sends four bytes and reads four; "" when the server closed or sent nothing in 30 s.
std::string ask(int fd, const std::string& text) {
  timeval limit{30, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  if (::send(fd, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) return "";
  std::string got(4, '\0');
  return ::recv(fd, got.data(), got.size(), MSG_WAITALL) == 4 ? got : "";
}

// True when the server closes `fd` within 30 seconds (the peer sends nothing meanwhile).
bool closedByServer(int fd) {
  timeval limit{30, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  char c = 0;
  return ::recv(fd, &c, 1, 0) == 0;
}

// A client that has logged in.
int session(std::uint16_t port) {
  const int fd = dialLoopback(port);
  return ask(fd, "LOGI") == "OK.." ? fd : (::close(fd), -1);
}

}  // namespace

TEST(Listener, ServesOnAnEphemeralLoopbackPort) {
  Listener listener(echo());
  listener.start();
  ASSERT_NE(listener.port(), 0);
  const int a = session(listener.port());
  const int b = dialLoopback(listener.port());
  EXPECT_EQ(ask(b, "pre."), "pre.");
  EXPECT_EQ(ask(a, "abcd"), "abcd");
  EXPECT_EQ(listener.activeConnections(), 1u);
  EXPECT_EQ(listener.pendingConnections(), 1u);
  EXPECT_EQ(ask(b, "QUIT"), "");
  ::close(a);
  ::close(b);
  listener.stop();
  EXPECT_FALSE(listener.running());
  EXPECT_LT(dialLoopback(listener.port()), 0);
}

// Requests that come at once are answered in their order, in pieces or not.
TEST(Listener, RequestsOfASessionAreAnsweredInOrder) {
  Listener listener(echo());
  listener.start();
  const int fd = session(listener.port());
  std::string all;
  for (int i = 0; i < 200; ++i) all += "r" + std::to_string(100 + i);
  ASSERT_EQ(::send(fd, all.data(), all.size(), 0), static_cast<ssize_t>(all.size()));
  std::string got(all.size(), '\0');
  ASSERT_EQ(::recv(fd, got.data(), got.size(), MSG_WAITALL), static_cast<ssize_t>(got.size()));
  EXPECT_EQ(got, all);
  ::close(fd);
}

TEST(Listener, ClientsThatDropMidRequestOrSendBadFramesLeaveOthersServed) {
  Listener listener(echo());
  listener.start();
  const int dropper = session(listener.port());
  ASSERT_EQ(::send(dropper, "ab", 2, 0), 2);  // half a request
  ::close(dropper);
  const int bad = dialLoopback(listener.port());
  ASSERT_EQ(::send(bad, "\xff...", 4, 0), 4);
  EXPECT_TRUE(closedByServer(bad));
  ::close(bad);
  const int thrower = session(listener.port());
  EXPECT_EQ(ask(thrower, "!bad"), "");
  ::close(thrower);
  const int other = session(listener.port());
  EXPECT_EQ(ask(other, "1234"), "1234");
  ::close(other);
}

TEST(Listener, StopEndsARequestThatWaitsOnItsClient) {
  Listener listener(echo());
  listener.start();
  const int fd = session(listener.port());
  ASSERT_EQ(::send(fd, "WAIT", 4, 0), 4);
  ASSERT_TRUE(kesto::testing::waitUntil([&] { return listener.activeConnections() == 1; }));
  listener.stop();
  EXPECT_TRUE(closedByServer(fd));
  ::close(fd);
}

// Each byte comes well within the time, the message as a whole does not; before the login
// the login time cuts a message as well.
TEST(Listener, AMessageTrickledByteByByteIsCutAtItsDeadline) {
  const struct {
    const char* what;
    bool logIn;
    std::chrono::milliseconds stall, login;
  } cases[] = {
      {"message deadline", true, 300ms, 0ms},
      {"login deadline", false, 0ms, 300ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Listener listener([] {
      struct Long : Echo {
        std::size_t frameSize(std::string_view bytes) const override {
          return bytes.empty() ? 0 : bytes[0] == 'L' ? Echo::frameSize(bytes) : 4096;
        }
      };
      return std::make_unique<Long>();
    });
    ListenOptions options;
    options.stallTimeout = c.stall;
    options.loginTimeout = c.login;
    listener.start(options);
    const int fd = c.logIn ? session(listener.port()) : dialLoopback(listener.port());
    ASSERT_GE(fd, 0);
    // 4096 bytes, 20 ms apart: 80 s when nothing cuts it.
    std::size_t sent = 0;
    for (; sent < 4096; ++sent) {
      char probe = 0;
      if (::send(fd, "x", 1, MSG_NOSIGNAL) != 1 || ::recv(fd, &probe, 1, MSG_DONTWAIT) == 0) break;
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_LT(sent, 4096u);
    ::close(fd);
  }
}

TEST(Listener, AnIdleSessionIsNotAStallAndASilentPeerIsDropped) {
  Listener listener(echo());
  ListenOptions options;
  options.stallTimeout = 50ms;
  options.loginTimeout = 100ms;
  listener.start(options);
  const int idle = session(listener.port());
  const int silent = dialLoopback(listener.port());
  EXPECT_TRUE(closedByServer(silent));
  EXPECT_EQ(ask(idle, "late"), "late");
  ::close(idle);
  ::close(silent);
}

// Many more clients than places log in at once, each asks once and goes: all are served,
// none is dropped for the others.
TEST(Listener, ABurstBeyondThePlacesIsServedInTurn) {
  Listener listener(echo());
  ListenOptions options;
  options.maxConnections = 2;
  listener.start(options);
  constexpr int kClients = 40;
  std::vector<std::string> answers(kClients);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i)
    clients.emplace_back([&, i] {
      const int fd = dialLoopback(listener.port());
      const std::string text = "q" + std::to_string(100 + i);
      answers[i] = ask(fd, "LOGI") + ask(fd, text);
      ::close(fd);
    });
  for (auto& t : clients) t.join();
  for (int i = 0; i < kClients; ++i) EXPECT_EQ(answers[i], "OK..q" + std::to_string(100 + i));
}

// Every place held by a session: a login waits, and is served when a place frees, or is
// refused when its wait runs out; a refused login gives its place back.
TEST(Listener, ALoginWaitsForAPlaceAndIsRefusedWhenNoneFrees) {
  Listener listener(echo());
  ListenOptions options;
  options.maxConnections = 1;
  options.loginTimeout = 400ms;  // a login waits half as long for a place
  listener.start(options);
  const int first = session(listener.port());
  ASSERT_GE(first, 0);
  const int told = dialLoopback(listener.port());
  EXPECT_EQ(ask(told, "LOGI"), "FULL");
  EXPECT_TRUE(closedByServer(told));
  ::close(told);

  const int waiting = dialLoopback(listener.port());
  ASSERT_EQ(::send(waiting, "LOGI", 4, 0), 4);
  ::close(first);
  std::string got(4, '\0');
  EXPECT_EQ(::recv(waiting, got.data(), 4, MSG_WAITALL), 4);
  EXPECT_EQ(got, "OK..");
  ::close(waiting);

  const int refused = dialLoopback(listener.port());
  EXPECT_EQ(ask(refused, "LBAD"), "NO..");
  EXPECT_EQ(ask(refused, "LOGI"), "OK..");
  ::close(refused);
}

// With every place held, a session that has run no request since its login gives its place
// to a login after the short idle, before one that has run requests and idled longer; one
// that holds work keeps it however long it idles. The one that gives way is told so before
// its connection ends.
TEST(Listener, ASessionThatOnlyLoggedInGivesItsPlaceBeforeOneThatWorked) {
  Listener listener(echo());
  ListenOptions options;
  options.maxConnections = 3;
  options.unusedIdleTimeout = 50ms;
  options.idleTimeout = 600s;
  options.loginTimeout = 60s;
  listener.start(options);
  const int holding = session(listener.port());
  ASSERT_EQ(ask(holding, "HOLD"), "HOLD");  // idle longest of all from here
  const int person = session(listener.port());
  ASSERT_EQ(ask(person, "work"), "work");
  const int unused = session(listener.port());
  ASSERT_TRUE(person >= 0 && unused >= 0);
  const int newcomer = dialLoopback(listener.port());
  EXPECT_EQ(ask(newcomer, "LOGI"), "OK..");
  std::string farewell(4, '\0');
  EXPECT_EQ(::recv(unused, farewell.data(), 4, MSG_WAITALL), 4);
  EXPECT_EQ(farewell, "BYE.");
  EXPECT_TRUE(closedByServer(unused));
  EXPECT_EQ(ask(newcomer, "more"), "more");
  EXPECT_EQ(ask(holding, "DONE"), "DONE");
  EXPECT_EQ(ask(person, "more"), "more");
  for (int fd : {holding, person, unused, newcomer}) ::close(fd);
}

// A crowd just larger than the places that only logs in, idles and logs in again when
// dropped, beside a person who pauses between calls far longer than the crowd's short idle:
// the person keeps the session round after round.
TEST(Listener, APersonPausingBetweenCallsKeepsTheSessionUnderAReconnectingCrowd) {
  Listener listener(echo());
  ListenOptions options;
  options.maxConnections = 4;
  options.unusedIdleTimeout = 20ms;
  options.loginTimeout = 60s;
  listener.start(options);
  std::atomic<bool> stop{false};
  std::atomic<int> crowdLogins{0};
  std::vector<std::thread> crowd;
  for (int i = 0; i < 5; ++i)
    crowd.emplace_back([&] {
      while (!stop) {
        const int fd = dialLoopback(listener.port());
        if (ask(fd, "LOGI") == "OK..") ++crowdLogins;
        timeval limit{0, 100000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char bytes[4];
        while (!stop && ::recv(fd, bytes, sizeof bytes, 0) != 0) {}  // idle until dropped
        ::close(fd);
      }
    });
  ASSERT_TRUE(kesto::testing::waitUntil([&] { return crowdLogins >= 8; }));  // the crowd churns
  const int person = session(listener.port());
  ASSERT_GE(person, 0);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(ask(person, "read"), "read") << "round " << round;
    const int before = crowdLogins;
    std::this_thread::sleep_for(300ms);  // a pause of fifteen short idles
    EXPECT_GT(crowdLogins, before) << "the crowd stood still";
    EXPECT_EQ(ask(person, "save"), "save") << "round " << round;
  }
  stop = true;
  for (auto& t : crowd) t.join();
  ::close(person);
}

// Logins beyond what the workers can serve within the wait are refused when it runs out,
// never left unanswered, and told that cause.
TEST(Listener, ALoginThatNoWorkerTakesWithinItsWaitIsRefused) {
  Listener listener(echo());
  ListenOptions options;
  options.maxWorkers = 1;
  options.loginTimeout = 400ms;  // a login waits half as long
  listener.start(options);
  const int busy = session(listener.port());
  const int before = waitingNow;
  ASSERT_EQ(::send(busy, "WAIT", 4, 0), 4);  // keeps the one worker
  ASSERT_TRUE(kesto::testing::waitUntil([&] { return waitingNow > before; }));
  const int late = dialLoopback(listener.port());
  EXPECT_EQ(ask(late, "LOGI"), "BUSY");
  ::close(late);
  ::close(busy);
}

// Sessions whose requests run long (here: wait for ever) take a worker each, more of them
// than the workers of old; a login and a short request are served beside them all the same.
TEST(Listener, ALoginIsServedWhileManySessionsRunLongRequests) {
  Listener listener(echo());
  ListenOptions options;
  options.maxConnections = 100;
  options.loginTimeout = 2s;  // a login that got no worker would be refused after 1 s
  listener.start(options);
  std::vector<int> running;
  for (int i = 0; i < 70; ++i) {
    running.push_back(session(listener.port()));
    ASSERT_GE(running.back(), 0) << i;
    ASSERT_EQ(::send(running.back(), "WAIT", 4, 0), 4);
  }
  const int late = dialLoopback(listener.port());
  EXPECT_EQ(ask(late, "LOGI"), "OK..");
  EXPECT_EQ(ask(late, "ping"), "ping");
  ::close(late);
  for (int fd : running) ::close(fd);
}

// Peers that never log in fill what may wait; a newcomer takes the place of the one that
// waited longest only once that one has had a while.
TEST(Listener, PeersWithoutLoginGiveWayToNewcomersOnlyAfterAWhile) {
  Listener listener(echo());
  ListenOptions options;
  options.maxPending = 2;
  options.loginTimeout = 600s;
  listener.start(options);
  const int first = dialLoopback(listener.port());
  const int second = dialLoopback(listener.port());
  EXPECT_EQ(ask(first, "one."), "one.");
  EXPECT_EQ(ask(second, "two."), "two.");
  const auto started = std::chrono::steady_clock::now();
  const int third = dialLoopback(listener.port());
  EXPECT_EQ(ask(third, "LOGI"), "OK..");
  EXPECT_GE(std::chrono::steady_clock::now() - started, 1s) << "a young peer was dropped";
  EXPECT_TRUE(closedByServer(first));
  EXPECT_EQ(ask(second, "two."), "two.");
  for (int fd : {first, second, third}) ::close(fd);
}

TEST(Listener, UnusableAddressesAreReported) {
  Listener listener(echo());
  EXPECT_THROW(listener.start({"not-an-address", 0}), NetError);
  listener.start();
  Listener second(echo());
  EXPECT_THROW(second.start({"127.0.0.1", listener.port()}), NetError);
}
