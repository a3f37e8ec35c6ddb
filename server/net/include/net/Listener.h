// One TCP listener for both server protocols, bound to loopback unless told otherwise.
// One I/O thread accepts connections, reads their messages and keeps their deadlines; a
// connection without a session costs its socket and a small buffer. A login takes one of
// the places; logged-in sessions run their requests, one at a time each, on a bounded set
// of workers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "net/Connection.h"

namespace kesto::server::net {

struct NetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Workers beyond one per place: a session that ends rolls back on one.
inline constexpr std::size_t kSpareWorkers = 64;

struct ListenOptions {
  std::string bindAddress = "127.0.0.1";
  std::uint16_t port = 0;  // 0 = an ephemeral port; port() tells which
  // Places: sessions served at once. A place costs no thread: an idle session holds its
  // socket and its database connection only.
  std::size_t maxConnections = 1000;
  // Connections without a place held at once; further ones wait in the accept queue.
  // 0 = as many as places, at least 256.
  std::size_t maxPending = 0;
  // Workers that run the sessions' requests, at most. 0 = one per place (a login, a long
  // statement or one waiting for a lock never waits for another session's worker) and
  // kSpareWorkers more.
  std::size_t maxWorkers = 0;
  // A client whose message is not complete this long after its first byte is dropped.
  std::chrono::milliseconds stallTimeout = std::chrono::seconds(10);
  // A client that has not logged in this long after it came is dropped. A login that finds
  // every place held waits half as long for one.
  std::chrono::milliseconds loginTimeout = std::chrono::seconds(10);
  // When every place is held and a login waits, a session gives its place by the rule of
  // GiveWay.h: one that has run requests since its login (and holds no work, see
  // Protocol::holdsWork) after this idle, longer than a person's pause between calls.
  // 0 = sessions keep their places.
  std::chrono::seconds idleTimeout = std::chrono::seconds(60);
  // The same for a session that has run no request since its login (at most idleTimeout).
  std::chrono::milliseconds unusedIdleTimeout = std::chrono::seconds(2);
};

// A blocking socket connected to 127.0.0.1:port, or -1 (for clients and tests).
int dialLoopback(std::uint16_t port);

// Raises this process's soft limit of open files to the hard one (each place holds a socket,
// a crowd of clients as many).
void raiseOpenFileLimit();

// The text a client told that no place is free gets, in its protocol's form.
std::string tooManyConnectionsText(std::size_t maxConnections);
// The text a login gets that had a place but no worker to run it within its wait.
std::string serverBusyText(std::chrono::milliseconds wait);
// The text a session gets that gave its place to another client after `idle`.
std::string gaveWayText(std::chrono::seconds idle);

// What a protocol does with one connection's messages. greet() and refusal() run on the
// I/O thread and must not block; login() and serve() run on a worker, one at a time.
class Protocol {
 public:
  virtual ~Protocol() = default;

  // False closes the connection as soon as it is made.
  virtual bool admit() const { return true; }
  // The framing of this protocol's messages (see Framing); it may depend on the login.
  virtual std::size_t frameSize(std::string_view bytes) const = 0;

  struct Answer {
    enum Kind { Reply, Login, Close } kind = Reply;
    std::string bytes;  // for Reply: what to send (may be empty)
  };
  // A message of a connection that holds no place: answered here, or it is the login
  // (then it waits for a place and goes to login()), or the connection ends.
  virtual Answer greet(std::string_view message) = 0;

  enum class LoginResult { LoggedIn, Refused, Close };
  // With a place: opens the session and answers the login. Refused gives the place back
  // and leaves the connection waiting for its login.
  virtual LoginResult login(Connection& connection, std::string_view message) = 0;
  // One request of the session; false ends the connection.
  virtual bool serve(Connection& connection, std::string_view message) = 0;
  // The answer to a login refused for `why` (no place, no worker, in one line); `close`
  // ends the connection once it is sent.
  virtual std::string refusal(std::string_view message, const std::string& why, bool& close) = 0;
  // Whether the session holds work its client would lose with its place (an open
  // transaction, unsaved changes, a stream): such a session never gives its place away.
  // Asked on the I/O thread between requests.
  virtual bool holdsWork() const { return false; }
  // What a session that gives its place to a newcomer is sent before its connection ends,
  // after `idle` without a request.
  virtual std::string farewell(std::chrono::seconds /*idle*/) { return {}; }
};

using ProtocolFactory = std::function<std::unique_ptr<Protocol>()>;

class Listener {
 public:
  explicit Listener(ProtocolFactory factory);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // Binds, listens and starts serving; throws NetError when the address is not usable.
  void start(const ListenOptions& options = {});
  std::uint16_t port() const;
  bool running() const;
  // Closes the listening socket and every connection; joins the I/O thread and the workers.
  void stop();
  // Sessions holding a place now, and connections without one.
  std::size_t activeConnections() const;
  std::size_t pendingConnections() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kesto::server::net
