#include "objproto/Server.h"

#include "Framing.h"
#include "Session.h"
#include "mlink/Frame.h"

namespace kesto::server::objproto {

namespace ml = kesto::mlink;

namespace {

// One connection of the object port. Its login is the client's connect: the first sound
// request in a namespace of ours (the multibyte query, when the client is the object
// library); that request takes a place and opens the session.
class ObjectConnection : public net::Protocol {
 public:
  ObjectConnection(const ServerOptions& options, const model::Catalog& catalog)
      : options_(options), catalog_(catalog) {}

  bool admit() const override { return !options_.refuseConnections; }

  std::size_t frameSize(std::string_view bytes) const override { return objproto::frameSize(bytes); }

  Answer greet(std::string_view frame) override {
    if (++requests_ == options_.dropAtRequest) return {Answer::Close, {}};
    const Request request = parseRequest(frameBody(frame));
    const TextCodec codec(options_.unicode);
    const auto unfit = unfitRequest(request, options_, codec);
    if (!unfit) return {Answer::Login, {}};
    Framing framing;
    return {Answer::Reply, std::string(frameReply(framing, request, *unfit, codec))};
  }

  LoginResult login(net::Connection& connection, std::string_view frame) override {
    session_ = std::make_unique<Session>(options_, catalog_, connection);
    return session_->handle(frameBody(frame), requests_ == options_.failAtRequest) ? LoginResult::LoggedIn
                                                                                   : LoginResult::Close;
  }

  bool serve(net::Connection&, std::string_view frame) override {
    if (++requests_ == options_.dropAtRequest) return false;
    return session_->handle(frameBody(frame), requests_ == options_.failAtRequest);
  }

  // A trailing message: the client takes it as the failure's text, the connect included.
  std::string refusal(std::string_view frame, const std::string& why, bool& close) override {
    const Request request = parseRequest(frameBody(frame));
    Reply reply;
    reply.status = "0";
    reply.trailing = true;
    reply.payload = why;
    Framing framing;
    close = true;
    return std::string(frameReply(framing, request, reply, TextCodec(options_.unicode)));
  }

  bool holdsWork() const override { return session_ && session_->holdsWork(); }

  // A reply to no request (code 0) with a trailing message: the library finds it before its
  // next request, or as the answer to one sent meanwhile, and tells its caller why.
  std::string farewell(std::chrono::seconds idle) override {
    Request none;
    Reply reply;
    reply.status = "0";
    reply.trailing = true;
    reply.payload = net::gaveWayText(idle);
    Framing framing;
    return std::string(frameReply(framing, none, reply, TextCodec(options_.unicode)));
  }

 private:
  const ServerOptions& options_;
  const model::Catalog& catalog_;
  std::size_t requests_ = 0;  // counted from 1 over every request, for failure injection
  std::unique_ptr<Session> session_;
};

}  // namespace

net::ListenOptions listenOptions(const ServerOptions& options, std::uint16_t port) {
  net::ListenOptions o;
  o.bindAddress = options.bindAddress;
  o.port = port;
  o.maxConnections = options.maxConnections;
  o.maxPending = options.maxPending;
  o.stallTimeout = options.stallTimeout;
  o.loginTimeout = options.loginTimeout;
  o.idleTimeout = options.idleTimeout;
  o.unusedIdleTimeout = options.unusedIdleTimeout;
  return o;
}

ObjectServer::ObjectServer(ServerOptions options, const model::Catalog& catalog)
    : options_(std::move(options)), catalog_(catalog) {}

ObjectServer::~ObjectServer() { stop(); }

void ObjectServer::start() {
  listener_ = std::make_unique<net::Listener>(
      [this] { return std::make_unique<ObjectConnection>(options_, catalog_); });
  listener_->start(listenOptions(options_, options_.port));
}

std::uint16_t ObjectServer::port() const { return listener_ ? listener_->port() : 0; }

void ObjectServer::stop() {
  if (listener_) listener_->stop();
}

}  // namespace kesto::server::objproto
