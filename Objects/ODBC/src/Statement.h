// The statement handle record: descriptions, bindings, the reply reader that holds the rows,
// cursor position and options; and the operations that execute, fetch and close.
#pragma once

#include "Errors.h"
#include "ParameterArray.h"
#include "ParameterRecord.h"
#include "ReplyReader.h"
#include "Transport.h"
#include "ValueConverter.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kesto::odbc {

struct Connection;

enum StatementFlag : std::uint32_t { Prepared = 1, Executed = 2, EndOfData = 8, NeedData = 32 };
enum StatementOptionBit : std::uint32_t { ReadOnlyConcurrency = 0x100, RowWiseBinding = 0x400 };

// Statement kinds; the preprocessor's values 1-4 and 6-9, plus "no statement".
namespace kind {
inline constexpr int Query = 1;
inline constexpr int Call = 2;
inline constexpr int CallWithResult = 3;
inline constexpr int Other = 4;
inline constexpr int None = 5;
inline constexpr int BlobSupportOff = 8;
inline constexpr int BlobSupportOn = 9;
}  // namespace kind

struct ColumnRecord {
  SQLLEN* lengthPointer = nullptr;
  SQLLEN* currentLength = nullptr;
  SQLULEN precision = 0;
  SQLSMALLINT scale = 0;
  SQLSMALLINT nullable = 0;
  SQLSMALLINT sqlType = 0;
  SQLSMALLINT cType = 0;
  SQLLEN bufferLength = 0;
  bool bound = false;
  void* data = nullptr;
  std::u16string name, label, tableName;
  char* currentData = nullptr;
  SQLLEN rowStride = 0;
  // The application row descriptor's precision and scale of SQL_C_NUMERIC.
  SQLSMALLINT targetPrecision = kNumericPrecision;
  SQLSMALLINT targetScale = 0;
};

struct Statement;

// The handle of a statement's application row descriptor (SQLGetStmtAttr): its records are the
// statement's column bindings.
struct RowDescriptor {
  Statement* statement;
};

struct Statement : HandleBase {
  explicit Statement(Connection* c);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  std::uint32_t flags = 0;
  std::u16string streamReference;
  std::uint32_t streamHandle = 0;
  std::size_t dataAtExecPosition = 0;
  std::size_t lastPutParameter = 0;
  Connection* connection;
  std::size_t slot = 0;
  std::uint32_t optionBits = 0;
  std::uint32_t queryTimeoutSeconds = 2147483647;
  std::uint32_t cursorType = SQL_CURSOR_FORWARD_ONLY;
  std::uint32_t staticPosition = 0;
  std::unique_ptr<ReplyReader> reader;
  std::u16string sqlText;
  std::uint32_t statementId = 0;
  int kind = kind::None;
  bool hasResultSet = false;
  bool outputPresent = false;
  std::vector<ParameterRecord> parameters;
  std::size_t markerCount = 0;
  std::vector<ColumnRecord> columns;
  RowDescriptor rowDescriptor{this};
  std::size_t columnCount = 0;
  std::size_t highestBound = 0;
  std::size_t columnPosition = 0;
  bool lastBatch = false;
  // A row of a forward-only cursor is current: SQLGetData may read it.
  bool onRow = false;
  std::size_t dataColumn = 0;
  // Unread rest of the column SQLGetData read last; streamPending marks an open stream.
  std::vector<std::uint8_t> remainingPiece;
  bool streamPending = false;
  std::string cursorName;
  SQLULEN rowCount = 0;
  SQLULEN rowsetSize = 1;
  SQLULEN maxRows = 0;
  SQLULEN rowSize = 0;
  // Rowsets of SQLFetch and SQLFetchScroll (SQLExtendedFetch's are rowsetSize): their size,
  // an offset added to every bound address, and where the row count and each row's status go.
  SQLULEN rowArraySize = 1;
  SQLULEN* rowBindOffset = nullptr;
  SQLULEN* rowsFetched = nullptr;
  SQLUSMALLINT* rowStatus = nullptr;
  // Parameter arrays: the set count (SQLParamOptions, SQL_ATTR_PARAMSET_SIZE), how the sets
  // lie in the bound buffers (0 = by column, else the size of one row's structure), an
  // offset added to every bound address, and where each row's outcome and the processed
  // count go; an operation entry SQL_PARAM_IGNORE leaves its row out.
  SQLULEN parameterSets = 1;
  SQLULEN* processedSets = nullptr;
  SQLULEN parameterBindType = SQL_PARAM_BIND_BY_COLUMN;
  SQLULEN* parameterBindOffset = nullptr;
  SQLUSMALLINT* parameterStatus = nullptr;
  SQLUSMALLINT* parameterOperation = nullptr;
  ParameterArrayRun arrayRun;
  SuppliedCells suppliedCells;

