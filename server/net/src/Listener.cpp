/*
 * Holds the listener's free helpers, the accept path of its Impl, and start and stop. acceptNext
 * keeps one async_accept in flight and chains the next after each connection. At the pending limit
 * it accepts again only once the oldest connection without a place has had its grace, and admit
 * then closes that one to make room. start opens the acceptor, derives the limits and starts the
 * I/O thread; stop closes every connection, stops the workers, closes again and joins.
 */
#include "net/Listener.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "ListenerImpl.h"
#include "net/Log.h"

namespace kesto::server::net {

// The socket is blocking because SOCK_NONBLOCK is not given; a failed connect closes it.
int dialLoopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void raiseOpenFileLimit() {
  rlimit limit{};
  // Nothing to do when the soft limit already equals the hard one.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

std::string tooManyConnectionsText(std::size_t maxConnections) {
  return "too many connections: the server serves " + std::to_string(maxConnections) + " clients at once";
}

std::string gaveWayText(std::chrono::seconds idle) {
  return "the server gave this idle connection's place to another client after " +
         std::to_string(idle.count()) + " s without a request; connect again to get a new one";
}

std::string serverBusyText(std::chrono::milliseconds wait) {
  return "server busy: no worker was free to run the login within " + std::to_string(wait.count()) +
         " ms; try again";
}

void Listener::Impl::count() {
  // Copies the counts into the values that activeConnections and pendingConnections report.
  heldNow = held;
  pendingNow = pending;
}

PeerPtr Listener::Impl::oldestWithoutPlace() const {
  // peers grows by push_back in admit, so the first match is the earliest accepted connection that
  // holds no place, waits for none and is not closed.
  for (const auto& p : peers)
    if (!p->hasPlace && !p->waiting && !p->closed) return p;
  return nullptr;
}

void Listener::Impl::acceptNext() {
  // accepting keeps a second async_accept from starting while one is pending.
  if (!running || accepting) return;
  if (pending >= maxPending) {
    // Room comes when a connection goes, or when the longest waiting has had its grace.
    const PeerPtr oldest = oldestWithoutPlace();
    if (!oldest) return;
    // Within its grace, the oldest is left alone and the timer retries exactly when that grace
    // ends.
    if (Clock::now() - oldest->accepted < kFloodGrace) {
      acceptTimer.expires_at(oldest->accepted + kFloodGrace);
      acceptTimer.async_wait([this](std::error_code ec) {
        if (!ec) acceptNext();
      });
      return;
    }
  }
  accepting = true;
  acceptor.async_accept([this](std::error_code ec, asio::ip::tcp::socket socket) {
    accepting = false;
    if (!running) return;
    if (ec) {
      // Out of descriptors, or the peer went before we took it: try again in a moment.
      if (ec != asio::error::operation_aborted)
        logLine("accept on port " + std::to_string(port) + " failed: " + ec.message());
      // A retry after 50 ms keeps a lasting error, such as no free descriptor, from looping at
      // once.
      acceptTimer.expires_after(std::chrono::milliseconds(50));
      acceptTimer.async_wait([this](std::error_code e) {
        if (!e) acceptNext();
      });
      return;
    }
    admit(std::move(socket));
    acceptNext();
  });
}

void Listener::Impl::admit(asio::ip::tcp::socket socket) {
  if (pending >= maxPending) {
    const PeerPtr oldest = oldestWithoutPlace();
    if (oldest && Clock::now() - oldest->accepted >= kFloodGrace) {
      logLine("dropped the " + oldest->connection.name() + ": not logged in after " +
              std::to_string(ms(Clock::now() - oldest->accepted)) +
              " ms, and a new connection needs its place (" + std::to_string(maxPending) +
              " may wait for their login)");
      close(oldest);
    }
  }
  std::error_code ec;
  const auto remote = socket.remote_endpoint(ec);
  if (ec) return;  // gone already
  std::string name = "connection from " + remote.address().to_string() + ":" + std::to_string(remote.port()) +
                     " on port " + std::to_string(port);
  auto peer = std::make_shared<Peer>(std::move(socket), std::move(name), options.stallTimeout);
  peer->protocol = factory();
  // A protocol that refuses the connection gets it closed before it is counted or read.
  if (!peer->protocol->admit()) {
    peer->socket.close(ec);
    return;
  }
  // The framing captures the protocol's raw pointer; both belong to the same peer.
  peer->connection.setFraming([p = peer->protocol.get()](std::string_view b) { return p->frameSize(b); });
  if (options.loginTimeout.count() > 0) peer->loginDeadline = peer->accepted + options.loginTimeout;
  peers.push_back(peer);
  peer->at = std::prev(peers.end());
  ++pending;
  count();
  armRead(peer);
  armTimer(peer);
}

Listener::Listener(ProtocolFactory factory) : impl_(std::make_unique<Impl>(std::move(factory))) {}

Listener::~Listener() { stop(); }

void Listener::start(const ListenOptions& options) {
  Impl& m = *impl_;
  if (m.running) throw NetError("listener already running on port " + std::to_string(m.port));
  if (options.maxConnections == 0) throw NetError("a listener needs at least one place");
  std::error_code ec;
  const auto address = asio::ip::make_address_v4(options.bindAddress, ec);
  if (ec) throw NetError("not an IPv4 address: " + options.bindAddress);
  const asio::ip::tcp::endpoint endpoint(address, options.port);
  m.acceptor.open(endpoint.protocol(), ec);
  if (!ec) m.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) m.acceptor.bind(endpoint, ec);
  if (!ec) m.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    std::error_code ignored;
    m.acceptor.close(ignored);
    throw NetError("cannot listen on " + options.bindAddress + ":" + std::to_string(options.port) + ": " +
                   ec.message());
  }
  // With port 0, this reads back the port the system chose.
  m.port = m.acceptor.local_endpoint().port();
  m.options = options;
  // For 1000 places, 1000 connections may wait for their login; fewer places still allow
  // kMinPending.
  m.maxPending = options.maxPending > 0 ? options.maxPending : std::max(kMinPending, options.maxConnections);
  // With the default 10 s login timeout, a login waits 5 s for a place; with none set, it waits
  // 5000 ms.
  m.placeWait = options.loginTimeout.count() > 0 ? options.loginTimeout / 2 : std::chrono::milliseconds(5000);
  m.giveWayRule.used = options.idleTimeout;
  // By default, the worker count that follows is 1000 places plus kSpareWorkers, 1064.
  m.giveWayRule.unused = options.unusedIdleTimeout;
  // A worker for each session with a request running: no login waits for a statement.
  m.workers = options.maxWorkers > 0 ? options.maxWorkers : options.maxConnections + kSpareWorkers;
  // Memory freed after a burst goes back to the system once the workers have ended.
  m.pool = std::make_unique<WorkerPool>(m.workers, std::min(m.workers, kLoginWorkers), kWorkerIdleEnd,
                                        [] { ::malloc_trim(0); });
  // Set before acceptNext is posted, which returns at once while running is false.
  m.running = true;
  asio::post(m.io, [&m] { m.acceptNext(); });
  m.ioThread = std::thread([&m] {
    // The guard keeps run from returning while no handler is queued; only io.stop ends it.
    auto guard = asio::make_work_guard(m.io);
    m.io.run();
  });
}

