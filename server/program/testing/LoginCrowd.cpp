/*
 * Builds the raw login bytes for both server ports and drives crowds of loopback sockets with
 * them. LoginCrowd sends every login in its constructor. awaitAnswers then polls the non-blocking
 * sockets and gathers each peer's bytes until answered() sees a whole reply. served() judges those
 * gathered bytes, so it means something only after awaitAnswers. ReturningCrowd owns a thread that
 * drains its sockets and redials any the server closed, counting each redial. Its destructor stops
 * and joins that thread before closing the sockets.
 */
#include "LoginCrowd.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "mlink/Frame.h"
#include "mlink/MLink.h"
#include "net/Listener.h"

#include <listvalue/ListValue.h>
#include <odbclink/Handshake.h>
#include <odbclink/MessageHeader.h>
#include <odbclink/Protocol.h>

namespace kesto::testing {

namespace {

namespace protocol = kesto::odbc::protocol;
using Clock = std::chrono::steady_clock;

// The result is the header followed by the body, so its length is kHeaderSize + body.size().
std::string odbcRequest(std::string_view letters, std::uint32_t sequence, const std::string& body) {
  protocol::MessageHeader header{static_cast<std::uint32_t>(body.size()), sequence, 0, {}};
  header.setLetters(letters);
  std::string message(protocol::kHeaderSize, '\0');
  protocol::writeHeader(header, message.data());
  return message + body;
}

std::u16string scrambled(const std::u16string& s) {
  std::u16string out(s.size(), u'\0');
  protocol::scrambleCredential(s.data(), out.data(), s.size());
  return out;
}

// Reads four bytes little-endian: 10 00 00 00 at `at` gives 16. The caller must make sure four
// bytes are there.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

bool objectCommand(MLink& link, MMsg& m, const std::string& text) {
  m.InitMessage();
  m.Buffer[mlink::kPosCode] = 17;
  m.Buffer[mlink::kPosType] = mlink::Request;
  m.Buffer[mlink::kPosKind] = mlink::CommandText;
  m.AppendDataToMessage("Ferrix", 6);
  m.AppendDataToMessage(text.data(), static_cast<short>(text.size()));
  return link.Send(&m, 30000) > 0 && mlink::getU16(m.Buffer + mlink::kPosTrailing) == 0;
}

// The same command text objectCommand sends, built as a standalone frame with tcpFrame's prefix,
// for raw sockets.
std::string objectLoginFrame() {
  std::string m = mlink::makeHeader(17, mlink::Request, mlink::CommandText);
  mlink::appendItem(m, "Ferrix");
  mlink::appendItem(m, "=$ZBITGET($ZVERSION(0),1)");
  return mlink::tcpFrame(m);
}

// The handshake (sequence 1) and the login (sequence 2) are joined, so one send delivers both. The
// login body is a list of 16-bit texts, two of them scrambled, plus one 8-bit text of twelve zero
// bytes.
std::string odbcLoginFrames() {
  listvalue::ListWriter w;
  w.text16(u"FERRIX");
  w.text16(scrambled(u"DEMO"));
  w.text16(scrambled(u"demo"));
  w.text16(u"crowd");
  w.text16(u"host");
  w.text16(u"crowd");
  w.text8(std::string(12, '\0'));
  w.text16(u"127.0.0.1");
  return odbcRequest("HS", 1, protocol::encodeHandshakeRequest(protocol::kProtocolWord)) +
         odbcRequest("CN", 2, w.take());
}

LoginCrowd::LoginCrowd(std::uint16_t port, Kind kind, int count) : kind_(kind) {
  // Raising the descriptor limit first lets a large crowd be opened in one process.
  server::net::raiseOpenFileLimit();
  const std::string login = kind == Object ? objectLoginFrame() : odbcLoginFrames();
  peers_.resize(static_cast<std::size_t>(count));
  for (auto& p : peers_) {
    p.connected = Clock::now();
    p.fd = server::net::dialLoopback(port);
    // A failed dial leaves fd at -1: that peer is never polled, and its took stays at -1.
    if (p.fd < 0) continue;
    ::send(p.fd, login.data(), login.size(), MSG_NOSIGNAL);
    ::fcntl(p.fd, F_SETFL, ::fcntl(p.fd, F_GETFL) | O_NONBLOCK);
  }
}

LoginCrowd::~LoginCrowd() {
  for (const auto& p : peers_)
    if (p.fd >= 0) ::close(p.fd);
}

// The object port answers with one framed message; the ODBC port with the handshake's
// reply and then the login's.
bool LoginCrowd::answered(const Peer& p) const {
  const std::string& r = p.received;
  // An object reply is a 4-byte length plus that many bytes: a length of 64 needs 68 bytes. An
  // ODBC answer is two messages, each a header whose first four bytes give its body length. With
  // bodies of 4 and 10, that needs 2 * kHeaderSize + 14 bytes.
  if (kind_ == Object) return r.size() >= 4 && r.size() >= 4 + std::size_t{le32(r, 0)};
  std::size_t at = 0;
  for (int reply = 0; reply < 2; ++reply) {
    if (r.size() < at + protocol::kHeaderSize) return false;
    at += protocol::kHeaderSize + le32(r, at);
  }
  return r.size() >= at;
}

std::vector<std::chrono::milliseconds> LoginCrowd::awaitAnswers(std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  std::vector<pollfd> waiting;
  std::vector<Peer*> of;
  for (;;) {
    waiting.clear();
    of.clear();
    for (auto& p : peers_)
      if (p.fd >= 0 && !p.answered) {
        waiting.push_back({p.fd, POLLIN, 0});
        of.push_back(&p);
      }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    // The poll waits at most 100 ms, so the deadline is checked often even while no peer speaks.
    if (waiting.empty() || left.count() <= 0) break;
    if (::poll(waiting.data(), waiting.size(), static_cast<int>(std::min<long long>(left.count(), 100))) < 0)
      break;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      // Any event, hang-up and error included, leads to a recv. An end (n == 0) closes the peer
      // only when its reply is still incomplete, while a failed recv keeps it polled.
      if (!waiting[i].revents) continue;
      Peer& p = *of[i];
      std::array<char, 4096> buffer{};
      const ssize_t n = ::recv(p.fd, buffer.data(), buffer.size(), 0);
      if (n > 0) p.received.append(buffer.data(), static_cast<std::size_t>(n));
      if (answered(p)) {
        p.answered = true;
        p.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - p.connected);
      } else if (n == 0) {
        ::close(p.fd);
        p.fd = -1;
      }
    }
  }
  std::vector<std::chrono::milliseconds> took;
  // Results keep the order of the peers, and unanswered ones keep -1 ms.
  for (const auto& p : peers_) took.push_back(p.took);
  return took;
}

