// SQLGetData: unbound columns of the current row, in pieces, and long values from streams.
#include "Statement.h"

#include "AnsiText.h"
#include "Connection.h"
#include "ParameterEncoder.h"
#include "Trace.h"
#include "ValueConverter.h"

#include <listvalue/Text.h>
#include <odbclink/Protocol.h>

#include <algorithm>
#include <cstring>

namespace kesto::odbc {

// Asks the server for the next piece of a long value with an "RS" request carrying the stream
// handle and the room. Returns -1 on failure, 0 when the value is complete or NULL, and 1 when
// more remains, in which case errorCode is set to truncation. Only SQL_C_CHAR and SQL_C_BINARY can
// be served this way.
int Statement::retrieveStream(SQLSMALLINT cType, SQLLEN bufferLength, void* data, SQLLEN* length) {
  const char* name = "RetrieveStream";
  std::size_t room = 0;
  if (cType == SQL_C_CHAR) {
    // SQL_C_CHAR keeps one byte for the terminating NUL: a buffer of 10 asks for 9 bytes.
    room = bufferLength > 0 ? static_cast<std::size_t>(bufferLength - 1) : 0;
  } else if (cType == SQL_C_BINARY) {
    room = bufferLength > 0 ? static_cast<std::size_t>(bufferLength) : 0;
  } else {
    fail(name, code::Limit,
         "Can convert from SQL_LONGVARCHAR & SQL_LONGVARBINARY only to SQL_C_CHAR or SQL_C_BINARY");
    return -1;
  }
  // Without a buffer, zero bytes are asked for, so the reply still reports the length.
  if (!data) room = 0;
  connection->beginRequest("RS", statementId);
  RequestWriter& w = connection->writer;
  w.writeUnsigned(streamHandle);
  w.writeUnsigned(static_cast<std::uint32_t>(std::min<std::size_t>(room, 0x7FFFFFFF)));
  // A handle of 0 means the first request, which names the value by its reference; later requests
  // go by the handle the previous reply returned.
  if (streamHandle == 0) writeWide(w, streamReference);
  if (const int r = connection->send(queryTimeout())) {
    fail(name, code::SendFailed, trace::format("Send returned %d", r));
    return -1;
  }
  ReplyReader& reply = connection->reader;
  const int r = connection->receive(queryTimeout(), reply, true);
  // A 403 reply is taken as a NULL value: the length becomes SQL_NULL_DATA and the stream state is
  // cleared.
  if (r == 403) {
    if (length) *length = SQL_NULL_DATA;
    errorCode = 0;
    streamHandle = 0;
    streamPending = false;
    return 0;
  }
  if (r) {
    fail(name, r, trace::format("Error in RetrieveStream: %d", r));
    return -1;
  }
  // The reply body holds the continuation handle at offset 0, the announced length at offset 4,
  // and the bytes from offset 8.
  const std::uint32_t continuation = reply.rawU32(0);
  const std::uint32_t total = reply.rawU32(4);
  const std::size_t n = std::min<std::size_t>(total, room);
  if (reply.body().size() - 8 < n) throw MalformedReply("stream piece shorter than announced");
  if (n) std::memcpy(data, reply.body().data() + 8, n);
  // n is at most bufferLength - 1 here, so the NUL always fits.
  if (cType == SQL_C_CHAR && data && bufferLength > 0) static_cast<char*>(data)[n] = '\0';
  // Reports the announced length, not the bytes copied. For example, if 5000 is announced and the
  // room is 99, 99 bytes are copied and 5000 is reported.
  if (length) *length = static_cast<SQLLEN>(total);
  streamHandle = continuation;
  streamPending = continuation != 0;
  if (streamPending) {
    errorCode = code::Truncated;
    return 1;
  }
  return 0;
}

// Appends a whole stream to out. Returns 1 for NULL, -1 on failure and 0 when done. For example,
// 20000 bytes announced on the first 8 KiB piece gives 8192 taken, and the next request asks for
// clamp(11808, 1, 1 MiB) = 11808.
int Statement::readWholeStream(std::string& out) {
  // Most values fit the first piece, whose answer tells how much is left: the rest comes in
  // pieces of that size, at most a MiB, into the value itself.
  constexpr SQLLEN kFirstPiece = 8 << 10, kPiece = 1 << 20;
  SQLLEN wanted = kFirstPiece;
  for (;;) {
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(wanted));
    SQLLEN left = 0;
    const int r = retrieveStream(SQL_C_BINARY, wanted, out.data() + at, &left);
    if (r < 0) return -1;
    if (left == SQL_NULL_DATA) return 1;
    const SQLLEN got = std::min(left, wanted);
    // Trims the string to what actually arrived, so out never holds unfilled bytes.
    out.resize(at + static_cast<std::size_t>(got));
    if (r == 0) break;
    wanted = std::clamp<SQLLEN>(left - got, 1, kPiece);
  }
  errorCode = 0;
  return 0;
}

