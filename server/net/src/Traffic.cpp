/*
 * Runs each connection's traffic on the I/O thread. A read wait fills the connection's buffer, and
 * process takes the complete messages: it hands a session's message to a worker, greets a client
 * without a place, or queues its login for a place. send pushes answers out at once and keeps what
 * the socket refuses in the outbox for a write wait. While the outbox holds bytes, reading and
 * processing pause, and the write wait resumes them once it empties. One timer per peer holds its
 * earliest deadline; armTimer recomputes it after each change of state, and deadline acts on
 * whichever one has passed.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "ListenerImpl.h"
#include "net/Log.h"

namespace kesto::server::net {

void Listener::Impl::armRead(const PeerPtr& peer) {
  // Only one read wait runs at a time. None is armed while a worker owns the socket, a login waits
  // for a place, or answers are still queued, so a client that does not take its answers is not
  // read further.
  if (peer->closed || peer->busy || peer->waiting || peer->readArmed || !peer->outbox.empty()) return;
  peer->readArmed = true;
  peer->socket.async_wait(asio::socket_base::wait_read, [this, peer](std::error_code ec) {
    peer->readArmed = false;
    if (ec || peer->closed) return;
    std::string why;
    if (!peer->connection.receive(why)) {
      close(peer);
      return;
    }
    // Only a session with a place counts as active here, since lastActive is what the give-way
    // rule reads.
    if (peer->hasPlace) peer->lastActive = Clock::now();
    process(peer);
  });
}

// Answers or hands on the complete messages received, then reads on.
void Listener::Impl::process(const PeerPtr& peer) {
  while (!peer->closed && !peer->busy && !peer->waiting && peer->outbox.empty()) {
    const auto message = peer->connection.takeMessage();
    if (!message) break;
    // A session's message goes to a worker, which then owns the peer, so the loop must stop here
    // instead of taking more messages.
    if (peer->hasPlace) {
      work(peer, false, *message);
      return;
    }
    Protocol::Answer answer;
    try {
      answer = peer->protocol->greet(*message);
    } catch (const std::exception& e) {
      logLine(peer->connection.name() + " ended by error: " + e.what());
      close(peer);
      return;
    }
    // A login is not answered here: the message is kept until a place is granted, and rebalance
    // may grant one at once.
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
  if (peer->closed || peer->busy) return;
  if (!peer->connection.partial()) peer->connection.trim();
  armRead(peer);
  armTimer(peer);
}

void Listener::Impl::send(const PeerPtr& peer, std::string_view bytes) {
  // Sending straight away only when nothing is queued keeps answers in order; otherwise the bytes
  // go into the outbox behind the earlier ones.
  if (peer->outbox.empty()) {
    peer->writeStart = Clock::now();
    if (!sendSome(peer, bytes)) return;
  }
  peer->outbox.append(bytes);
  flushed(peer);
}

// Sends what the socket takes now; false (and the connection closed) on a failure.
bool Listener::Impl::sendSome(const PeerPtr& peer, std::string_view& bytes) {
  while (!bytes.empty()) {
    // MSG_DONTWAIT keeps the I/O thread from blocking, and MSG_NOSIGNAL turns a vanished peer into
    // an error result instead of a signal.
    const ssize_t n =
        ::send(peer->socket.native_handle(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      // Each piece sent restarts writeStart, so the stall deadline measures time without progress,
      // not the time the whole answer takes.
      peer->writeStart = Clock::now();
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      // Any other result, including a return of 0, closes the peer.
      close(peer);
      return false;
    }
  }
  return true;
}

// With the outbox empty: closes when asked to, else goes on; else waits to write more.
void Listener::Impl::flushed(const PeerPtr& peer) {
  if (peer->outbox.empty()) {
    if (peer->closeAfterWrite) close(peer);
    return;
  }
  if (peer->writeArmed) return;
  peer->writeArmed = true;
  armTimer(peer);
  peer->socket.async_wait(asio::socket_base::wait_write, [this, peer](std::error_code ec) {
    peer->writeArmed = false;
    if (ec || peer->closed) return;
    std::string_view rest(peer->outbox);
    if (!sendSome(peer, rest)) return;
    // Drops the part just sent: if the outbox held 10000 bytes and 4000 went out, rest keeps 6000
    // and the first 4000 are erased.
    peer->outbox.erase(0, peer->outbox.size() - rest.size());
    flushed(peer);
    // Processing paused while answers were queued; this resumes with the messages already
    // buffered.
    if (!peer->closed && peer->outbox.empty()) process(peer);
  });
}

void Listener::Impl::armTimer(const PeerPtr& peer) {
  // Every call bumps the generation, so a wait from an earlier arm that still completes is ignored
  // in the handler below.
  const std::uint64_t generation = ++peer->timerGeneration;
  // A worker running requests gets no deadline from here, but a queued login keeps its wait for a
  // worker.
  if (peer->closed || (peer->busy && !peer->loginQueued)) {
    peer->timer.cancel();
    return;
  }
  auto until = Clock::time_point::max();
  if (peer->waiting || peer->busy) {
    until = peer->waitDeadline;
  } else {
    if (!peer->hasPlace) until = peer->loginDeadline;
    // Takes the earliest of the deadlines that apply. For example, a peer without a place whose
    // login deadline is t+30 s, with a message begun at t and a stall timeout of 5000 ms, fires at
    // t+5 s.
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
    if (ec || peer->closed || generation != peer->timerGeneration) return;
    deadline(peer);
  });
}

void Listener::Impl::deadline(const PeerPtr& peer) {
  const auto now = Clock::now();
  if (peer->busy) {
    // The exchange decides between this thread and the worker: only the one that first sets
    // loginClaimed acts, so a login is never both run and withdrawn.
    if (peer->loginQueued && now >= peer->waitDeadline && !peer->loginClaimed.exchange(true))
      withdrawLogin(peer);
    return;
  }
  const auto& name = peer->connection.name();
  if (peer->waiting) {
    if (now >= peer->waitDeadline)
      refuse(peer);
    else
      armTimer(peer);
    return;
  }
  if (!peer->hasPlace && now >= peer->loginDeadline) {
    logLine("dropped the " + name + ": not logged in after " + std::to_string(options.loginTimeout.count()) +
            " ms");
  } else if (peer->connection.partial() && options.stallTimeout.count() > 0 &&
             now >= peer->connection.messageStart() + options.stallTimeout) {
    logLine("dropped the " + name + ": a message was not complete " +
            std::to_string(options.stallTimeout.count()) + " ms after it began");
  } else if (!peer->outbox.empty() && options.stallTimeout.count() > 0 &&
             now >= peer->writeStart + options.stallTimeout) {
    logLine("dropped the " + name + ": it took no answer for " +
            std::to_string(options.stallTimeout.count()) + " ms");
  } else {
    // No deadline is due yet, as when a message has completed since the timer was set, so the
    // timer is set again.
    armTimer(peer);
    return;
  }
  close(peer);
}

}  // namespace kesto::server::net
