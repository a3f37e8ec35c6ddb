#include "net/Listener.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <asio.hpp>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <iostream>
#include <list>
#include <thread>

#include "WorkerPool.h"

namespace kesto::server::net {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// When every connection without a place is taken, a newcomer replaces the one that has
// waited longest for its login, but only after it had this long: a flood, not a burst.
constexpr auto kFloodGrace = 2s;
// A worker stays with its session this long after a request, for the next one to come
// without a hand-over between threads.
constexpr auto kLinger = 20ms;
// A worker without work this long ends.
constexpr auto kWorkerIdleEnd = 2s;

long long ms(Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

}  // namespace

int dialLoopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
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

std::string tooManyConnectionsText(std::size_t maxConnections) {
  return "too many connections: the server serves " + std::to_string(maxConnections) +
         " clients at once";
}

namespace {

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
  bool busy = false;
  bool waiting = false;  // its login waits for a place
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

}  // namespace

struct Listener::Impl {
  explicit Impl(ProtocolFactory f) : factory(std::move(f)) {}

  ProtocolFactory factory;
  ListenOptions options;
  std::size_t maxPending = 0;
  std::chrono::milliseconds placeWait{0};
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor{io};
  asio::steady_timer acceptTimer{io};
  asio::steady_timer placeTimer{io};
  std::list<PeerPtr> peers;  // in the order of arrival
  std::deque<PeerPtr> waiters;
  std::size_t held = 0;
  std::size_t pending = 0;
  bool accepting = false;
  std::atomic<std::size_t> heldNow{0};
  std::atomic<std::size_t> pendingNow{0};
  std::atomic<bool> running{false};
  std::uint16_t port = 0;
  std::unique_ptr<WorkerPool> pool;
  std::thread ioThread;

  void count() {
    heldNow = held;
    pendingNow = pending;
  }

  // --- accepting
  PeerPtr oldestWithoutPlace() const {
    for (const auto& p : peers)
      if (!p->hasPlace && !p->waiting && !p->closed)
        return p;
    return nullptr;
  }

  void acceptNext() {
    if (!running || accepting)
      return;
    if (pending >= maxPending) {
      // Room comes when a connection goes, or when the longest waiting has had its grace.
      const PeerPtr oldest = oldestWithoutPlace();
      if (!oldest)
        return;
      if (Clock::now() - oldest->accepted < kFloodGrace) {
        acceptTimer.expires_at(oldest->accepted + kFloodGrace);
        acceptTimer.async_wait([this](std::error_code ec) {
          if (!ec)
            acceptNext();
        });
        return;
      }
    }
    accepting = true;
    acceptor.async_accept([this](std::error_code ec, asio::ip::tcp::socket socket) {
      accepting = false;
      if (!running)
        return;
      if (ec) {
        // Out of descriptors, or the peer went before we took it: try again in a moment.
        if (ec != asio::error::operation_aborted)
          std::cerr << "kestoserver: accept on port " << port << " failed: " << ec.message() << '\n';
        acceptTimer.expires_after(50ms);
        acceptTimer.async_wait([this](std::error_code e) {
          if (!e)
            acceptNext();
        });
        return;
      }
      admit(std::move(socket));
      acceptNext();
    });
  }

  void admit(asio::ip::tcp::socket socket) {
    if (pending >= maxPending) {
      const PeerPtr oldest = oldestWithoutPlace();
      if (oldest && Clock::now() - oldest->accepted >= kFloodGrace) {
        std::cerr << "kestoserver: dropped the " << oldest->connection.name() << ": not logged in after "
                  << ms(Clock::now() - oldest->accepted) << " ms, and a new connection needs its place ("
                  << maxPending << " may wait for their login)\n";
        close(oldest);
      }
    }
    std::error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    if (ec)
      return;  // gone already
    std::string name = "connection from " + remote.address().to_string() + ":" + std::to_string(remote.port()) +
                       " on port " + std::to_string(port);
    auto peer = std::make_shared<Peer>(std::move(socket), std::move(name), options.stallTimeout);
    peer->protocol = factory();
    if (!peer->protocol->admit()) {
      peer->socket.close(ec);
      return;
    }
    peer->connection.setFraming([p = peer->protocol.get()](std::string_view b) { return p->frameSize(b); });
    if (options.loginTimeout.count() > 0)
      peer->loginDeadline = peer->accepted + options.loginTimeout;
    peers.push_back(peer);
    peer->at = std::prev(peers.end());
    ++pending;
    count();
    armRead(peer);
    armTimer(peer);
  }

