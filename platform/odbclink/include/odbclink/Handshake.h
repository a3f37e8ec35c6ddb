// The body of the handshake (HS), the first exchange on a fresh link. The request carries the
// client's protocol word; the reply the server's protocol word and its string form (1: strings
// travel as UTF-16, 0: as 8-bit text). Each word is one little-endian 16-bit unit.
#pragma once

#include "odbclink/Protocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesto::odbc::protocol {

struct HandshakeReply {
  std::uint16_t protocolWord = kProtocolWord;
  std::uint16_t unicode = 0;
};

std::string encodeHandshakeRequest(std::uint16_t protocolWord);
// The client's protocol word; nullopt for a body shorter than one word. Bytes after it are
// left unread, as a later client may send more.
std::optional<std::uint16_t> decodeHandshakeRequest(std::string_view body);

std::string encodeHandshakeReply(const HandshakeReply& reply);
// nullopt for a body shorter than two words; bytes after them are left unread.
std::optional<HandshakeReply> decodeHandshakeReply(std::string_view body);

}  // namespace kesto::odbc::protocol
