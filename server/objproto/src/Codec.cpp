/*
 * Converts UTF-8 strings to list elements, as UTF-16 or as narrow ANSI text depending on the
 * codec's unicode flag, and reads text and number elements back as UTF-8. Errors become a nested
 * list made of the code and then each parameter, each cut to kMaxParamBytes; failureStatus puts "0
 * " before that list. integerArgument requires the whole text of an element to be a base-10
 * integer.
 */
#include "Codec.h"

#include <cstdio>
#include <cstdlib>

#include "text/CodePage.h"

namespace kesto::server::objproto {

using model::ServerError;
namespace errc = model::errc;

std::string TextCodec::element(std::string_view utf8) const {
  listvalue::ListWriter w(listvalue::kMaxElementData + 4);
  write(w, utf8);
  return w.take();
}

void TextCodec::write(listvalue::ListWriter& out, std::string_view utf8) const {
  // Empty text is always written as narrow text, even in unicode mode.
  if (utf8.empty()) {
    out.text8("");
    return;
  }
  const std::u16string wide = text::utf8ToUtf16(utf8);
  if (unicode_)
    out.text16(wide);
  else
    out.text8(text::toNarrow(wide, text::CodePage::Ansi));
}

std::string TextCodec::text(const listvalue::Element& e) {
  if (e.undefined) return {};
  switch (e.type) {
    case listvalue::Text8:
      return text::utf16ToUtf8(text::toWide(e.data, text::CodePage::Ansi));
    case listvalue::Text16:
      return text::utf16ToUtf8(listvalue::utf16Value(e));
    case listvalue::NonNegativeInteger:
    case listvalue::NegativeInteger:
      if (const auto v = listvalue::integerValue(e)) return std::to_string(*v);
      break;
    case listvalue::NonNegativeDecimal:
    case listvalue::NegativeDecimal:
      if (const auto v = listvalue::numberValue(e)) {
        char buf[64];
        // Fifteen significant digits, so 0.1 prints as "0.1" and not in its seventeen-digit form.
        std::snprintf(buf, sizeof buf, "%.15g", *v);
        return buf;
      }
      break;
  }
  // Reached by unknown types and by number elements whose value cannot be read.
  throw ServerError(errc::BadValue, {"list element", "type " + std::to_string(e.type)});
}

namespace {

// Parameters of an error text are cut to this many bytes of UTF-8, so that a status of
// ten parameters stays far below the 32,767 bytes a client reads as status length.
constexpr std::size_t kMaxParamBytes = 1000;

}  // namespace

std::string errorList(const ServerError& error, const TextCodec& codec) {
  listvalue::ListWriter item;
  item.text8(std::to_string(error.code()));
  for (const auto& p : error.params()) {
    const std::string_view cut = text::utf8Prefix(p, kMaxParamBytes);
    // A 1500-byte parameter becomes its UTF-8 prefix of at most 1000 bytes followed by "...".
    codec.write(item, cut.size() < p.size() ? std::string(cut) + "..." : p);
  }
  return nested(item.bytes());
}

std::string failureStatus(const ServerError& error, const TextCodec& codec) {
  return "0 " + errorList(error, codec);
}

long long integerArgument(const listvalue::Element& e, std::string_view what) {
  const std::string t = TextCodec::text(e);
  char* end = nullptr;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  // Rejects "" and "12x"; "-5" is accepted.
  if (t.empty() || end != t.c_str() + t.size()) throw ServerError(errc::BadValue, {std::string(what), t});
  return v;
}

std::string nested(std::string_view elements) { return listvalue::encodeText8(elements); }

}  // namespace kesto::server::objproto