  // The next batch of rows, asked for before this one is converted (StatementAhead.cpp).
  enum class Ahead : std::uint8_t { None, Sent, Arrived };
  Ahead ahead = Ahead::None;
  bool aheadDue = false;  // a reply with more rows after it came: the next may be asked for
  int aheadResult = 0;
  std::unique_ptr<ReplyReader> aheadReader;

  // The rest of a parameter array goes out a request ahead (StatementExecute.cpp): the answer
  // to the request before the one being written, once read, and its return code.
  std::unique_ptr<ReplyReader> heldReader;
  bool heldArrived = false;
  int heldResult = 0;
  // Where that run stands between two steps: a request's answer is awaited (and whether a
  // value of it was cut), and what the requests answered so far make the execution return.
  struct Pipeline {
    bool awaiting = false;
    int awaitedWritten = 0;
    SQLRETURN result = SQL_SUCCESS;
    int infoCode = 0;  // the error code of a SQL_SUCCESS_WITH_INFO among them
  };
  Pipeline pipeline;
  // Rows of the array whose values are all there: requests take none after them. An array
  // whose values are given at execution sends its first rows while the rest are given.
  SQLULEN rowsReady = ~SQLULEN{0};
  bool suppliedRunStarted = false;
  bool pipelinesSets() const;
  SQLRETURN sendRestAhead();
  // Sends the ready rows a request after another, a request's answer awaited at most; with
  // `toEnd`, the rest of the array, and every answer read. SQL_ERROR ends the execution.
  SQLRETURN sendAhead(bool toEnd);
  // The rows given at execution before `ready` go out now, when enough of them are there.
  SQLRETURN sendSuppliedRows(SQLULEN ready);
  // The execution of an array whose first rows went out while values were given: the rest
  // of the rows with the last value, or (`stopped`, SQLCancel) none: the answer awaited is
  // read and the rows that ran are told.
  SQLRETURN finishSuppliedRun(bool stopped);
  // Reads the answer of the request sent before the one being written, if one is awaited
  // (before a long value goes up beside it).
  void settleHeld();
  // That answer, into `reader`: its return code.
  int takeHeld();

  bool isCall() const { return kind == kind::Call || kind == kind::CallWithResult; }
  bool isStatic() const { return cursorType == SQL_CURSOR_STATIC; }
  // The sets an execution runs: a statement without markers of the application's runs once,
  // whatever set count an earlier array left on the handle.
  SQLULEN setsToRun() const {
    for (std::size_t i = 0; i < std::min(markerCount, parameters.size()); ++i)
      if (parameters[i].isApplication()) return parameterSets;
    return 1;
  }
  Timeout queryTimeout() const { return Timeout::of(queryTimeoutSeconds); }
  // Stores code, writes the trace error line, answers -1.
  SQLRETURN fail(const char* name, int code, const std::string& text);

  // Bindings and descriptions.
  void bindColumn(std::size_t column, SQLSMALLINT cType, void* data, SQLLEN bufferLength, SQLLEN* length);
  void bindParameter(std::size_t number, SQLSMALLINT parameterType, SQLSMALLINT cType, SQLSMALLINT sqlType,
                     SQLULEN columnSize, SQLSMALLINT scale, void* data, SQLLEN bufferLength, SQLLEN* length);
  int validateParameters();
  void readColumnDescriptions();
  void readParameterDescriptions();
  void unbindColumns();
  void resetParameters();
  void releaseStoreClaim();
  SQLRETURN releaseStatement();
  // The n-th (1-based) of the application's records, or null.
  ParameterRecord* applicationParameter(std::size_t n);

  // Execution (statement text already widened).
  SQLRETURN executeDirect(std::u16string_view text);
  SQLRETURN prepare(std::u16string_view text);
  SQLRETURN execute();
  SQLRETURN executeOnce();
  void rearmDataAtExecution();
  SQLRETURN paramData(SQLPOINTER* token);
  SQLRETURN putData(const void* data, SQLLEN length);
  // A piece of a long value sent up (text as Windows-1252): 0, or -1 with the error stored.
  int sendPiece(const ParameterRecord& p, const void* data, std::size_t length, const char* name);

  // Fetching.
  int fetchMoreData();
  int processRow();
  void prepareRowset();
  int extendedFetchProcessRow();
  // A rowset of `size` rows into the bound columns; status (when given) gets one entry a row.
  SQLRETURN fetchRowset(const char* name, SQLUSMALLINT fetchType, SQLLEN row, SQLULEN size, SQLULEN& fetched,
                        SQLUSMALLINT* status);
  int staticCursorFetch(SQLUSMALLINT fetchType, SQLLEN row, SQLULEN size, SQLULEN& fetched);

  // Column data.
  SQLRETURN getData(std::size_t column, SQLSMALLINT cType, void* data, SQLLEN bufferLength, SQLLEN* length);

  // Catalog and close.
  SQLRETURN processCatalogQuery(std::string_view code, const std::vector<std::u16string>& arguments);
  SQLRETURN close();

