// Settings of the object-protocol server, including the switches that tests use to make
// client error paths happen for real.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "net/Listener.h"

namespace kesto::server::objproto {

struct ServerOptions {
  std::string bindAddress = "127.0.0.1";
  std::uint16_t port = 1973;         // 0 = an ephemeral port
  std::filesystem::path dataFolder;  // the database folder each session opens
  std::vector<std::string> namespaces{"Ferrix"};

  // Both ports, as net::ListenOptions: places (sessions served at once), connections without
  // a place held at once (0 = as many as places, at least 256), the time a message may take
  // from its first byte to its last, the time a new client has to log in (0 = no limit), and
  // how long a session that holds no work may idle before it gives its place to a newcomer
  // when every place is held (0 = never): after its requests, and without one since its login.
  std::size_t maxConnections = net::ListenOptions{}.maxConnections;
  std::size_t maxPending = 0;
  std::chrono::milliseconds stallTimeout = net::ListenOptions{}.stallTimeout;
  std::chrono::milliseconds loginTimeout = net::ListenOptions{}.loginTimeout;
  std::chrono::seconds idleTimeout = net::ListenOptions{}.idleTimeout;
  std::chrono::milliseconds unusedIdleTimeout = net::ListenOptions{}.unusedIdleTimeout;

  // A request whose statements run longer than this is stopped; 0 = no limit.
  std::chrono::seconds maxQueryTime{0};

  bool unicode = true;                     // answer to the multibyte query; text element type
  std::size_t describePieceBytes = 60000;  // larger class descriptions are split
  std::size_t fetchBatchBytes = 60000;     // row data per FetchRows reply
  std::size_t fetchBatchRows = 0;          // rows per FetchRows reply, 0 = as many as fit
  std::size_t getAnswerBytes = 60000;      // answers of "G" records per request 3

  // Failure injection, counted per connection from 1 over every request.
  std::size_t failAtRequest = 0;   // answer that request with an error status
  std::size_t dropAtRequest = 0;   // close the connection instead of answering it
  bool refuseConnections = false;  // close every connection as soon as it is made

  // Diagnostic class "FRX.Diag" with class method "Ausgabe"(text, count) that sends
  // count server output messages before it returns.
  bool diagnostics = false;

  // Classes for the query lookup's limits: "FRX.TestVieleParameter" with the query
  // "Zwoelf" (twelve parameters, ID column) and "FRX.TestOhneAbfrage" without queries.
  bool testClasses = false;
};

}  // namespace kesto::server::objproto