  // --- reading and answering on the I/O thread
  void armRead(const PeerPtr& peer) {
    if (peer->closed || peer->busy || peer->waiting || peer->readArmed || !peer->outbox.empty())
      return;
    peer->readArmed = true;
    peer->socket.async_wait(asio::socket_base::wait_read, [this, peer](std::error_code ec) {
      peer->readArmed = false;
      if (ec || peer->closed)
        return;
      std::string why;
      if (!peer->connection.receive(why)) {
        close(peer);
        return;
      }
      if (peer->hasPlace)
        peer->lastActive = Clock::now();
      process(peer);
    });
  }

  // Answers or hands on the complete messages received, then reads on.
  void process(const PeerPtr& peer) {
    while (!peer->closed && !peer->busy && !peer->waiting && peer->outbox.empty()) {
      const auto message = peer->connection.takeMessage();
      if (!message)
        break;
      if (peer->hasPlace) {
        work(peer, false, *message);
        return;
      }
      Protocol::Answer answer;
      try {
        answer = peer->protocol->greet(*message);
      } catch (const std::exception& e) {
        std::cerr << "kestoserver: " << peer->connection.name() << " ended by error: " << e.what() << '\n';
        close(peer);
        return;
      }
      if (answer.kind == Protocol::Answer::Login) {
        peer->login.assign(*message);
        peer->waiting = true;
        peer->waitDeadline = Clock::now() + placeWait;
        waiters.push_back(peer);
        rebalance();
        break;
      }
      peer->closeAfterWrite = answer.kind == Protocol::Answer::Close;
      send(peer, answer.bytes);
    }
    if (peer->closed || peer->busy)
      return;
    if (!peer->connection.partial())
      peer->connection.trim();
    armRead(peer);
    armTimer(peer);
  }

  void send(const PeerPtr& peer, std::string_view bytes) {
    if (peer->outbox.empty()) {
      peer->writeStart = Clock::now();
      if (!sendSome(peer, bytes))
        return;
    }
    peer->outbox.append(bytes);
    flushed(peer);
  }

  // Sends what the socket takes now; false (and the connection closed) on a failure.
  bool sendSome(const PeerPtr& peer, std::string_view& bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::send(peer->socket.native_handle(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        peer->writeStart = Clock::now();
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        break;
      } else {
        close(peer);
        return false;
      }
    }
    return true;
  }

  // With the outbox empty: closes when asked to, else goes on; else waits to write more.
  void flushed(const PeerPtr& peer) {
    if (peer->outbox.empty()) {
      if (peer->closeAfterWrite)
        close(peer);
      return;
    }
    if (peer->writeArmed)
      return;
    peer->writeArmed = true;
    armTimer(peer);
    peer->socket.async_wait(asio::socket_base::wait_write, [this, peer](std::error_code ec) {
      peer->writeArmed = false;
      if (ec || peer->closed)
        return;
      std::string_view rest(peer->outbox);
      if (!sendSome(peer, rest))
        return;
      peer->outbox.erase(0, peer->outbox.size() - rest.size());
      flushed(peer);
      if (!peer->closed && peer->outbox.empty())
        process(peer);
    });
  }

  // --- deadlines
  void armTimer(const PeerPtr& peer) {
    const std::uint64_t generation = ++peer->timerGeneration;
    if (peer->closed || peer->busy) {
      peer->timer.cancel();
      return;
    }
    auto until = Clock::time_point::max();
    if (peer->waiting) {
      until = peer->waitDeadline;
    } else {
      if (!peer->hasPlace)
        until = peer->loginDeadline;
      if (peer->connection.partial() && options.stallTimeout.count() > 0)
        until = std::min(until, peer->connection.messageStart() + options.stallTimeout);
      if (!peer->outbox.empty() && options.stallTimeout.count() > 0)
        until = std::min(until, peer->writeStart + options.stallTimeout);
    }
    if (until == Clock::time_point::max()) {
      peer->timer.cancel();
      return;
    }
    peer->timer.expires_at(until);
    peer->timer.async_wait([this, peer, generation](std::error_code ec) {
      if (ec || peer->closed || generation != peer->timerGeneration)
        return;
      deadline(peer);
    });
  }

