// Writing list elements: framing, integers and capacity.
#include <kestoobject/ListItems.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using kesto::object::ListEncodeInteger;
using kesto::object::ListEncodeItem;
using Bytes = std::vector<std::uint8_t>;

// Returns the encoded element; the 70000-byte buffer has room for any element the encoder accepts,
// so a zero return (a refusal) shows up as an empty vector.
Bytes encode(const void* data, std::size_t n, std::uint8_t type) {
  // The 0xCC fill marks bytes the encoder never wrote, and resize keeps only the length it
  // reports.
  Bytes out(70000, 0xCC);
  out.resize(ListEncodeItem(out.data(), out.size(), data, n, type));
  return out;
}

Bytes encodeInteger(std::int32_t value) {
  Bytes out(8, 0xCC);
  out.resize(ListEncodeInteger(out.data(), out.size(), value));
  return out;
}

TEST(ListEncode, SmallElements) {
  const char abc[] = "abc";
  const char16_t wide[] = u"ab";
  EXPECT_EQ(encode(nullptr, 0, 1), (Bytes{0x01}));
  EXPECT_EQ(encode(abc, 0, 2), (Bytes{0x02, 0x01}));  // empty data is 8-bit text
  // The first byte counts itself, the type byte and the data: 3 data bytes give 0x05.
  EXPECT_EQ(encode(abc, 3, 1), (Bytes{0x05, 0x01, 'a', 'b', 'c'}));
  EXPECT_EQ(encode(wide, 4, 2), (Bytes{0x06, 0x02, 'a', 0, 'b', 0}));
  EXPECT_EQ(encodeInteger(0), (Bytes{0x02, 0x04}));  // no data, yet type 4
  // -257 as two little-endian bytes is FF FE, so the count is 2 + 2 = 4.
  EXPECT_EQ(encodeInteger(-257), (Bytes{0x04, 0x05, 0xFF, 0xFE}));
}

TEST(ListEncode, RefusesDataTheLongFormCannotCount) {
  const std::string data(65535, 'x');
  // The buffer has room, so the empty result comes from the length alone.
  EXPECT_TRUE(encode(data.data(), data.size(), 1).empty());
}

TEST(ListEncode, WritesNothingWhenTheElementDoesNotFit) {
  const std::string data(254, 'x');
  struct Case {
    const void* data;
    std::size_t n;
    std::size_t capacity;
  };
  // Each capacity is one byte short of, or below, what the element needs: 1 for no data, 2 for
  // empty non-null data, n + 2 for short data; 254 bytes no longer fit a one-byte count and 257
  // bytes of room are still too few.
  const Case cases[] = {
      {nullptr, 0, 0},         {data.data(), 0, 1},     {data.data(), 3, 4},
      {data.data(), 253, 254}, {data.data(), 254, 257},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // One spare byte past the capacity catches a write beyond it.
    Bytes out(c.capacity + 1, 0xCC);
    EXPECT_EQ(ListEncodeItem(out.data(), c.capacity, c.data, c.n, 1), 0u);
    EXPECT_EQ(out, Bytes(c.capacity + 1, 0xCC));
  }
  std::uint8_t small[3] = {0xCC, 0xCC, 0xCC};
  // 256 needs two data bytes, so four in all, one more than the three offered.
  EXPECT_EQ(ListEncodeInteger(small, 3, 256), 0u);
  EXPECT_EQ(small[0], 0xCC);
}

}  // namespace
