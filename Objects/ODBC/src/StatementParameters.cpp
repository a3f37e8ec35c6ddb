// Parameter values on the wire: every set, long values as streams, data at execution, and
// the output values of procedure calls.
#include "Statement.h"

#include "AnsiText.h"
#include "Connection.h"
#include "ParameterEncoder.h"
#include "Trace.h"
#include "ValueConverter.h"

#include <listvalue/Format.h>
#include <listvalue/Text.h>
#include <odbclink/Protocol.h>
#include <text/CodePage.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kesto::odbc {
namespace {

constexpr const char* kLongConversion =
    "Can convert from SQL_LONGVARCHAR & SQL_LONGVARBINARY only to SQL_C_CHAR or SQL_C_BINARY";

// Long values go in chunks, and the sets of an array in requests, that fit the shared-memory
// data area with their header.
constexpr std::size_t kChunk = 1024 * 1024 - 64;
// The server takes at most this many sets in one request.
constexpr std::size_t kMaxSetsPerRequest = 65535;
// Pieces of a long value given at execution are kept up to this many bytes, which fit one
// element in any form (UTF-8 text of this size is at most twice as long in UTF-16).
constexpr std::size_t kKeptPieces = 16 * 1024;

bool isCharOrBinary(SQLSMALLINT cType) { return cType == SQL_C_CHAR || cType == SQL_C_BINARY; }
// Values that may come in parts and go up as long values in chunks: text of either width and bytes.
bool isPieceable(SQLSMALLINT cType) { return isCharOrBinary(cType) || cType == SQL_C_WCHAR; }

// Text Windows-1252 holds goes up as its bytes, as every server takes it; other text as UTF-16.
SQLSMALLINT streamedText(std::u16string_view wide, std::string& out) {
  if (narrowTo(wide, out)) return SQL_LONGVARCHAR;
  out = listvalue::utf16leBytes(wide);
  return SQL_WLONGVARCHAR;
}

// A long text value (the client's narrow text or UTF-16) as the bytes it goes up as, and the
// type of the stream that carries them.
int longTextBytes(const void* value, SQLLEN length, SQLSMALLINT cType, NarrowText page, std::string& out,
                  SQLSMALLINT& streamType) {
  std::u16string wide;
  if (cType == SQL_C_WCHAR) {
    wide = wideText(value, length);
  } else {
    const std::size_t n = length == SQL_NTS ? std::strlen(static_cast<const char*>(value))
                                            : static_cast<std::size_t>(std::max<SQLLEN>(length, 0));
    if (!fromClient(std::string_view(static_cast<const char*>(value), n), page, wide))
      return code::CharacterValue;
  }
  streamType = streamedText(wide, out);
  return 0;
}

// Byte count of a value the application gives with a length (SQL_NTS measured).
std::size_t byteCount(const void* value, SQLLEN length, SQLSMALLINT cType, SQLLEN elementSize) {
  if (cType == SQL_C_WCHAR && length == SQL_NTS) return value ? wideText(value, SQL_NTS).size() * 2 : 0;
  if (!isPieceable(cType)) return static_cast<std::size_t>(fixedSize(cType, elementSize));
  if (length == SQL_NTS) return value ? std::strlen(static_cast<const char*>(value)) : 0;
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

// A number or struct in rows packed by the application is read from a copy aligned for it.
struct Scratch {
  alignas(std::max_align_t) unsigned char bytes[32];
};
const void* alignedValue(const void* value, SQLSMALLINT cType, Scratch& scratch) {
  const SQLLEN size = fixedSize(cType, 0);
  if (!value || size <= 0 || static_cast<std::size_t>(size) > sizeof scratch.bytes ||
      reinterpret_cast<std::uintptr_t>(value) % alignof(std::max_align_t) == 0)
    return value;
  std::memcpy(scratch.bytes, value, static_cast<std::size_t>(size));
  return scratch.bytes;
}

// The value as the message shows it: dates and times in their text form, numbers, short texts.
std::string shownValue(const void* value, SQLLEN length, SQLSMALLINT cType) {
  if (!value) return {};
  switch (cType) {
    case SQL_C_DATE: {
      const auto& d = *static_cast<const DATE_STRUCT*>(value);
      return trace::format("%04d-%02u-%02u", d.year, d.month, d.day);
    }
    case SQL_C_TIME: {
      const auto& t = *static_cast<const TIME_STRUCT*>(value);
      return trace::format("%02u:%02u:%02u", t.hour, t.minute, t.second);
    }
    case SQL_C_TIMESTAMP: {
      const auto& t = *static_cast<const TIMESTAMP_STRUCT*>(value);
      return trace::format("%04d-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day, t.hour, t.minute,
                           t.second);
    }
    case SQL_C_DOUBLE:
      return trace::format("%.15g", *static_cast<const double*>(value));
    case SQL_C_FLOAT:
      return trace::format("%.7g", static_cast<double>(*static_cast<const float*>(value)));
    case SQL_C_CHAR: {
      const std::size_t n = length == SQL_NTS ? std::strlen(static_cast<const char*>(value))
                            : length > 0      ? static_cast<std::size_t>(length)
                                              : 0;
      return "'" + std::string(static_cast<const char*>(value), std::min<std::size_t>(n, 40)) +
             (n > 40 ? "...'" : "'");
    }
    default:
      return {};
  }
}

// What the user reads when a bound value cannot be sent: which parameter, which value, why.
std::string conversionMessage(std::size_t number, const ParameterRecord& p, const void* value, SQLLEN length,
                              int result) {
  const auto n = static_cast<unsigned>(number);
  if (result == code::CharacterValue)
    return trace::format("Parameter %u: the text holds a character that %s", n,
                         p.cType == SQL_C_CHAR
                             ? "is not text in the client's code page, or that Windows-1252 cannot hold"
                             : "Windows-1252 cannot hold");
  const std::string shown = shownValue(value, length, p.cType);
  const std::string what = shown.empty() ? "the value" : "the value " + shown;
  switch (result) {
    case code::DateTime:
      return trace::format("Parameter %u: %s is not a valid date or time (years 1841 to 9999)", n,
                           what.c_str());
    case code::OutOfRange:
      return trace::format("Parameter %u: %s is out of range for SQL type %d", n, what.c_str(), p.sqlType);
    case code::Assignment:
      return trace::format("Parameter %u: %s is not a number, as SQL type %d needs", n, what.c_str(),
                           p.sqlType);
    case code::Limit:
      return trace::format(
          "Parameter %u: %s is too long for one value; bind it as SQL_LONGVARCHAR or "
          "SQL_LONGVARBINARY to send it in parts",
          n, what.c_str());
    default:
      return trace::format("Parameter %u: a value of C type %s cannot be sent as SQL type %d", n,
                           cTypeName(p.cType), p.sqlType);
  }
}

// A long value sent before in chunks is named by its handle, written as an integer element
// of five bytes (a zero high byte): no value is written so, so a number equal to a handle
// stays a number.
void writeStreamHandle(RequestWriter& w, std::uint32_t handle) {
  std::uint8_t bytes[odbc::protocol::kStreamHandleBytes] = {};
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(handle >> (8 * i));
  w.writeElement(listvalue::NonNegativeInteger, bytes, sizeof bytes);
}

// A long value whose inline form is the one its chunks would give: text for long text, bytes
// for long bytes.
bool inlineForm(const ParameterRecord& p) {
  return (p.sqlType == SQL_LONGVARCHAR && p.cType != SQL_C_BINARY) ||
         (p.sqlType == SQL_LONGVARBINARY && p.cType == SQL_C_BINARY);
}

// Such a value written inline when it fits one element; what does not fit writes nothing
// (false) and goes up in chunks.
bool writtenInline(RequestWriter& w, const ParameterRecord& p, const void* value, SQLLEN length) {
  if (!inlineForm(p) || length == SQL_NULL_DATA) return false;
  return writeParameterValue(w, value, ValueBinding{p.cType, p.sqlType, 0, 0}, length) == 0;
}

}  // namespace

int Statement::sendChunk(SQLSMALLINT sqlType, const void* data, std::size_t length, const char* name) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t at = 0;
  // The answer to an array request still on its way comes before the side request's.
  settleHeld();
  do {
    const std::size_t n = std::min(kChunk, length - at);
    const char* code = sqlType == SQL_LONGVARBINARY ? "SB" : sqlType == SQL_WLONGVARCHAR ? "SW" : "SM";
    const int r = connection->sideExchange(code, statementId, streamHandle, bytes ? bytes + at : nullptr, n,
                                           queryTimeout());
    if (r) {
      errorCode = r;
      if (trace) trace::line(trace::Error, name, trace::format("Error in %s: %d", name, r));
      return -1;
    }
    streamHandle = static_cast<std::uint32_t>(connection->reader.readInteger());
    at += n;
  } while (at < length);
  return 0;
}

