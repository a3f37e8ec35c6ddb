// A query that would run for ever stops when its client goes or the server stops, and a
// value that would take the server's memory is refused, in a real kestoserver process.
#include "Harness.h"
#include "KestoServerProcess.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "net/Listener.h"

using namespace kesto::server;
using namespace kesto::server::objproto::testing;
using kesto::testing::KestoServerProcess;

namespace {

const std::string kEndless =
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n";

// A class method of "%DynamicQuery" as a raw frame on a plain socket.
bool send(int fd, const std::string& method, std::initializer_list<std::string> args) {
  const std::string message =
      framed(17, 7, {"Ferrix", t2("%DynamicQuery") + t2(method) + t1("1") + list(args)});
  return ::send(fd, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size());
}

bool readReply(int fd) { return readFramed(fd).has_value(); }

// Starts the endless query on a new connection (handle "D1" of its session) and returns
// the socket once the server works on it (a fifth of a second of processor time).
int startEndless(const KestoServerProcess& server) {
  const int fd = net::dialLoopback(server.objectPort());
  EXPECT_TRUE(send(fd, "SQLPrepare", {t1(""), t2(kEndless)}) && readReply(fd));
  EXPECT_TRUE(send(fd, "SQLExecute", {t1("D1")}) && readReply(fd));
  const long before = server.cpuTicks();
  EXPECT_TRUE(send(fd, "SQLFetchRows", {t1("D1"), t1("0"), t1(""), t1(""), t1("")}));
  EXPECT_TRUE(kesto::testing::waitUntil([&] { return server.cpuTicks() - before >= 20; }));
  return fd;
}

// The error text of a failure status element ("0 " + error list), or "" for success.
std::string failureText(const std::string& status) {
  const auto items = failureItems(status);
  if (items.empty()) return "";
  return items.size() > 1 ? items[1] : "error " + items[0];
}

// Runs `sql` as dynamic SQL: the first cell of the first batch (its length, or "<null>"),
// or "!" and the failure text of the step that failed.
std::string firstCell(Client& c, const std::string& sql) {
  const auto dynamic = [&](const char* method, std::initializer_list<std::string> args) {
    return call(c, 17, t2("%DynamicQuery"), method, args);
  };
  const Answer prepared = dynamic("SQLPrepare", {t1(""), t2(sql)});
  const std::string handle(elementsOf(elementsOf(prepared.payload).at(1).data).at(0).data);
  const Answer executed = dynamic("SQLExecute", {t1(handle)});
  if (const std::string f = failureText(std::string(elementsOf(executed.payload).at(0).data)); !f.empty())
    return "!" + f;
  const Answer fetched = dynamic("SQLFetchRows", {t1(handle), t1("0"), t1(""), t1(""), t1("")});
  const auto reply = elementsOf(fetched.payload);
  if (const std::string f = failureText(std::string(reply.at(0).data)); !f.empty()) return "!" + f;
  const auto cell = elementsOf(elementsOf(reply.at(1).data).at(2).data).at(0);
  return cell.raw == std::string("\x02\x01", 2) ? "<null>" : std::to_string(textOf(cell).size());
}

TEST(RunawayQuery, StopsWhenItsClientGoes) {
  KestoServerProcess server({"--max-connections", "1"});
  ::close(startEndless(server));
  // The one place is free again once the statement has stopped.
  EXPECT_TRUE(kesto::testing::waitUntil([&] {
    Client c(server.objectPort());
    return c.command("=$ZBITGET($ZVERSION(0),1)").ok();
  }));
  EXPECT_EQ(server.terminate(), 0);
  EXPECT_NE(server.log().find("ms: its client has gone"), std::string::npos) << server.log();
}

// Past the limit the statement stops, the client is told why and the session goes on.
TEST(RunawayQuery, StopsPastTheQueryLimitAndSaysSo) {
  KestoServerProcess server({"--max-query-s", "1"});
  Client c(server.objectPort());
  EXPECT_EQ(firstCell(c, kEndless),
            "!The server stopped the statement: it ran longer than 1 s (kestoserver --max-query-s)");
  EXPECT_EQ(firstCell(c, "SELECT 'abc'"), "3");
  EXPECT_EQ(server.terminate(), 0);
  EXPECT_NE(server.log().find("ms: it ran longer than 1 s"), std::string::npos) << server.log();
}

TEST(RunawayQuery, ServerStopsOnSigtermWhileItRuns) {
  KestoServerProcess server;
  const int fd = startEndless(server);
  EXPECT_EQ(server.terminate(), 0) << "the server did not stop";
  ::close(fd);
}

TEST(RunawayQuery, ValuesStayBelowTheCap) {
  KestoServerProcess server({"--max-value-mb", "1"});
  Client c(server.objectPort());
  const auto first = [&](const std::string& sql) { return firstCell(c, sql); };
  // SQLite's printf answers null past the cap instead of building a gigabyte.
  EXPECT_EQ(first("SELECT printf('%.*c', 1000000000, 'x')"), "<null>");
  EXPECT_EQ(first("SELECT length(replace(printf('%.*c', 1000, 'x'), 'x', 'yy'))"), "4");
  EXPECT_EQ(first("SELECT replace(printf('%.*c', 1000000, 'x'), 'x', 'yy')"), "!string or blob too big");
}

}  // namespace
