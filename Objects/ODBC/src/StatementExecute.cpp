// Execute direct, prepare and execute: the requests that send a statement and read what the
// server says about it.
#include "Statement.h"

#include "Connection.h"
#include "ParameterEncoder.h"
#include "SqlPreprocessor.h"
#include "Trace.h"

namespace kesto::odbc {
namespace {

bool isClientOption(int k) { return k >= 6 && k <= 9; }

}  // namespace

void Statement::clearRunState() {
  forgetAhead();
  hasResultSet = outputPresent = false;
  errorCode = 0;
  lastBatch = false;
  rowCount = 0;
  columnPosition = dataColumn = 0;
  remainingPiece.clear();
  streamPending = false;
  streamHandle = 0;
  dataAtExecPosition = lastPutParameter = 0;
  for (auto& c : columns) c.rowStride = 0;
  flags &= Prepared;
  onRow = false;
  staticPosition = 0;
  rowsReady = ~SQLULEN{0};
}

void Statement::startStatement(std::u16string_view text) {
  releaseStoreClaim();
  std::erase_if(parameters,
                [](const ParameterRecord& p) { return !p.isApplication() || !(p.flags & ParamBound); });
  clearRunState();
  PreprocessedSql pp = preprocessSql(text, connection->delimitedIdentifiers != 0, parameters);
  sqlText = std::move(pp.text);
  kind = static_cast<int>(pp.kind);
  markerCount = pp.markerCount;
}

void Statement::beginRequest(std::string_view requestCode) {
  connection->beginRequest(requestCode, statementId);
}

int Statement::exchangeChecked(Timeout timeout, const char* name, const char* errorFormat) {
  return checkedReply(exchange(timeout), name, errorFormat);
}

int Statement::checkedReply(int r, const char* name, const char* errorFormat) {
  if (r < 0) return -1;
  if (r == code::EndOfData) {
    lastBatch = true;
  } else if (r != 0) {
    errorCode = r;
    noteFailedSets(r);
    if (trace) trace::line(trace::Error, name, trace::format(errorFormat, r));
    return -1;
  }
  return 0;
}

int Statement::exchange(Timeout timeout) {
  if (const int r = connection->send(timeout)) {
    if (trace) trace::line(trace::Error, "Send", trace::format("Send returned %d", r));
    errorCode = code::SendFailed;
    return -1;
  }
  // While the reply is awaited, SQLCancel on another thread may stop the statement.
  connection->busyStatement.store(statementId);
  const int r = connection->receive(timeout, *reader);
  connection->busyStatement.store(0);
  aheadDue = r == 0;
  return r;
}

void Statement::readResultFlags(const ReplyReader& r) {
  const std::int64_t f = r.readInteger();
  reader->next();
  hasResultSet = (f & 1) != 0;
  outputPresent = f > 1;
}

void Statement::addPreparedEntry() {
  connection->preparedStore.add({sqlText, reader->body(), statementId, true});
}

bool Statement::takePreparedEntry(bool procedure) {
  PreparedEntry* e = connection->preparedStore.claim(sqlText);
  if (!e) return false;
  reader->start(e->reply);
  if (procedure) readResultFlags(*reader);
  if (hasResultSet) readColumnDescriptions();
  readParameterDescriptions();
  statementId = e->statementId;
  return true;
}

namespace {

// Reads what follows the descriptions of an execute reply: the first rows or the row count.
void readRowsOrCount(Statement& s, bool staticRows) {
  if (s.hasResultSet) {
    if (staticRows || s.reader->atElement())
      s.columnPosition = s.columnCount + 1;
    else
      s.flags |= EndOfData;
  } else {
    // Summed over the requests of a parameter array.
    s.rowCount += static_cast<SQLULEN>(std::max<std::int64_t>(0, s.reader->readInteger()));
  }
}

}  // namespace

static SQLRETURN withTruncation(Statement& s, int written) {
  if (written == 1) {
    // A fraction cut in some column says so; else a text was cut.
    if (!isTruncation(s.errorCode)) s.errorCode = code::Truncated;
    return SQL_SUCCESS_WITH_INFO;
  }
  return SQL_SUCCESS;
}

// DQ/DX/DU or DS with the text, the set count and the values; then the reply. Used by execute
// direct and by the re-execution after the server dropped a prepared statement.
static SQLRETURN sendDirect(Statement& s) {
  const bool procedure = s.isCall();
  const char* name = procedure ? "StoredProcedureExecuteDirect" : "ExecuteDirect";
  s.flags &= ~EndOfData;
  s.statementId = ++s.connection->statementIdCounter;
  s.beginRequest(procedure ? "DS" : s.kind == kind::Query ? (s.isStatic() ? "DX" : "DQ") : "DU");
  if (s.writeStatementText(name)) return SQL_ERROR;
  const int written =
      s.writeParameters(procedure, procedure ? "StoredProcedureWriteParameters" : "WriteParameters");
  if (written < 0) return SQL_ERROR;
  if (s.exchangeChecked(s.queryTimeout(), name, "Server returned error %d")) return SQL_ERROR;
  if (procedure) {
    s.readResultFlags(*s.reader);
    if (s.hasResultSet) s.readColumnDescriptions();
    s.readParameterDescriptions();
    if (s.readOutputParameters() < 0) {
      if (s.trace) trace::line(trace::Error, name, "Error retrieving output parameters");
      return SQL_ERROR;
    }
    readRowsOrCount(s, false);
  } else {
    if (s.hasResultSet) s.readColumnDescriptions();
    s.readParameterDescriptions();
    readRowsOrCount(s, s.isStatic());
  }
  s.arrayRun.chunkSucceeded();
  s.addPreparedEntry();
  s.flags |= Prepared | Executed;
  return withTruncation(s, written);
}

// PQ/EX/PU or SQ/SU with the set count and the values of the next request; then the reply. A
// statement the server no longer holds is sent again as text.
static SQLRETURN sendPrepared(Statement& s) {
  s.flags &= ~EndOfData;
  const bool procedure = s.isCall();
  if (procedure)
    s.beginRequest(s.hasResultSet ? "SQ" : "SU");
  else
    s.beginRequest(s.hasResultSet ? (s.isStatic() ? "EX" : "PQ") : "PU");
  const int written =
      s.writeParameters(procedure, procedure ? "StoredProcedureWriteParameters" : "WriteParameters");
  if (written < 0) return SQL_ERROR;
  const int r = s.exchange(s.queryTimeout());
  if (r == 404) {
    // The server no longer holds the statement: send the text again under a new id.
    s.connection->preparedStore.remove(s.sqlText, s.statementId);
    if (s.kind == kind::Query) s.hasResultSet = true;
    s.arrayRun.rewind();
    return sendDirect(s);
  }
  if (s.checkedReply(r, "Execute", "Server returned error %d")) return SQL_ERROR;
  s.flags |= Executed;
  if (procedure && s.readOutputParameters() < 0) {
    if (s.trace) trace::line(trace::Error, "Execute", "Error retrieving output parameters");
    return SQL_ERROR;
  }
  readRowsOrCount(s, s.isStatic() && !procedure);
  s.arrayRun.chunkSucceeded();
  return withTruncation(s, written);
}

SQLRETURN Statement::executeDirect(std::u16string_view text) {
  startStatement(text);
  if (kind == kind::Query) hasResultSet = true;
  if (isClientOption(kind)) {
    flags |= Prepared;
    if (kind == kind::BlobSupportOff) connection->blobSupport = false;
    if (kind == kind::BlobSupportOn) connection->blobSupport = true;
    flags |= Executed;
    return SQL_SUCCESS;
  }
  if (markerCount > 0) {
    const int v = validateParameters();
    if (v == SQL_NEED_DATA) {
      if (const SQLRETURN r = prepare(text); r != SQL_SUCCESS) return r;
      flags |= NeedData;
      return SQL_NEED_DATA;
    }
    if (v != 0) {
      if (trace)
        trace::line(trace::Error, "ExecuteDirect", trace::format("ValidateParameters returned %d", v));
      return SQL_ERROR;
    }
  }
  if (takePreparedEntry(isCall())) {
    flags |= Prepared;
    return execute();
  }
  return runParameterSets(sendDirect);
}

SQLRETURN Statement::prepare(std::u16string_view text) {
  startStatement(text);
  if (kind == kind::Query) hasResultSet = true;
  if (isClientOption(kind)) {
    flags |= Prepared;
    return SQL_SUCCESS;
  }
  const bool procedure = isCall();
  const char* name = procedure ? "PrepareStoredProcedure" : "Prepare";
  if (takePreparedEntry(procedure)) {
    flags |= Prepared;
    return SQL_SUCCESS;
  }
  statementId = ++connection->statementIdCounter;
  beginRequest(procedure ? "SP" : "PP");
  if (writeStatementText(name)) return SQL_ERROR;
  if (exchangeChecked(queryTimeout(), name,
                      procedure ? "Error in PrepareStoredProcedure: %d" : "Error in Prepare: %d"))
    return SQL_ERROR;
  if (procedure) readResultFlags(*reader);
  if (hasResultSet) readColumnDescriptions();
  readParameterDescriptions();
  addPreparedEntry();
  flags |= Prepared;
  return SQL_SUCCESS;
}

SQLRETURN Statement::execute() {
  const SQLRETURN r = executeOnce();
  rearmDataAtExecution();
  return r;
}

void Statement::resetExecution() {
  forgetAhead();
  flags &= ~EndOfData;
  // A new execution starts a new result, whatever the last one left behind.
  lastBatch = false;
  rowCount = 0;
  columnPosition = dataColumn = 0;
  lastPutParameter = 0;
  onRow = false;
  staticPosition = 0;
  rowsReady = ~SQLULEN{0};
}

SQLRETURN Statement::executeOnce() {
  resetExecution();
  if (isClientOption(kind)) {
    if (kind == kind::BlobSupportOff) connection->blobSupport = false;
    if (kind == kind::BlobSupportOn) connection->blobSupport = true;
    flags |= Executed;
    return SQL_SUCCESS;
  }
  return runParameterSets(sendPrepared);
}

SQLRETURN Statement::runParameterSets(SQLRETURN (*first)(Statement&)) {
  arrayRun.start(setsToRun(), parameterOperation);
  SQLRETURN r = first(*this);
  // The rest of an array of a statement without rows, request after request; a call with
  // outputs a set a request.
  if (SQL_SUCCEEDED(r) && arrayRun.more() && pipelinesSets()) {
    const SQLRETURN rest = sendRestAhead();
    if (rest != SQL_SUCCESS) r = rest;
  }
  return finishParameterSets(r);
}

SQLRETURN Statement::finishParameterSets(SQLRETURN r) {
  while (SQL_SUCCEEDED(r) && arrayRun.more() && !hasResultSet && (!isCall() || hasOutputParameters())) {
    const SQLRETURN next = sendPrepared(*this);
    if (next != SQL_SUCCESS) r = next;
  }
  if (r == SQL_ERROR) arrayRun.inFlightUnknown();
  if (SQL_SUCCEEDED(r) && arrayRun.refused()) {
    // The sets before a row whose values could not be written ran; the row is the error.
    failWith(arrayRun.refusedCode(), arrayRun.refusedText());
    r = SQL_ERROR;
  }
  arrayRun.publish(parameterStatus, processedSets);
  return r;
}

namespace {

// Rows given at execution that go out together while the application gives the next ones:
// enough that a request costs little beside its rows, few enough that the server starts
// early and the last request, sent after the last value, is short.
constexpr SQLULEN kRowsAhead = 2048;
// While the server still runs the request before, rows wait for the next request rather than
// the application for the server (on a busy machine each wait lasts a while), up to this many.
constexpr SQLULEN kRowsDeferred = 8 * kRowsAhead;

}  // namespace

SQLRETURN Statement::sendSuppliedRows(SQLULEN ready) {
  const SQLULEN sent = suppliedRunStarted ? arrayRun.next() : 0;
  if (ready < sent + kRowsAhead || !pipelinesSets() || setsToRun() < 2 * kRowsAhead) return SQL_NEED_DATA;
  if (suppliedRunStarted && pipeline.awaiting && !heldArrived && ready < sent + kRowsDeferred &&
      ((ready - sent) % 256 != 0 || (connection->transport && !connection->transport->replyWaiting())))
    return SQL_NEED_DATA;
  rowsReady = ready;
  SQLRETURN r = SQL_SUCCESS;
  if (!suppliedRunStarted) {
    resetExecution();
    rowsReady = ready;
    suppliedRunStarted = true;
    arrayRun.start(setsToRun(), parameterOperation);
    pipeline = {};
    r = sendPrepared(*this);
    if (SQL_SUCCEEDED(r)) pipeline.result = r;
  }
  if (SQL_SUCCEEDED(r) && arrayRun.more()) r = sendAhead(false);
  if (r == SQL_SUCCESS_WITH_INFO && errorCode) pipeline.infoCode = errorCode;
  if (r == SQL_ERROR || arrayRun.refused()) {
    // The execution ends here, as it would have with the last value given.
    flags &= ~NeedData;
    suppliedRunStarted = false;
    r = finishParameterSets(r);
    rowsReady = ~SQLULEN{0};
    rearmDataAtExecution();
    suppliedCells.clear();
    return r;
  }
  return SQL_NEED_DATA;
}

SQLRETURN Statement::finishSuppliedRun(bool stopped) {
  suppliedRunStarted = false;
  rowsReady = ~SQLULEN{0};
  SQLRETURN r = SQL_SUCCESS;
  if (stopped) {
    // What ran stays in the transaction: the status array tells which rows.
    if (pipeline.awaiting) {
      pipeline.awaiting = false;
      const int result = takeHeld();
      if (checkedReply(result, "Execute", "Server returned error %d") == 0) {
        readRowsOrCount(*this, isStatic());
        arrayRun.chunkSucceeded();
      }
      // SQLCancel succeeds whatever the last answer said.
      errorCode = detailCode = 0;
      detail.clear();
    }
    if (arrayRun.inFlight()) arrayRun.inFlightUnknown();
    arrayRun.publish(parameterStatus, processedSets);
    return SQL_SUCCESS;
  }
  r = sendAhead(true);
  if (r == SQL_SUCCESS_WITH_INFO && !errorCode) errorCode = pipeline.infoCode;
  r = finishParameterSets(r);
  rearmDataAtExecution();
  return r;
}

bool Statement::pipelinesSets() const {
  // Shared memory has one request area; an answer that a query timeout gave up on is passed
  // over in order only when no request went out after it.
  return connection && connection->transportKind == TransportKind::Tcp && !hasResultSet && !isCall() &&
         queryTimeoutSeconds == 2147483647u;
}

void Statement::settleHeld() {
  if (!connection || !connection->holdsReply()) return;
  if (!heldReader) heldReader = connection->borrowReader();
  connection->busyStatement.store(statementId);
  heldResult = connection->receiveHeld(queryTimeout(), *heldReader);
  connection->busyStatement.store(0);
  heldArrived = true;
}

int Statement::takeHeld() {
  settleHeld();
  // Not held and not read: the link went down meanwhile, the answer never comes.
  const int result = heldArrived ? heldResult : code::SendFailed;
  heldArrived = false;
  std::swap(reader, heldReader);
  return result;
}

// The rest of an array of a statement without rows, each request (PN) written and sent while
// the server runs the one before; that one's answer is read after. A request the server
// fails stops the array: the one sent after it runs nothing (the server refuses PN after a
// failure or behind a cancel), its rows stay unused, and nothing more is sent.
SQLRETURN Statement::sendRestAhead() {
  pipeline = {};
  return sendAhead(true);
}

SQLRETURN Statement::sendAhead(bool toEnd) {
  constexpr int kNotHeld = 404;  // the server no longer holds the statement
  // Kept between two steps of an array whose values come at execution.
  SQLRETURN& r = pipeline.result;
  int& awaitedWritten = pipeline.awaitedWritten;  // 1 when a value of the awaited one was cut
  bool& awaiting = pipeline.awaiting;
  // The answer of the oldest request in flight, read into `reader`. A failure the server did
  // not place in the request leaves its rows unknown.
  const auto answer = [&](int result, int written) -> SQLRETURN {
    if (checkedReply(result, "Execute", "Server returned error %d")) {
      if (arrayRun.requestsInFlight() == 2) arrayRun.chunkFailed(0, 0);
      return SQL_ERROR;
    }
    readRowsOrCount(*this, isStatic());
    arrayRun.chunkSucceeded();
    return withTruncation(*this, written);
  };
  // The answer to the request sent after a failed one, read before anything else is asked.
  const auto followerOf = [&](int result) {
    if (result == 0) {
      // Never so: it ran after all, and is told as it ran.
      std::swap(reader, heldReader);
      readRowsOrCount(*this, isStatic());
      std::swap(reader, heldReader);
      arrayRun.chunkSucceeded();
    } else {
      arrayRun.chunkNotRun();
    }
  };
  // A statement the server no longer holds refused the request after it too: both go again,
  // the first as text.
  const auto sendAgain = [&]() -> SQLRETURN {
    settleHeld();
    heldArrived = false;
    connection->preparedStore.remove(sqlText, statementId);
    arrayRun.rewind();
    awaiting = false;
    return sendDirect(*this);
  };
  while (arrayRun.more() && arrayRun.next() < rowsReady && !connection->cancelRequested(statementId)) {
    beginRequest("PN");
    const int written = writeParameters(false, "WriteParameters");
    const bool failedBefore = heldArrived && heldResult != 0;  // read while a long value went up
    if (written < 0 || failedBefore) {
      // This request is not sent; the answer awaited decides what is reported.
      const int savedCode = errorCode, savedDetailCode = detailCode;
      const std::string savedDetail = detail;
      // The request not sent is the newest in flight: the awaited one is answered first.
      const SQLRETURN a = awaiting ? answer(takeHeld(), awaitedWritten) : SQL_SUCCESS;
      awaiting = false;
      arrayRun.chunkNotRun();
      if (a == SQL_ERROR) return SQL_ERROR;
      errorCode = savedCode;
      detailCode = savedDetailCode;
      detail = savedDetail;
      return SQL_ERROR;
    }
    if (connection->send(queryTimeout())) {
      errorCode = code::SendFailed;
      if (trace) trace::line(trace::Error, "Send", "Send of the next parameter sets failed");
      return SQL_ERROR;  // the link is gone: the requests in flight are unknown
    }
    if (!awaiting) {
      connection->holdReply(*this);
      awaiting = true;
      awaitedWritten = written;
      continue;
    }
    // Two requests out: the older one's answer first.
    const int result = takeHeld();
    connection->holdReply(*this);
    if (result == kNotHeld) {
      const SQLRETURN again = sendAgain();
      if (!SQL_SUCCEEDED(again)) return again;
      if (again != SQL_SUCCESS) r = again;
      continue;
    }
    if (result != 0 && result != code::EndOfData) settleHeld();
    const SQLRETURN a = answer(result, awaitedWritten);
    if (a == SQL_ERROR) {
      if (heldArrived) {
        heldArrived = false;
        followerOf(heldResult);
      }
      return SQL_ERROR;
    }
    if (a != SQL_SUCCESS) r = a;
    awaitedWritten = written;
  }
  // A step: the last request sent stays awaited until the next step or the end.
  if (!toEnd && arrayRun.more() && !connection->cancelRequested(statementId)) return r;
  if (awaiting) {
    awaiting = false;
    const int result = takeHeld();
    const SQLRETURN a = result == kNotHeld ? sendAgain() : answer(result, awaitedWritten);
    if (a != SQL_SUCCESS) r = a;
    // Rows after it were written again: the plain way sends them.
    if (result == kNotHeld) return r;
  }
  // SQLCancel stopped the array between two requests: the rows not sent are not run.
  if (SQL_SUCCEEDED(r) && arrayRun.more()) {
    failWith(code::Cancelled, errorText(code::Cancelled));
    return SQL_ERROR;
  }
  return r;
}

void Statement::noteFailedSets(int code) {
  if (!arrayRun.inFlight() || breaksLink(code) || code == code::Timeout) return;
  // A request of several sets that failed at one: its number, the rows the sets before it
  // changed, and how many of them ran.
  ReplyReader& r = *reader;
  SQLULEN values[3] = {};
  for (SQLULEN& v : values) {
    if (!r.atElement()) return;
    v = static_cast<SQLULEN>(std::max<std::int64_t>(0, r.readInteger()));
    r.next();
  }
  SQLULEN row = 0;
  if (!arrayRun.rowOfSet(values[0], row)) return;
  rowCount += values[1];
  const std::string server = connection->fetchServerErrorText(code);
  failWith(code, trace::format("Parameter set %lu: ", static_cast<unsigned long>(row + 1)) +
                     (server.empty() ? errorText(code) : server));
  arrayRun.chunkFailed(values[0], values[2]);
}

}  // namespace kesto::odbc
