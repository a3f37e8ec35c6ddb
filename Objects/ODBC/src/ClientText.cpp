#include "ClientText.h"

#include "AnsiText.h"

#include <text/CodePage.h>
#include <text/Compare.h>

#include <initializer_list>
#include <langinfo.h>
#include <locale.h>

namespace kesto::odbc {
namespace {

// Whether `value` is one of `names`, in any case.
template <typename Char>
bool isOneOf(std::basic_string_view<Char> value, std::initializer_list<std::basic_string_view<Char>> names) {
  for (const auto name : names)
    if (text::equalsNoCase(value, name)) return true;
  return false;
}

NarrowText readLocaleNarrowText() {
  // The environment's locale, whether or not the host program called setlocale.
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (!loc) return NarrowText::Utf8;
  const char* set = nl_langinfo_l(CODESET, loc);
  const std::string codeSet = set ? set : "";
  freelocale(loc);
  return isOneOf<char>(codeSet, {"CP1252", "WINDOWS-1252", "ISO-8859-1", "ISO8859-1", "LATIN1"})
             ? NarrowText::Windows1252
             : NarrowText::Utf8;
}

}  // namespace

NarrowText localeNarrowText() {
  // Read once: the C library's locale loading is not safe for connections opened by many
  // threads at once, and the process's environment does not change its code set.
  static const NarrowText page = readLocaleNarrowText();
  return page;
}

bool parseCodePage(std::u16string_view value, NarrowText& out) {
  if (isOneOf<char16_t>(value, {u"UTF-8", u"UTF8", u"65001"})) {
    out = NarrowText::Utf8;
    return true;
  }
  if (isOneOf<char16_t>(value, {u"1252", u"WINDOWS-1252", u"CP1252"})) {
    out = NarrowText::Windows1252;
    return true;
  }
  return false;
}

const char* codePageName(NarrowText page) { return page == NarrowText::Utf8 ? "UTF-8" : "1252"; }

namespace {

// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), and the controls
// the wire's table gives them. A client's codec refuses them (Python's "cp1252" does), so
// to a Windows-1252 client they are no text in either direction.
constexpr bool isUndefinedIn1252(char16_t c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

bool holdsUndefined(std::u16string_view text) {
  for (char16_t c : text)
    if (isUndefinedIn1252(c)) return true;
  return false;
}

}  // namespace

bool fromClient(std::string_view bytes, NarrowText page, std::u16string& out) {
  if (page == NarrowText::Windows1252) {
    out = widen(bytes);
    return !holdsUndefined(out);
  }
  if (!text::isValidUtf8(bytes)) return false;
  out = text::utf8ToUtf16(bytes);
  return true;
}

bool toClient(std::u16string_view wide, NarrowText page, std::string& out) {
  if (page == NarrowText::Windows1252) return !holdsUndefined(wide) && narrowTo(wide, out);
  if (!text::isValidUtf16(wide)) return false;
  out = text::utf16ToUtf8(wide);
  return true;
}

std::string messageToClient(std::string_view utf8Text, NarrowText page) {
  if (page == NarrowText::Utf8) return std::string(utf8Text);
  return text::toNarrow(text::utf8ToUtf16(utf8Text), text::CodePage::Ansi);
}

std::size_t wholeCharacters(std::string_view text, std::size_t room, NarrowText page) {
  if (room >= text.size()) return text.size();
  if (page == NarrowText::Windows1252) return room;
  return text::utf8Prefix(text, room).size();
}

std::size_t wholeCharacters(std::u16string_view text, std::size_t room) {
  return text::utf16Prefix(text, room).size();
}

}  // namespace kesto::odbc