int Statement::writeStreamParameter(const void* value, SQLLEN length, SQLSMALLINT sqlType) {
  if (length == SQL_NULL_DATA) {
    connection->writer.writeElement(listvalue::Text8, nullptr, 0);
    return 0;
  }
  streamHandle = 0;
  const std::size_t n = byteCount(value, length, SQL_C_CHAR, 0);
  if (sendChunk(sqlType, value, n, "WriteStreamParameter")) return -1;
  writeStreamHandle(connection->writer, streamHandle);
  streamHandle = 0;
  return 0;
}

int Statement::writeStatementText(const char* name) {
  if (sqlText.size() * 2 <= listvalue::kMaxElementData) {
    if (!writeWide(connection->writer, sqlText)) return 0;
    fail(name, code::Limit, "Error writing parameters onto the wire");
    return -1;
  }
  // Longer than one element holds: it goes up first, as UTF-16 bytes, and the request names it.
  const std::string bytes = listvalue::utf16leBytes(sqlText);
  streamHandle = 0;
  if (sendChunk(SQL_LONGVARBINARY, bytes.data(), bytes.size(), name)) return -1;
  writeStreamHandle(connection->writer, streamHandle);
  streamHandle = 0;
  return 0;
}

char* Statement::parameterSlot(const void* buffer, SQLULEN row, SQLULEN elementSize) const {
  if (!buffer) return nullptr;
  const SQLULEN offset = parameterBindOffset ? *parameterBindOffset : 0;
  const SQLULEN stride = parameterBindType != SQL_PARAM_BIND_BY_COLUMN ? parameterBindType : elementSize;
  return const_cast<char*>(static_cast<const char*>(buffer)) + offset + row * stride;
}