// The object port's answer has the status "1" and no trailing message; the ODBC login's
// reply has the return code 0.
bool LoginCrowd::served(const Peer& p) const {
  if (!p.answered) return false;
  const std::string& r = p.received;
  if (kind_ == Object)
    return mlink::getU16(r.data() + 4 + mlink::kPosTrailing) == 0 && r.size() > 4 + 60 &&
           r.compare(4 + 56, 3,
                     std::string("\x01\0"
                                 "1",
                                 3)) == 0;
  // The login's reply header starts after the handshake reply, at kHeaderSize plus that reply's
  // body length.
  const std::size_t login = protocol::kHeaderSize + le32(r, 0);
  return protocol::readHeader(r.data() + login).returnCode() == 0;
}

ReturningCrowd::ReturningCrowd(std::uint16_t port, LoginCrowd::Kind kind, int count)
    : port_(port), login_(kind == LoginCrowd::Object ? objectLoginFrame() : odbcLoginFrames()) {
  // These sockets stay blocking; the thread reads them with MSG_DONTWAIT.
  server::net::raiseOpenFileLimit();
  fds_.assign(static_cast<std::size_t>(count), -1);
  for (int& fd : fds_) connect(fd);
  thread_ = std::thread([this] {
    std::array<char, 4096> buffer{};
    while (!stop_) {
      for (int& fd : fds_) {
        // Answers and farewells are read and passed over; an end is a drop.
        ssize_t n = 0;
        // Drains everything waiting on the socket. The loop ends on n == 0 (closed by the server)
        // or on -1 with errno set.
        while (fd >= 0 && (n = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT)) > 0) {}
        // EAGAIN means the socket is open with nothing to read. A failed dial (fd -1) is also
        // retried on each sweep, and each try counts as a return.
        if (fd < 0 || n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
          if (fd >= 0) ::close(fd);
          connect(fd);
          ++returns_;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
}

ReturningCrowd::~ReturningCrowd() {
  // The thread checks stop_ only between sweeps, so the join can wait up to one sweep and its 20
  // ms pause.
  stop_ = true;
  thread_.join();
  for (const int fd : fds_)
    if (fd >= 0) ::close(fd);
}

// connect is const because it writes only through the reference into fds_.
void ReturningCrowd::connect(int& fd) const {
  fd = server::net::dialLoopback(port_);
  if (fd >= 0) ::send(fd, login_.data(), login_.size(), MSG_NOSIGNAL);
}

// Counts the peers whose replies show a session. It is meaningful only after awaitAnswers.
int LoginCrowd::served() const {
  return static_cast<int>(
      std::count_if(peers_.begin(), peers_.end(), [&](const Peer& p) { return served(p); }));
}

}  // namespace kesto::testing
