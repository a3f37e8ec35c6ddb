// The ODBC protocol's messages on a socket: a request is its header and body, a reply is
// written whole.
#pragma once

#include <odbc/Link.h>

#include <net/Connection.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace kesto::server::odbc {

// The size of the request at the front of `bytes`: 0 while its header is incomplete, the
// header alone when it announces a body beyond `limit` (see takeRequest).
std::size_t requestSize(std::string_view bytes, std::size_t limit);
// The request of a message that requestSize() cut; TooLarge when only its header came.
ReadResult takeRequest(std::string_view message, Request& out);

// A reply with its header.
std::string replyMessage(const Request& request, std::uint16_t returnCode, const std::string& body);

// A session's link over a client's socket. Replies go to the socket while a worker serves
// the connection (attach), else they are kept for the I/O thread to send (take).
class SocketLink : public Link {
 public:
  ReadResult read(Request&) override { return ReadResult::Closed; }
  bool write(const Request& request, std::uint16_t returnCode, const std::string& body) override;
  bool stopRequested(std::uint32_t runningStatement) override;

  void attach(net::Connection* connection) { connection_ = connection; }
  std::string take() { return std::move(kept_); }

 private:
  net::Connection* connection_ = nullptr;
  std::string kept_;
};

}  // namespace kesto::server::odbc
