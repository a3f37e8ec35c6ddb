#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "ListenerImpl.h"

namespace kesto::server::net {

PeerPtr Listener::Impl::longestIdle() const {
  PeerPtr idle;
  for (const auto& p : peers)
    if (p->hasPlace && !p->busy && !p->closed && !p->closeAfterWrite && !p->connection.partial() &&
        (!idle || p->lastActive < idle->lastActive) && !p->protocol->holdsWork())
      idle = p;
  return idle;
}

// Gives free places to the logins waiting, in their order; a session that holds no work and
// is idle past the idle time gives its place when none is free.
void Listener::Impl::rebalance() {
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
    if (!idle || Clock::now() - idle->lastActive < options.idleTimeout) break;
    giveWay(idle);
    if (!idle->closed) break;  // its farewell is still on its way; the close rebalances
  }
  if (waiters.empty() || options.idleTimeout.count() == 0) return;
  if (const PeerPtr idle = longestIdle()) {
    placeTimer.expires_at(idle->lastActive + options.idleTimeout);
    placeTimer.async_wait([this](std::error_code ec) {
      if (!ec) rebalance();
    });
  }
}

void Listener::Impl::giveWay(const PeerPtr& peer) {
  const auto idle = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - peer->lastActive);
  std::cerr << "kestoserver: the " << peer->connection.name() << " gave its place to a new client: idle for "
            << idle.count() << " s (kestoserver --idle-s " << options.idleTimeout.count() << ")\n";
  std::string farewell;
  try {
    farewell = peer->protocol->farewell(idle);
  } catch (const std::exception&) {
    farewell.clear();
  }
  // A peer that does not take its answers would not read a farewell either.
  if (!peer->outbox.empty()) {
    close(peer);
    return;
  }
  peer->closeAfterWrite = true;
  send(peer, farewell);
}

void Listener::Impl::grant(const PeerPtr& peer) {
  peer->waiting = false;
  peer->hasPlace = true;
  ++held;
  --pending;
  count();
  work(peer, true, {});
  acceptNext();
}

void Listener::Impl::refuse(const PeerPtr& peer, bool noWorker) {
  peer->waiting = false;
  bool closeAfter = false;
  std::string answer;
  try {
    answer = peer->protocol->refusal(peer->login, options.maxConnections, closeAfter);
  } catch (const std::exception&) {
    closeAfter = true;
  }
  peer->login.clear();
  std::cerr << "kestoserver: the " << peer->connection.name() << " was told \"too many connections\": ";
  if (noWorker)
    std::cerr << "no worker was free within its wait (" << ms(placeWait) << " ms)\n";
  else
    std::cerr << "each of the " << options.maxConnections << " places is held by a session\n";
  // It may ask why, and go.
  if (options.loginTimeout.count() > 0) peer->loginDeadline = Clock::now() + options.loginTimeout;
  peer->closeAfterWrite = closeAfter;
  send(peer, answer);
  if (!peer->closed) process(peer);
  acceptNext();  // it may give way to a newcomer now
}

// Runs the login (when `login`) or `first`, then the requests that follow within the
// linger time, on a worker; then the I/O thread has the connection again.
void Listener::Impl::work(const PeerPtr& peer, bool login, std::string_view first) {
  peer->busy = true;
  // Out of the event loop while a worker has it: its bytes wake the worker alone.
  std::error_code ignored;
  peer->socket.release(ignored);
  if (login) {
    peer->loginQueued = true;
    peer->loginClaimed = false;
  }
  armTimer(peer);
  auto job = [this, peer, login, first]() mutable {
    // The I/O thread has refused a login whose wait ran out before a worker was free.
    if (login && peer->loginClaimed.exchange(true)) return;
    Protocol::LoginResult result = Protocol::LoginResult::LoggedIn;
    bool keep = true;
    Connection& c = peer->connection;
    c.waitInReads(true);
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
        if (next.gone) keep = false;
        if (!next.message) break;
        keep = peer->protocol->serve(c, *next.message);
      }
    } catch (const std::exception& e) {
      std::cerr << "kestoserver: " << c.name() << " ended by error: " << e.what() << '\n';
      keep = false;
    }
    c.waitInReads(false);
    asio::post(io, [this, peer = std::move(peer), keep, result]() mutable { finish(peer, keep, result); });
  };
  if (!pool->submit(std::move(job))) finish(peer, false, Protocol::LoginResult::Close);
}

bool Listener::Impl::reclaim(const PeerPtr& peer) {
  peer->busy = false;
  peer->loginQueued = false;
  std::error_code ec;
  peer->socket.assign(asio::ip::tcp::v4(), peer->connection.nativeHandle(), ec);
  if (!ec) return true;
  ::close(peer->connection.nativeHandle());
  return false;
}

void Listener::Impl::withdrawLogin(const PeerPtr& peer) {
  if (!reclaim(peer) || !running) {
    close(peer);
    return;
  }
  peer->hasPlace = false;
  --held;
  ++pending;
  count();
  refuse(peer, true);
  rebalance();
}

void Listener::Impl::finish(const PeerPtr& peer, bool keep, Protocol::LoginResult result) {
  if (!reclaim(peer)) keep = false;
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
  // It may have ended the work that kept its place from a login waiting.
  if (!waiters.empty()) rebalance();
}

void Listener::Impl::close(const PeerPtr& peer) {
  if (peer->closed) return;
  peer->connection.shutdown();
  if (peer->busy) return;  // the worker sees it and hands the connection back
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
  if (running && protocol) pool->submit([protocol] {});
  protocol.reset();
  if (running) {
    rebalance();
    acceptNext();
  }
}

}  // namespace kesto::server::net
