/*
 * Sets up a real object server for proxy tests: one class, FRX.ProxyArt, with typed properties and
 * methods, seeded with two rows in a fresh temporary folder. ProxyServer starts the ObjectServer
 * on a free loopback port and puts a RequestRelay in front of it, and connectText points clients
 * at the relay, not at the server. The relay pairs each client connection with its own server
 * connection and copies length-prefixed frames both ways on two threads. On the client-to-server
 * side it records each request's code, kind and body under a mutex, so tests can read which
 * requests went out. Teardown runs in reverse: relay, then server, then folder.
 */
#include "ObjInstanceServer.h"

#include "model/Database.h"
#include "model/ServerError.h"
#include "net/Listener.h"

#include <mlink/Frame.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace kesto::object::testing {

namespace model = server::model;
using model::TypeCode;

const model::Catalog& proxyCatalog() {
  // Built once in a function-local static and shared by the table setup and the server, so both
  // see the same class.
  static const model::Catalog catalog = [] {
    model::ClassDef c;
    c.name = "FRX.ProxyArt";
    c.table = "FRX.ProxyArt";
    c.idParts = {"Firma", "ArtNr"};
    c.properties = {
        {"Bez1", "Bez1", TypeCode::Text, "VARCHAR(60)", true, false, ""},
        {"Menge", "Menge", TypeCode::Integer, "INTEGER", false, true, ""},
        {"VK", "VK", TypeCode::Double, "NUMERIC(10,2)", true, false, ""},
        {"Datum", "Datum", TypeCode::Date, "DATE", false, false, ""},
        {"Aktiv", "Aktiv", TypeCode::Boolean, "INTEGER", false, false, ""},
        {"Haupt", "Haupt", TypeCode::Object, "VARCHAR(30)", true, false, "FRX.ProxyArt"},
        {"Roh", "Roh", TypeCode::Binary, "BLOB", false, false, ""},
    };
    model::MethodDef echo;
    echo.name = "Echo";
    echo.args = {{TypeCode::Text, true}, {TypeCode::Text, false}};
    // Returns its second argument, so a call needs both.
    echo.handler = [](model::CallContext&, std::span<const std::string> args) { return args[1]; };
    model::MethodDef check;
    check.name = "Pruefen";
    check.returns = TypeCode::Status;
    check.handler = [](model::CallContext&, std::span<const std::string>) -> std::string {
      // Always fails, so callers receive a server error whose text carries the method name.
      throw model::ServerError(model::errc::BadValue, {"Pruefen", "x"});
    };
    model::MethodDef note;
    note.name = "Merken";
    note.args = {{TypeCode::Text, false}};
    note.returns = TypeCode::None;
    // Marked deferred and returning nothing, so calls to it can wait in the client's queue.
    note.deferred = true;
    note.handler = [](model::CallContext&, std::span<const std::string>) { return std::string(); };
    model::MethodDef price;  // a method with the name of a property
    price.name = "VK";
    // Returns "method", so reading the property by mistake would show up as this text.
    price.handler = [](model::CallContext&, std::span<const std::string>) { return std::string("method"); };
    c.methods = {echo, check, note, price};
    model::Catalog cat;
    cat.add(c);
    return cat;
  }();
  return catalog;
}

// ---- relay --------------------------------------------------------------------------

