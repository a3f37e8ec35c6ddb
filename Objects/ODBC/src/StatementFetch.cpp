// Rows out of the reply bytes: next row, bound columns, rowsets and the static cursor.
#include "Statement.h"

#include "AnsiText.h"
#include "Connection.h"
#include "Trace.h"
#include "ValueConverter.h"

namespace kesto::odbc {

// Moves the reader one element on. When the current batch runs out, it returns SQL_NO_DATA_FOUND
// and sets EndOfData if the reply said it was the last batch; otherwise it gets the next batch and
// checks that batch for an element. It returns 0 while an element is there and -1 when getting the
// batch failed.
int Statement::stepElement(const char* name) {
  reader->next();
  if (reader->atElement()) return 0;
  if (lastBatch) {
    flags |= EndOfData;
    return SQL_NO_DATA_FOUND;
  }
  if (nextBatch(name)) return -1;
  if (!reader->atElement()) {
    flags |= EndOfData;
    return SQL_NO_DATA_FOUND;
  }
  return 0;
}

int Statement::nextBatch(const char* name) {
  // A reply already asked for ahead is taken instead of sending a new request; its code goes
  // through the same checks as a fresh exchange.
  if (ahead != Ahead::None) return checkedReply(takeAhead(), name, "Server returned error %d");
  beginRequest(isCall() ? "SF" : "FD");
  return exchangeChecked(queryTimeout(), name, "Server returned error %d");
}

// Skips whatever the application left unread of the current row, so the reader stands on the next
// row's first column. Example: with 3 columns and columnPosition 2, it steps twice, ending at 4,
// before the new row starts at 1. After an execute, columnPosition is already columnCount + 1, so
// the first row is not skipped.
int Statement::fetchMoreData() {
  onRow = false;
  if (flags & EndOfData) return SQL_NO_DATA_FOUND;
  if (aheadDue) fetchAhead();
  while (columnPosition <= columnCount) {
    const int r = stepElement("FetchMoreData");
    if (r) return r < 0 ? -1 : SQL_NO_DATA_FOUND;
    ++columnPosition;
  }
  columnPosition = 1;
  dataColumn = 0;
  remainingPiece.clear();
  streamPending = false;
  streamHandle = 0;
  streamReference.clear();
  // rowCount counts the rows moved; a zero maxRows never stops the fetch here.
  if (maxRows && rowCount == maxRows) {
    flags |= EndOfData;
    return SQL_NO_DATA_FOUND;
  }
  onRow = true;
  return 0;
}

// Returns 0, a truncation code, a conversion error code, or INT32_MIN when the error has already
// been stored on the statement.
int Statement::convertInto(const ColumnRecord& c, void* data, SQLLEN bufferLength, SQLLEN* length,
                           SQLSMALLINT cType) {
  Element e = reader->current();
  std::string held;
  // Replaces `e` with the whole value read through its reference, which `held` keeps alive until
  // the conversion below.
  if (readsWhole(e, c, cType)) {
    if (readReferencedValue(e, c, held, e) < 0) return INT32_MIN;  // failure already stored
  } else if (connection->blobSupport && isLongType(c.sqlType)) {
    // The row holds a reference; the value comes from the server's stream.
    if (e.isNull()) {
      if (length) *length = SQL_NULL_DATA;
      return 0;
    }
    streamHandle = 0;
    reader->peekWideString(streamReference);
    const int r = retrieveStream(cType, bufferLength, data, length);
    return r < 0 ? INT32_MIN : 0;  // INT32_MIN: failure already stored
  }
  const int r = convertElement(e, {cType, c.sqlType, data, bufferLength, length, connection->narrowText,
                                   c.targetPrecision, c.targetScale});
  // -1 means the converter has no path for this C and SQL type pair.
  return r == -1 ? 7006 : r;  // no conversion for this pair: restricted data type
}

namespace {

// What went wrong with which column, for the error text.
std::string columnProblem(const Statement& s, std::size_t column, SQLSMALLINT cType, int result) {
  const ColumnRecord& c = s.columns[column - 1];
  return trace::format("Column %u (%s): ", unsigned(column), utf8(c.name).c_str()) +
         conversionProblem(s.reader->current(), cType, result);
}

// One row into the given places of the bound columns; advance moves them on to the next row.
int moveRow(Statement& s, const char* name, bool rowset, bool fetchAtEnd) {
  int result = 0;
  const std::size_t last = rowset && !fetchAtEnd ? s.columnCount : std::min(s.highestBound, s.columnCount);
  for (std::size_t col = 1; col <= last; ++col) {
    ColumnRecord& c = s.columns[col - 1];
    if (c.bound) {
      void* data = rowset ? static_cast<void*>(c.currentData) : c.data;
      SQLLEN* length = rowset ? c.currentLength : c.lengthPointer;
      const int r = s.convertInto(c, data, c.bufferLength, length, c.cType);
      if (r == INT32_MIN) return -1;  // stream failure, stored
      if (isTruncation(r)) {
        s.errorCode = r;
        result = 1;
      } else if (r != 0) {
        s.failWith(r, columnProblem(s, col, c.cType, r));
        if (s.trace)
          trace::line(trace::Error, name, trace::format("Get* for column %u returned %d", unsigned(col), r));
        return -1;
      }
      // Moves this column's places to the next rowset row. A column-wise length array steps one
      // SQLLEN; a row-wise one steps the row size.
      if (rowset) {
        c.currentData += c.rowStride;
        if (c.currentLength) {
          if (s.optionBits & RowWiseBinding)
            c.currentLength =
                reinterpret_cast<SQLLEN*>(reinterpret_cast<char*>(c.currentLength) + c.rowStride);
          else
            ++c.currentLength;
        }
      }
    }
    // stepElement may fetch the next batch when this element ended the reply; an FX reply holds
    // only the rows asked for, so a plain step is enough there.
    if (fetchAtEnd) {
      if (s.stepElement(name) < 0) return -1;
    } else {
      s.reader->next();
    }
    ++s.columnPosition;
  }
  ++s.rowCount;
  return result;
}

}  // namespace

int Statement::processRow() { return moveRow(*this, "ProcessRow", false, true); }

int Statement::extendedFetchProcessRow() { return moveRow(*this, "ExtendedFetchProcessRow", true, true); }

// Applies the bind offset and picks the stride. Example: offset 16 and row-wise rowSize 40 put row
// 0 at base+16 and row 1 at base+56; column-wise binding uses bufferLength instead.
void Statement::prepareRowset() {
  const SQLULEN offset = rowBindOffset ? *rowBindOffset : 0;
  for (auto& c : columns) {
    c.currentData = c.data ? static_cast<char*>(c.data) + offset : nullptr;
    c.currentLength = c.lengthPointer
                          ? reinterpret_cast<SQLLEN*>(reinterpret_cast<char*>(c.lengthPointer) + offset)
                          : nullptr;
    c.rowStride = (optionBits & RowWiseBinding) ? static_cast<SQLLEN>(rowSize) : c.bufferLength;
  }
}

// result 1 (some value cut) returns as SQL_SUCCESS_WITH_INFO, whose value it shares.
SQLRETURN Statement::fetchRowset(const char* name, SQLUSMALLINT fetchType, SQLLEN row, SQLULEN size,
                                 SQLULEN& fetched, SQLUSMALLINT* status) {
  fetched = 0;
  prepareRowset();
  int result = 0;
  if (isStatic()) {
    result = staticCursorFetch(fetchType, row, size, fetched);
    if (result < 0 || result == SQL_NO_DATA_FOUND) return static_cast<SQLRETURN>(result);
  } else {
    if (fetchType != SQL_FETCH_NEXT) return fail(name, 468, "Fetch type out of range");
    while (fetched < size) {
      const int r = fetchMoreData();
      if (r == SQL_NO_DATA_FOUND) {
        // A rowset cut short by the end of the data still succeeds, with fetched below size.
        if (fetched > 0) break;
        return SQL_NO_DATA_FOUND;
      }
      if (r) {
        if (trace) trace::line(trace::Error, name, trace::format("Fetch returned %d", r));
        return SQL_ERROR;
      }
      const int p = extendedFetchProcessRow();
      if (p < 0) {
        if (trace) trace::line(trace::Error, name, trace::format("ExtendedFetchProcessRow returned %d", p));
        return SQL_ERROR;
      }
      if (p == 1) result = 1;
      ++fetched;
    }
  }
  if (status)
    for (SQLULEN i = 0; i < size; ++i) status[i] = i < fetched ? SQL_ROW_SUCCESS : SQL_ROW_NOROW;
  return static_cast<SQLRETURN>(result);
}

// Turns the fetch type into a 1-based target row for an FX request. Examples with size 10: NEXT
// from 11 asks for 21; PRIOR from 5 asks for 1; RELATIVE -8 from 5 clamps to 1, while RELATIVE -12
// from 5 gives no data. LAST sends 0, and ABSOLUTE sends n as is.
int Statement::staticCursorFetch(SQLUSMALLINT fetchType, SQLLEN n, SQLULEN size, SQLULEN& fetched) {
  fetched = 0;
  const auto p = static_cast<SQLLEN>(staticPosition);
  const auto r = static_cast<SQLLEN>(size);
  const bool atEnd = flags & EndOfData;
  SQLLEN target = n;
  switch (fetchType) {
    case SQL_FETCH_NEXT:
      if (atEnd) return SQL_NO_DATA_FOUND;
      target = p == 0 ? 1 : p + r;
      break;
    case SQL_FETCH_FIRST:
      target = 1;
      break;
    case SQL_FETCH_LAST:
      target = 0;
      break;
    case SQL_FETCH_PRIOR:
      if (p <= 1) return SQL_NO_DATA_FOUND;
      target = p > r ? p - r : 1;
      break;
    case SQL_FETCH_ABSOLUTE:
      if (n == 0) return SQL_NO_DATA_FOUND;
      break;
    case SQL_FETCH_RELATIVE:
      if (p == 0) {
        if (n <= 0) return SQL_NO_DATA_FOUND;
      } else if (atEnd) {
        if (n >= 0) return SQL_NO_DATA_FOUND;
      } else if (p == 1 && n < 0) {
        return SQL_NO_DATA_FOUND;
      } else if (p + n < 1) {
        if (-n > r) return SQL_NO_DATA_FOUND;
        target = 1;
      } else {
        target = p + n;
      }
      break;
    default:
      break;
  }
  // The request carries a 32-bit target, so a target outside that range is reported as no data.
  if (target < INT32_MIN || target > INT32_MAX) return SQL_NO_DATA_FOUND;
  beginRequest("FX");
  connection->writer.writeInteger(static_cast<std::int32_t>(target));
  connection->writer.writeUnsigned(static_cast<std::uint32_t>(size));
  if (exchangeChecked(queryTimeout(), "StaticCursorFetch", "Server returned error %d")) return -1;
  const std::int64_t position = reader->readInteger();
  reader->next();
  const std::int64_t rows = reader->readInteger();
  reader->next();
  if (rows < 0 || static_cast<SQLULEN>(rows) > size) throw MalformedReply("rowset larger than asked for");
  fetched = static_cast<SQLULEN>(rows);
  // No rows before the last batch succeeds with nothing fetched and leaves staticPosition as it
  // was.
  if (rows == 0) {
    if (lastBatch) {
      flags |= EndOfData;
      return SQL_NO_DATA_FOUND;
    }
    return 0;
  }
  // The server's position, not the target, becomes the cursor position that later relative moves
  // start from.
  staticPosition = static_cast<std::uint32_t>(position);
  flags &= ~EndOfData;
  for (std::int64_t i = 0; i < rows; ++i) {
    columnPosition = 1;
    if (moveRow(*this, "SQLExtendedFetch", true, false) < 0) return -1;
  }
  return 0;
}

}  // namespace kesto::odbc