// True when the whole value must be read before conversion. That holds for by-reference or inline
// long elements, and for non-null long text when blob support is on, unless the application takes
// the stream's bytes as they are.
bool Statement::readsWhole(const Element& e, const ColumnRecord& c, SQLSMALLINT cType) const {
  if (e.type == protocol::kLongValueElement || e.type == protocol::kInlineLongElement) return true;
  if (!(connection->blobSupport && isLongType(c.sqlType)) || e.isNull() || isBinaryType(c.sqlType))
    return false;
  // Long text streams as Windows-1252 bytes: only a Windows-1252 client takes them as they are.
  return !(cType == SQL_C_BINARY ||
           (cType == SQL_C_CHAR && connection->narrowText == NarrowText::Windows1252));
}

// Fills held with the full value and points out at it, so later conversion sees an ordinary
// element. held must outlive every use of out.
int Statement::readReferencedValue(const Element& e, const ColumnRecord& c, std::string& held, Element& out) {
  const bool here = e.type == protocol::kInlineLongElement;  // the whole stream, in the row
  held.clear();
  if (here) {
    held.assign(reinterpret_cast<const char*>(e.data), e.length);
  } else {
    // A zero handle makes retrieveStream send streamReference, beginning a fresh stream.
    streamHandle = 0;
    if (e.type == protocol::kLongValueElement)
      streamReference = widen(std::string_view(reinterpret_cast<const char*>(e.data), e.length));
    else
      reader->peekWideString(streamReference);
    const int r = readWholeStream(held);
    if (r < 0) return -1;
    if (r == 1) {
      out = Element{1, nullptr, 0, false};  // NULL
      return 0;
    }
  }
  // A value too long for one element streams as UTF-16 (text) or as its bytes; a long
  // column's text as Windows-1252. The empty text is one NUL byte, the empty binary value an
  // empty UTF-16 element.
  const bool binary = isBinaryType(c.sqlType);
  const bool wide = (here || e.type == protocol::kLongValueElement) && !binary;
  // Empty text becomes the one-byte empty mark. An empty binary value stays empty and so becomes
  // an empty UTF-16 element.
  if (held.empty() && !binary) held = listvalue::kEmptyTextMark;
  // The one-byte empty mark stays 8-bit even for UTF-16 sources, because only longer values count
  // as wide.
  const bool sixteen = held.empty() || (wide && held.size() > 1);
  out = Element{sixteen ? listvalue::Text16 : listvalue::Text8,
                reinterpret_cast<const std::uint8_t*>(held.data()), held.size(), false};
  return 0;
}