const void* Statement::parameterValue(const ParameterRecord& p, SQLULEN row) const {
  return parameterSlot(p.data, row, static_cast<SQLULEN>(p.elementSize));
}

bool Statement::parameterLength(const ParameterRecord& p, SQLULEN row, SQLLEN& length) const {
  const char* slot = parameterSlot(p.lengthPointer, row, sizeof(SQLLEN));
  if (!slot) return false;
  // Rows packed by the application need not align their length slots.
  std::memcpy(&length, slot, sizeof length);
  return true;
}

int Statement::writeParameters(bool procedureRules, const char* name) {
  RequestWriter& w = connection->writer;
  detail.clear();  // a message of an earlier execution must not outlive it
  detailCode = 0;
  arrayRun.beginChunk();
  const SQLULEN sets = setsToRun();
  const bool array = sets != 1 || parameterOperation;
  // An array of a statement without rows goes in requests that each fit the shared-memory
  // area; a query's or a call's sets go in one, as their rows and values come in one reply.
  // A reply carries the output values of one set: a call with outputs sends a set a request.
  const bool outputsPerSet = procedureRules && hasOutputParameters();
  const bool split = array && !hasResultSet && (!procedureRules || outputsPerSet);
  const std::size_t setsPerRequest = outputsPerSet ? 1 : kMaxSetsPerRequest;
  std::size_t countAt = 0;
  if (array)
    countAt = w.writeUnsignedSlot();
  else
    w.writeUnsigned(1);
  int result = 0;
  SQLULEN row = arrayRun.next();
  const SQLULEN end = std::min(sets, rowsReady);
  for (; row < end; ++row) {
    if (arrayRun.ignored(row)) continue;
    if (split && arrayRun.chunk().size() == setsPerRequest) break;
    const std::size_t before = w.size();
    const int r = writeSet(row, procedureRules, name);
    if (r < 0) {
      // The sets before this row still go; the row ends the execution.
      w.truncate(before);
      const std::string text =
          array ? trace::format("Parameter set %lu: ", static_cast<unsigned long>(row + 1)) +
                      std::string(pendingDetail().empty() ? errorText(errorCode) : pendingDetail())
                : std::string(pendingDetail());
      arrayRun.refuseRow(row, errorCode, text);
      break;
    }
    if (split && !arrayRun.chunk().empty() && w.size() > kChunk) {
      w.truncate(before);
      break;
    }
    arrayRun.add(row, r == 1);
    if (r == 1) result = 1;
  }
  if (!arrayRun.refused()) arrayRun.skipTo(row);
  if (array) w.patchSlot(countAt, static_cast<std::uint32_t>(arrayRun.chunk().size()));
  if (arrayRun.refused()) {
    if (arrayRun.chunk().empty()) {
      // Nothing to send: the refusal is the answer.
      failWith(arrayRun.refusedCode(), arrayRun.refusedText());
      return -1;
    }
    errorCode = 0;
    detail.clear();
    detailCode = 0;
  }
  return result;
}

