#include "ReconnectFlood.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <tuple>

#include "net/Listener.h"

#include <odbclink/MessageHeader.h>

namespace kesto::testing {

namespace {

// The length prefix and header of an object request announcing 4000 bytes, and its item
// of the namespace; an ODBC handshake header announcing 4000 bytes and a few of them.
const std::string kHalfObject =
    std::string("\xa0\x0f\0\0", 4) + std::string(56, '\0') + std::string("\x06\0", 2) + "Ferrix";
std::string odbcHeader(std::uint32_t bodyLength) {
  odbc::protocol::MessageHeader header{bodyLength, 1, 0, {}};
  header.setLetters("HS");
  std::string bytes(odbc::protocol::kHeaderSize, '\0');
  odbc::protocol::writeHeader(header, bytes.data());
  return bytes;
}
const std::string kHalfOdbc = odbcHeader(4000) + std::string(6, '\0');
// A length no object message may have; an ODBC body of 64 MiB before the login.
const std::string kBadObject("\0\0\0\x01", 4);
const std::string kBadOdbc = odbcHeader(64u << 20);

}  // namespace

ReconnectFlood::ReconnectFlood(const KestoServerProcess& server, int perPort) : server_(server) {
  for (const auto& [port, half, bad] : {std::tuple{server.objectPort(), kHalfObject, kBadObject},
                                        std::tuple{server.odbcPort(), kHalfOdbc, kBadOdbc}})
    for (int i = 0; i < perPort; ++i)
      peers_.push_back({port, i % 3 == 0 ? std::string() : i % 3 == 1 ? half : bad});
  for (auto& p : peers_) connect(p);
  thread_ = std::thread([this] {
    while (!stop_) {
      for (auto& p : peers_) {
        char probe = 0;
        const ssize_t n = p.fd < 0 ? 0 : ::recv(p.fd, &probe, 1, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
          if (p.fd >= 0) ::close(p.fd);
          connect(p);
          ++reconnects_;
        }
      }
      maxThreads_ = std::max(maxThreads_.load(), server_.threads());
      maxResidentKiB_ = std::max(maxResidentKiB_.load(), server_.residentKiB());
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
}

ReconnectFlood::~ReconnectFlood() {
  stop_ = true;
  thread_.join();
  for (const auto& p : peers_)
    if (p.fd >= 0) ::close(p.fd);
}

void ReconnectFlood::connect(Peer& p) {
  p.fd = server::net::dialLoopback(p.port);
  if (p.fd >= 0 && !p.request.empty()) ::send(p.fd, p.request.data(), p.request.size(), MSG_NOSIGNAL);
}

}  // namespace kesto::testing
