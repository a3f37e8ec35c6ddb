// Reading and writing whole list values held in std::string (binary safe). Every read is
// bounded by the end of the input and throws FormatError on a malformed element; every
// write is bounded by the writer's capacity and throws CapacityError before anything is
// written.
#pragma once

#include "listvalue/Format.h"
#include "listvalue/Numbers.h"
#include "listvalue/Text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kesto::listvalue {

struct CapacityError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ListReader {
 public:
  explicit ListReader(std::string_view bytes) : bytes_(bytes) {}

  bool atEnd() const { return pos_ >= bytes_.size(); }
  std::size_t offset() const { return pos_; }
  std::string_view rest() const { return bytes_.substr(pos_); }

  // Next element; throws FormatError when the element is malformed or the list ended.
  Element next();
  // Next element, or nullopt at the end of the list; malformed still throws.
  std::optional<Element> tryNext();

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Every element of a list; throws FormatError when any is malformed.
std::size_t countElements(std::string_view bytes);

class ListWriter {
 public:
  explicit ListWriter(std::size_t capacity = 65535) : capacity_(capacity) {}

  void text8(std::string_view bytes) { element(Text8, bytes); }
  void text16(std::u16string_view text);
  // Bytes that are ISO-8859-1 (or ASCII) text, as UTF-16: each byte one unit.
  void latin1AsText16(std::string_view bytes);
  void integer(std::int64_t value);
  void decimal(std::int64_t mantissa, std::int8_t exponent);
  void undefined();
  void element(std::uint8_t type, std::string_view data) {
    header(type, data.size());
    out_.append(data);
  }
  // Appends bytes that already are encoded elements (after checking that they are).
  void encoded(std::string_view elements);

  const std::string& bytes() const { return out_; }
  std::string take() { return std::move(out_); }
  std::size_t size() const { return out_.size(); }
  std::size_t capacity() const { return capacity_; }
  std::size_t room() const { return capacity_ - out_.size(); }
  void clear() { out_.clear(); }
  // Room for `bytes` in all without growing again (within the capacity).
  void reserve(std::size_t bytes) { out_.reserve(std::min(bytes, capacity_)); }

  // Bytes an element of `dataLength` bytes takes; throws CapacityError above 65534.
  static std::size_t encodedSize(std::size_t dataLength);

 private:
  void reserveOrThrow(std::size_t n) const;
  // The element's header, after checking the room for its data too. Short elements, most of
  // a result's cells, inline: rows are written value by value.
  void header(std::uint8_t type, std::size_t dataLength) {
    if (dataLength <= kMaxShortData && dataLength + 2 <= room()) {
      const char head[2] = {static_cast<char>(dataLength + 2), static_cast<char>(type)};
      out_.append(head, 2);
    } else {
      anyHeader(type, dataLength);
    }
  }
  void anyHeader(std::uint8_t type, std::size_t dataLength);
  std::size_t capacity_;
  std::string out_;
};

// Little helpers for the common one-element case.
std::string encodeText8(std::string_view bytes);
std::string encodeText16(std::u16string_view text);
std::string encodeInteger(std::int64_t value);

}  // namespace kesto::listvalue
