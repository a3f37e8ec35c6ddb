// Raw peers of a kestoserver that do what any program on the machine may do without
// credentials: log in with the object client's first request (or the ODBC handshake and
// login of the demo user), read the answer and stay idle, holding a place each.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class MLink;
class MMsg;

namespace kesto::testing {

// Sends a command text of the object protocol on `link`; true when it was answered on the
// session, without a trailing message (a refusal or a farewell has one).
bool objectCommand(MLink& link, MMsg& m, const std::string& text);

// The object client's first request (the multibyte query) with the link's length prefix.
std::string objectLoginFrame();
// The ODBC handshake and the login of the demo user, one after the other.
std::string odbcLoginFrames();

// Logins sent on many connections at once, answered or not.
class LoginCrowd {
 public:
  enum Kind { Object, Odbc };
  // Connects `count` peers to `port` and sends each its login.
  LoginCrowd(std::uint16_t port, Kind kind, int count);
  ~LoginCrowd();
  LoginCrowd(const LoginCrowd&) = delete;
  LoginCrowd& operator=(const LoginCrowd&) = delete;

  // Reads until every peer has its login answer (served or refused) or `limit` has passed;
  // the time from each peer's connect to its answer, in the order of the peers (a negative
  // duration for a peer without an answer).
  std::vector<std::chrono::milliseconds> awaitAnswers(std::chrono::milliseconds limit);
  // How many were answered with a session (not refused).
  int served() const;

 private:
  struct Peer {
    int fd = -1;
    std::chrono::steady_clock::time_point connected;
    std::string received;
    bool answered = false;
    std::chrono::milliseconds took{-1};
  };
  bool answered(const Peer& p) const;
  bool served(const Peer& p) const;

  Kind kind_;
  std::vector<Peer> peers_;
};

// Peers that log in, stay idle and log in again as soon as the server drops them (a few
// times a tenth of a second they look), on one port, until they are destroyed.
class ReturningCrowd {
 public:
  ReturningCrowd(std::uint16_t port, LoginCrowd::Kind kind, int count);
  ~ReturningCrowd();
  ReturningCrowd(const ReturningCrowd&) = delete;
  ReturningCrowd& operator=(const ReturningCrowd&) = delete;

  // Logins sent again after a drop.
  long returns() const { return returns_; }

 private:
  void connect(int& fd) const;

  std::uint16_t port_;
  std::string login_;
  std::vector<int> fds_;
  std::atomic<long> returns_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kesto::testing