int Statement::writeSet(SQLULEN row, bool procedureRules, const char* name) {
  RequestWriter& w = connection->writer;
  Scratch scratch;
  int result = 0;
  const std::size_t count = std::min(markerCount, parameters.size());
  for (std::size_t i = 0; i < count; ++i) {
    ParameterRecord& p = parameters[i];
    if (procedureRules && kind == kind::CallWithResult && i == 0) continue;
    int r = 0;
    if (p.generatedKind == GeneratedKind::Null) {
      w.writeElement(listvalue::Text8, nullptr, 0);
    } else if (p.generatedKind == GeneratedKind::Omitted && procedureRules) {
      w.writeElementHeader(-1);
    } else if (p.generatedKind == GeneratedKind::Literal && p.literalForm == LiteralForm::Integer) {
      w.writeInteger64(p.mantissa);
    } else if (p.generatedKind == GeneratedKind::Literal && p.literalForm == LiteralForm::Decimal) {
      w.writeDecimal(p.mantissa, p.exponent);
    } else if (!p.isApplication()) {
      r = writeWide(w, p.text);
    } else if (!(p.flags & ParamInput)) {
      if (procedureRules) w.writeElementHeader(-1);
    } else {
      const bool viaPutData = p.flags & ParamBeingSupplied;
      SQLLEN length = SQL_NTS;
      const void* value = nullptr;
      if (viaPutData) {
        value = p.supplied.data();
        length = p.suppliedLength;
      } else if (const SuppliedCell* cell = suppliedCells.find(row, i)) {
        // Given at execution for this row; a cell nobody gave is NULL.
        value = suppliedCells.bytes(*cell);
        length = cell->null || !cell->given ? SQL_NULL_DATA : static_cast<SQLLEN>(cell->size);
      } else {
        value = alignedValue(parameterValue(p, row), p.cType, scratch);
        parameterLength(p, row, length);
      }
      const ValueBinding binding{p.cType, p.sqlType, p.columnSize, 0};
      if (procedureRules && length == SQL_DEFAULT_PARAM) {
        w.writeElementHeader(-1);
      } else if (!value && length != SQL_NULL_DATA && !viaPutData) {
        w.writeElement(listvalue::Text8, nullptr, 0);  // no buffer: nothing to send but NULL
      } else if (viaPutData && p.suppliedAs == SuppliedAs::Null) {
        w.writeElement(listvalue::Text8, nullptr, 0);
      } else if (viaPutData && p.suppliedAs == SuppliedAs::StreamHandle) {
        writeStreamHandle(
            w, static_cast<std::uint32_t>(std::strtoul(
                   p.supplied.empty() ? "0" : std::string(p.supplied.begin(), p.supplied.end()).c_str(),
                   nullptr, 10)));
      } else if (!connection->blobSupport || !isLongType(p.sqlType) || viaPutData) {
        r = (viaPutData && length == 0 && isPieceable(p.cType))
                ? writeString(w, "", 0, StringMode::Bytes, p.sqlType, kNoMaximum)
                : writeParameterValue(w, value, binding, length);
        if (r == code::Limit && (p.cType == SQL_C_CHAR || p.cType == SQL_C_WCHAR) &&
            !isBinaryType(p.sqlType)) {
          // Text too long for one element goes up as a long value does.
          std::string bytes;
          SQLSMALLINT streamType = SQL_LONGVARCHAR;
          r = longTextBytes(value, length, p.cType, connection->narrowText, bytes, streamType);
          if (r == 0 && writeStreamParameter(bytes.data(), static_cast<SQLLEN>(bytes.size()), streamType))
            return -1;
        }
      } else if (!isPieceable(p.cType)) {
        // A number or a date for a long type (as pyodbc binds by a marker's long-text
        // description) is short: it goes as the value it is.
        r = writeParameterValue(w, value, binding, length);
      } else if (writtenInline(w, p, value, length)) {
        // A long value that fits one element travels in the request with its set, not in
        // requests of its own.
      } else if ((p.cType == SQL_C_WCHAR || p.sqlType == SQL_LONGVARCHAR) && p.cType != SQL_C_BINARY &&
                 length != SQL_NULL_DATA) {
        std::string bytes;
        SQLSMALLINT streamType = SQL_LONGVARCHAR;
        r = longTextBytes(value, length, p.cType, connection->narrowText, bytes, streamType);
        if (r == 0 && writeStreamParameter(bytes.data(), static_cast<SQLLEN>(bytes.size()), streamType))
          return -1;
      } else if (writeStreamParameter(value, length, p.sqlType)) {
        return -1;
      }
    }
    if (r == code::Truncated) {
      result = 1;
    } else if (r != 0) {
      const void* shownAt = p.isApplication() && (p.flags & ParamInput)
                                ? alignedValue(parameterValue(p, row), p.cType, scratch)
                                : nullptr;
      SQLLEN shownLength = SQL_NTS;
      if (shownAt) parameterLength(p, row, shownLength);
      failWith(r == code::CharacterValue ? r : code::Limit,
               conversionMessage(i + 1, p, shownAt, shownLength, r));
      if (trace) {
        trace::line(trace::Error, name,
                    trace::format("Conversion error SQLType = %d CType = %d", p.sqlType, p.cType));
        trace::line(trace::Error, name, "Error writing parameters onto the wire");
      }
      return -1;
    }
  }
  return result;
}

