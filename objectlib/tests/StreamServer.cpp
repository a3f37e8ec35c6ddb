/*
 * Sets up a test object server for stream properties. streamCatalog describes one class with a
 * text property, a binary stream property, a char stream property and a range query. The
 * constructor seeds a fresh temporary folder with twelve rows for Firma 1 and one row for Firma 2.
 * It then starts an ObjectServer on a free port and puts a RequestRelay in front of it, so clients
 * connect through the relay. streamCalls picks the code-15 requests out of a list of seen requests
 * and splits each into a StreamCall.
 */
#include "StreamServer.h"

#include "model/Database.h"

#include <listvalue/ListValue.h>

#include <atomic>

#include <unistd.h>

namespace kesto::object::testing {

namespace model = server::model;
using model::TypeCode;

// The lambda runs once, on the first call; every later call returns the same catalog, which table
// creation and the server both use.
const model::Catalog& streamCatalog() {
  static const model::Catalog catalog = [] {
    model::ClassDef c;
    c.name = "FRX.StreamArt";
    c.table = "FRX.StreamArt";
    c.idParts = {"Firma", "Nr"};
    c.properties = {
        {"Bez", "Bez", TypeCode::Text, "VARCHAR(60)", false, false, ""},
        {"Bild", "Bild", TypeCode::BinaryStream, "LONGVARBINARY", false, false, ""},
        {"Notiz", "Notiz", TypeCode::CharStream, "LONGVARCHAR", false, false, ""},
    };
    model::QueryDef q;
    q.name = "NachBereich";
    q.sql =
        "SELECT ID, Nr, Bez FROM FRX.StreamArt WHERE Firma = ?1 AND Nr >= ?2 AND Nr <= ?3"
        " ORDER BY Nr";
    q.params = {{"Firma", TypeCode::Text}, {"Von", TypeCode::Text}, {"Bis", TypeCode::Text}};
    q.columns = {{"ID", TypeCode::Text, "", model::TextForm::Display},
                 {"Nr", TypeCode::Text, "Nummer", model::TextForm::Display},
                 {"Bez", TypeCode::Text, "", model::TextForm::Display}};
    q.idColumn = 1;
    c.queries.push_back(q);
    model::Catalog cat;
    cat.add(c);
    return cat;
  }();
  return catalog;
}

namespace {

// The data of each element up to the first malformed one.
std::vector<std::string> elementData(std::string_view list) {
  std::vector<std::string> out;
  // A missing result ends the loop, at the end of the list or at a malformed element; raw is the
  // element's whole encoding, so removing it moves the view to the next element.
  while (const auto e = listvalue::peekElement(list)) {
    out.emplace_back(e->data);
    list.remove_prefix(e->raw.size());
  }
  return out;
}

}  // namespace

// Only requests with code 15 count. Parts 1 and 2 of the body fill the first two fields. Part 3,
// if present, is itself a list whose elements become the arguments. A body with fewer than three
// parts is skipped.
std::vector<StreamCall> streamCalls(const std::vector<SeenRequest>& requests) {
  std::vector<StreamCall> calls;
  for (const auto& r : requests) {
    if (r.code != 15) continue;
    const std::vector<std::string> parts = elementData(r.body);
    if (parts.size() < 3) continue;
    StreamCall call{parts[1], parts[2], {}};
    if (parts.size() > 3) call.arguments = elementData(parts[3]);
    calls.push_back(std::move(call));
  }
  return calls;
}

StreamServer::StreamServer(server::objproto::ServerOptions options) {
  // The process id plus the counter gives each server in the process its own folder, e.g. the
  // second server in process 4711 gets "objstream-4711-1".
  static std::atomic<int> counter{0};
  folder_ = std::filesystem::temp_directory_path() /
            ("objstream-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  model::prepareFolder(
      folder_,
      [](model::Database& db) {
        model::createClassTables(db, streamCatalog());
        for (int i = 1; i <= 12; ++i) {
          // Zero padding makes Nr compare correctly as text, e.g. "09" < "10", so the query's text
          // range Von..Bis and its ORDER BY Nr match the numeric order.
          const std::string nr = (i < 10 ? "0" : "") + std::to_string(i);
          db.exec("INSERT INTO FRX.StreamArt (ID, Firma, Nr, Bez) VALUES ('1||" + nr + "', '1', '" + nr +
                  "', 'Teil " + nr + "')");
        }
        // A row of another Firma, so a query for Firma 1 must filter it out.
        db.exec("INSERT INTO FRX.StreamArt (ID, Firma, Nr, Bez) VALUES ('2||01', '2', '01', 'Fremd')");
      },
      true);
  // Port 0 lets the server choose a free port; port() reads it back for the relay.
  options.port = 0;
  options.dataFolder = folder_;
  server_ = std::make_unique<server::objproto::ObjectServer>(options, streamCatalog());
  server_->start();
  relay_ = std::make_unique<RequestRelay>(server_->port());
}

StreamServer::~StreamServer() {
  // The relay goes first, while the server it forwards to is still running.
  relay_.reset();
  server_->stop();
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

std::string StreamServer::connectText() const {
  // Clients are pointed at the relay's port, not the server's, so their requests pass through the
  // relay.
  return "cn_iptcp:127.0.0.1[" + std::to_string(relay_->port()) + "]:Ferrix";
}

}  // namespace kesto::object::testing
