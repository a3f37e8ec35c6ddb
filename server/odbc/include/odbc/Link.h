// What an ODBC session reads its requests from and writes its replies to: a socket, or the
// shared memory of a driver that started the server.
#pragma once

#include <model/Database.h>
#include <odbc/Session.h>
#include <odbclink/Protocol.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kesto::server::odbc {

struct Request {
  std::uint32_t sequence = 0;
  std::uint32_t statement = 0;
  std::string code;  // two letters
  std::string body;
};

// Largest body the server reads; a larger announcement ends the session with 413.
inline constexpr std::size_t kMaxRequestBody = 64u * 1024u * 1024u;
// The same before the login: a handshake or login request is a few hundred bytes.
inline constexpr std::size_t kMaxGreetingBody = 16u * 1024u;

enum class ReadResult { Ok, Closed, TooLarge };

// The message header (odbclink/MessageHeader.h) as the server reads and answers it.
// Fills `out`'s numbers and code from a request header; returns the body length it announces.
std::uint32_t decodeRequestHeader(const char* header, Request& out);
// A reply header for `request`.
void encodeReplyHeader(char* header, std::uint32_t bodyLength, const Request& request,
                       std::uint16_t returnCode);

class Link {
 public:
  virtual ~Link() = default;
  // The next request; Closed when the client has gone or the server stops.
  virtual ReadResult read(Request& out) = 0;
  virtual bool write(const Request& request, std::uint16_t returnCode, const std::string& body) = 0;
  // The client has logged in: from now on it may stay idle between requests.
  virtual void loggedIn() {}
  // Asked every few milliseconds while a statement runs: true when it must stop, because the
  // client has gone, the server stops, or the client sent CC for `runningStatement`.
  virtual bool stopRequested(std::uint32_t runningStatement) = 0;
};

// Serves requests until the client disconnects (DC) or the link closes; the session opens
// the data folder's database at the login.
void serveLink(Link& link, const std::filesystem::path& dataFolder, const SessionOptions& options);

}  // namespace kesto::server::odbc
