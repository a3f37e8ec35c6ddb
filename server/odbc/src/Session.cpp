#include "odbc/Session.h"

#include "odbc/Link.h"

#include "Login.h"
#include "SqlFunctions.h"
#include "Statements.h"

#include <odbclink/Handshake.h>
#include <odbclink/Protocol.h>
#include <text/Compare.h>
#include <text/CodePage.h>
#include <listvalue/ListValue.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <model/Database.h>
#include <net/Log.h>

namespace kesto::server::odbc {

namespace protocol = kesto::odbc::protocol;

Session::Session(Link& link, std::filesystem::path dataFolder, const SessionOptions& o)
    : link_(link), folder_(std::move(dataFolder)), options_(o) {}

Session::~Session() { closeDatabase(); }

void Session::closeDatabase() {
  statements_.reset();
  if (!db_) return;
  // The link's connection may be gone already: nothing asks it any more.
  db_->setInterruptCheck({});
  try {
    if (db_->transactionLevel() > 0) db_->transactionRollback();
  } catch (const std::exception& e) {
    net::logLine(std::string("rollback at session end failed: ") + e.what());
  }
  db_.reset();
}

// Asked while a statement runs: the server is stopping, the client went away (killed,
// or its query timeout dropped the link), or it sent CC for the running statement
// (SQLCancel, a query timeout). The link is looked at every few milliseconds.
bool Session::stopRunning() {
  const auto now = std::chrono::steady_clock::now();
  if (now < nextLook_) return false;
  nextLook_ = now + std::chrono::milliseconds(5);
  return link_.stopRequested(running_);
}

bool Session::inTransaction() const { return db_ && db_->transactionLevel() > 0; }

bool Session::handle(const Request& r) {
  const bool keep = serve(r);
  // After a fetch the next rows are being read ahead: the connection is not this thread's.
  if (db_ && r.code != "FD") db_->requestDone();
  return keep;
}

bool Session::serve(const Request& r) {
  running_ = r.statement;
  // Rows read ahead wait: any request but a fetch may need the database or a cursor.
  if (statements_ && r.code != "FD") statements_->pauseReading();
  // These never get a reply: the client does not read one.
  if (r.code == "DC") return false;
  if (r.code == "AN" || r.code == "AF" || r.code == "RU" || r.code == "RC" || r.code == "RO" ||
      r.code == "RW") {
    if (loggedIn_) noReply(r.code);
    return true;
  }
  if (r.code == "CC" || r.code == "CS") {
    Failure ignored;
    if (loggedIn_) statements_->handle(r, ignored);
    return true;
  }
  if (r.code == "HS") return handshake(r);
  if (r.code == "CN") return login(r);
  // Also before login: the text of a refused login (an unknown namespace) is asked so.
  if (r.code == "OE") return errorText(r);
  if (!loggedIn_) return reply(r, protocol::kGeneralError);
  if (r.code == "TC" || r.code == "TR") return transact(r);
  if (Statements::handles(r.code)) {
    Failure failure;
    const auto out = statements_->handle(r, failure);
    if (!out) return true;  // CC, CS: the client reads no reply
    if (out->code != protocol::kOk && out->code != protocol::kEndOfData && out->code != code::ValueIsNull)
      lastErrors_[out->code] = failure.message;
    const bool sent = reply(r, out->code, out->body);
    // A client that fetches on asks for the next batch as soon as it has this one.
    if (sent && r.code == "FD" && out->code == protocol::kOk) statements_->prepareNextBatch(r.statement);
    return sent;
  }
  return fail(r, protocol::kGeneralError, "Request " + r.code + " is not supported");
}

bool Session::refuseLogin(const Request& r, const std::string& why) {
  return fail(r, protocol::kGeneralError, why);
}

void Session::noReply(const std::string& code) {
  if (code == "AF") {
    autocommit_ = false;
  } else if (code == "AN") {
    autocommit_ = true;
    if (db_->transactionLevel() > 0) db_->transactionCommit();
  } else if (code == "RO" || code == "RW") {
    statements_->setReadOnly(code == "RO");
  }
  // RU/RC: the isolation level is recorded by nobody.
}

// With autocommit off, work runs in a transaction that TC or TR ends.
void Session::beginWork() {
  if (!autocommit_ && db_->transactionLevel() == 0) db_->transactionStart();
}

bool Session::reply(const Request& r, std::uint16_t code, const std::string& body) {
  return link_.write(r, code, body);
}

bool Session::fail(const Request& r, std::uint16_t code, std::string message) {
  lastErrors_[code] = std::move(message);
  return reply(r, code);
}

std::string Session::encodeString(const std::string& utf8) const {
  if (utf8.empty()) return listvalue::encodeText8(listvalue::kEmptyTextMark);
  const std::u16string wide = text::utf8ToUtf16(utf8);
  if (unicode_) return listvalue::encodeText16(wide);
  // A message names what Windows-1252 cannot hold by its code point rather than lose it.
  std::string bytes;
  for (char16_t c : wide) {
    unsigned char b = 0;
    char code[8];
    if (text::toNarrowChar(c, text::CodePage::Ansi, b))
      bytes.push_back(static_cast<char>(b));
    else
      bytes.append(code, static_cast<std::size_t>(std::snprintf(code, sizeof code, "U+%04X", unsigned{c})));
  }
  return listvalue::encodeText8(bytes);
}

bool Session::handshake(const Request& r) {
  if (protocol::decodeHandshakeRequest(r.body) != protocol::kProtocolWord)
    return reply(r, protocol::kIncompatibleProtocol);
  unicode_ = options_.unicode;
  if (statements_) statements_->setEncoding(Encoding{unicode_});
  return reply(r, protocol::kOk,
               protocol::encodeHandshakeReply(
                   {protocol::kProtocolWord, static_cast<std::uint16_t>(unicode_ ? 1 : 0)}));
}

bool Session::knownNamespace(const std::string& name) const {
  if (name.empty()) return !options_.namespaces.empty();
  for (const auto& n : options_.namespaces)
    if (text::equalsNoCase(std::string_view(n), std::string_view(name))) return true;
  return false;
}

void Session::openDatabase() {
  db_ = std::make_unique<model::Database>(folder_);
  installSqlFunctions(db_->handle());
  db_->setInterruptCheck([this] {
    if (const auto stop = ReadAhead::stopAsked()) return *stop;  // rows read ahead
    return stopRunning();
  });
}

bool Session::login(const Request& r) {
  LoginRequest request;
  try {
    request = decodeLogin(r.body);
  } catch (const listvalue::FormatError&) {
    return fail(r, protocol::kGeneralError, "Malformed login request");
  }
  if (!knownNamespace(request.nameSpace))
    return fail(r, protocol::kGeneralError, "Namespace " + request.nameSpace + " does not exist");
  if (!db_) {
    try {
      openDatabase();
    } catch (const std::exception& e) {
      closeDatabase();
      return fail(r, protocol::kGeneralError, std::string("The database cannot be opened: ") + e.what());
    }
  }
  if (!checkCredentials(*db_, options_.company, request.user, request.password)) {
    // A refused client keeps no database.
    if (!loggedIn_) closeDatabase();
    return reply(r, protocol::kBadLogin);
  }
  if (!loggedIn_) {
    loggedIn_ = true;
    statements_ = std::make_unique<Statements>(*db_, [this] { beginWork(); });
    statements_->setBatchLimits(BatchLimits{options_.batchBytes});
    statements_->setResultLimit(options_.maxResultBytes);
    statements_->setEncoding(Encoding{unicode_});
    statements_->setClientStops([this](std::uint32_t statement) { return link_.stopRequested(statement); });
    link_.loggedIn();
  }
  return reply(r, protocol::kOk, loginReply());
}

std::string Session::loginReply() const {
  listvalue::ListWriter body;
  body.encoded(encodeString(options_.serverVersion));
  body.integer(1);  // delimited identifiers: SQLite takes "quoted" names
  body.integer(1);  // login word
  return body.bytes();
}

bool Session::errorText(const Request& r) {
  std::int64_t code = 0;
  try {
    listvalue::ListReader reader(r.body);
    code = listvalue::integerValue(reader.next()).value_or(0);
  } catch (const listvalue::FormatError&) {
    return fail(r, protocol::kGeneralError, "Malformed error text request");
  }
  // No text at all lets the driver use its own table.
  const auto it = lastErrors_.find(code);
  if (it == lastErrors_.end() || it->second.empty()) return reply(r, protocol::kOk);
  return reply(r, protocol::kOk, encodeString(it->second));
}

bool Session::transact(const Request& r) {
  try {
    if (db_->transactionLevel() > 0) {
      if (r.code == "TC")
        db_->transactionCommit();
      else
        db_->transactionRollback();
    }
  } catch (const std::exception& e) {
    return fail(r, protocol::kGeneralError, e.what());
  }
  return reply(r, protocol::kOk);
}

void serveLink(Link& link, const std::filesystem::path& dataFolder, const SessionOptions& options) {
  Session session(link, dataFolder, options);
  Request request;
  for (;;) {
    const ReadResult read = link.read(request);
    if (read == ReadResult::Closed) break;
    if (read == ReadResult::TooLarge) {
      link.write(request, protocol::kIncompatibleProtocol, {});
      break;
    }
    if (!session.handle(request)) break;
  }
}

}  // namespace kesto::server::odbc