void Statement::rearmDataAtExecution() {
  pieceCarry.clear();
  // Values given at execution are asked for anew by the next execution; a re-run of this
  // one (the server dropped the statement) sends them again first.
  for (ParameterRecord& p : parameters) {
    if (!(p.flags & ParamBeingSupplied)) continue;
    p.flags &= ~ParamBeingSupplied;
    p.flags |= ParamDataPending;
  }
}

bool Statement::textPieceToWide(const char* data, std::size_t length, SQLSMALLINT cType,
                                std::u16string& wide) {
  // A character cut between two pieces waits for the next one.
  pieceCarry.append(data ? data : "", data ? length : 0);
  std::size_t whole = 0;
  if (cType == SQL_C_WCHAR) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(pieceCarry.data()),
                                    pieceCarry.size() / 2);
    wide.assign(text::completeUtf16(units));
    whole = wide.size() * 2;
  } else {
    const std::string_view bytes(pieceCarry);
    const std::string_view complete =
        connection->narrowText == NarrowText::Utf8 ? text::completeUtf8(bytes) : bytes;
    whole = complete.size();
    if (!fromClient(complete, connection->narrowText, wide)) return false;
  }
  pieceCarry.erase(0, whole);
  return true;
}

SQLRETURN Statement::paramData(SQLPOINTER* token) {
  if (!pieceCarry.empty()) {
    pieceCarry.clear();
    return fail("ParamData", code::CharacterValue, "The text ends inside a character");
  }
  if (!suppliedCells.empty()) {
    // An array: the row's own address in the bound buffer is the token of each cell.
    if (const SuppliedCell* cell = suppliedCells.advance()) {
      if (token) *token = const_cast<void*>(parameterValue(parameters[cell->parameter], cell->row));
      // The rows before this cell's are whole: they may go out now.
      if (const SQLRETURN r = sendSuppliedRows(cell->row); r != SQL_NEED_DATA) return r;
      return SQL_NEED_DATA;
    }
    flags &= ~NeedData;
    const SQLRETURN r = suppliedRunStarted ? finishSuppliedRun(false) : execute();
    suppliedCells.clear();
    return r;
  }
  if (dataAtExecPosition > 0 && streamHandle != 0) {
    // The long value went to the server in chunks: the parameter's value is its handle.
    ParameterRecord& p = parameters[dataAtExecPosition - 1];
    const std::string text = trace::format("%d", static_cast<int>(streamHandle));
    p.supplied.assign(text.begin(), text.end());
    p.suppliedLength = static_cast<SQLLEN>(text.size());
    p.suppliedAs = streamHandle == 0xFFFFFFFFu ? SuppliedAs::Null : SuppliedAs::StreamHandle;
    if (p.suppliedAs == SuppliedAs::Null) p.suppliedLength = SQL_NULL_DATA;
    streamHandle = 0;
  }
  for (std::size_t i = dataAtExecPosition; i < parameters.size(); ++i) {
    ParameterRecord& p = parameters[i];
    if (!(p.flags & ParamDataPending)) continue;
    // The bound address as the application reads it back: with the bind offset applied
    // (pyodbc's fast_executemany binds offsets from 16 and sets the base by the offset).
    if (token) *token = const_cast<void*>(parameterValue(p, 0));
    dataAtExecPosition = i + 1;
    p.flags |= ParamBeingSupplied;
    p.flags &= ~ParamDataPending;
    p.supplied.clear();
    p.suppliedLength = 0;
    p.suppliedAs = SuppliedAs::Inline;
    return SQL_NEED_DATA;
  }
  dataAtExecPosition = 0;
  flags &= ~NeedData;
  return execute();
}

