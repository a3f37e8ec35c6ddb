// Text between the client's code page, the wire's Windows-1252 and UTF-16: every character of
// Windows-1252 passes, a character a code page lacks is refused, never replaced.
#include "AnsiText.h"
#include "ApiSupport.h"
#include "ClientText.h"
#include "CodecHelpers.h"
#include "Errors.h"
#include "ParameterEncoder.h"
#include "ReplyReader.h"
#include "RequestWriter.h"
#include "ValueConverter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kesto::odbc {
namespace {

using namespace codec;

// Every character of Windows-1252 beyond Latin-1, with umlauts and sharp s.
const std::u16string kSample = u"€„“”‚‘’–—…‰•™ŠšŽžŒœŸƒˆ˜†‡‹› ÄÖÜäöüß";

Bytes wideElement(std::u16string_view text) {
  Bytes e{static_cast<std::uint8_t>(text.size() * 2 + 2), 0x02};
  for (char16_t c : text) {
    e.push_back(static_cast<std::uint8_t>(c));
    e.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return e;
}

TEST(ClientText, EveryWindows1252CharacterRoundTripsInBothCodePages) {
  for (NarrowText page : {NarrowText::Utf8, NarrowText::Windows1252}) {
    std::string bytes;
    ASSERT_TRUE(toClient(kSample, page, bytes)) << codePageName(page);
    std::u16string back;
    ASSERT_TRUE(fromClient(bytes, page, back));
    EXPECT_EQ(back, kSample) << codePageName(page);
  }
  std::string ansi;
  ASSERT_TRUE(narrowTo(u"€", ansi));
  EXPECT_EQ(ansi, "\x80");
  EXPECT_EQ(widen("\x80\x84\x93\x96"), u"€„“–");
}

TEST(ClientText, WhatACodePageCannotHoldIsRefused) {
  std::string out;
  EXPECT_FALSE(toClient(u"Łódź", NarrowText::Windows1252, out));
  EXPECT_FALSE(narrowTo(u"→", out));
  std::u16string wide;
  EXPECT_FALSE(fromClient("S\xe4ge", NarrowText::Utf8, wide)) << "Windows-1252 bytes are no UTF-8";
  EXPECT_TRUE(fromClient("S\xe4ge", NarrowText::Windows1252, wide));
  EXPECT_EQ(wide, u"Säge");
  // The five bytes Windows-1252 leaves undefined are no text to its clients, either way; to
  // UTF-8 clients their characters are ordinary controls.
  for (const char byte : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
    const char16_t c = static_cast<unsigned char>(byte);
    EXPECT_FALSE(fromClient(std::string("a") + byte, NarrowText::Windows1252, wide)) << int(c);
    EXPECT_FALSE(toClient(std::u16string(u"a") + c, NarrowText::Windows1252, out)) << int(c);
    EXPECT_TRUE(toClient(std::u16string(1, c), NarrowText::Utf8, out)) << int(c);
  }
}

// The driver's own texts (messages, names) cut to a small buffer never end in half a character.
TEST(ClientText, OwnTextsAreCutToWholeCharacters) {
  struct Case {
    api::Width width;
    NarrowText page;
    std::string expected;  // the bytes written before the NUL
    SQLLEN length;
  };
  const Case cases[] = {{api::Width::Narrow, NarrowText::Utf8, "Gr", 7},
                        {api::Width::Narrow, NarrowText::Windows1252, "Gr\xF6", 5},
                        {api::Width::WideChars, NarrowText::Utf8, std::string("G\0r\0\xF6\0", 6), 5}};
  for (const auto& c : cases) {
    char out[8];  // room for three UTF-16 characters and the NUL
    std::memset(out, 'x', sizeof out);
    SQLLEN length = 0;
    EXPECT_EQ(api::copyOwnText("Größe", {c.width, c.page}, out, 4, length), 1) << codePageName(c.page);
    EXPECT_EQ(length, c.length) << codePageName(c.page);
    const std::size_t unit = c.width == api::Width::Narrow ? 1 : 2;
    EXPECT_EQ(std::string(out, c.expected.size()), c.expected) << codePageName(c.page);
    EXPECT_EQ(std::string(out + c.expected.size(), unit), std::string(unit, '\0')) << "its NUL";
  }
}

// Arguments of the entry points take the length they are given; a null text is empty.
TEST(ClientText, ArgumentsTakeTheLengthTheyAreGiven) {
  const SQLWCHAR wide[] = {u'S', u'\u00e4', u'g', u'e', 0};
  const struct {
    const SQLWCHAR* wide;
    const char* narrow;
    SQLINTEGER length;
    int result;
    std::u16string text;
  } cases[] = {{wide, "S\xC3\xA4ge", SQL_NTS, 0, u"Säge"},
               {wide, "S\xC3\xA4", 2, 0, u"Sä"},
               {nullptr, nullptr, 5, 0, u""},
               {wide, "S\xC3\xA4ge", -5, code::BadLength, u""}};
  for (const auto& c : cases) {
    std::u16string text = u"old";
    EXPECT_EQ(wideArgument(c.wide, c.length, text), c.result) << c.length;
    EXPECT_EQ(text, c.text) << c.length;
    // The narrow form counts bytes: two units of UTF-16 are three bytes here.
    const SQLINTEGER bytes = c.length == 2 ? 3 : c.length;
    text = u"old";
    EXPECT_EQ(widenArgument(reinterpret_cast<const SQLCHAR*>(c.narrow), bytes, NarrowText::Utf8, text),
              c.result)
        << c.length;
    EXPECT_EQ(text, c.text) << c.length;
  }
}

TEST(ClientText, CodePageNames) {
  struct Case {
    const char16_t* value;
    bool valid;
    NarrowText page;
  };
  const Case cases[] = {{u"UTF-8", true, NarrowText::Utf8},
                        {u"utf8", true, NarrowText::Utf8},
                        {u"65001", true, NarrowText::Utf8},
                        {u"1252", true, NarrowText::Windows1252},
                        {u"Windows-1252", true, NarrowText::Windows1252},
                        {u"cp1252", true, NarrowText::Windows1252},
                        {u"", false, NarrowText::Utf8},
                        {u"latin1", false, NarrowText::Utf8}};
  for (const auto& c : cases) {
    NarrowText page = NarrowText::Utf8;
    EXPECT_EQ(parseCodePage(c.value, page), c.valid) << utf8(c.value);
    if (c.valid) {
      EXPECT_EQ(page, c.page) << utf8(c.value);
    }
  }
}

// One element read as the given C type in the given code page.
struct Read {
  int result;
  SQLLEN indicator;
  std::string bytes;  // what the buffer holds before its terminator
};

Read read(Bytes element, SQLSMALLINT cType, NarrowText page, SQLLEN room = 128) {
  ReplyReader r;
  r.start(std::move(element));
  std::vector<char> buffer(static_cast<std::size_t>(room) + 2, '\0');
  Read out{};
  out.indicator = -99;
  out.result = convertElement(r.current(), {cType, SQL_VARCHAR, buffer.data(), room, &out.indicator, page});
  if (cType == SQL_C_WCHAR) {
    std::size_t n = 0;
    while (buffer[n] || buffer[n + 1]) n += 2;
    out.bytes.assign(buffer.data(), n);
  } else {
    out.bytes = buffer.data();
  }
  return out;
}

TEST(ValueConverter, TextComesInTheClientsCodePageWithItsOwnLength) {
  const Read u = read(wideElement(u"Säge €"), SQL_C_CHAR, NarrowText::Utf8);
  EXPECT_EQ(u.result, 0);
  EXPECT_EQ(u.bytes, "Säge €");
  EXPECT_EQ(u.indicator, 9) << "bytes, not characters";
  const Read a = read(wideElement(u"Säge €"), SQL_C_CHAR, NarrowText::Windows1252);
  EXPECT_EQ(a.bytes, "S\xe4ge \x80");
  EXPECT_EQ(a.indicator, 6);
  const Read w = read(wideElement(u"Säge €"), SQL_C_WCHAR, NarrowText::Windows1252);
  EXPECT_EQ(w.indicator, 12);
  EXPECT_EQ(w.bytes, std::string(reinterpret_cast<const char*>(u"Säge €"), 12));
  // 8-bit text on the wire is Windows-1252.
  EXPECT_EQ(read({0x04, 0x01, 0x80, 0x84}, SQL_C_CHAR, NarrowText::Utf8).bytes, "€„");
  EXPECT_EQ(read({0x04, 0x01, 0x80, 0x84}, SQL_C_WCHAR, NarrowText::Utf8).indicator, 4);
  EXPECT_EQ(read(wideElement(u"Łódź"), SQL_C_CHAR, NarrowText::Windows1252).result, 22018);
  // ASCII alone, in either form on the wire, is the same in both code pages; a character
  // beyond it is still converted or refused.
  for (const NarrowText page : {NarrowText::Utf8, NarrowText::Windows1252}) {
    EXPECT_EQ(read(wideElement(u"Zeile 12"), SQL_C_CHAR, page).bytes, "Zeile 12");
    EXPECT_EQ(read({0x05, 0x01, '1', '-', '2'}, SQL_C_CHAR, page).bytes, "1-2");
    EXPECT_EQ(read(wideElement(u"a\u0080"), SQL_C_CHAR, page).result, page == NarrowText::Utf8 ? 0 : 22018);
    EXPECT_EQ(read(wideElement(u"a\u0161"), SQL_C_CHAR, page).bytes,
              page == NarrowText::Utf8 ? "a\xC5\xA1" : "a\x9A");
  }
  // Cut to the buffer: the length is the whole value's.
  const Read cut = read(wideElement(u"ÄÖÜ"), SQL_C_WCHAR, NarrowText::Utf8, 6);
  EXPECT_EQ(cut.result, 1004);
  EXPECT_EQ(cut.indicator, 6);
  EXPECT_EQ(cut.bytes, std::string(reinterpret_cast<const char*>(u"ÄÖ"), 4));
}

TEST(ParameterEncoder, ClientTextGoesOutInTheConnectionsForm) {
  for (NarrowText page : {NarrowText::Utf8, NarrowText::Windows1252}) {
    std::string value;
    ASSERT_TRUE(toClient(u"Säge €", page, value));
    for (bool unicode : {true, false}) {
      RequestWriter w = fresh();
      w.unicode = unicode;
      w.narrowText = page;
      ASSERT_EQ(writeParameterValue(w, value.data(), {SQL_C_CHAR, SQL_VARCHAR, 0, 0}, SQL_NTS), 0);
      EXPECT_EQ(bodyOf(w),
                unicode ? wideElement(u"Säge €") : (Bytes{0x08, 0x01, 'S', 0xE4, 'g', 'e', ' ', 0x80}))
          << codePageName(page) << unicode;
    }
  }
  RequestWriter wide = fresh();
  wide.unicode = true;
  ASSERT_EQ(writeParameterValue(wide, u"Łódź", {SQL_C_WCHAR, SQL_VARCHAR, 0, 0}, SQL_NTS), 0);
  EXPECT_EQ(bodyOf(wide), wideElement(u"Łódź"));
  RequestWriter ansi = fresh();
  EXPECT_EQ(writeParameterValue(ansi, u"Łódź", {SQL_C_WCHAR, SQL_VARCHAR, 0, 0}, SQL_NTS), 22018)
      << "8-bit text on the wire is Windows-1252";
  RequestWriter broken = fresh();
  broken.unicode = true;
  EXPECT_EQ(writeParameterValue(broken, "S\xe4ge", {SQL_C_CHAR, SQL_VARCHAR, 0, 0}, SQL_NTS), 22018)
      << "a UTF-8 client's bytes must be UTF-8";
}

}  // namespace
}  // namespace kesto::odbc
