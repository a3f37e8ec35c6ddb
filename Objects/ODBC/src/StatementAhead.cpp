// The next batch of a forward-only cursor, asked for before the batch at hand is converted:
// the server reads and encodes it while the application takes the rows it has, so that
// neither side waits for the other. One request may be ahead per connection; its reply is
// read before any other request goes out, into its statement's spare reader.
#include "Connection.h"
#include "Statement.h"
#include "Trace.h"

namespace kesto::odbc {

void Connection::sendAhead(Statement& s, std::string_view requestCode) {
  beginRequest(requestCode, s.statementId);
  // A failed send leaves nothing ahead: the fetch that needs the batch asks again and
  // reports what went wrong.
  if (send(s.queryTimeout())) return;
  aheadOwner_ = &s;
  aheadSequence_ = pendingSequence_;
  aheadStatement_ = s.statementId;
  s.ahead = Statement::Ahead::Sent;
}

void Connection::settleAhead() {
  Statement* s = aheadOwner_;
  if (!s) return;
  aheadOwner_ = nullptr;
  if (!s->aheadReader) s->aheadReader = borrowReader();
  // Read as the reply to the request sent ahead; the request begun meanwhile keeps its own.
  std::swap(pendingSequence_, aheadSequence_);
  std::swap(pendingStatement_, aheadStatement_);
  busyStatement.store(s->statementId);
  s->aheadResult = receive(s->queryTimeout(), *s->aheadReader);
  busyStatement.store(0);
  std::swap(pendingSequence_, aheadSequence_);
  std::swap(pendingStatement_, aheadStatement_);
  s->ahead = Statement::Ahead::Arrived;
}

void Connection::holdReply(Statement& owner) {
  heldSequence_ = pendingSequence_;
  heldStatement_ = pendingStatement_;
  heldOwner_ = &owner;
}

int Connection::receiveHeld(Timeout timeout, ReplyReader& into) {
  std::swap(pendingSequence_, heldSequence_);
  std::swap(pendingStatement_, heldStatement_);
  const int r = receive(timeout, into);
  std::swap(pendingSequence_, heldSequence_);
  std::swap(pendingStatement_, heldStatement_);
  heldSequence_ = heldStatement_ = 0;
  heldOwner_ = nullptr;
  return r;
}

void Connection::settleHeldOf(std::uint32_t statementId) {
  if (heldOwner_ && holdsReply() && heldStatement_ != statementId) heldOwner_->settleHeld();
}

void Connection::forgetHeld(const Statement& owner) {
  if (heldOwner_ != &owner) return;
  if (holdsReply()) heldOwner_->settleHeld();
  heldOwner_ = nullptr;
}

void Connection::loseAhead() {
  if (!aheadOwner_) return;
  aheadOwner_->ahead = Statement::Ahead::Arrived;
  aheadOwner_->aheadResult = code::SendFailed;
  aheadOwner_ = nullptr;
}

void Statement::fetchAhead() {
  aheadDue = false;
  if (ahead != Ahead::None || lastBatch || !hasResultSet || !(flags & Executed) || (flags & EndOfData) ||
      isStatic() || maxRows || !connection)
    return;
  // References to long values hold only until the next fetch: rows with them are read first.
  if (connection->blobSupport)
    for (std::size_t c = 0; c < columnCount && c < columns.size(); ++c)
      if (isLongType(columns[c].sqlType)) return;
  connection->sendAhead(*this, isCall() ? "SF" : "FD");
}

int Statement::takeAhead() {
  if (ahead == Ahead::Sent) connection->settleAhead();
  const int r = ahead == Ahead::Arrived ? aheadResult : code::SendFailed;
  ahead = Ahead::None;
  std::swap(reader, aheadReader);
  aheadDue = r == 0;
  return r;
}

void Statement::forgetAhead() {
  if (ahead == Ahead::Sent && connection) connection->settleAhead();
  ahead = Ahead::None;
  aheadDue = false;
}

}  // namespace kesto::odbc
