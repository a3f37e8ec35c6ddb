// The header before every message body of the ODBC link, for requests and replies alike:
//
//   [u32 body length][u32 sequence][u32 statement][2 code bytes]     (little-endian)
//
// A request's code bytes are its two letters ("EX"), a reply's are its 16-bit return code.
#pragma once

#include "odbclink/Protocol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kesto::odbc::protocol {

struct MessageHeader {
  std::uint32_t bodyLength = 0;
  std::uint32_t sequence = 0;
  std::uint32_t statement = 0;
  std::array<char, 2> code{};

  std::string_view letters() const { return {code.data(), code.size()}; }
  std::uint16_t returnCode() const;
  // The code bytes of a request (its first two letters; missing ones are 0).
  void setLetters(std::string_view letters);
  void setReturnCode(std::uint16_t value);
};

// Reads the kHeaderSize bytes at `bytes`.
MessageHeader readHeader(const void* bytes);
// Writes the header into kHeaderSize bytes at `out`.
void writeHeader(const MessageHeader& header, void* out);

}  // namespace kesto::odbc::protocol
