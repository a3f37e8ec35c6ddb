/*
 * Keeps a client's received bytes in one buffer, with start_ and end_ marking what is not yet
 * taken, and cuts messages off its front by the protocol's framing. receive appends what the
 * socket holds, compacting or growing a full buffer first. takeMessage hands out a view into that
 * buffer, which a later receive may move. awaitMessage loops take and receive against a deadline,
 * write pushes two pieces with sendmsg and polls for writability between tries, and shutdown
 * clears open_, after which writes fail.
 */
#include "net/Connection.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/time.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace kesto::server::net {

namespace {

// Where a receive buffer starts; it doubles as bytes arrive, up to the front message's size.
constexpr std::size_t kInitialCapacity = 2048;

// Converts a timeout for poll, capped at 2^30 ms so it fits an int; zero or less gives 0, a poll
// that returns at once.
int pollMs(std::chrono::milliseconds timeout) {
  if (timeout.count() <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>(timeout.count(), 1 << 30));
}

}  // namespace

Connection::Connection(int fd, std::string name, std::chrono::milliseconds stallTimeout)
    : fd_(fd), name_(std::move(name)), stallTimeout_(stallTimeout) {
  const int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

void Connection::waitInReads(bool on) {
  // Reads that wait for the next message then wait in recv itself, with a receive timeout:
  // one call a message instead of poll and recv. Every other call says MSG_DONTWAIT, so the
  // event loop, which makes the socket non-blocking again when it has it, is not disturbed.
  int nonBlocking = 0;
  // Clearing FIONBIO makes the socket blocking; readsWait_ is set only when that succeeded, so a
  // failed ioctl keeps every read from waiting.
  readsWait_ = on && ::ioctl(fd_, FIONBIO, &nonBlocking) == 0;
}

// Sets SO_RCVTIMEO only in blocking mode and only when the value changes: 1500 ms becomes 1 s and
// 500000 µs.
bool Connection::readTimeout(std::chrono::milliseconds timeout) {
  if (!readsWait_) return false;
  if (timeout == readTimeout_) return true;
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>(timeout.count() % 1000 * 1000);
  if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) return false;
  readTimeout_ = timeout;
  return true;
}

std::size_t Connection::frontSize() {
  // A bad frame sets bad_, which stays set and fails every later receive.
  if (start_ == end_ || !framing_) return 0;
  const std::size_t n = framing_(std::string_view(rx_.get() + start_, end_ - start_));
  if (n == kBadFrame) bad_ = true;
  return n;
}

bool Connection::receive(std::string& why) { return receive(why, std::chrono::milliseconds(0)); }

bool Connection::receive(std::string& why, std::chrono::milliseconds wait) {
  if (bad_) {
    why = "its message is out of bounds";
    return false;
  }
  // A full buffer first slides its bytes to the front when the front message's size is unknown or
  // would not fit past start_, and grows only if it is still full.
  if (end_ == capacity_) {
    const std::size_t have = end_ - start_;
    const std::size_t front = frontSize();
    if (bad_) {
      why = "its message is out of bounds";
      return false;
    }
    if (start_ > 0 && (front == 0 || start_ + front > capacity_)) {
      std::memmove(rx_.get(), rx_.get() + start_, have);
      start_ = 0;
      end_ = have;
    }
    if (end_ == capacity_) {
      // Never ahead of the bytes that came: at most twice what is there, at most the message.
      std::size_t grown = std::max(kInitialCapacity, capacity_ * 2);
      // With a known front size, the new capacity stops at that size but always leaves room for
      // one more byte: a full 2048-byte buffer whose message needs 3000 grows to 3000, not 4096.
      if (front > have) grown = std::min(grown, std::max(front, have + 1));
      std::unique_ptr<char[]> bigger(new char[grown]);
      if (have) std::memcpy(bigger.get(), rx_.get() + start_, have);
      rx_ = std::move(bigger);
      capacity_ = grown;
      start_ = 0;
      end_ = have;
    }
  }
  const int flags = wait.count() > 0 && readTimeout(wait) ? 0 : MSG_DONTWAIT;
  for (;;) {
    const ssize_t n = ::recv(fd_, rx_.get() + end_, capacity_ - end_, flags);
    if (n > 0) {
      if (start_ == end_) messageStart_ = Clock::now();
      end_ += static_cast<std::size_t>(n);
      // Run here so that a header out of bounds is seen as soon as it arrives, not only once the
      // whole message has come.
      frontSize();
      if (bad_) {
        why = "its message is out of bounds";
        return false;
      }
      return true;
    }
    if (n == 0) {
      why = "the peer closed";
      return false;
    }
    if (errno == EINTR) continue;
    // Nothing to read now, or the receive timeout ran out: success with no new bytes, which
    // awaitMessage detects by the unchanged count.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
    why = std::strerror(errno);
    return false;
  }
}