namespace {

// Loops over partial receives until n bytes have arrived; a closed peer (0) or an error gives
// false.
bool readAll(int fd, char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t got = ::recv(fd, p, n, 0);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE.
    const ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    p += sent;
    n -= static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace

// Binding loopback with port 0 lets the system choose a free port, which getsockname reads back;
// the acceptor starts only after port_ is set.
RequestRelay::RequestRelay(std::uint16_t serverPort) : serverPort_(serverPort) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 4) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
    throw std::runtime_error("relay cannot listen");
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

RequestRelay::~RequestRelay() {
  // Shutting the listening socket unblocks accept, and joining the acceptor ensures no new pumps
  // are added before the socket list is walked.
  stopping_ = true;
  ::shutdown(listenFd_, SHUT_RDWR);
  acceptor_.join();
  ::close(listenFd_);
  {
    std::lock_guard lock(mutex_);
    // Shutdown under the lock unblocks every pump's recv; the descriptors are closed only after
    // all pumps have joined.
    for (int fd : sockets_) ::shutdown(fd, SHUT_RDWR);
  }
  for (auto& t : threads_) t.join();
  for (int fd : sockets_) ::close(fd);
}

void RequestRelay::acceptLoop() {
  while (!stopping_) {
    const int client = ::accept(listenFd_, nullptr, nullptr);
    if (client < 0) return;
    // Each client gets its own server connection; if the dial fails, the client is dropped and the
    // loop goes on.
    const int server = server::net::dialLoopback(serverPort_);
    if (server < 0) {
      ::close(client);
      continue;
    }
    // The lock guards sockets_ and threads_ against the destructor.
    std::lock_guard lock(mutex_);
    sockets_.push_back(client);
    sockets_.push_back(server);
    // Only the client-to-server pump records.
    threads_.emplace_back([this, client, server] { pump(client, server, true); });
    threads_.emplace_back([this, client, server] { pump(server, client, false); });
  }
}

// Frames are a u32 length and the message; requests are recorded before they go on, so
// a request is in the list by the time its reply arrives.
void RequestRelay::pump(int from, int to, bool record) {
  std::vector<char> message(mlink::kMessageCapacity);
  for (;;) {
    char prefix[4];
    if (!readAll(from, prefix, 4)) break;
    const std::uint32_t n = mlink::getU32(prefix);
    // The length is checked with validMessageLength before n bytes go into the fixed buffer; a bad
    // length or a short read ends the pump.
    if (!mlink::validMessageLength(n) || !readAll(from, message.data(), n)) break;
    if (record && static_cast<std::uint8_t>(message[mlink::kPosType]) == mlink::Request) {
      SeenRequest seen;
      seen.code = static_cast<std::uint8_t>(message[mlink::kPosCode]);
      seen.kind = static_cast<std::uint8_t>(message[mlink::kPosKind]);
      mlink::ItemReader items(std::string_view(message.data(), n));
      // The first item is skipped, and the second becomes the body (empty if it is missing).
      items.next();  // namespace
      seen.body = std::string(items.next().value_or(""));
      std::lock_guard lock(mutex_);
      requests_.push_back(std::move(seen));
    }
    // Forwards prefix and message unchanged; shutting both sockets afterwards makes the partner
    // pump's recv fail, so both threads end together.
    if (!writeAll(to, prefix, 4) || !writeAll(to, message.data(), n)) break;
  }
  ::shutdown(to, SHUT_RDWR);
  ::shutdown(from, SHUT_RDWR);
}

std::vector<SeenRequest> RequestRelay::requests() const {
  // Returns a copy, so callers can walk it while pumps keep appending.
  std::lock_guard lock(mutex_);
  return requests_;
}

// Keeps only object-request codes, in arrival order; these are what the tests compare.
std::vector<int> RequestRelay::codes() const {
  std::vector<int> codes;
  for (const auto& r : requests())
    if (r.kind == mlink::ObjectRequest) codes.push_back(r.code);
  return codes;
}

void RequestRelay::clear() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

// ---- server -------------------------------------------------------------------------

ProxyServer::ProxyServer(server::objproto::ServerOptions options) {
  static std::atomic<int> counter{0};
  // Process id plus a counter keeps the folder unique for each server in the process.
  folder_ = std::filesystem::temp_directory_path() /
            ("objproxy-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  model::prepareFolder(
      folder_,
      [](model::Database& db) {
        model::createClassTables(db, proxyCatalog());
        // The ID joins Firma and ArtNr with "||"; row 200's Haupt points at row 100, whose Haupt
        // is NULL.
        db.exec(
            "INSERT INTO FRX.ProxyArt (ID, Firma, ArtNr, Bez1, VK, Menge, Datum, Aktiv, Haupt) "
            "VALUES ('1||100', '1', '100', 'Zement', 6.99, 25, '2024-03-15', 1, NULL), "
            "('1||200', '1', '200', 'Moertel', 12.5, 0, NULL, 0, '1||100')");
      },
      true);
  // Port 0 overrides any caller port so the server picks a free one.
  options.port = 0;
  options.dataFolder = folder_;
  server_ = std::make_unique<server::objproto::ObjectServer>(options, proxyCatalog());
  server_->start();
  // Created after start, because the relay needs the server's port.
  relay_ = std::make_unique<RequestRelay>(server_->port());
}

ProxyServer::~ProxyServer() {
  // Closing the relay first ends the client connections before the server stops.
  relay_.reset();
  server_->stop();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

std::string ProxyServer::connectText() const {
  return "cn_iptcp:127.0.0.1[" + std::to_string(relay_->port()) + "]:Ferrix";
}

}  // namespace kesto::object::testing
