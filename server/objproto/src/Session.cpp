/*
 * Answers the requests of one object-protocol connection. handle parses a message, lets dispatch
 * route it by kind and code to a handler, and then frames and writes the reply. dispatch turns
 * every failure into a failure status, so a bad request fails on its own and the session goes on.
 * The database is opened lazily by the first request that may need it. While statements run, the
 * database calls mustStop, which stops them and keeps the client informed. The destructor rolls
 * back a transaction the connection left open.
 */
#include "Session.h"

#include <chrono>
#include <string>
#include <unistd.h>

#include "mlink/Frame.h"
#include "net/Log.h"
#include "model/ErrorText.h"
#include "model/ServerText.h"
#include "text/CodePage.h"

namespace kesto::server::objproto {

using model::ServerError;
namespace errc = model::errc;
namespace ml = kesto::mlink;

namespace {

// The first alive frame goes out about a second into a request, because handle resets lastSign_
// when each request starts.
constexpr auto kAliveEvery = std::chrono::seconds(1);

// Built once and shared by every session: code 0, message type Alive.
const std::string& aliveFrame() {
  static const std::string frame = ml::tcpFrame(ml::makeHeader(0, ml::Alive));
  return frame;
}

const std::string kPurgeText = "i +$g(^mcq(\"LastPurge\"))'=+$h s ^(\"LastPurge\")=$h d Purge^%qserver(\"\")";

}  // namespace

// Only the codec is set up here; db_ stays empty until dispatch calls openDatabase.
Session::Session(const ServerOptions& options, const model::Catalog& catalog, net::Connection& connection)
    : options_(options), catalog_(catalog), connection_(connection), codec_(options.unicode) {}

void Session::openDatabase() {
  db_ = std::make_unique<model::Database>(options_.dataFolder);
  // This is how a running statement learns it must stop: the database asks mustStop while it
  // works.
  db_->setInterruptCheck([this] { return mustStop(); });
}

Session::~Session() {
  if (!db_) return;
  // The connection may be gone already: nothing asks it any more.
  db_->setInterruptCheck({});
  // The statements held by cursors and dynamic SQL are released before the rollback runs against
  // the same database.
  cursors_.clear();
  dynamic_.clear();
  // A connection that goes away rolls back what it left open.
  if (db_->transactionLevel() > 0) {
    // A failing rollback is logged and not thrown, since exceptions must not leave a destructor.
    try {
      db_->transactionRollback();
    } catch (const std::exception& e) {
      net::logLine(std::string("rollback at session end failed: ") + e.what());
    }
  }
}

bool Session::handle(std::string_view message, bool injectFailure) {
  const Request request = parseRequest(message);
  // Both the time limit and the alive interval count from this request, and clearing stopReason_
  // keeps an earlier stop from carrying over.
  requestStarted_ = std::chrono::steady_clock::now();
  lastSign_ = requestStarted_;
  stopReason_.clear();
  Reply reply;
  // An injected failure skips dispatch entirely, yet the failure reply is still framed and sent.
  if (injectFailure)
    reply.status = failureStatus(ServerError(errc::CommandRefused, {"failure injected"}), codec_);
  else
    reply = dispatch(request);
  // requestDone runs even when the reply could not be written.
  const bool sent = writeReply(request, reply);
  if (db_) db_->requestDone();
  return sent;
}

// A statement stops when the server stops (the connection is shut down), its client has
// gone (nobody would read its answer) or it has run out of the time the server gives one.
bool Session::mustStop() {
  // Once set, the reason holds for the rest of the request, so the stop is logged only once and
  // later calls return at once.
  if (!stopReason_.empty()) return true;
  const auto now = std::chrono::steady_clock::now();
  if (!connection_.isOpen()) {
    stopReason_ = "the server is stopping";
  } else if (options_.maxQueryTime.count() > 0 && now - requestStarted_ >= options_.maxQueryTime) {
    stopReason_ = "it ran longer than " + std::to_string(options_.maxQueryTime.count()) +
                  " s (kestoserver --max-query-s)";
  } else if (now >= nextLook_) {
    // The peer check costs a system call, so it runs at most every 5 ms; nextLook_ starts at the
    // clock's epoch, so the first call checks.
    nextLook_ = now + std::chrono::milliseconds(5);
    if (connection_.peerGone()) stopReason_ = "its client has gone";
  }
  if (stopReason_.empty()) {
    // For example, a statement running 3.5 s sends alive frames at about 1 s, 2 s and 3 s.
    if (now - lastSign_ >= kAliveEvery) {
      lastSign_ = now;
      connection_.write(aliveFrame());
    }
    return false;
  }
  const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(now - requestStarted_);
  net::logLine(connection_.name() + ": statement stopped after " + std::to_string(ran.count()) +
               " ms: " + stopReason_);
  return true;
}

ServerError Session::explained(const ServerError& error) const {
  // Only SQL errors get the stop reason; any other code passes through unchanged, even after a
  // stop.
  if (stopReason_.empty() || error.code() != errc::SqlError) return error;
  return ServerError(errc::SqlError, {"The server stopped the statement: " + stopReason_});
}

Request parseRequest(std::string_view message) {
  Request request;
  ml::ItemReader items(message);
  const auto space = items.next();
  const auto body = items.next();
  // Code and kind sit at fixed header positions, so the message must already span the header,
  // which the framing step has checked.
  request.code = static_cast<std::uint8_t>(message[ml::kPosCode]);
  request.kind = static_cast<std::uint8_t>(message[ml::kPosKind]);
  // The frame itself was sound: items that do not fit it get an error reply.
  request.malformed = !space || !body || items.malformed();
  request.space.assign(space.value_or(std::string_view()));
  request.body.assign(body.value_or(std::string_view()));
  return request;
}

bool knownNamespace(const ServerOptions& options, std::string_view space) {
  for (const auto& ns : options.namespaces)
    if (model::equalsNoCase(ns, space)) return true;
  return false;
}

std::optional<Reply> unfitRequest(const Request& request, const ServerOptions& options,
                                  const TextCodec& codec) {
  std::optional<ServerError> error;
  // A malformed request is reported as such before its namespace is looked at.
  if (request.malformed)
    error = ServerError(errc::BadValue, {"request", "items run past the message"});
  else if (!knownNamespace(options, request.space))
    error = ServerError(errc::UnknownNamespace, {request.space});
  if (!error) return std::nullopt;
  Reply reply;
  reply.status = failureStatus(*error, codec);
  return reply;
}

std::string_view frameReply(Framing& framing, const Request& request, const Reply& reply,
                            const TextCodec& codec) {
  std::string& message = framing.startMessage(request.code, ml::Reply, request.kind);
  // Sets the trailing flag in the header of the message being built.
  if (reply.trailing) ml::putU16(message.data() + 4 + ml::kPosTrailing, 1);
  // If either item does not fit, the message is restarted as a ValueTooLong failure that names the
  // payload size. A 100000-byte payload, for example, is answered with "100000" and an empty
  // payload.
  if (!framing.appendItem(reply.status) || !framing.appendItem(reply.payload)) {
    framing.startMessage(request.code, ml::Reply, request.kind);
    const ServerError tooLong(errc::ValueTooLong, {std::to_string(reply.payload.size())});
    framing.appendItem(failureStatus(tooLong, codec));
    framing.appendItem("");
  }
  return framing.frame();
}

bool Session::holdsWork() const { return (db_ && db_->transactionLevel() > 0) || objects_.holdsWork(); }

bool Session::writeReply(const Request& request, const Reply& reply) {
  return connection_.write(frameReply(framing_, request, reply, codec_));
}

bool Session::sendOutput(std::string_view text) {
  framing_.startMessage(0, ml::Output);
  // Output items are the first configured namespace (empty if there is none), the process id,
  // fixed markers, and the text cut to its first 32767 bytes.
  const std::string pid = std::to_string(::getpid());
  const std::string_view space =
      options_.namespaces.empty() ? std::string_view() : std::string_view(options_.namespaces[0]);
  // Output travels as 8-bit text in the Windows code page, like every 8-bit text.
  const std::string ansi = text::toNarrow(text::utf8ToUtf16(text), text::CodePage::Ansi);
  const std::string_view items[] = {space, pid, "W", "|TCP|", "0", std::string_view(ansi).substr(0, 32767)};
  for (const auto item : items) framing_.appendItem(item);
  if (!connection_.write(framing_.frame())) return false;
  // The client acknowledges every output message before we go on.
  const auto stall = connection_.stallTimeout();
  // With no stall timeout set, the wait for the acknowledgement is capped at 24 hours.
  const auto ack = connection_.awaitMessage(stall.count() > 0 ? stall : std::chrono::hours(24));
  if (!ack.message) return false;
  const std::string_view body = frameBody(*ack.message);
  // Any other answer, or a message too short for a header, counts as a failed send.
  return body.size() >= ml::kHeaderSize && static_cast<std::uint8_t>(body[ml::kPosType]) == ml::Acknowledge;
}

Reply Session::dispatch(const Request& request) {
  Reply reply;
  try {
    // The check runs on every request, not only on the connect, so each request must name a known
    // namespace.
    if (auto unfit = unfitRequest(request, options_, codec_)) return *unfit;
    // The database is opened by the first request that may need it, not by the connect: a
    // peer that only holds a place costs its socket and little more.
    if (!db_ && !(request.kind == ml::CommandText && isMultibyteQuery(request.body))) openDatabase();
    if (request.kind == ml::CommandText) return command(request.body);
    if (request.kind != ml::ObjectRequest)
      throw ServerError(errc::BadValue, {"kind", std::to_string(request.kind)});
    listvalue::ListReader body(request.body);
    // Object requests use the odd codes 1 to 23; any other code becomes a BadValue failure.
    switch (request.code) {
      case 1:
        return describeClass(body);
      case 3:
        return queuedRecords(request.body);
      case 5:
        return getProperty(body);
      case 9:
      case 11:
      case 13:
        return openObject(request.code, body);
      case 15:
      case 17:
        return callMethod(request.code, body);
      case 19:
        return releaseRef(body);
      case 21:
        return classOfRef(body);
      case 23:
        return errorText(body);
      default:
        throw ServerError(errc::BadValue, {"request", std::to_string(request.code)});
    }
  } catch (const ServerError& e) {
    // SQL errors pass through explained so they carry the stop reason. List format and capacity
    // errors become BadValue and ValueTooLong.
    reply.status = failureStatus(explained(e), codec_);
  } catch (const listvalue::FormatError& e) {
    reply.status = failureStatus(ServerError(errc::BadValue, {"list", e.what()}), codec_);
  } catch (const listvalue::CapacityError& e) {
    reply.status = failureStatus(ServerError(errc::ValueTooLong, {e.what()}), codec_);
  } catch (const std::exception& e) {
    // Whatever else a crafted request runs into: the client hears of it, the session goes on.
    reply.status = failureStatus(ServerError(errc::BadValue, {"request", e.what()}), codec_);
  }
  // Every failure reply goes out with an empty payload.
  reply.payload.clear();
  return reply;
}

// The question every connect asks first; it needs no database.
bool Session::isMultibyteQuery(std::string_view text) {
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  // Only this exact text matches, compared after trailing NULs are removed.
  return text == "=$ZBITGET($ZVERSION(0),1)";
}

Reply Session::command(std::string_view text) {
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  Reply reply;
  if (isMultibyteQuery(text)) {
    // Status "1" tells the client the server is in unicode mode, and "0" that it is not.
    reply.status = options_.unicode ? "1" : "0";
  } else if (text == "TSTART") {
    // Object transactions are opened to write: concurrent clients queue up at TSTART.
    db_->transactionStart(model::Database::Locking::WriteAtStart);
  } else if (text == "TCOMMIT") {
    // db_ is set here because dispatch opens the database for every command except the multibyte
    // query.
    db_->transactionCommit();
  } else if (text == "TROLLBACK") {
    db_->transactionRollback();
  } else if (text == "=$TL") {
    reply.status = std::to_string(db_->transactionLevel());
  } else if (text == kPurgeText) {
    // Cached statements are per session and end with it; only the day is kept.
    lastPurgeDay_ = model::todayDayNumber();
  } else {
    // Any other command is refused: status "0" with a fixed refusal text as the trailing message.
    reply.status = "0";
    reply.trailing = true;
    reply.payload = "Befehl nicht erlaubt";
  }
  return reply;
}

Reply Session::releaseRef(listvalue::ListReader& body) {
  // The default Reply has status "1" and an empty payload.
  objects_.release(static_cast<int>(integerArgument(body.next(), "oref")));
  return {};
}

Reply Session::classOfRef(listvalue::ListReader& body) {
  const int ref = static_cast<int>(integerArgument(body.next(), "oref"));
  Reply reply;
  // Object references are looked up first, then streams; a stream's class name depends only on its
  // binary flag.
  if (const auto* o = objects_.object(ref))
    reply.payload = codec_.element(o->cls->name);
  else if (const auto* s = objects_.stream(ref))
    reply.payload =
        codec_.element(s->binary ? "%Library.GlobalBinaryStream" : "%Library.GlobalCharacterStream");
  else
    throw ServerError(errc::BadObjectRef, {std::to_string(ref)});
  return reply;
}

Reply Session::errorText(listvalue::ListReader& body) {
  // The first argument is itself a list: the error code followed by its parameters.
  const std::string item(body.next().data);
  body.tryNext();  // the empty element
  // Without a language argument the text is produced for "DEU".
  const auto language = body.tryNext();
  listvalue::ListReader fields(item);
  const int code = static_cast<int>(integerArgument(fields.next(), "code"));
  std::vector<std::string> params;
  while (const auto p = fields.tryNext()) params.push_back(TextCodec::text(*p));
  const std::string text =
      model::errorText(code, params, language ? std::string_view(language->data) : "DEU");
  // The client reads the text from the status field.
  Reply reply;
  reply.status = codec_.element(text);
  // The same element goes in the payload as well as the status.
  reply.payload = reply.status;
  return reply;
}

}  // namespace kesto::server::objproto
