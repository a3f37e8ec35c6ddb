#include "odbc/Server.h"

#include "Frame.h"

#include <odbclink/Protocol.h>
#include <listvalue/ListValue.h>

namespace kesto::server::odbc {
namespace {

namespace protocol = kesto::odbc::protocol;

// One connection of the ODBC port. Handshake and error texts are answered on the I/O
// thread; the login (CN) takes a place and opens the database on a worker.
class OdbcConnection : public net::Protocol {
 public:
  OdbcConnection(const SessionOptions& options, const std::filesystem::path& folder)
      : session_(link_, folder, options) {}

  std::size_t frameSize(std::string_view bytes) const override {
    return requestSize(bytes, session_.loggedIn() ? kMaxRequestBody : kMaxGreetingBody);
  }

  Answer greet(std::string_view message) override {
    Request r;
    if (takeRequest(message, r) == ReadResult::TooLarge)
      return {Answer::Close, replyMessage(r, protocol::kIncompatibleProtocol, {})};
    if (r.code == "CN") return {Answer::Login, {}};
    link_.attach(nullptr);
    const bool keep = session_.handle(r);
    return {keep ? Answer::Reply : Answer::Close, link_.take()};
  }

  LoginResult login(net::Connection& connection, std::string_view message) override {
    Request r;
    takeRequest(message, r);
    link_.attach(&connection);
    if (!session_.handle(r)) return LoginResult::Close;
    return session_.loggedIn() ? LoginResult::LoggedIn : LoginResult::Refused;
  }

  bool serve(net::Connection& connection, std::string_view message) override {
    // One request after the other: its body keeps the room of the last one (the requests of
    // a parameter array are a MiB each; a new one each time has the heap shrink and grow).
    Request& r = request_;
    link_.attach(&connection);
    if (takeRequest(message, r) == ReadResult::TooLarge) {
      link_.write(r, protocol::kIncompatibleProtocol, {});
      return false;
    }
    return session_.handle(r);
  }

  // A general error whose text the driver asks for next (OE); the client may then go.
  std::string refusal(std::string_view message, const std::string& why, bool& close) override {
    Request r;
    takeRequest(message, r);
    link_.attach(nullptr);
    close = false;
    session_.refuseLogin(r, why);
    return link_.take();
  }

  bool holdsWork() const override { return session_.inTransaction(); }

  // A message no request asked for (sequence 0) whose text the driver gives its caller as
  // the reason the link is gone.
  std::string farewell(std::chrono::seconds idle) override {
    Request none;
    return replyMessage(none, protocol::kGeneralError, listvalue::encodeText8(net::gaveWayText(idle)));
  }

 private:
  SocketLink link_;
  Request request_;
  Session session_;
};

}  // namespace

OdbcServer::OdbcServer(SessionOptions options, std::filesystem::path dataFolder)
    : options_(std::move(options)), folder_(std::move(dataFolder)) {}

OdbcServer::~OdbcServer() { stop(); }

void OdbcServer::start(const net::ListenOptions& listen) {
  listener_ =
      std::make_unique<net::Listener>([this] { return std::make_unique<OdbcConnection>(options_, folder_); });
  listener_->start(listen);
}

std::uint16_t OdbcServer::port() const { return listener_ ? listener_->port() : 0; }

void OdbcServer::stop() {
  if (listener_) listener_->stop();
}

}  // namespace kesto::server::odbc
