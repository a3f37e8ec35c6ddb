// Long texts and declared lengths against a real kestoserver process: the client always
// gets a readable answer that says what was wrong.
#include "Harness.h"
#include "KestoServerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <sys/socket.h>
#include <unistd.h>

#include "net/Listener.h"

using namespace kesto::server;
using namespace kesto::server::objproto::testing;
namespace listvalue = kesto::listvalue;
using kesto::testing::KestoServerProcess;

namespace {

// The parameters of the first error item of a failure status.
std::vector<std::string> errorParams(const Answer& a) {
  auto items = failureItems(a.status);
  if (!items.empty()) items.erase(items.begin());  // the code
  return items;
}

// The error code of a status method's answer ("0 " + errors), 0 for "1", -1 without an answer
// or with a status of neither form.
int failureCode(const Answer& a) {
  if (!a.ok()) return -1;
  const std::string status(elementsOf(a.payload).at(0).data);
  if (status == "1") return 0;
  const auto items = failureItems(status);
  return items.empty() ? -1 : std::atoi(items[0].c_str());
}

TEST(Limits, AnErrorAboutAVeryLongIdStaysReadable) {
  KestoServerProcess server;
  Client c(server.objectPort());
  const std::string id = "1||" + std::string(20000, '7');
  const Answer opened = c.request(13, t2("FRX.ArtHaupt1") + list({t2(id)}));
  ASSERT_TRUE(opened.sent);
  EXPECT_LT(opened.status.size(), 32767u);
  EXPECT_EQ(opened.errorCode(), 5002);
  const auto params = errorParams(opened);
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0], "FRX.ArtHaupt1");
  EXPECT_EQ(params[1].substr(0, 10), id.substr(0, 10));
}

TEST(Limits, ATextLongerThanItsColumnIsRefusedWithTheColumnsName) {
  KestoServerProcess server;
  Client c(server.objectPort());
  const Answer opened = c.request(13, t2("FRX.ArtHaupt1") + list({t2("1||100001")}));
  ASSERT_TRUE(opened.ok());
  const std::string ref = t1(std::to_string(*listvalue::integerValue(elementsOf(opened.payload).at(0))));
  const Answer tooLong = c.request(3, list({t1("S"), ref, t2("AKTIV"), t2(std::string(100, 'J'))}));
  EXPECT_EQ(tooLong.errorCode(), 5017);
  EXPECT_EQ(errorParams(tooLong), (std::vector<std::string>{"AKTIV", "1"}));
  EXPECT_TRUE(c.request(3, list({t1("S"), ref, t2("AKTIV"), t2("N")})).ok());
}

TEST(Limits, ItemsThatRunPastTheMessageGetAnErrorReplyAndTheSessionGoesOn) {
  KestoServerProcess server;
  const int fd = net::dialLoopback(server.objectPort());
  const std::string lying = framed(5, 7, {"Ferrix", t1("1") + t2("Bez1")}, 60000);
  ASSERT_EQ(::send(fd, lying.data(), lying.size(), MSG_NOSIGNAL), static_cast<ssize_t>(lying.size()));
  const auto reply = readFramed(fd);
  ASSERT_TRUE(reply.has_value()) << "the connection was ended";
  EXPECT_EQ(reply->substr(58, 2), "0 ");
  const std::string fine = framed(17, 2, {"Ferrix", "=$TL"});
  ASSERT_EQ(::send(fd, fine.data(), fine.size(), MSG_NOSIGNAL), static_cast<ssize_t>(fine.size()));
  const auto next = readFramed(fd);
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->substr(58, 1), "0");  // transaction level 0
  ::close(fd);
}

// A client writing a stream without end is refused as the bytes arrive, once the content
// would pass the value limit; the server keeps none of it, and an object whose stream was
// cut short is not saved.
TEST(Limits, AStreamWrittenPastTheValueLimitIsRefusedAsItArrives) {
  // The sanitizer keeps freed memory aside for a while: the server's own use is measured.
  const char* asan = std::getenv("ASAN_OPTIONS");
  ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":quarantine_size_mb=1").c_str(), 1);
  KestoServerProcess server({"--max-value-mb", "4"});
  Client c(server.objectPort());
  const Answer opened = c.request(13, t2("FRX.ArtBild") + list({t2("1||100001")}));
  ASSERT_TRUE(opened.ok());
  const std::string object = t1(std::to_string(*listvalue::integerValue(elementsOf(opened.payload).at(0))));
  const Answer picture = c.request(5, object + t2("Bild"));
  ASSERT_TRUE(picture.ok());
  const std::string stream = t1(textOf(elementsOf(picture.payload).at(0)));
  const long before = server.residentKiB();
  ASSERT_GT(before, 0);

  // 300 MiB in pieces of 60000 bytes.
  const std::string piece = t1(std::string(60000, 'x'));
  const int pieces = 300 * 1024 * 1024 / 60000;
  const int fitting = 4 * 1024 * 1024 / 60000;
  ASSERT_TRUE(call(c, 15, stream, "Rewind", {}).ok());
  int firstRefused = -1;
  int refused = 0;
  long most = before;
  Answer refusal;
  for (int i = 0; i < pieces; ++i) {
    const Answer a = call(c, 15, stream, "Write", {piece});
    ASSERT_TRUE(a.sent);
    if (!a.ok()) {
      if (firstRefused < 0) {
        firstRefused = i;
        refusal = a;
      }
      ++refused;
    }
    if (i % 256 == 0) most = std::max(most, server.residentKiB());
  }
  EXPECT_EQ(firstRefused, fitting);
  EXPECT_EQ(refused, pieces - fitting);
  EXPECT_EQ(refusal.errorCode(), 5015);
  EXPECT_EQ(errorParams(refusal),
            (std::vector<std::string>{"Write: the content would be larger than 4 MiB, the largest value the "
                                      "server keeps (kestoserver --max-value-mb)"}));
  // Flat: at most the limit held at any time, nothing kept after the refusal.
  EXPECT_LT(most - before, 48 * 1024) << "KiB before " << before << ", at most " << most;
  EXPECT_LT(server.residentKiB() - before, 16 * 1024);

  // What is left of the content is not read as if it were the content, nor saved.
  EXPECT_EQ(call(c, 15, stream, "Read", {t1("100")}).errorCode(), 5015);
  // The object with the stream cut short is not saved; a new content within the limit is.
  EXPECT_EQ(failureCode(call(c, 15, object, "%Save", {})), 5015);
  ASSERT_TRUE(call(c, 15, stream, "Rewind", {}).ok());
  ASSERT_TRUE(call(c, 15, stream, "Write", {t1("klein")}).ok());
  EXPECT_EQ(failureCode(call(c, 15, object, "%Save", {})), 0);
  EXPECT_EQ(server.terminate(), 0);
}

}  // namespace
