// A client's socket as its protocol sees it: the bytes received so far, cut into messages
// by the protocol's framing, and bounded writes. The listener's I/O thread owns it while the
// client has no request running; a worker owns it while one runs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kesto::server::net {

// The length of the message at the front of `bytes` (its header included): 0 while its
// header is incomplete, kBadFrame when the header is out of the protocol's bounds.
inline constexpr std::size_t kBadFrame = static_cast<std::size_t>(-1);
using Framing = std::function<std::size_t(std::string_view bytes)>;

class Connection {
 public:
  using Clock = std::chrono::steady_clock;

  Connection(int fd, std::string name, std::chrono::milliseconds stallTimeout);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The protocol's framing.
  void setFraming(Framing framing) { framing_ = std::move(framing); }

  // Reads what the socket holds now, without waiting. False at the peer's end, on an error
  // or when the front message is out of bounds (`why` tells which).
  bool receive(std::string& why);
  // The same, waiting up to `wait` in the read when nothing is there.
  bool receive(std::string& why, std::chrono::milliseconds wait);
  // The front message when it is complete: taken off, valid until the next receive or take.
  std::optional<std::string_view> takeMessage();
  bool bad() const { return bad_; }
  // Bytes of a message not complete yet, and when its first byte came.
  bool partial() const { return end_ > start_; }
  Clock::time_point messageStart() const { return messageStart_; }

  // Worker side. The next message, waiting for it while bytes keep coming within `linger`
  // of each other, never past a begun message's deadline. No message (and `gone` false)
  // when none came in time; `gone` at the peer's end, on an error or a bad frame.
  struct Awaited {
    std::optional<std::string_view> message;
    bool gone = false;
  };
  Awaited awaitMessage(std::chrono::milliseconds linger);
  // While a worker has the connection: its waits for a message wait in the read itself.
  void waitInReads(bool on);
  // Writes all bytes; a peer that takes none of them for the stall timeout is given up.
  bool write(std::string_view bytes);
  // The same for a message in two pieces (a header and its body), sent as one without
  // copying them together.
  bool write(std::string_view head, std::string_view body);
  // Up to out.size() bytes that follow the message being served, from what was received
  // and what waits in the socket; never blocks, takes nothing.
  std::size_t peekNext(std::span<char> out) const;
  // True when the peer has closed its side or the link failed; never blocks.
  bool peerGone() const;

  // Ends the link: blocked reads and writes of a worker return, later ones fail.
  void shutdown();
  bool isOpen() const { return open_.load(); }
  int nativeHandle() const { return fd_; }
  const std::string& name() const { return name_; }
  std::chrono::milliseconds stallTimeout() const { return stallTimeout_; }

  // Gives back a large receive buffer once it is empty: an idle client keeps none.
  void trim();

 private:
  bool wait(short events, std::chrono::milliseconds timeout) const;
  // Sets the receive timeout of reads that wait (only when it changes); false when they cannot.
  bool readTimeout(std::chrono::milliseconds timeout);
  std::size_t frontSize();

  int fd_;
  std::string name_;
  std::chrono::milliseconds stallTimeout_;
  Framing framing_;
  std::unique_ptr<char[]> rx_;
  std::size_t capacity_ = 0;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  Clock::time_point messageStart_{};
  bool bad_ = false;
  bool readsWait_ = false;  // the socket is in blocking mode (waitInReads)
  std::chrono::milliseconds readTimeout_{-1};
  std::atomic<bool> open_{true};
};

}  // namespace kesto::server::net
