// The message link's TCP framing on the server side: a message is its u32 length and then
// the header and the items; replies are built in a reused buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kesto::server::objproto {

// The size of the frame at the front of `bytes` (prefix included), 0 while its prefix is
// incomplete, net::kBadFrame (logged) for a length no message may have.
std::size_t frameSize(std::string_view bytes);

// A message (header and items) taken out of its frame.
std::string_view frameBody(std::string_view frame);

class Framing {
 public:
  Framing();

  // A message under construction: header fields set, no items yet.
  std::string& startMessage(std::uint8_t code, std::uint8_t type, std::uint8_t kind = 0);
  // Appends an item to the message under construction; false when it does not fit.
  bool appendItem(std::string_view item);
  // The message under construction with its length prefix, ready to send.
  std::string_view frame();

 private:
  std::string tx_;  // length prefix, then the message
};

}  // namespace kesto::server::objproto