std::uint16_t Listener::port() const { return impl_->port; }

bool Listener::running() const { return impl_->running; }

void Listener::stop() {
  Impl& m = *impl_;
  // exchange lets one call do the work; a second stop, or the destructor after one, returns here.
  if (!m.running.exchange(false)) return;
  // Every connection is shut down: workers blocked on one return, running statements stop.
  asio::post(m.io, [&m] {
    std::error_code ignored;
    m.acceptor.close(ignored);
    m.acceptTimer.cancel();
    m.placeTimer.cancel();
    // Iterates a copy, so close may change peers during the loop.
    const auto all = m.peers;
    for (const auto& p : all) m.close(p);
  });
  m.pool->stop();
  // The workers have handed their connections back: close those, then end the I/O thread.
  asio::post(m.io, [&m] {
    const auto all = m.peers;
    for (const auto& p : all) m.close(p);
    m.waiters.clear();
    m.io.stop();
  });
  // peers and waiters are cleared only after the join, once the I/O thread has ended.
  m.ioThread.join();
  m.peers.clear();
  m.waiters.clear();
  m.pool.reset();
}

std::size_t Listener::activeConnections() const { return impl_->heldNow; }

std::size_t Listener::pendingConnections() const { return impl_->pendingNow; }

}  // namespace kesto::server::net
