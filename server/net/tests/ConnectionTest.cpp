/*
 * Checks that Connection::write delivers a head and a body whole and in order over a local socket
 * pair with a small send buffer, while a thread reads until end of stream. Also checks that write
 * reports failure once the reading end is closed.
 */
#include "net/Connection.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

using namespace kesto::server::net;
using namespace std::chrono_literals;

namespace {

// Both ends of a local stream socket; the writing end's buffer is small, so that a large
// message goes out in many partial sends.
struct SocketPair {
  int writer = -1;
  int reader = -1;
  SocketPair() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) throw std::runtime_error("socketpair failed");
    writer = fds[0];
    reader = fds[1];
    const int small = 4096;
    ::setsockopt(writer, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  }
  ~SocketPair() {
    if (writer >= 0) ::close(writer);
    if (reader >= 0) ::close(reader);
  }
  // Reads until the peer closes.
  std::string readAll() const {
    std::string out;
    char buffer[1500];
    for (;;) {
      const ssize_t n = ::read(reader, buffer, sizeof buffer);
      // A result of zero (end of stream) and a negative result (an error) both end the reading.
      if (n <= 0) return out;
      out.append(buffer, static_cast<std::size_t>(n));
    }
  }
};

std::string pattern(std::size_t n, char first) {
  std::string s(n, '\0');
  // The characters cycle through 23 values, so a lost, doubled or misplaced chunk changes the
  // content compared below.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(first + i % 23);
  return s;
}

}  // namespace

TEST(ConnectionWrite, HeadAndBodyArriveWholeAndInOrder) {
  struct Case {
    std::size_t head, body;
  };
  // The cases cover an empty head, an empty body, both empty, and a head larger than the send
  // buffer.
  for (const Case c : {Case{14, 600000}, Case{0, 300000}, Case{14, 0}, Case{70000, 5}, Case{0, 0}}) {
    SCOPED_TRACE(std::to_string(c.head) + " + " + std::to_string(c.body));
    SocketPair sockets;
    const std::string head = pattern(c.head, 'a'), body = pattern(c.body, 'A');
    std::string received;
    // The reader runs alongside the write, so the small buffer drains while it is being filled.
    std::thread reading([&] { received = sockets.readAll(); });
    Connection connection(sockets.writer, "test", 10s);
    const bool written = connection.write(head, body);
    ::shutdown(sockets.writer, SHUT_WR);
    reading.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(received.size(), head.size() + body.size());
    EXPECT_TRUE(received == head + body);
  }
}

TEST(ConnectionWrite, FailsWhenThePeerHasGone) {
  SocketPair sockets;
  ::close(sockets.reader);
  // Setting -1 tells the destructor that this end is already closed.
  sockets.reader = -1;
  Connection connection(sockets.writer, "test", 10s);
  EXPECT_FALSE(connection.write("header", pattern(100000, 'A')));
}
