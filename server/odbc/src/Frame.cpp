#include "Frame.h"

#include <array>

namespace kesto::server::odbc {
namespace {

namespace protocol = kesto::odbc::protocol;

std::uint32_t le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | u[1] << 8 | u[2] << 16 | static_cast<std::uint32_t>(u[3]) << 24;
}

void put32(char* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

std::uint32_t decodeRequestHeader(const char* header, Request& out) {
    out.sequence = le32(header + 4);
    out.statement = le32(header + 8);
    out.code.assign(header + 12, 2);
    return le32(header);
}

void encodeReplyHeader(char* header, std::uint32_t bodyLength, const Request& request, std::uint16_t returnCode) {
    put32(header, bodyLength);
    put32(header + 4, request.sequence);
    put32(header + 8, request.statement);
    header[12] = static_cast<char>(returnCode & 0xFF);
    header[13] = static_cast<char>(returnCode >> 8);
}

std::size_t requestSize(std::string_view bytes, std::size_t limit) {
    if (bytes.size() < protocol::kHeaderSize) return 0;
    const std::uint32_t length = le32(bytes.data());
    return protocol::kHeaderSize + (length > limit ? 0 : length);
}

ReadResult takeRequest(std::string_view message, Request& out) {
    const std::uint32_t length = decodeRequestHeader(message.data(), out);
    const std::string_view body = message.substr(protocol::kHeaderSize);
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
        kept_ += replyMessage(request, returnCode, body);
        return true;
    }
    return connection_->write(replyMessage(request, returnCode, body));
}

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