namespace {

// The element's whole text as SQL_C_CHAR or SQL_C_WCHAR delivers it (for the pieces after
// the first), and the bytes of it the first piece took.
std::string fullText(const Element& e, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLLEN fullLength,
                     NarrowText page) {
  // Two spare bytes let either C type's terminator fit, so the conversion is not cut short. The
  // resize then drops them.
  std::string text(static_cast<std::size_t>(std::max<SQLLEN>(fullLength, 0)) + 2, '\0');
  SQLLEN ignored = 0;
  convertElement(e, {cType, sqlType, text.data(), static_cast<SQLLEN>(text.size()), &ignored, page});
  text.resize(static_cast<std::size_t>(std::max<SQLLEN>(fullLength, 0)));
  return text;
}

// The bytes the first piece took: the buffer less its terminator.
std::size_t copiedBytes(const void* data, SQLSMALLINT cType, SQLLEN room) {
  // For SQL_C_WCHAR only whole code units count, less a two-byte terminator: room 11 gives (5 - 1)
  // * 2 = 8 bytes.
  if (!data || room <= 0) return 0;
  return cType == SQL_C_CHAR ? static_cast<std::size_t>(room) - 1
                             : (static_cast<std::size_t>(room) / 2 - 1) * 2;
}

}  // namespace

