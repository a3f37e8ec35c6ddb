#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "ListenerImpl.h"
#include "net/Log.h"

namespace kesto::server::net {

PeerPtr Listener::Impl::giver(Clock::time_point now, Clock::time_point& lookAgain) {
  standings.clear();
  standingPeers.clear();
  for (const auto& p : peers) {
    if (!p->hasPlace || p->busy || p->closed || p->closeAfterWrite || p->connection.partial()) continue;
    standings.push_back({p->lastActive, p->used, p->protocol->holdsWork()});
    standingPeers.push_back(p);
  }
  const GiveWayChoice choice = chooseGiver(giveWayRule, standings, now);
  lookAgain = choice.lookAgain;
  PeerPtr chosen = choice.session ? standingPeers[*choice.session] : nullptr;
  standingPeers.clear();
  return chosen;
}

// Gives free places to the logins waiting, in their order; when none is free, a session
// gives its place by the rule of GiveWay.h.
void Listener::Impl::rebalance() {
  auto lookAgain = Clock::time_point::max();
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
    const PeerPtr idle = giver(Clock::now(), lookAgain);
    if (!idle) break;
    giveWay(idle);
    if (!idle->closed) break;  // its farewell is still on its way; the close rebalances
  }
  if (waiters.empty() || lookAgain == Clock::time_point::max()) return;
  placeTimer.expires_at(lookAgain);
  placeTimer.async_wait([this](std::error_code ec) {
    if (!ec) rebalance();
  });
}

void Listener::Impl::giveWay(const PeerPtr& peer) {
  const auto idle = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - peer->lastActive);
  logLine("the " + peer->connection.name() + " gave its place to a new client: idle for " +
          std::to_string(idle.count()) + " s" +
          (peer->used ? " after its requests (kestoserver --idle-s " +
                            std::to_string(options.idleTimeout.count()) + ")"
                      : " without a request since its login"));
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
  const std::string why =
      noWorker ? serverBusyText(placeWait) : tooManyConnectionsText(options.maxConnections);
  try {
    answer = peer->protocol->refusal(peer->login, why, closeAfter);
  } catch (const std::exception&) {
    closeAfter = true;
  }
  peer->login.clear();
  logLine("the " + peer->connection.name() + " was refused: " + why +
          (noWorker ? " (the logins ahead of it kept the " +
                          std::to_string(std::min(workers, kLoginWorkers)) + " workers for logins busy)"
                    : " (each place is held by a session that may not give it away yet)"));
  // It may ask why, and go.
  if (options.loginTimeout.count() > 0) peer->loginDeadline = Clock::now() + options.loginTimeout;
  peer->closeAfterWrite = closeAfter;
  send(peer, answer);
  if (!peer->closed) process(peer);
  acceptNext();  // it may give way to a newcomer now
}

// Runs the login (when `login`), or `first` and the requests that follow within the linger
// time, on a worker; then the I/O thread has the connection again.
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
    const bool served = !login;  // a request after the login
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
      // A login's worker is one of the few for logins: the requests after it go to a worker
      // of their own.
      while (keep && !login && c.isOpen()) {
        const auto next = c.awaitMessage(kLinger);
        if (next.gone) keep = false;
        if (!next.message) break;
        keep = peer->protocol->serve(c, *next.message);
      }
    } catch (const std::exception& e) {
      logLine(c.name() + " ended by error: " + e.what());
      keep = false;
    }
    c.waitInReads(false);
    asio::post(io, [this, peer = std::move(peer), keep, result, served]() mutable {
      finish(peer, keep, result, served);
    });
  };
  if (!pool->submit(std::move(job), login ? WorkerPool::Kind::Login : WorkerPool::Kind::Request))
    finish(peer, false, Protocol::LoginResult::Close, false);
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

void Listener::Impl::finish(const PeerPtr& peer, bool keep, Protocol::LoginResult result, bool served) {
  if (!reclaim(peer)) keep = false;
  if (served) peer->used = true;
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