int Statement::sendPiece(const ParameterRecord& p, const void* data, std::size_t length, const char* name) {
  if (p.sqlType != SQL_LONGVARCHAR || p.cType == SQL_C_BINARY)
    return sendChunk(p.sqlType, data, length, name);
  std::u16string wide;
  if (!textPieceToWide(static_cast<const char*>(data), length, p.cType, wide)) {
    fail(name, code::CharacterValue, "The text holds a character that is not text in the client's code page");
    return -1;
  }
  // Each piece in its own form: the server takes a value in both.
  std::string bytes;
  const SQLSMALLINT streamType = streamedText(wide, bytes);
  return sendChunk(streamType, bytes.data(), bytes.size(), name);
}

SQLRETURN Statement::putData(const void* data, SQLLEN length) {
  const char* name = "PutData";
  if (SuppliedCell* cell = suppliedCells.current()) {
    // Kept until the execution ends, long values too: its request is built once the row is whole.
    const ParameterRecord& p = parameters[cell->parameter];
    if (length < 0 && length != SQL_NTS && length != SQL_NULL_DATA)
      return fail(name, code::BadLength, "Invalid string or buffer length");
    const bool parts = isPieceable(p.cType);
    if (cell->given && (cell->null || length == SQL_NULL_DATA || !parts))
      return fail(name, code::OutOfRange, "Data can be sent in parts only for char or binary types");
    cell->given = true;
    if (length == SQL_NULL_DATA) {
      cell->null = true;
      return SQL_SUCCESS;
    }
    const std::size_t n = data ? byteCount(data, length, p.cType, p.elementSize) : 0;
    suppliedCells.append(static_cast<const std::uint8_t*>(data), n);
    return SQL_SUCCESS;
  }
  ParameterRecord* p = dataAtExecPosition ? &parameters[dataAtExecPosition - 1] : nullptr;
  if (!p || !(p->flags & ParamBeingSupplied))
    return fail(name, code::FunctionSequence, "Parameter out of sequence");
  if (length < 0 && length != SQL_NTS && length != SQL_NULL_DATA)
    return fail(name, code::BadLength, "Invalid string or buffer length");
  if (connection->blobSupport && isLongType(p->sqlType)) {
    if (!isPieceable(p->cType)) return fail(name, code::Limit, kLongConversion);
    const std::size_t n = byteCount(data, length, p->cType, p->elementSize);
    if (length == SQL_NULL_DATA || streamHandle == 0xFFFFFFFFu) {
      streamHandle = 0xFFFFFFFFu;
      p->supplied.clear();
    } else if (streamHandle == 0 && inlineForm(*p) && p->supplied.size() + n <= kKeptPieces) {
      // A short value is kept and travels inline with its set, not in requests of its own.
      const auto* bytes = static_cast<const std::uint8_t*>(data);
      if (n) p->supplied.insert(p->supplied.end(), bytes, bytes + n);
      p->suppliedLength = static_cast<SQLLEN>(p->supplied.size());
    } else {
      // A long one goes up as it comes, what was kept first.
      const std::vector<std::uint8_t> kept = std::exchange(p->supplied, {});
      p->suppliedLength = 0;
      if ((!kept.empty() && sendPiece(*p, kept.data(), kept.size(), name)) || sendPiece(*p, data, n, name))
        return SQL_ERROR;
    }
    lastPutParameter = dataAtExecPosition;
    return SQL_SUCCESS;
  }
  const bool again = lastPutParameter == dataAtExecPosition;
  if (again && (!isPieceable(p->cType) || p->suppliedLength == SQL_NULL_DATA))
    return fail(name, code::OutOfRange, "Data can be sent in parts only for char or binary types");
  if (length == SQL_NULL_DATA) {
    if (again) return fail(name, code::OutOfRange, "Data can be sent in parts only for char or binary types");
    p->supplied.clear();
    p->suppliedLength = SQL_NULL_DATA;
  } else {
    // Copied now: the application may reuse its buffer after this call.
    const std::size_t n = data ? byteCount(data, length, p->cType, p->elementSize) : 0;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (!again) p->supplied.clear();
    if (n) p->supplied.insert(p->supplied.end(), bytes, bytes + n);
    p->suppliedLength = static_cast<SQLLEN>(p->supplied.size());
  }
  lastPutParameter = dataAtExecPosition;
  return SQL_SUCCESS;
}

