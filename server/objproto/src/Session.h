// One client connection of the object protocol: reads requests, answers them, and keeps
// the connection's objects, query cursors and transaction level.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Codec.h"
#include "Framing.h"
#include "Objects.h"
#include "model/ClassDef.h"
#include "model/Database.h"
#include "net/Connection.h"
#include "objproto/Options.h"
#include "listvalue/ListValue.h"

namespace kesto::server::objproto {

struct Request {
  std::uint8_t code = 0;
  std::uint8_t kind = 0;
  std::string space;  // namespace
  std::string body;
  bool malformed = false;  // namespace or body missing, or an item past the message's end
};

struct Reply {
  std::string status = "1";
  std::string payload;
  bool trailing = false;  // payload is a trailing message
};

// The outcome of a method: its return element and the by-reference list.
struct CallResult {
  std::string returned;
  std::vector<std::string> byRef;  // one encoded element per argument
};

// A running query: encoded rows come from a statement or from a prepared list.
struct Cursor {
  std::vector<model::QueryColumn> columns;
  std::optional<model::Statement> statement;
  std::vector<std::string> rows;  // encoded rows when there is no statement
  std::size_t nextRow = 0;
  std::optional<std::string> pending;  // a row read but not sent yet
  bool done = false;
};

// A dynamic SQL statement: survives SQLClose, its cursor does not.
struct DynamicStatement {
  std::string sql;
  int parameters = 0;
  std::unique_ptr<Cursor> cursor;
};

// The request in a message (header and items, without the length prefix).
Request parseRequest(std::string_view message);
// The namespace is one of the server's.
bool knownNamespace(const ServerOptions& options, std::string_view space);
// The error reply to a request that is malformed or in a foreign namespace; nothing for a
// sound one.
std::optional<Reply> unfitRequest(const Request& request, const ServerOptions& options,
                                  const TextCodec& codec);
// A reply framed for sending.
std::string_view frameReply(Framing& framing, const Request& request, const Reply& reply,
                            const TextCodec& codec);

class Session {
 public:
  // The session's connection to the data folder is opened by its first request that may
  // need it.
  Session(const ServerOptions& options, const model::Catalog& catalog, net::Connection& connection);
  ~Session();
  // Answers one request (a message without its length prefix), with a failure when
  // `injectFailure` is set; false when the answer could not be sent.
  bool handle(std::string_view message, bool injectFailure);
  // An open transaction, or objects and streams whose changes are not saved.
  bool holdsWork() const;

 private:
  static bool isMultibyteQuery(std::string_view text);
  void openDatabase();
  // framing
  bool writeReply(const Request& request, const Reply& reply);
  bool sendOutput(std::string_view text);
  Reply dispatch(const Request& request);

  // requests
  Reply command(std::string_view text);
  Reply describeClass(listvalue::ListReader& body);
  Reply queuedRecords(std::string_view body);
  Reply getProperty(listvalue::ListReader& body);
  Reply openObject(std::uint8_t code, listvalue::ListReader& body);
  Reply callMethod(std::uint8_t code, listvalue::ListReader& body);
  Reply releaseRef(listvalue::ListReader& body);
  Reply classOfRef(listvalue::ListReader& body);
  Reply errorText(listvalue::ListReader& body);

  // objects and members
  const model::ClassDef& findClass(std::string_view name) const;
  ServerObject& findObject(int ref);
  int openById(const model::ClassDef& cls, const std::string& id);
  std::string propertyElement(int ref, std::string_view name);
  void setProperty(int ref, std::string_view name, const listvalue::Element& value);
  // A failing status method answers with a failure status, or throws when `strict` is set
  // (queued calls, whose answers the client does not read).
  CallResult invoke(const model::ClassDef& cls, ServerObject* self, std::string_view method,
                    std::span<const listvalue::Element> args, bool strict = false);
  CallResult invokeGeneric(const model::ClassDef& cls, ServerObject* self, const model::MethodDef& method,
                           std::span<const listvalue::Element> args, bool strict);
  void save(ServerObject& object);
  std::string statusElement(const std::optional<model::ServerError>& error) const;
  // A statement's failure says why the server stopped it, when it did.
  model::ServerError explained(const model::ServerError& error) const;
  // Asked while a statement runs: true when it must stop; records why. A long statement
  // also tells its client, about once a second, that the server is at work on it: the
  // client waits without limit only while it hears so.
  bool mustStop();

  // streams
  int streamFor(ServerObject& object, const model::PropertyDef& property);
  CallResult callStream(StreamObject& stream, std::string_view method,
                        std::span<const listvalue::Element> args);

  // queries
  std::optional<CallResult> callQuery(const model::ClassDef& cls, std::string_view method,
                                      std::span<const listvalue::Element> args);
  std::optional<CallResult> callDynamic(std::string_view method, std::span<const listvalue::Element> args);
  CallResult queryInfo(const std::vector<model::QueryColumn>& columns,
                       const std::vector<model::QueryParam>& params, int idColumn,
                       std::span<const listvalue::Element> args);
  CallResult fetchRows(Cursor& cursor, std::span<const listvalue::Element> args);
  std::optional<std::string> nextRow(Cursor& cursor);
  std::string cell(const model::QueryColumn& column, const model::Value& value) const;
  std::unique_ptr<Cursor> compiledQueryInfo(std::string_view className);

  // by-reference list: the arguments as they came, with some positions replaced
  std::vector<std::string> echo(std::span<const listvalue::Element> args) const;

  const ServerOptions& options_;
  const model::Catalog& catalog_;
  net::Connection& connection_;
  Framing framing_;
  TextCodec codec_;
  std::unique_ptr<model::Database> db_;
  model::SessionContext context_;
  ObjectTable objects_;
  std::map<std::string, std::unique_ptr<Cursor>> cursors_;  // class queries, "Q<n>"
  std::map<std::string, DynamicStatement> dynamic_;         // dynamic SQL, "D<n>"
  int nextHandle_ = 1;
  int lastPurgeDay_ = 0;
  std::chrono::steady_clock::time_point nextLook_{};  // when the peer is looked at next
  std::chrono::steady_clock::time_point requestStarted_{};
  std::chrono::steady_clock::time_point lastSign_{};  // the request's last word to its client
  std::string stopReason_;  // why the server stopped the request's statement; empty when it did not
};

}  // namespace kesto::server::objproto
