// Element framing: stepping, peeking and writing list elements, on the one codec.
#include <kestoobject/ListItems.h>

#include <cstring>
#include <string_view>

namespace kesto::object {

namespace {

// The length is zero when p is at or past end, so no negative size is formed.
std::string_view view(const std::uint8_t* p, const std::uint8_t* end) {
  return {reinterpret_cast<const char*>(p), p < end ? static_cast<std::size_t>(end - p) : 0};
}

}  // namespace

// 0 stands for no readable element.
std::size_t ListElementSize(const std::uint8_t* p, const std::uint8_t* end) {
  return listvalue::elementSize(view(p, end)).value_or(0);
}

std::optional<ListElement> ListPeekItem(const std::uint8_t* p, const std::uint8_t* end) {
  const auto e = listvalue::peekElement(view(p, end));
  if (!e) return std::nullopt;
  ListElement element;
  // next skips the whole element, header included; an undefined element carries no type or data.
  element.next = p + e->raw.size();
  element.undefined = e->undefined;
  if (e->undefined) return element;
  element.type = e->type;
  element.data = reinterpret_cast<const std::uint8_t*>(e->data.data());
  element.length = e->data.size();
  return element;
}

std::size_t ListEncodeItem(std::uint8_t* dst, std::size_t capacity, const void* data, std::size_t n,
                           std::uint8_t type) {
  // An undefined element needs only the one byte.
  if (data == nullptr && n == 0) {
    if (capacity < 1) return 0;
    dst[0] = kListUndefinedByte;
    return 1;
  }
  // Null data with a nonzero length, or an over-long element, writes nothing and returns 0.
  if (data == nullptr || n > kListDataMax) return 0;
  if (n == 0) type = kListNarrow;  // the empty element is 8-bit text whatever was asked
  const std::size_t size = listvalue::headerSize(n) + n;
  if (capacity < size) return 0;
  const std::size_t header = listvalue::writeHeader(dst, n, type);
  if (n > 0) std::memcpy(dst + header, data, n);
  return size;
}

std::size_t ListEncodeInteger(std::uint8_t* dst, std::size_t capacity, std::int32_t value) {
  std::uint8_t bytes[8];
  const std::size_t count = listvalue::integerBytes(value, bytes);
  const std::uint8_t type = listvalue::integerType(value);
  if (count == 0) {
    // ListEncodeItem turns empty data into 8-bit text, so the empty integer is written here.
    if (capacity < 2) return 0;
    // The header alone, with length 0 but the integer type kept.
    return listvalue::writeHeader(dst, 0, type);
  }
  return ListEncodeItem(dst, capacity, bytes, count, type);
}

std::size_t ListTrimTerminator(const std::uint8_t* bytes, std::size_t length) {
  if (length == 0 || bytes[length - 1] != 0) return length;
  const std::uint8_t* p = bytes;
  const std::uint8_t* last = bytes + length - 1;
  // If the zero is really inside the last element, that element runs past last, its size reads 0,
  // and the full length is kept.
  while (p < last) {
    const std::size_t size = ListElementSize(p, last);
    if (size == 0) return length;
    p += size;
  }
  return length - 1;
}

}  // namespace kesto::object
