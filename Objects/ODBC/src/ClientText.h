// The client's narrow text: the code page of SQL_C_CHAR data and of the narrow entry
// points' strings. A connection follows the key "CodePage" of its connection string or data
// source ("UTF-8" or "1252"), else the code set of the process's locale (LC_ALL, LC_CTYPE,
// LANG): Windows-1252 for a Windows-1252 or ISO-8859-1 locale, UTF-8 for every other.
#pragma once

#include <string>
#include <string_view>

namespace kesto::odbc {

enum class NarrowText { Utf8, Windows1252 };

// The code page the process's locale gives.
NarrowText localeNarrowText();
// A "CodePage" value: "UTF-8"/"UTF8"/"65001" or "1252"/"Windows-1252"/"CP1252" (any case).
// False for anything else (an empty value included).
bool parseCodePage(std::u16string_view value, NarrowText& out);
// The name the setup dialog and the trace show.
const char* codePageName(NarrowText page);

// Client bytes as UTF-16; false for bytes that are no text in the code page (broken UTF-8,
// the bytes Windows-1252 leaves undefined).
bool fromClient(std::string_view bytes, NarrowText page, std::u16string& out);
// UTF-16 as client bytes; false when a character has no bytes in the code page (U+0081, U+008D,
// U+008F, U+0090 and U+009D included for Windows-1252).
bool toClient(std::u16string_view text, NarrowText page, std::string& out);
// The same for messages, where a character the code page lacks becomes '?' rather than
// losing the message.
std::string messageToClient(std::string_view utf8Text, NarrowText page);

// How many bytes of `text` (the client's bytes) fit into `room` bytes without cutting a
// character in two.
std::size_t wholeCharacters(std::string_view text, std::size_t room, NarrowText page);
// The same for UTF-16 units: never between the two halves of a surrogate pair.
std::size_t wholeCharacters(std::u16string_view text, std::size_t room);

}  // namespace kesto::odbc
