// The listener's state and its steps, all run on the I/O thread; split over Listener.cpp
// (accepting), Traffic.cpp (reading, answering, deadlines) and Places.cpp (places, workers).
#pragma once

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WorkerPool.h"
#include "net/GiveWay.h"
#include "net/Listener.h"

namespace kesto::server::net {

using Clock = std::chrono::steady_clock;

// When every connection without a place is taken, a newcomer replaces the one that has
// waited longest for its login, but only after it had this long: a flood, not a burst.
inline constexpr auto kFloodGrace = std::chrono::seconds(2);
// A worker stays with its session this long after a request, for the next one to come
// without a hand-over between threads.
inline constexpr auto kLinger = std::chrono::milliseconds(20);
// A worker without work this long ends.
inline constexpr auto kWorkerIdleEnd = std::chrono::seconds(2);
// Logins run at once per port at most: each opens a database, and a burst of them on as many
// threads would finish all late instead of most in time.
inline constexpr std::size_t kLoginWorkers = 64;
// Connections without a place held at least, whatever the places.
inline constexpr std::size_t kMinPending = 256;

inline long long ms(Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

// One accepted connection. The I/O thread owns all of it unless `busy`: then a worker owns
// the connection and the protocol, and the I/O thread touches neither.
struct Peer {
  Peer(asio::ip::tcp::socket s, std::string name, std::chrono::milliseconds stall)
      : socket(std::move(s)),
        timer(socket.get_executor()),
        connection(socket.native_handle(), std::move(name), stall),
        accepted(Clock::now()) {}

  asio::ip::tcp::socket socket;
  asio::steady_timer timer;
  Connection connection;
  std::unique_ptr<Protocol> protocol;
  std::list<std::shared_ptr<Peer>>::iterator at;

  bool hasPlace = false;
  bool used = false;  // it has run a request since its login
  bool busy = false;
  bool waiting = false;      // its login waits for a place
  bool loginQueued = false;  // its login has a place and waits for a worker
  // Taken by the worker that runs the login, or by the I/O thread that withdraws it.
  std::atomic<bool> loginClaimed{false};
  bool closed = false;
  bool closeAfterWrite = false;
  bool readArmed = false;
  bool writeArmed = false;
  std::uint64_t timerGeneration = 0;
  std::string login;   // the login message while it waits for a place
  std::string outbox;  // answers the I/O thread could not send at once
  Clock::time_point accepted;
  Clock::time_point loginDeadline = Clock::time_point::max();
  Clock::time_point waitDeadline{};
  Clock::time_point writeStart{};
  Clock::time_point lastActive{};
};

using PeerPtr = std::shared_ptr<Peer>;

struct Listener::Impl {
  explicit Impl(ProtocolFactory f) : factory(std::move(f)) {}

  ProtocolFactory factory;
  ListenOptions options;
  GiveWayRule giveWayRule;
  std::size_t workers = 0;
  std::size_t maxPending = 0;
  std::chrono::milliseconds placeWait{0};
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor{io};
  asio::steady_timer acceptTimer{io};
  asio::steady_timer placeTimer{io};
  std::list<PeerPtr> peers;  // in the order of arrival
  std::deque<PeerPtr> waiters;
  // The sessions that might give way, as the rule sees them (kept to spare allocations).
  std::vector<SessionStanding> standings;
  std::vector<PeerPtr> standingPeers;
  std::size_t held = 0;
  std::size_t pending = 0;
  bool accepting = false;
  std::atomic<std::size_t> heldNow{0};
  std::atomic<std::size_t> pendingNow{0};
  std::atomic<bool> running{false};
  std::uint16_t port = 0;
  std::unique_ptr<WorkerPool> pool;
  std::thread ioThread;
  void count();

  // --- accepting
  PeerPtr oldestWithoutPlace() const;
  void acceptNext();
  void admit(asio::ip::tcp::socket socket);

  // --- reading and answering on the I/O thread
  void armRead(const PeerPtr& peer);
  // Answers or hands on the complete messages received, then reads on.
  void process(const PeerPtr& peer);
  void send(const PeerPtr& peer, std::string_view bytes);
  // Sends what the socket takes now; false (and the connection closed) on a failure.
  bool sendSome(const PeerPtr& peer, std::string_view& bytes);
  // With the outbox empty: closes when asked to, else goes on; else waits to write more.
  void flushed(const PeerPtr& peer);

  // --- deadlines
  void armTimer(const PeerPtr& peer);
  void deadline(const PeerPtr& peer);

  // --- places
  // The session that gives its place to a login now (GiveWay.h), else none and when to
  // look again.
  PeerPtr giver(Clock::time_point now, Clock::time_point& lookAgain);
  // Gives free places to the logins waiting, in their order; when none is free, a session
  // gives its place by the rule of GiveWay.h.
  void rebalance();
  // Sends the session its farewell and ends it: its place goes to a login waiting.
  void giveWay(const PeerPtr& peer);
  void grant(const PeerPtr& peer);
  // Tells a waiting login "too many connections"; `noWorker`: it had a place, but no worker
  // took it within its wait.
  void refuse(const PeerPtr& peer, bool noWorker = false);

  // --- workers
  // Runs the login (when `login`), or `first` and the requests that follow within the
  // linger time, on a worker; then the I/O thread has the connection again.
  void work(const PeerPtr& peer, bool login, std::string_view first);
  // `served`: the worker ran a request of the session after its login.
  void finish(const PeerPtr& peer, bool keep, Protocol::LoginResult result, bool served);
  // The I/O thread has the connection again after a worker had it; false when it is lost.
  bool reclaim(const PeerPtr& peer);
  // A login with a place whose wait ran out before a worker took it: refused.
  void withdrawLogin(const PeerPtr& peer);
  void close(const PeerPtr& peer);
};

}  // namespace kesto::server::net