  void deadline(const PeerPtr& peer) {
    const auto now = Clock::now();
    const auto& name = peer->connection.name();
    if (peer->waiting) {
      if (now >= peer->waitDeadline)
        refuse(peer);
      else
        armTimer(peer);
      return;
    }
    if (!peer->hasPlace && now >= peer->loginDeadline) {
      std::cerr << "kestoserver: dropped the " << name << ": not logged in after " << options.loginTimeout.count()
                << " ms\n";
    } else if (peer->connection.partial() && options.stallTimeout.count() > 0 &&
               now >= peer->connection.messageStart() + options.stallTimeout) {
      std::cerr << "kestoserver: dropped the " << name << ": a message was not complete "
                << options.stallTimeout.count() << " ms after it began\n";
    } else if (!peer->outbox.empty() && options.stallTimeout.count() > 0 &&
               now >= peer->writeStart + options.stallTimeout) {
      std::cerr << "kestoserver: dropped the " << name << ": it took no answer for "
                << options.stallTimeout.count() << " ms\n";
    } else {
      armTimer(peer);
      return;
    }
    close(peer);
  }

  // --- places
  PeerPtr longestIdle() const {
    PeerPtr idle;
    for (const auto& p : peers)
      if (p->hasPlace && !p->busy && !p->closed && !p->connection.partial() &&
          (!idle || p->lastActive < idle->lastActive))
        idle = p;
    return idle;
  }

  // Gives free places to the logins waiting, in their order; a session idle past the idle
  // time gives its place when none is free.
  void rebalance() {
    while (!waiters.empty()) {
      const PeerPtr w = waiters.front();
      if (w->closed || !w->waiting) {
        waiters.pop_front();
        continue;
      }
      if (held < options.maxConnections) {
        waiters.pop_front();
        grant(w);
        continue;
      }
      const PeerPtr idle = options.idleTimeout.count() > 0 ? longestIdle() : nullptr;
      if (!idle || Clock::now() - idle->lastActive < options.idleTimeout)
        break;
      std::cerr << "kestoserver: the " << idle->connection.name() << " gave its place to a new client: idle for "
                << ms(Clock::now() - idle->lastActive) / 1000 << " s (kestoserver --idle-s "
                << options.idleTimeout.count() << ")\n";
      close(idle);
    }
    if (waiters.empty() || options.idleTimeout.count() == 0)
      return;
    if (const PeerPtr idle = longestIdle()) {
      placeTimer.expires_at(idle->lastActive + options.idleTimeout);
      placeTimer.async_wait([this](std::error_code ec) {
        if (!ec)
          rebalance();
      });
    }
  }

  void grant(const PeerPtr& peer) {
    peer->waiting = false;
    peer->hasPlace = true;
    ++held;
    --pending;
    count();
    work(peer, true, {});
    acceptNext();
  }

  void refuse(const PeerPtr& peer) {
    peer->waiting = false;
    bool closeAfter = false;
    std::string answer;
    try {
      answer = peer->protocol->refusal(peer->login, options.maxConnections, closeAfter);
    } catch (const std::exception&) {
      closeAfter = true;
    }
    peer->login.clear();
    std::cerr << "kestoserver: the " << peer->connection.name() << " was told \"too many connections\": each of the "
              << options.maxConnections << " places is held by a session\n";
    // It may ask why, and go.
    if (options.loginTimeout.count() > 0)
      peer->loginDeadline = Clock::now() + options.loginTimeout;
    peer->closeAfterWrite = closeAfter;
    send(peer, answer);
    if (!peer->closed)
      process(peer);
    acceptNext();  // it may give way to a newcomer now
  }

  // --- workers
  // Runs the login (when `login`) or `first`, then the requests that follow within the
  // linger time, on a worker; then the I/O thread has the connection again.
  void work(const PeerPtr& peer, bool login, std::string_view first) {
    peer->busy = true;
    armTimer(peer);
    // Out of the event loop while a worker has it: its bytes wake the worker alone.
    std::error_code ignored;
    peer->socket.release(ignored);
    auto job = [this, peer, login, first]() mutable {
      Protocol::LoginResult result = Protocol::LoginResult::LoggedIn;
      bool keep = true;
      Connection& c = peer->connection;
      try {
        if (login) {
          result = peer->protocol->login(c, peer->login);
          peer->login = std::string();
          keep = result != Protocol::LoginResult::Close;
        } else {
          keep = peer->protocol->serve(c, first);
        }
        while (keep && result == Protocol::LoginResult::LoggedIn && c.isOpen()) {
          const auto next = c.awaitMessage(kLinger);
          if (next.gone)
            keep = false;
          if (!next.message)
            break;
          keep = peer->protocol->serve(c, *next.message);
        }
      } catch (const std::exception& e) {
        std::cerr << "kestoserver: " << c.name() << " ended by error: " << e.what() << '\n';
        keep = false;
      }
      asio::post(io, [this, peer = std::move(peer), keep, result]() mutable { finish(peer, keep, result); });
    };
    if (!pool->submit(std::move(job)))
      finish(peer, false, Protocol::LoginResult::Close);
  }

