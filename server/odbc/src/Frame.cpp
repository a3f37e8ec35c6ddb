/*
 * Converts between the protocol's wire header and Request and frames whole messages. requestSize
 * and takeRequest cut one request out of received bytes. A body announced beyond the limit is not
 * counted, so takeRequest sees a length mismatch and reports TooLarge. SocketLink writes replies
 * to an attached connection or keeps them for take(), and peeks for a cancel of the running
 * statement.
 */
#include "Frame.h"

#include <odbclink/MessageHeader.h>

#include <array>

namespace kesto::server::odbc {

namespace protocol = kesto::odbc::protocol;

// Returns the announced body length for the caller to check.
std::uint32_t decodeRequestHeader(const char* header, Request& out) {
  const protocol::MessageHeader h = protocol::readHeader(header);
  out.sequence = h.sequence;
  out.statement = h.statement;
  out.code.assign(h.letters());
  return h.bodyLength;
}

void encodeReplyHeader(char* header, std::uint32_t bodyLength, const Request& request,
                       std::uint16_t returnCode) {
  protocol::MessageHeader h;
  h.bodyLength = bodyLength;
  h.sequence = request.sequence;
  h.statement = request.statement;
  h.setReturnCode(returnCode);
  protocol::writeHeader(h, header);
}

std::size_t requestSize(std::string_view bytes, std::size_t limit) {
  if (bytes.size() < protocol::kHeaderSize) return 0;
  const std::uint32_t length = protocol::readHeader(bytes.data()).bodyLength;
  // Example: with a limit of 1000 and 5000 announced, only the header is counted.
  return protocol::kHeaderSize + (length > limit ? 0 : length);
}

ReadResult takeRequest(std::string_view message, Request& out) {
  const std::uint32_t length = decodeRequestHeader(message.data(), out);
  const std::string_view body = message.substr(protocol::kHeaderSize);
  // On TooLarge the body is emptied so no earlier bytes remain.
  if (body.size() != length) {
    out.body.clear();
    return ReadResult::TooLarge;
  }
  out.body.assign(body);
  return ReadResult::Ok;
}

std::string replyMessage(const Request& request, std::uint16_t returnCode, const std::string& body) {
  std::string message(protocol::kHeaderSize, '\0');
  message.reserve(protocol::kHeaderSize + body.size());
  encodeReplyHeader(message.data(), static_cast<std::uint32_t>(body.size()), request, returnCode);
  message += body;
  return message;
}

bool SocketLink::write(const Request& request, std::uint16_t returnCode, const std::string& body) {
  if (!connection_) {
    // Detached: the whole reply is appended to `kept_` and reported as written.
    kept_ += replyMessage(request, returnCode, body);
    return true;
  }
  // A batch of rows is half a MiB: it goes out as it is, behind its header.
  std::array<char, protocol::kHeaderSize> header{};
  encodeReplyHeader(header.data(), static_cast<std::uint32_t>(body.size()), request, returnCode);
  return connection_->write(std::string_view(header.data(), header.size()), body);
}

// A closed socket or a departed peer counts as a stop; a header not fully arrived does not.
bool SocketLink::stopRequested(std::uint32_t runningStatement) {
  if (!connection_ || !connection_->isOpen() || connection_->peerGone()) return true;
  // CC for the running statement waits behind the request: looked at, left there for the
  // session to read once the statement has stopped.
  std::array<char, protocol::kHeaderSize> header{};
  if (connection_->peekNext(header) != header.size()) return false;
  Request next;
  decodeRequestHeader(header.data(), next);
  return next.code == "CC" && next.statement == runningStatement;
}

}  // namespace kesto::server::odbc
