// Number elements (types 4 to 7): the library's result codes and decimal text.
#include <kestoobject/ListItems.h>

#include <listvalue/Numbers.h>

#include <charconv>
#include <limits>
#include <string_view>

namespace kesto::object {

// Integer types of up to 4 bytes that fit in int32 return as integers. Anything larger, and
// decimal types split into mantissa and exponent, become a real through tableProduct; integers use
// exponent 0. Returns kListNumberNotNumber for non-number types, kListNumberTooLarge when the data
// does not decode, and kListNumberOverflow when the product fails.
int ListDecodeNumber(const std::uint8_t* data, ListNumber& result, int type, std::size_t length) {
  if (type < 0 || type > 0xFF || !listvalue::isNumberType(static_cast<std::uint8_t>(type)))
    return kListNumberNotNumber;
  listvalue::Element e;
  e.type = static_cast<std::uint8_t>(type);
  e.data = std::string_view(reinterpret_cast<const char*>(data), length);
  std::int64_t value;
  std::int8_t exponent = 0;
  if (listvalue::isIntegerType(e.type)) {
    const auto v = listvalue::integerValue(e);
    if (!v) return kListNumberTooLarge;
    value = *v;
    if (length <= 4 && value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
      result.kind = 0;
      result.integer = static_cast<std::int32_t>(value);
      return kListNumberInteger;
    }
  } else {
    const auto parts = listvalue::decimalParts(e);
    if (!parts) return kListNumberTooLarge;
    value = parts->mantissa;
    exponent = parts->exponent;
  }

  const auto real = listvalue::tableProduct(value, exponent);
  if (!real) return kListNumberOverflow;
  result.kind = 1;
  result.real = *real;
  return kListNumberReal;
}

// Integers are written plainly, reals in fixed notation with 6 decimals, so 2.5 becomes
// "2.500000". No NUL is added. Returns 0 when the text does not fit in capacity.
std::size_t ListFormatNumber(const ListNumber& number, char* dst, std::size_t capacity) {
  const auto converted = number.kind == 0
                             ? std::to_chars(dst, dst + capacity, number.integer)
                             : std::to_chars(dst, dst + capacity, number.real, std::chars_format::fixed, 6);
  if (converted.ec != std::errc()) return 0;
  return static_cast<std::size_t>(converted.ptr - dst);
}

}  // namespace kesto::object