  void finish(const PeerPtr& peer, bool keep, Protocol::LoginResult result) {
    peer->busy = false;
    std::error_code ec;
    peer->socket.assign(asio::ip::tcp::v4(), peer->connection.nativeHandle(), ec);
    if (ec) {
      ::close(peer->connection.nativeHandle());
      keep = false;
    }
    if (!keep || !running || !peer->connection.isOpen()) {
      close(peer);
      return;
    }
    if (result == Protocol::LoginResult::Refused) {
      peer->hasPlace = false;
      --held;
      ++pending;
      count();
      rebalance();
    }
    peer->lastActive = Clock::now();
    process(peer);
  }

  void close(const PeerPtr& peer) {
    if (peer->closed)
      return;
    peer->connection.shutdown();
    if (peer->busy)
      return;  // the worker sees it and hands the connection back
    peer->closed = true;
    std::error_code ignored;
    peer->timer.cancel();
    peer->socket.close(ignored);
    if (peer->hasPlace)
      --held;
    else
      --pending;
    count();
    peers.erase(peer->at);
    // A session's database goes on a worker: rolling back must not hold up the I/O thread.
    std::shared_ptr<Protocol> protocol(std::move(peer->protocol));
    if (running && protocol)
      pool->submit([protocol] {});
    protocol.reset();
    if (running) {
      rebalance();
      acceptNext();
    }
  }
};

Listener::Listener(ProtocolFactory factory) : impl_(std::make_unique<Impl>(std::move(factory))) {}

Listener::~Listener() {
  stop();
}

void Listener::start(const ListenOptions& options) {
  Impl& m = *impl_;
  if (m.running)
    throw NetError("listener already running on port " + std::to_string(m.port));
  if (options.maxConnections == 0)
    throw NetError("a listener needs at least one place");
  std::error_code ec;
  const auto address = asio::ip::make_address_v4(options.bindAddress, ec);
  if (ec)
    throw NetError("not an IPv4 address: " + options.bindAddress);
  const asio::ip::tcp::endpoint endpoint(address, options.port);
  m.acceptor.open(endpoint.protocol(), ec);
  if (!ec)
    m.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec)
    m.acceptor.bind(endpoint, ec);
  if (!ec)
    m.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    std::error_code ignored;
    m.acceptor.close(ignored);
    throw NetError("cannot listen on " + options.bindAddress + ":" + std::to_string(options.port) + ": " +
                   ec.message());
  }
  m.port = m.acceptor.local_endpoint().port();
  m.options = options;
  m.maxPending = options.maxPending > 0 ? options.maxPending : 4 * options.maxConnections;
  m.placeWait = options.loginTimeout.count() > 0 ? options.loginTimeout / 2 : std::chrono::milliseconds(5000);
  // Memory freed after a burst goes back to the system once the workers have ended.
  m.pool = std::make_unique<WorkerPool>(options.maxConnections, kWorkerIdleEnd, [] { ::malloc_trim(0); });
  m.running = true;
  asio::post(m.io, [&m] { m.acceptNext(); });
  m.ioThread = std::thread([&m] {
    auto guard = asio::make_work_guard(m.io);
    m.io.run();
  });
}

std::uint16_t Listener::port() const {
  return impl_->port;
}

bool Listener::running() const {
  return impl_->running;
}

void Listener::stop() {
  Impl& m = *impl_;
  if (!m.running.exchange(false))
    return;
  // Every connection is shut down: workers blocked on one return, running statements stop.
  asio::post(m.io, [&m] {
    std::error_code ignored;
    m.acceptor.close(ignored);
    m.acceptTimer.cancel();
    m.placeTimer.cancel();
    const auto all = m.peers;
    for (const auto& p : all)
      m.close(p);
  });
  m.pool->stop();
  // The workers have handed their connections back: close those, then end the I/O thread.
  asio::post(m.io, [&m] {
    const auto all = m.peers;
    for (const auto& p : all)
      m.close(p);
    m.waiters.clear();
    m.io.stop();
  });
  m.ioThread.join();
  m.peers.clear();
  m.waiters.clear();
  m.pool.reset();
}

std::size_t Listener::activeConnections() const {
  return impl_->heldNow;
}

std::size_t Listener::pendingConnections() const {
  return impl_->pendingNow;
}

}  // namespace kesto::server::net
