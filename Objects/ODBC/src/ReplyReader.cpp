/*
 * Reads one reply from a Transport into buffer_ and checks that its header answers the expected
 * statement and sequence. It then walks the body's list elements with a cursor: offset_ marks
 * where the current element starts, number_ its 1-based position, and current_ its decoded header
 * and data. The reply buffer is reused from one receive to the next. The free decoders wrap
 * listvalue's number readers so that any format error surfaces as MalformedReply.
 */
#include "ReplyReader.h"

#include <cstdlib>
#include <string>

#include "AnsiText.h"
#include "Errors.h"

#include <listvalue/ListValue.h>
#include <odbclink/MessageHeader.h>

namespace kesto::odbc {
namespace {

std::uint32_t le32(const std::uint8_t* p) {
  // Little-endian: the bytes 01 02 00 00 give 513.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

int ReplyReader::receive(Transport& transport, std::uint32_t expectedSequence, Timeout timeout,
                         std::uint32_t expectedStatement, bool raw) {
  // The last reply's buffer takes this one: a batch after a batch needs no new memory.
  std::vector<std::uint8_t> message;
  // After the swap buffer_ is empty and the cursor is cleared, so a failing receive leaves no
  // element of the previous reply readable.
  message.swap(buffer_);
  offset_ = 0;
  onElement_ = false;
  current_ = {};
  const std::size_t headerSize = protocol::kHeaderSize;
  if (const int r = transport.receive(message, headerSize, timeout)) return r;
  if (message.size() < headerSize) return code::Protocol;
  const protocol::MessageHeader header = protocol::readHeader(message.data());
  const std::uint32_t bodyLength = header.bodyLength;
  returnCode_ = header.returnCode();
  // Sequence 0 answers no request: the server's last word before it ends the link.
  const bool lastWord = header.sequence == 0 && header.statement == 0;
  // The last word skips this check; any other reply must carry the statement and sequence of the
  // request just sent.
  if (!lastWord && (header.statement != expectedStatement || header.sequence != expectedSequence))
    return code::Sequence;
  if (transport.deliversWholeMessages()) {
    // Whole-message transports hand over header and body together, so the size must be exactly the
    // header plus bodyLength before the header is cut off.
    if (message.size() - headerSize != bodyLength) return code::Protocol;
    message.erase(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(headerSize));
  } else {
    // Checked before any memory is reserved for the body.
    if (bodyLength > protocol::kMaxBodyLength) return code::Protocol;
    message.clear();
    // Batches of rows differ by a few bytes: grown with room to spare, the buffer takes the
    // next one as it is instead of new memory, whose pages fault in anew, for every longer one.
    if (bodyLength > message.capacity()) message.reserve(bodyLength + bodyLength / 4);
    if (bodyLength)
      if (const int r = transport.receive(message, bodyLength, timeout)) return r;
  }
  // The first element, when present, is text; it is kept on the transport as UTF-8, and the reply
  // ends in ConnectionReset whatever its return code.
  if (lastWord) {
    start(std::move(message));
    std::u16string text;
    if (atElement()) peekWideString(text);
    transport.lastWord = utf8(text);
    return code::ConnectionReset;
  }
  // startRaw sets the cursor past the end, so element reads find nothing and only rawU32 and
  // body() apply.
  if (raw)
    startRaw(std::move(message));
  else
    start(std::move(message));
  return returnCode_;
}

void ReplyReader::start(std::vector<std::uint8_t> body) {
  buffer_ = std::move(body);
  offset_ = 0;
  number_ = 1;
  place();
}

void ReplyReader::startRaw(std::vector<std::uint8_t> body) {
  buffer_ = std::move(body);
  offset_ = buffer_.size();
  number_ = 1;
  onElement_ = false;
  current_ = {};
}

void ReplyReader::place() {
  onElement_ = false;
  current_ = {};
  // Past the body's end the cursor is simply off element; an element that cannot be read whole
  // throws instead.
  if (offset_ >= buffer_.size()) return;
  const listvalue::Peeked p = listvalue::peek(
      std::string_view(reinterpret_cast<const char*>(buffer_.data()) + offset_, buffer_.size() - offset_));
  if (!p.element) throw MalformedReply(listvalue::describe(p.why));
  const listvalue::Element& e = *p.element;
  current_.type = e.type;
  current_.data = reinterpret_cast<const std::uint8_t*>(e.data.data());
  current_.length = e.data.size();
  current_.longForm = e.longForm;
  // size counts header and data; next advances offset_ by it.
  current_.size = e.raw.size();
  onElement_ = true;
}

bool ReplyReader::step(std::size_t k) {
  // Going backwards rewinds to the first element and walks forward again; step(3) from element 1
  // calls next twice.
  if (k < number_) {
    offset_ = 0;
    number_ = 1;
    place();
  }
  while (number_ < k && onElement_) next();
  return onElement_ && number_ == k;
}

bool ReplyReader::next() {
  if (!onElement_) {
    ++number_;
    return false;
  }
  offset_ += current_.size;
  ++number_;
  place();
  return onElement_;
}

const Element& ReplyReader::current() const {
  // Reading beyond the last element throws instead of returning the cleared element.
  if (!onElement_) throw MalformedReply("reply has fewer elements than expected");
  return current_;
}

std::int64_t ReplyReader::readInteger() const { return integerValue(current()); }

namespace {

listvalue::Element asListElement(const Element& e) {
  listvalue::Element l;
  l.type = e.type;
  l.longForm = e.longForm;
  l.data = std::string_view(reinterpret_cast<const char*>(e.data), e.length);
  return l;
}

}  // namespace

std::int64_t integerValue(const Element& e) {
  try {
    return listvalue::integerValue(asListElement(e), listvalue::WideNumbers::ReadAsNoData).value_or(0);
  } catch (const listvalue::FormatError& error) {
    // Every decode failure of a reply thus throws MalformedReply.
    throw MalformedReply(error.what());
  }
}

DecimalParts decimalParts(const Element& e) {
  try {
    return listvalue::decimalParts(asListElement(e), listvalue::WideNumbers::ReadAsNoData)
        .value_or(DecimalParts{});
  } catch (const listvalue::FormatError& error) {
    throw MalformedReply(error.what());
  }
}

double decimalValue(const Element& e) {
  // Non-decimal types return 0 before any decoding.
  if (!listvalue::isDecimalType(e.type)) return 0;
  const DecimalParts p = decimalParts(e);
  return listvalue::nearestDouble(p.mantissa, p.exponent);
}

void ReplyReader::peekWideString(std::u16string& out) const {
  const Element& e = current();
  if (e.type == listvalue::Text8) {
    out = widen(std::string_view(reinterpret_cast<const char*>(e.data), e.length));
  } else if (e.type == listvalue::Text16) {
    out = listvalue::utf16Units(std::string_view(reinterpret_cast<const char*>(e.data), e.length));
  }
}

void ReplyReader::readWideString(std::u16string& out) {
  peekWideString(out);
  // Advances even when the type left out unchanged.
  next();
}

std::uint32_t ReplyReader::rawU32(std::size_t offset) const {
  // The four bytes from offset must all lie within the body.
  if (offset + 4 > buffer_.size()) throw MalformedReply("reply body too short");
  return le32(buffer_.data() + offset);
}

}  // namespace kesto::odbc
