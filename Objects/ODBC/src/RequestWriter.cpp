/*
 * Builds each request in one buffer. begin clears the buffer and any secret ranges and writes the
 * header with a zero body length. The write calls then append list elements or raw bytes, and send
 * fills in the body length before handing the bytes over. Secret ranges change only what the trace
 * sees: a masked copy goes along as the trace view while the real bytes are sent.
 */
#include "RequestWriter.h"

#include "Errors.h"

#include <listvalue/Format.h>
#include <odbclink/MessageHeader.h>

namespace kesto::odbc {

void RequestWriter::begin(std::uint32_t sequence, std::string_view requestCode, std::uint32_t statementId) {
  buffer_.clear();
  secrets_.clear();
  protocol::MessageHeader header;  // body length 0, set by send
  header.sequence = sequence;
  header.statement = statementId;
  header.setLetters(requestCode);
  buffer_.resize(protocol::kHeaderSize);
  protocol::writeHeader(header, buffer_.data());
}

int RequestWriter::send(Transport& transport, Timeout timeout) {
  protocol::MessageHeader header = protocol::readHeader(buffer_.data());
  header.bodyLength = static_cast<std::uint32_t>(buffer_.size() - protocol::kHeaderSize);
  protocol::writeHeader(header, buffer_.data());
  // Without secrets or tracing the buffer goes out with no copy.
  if (secrets_.empty() || !transport.trace) return transport.send(buffer_, timeout);
  std::vector<std::uint8_t> masked = buffer_;
  for (const auto& [from, to] : secrets_)
    for (std::size_t i = from; i < to && i < masked.size(); ++i) masked[i] = '*';
  return transport.send(buffer_, timeout, masked);
}

void RequestWriter::writeElementHeader(long n) {
  if (n < 0) {
    buffer_.push_back(listvalue::kUndefinedByte);
    return;
  }
  std::uint8_t header[4];
  // The header alone: its type byte is the last one written, and the caller writes it.
  const std::size_t size = listvalue::writeHeader(header, static_cast<std::size_t>(n), 0);
  // listvalue::writeHeader ends with the type byte, here 0; size - 1 leaves it out for the caller
  // to push.
  buffer_.insert(buffer_.end(), header, header + size - 1);
}

int RequestWriter::writeElement(std::uint8_t type, const std::uint8_t* data, std::size_t length) {
  // An oversized element writes nothing and returns Limit.
  if (length > kMaxElementData) return code::Limit;
  writeElementHeader(static_cast<long>(length));
  buffer_.push_back(type);
  if (length) buffer_.insert(buffer_.end(), data, data + length);
  return 0;
}

void RequestWriter::writeInteger(std::int32_t value) { writeInteger64(value); }

void RequestWriter::writeUnsigned(std::uint32_t value) { writeInteger64(value); }

void RequestWriter::writeInteger64(std::int64_t value) {
  std::uint8_t bytes[8];
  const std::size_t n = listvalue::integerBytes(value, bytes);
  writeElement(listvalue::integerType(value), bytes, n);
}

void RequestWriter::writeDecimal(std::int64_t mantissa, std::int8_t exponent) {
  std::uint8_t data[9];
  const std::size_t n = listvalue::decimalBytes(mantissa, exponent, data);
  writeElement(listvalue::decimalType(mantissa), data, n);
}

std::size_t RequestWriter::writeUnsignedSlot() {
  const std::uint8_t zero[4] = {};
  writeElement(listvalue::NonNegativeInteger, zero, sizeof zero);
  // The offset of the four zero data bytes, the last four in the buffer.
  return buffer_.size() - sizeof zero;
}

void RequestWriter::patchSlot(std::size_t at, std::uint32_t value) {
  // Little-endian, matching writeRawU32; bytes past the buffer's end are skipped.
  for (std::size_t i = 0; i < 4 && at + i < buffer_.size(); ++i)
    buffer_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void RequestWriter::truncate(std::size_t size) {
  if (size >= buffer_.size()) return;
  buffer_.resize(size);
  // Secret ranges that start in the dropped part go too.
  std::erase_if(secrets_, [size](const auto& s) { return s.first >= size; });
}

void RequestWriter::writeRaw(const void* data, std::size_t length) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  buffer_.insert(buffer_.end(), p, p + length);
}

void RequestWriter::writeRawU32(std::uint32_t value) {
  for (int i = 0; i < 4; ++i) buffer_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The range ends at the current size, so the secret bytes must already be written.
void RequestWriter::markSecret(std::size_t from) { secrets_.emplace_back(from, buffer_.size()); }

}  // namespace kesto::odbc