std::optional<std::string_view> Connection::takeMessage() {
  const std::size_t n = frontSize();
  if (n == 0 || bad_ || end_ - start_ < n) return std::nullopt;
  const std::string_view message(rx_.get() + start_, n);
  start_ += n;
  if (start_ == end_)
    start_ = end_ = 0;  // the bytes stay where they are until the next receive
  else
    messageStart_ = Clock::now();  // the next message came with this one: its time starts now
  return message;
}

Connection::Awaited Connection::awaitMessage(std::chrono::milliseconds linger) {
  Awaited result;
  for (;;) {
    if (auto m = takeMessage()) {
      result.message = m;
      return result;
    }
    if (bad_ || !isOpen()) {
      result.gone = true;
      return result;
    }
    // The deadline is linger from now, but never past a begun message's stall deadline: with
    // linger 500 ms and a message begun 9.8 s ago under a 10 s stall timeout, 200 ms are left.
    auto until = Clock::now() + linger;
    if (partial() && stallTimeout_.count() > 0) until = std::min(until, messageStart_ + stallTimeout_);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    // Without blocking reads, the wait happens in poll first; a timeout there returns no message
    // and not gone.
    if (left.count() <= 0 || (!readsWait_ && !wait(POLLIN, left))) return result;
    std::string why;
    const std::size_t had = end_ - start_;
    if (!receive(why, left)) {
      result.gone = true;
      return result;
    }
    if (readsWait_ && end_ - start_ == had) return result;  // nothing came in time
  }
}

bool Connection::wait(short events, std::chrono::milliseconds timeout) const {
  const int ms = timeout.count() > 0 ? pollMs(timeout) : -1;
  for (;;) {
    pollfd p{fd_, events, 0};
    const int r = ::poll(&p, 1, ms);
    if (r > 0) return true;  // readiness, or an error the next call reports
    if (r == 0 || errno != EINTR) return false;
  }
}

bool Connection::write(std::string_view bytes) { return write(bytes, {}); }

bool Connection::write(std::string_view head, std::string_view body) {
  std::array<iovec, 2> pieces{iovec{const_cast<char*>(head.data()), head.size()},
                              iovec{const_cast<char*>(body.data()), body.size()}};
  std::span<iovec> left(pieces);
  // Drops the pieces fully sent and moves into the one partly sent: with a 10-byte head and a
  // 100-byte body, 25 bytes sent leave 85 bytes from offset 15 of the body.
  const auto drop = [&](std::size_t sent) {
    while (!left.empty() && sent >= left.front().iov_len) {
      sent -= left.front().iov_len;
      left = left.subspan(1);
    }
    if (!left.empty()) {
      left.front().iov_base = static_cast<char*>(left.front().iov_base) + sent;
      left.front().iov_len -= sent;
    }
  };
  drop(0);  // empty pieces
  while (!left.empty()) {
    if (!isOpen()) return false;
    msghdr message{};
    message.msg_iov = left.data();
    message.msg_iovlen = left.size();
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE.
    const ssize_t n = ::sendmsg(fd_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      drop(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A peer that takes nothing for the stall timeout is gone for us.
      if (!wait(POLLOUT, stallTimeout_)) return false;
    } else {
      return false;
    }
  }
  return true;
}

std::size_t Connection::peekNext(std::span<char> out) const {
  // Bytes after start_ are those not yet taken, so they follow the served message; the rest are
  // peeked from the socket, which keeps them, and a failed peek adds none.
  const std::size_t buffered = std::min(out.size(), end_ - start_);
  if (buffered) std::memcpy(out.data(), rx_.get() + start_, buffered);
  if (buffered == out.size()) return buffered;
  const ssize_t n = ::recv(fd_, out.data() + buffered, out.size() - buffered, MSG_PEEK | MSG_DONTWAIT);
  return buffered + (n > 0 ? static_cast<std::size_t>(n) : 0);
}

bool Connection::peerGone() const {
  pollfd p{fd_, POLLRDHUP, 0};
  return !isOpen() || (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)));
}

void Connection::shutdown() {
  // exchange lets only the first call shut the socket; SHUT_RDWR wakes reads and writes blocked in
  // other threads, and the descriptor stays open.
  if (open_.exchange(false)) ::shutdown(fd_, SHUT_RDWR);
}

void Connection::trim() {
  // Only an empty buffer is freed; the next receive then starts again at 2048 bytes, since a
  // capacity of 0 counts as full.
  if (start_ == end_) {
    rx_.reset();
    capacity_ = start_ = end_ = 0;
  }
}

}  // namespace kesto::server::net