  // Internal steps shared by the operations above.
  void startStatement(std::u16string_view text);  // the common start of execute direct and prepare
  void clearRunState();
  void beginRequest(std::string_view code);
  int exchange(Timeout timeout);
  // exchange, then the return code: 100 marks the last batch, another code is stored and
  // traced with errorFormat. 0 or -1.
  int exchangeChecked(Timeout timeout, const char* name, const char* errorFormat);
  int checkedReply(int r, const char* name, const char* errorFormat);
  // Asks for the next batch ahead when the rows allow it; the batch asked for ahead into
  // `reader` (its return code); a batch asked for ahead read and dropped.
  void fetchAhead();
  int takeAhead();
  void forgetAhead();
  // The next batch into `reader`, ahead or asked for now: 0 or -1 as exchangeChecked.
  int nextBatch(const char* name);
  // Moves the cursor to the next element, fetching the next batch at the end of a reply.
  // 0, 100 (no element left), or a failure code already stored.
  int stepElement(const char* name);
  int convertInto(const ColumnRecord& column, void* data, SQLLEN bufferLength, SQLLEN* length,
                  SQLSMALLINT cType);
  int retrieveStream(SQLSMALLINT cType, SQLLEN bufferLength, void* data, SQLLEN* length);
  // The bytes of a character a piece of long text (SQLPutData) ended in, for the next piece.
  std::string pieceCarry;
  // A piece of long text as UTF-16, the carry taken first; false for bytes that are no text
  // in the client's code page.
  bool textPieceToWide(const char* data, std::size_t length, SQLSMALLINT cType, std::u16string& wide);
  // The rest of the current stream, whole: 0, 1 for a NULL value, -1 with the error stored.
  int readWholeStream(std::string& out);
  // Whether a column value is read whole from its stream before it is converted: a value
  // too long for one element, and a long column's text for a client that does not take its
  // Windows-1252 bytes as they are.
  bool readsWhole(const Element& e, const ColumnRecord& c, SQLSMALLINT cType) const;
  // Reads the value `e` refers to into `held`; `out` becomes an element over it. -1 on failure.
  int readReferencedValue(const Element& e, const ColumnRecord& c, std::string& held, Element& out);
  // Writes the set count and the sets of the next request: every set, or for an array of a
  // statement without rows as many as fit one request. 0, 1 (a value cut) or -1.
  int writeParameters(bool procedureRules, const char* traceName);
  // One set's values; 0, 1 (cut) or -1 with the error stored.
  int writeSet(SQLULEN row, bool procedureRules, const char* traceName);
  // Where row `row` of a bound buffer lies: the bind offset and the row's place applied, by
  // the row size (bound by row) or `elementSize` (bound by column). Null for no buffer.
  char* parameterSlot(const void* buffer, SQLULEN row, SQLULEN elementSize) const;
  // Where row `row` of a bound parameter's value lies.
  const void* parameterValue(const ParameterRecord& p, SQLULEN row) const;
  // Its value for the row is given at execution (SQL_DATA_AT_EXEC or SQL_LEN_DATA_AT_EXEC).
  bool atExecution(const ParameterRecord& p, SQLULEN row) const;
  // The row's length slot; false when the parameter has none.
  bool parameterLength(const ParameterRecord& p, SQLULEN row, SQLLEN& length) const;
  // The sets of the array, as many requests as they need; `first` sends the first one.
  SQLRETURN runParameterSets(SQLRETURN (*first)(Statement&));
  // What follows the requests of an array: the sets not sent ahead, one a request; a row
  // refused; the outcomes handed to the application.
  SQLRETURN finishParameterSets(SQLRETURN r);
  // The start of every execution: nothing of the last one's result is left.
  void resetExecution();
  // A failed request: which of its sets failed, when the server said so.
  void noteFailedSets(int code);
  int writeStreamParameter(const void* value, SQLLEN length, SQLSMALLINT sqlType);
  // The statement text of a request: in the request, or uploaded before it when it is longer
  // than one element holds. Nonzero when it could not be sent (the error is set).
  int writeStatementText(const char* name);
  // Output values of the reply into the bound buffers of the row whose set the reply ran.
  int readOutputParameters();
  // Whether the application bound an output parameter: its values come once per reply.
  bool hasOutputParameters() const;
  int sendChunk(SQLSMALLINT sqlType, const void* data, std::size_t length, const char* name);
  void readResultFlags(const ReplyReader& r);
  void addPreparedEntry();
  bool takePreparedEntry(bool procedure);
};

// Sets one statement option (0..14); SQLSetStmtOption and the connection's stored options
// both come through here.
SQLRETURN setStatementOption(Statement& statement, std::uint16_t option, SQLULEN value);

// SQL_C_DEFAULT resolved by an SQL type, and the fixed buffer sizes of C types.
SQLSMALLINT resolveCType(SQLSMALLINT cType, SQLSMALLINT sqlType);
SQLLEN fixedSize(SQLSMALLINT cType, SQLLEN given);

bool isLongType(SQLSMALLINT sqlType);

}  // namespace kesto::odbc
