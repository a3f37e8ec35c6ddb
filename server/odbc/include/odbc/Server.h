// The ODBC port of kestoserver: a session per logged-in connection, each with its own
// connection to the data folder, opened at the login.
#pragma once

#include <odbc/Session.h>

#include <net/Listener.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace kesto::server::odbc {

class OdbcServer {
 public:
  OdbcServer(SessionOptions options, std::filesystem::path dataFolder);
  ~OdbcServer();
  OdbcServer(const OdbcServer&) = delete;
  OdbcServer& operator=(const OdbcServer&) = delete;

  // Starts listening; throws net::NetError when the address cannot be used.
  void start(const net::ListenOptions& listen);
  std::uint16_t port() const;
  void stop();

 private:
  SessionOptions options_;
  std::filesystem::path folder_;
  std::unique_ptr<net::Listener> listener_;
};

}  // namespace kesto::server::odbc