// The first call for a column steps the reader up to that column, converts the value, and keeps
// the unsent rest in remainingPiece or leaves a server stream pending. Later calls for the same
// column hand out that rest. Running out of row elements or of data yields SQL_NO_DATA_FOUND.
SQLRETURN Statement::getData(std::size_t column, SQLSMALLINT cType, void* data, SQLLEN bufferLength,
                             SQLLEN* lengthOut) {
  const char* name = "GetData";
  ColumnRecord& c = columns[column - 1];
  // SQL_ARD_TYPE reads as the application row descriptor's record says, its precision and
  // scale with it; SQL_C_NUMERIC alone takes the default ones.
  const bool ardType = cType == SQL_ARD_TYPE;
  if (ardType) cType = c.cType;
  cType = resolveCType(cType, c.sqlType);
  SQLLEN length = 0;
  int answer = 0;
  std::string problem;
  const bool pieces = cType == SQL_C_CHAR || cType == SQL_C_WCHAR || cType == SQL_C_BINARY;
  const std::size_t terminator = cType == SQL_C_CHAR ? 1 : cType == SQL_C_WCHAR ? 2 : 0;
  const bool stream = connection->blobSupport && isLongType(c.sqlType);
  // Only a column past dataColumn starts a new read. Columns passed over on the way are skipped
  // and cannot be read afterwards.
  if (column > dataColumn) {
    while (columnPosition < column) {
      const int s = stepElement(name);
      // A positive step result means the row has ended.
      if (s) return s < 0 ? SQL_ERROR : SQL_NO_DATA_FOUND;
      ++columnPosition;
    }
    dataColumn = columnPosition;
    remainingPiece.clear();
    streamPending = false;
    Element e = reader->current();
    std::string held;  // a value read whole from its stream
    const bool whole = readsWhole(e, c, cType);
    if (whole && readReferencedValue(e, c, held, e) < 0) return SQL_ERROR;
    // Long columns whose stream bytes the application takes as they are come straight from the
    // server, piece by piece.
    if (pieces && stream && !whole) {
      if (e.isNull()) {
        length = SQL_NULL_DATA;
      } else {
        streamHandle = 0;
        reader->peekWideString(streamReference);
        answer = retrieveStream(cType, bufferLength, data, &length);
        if (answer < 0) return SQL_ERROR;
        if (answer == 1) answer = code::Truncated;
      }
    } else if (cType == SQL_C_CHAR || cType == SQL_C_WCHAR) {
      // Room is at least the terminator, so a zero-length buffer still gets the length and a
      // truncation report.
      const SQLLEN room = std::max<SQLLEN>(bufferLength, static_cast<SQLLEN>(terminator));
      answer = convertElement(e, {cType, c.sqlType, data, room, &length, connection->narrowText});
      if (answer == code::Truncated) {
        // On truncation the text is converted again at full length to keep what the buffer missed.
        // For example, a 10-byte SQL_C_CHAR buffer on 25 bytes of text copies 9 and keeps 16.
        const std::string whole = fullText(e, cType, c.sqlType, length, connection->narrowText);
        const std::size_t copied = copiedBytes(data, cType, room);
        if (copied < whole.size())
          remainingPiece.assign(whole.begin() + static_cast<std::ptrdiff_t>(copied), whole.end());
      }
    } else if (cType == SQL_C_BINARY && !e.isNull()) {
      length = static_cast<SQLLEN>(e.length);
      const std::size_t room = bufferLength > 0 ? static_cast<std::size_t>(bufferLength) : 0;
      // A buffer under two bytes copies nothing and reports no truncation, but the whole value
      // stays in remainingPiece.
      const std::size_t n = bufferLength < 2 ? 0 : std::min(room, e.length);
      if (n && data) std::memcpy(data, e.data, n);
      if (n < e.length) remainingPiece.assign(e.data + n, e.data + e.length);
      answer = (bufferLength >= 2 && n < e.length) ? code::Truncated : 0;
    } else {
      const bool ard = ardType && cType == SQL_C_NUMERIC;
      answer = convertElement(
          e, {cType, c.sqlType, data, bufferLength, &length, connection->narrowText,
              ard ? c.targetPrecision : kNumericPrecision, ard ? c.targetScale : SQLSMALLINT{0}});
      if (answer == -1) answer = 7006;
    }
    if (answer != 0 && !isTruncation(answer))
      problem = trace::format("Column %u (%s): ", unsigned(column), utf8(c.name).c_str()) +
                conversionProblem(e, cType, answer);
    // The reader steps past the column now, so the next column's read starts at its own element.
    if (stepElement(name) < 0) return SQL_ERROR;
    ++columnPosition;
  } else {
    // The same column again, with nothing left over and no stream pending.
    if (remainingPiece.empty() && !streamPending) {
      if (trace)
        trace::line(trace::Error, name,
                    trace::format("All data for this column already retreived (col = %u)", unsigned(column)));
      return SQL_NO_DATA_FOUND;
    }
    if (!pieces) {
      if (trace)
        trace::line(
            trace::Error, name,
            trace::format("Piece-wise retrieval can only be used for SQL_C_CHAR or SQL_C_BINARY (col = %u)",
                          unsigned(column)));
      return SQL_NO_DATA_FOUND;
    }
    if (streamPending) {
      answer = retrieveStream(cType, bufferLength, data, &length);
      if (answer < 0) return SQL_ERROR;
      if (answer == 1) answer = code::Truncated;
    } else {
      length = static_cast<SQLLEN>(remainingPiece.size());
      const std::size_t unit = cType == SQL_C_WCHAR ? 2 : 1;
      const std::size_t minimum = terminator + unit;
      // A buffer smaller than one unit plus the terminator copies nothing but still reports the
      // remaining length and truncation.
      if (bufferLength >= static_cast<SQLLEN>(minimum) && data) {
        const std::size_t room = static_cast<std::size_t>(bufferLength) - terminator;
        std::size_t n = std::min(room, remainingPiece.size());
        // Keeps SQL_C_WCHAR copies even, so no UTF-16 unit is split: a buffer of 9 leaves room 7,
        // and 6 bytes are copied.
        if (cType == SQL_C_WCHAR) n -= n % 2;
        std::memcpy(data, remainingPiece.data(), n);
        if (terminator) std::memset(static_cast<char*>(data) + n, 0, terminator);
        remainingPiece.erase(remainingPiece.begin(), remainingPiece.begin() + static_cast<std::ptrdiff_t>(n));
      }
      answer = remainingPiece.empty() ? 0 : code::Truncated;
    }
  }
  if (lengthOut) *lengthOut = length;
  // Truncation becomes SQL_SUCCESS_WITH_INFO, with the code kept in errorCode for the diagnostic.
  if (isTruncation(answer)) {
    errorCode = answer;
    answer = SQL_SUCCESS_WITH_INFO;
  } else if (answer != 0) {
    if (problem.empty())
      errorCode = answer;
    else
      failWith(answer, std::move(problem));
    if (trace)
      trace::line(trace::Error, name,
                  trace::format("Get* for column %u returned %d", unsigned(column), answer));
    return SQL_ERROR;
  }
  // Only delivered, non-NULL data is traced.
  if (trace && length != SQL_NULL_DATA && data) trace::value(data, cType, c.name);
  return static_cast<SQLRETURN>(answer);
}

}  // namespace kesto::odbc
