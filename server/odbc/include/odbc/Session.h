// The ODBC protocol side of kestoserver: one session per client connection. The database
// is opened at the login and closed with the session.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kesto::server::model {
class Database;
}

namespace kesto::server::odbc {

struct SessionOptions {
  // Strings travel as UTF-16 (1) or as 8-bit ISO-8859-1 text (0), told at the handshake.
  bool unicode = true;
  // Company whose staff logins are accepted.
  std::string company = "1";
  // Namespaces a client may log in to (compared without regard to case); an empty one
  // from the client means the first.
  std::vector<std::string> namespaces = {"FERRIX"};
  // Encoded row bytes after which a batch of rows is sent (tests make it small).
  std::size_t batchBytes = 60000;
  // Bytes of result rows one connection holds at once (static cursors, queries run with
  // several parameter sets); a statement that would hold more is refused. 0 = no limit.
  std::size_t maxResultBytes = std::size_t{256} << 20;
  // Answer to SQL_DBMS_VER.
  std::string serverVersion = "01.00.0000 Kesto stand-in";
};

class Link;
struct Request;
class Statements;

class Session {
 public:
  Session(Link& link, std::filesystem::path dataFolder, const SessionOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Answers one request; false ends the session (DC, or the link failed).
  bool handle(const Request& r);
  bool loggedIn() const { return loggedIn_; }
  // A transaction is open (autocommit off, work not yet committed or rolled back).
  bool inTransaction() const;
  // Answers a login that found no free place: a general error whose text is `why`.
  bool refuseLogin(const Request& r, const std::string& why);

 private:
  bool serve(const Request& r);
  bool stopRunning();
  void noReply(const std::string& code);
  void beginWork();
  bool reply(const Request& r, std::uint16_t code, const std::string& body = {});
  bool fail(const Request& r, std::uint16_t code, std::string message);
  std::string encodeString(const std::string& utf8) const;
  bool handshake(const Request& r);
  bool knownNamespace(const std::string& name) const;
  bool login(const Request& r);
  std::string loginReply() const;
  // Opens the database for a login; throws when it cannot be opened.
  void openDatabase();
  void closeDatabase();
  bool errorText(const Request& r);
  bool transact(const Request& r);

  Link& link_;
  std::filesystem::path folder_;
  const SessionOptions& options_;
  bool unicode_ = false;
  bool loggedIn_ = false;
  bool autocommit_ = true;
  std::uint32_t running_ = 0;
  std::chrono::steady_clock::time_point nextLook_{};
  std::map<std::int64_t, std::string> lastErrors_;
  std::unique_ptr<model::Database> db_;
  std::unique_ptr<Statements> statements_;
};

}  // namespace kesto::server::odbc