bool Statement::hasOutputParameters() const {
  const std::size_t count = std::min(markerCount, parameters.size());
  return std::any_of(parameters.begin(), parameters.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const ParameterRecord& p) { return p.isApplication() && (p.flags & ParamOutput); });
}

int Statement::readOutputParameters() {
  ReplyReader& r = *reader;
  std::size_t remaining = markerCount;
  std::size_t index = 0;
  int result = 0;
  // The reply ran the last set of the request.
  const SQLULEN row = arrayRun.chunk().empty() ? 0 : arrayRun.chunk().back();
  auto writeLength = [&](const ParameterRecord& p, SQLLEN length) {
    if (char* slot = parameterSlot(p.lengthPointer, row, sizeof(SQLLEN)))
      std::memcpy(slot, &length, sizeof length);
  };
  auto convert = [&](ParameterRecord& p) {
    char* value = parameterSlot(p.boundData, row, static_cast<SQLULEN>(p.elementSize));
    // A number or date goes through an aligned place when the application packed its rows.
    Scratch scratch;
    const SQLLEN fixed = fixedSize(p.cType, 0);
    const bool aligned = fixed <= 0 || static_cast<std::size_t>(fixed) > sizeof scratch.bytes ||
                         reinterpret_cast<std::uintptr_t>(value) % alignof(std::max_align_t) == 0;
    SQLLEN length = 0;
    const ColumnTarget t{p.cType,
                         p.sqlType,
                         aligned ? static_cast<void*>(value) : scratch.bytes,
                         p.elementSize,
                         p.lengthPointer ? &length : nullptr,
                         connection->narrowText};
    const int c = convertElement(r.current(), t);
    if (c != 0 && !isTruncation(c)) return c;
    if (!aligned && length != SQL_NULL_DATA)
      std::memcpy(value, scratch.bytes, static_cast<std::size_t>(fixed));
    writeLength(p, length);
    if (isTruncation(c)) {
      errorCode = c;
      result = 1;
      return 0;
    }
    return c;
  };
  if (kind == kind::CallWithResult) {
    if (parameters.empty() || !(parameters[0].flags & ParamOutput)) {
      errorCode = 7001;
      return -1;
    }
    ParameterRecord& p = parameters[0];
    if (outputPresent) {
      if (convert(p)) {
        errorCode = code::Limit;
        return -1;
      }
      r.next();
    } else {
      writeLength(p, SQL_NULL_DATA);
    }
    remaining = markerCount ? markerCount - 1 : 0;
    index = 1;
  } else if (outputPresent) {
    r.next();  // the return-value slot of a call without one
  }
  if (!outputPresent) return 0;
  for (std::size_t k = 0; k < remaining; ++k, ++index) {
    if (!r.atElement() || index >= parameters.size()) {
      errorCode = 7001;
      return -1;
    }
    ParameterRecord& p = parameters[index];
    if ((p.flags & ParamOutput) && p.boundData && p.lengthPointer) {
      if (convert(p)) {
        errorCode = code::Limit;
        return -1;
      }
    }
    r.next();
  }
  return result;
}

}  // namespace kesto::odbc
