// The object-protocol server: a session per logged-in connection, each with its own
// connection to the data folder, opened at the login.
#pragma once

#include <cstdint>
#include <memory>

#include "model/ClassDef.h"
#include "objproto/Options.h"

#include "net/Listener.h"

namespace kesto::server::objproto {

// The listener settings of the options, on the given port.
net::ListenOptions listenOptions(const ServerOptions& options, std::uint16_t port);

class ObjectServer {
 public:
  // The catalog must outlive the server.
  ObjectServer(ServerOptions options, const model::Catalog& catalog);
  ~ObjectServer();
  ObjectServer(const ObjectServer&) = delete;
  ObjectServer& operator=(const ObjectServer&) = delete;

  // Starts listening; throws net::NetError when the address cannot be used.
  void start();
  std::uint16_t port() const;
  void stop();

 private:
  ServerOptions options_;
  const model::Catalog& catalog_;
  std::unique_ptr<net::Listener> listener_;
};

}  // namespace kesto::server::objproto
