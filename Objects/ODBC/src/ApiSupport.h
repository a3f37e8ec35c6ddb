// The common pattern of the statement entry points: enter line, guarded call, leave line.
#pragma once

#include "AnsiText.h"
#include "Connection.h"
#include "Statement.h"
#include "Trace.h"

#include <algorithm>
#include <new>
#include <string>

namespace kesto::odbc::api {

// The statement of a handle, after the enter line; enterText is only built while tracing.
template <typename Text>
Statement* enterStatement(SQLHSTMT h, const char* name, Text enterText) {
  auto* s = static_cast<Statement*>(h);
  if (s && s->trace) trace::line(trace::Enter, name, enterText());
  return s;
}

inline SQLRETURN leaveWith(const HandleBase& h, const char* name, SQLRETURN r) {
  if (h.trace) trace::line(trace::Leave, name, trace::format("Returning %d", r));
  return r;
}

inline SQLRETURN refuse(HandleBase& h, const char* name, int errorCode, const std::string& text) {
  h.errorCode = errorCode;
  if (h.trace) trace::line(trace::Error, name, text);
  return SQL_ERROR;
}

// Runs a statement operation; a reply that breaks the protocol drops the link (413).
template <typename F>
SQLRETURN guarded(Statement& s, F operation) {
  try {
    return operation();
  } catch (const MalformedReply& e) {
    if (s.trace) trace::line(trace::Error, "Reply", e.what());
    if (s.connection) s.connection->dropLink();
    s.errorCode = code::Protocol;
  } catch (const std::bad_alloc&) {
    s.errorCode = code::NoMemory;
  }
  return SQL_ERROR;
}

// How an entry point gives text back: the client's narrow text, or UTF-16 with room and
// lengths counted in characters (most W functions) or in bytes (attribute-style ones).
enum class Width { Narrow, WideChars, WideBytes };
struct TextForm {
  Width width = Width::Narrow;
  NarrowText page = NarrowText::Utf8;
};

// Client bytes out with their NUL, cut to whole characters: 0, or 1 when cut.
inline int copyBytes(const std::string& bytes, NarrowText page, void* out, SQLLEN room, SQLLEN& length) {
  length = static_cast<SQLLEN>(bytes.size());
  if (!out || room <= 0) return bytes.empty() ? 0 : 1;
  const std::size_t n =
      wholeCharacters(bytes, std::min(bytes.size(), static_cast<std::size_t>(room) - 1), page);
  std::copy_n(bytes.data(), n, static_cast<char*>(out));
  static_cast<char*>(out)[n] = '\0';
  return n < bytes.size() ? 1 : 0;
}

// Copies text out with its NUL, cut to whole characters: 0, 1 when cut, -1 when the narrow
// code page lacks one of its characters (nothing is written then). length = the full length.
inline int copyText(std::u16string_view text, const TextForm& form, void* out, SQLLEN room, SQLLEN& length) {
  if (form.width == Width::Narrow) {
    std::string bytes;
    if (!toClient(text, form.page, bytes)) return -1;
    return copyBytes(bytes, form.page, out, room, length);
  }
  const std::size_t unitRoom = form.width == Width::WideChars
                                   ? static_cast<std::size_t>(std::max<SQLLEN>(room, 0))
                                   : static_cast<std::size_t>(std::max<SQLLEN>(room, 0)) / 2;
  length = static_cast<SQLLEN>(form.width == Width::WideChars ? text.size() : text.size() * 2);
  if (!out || unitRoom == 0) return text.empty() ? 0 : 1;
  const std::size_t n = wholeCharacters(text, unitRoom - 1);
  std::copy_n(text.data(), n, static_cast<char16_t*>(out));
  static_cast<char16_t*>(out)[n] = u'\0';
  return n < text.size() ? 1 : 0;
}

// The driver's own texts (UTF-8: messages, names) out as copyText does them, except that a
// character the narrow code page lacks shows as '?' rather than failing: 0, or 1 when cut.
inline int copyOwnText(std::string_view utf8Text, const TextForm& form, void* out, SQLLEN room,
                       SQLLEN& length) {
  if (form.width != Width::Narrow) return copyText(fromUtf8(utf8Text), form, out, room, length);
  return copyBytes(messageToClient(utf8Text, form.page), form.page, out, room, length);
}

// While one lives on a thread, the catalog functions read their text arguments as UTF-8:
// a W entry point converted them.
struct Utf8Arguments {
  Utf8Arguments();
  ~Utf8Arguments();
  Utf8Arguments(const Utf8Arguments&) = delete;
  Utf8Arguments& operator=(const Utf8Arguments&) = delete;
};

// The client's narrow code page of a statement or connection (the locale's without one).
inline NarrowText pageOf(const Connection* c) { return c ? c->narrowText : localeNarrowText(); }
inline NarrowText statementPage(SQLHSTMT h) {
  return pageOf(h ? static_cast<const Statement*>(h)->connection : nullptr);
}

// ODBC 3 callers name dates and times by their newer numbers (SQL_TYPE_DATE and
// SQL_C_TYPE_DATE are both 91, and so on): the driver works with the older ones.
inline SQLSMALLINT olderDateType(SQLSMALLINT type) {
  switch (type) {
    case SQL_TYPE_DATE:
      return SQL_DATE;
    case SQL_TYPE_TIME:
      return SQL_TIME;
    case SQL_TYPE_TIMESTAMP:
      return SQL_TIMESTAMP;
    default:
      return type;
  }
}

}  // namespace kesto::odbc::api
