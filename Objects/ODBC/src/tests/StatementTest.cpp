// The statement layer against a scripted server: the requests it sends and how it reads the
// replies, byte for byte where the protocol fixes them.
#include "AnsiText.h"
#include "Api.h"
#include "Connection.h"
#include "ParameterEncoder.h"
#include "Statement.h"

#include <gtest/gtest.h>
#include <odbclink/MessageHeader.h>
#include <odbclink/Protocol.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <set>

namespace kesto::odbc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One captured request: the header's two-letter code, its statement number, and the body without
// the header.
struct Request {
  std::string code;
  std::uint32_t statement = 0;
  Bytes body;
};
using Answer = std::optional<std::pair<std::uint16_t, Bytes>>;

// Appends v little-endian, low byte first, which is how the fake's raw stream replies carry
// handles and lengths.
void putU32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Answers each request through a script; requests without a reply answer nullopt.
class FakeServer : public Transport {
 public:
  // The script that answers each request except OE. It returns nullopt to send no reply.
  std::function<Answer(const Request&)> answer;
  // Every request sent, in order, including OE and those sent after killed is set.
  std::vector<Request> requests;
  bool killed = false;  // requests still go out, no reply ever comes

  int connect(Timeout) override { return 0; }
  void close() override {}
  // Records the request, then queues the reply's header and body in pending_ for receive to hand
  // out. A request without a reply queues nothing.
  int send(std::span<const std::uint8_t> b, Timeout, std::span<const std::uint8_t>) override {
    protocol::MessageHeader header = protocol::readHeader(b.data());
    Request r{std::string(header.letters()), header.statement,
              Bytes(b.begin() + protocol::kHeaderSize, b.end())};
    requests.push_back(r);
    if (killed) return 0;
    // OE always gets the same fixed reply whatever the script says, and codes() leaves it out, so
    // tests see only the statement's own requests.
    Answer a = r.code == "OE" ? Answer{{0, {3, 1, 0}}} : answer ? answer(r) : Answer{};
    // With no reply queued, the next receive finds too few bytes and reports ConnectionReset; that
    // is how a missing answer surfaces as a lost link.
    if (!a) return 0;
    // The reply keeps the request's sequence and statement.
    header.bodyLength = static_cast<std::uint32_t>(a->second.size());
    header.setReturnCode(a->first);
    // Appending rather than replacing keeps several unread replies in order.
    const std::size_t at = pending_.size();
    pending_.resize(at + protocol::kHeaderSize);
    protocol::writeHeader(header, pending_.data() + at);
    pending_.insert(pending_.end(), a->second.begin(), a->second.end());
    return 0;
  }
  // Gives exactly size bytes from the front of the queue, or ConnectionReset when fewer are
  // waiting; nothing is consumed on failure.
  int receive(Bytes& buffer, std::size_t size, Timeout) override {
    if (pending_.size() < size) return code::ConnectionReset;
    buffer.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(size));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(size));
    return 0;
  }
  bool deliversWholeMessages() const override { return false; }

  // The request codes in order without OE, the form most expectations compare against.
  std::vector<std::string> codes() const {
    std::vector<std::string> c;
    for (const auto& r : requests)
      if (r.code != "OE") c.push_back(r.code);
    return c;
  }

 private:
  // Reply bytes queued by send and not yet taken by receive.
  Bytes pending_;
};

// Builds reply bodies from list elements.
struct Body {
  RequestWriter w;
  // A request with a dummy header collects the elements; bytes() drops that header, leaving only a
  // reply body.
  Body() { w.begin(0, "XX", 0); }
  Body& i(std::int32_t v) {
    w.writeInteger(v);
    return *this;
  }
  Body& s(std::u16string_view t) {
    writeWide(w, t);
    return *this;
  }
  Body& column(std::u16string_view name, int type, int precision = 10) {
    // A column descriptor as seven elements in this order: name, type, precision, 0, 1, the name
    // again and "T".
    return s(name).i(type).i(precision).i(0).i(1).s(name).s(u"T");
  }
  Bytes bytes() const { return Bytes(w.bytes().begin() + protocol::kHeaderSize, w.bytes().end()); }
};

// The elements of a request body as integers or texts, for comparisons.
std::vector<std::string> elementsOf(const Bytes& body) {
  ReplyReader r;
  r.start(body);
  std::vector<std::string> out;
  for (; r.atElement(); r.next()) {
    const Element& e = r.current();
    if (e.type == 4 || e.type == 5) {
      out.push_back(std::to_string(r.readInteger()));
    } else if (e.type == 0) {
      out.push_back("<absent>");
    } else {
      std::u16string t;
      r.peekWideString(t);
      out.push_back(e.isNull() ? "<null>" : std::string(t.begin(), t.end()));
    }
  }
  return out;
}

// The connection's end of the fake: a dropped link destroys it, never the server.
struct Link : Transport {
  // The connection owns this object through dbc.transport, so a dropped link destroys only the
  // forwarder. The fake and its recorded requests stay for the test to inspect.
  explicit Link(FakeServer& s) : server(s) {}
  FakeServer& server;
  int connect(Timeout t) override { return server.connect(t); }
  void close() override {}
  int receive(Bytes& b, std::size_t n, Timeout t) override { return server.receive(b, n, t); }
  int send(std::span<const std::uint8_t> b, Timeout t, std::span<const std::uint8_t> v) override {
    return server.send(b, t, v);
  }
  bool deliversWholeMessages() const override { return false; }
};

class StatementTest : public ::testing::Test {
 protected:
  // The connection is marked connected by hand, so no logon happens; every request the test sees
  // comes from the statement calls.
  void SetUp() override {
    server = &fake;
    dbc.transport = std::make_unique<Link>(fake);
    dbc.flags |= Connected;
    ASSERT_EQ(api::allocStmt(&dbc, &h), SQL_SUCCESS);
  }
  void TearDown() override {
    // The script is cleared first, so whatever freeStmt sends while dropping the statement gets no
    // scripted reply.
    server->answer = nullptr;
    api::freeStmt(h, SQL_DROP);
  }
  SQLRETURN exec(const char* sql) { return api::execDirect(h, (SQLCHAR*)sql, SQL_NTS); }
  // A statement with two parameters of these types whose values go up in chunks; the
  // server hands out chunk handles 7, 8, ...
  void answerTwoChunkedParameters(SQLSMALLINT first, SQLSMALLINT second) {
    // PP describes two parameters: count 2, then type, 0, 0, 1 for each. SM hands out handles 7,
    // 8, … from the mutable counter that starts at 6, and PU answers 1.
    server->answer = [first, second, handle = std::uint32_t{6}](const Request& r) mutable -> Answer {
      if (r.code == "PP") return {{0, Body().i(2).i(first).i(0).i(0).i(1).i(second).i(0).i(0).i(1).bytes()}};
      if (r.code == "SM") return {{0, Body().i(static_cast<std::int32_t>(++handle)).bytes()}};
      if (r.code == "PU") return {{0, Body().i(1).bytes()}};
      return {};
    };
  }
  // Binds parameter n as given at execution (SQLPutData); its token is n.
  SQLRETURN bindAtExecution(SQLUSMALLINT n, SQLSMALLINT cType, SQLSMALLINT sqlType) {
    // The data pointer is the number n itself, so the token paramData returns identifies the
    // parameter. The length pointer says SQL_DATA_AT_EXEC.
    return api::bindParameter(h, n, SQL_PARAM_INPUT, cType, sqlType, 0, 0,
                              reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(n)), 0, &atExecution_);
  }
  // One length slot shared by every parameter bound through bindAtExecution.
  SQLLEN atExecution_ = SQL_DATA_AT_EXEC;
  // Executes `sql`, whose values are given at execution: the first value's token.
  SQLPOINTER executeAtExecution(const char* sql) {
    // Execution must stop for data, and the first paramData must ask for the first value and give
    // its token.
    EXPECT_EQ(exec(sql), SQL_NEED_DATA);
    SQLPOINTER token = nullptr;
    EXPECT_EQ(api::paramData(h, &token), SQL_NEED_DATA);
    return token;
  }

  std::string state(SQLHSTMT s = nullptr) {
    // Five SQLSTATE characters plus the terminator; state() reads the first diagnostic of s, or of
    // h when s is null.
    SQLCHAR st[6] = "";
    SQLINTEGER native = 0;
    SQLCHAR msg[512];
    SQLSMALLINT len = 0;
    api::error(nullptr, nullptr, s ? s : h, st, &native, msg, sizeof msg, &len);
    return reinterpret_cast<char*>(st);
  }

  FakeServer fake;
  Connection dbc{nullptr};
  FakeServer* server = nullptr;
  SQLHSTMT h = nullptr;
};

TEST_F(StatementTest, RowsComeFromTheReplyAndTheNextBatchAtItsEnd) {
  // DQ returns code 0 with the first row (1, "one"), meaning more rows follow. FD returns code 100
  // with row (2, "two"), the last batch.
  server->answer = [](const Request& r) -> Answer {
    if (r.code == "DQ")
      return {
          {0, Body().i(2).column(u"A", SQL_INTEGER).column(u"B", SQL_VARCHAR).i(0).i(1).s(u"one").bytes()}};
    if (r.code == "FD") return {{100, Body().i(2).s(u"two").bytes()}};
    return {};
  };
  ASSERT_EQ(exec("select a, b from t"), SQL_SUCCESS);
  SQLINTEGER a = 0;
  SQLLEN aLen = 0;
  ASSERT_EQ(api::bindCol(h, 1, SQL_C_LONG, &a, 0, &aLen), SQL_SUCCESS);
  char b[16];
  SQLLEN bLen = 0;
  ASSERT_EQ(api::fetch(h), SQL_SUCCESS);
  EXPECT_EQ(a, 1);
  ASSERT_EQ(api::getData(h, 2, SQL_C_CHAR, b, sizeof b, &bLen), SQL_SUCCESS);
  EXPECT_STREQ(b, "one");
  // Fetching the last row in hand already sends FD, before the application asks for the next row.
  EXPECT_EQ(server->codes(), (std::vector<std::string>{"DQ", "FD"}))
      << "the end of the reply fetches at once";
  ASSERT_EQ(api::fetch(h), SQL_SUCCESS);
  EXPECT_EQ(a, 2);
  // getData on a column bound with bindCol is refused with S1002.
  EXPECT_EQ(api::getData(h, 1, SQL_C_CHAR, b, sizeof b, &bLen), SQL_ERROR) << "bound column";
  EXPECT_EQ(state(), "S1002");
  ASSERT_EQ(api::getData(h, 2, SQL_C_CHAR, b, sizeof b, &bLen), SQL_SUCCESS);
  EXPECT_STREQ(b, "two");
  EXPECT_EQ(api::fetch(h), SQL_NO_DATA_FOUND);
  EXPECT_EQ(server->codes().size(), 2u);
  // The last batch came with code 100, so closing sends no request.
  ASSERT_EQ(api::freeStmt(h, SQL_CLOSE), SQL_SUCCESS);
  EXPECT_EQ(server->codes().size(), 2u) << "all rows read: nothing to close";
}

TEST_F(StatementTest, QueryWithoutRowsEndsWithoutARequest) {
  // Code 100 with a descriptor and no row: the first fetch ends with no data and sends no FD.
  server->answer = [](const Request&) -> Answer {
    return {{100, Body().i(1).column(u"A", SQL_INTEGER).i(0).bytes()}};
  };
  ASSERT_EQ(exec("select a from t where 1 = 0"), SQL_SUCCESS);
  EXPECT_EQ(api::fetch(h), SQL_NO_DATA_FOUND);
  EXPECT_EQ(server->codes(), std::vector<std::string>{"DQ"});
}

TEST_F(StatementTest, SecondRunOfATextReusesTheServerStatementAndSurvivesItsEviction) {
  bool evicted = false;
  server->answer = [&](const Request& r) -> Answer {
    // Once evicted is set, PQ answers 404, as if the server no longer held the prepared statement.
    if (r.code == "PQ" && evicted) return {{404, {}}};
    return {{100, Body().i(1).column(u"A", SQL_INTEGER).i(0).i(7).bytes()}};
  };
  ASSERT_EQ(exec("select a from t"), SQL_SUCCESS);
  ASSERT_EQ(api::freeStmt(h, SQL_CLOSE), SQL_SUCCESS);
  ASSERT_EQ(exec("select a from t"), SQL_SUCCESS);
  // The second run of the same text sends PQ under the first run's statement number instead of
  // preparing again.
  ASSERT_EQ(server->codes(), (std::vector<std::string>{"DQ", "PQ"}));
  EXPECT_EQ(server->requests[1].statement, server->requests[0].statement);
  evicted = true;
  ASSERT_EQ(api::freeStmt(h, SQL_CLOSE), SQL_SUCCESS);
  ASSERT_EQ(exec("select a from t"), SQL_SUCCESS);
  // After the 404 the driver falls back to DQ under a new statement number, and the run still
  // succeeds.
  ASSERT_EQ(server->codes(), (std::vector<std::string>{"DQ", "PQ", "PQ", "DQ"}));
  EXPECT_NE(server->requests[3].statement, server->requests[0].statement);
  SQLINTEGER a = 0;
  // The fallback run must still require a fetch before getData.
  ASSERT_EQ(api::getData(h, 1, SQL_C_LONG, &a, 0, nullptr), SQL_ERROR) << "no row fetched yet";
  ASSERT_EQ(api::fetch(h), SQL_SUCCESS);
  ASSERT_EQ(api::getData(h, 1, SQL_C_LONG, &a, 0, nullptr), SQL_SUCCESS);
  EXPECT_EQ(a, 7);

  // A second statement with the same text finds the entry in use and prepares its own.
  SQLHSTMT other = nullptr;
  ASSERT_EQ(api::allocStmt(&dbc, &other), SQL_SUCCESS);
  // The cached entry for this text belongs to h, so another statement prepares with PP.
  ASSERT_EQ(api::prepare(other, (SQLCHAR*)"select a from t", SQL_NTS), SQL_SUCCESS);
  EXPECT_EQ(server->codes().back(), "PP");
  api::freeStmt(other, SQL_DROP);
}

TEST_F(StatementTest, ParameterSetsAreWrittenSetAfterSet) {
  server->answer = [](const Request&) -> Answer {
    // The reply describes two SQL_INTEGER parameters (count 2, then type, 10, 0, 1 each), followed
    // by the element 3.
    return {{0, Body().i(2).i(SQL_INTEGER).i(10).i(0).i(1).i(SQL_INTEGER).i(10).i(0).i(1).i(3).bytes()}};
  };
  SQLINTEGER first[3] = {1, 2, 3}, second[3] = {10, 20, 30};
  SQLULEN processed = 0;
  // Three parameter sets. processed receives how many were handled.
  ASSERT_EQ(api::paramOptions(h, 3, &processed), SQL_SUCCESS);
  ASSERT_EQ(api::bindParameter(h, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, first, 0, nullptr),
            SQL_SUCCESS);
  ASSERT_EQ(api::bindParameter(h, 2, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, second, 0, nullptr),
            SQL_SUCCESS);
  ASSERT_EQ(exec("insert into t values (?, ?)"), SQL_SUCCESS);
  ASSERT_EQ(server->codes(), std::vector<std::string>{"DU"});
  const auto e = elementsOf(server->requests[0].body);
  // Skipping the body's first element, the DU request carries the set count 3, then each set's two
  // values in turn: 1 10, 2 20, 3 30.
  EXPECT_EQ(std::vector<std::string>(e.begin() + 1, e.end()),
            (std::vector<std::string>{"3", "1", "10", "2", "20", "3", "30"}));
  EXPECT_EQ(processed, 3u);
  SQLLEN rows = 0;
  ASSERT_EQ(api::rowCount(h, &rows), SQL_SUCCESS);
  EXPECT_EQ(rows, 3);
  // 65536 sets is rejected with S1000.
  EXPECT_EQ(api::paramOptions(h, 65536, nullptr), SQL_ERROR);
  EXPECT_EQ(state(), "S1000");
}

TEST_F(StatementTest, GetDataReadsAValueInPieces) {
  server->answer = [](const Request&) -> Answer {
    // One VARCHAR(30) row with a 25-character value, with code 100 so no further batch is asked
    // for.
    return {{100, Body().i(1).column(u"T", SQL_VARCHAR, 30).i(0).s(u"abcdefghijklmnopqrstuvwxy").bytes()}};
  };
  ASSERT_EQ(exec("select t from x"), SQL_SUCCESS);
  ASSERT_EQ(api::fetch(h), SQL_SUCCESS);
  struct Piece {
    SQLRETURN result;
    SQLLEN length;
    const char* text;
  };
  // A 10-byte buffer takes 9 characters plus the terminator per call. The length reports what was
  // left before the call: 25, then 25 − 9 = 16, then 16 − 9 = 7. Results 1 and 0 are
  // SQL_SUCCESS_WITH_INFO and SQL_SUCCESS.
  const Piece pieces[] = {{1, 25, "abcdefghi"}, {1, 16, "jklmnopqr"}, {0, 7, "stuvwxy"}};
  for (const auto& p : pieces) {
    char buf[10] = "";
    SQLLEN len = 0;
    ASSERT_EQ(api::getData(h, 1, SQL_C_CHAR, buf, sizeof buf, &len), p.result) << p.text;
    EXPECT_EQ(len, p.length);
    EXPECT_STREQ(buf, p.text);
  }
  char buf[10];
  // Once a value has been read whole, another getData on it gives no data.
  EXPECT_EQ(api::getData(h, 1, SQL_C_CHAR, buf, sizeof buf, nullptr), SQL_NO_DATA_FOUND);
}

TEST_F(StatementTest, LongColumnsComeFromStreams) {
  dbc.narrowText = NarrowText::Windows1252;  // the stream's own bytes: read piece by piece
  const std::string value(100, 'x');
  std::vector<std::vector<std::string>> rsBodies;
  server->answer = [&](const Request& r) -> Answer {
    if (r.code == "DQ") {
      // The row holds references instead of values: "ref-1" for the first row's column and
      // "ref-null" for the second's.
      return {{100, Body().i(1).column(u"L", SQL_LONGVARCHAR).i(0).s(u"ref-1").s(u"ref-null").bytes()}};
    }
    if (r.code != "RS") return {};
    rsBodies.push_back(elementsOf(r.body));
    // Only the first RS for a value has three elements, the reference being the third. The null
    // reference answers 403.
    if (rsBodies.back().size() == 3 && rsBodies.back()[2] == "ref-null") return {{403, {}}};
    // Pieces of 40 bytes; the handle is the offset reached.
    const auto at = static_cast<std::size_t>(std::stoul(rsBodies.back()[0]));
    const std::size_t n = std::min<std::size_t>(40, value.size() - at);
    Bytes b;
    // The raw reply: the next handle (0 once the value ends), the length left from this offset,
    // then the piece itself.
    putU32(b, at + n < value.size() ? static_cast<std::uint32_t>(at + n) : 0);
    putU32(b, static_cast<std::uint32_t>(value.size() - at));
    b.insert(b.end(), value.begin() + static_cast<std::ptrdiff_t>(at),
             value.begin() + static_cast<std::ptrdiff_t>(at + n));
    return {{0, b}};
  };
  ASSERT_EQ(exec("select l from t"), SQL_SUCCESS);
  ASSERT_EQ(api::fetch(h), SQL_SUCCESS);
  std::string read;
  char buf[41];
  SQLLEN len = 0;
  SQLRETURN r;
  // A 41-byte buffer takes 40 characters per call, so 100 bytes arrive as 40, 40 and 20 over three
  // RS requests.
  while ((r = api::getData(h, 1, SQL_C_CHAR, buf, sizeof buf, &len)) != SQL_NO_DATA_FOUND) {
    ASSERT_TRUE(SQL_SUCCEEDED(r));
    read += buf;
    if (r == SQL_SUCCESS) break;
  }
  EXPECT_EQ(read, value);
  ASSERT_EQ(rsBodies.size(), 3u);
  EXPECT_EQ(rsBodies[0], (std::vector<std::string>{"0", "40", "ref-1"}))
      << "the reference goes with the first piece only";
  EXPECT_EQ(rsBodies[1], (std::vector<std::string>{"40", "40"}));
  // The second row's reference is answered 403, and the value reads as SQL_NULL_DATA.
  ASSERT_EQ(api::fetch(h), SQL_SUCCESS);
  ASSERT_EQ(api::getData(h, 1, SQL_C_CHAR, buf, sizeof buf, &len), SQL_SUCCESS);
  EXPECT_EQ(len, SQL_NULL_DATA);
}

// A value too long for one element comes by reference as UTF-16; it is read whole and given
// in pieces, as UTF-16 or in the client's code page.
TEST_F(StatementTest, AValueTooLongForAnElementIsReadFromItsStreamInPieces) {
  dbc.narrowText = NarrowText::Utf8;
  // The stream sends the value as UTF-16LE bytes, low byte first, built in the loop below.
  const std::u16string value = u"Säge € „Größe“ – ";
  std::string bytes;
  for (char16_t c : value) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  server->answer = [&](const Request& r) -> Answer {
    if (r.code == "DQ") {
      Body b;
      b.i(1).column(u"T", SQL_VARCHAR, 255).i(0);
      // The row carries a long-value element with reference "S1" instead of the text, so getData
      // must ask for it with RS.
      b.w.writeElement(protocol::kLongValueElement, reinterpret_cast<const std::uint8_t*>("S1"), 2);
      return {{100, b.bytes()}};
    }
    if (r.code != "RS") return {};
    Bytes piece;
    // Handle 0 and the full length: the whole value comes in one RS reply.
    putU32(piece, 0);
    putU32(piece, static_cast<std::uint32_t>(bytes.size()));
    piece.insert(piece.end(), bytes.begin(), bytes.end());
    return {{0, piece}};
  };
  for (SQLSMALLINT cType : {SQL_C_WCHAR, SQL_C_CHAR}) {
    // The texts differ per round because the second run of the same text would send PQ, which this
    // script does not answer.
    ASSERT_EQ(exec(cType == SQL_C_CHAR ? "select t from x" : "select t from y"), SQL_SUCCESS) << state();
    ASSERT_EQ(api::fetch(h), SQL_SUCCESS);
    std::string read;
    char buf[10];
    SQLLEN len = 0;
    SQLRETURN r;
    while ((r = api::getData(h, 1, cType, buf, sizeof buf, &len)) != SQL_NO_DATA_FOUND) {
      ASSERT_TRUE(SQL_SUCCEEDED(r)) << cType;
      // The length is what remains. A 10-byte wide buffer holds at most 8 data bytes plus a 2-byte
      // terminator, in whole code units; a narrow one holds 9 bytes plus the terminator.
      const std::size_t got = cType == SQL_C_WCHAR
                                  ? std::min<std::size_t>(static_cast<std::size_t>(len), 8) & ~std::size_t{1}
                                  : std::min<std::size_t>(static_cast<std::size_t>(len), 9);
      read.append(buf, got);
      if (r == SQL_SUCCESS) break;
    }
    if (cType == SQL_C_WCHAR)
      EXPECT_EQ(read, bytes);
    else
      EXPECT_EQ(read, utf8(value)) << "the client's code page here is UTF-8";
    api::freeStmt(h, SQL_CLOSE);
  }
}

// A long column's value that fits one element comes in the row: read in pieces and into a
// bound buffer as a streamed one is, without a request for it.
class InlineLongValueTest : public StatementTest {
 protected:
  // Text with characters outside ASCII, so each code page gives a different byte count. The blob
  // holds 0x00 bytes, so it must be read by length, never as a C string.
  const std::u16string text = u"Säge „Größe“ – 5 €";
  const std::string blob = std::string("\x00\x01\xFF\x80\x7F\x00\x10", 7);
  // The expected bytes in the narrow page; the conversion must succeed.
  static std::string ansiText(std::u16string_view t) {
    std::string out;
    EXPECT_TRUE(narrowTo(t, out));
    return out;
  }
  void answerOneRow() {
    server->answer = [this](const Request& r) -> Answer {
      if (r.code != "DQ") return {};
      Body b;
      // Both columns are declared at the largest precision, yet their values come inside the row
      // as inline elements: the text as UTF-16LE, the blob as its own bytes.
      b.i(2).column(u"L", SQL_LONGVARCHAR, 2147483647).column(u"B", SQL_LONGVARBINARY, 2147483647).i(0);
      std::string wide;
      for (char16_t c : text) wide += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
      for (const std::string& v : {wide, blob})
        b.w.writeElement(protocol::kInlineLongElement, reinterpret_cast<const std::uint8_t*>(v.data()),
                         v.size());
      return {{100, b.bytes()}};
    };
  }
};

TEST_F(InlineLongValueTest, GetDataGivesItInPiecesWithoutARequest) {
  for (NarrowText page : {NarrowText::Windows1252, NarrowText::Utf8}) {
    dbc.narrowText = page;
    answerOneRow();
    // A different text per page keeps each run a DQ, since this script answers nothing else.
    ASSERT_EQ(exec(page == NarrowText::Utf8 ? "select l, b from t" : "select l, b from u"), SQL_SUCCESS)
        << state();
    ASSERT_EQ(api::fetch(h), SQL_SUCCESS);
    const std::string whole = page == NarrowText::Utf8 ? utf8(text) : ansiText(text);
    std::string read;
    char buf[8];
    SQLLEN len = 0;
    SQLRETURN r = api::getData(h, 1, SQL_C_CHAR, buf, sizeof buf, &len);
    // The 8-byte buffer is too short: the first call warns with 01004 and reports the full
    // converted length.
    ASSERT_EQ(r, SQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(state(), "01004");
    EXPECT_EQ(len, static_cast<SQLLEN>(whole.size())) << "the full length first";
    // Each call overwrites buf with the next terminated piece, which is appended until the call
    // that returns SQL_SUCCESS.
    for (read = buf; r == SQL_SUCCESS_WITH_INFO; read += buf)
      r = api::getData(h, 1, SQL_C_CHAR, buf, sizeof buf, &len);
    ASSERT_EQ(r, SQL_SUCCESS);
    EXPECT_EQ(read, whole);
    EXPECT_EQ(api::getData(h, 1, SQL_C_CHAR, buf, sizeof buf, &len), SQL_NO_DATA_FOUND);
    std::string bytes(3, '\0');
    // Binary pieces carry no terminator: 3 bytes, then the remaining 4 of the 7.
    ASSERT_EQ(api::getData(h, 2, SQL_C_BINARY, bytes.data(), 3, &len), SQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(len, 7);
    bytes.resize(7);
    ASSERT_EQ(api::getData(h, 2, SQL_C_BINARY, bytes.data() + 3, 4, &len), SQL_SUCCESS);
    EXPECT_EQ(bytes, blob);
    EXPECT_EQ(api::getData(h, 2, SQL_C_BINARY, buf, sizeof buf, &len), SQL_NO_DATA_FOUND);
    EXPECT_EQ(server->codes().back(), "DQ") << "no request for a value in the row";
    api::freeStmt(h, SQL_CLOSE);
  }
}

TEST_F(InlineLongValueTest, ABoundBufferTooShortTakesItsStartAndTheFullLength) {
  dbc.narrowText = NarrowText::Windows1252;
  answerOneRow();
  ASSERT_EQ(exec("select l, b from t"), SQL_SUCCESS) << state();
  // head takes 5 characters plus the terminator; start takes the first 4 blob bytes.
  char head[6], start[4];
  SQLLEN headLen = 0, startLen = 0;
  ASSERT_EQ(api::bindCol(h, 1, SQL_C_CHAR, head, sizeof head, &headLen), SQL_SUCCESS);
  ASSERT_EQ(api::bindCol(h, 2, SQL_C_BINARY, start, sizeof start, &startLen), SQL_SUCCESS);
  // Truncating a bound column during fetch warns with 01004 and still fills both buffers.
  ASSERT_EQ(api::fetch(h), SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(state(), "01004");
  EXPECT_STREQ(head, ansiText(u"Säge ").c_str());
  // Each character is one byte in Windows-1252, so the full length equals text.size().
  EXPECT_EQ(headLen, static_cast<SQLLEN>(text.size()));
  EXPECT_EQ(std::string(start, sizeof start), blob.substr(0, 4));
  EXPECT_EQ(startLen, 7);
  EXPECT_EQ(server->codes().back(), "DQ");
}

TEST_F(StatementTest, CloseSendsCcOnlyForAnOpenCursorAndCsForAnOpenStream) {
  dbc.narrowText = NarrowText::Windows1252;
  server->answer = [](const Request& r) -> Answer {
    // DQ answers 0, so more rows wait on the server. The row holds references, and RS gives handle
    // 5, length 100 and only 4 bytes, so the stream stays open.
    if (r.code == "DQ")
      return {{0, Body().i(1).column(u"L", SQL_LONGVARCHAR).i(0).s(u"r1").s(u"r2").bytes()}};
    if (r.code == "RS") {
      Bytes b;
      putU32(b, 5);
      putU32(b, 100);
      b.insert(b.end(), 4, 'x');
      return {{0, b}};
    }
    return {};
  };
  ASSERT_EQ(exec("select l from t"), SQL_SUCCESS);
  ASSERT_EQ(api::fetch(h), SQL_SUCCESS);
  ASSERT_EQ(api::freeStmt(h, SQL_CLOSE), SQL_SUCCESS);
  // Rows remained on the server, so close sends CC.
  EXPECT_EQ(server->codes().back(), "CC") << "first of many rows read";
  // The new script wraps the old one and adds PQ, because this second run of the same text is sent
  // as PQ. Code 100 means this batch is the last.
  server->answer = [inner = server->answer](const Request& r) -> Answer {
    if (r.code == "PQ") return {{100, Body().s(u"r1").bytes()}};
    return inner(r);
  };
  ASSERT_EQ(exec("select l from t"), SQL_SUCCESS);
  ASSERT_EQ(api::fetch(h), SQL_SUCCESS);
  char buf[5];
  // A 5-byte buffer reads only part of the streamed value, leaving the stream open.
  ASSERT_EQ(api::getData(h, 1, SQL_C_CHAR, buf, sizeof buf, nullptr), SQL_SUCCESS_WITH_INFO);
  ASSERT_EQ(api::freeStmt(h, SQL_CLOSE), SQL_SUCCESS);
  // With no rows left on the server but a stream half read, close sends CS instead of CC.
  EXPECT_EQ(server->codes().back(), "CS") << "last batch in hand, stream half read";
}

TEST_F(StatementTest, ForwardOnlyRowsetsFillTheStatusArray) {
  server->answer = [](const Request&) -> Answer {
    Body b;
    b.i(1).column(u"A", SQL_INTEGER).i(0);
    // Six rows valued 1 to 6 in one final batch.
    for (int i = 1; i <= 6; ++i) b.i(i);
    return {{100, b.bytes()}};
  };
  ASSERT_EQ(exec("select a from t"), SQL_SUCCESS);
  ASSERT_EQ(api::setStmtOption(h, SQL_ROWSET_SIZE, 4), SQL_SUCCESS);
  SQLINTEGER a[4] = {};
  SQLLEN len[4] = {};
  ASSERT_EQ(api::bindCol(h, 1, SQL_C_LONG, a, 0, len), SQL_SUCCESS);
  SQLULEN fetched = 0;
  SQLUSMALLINT status[4];
  ASSERT_EQ(api::extendedFetch(h, SQL_FETCH_NEXT, 0, &fetched, status), SQL_SUCCESS);
  EXPECT_EQ(fetched, 4u);
  EXPECT_EQ(a[3], 4);
  ASSERT_EQ(api::extendedFetch(h, SQL_FETCH_NEXT, 0, &fetched, status), SQL_SUCCESS);
  // Only rows 5 and 6 remain for the second rowset of 4, so fetched is 2.
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(a[1], 6);
  // Status entries beyond the fetched rows hold 3, SQL_ROW_NOROW.
  EXPECT_EQ(std::vector<int>(status, status + 4), (std::vector<int>{0, 0, 3, 3}));
  EXPECT_EQ(api::extendedFetch(h, SQL_FETCH_NEXT, 0, &fetched, status), SQL_NO_DATA_FOUND);
  // A forward-only cursor refuses SQL_FETCH_PRIOR with S1106.
  EXPECT_EQ(api::extendedFetch(h, SQL_FETCH_PRIOR, 0, &fetched, status), SQL_ERROR);
  EXPECT_EQ(state(), "S1106");
}

TEST_F(StatementTest, StaticCursorPositionsFollowTheScrollTable) {
  dbc.staticCursors = true;
  constexpr int kRows = 50;
  server->answer = [](const Request& r) -> Answer {
    // Under static cursors, the run uses DX and EX, and rows come by FX.
    if (r.code == "DX") return {{0, Body().i(1).column(u"A", SQL_INTEGER).i(0).bytes()}};
    if (r.code == "EX") return {{0, {}}};
    if (r.code != "FX") return {};
    const auto e = elementsOf(r.body);
    // FX carries a target row and a rowset size.
    const int target = std::stoi(e[0]), size = std::stoi(e[1]);
    // A target of 1 or more is the first row. 0 means the last rowset, at least row 1: 50 − 10 + 1
    // = 41. A negative target counts from the end: 50 + (−3) + 1 = 48.
    const int start = target >= 1 ? target : target == 0 ? std::max(1, kRows - size + 1) : kRows + target + 1;
    // A start outside 1..50 answers code 100 with no rows.
    if (start < 1 || start > kRows) return {{100, Body().i(0).i(0).bytes()}};
    const int count = std::min(size, kRows - start + 1);
    Body b;
    b.i(start).i(count);
    for (int i = 0; i < count; ++i) b.i(start + i);
    // The reply is the start, the count and the row numbers themselves; code 100 marks a rowset
    // that reaches row 50.
    return {{static_cast<std::uint16_t>(start + count - 1 >= kRows ? 100 : 0), b.bytes()}};
  };
  struct Step {
    SQLUSMALLINT type;
    SQLLEN row;
  };
  struct Case {
    std::vector<Step> steps;
    SQLRETURN result;
    int first;
  };
  // Absolute 25 then prior gives 25 − 10 = 15. Absolute 5 then prior starts at row 1. Absolute 1
  // then prior has no data, and so does 25 − 30. For 5 − 7 = −2, the case expects success from row
  // 1. Next twice gives 11.
  const Case cases[] = {
      {{{SQL_FETCH_ABSOLUTE, 25}, {SQL_FETCH_PRIOR, 0}}, SQL_SUCCESS, 15},
      {{{SQL_FETCH_ABSOLUTE, 5}, {SQL_FETCH_PRIOR, 0}}, SQL_SUCCESS, 1},
      {{{SQL_FETCH_ABSOLUTE, 1}, {SQL_FETCH_PRIOR, 0}}, SQL_NO_DATA_FOUND, 0},
      {{{SQL_FETCH_ABSOLUTE, 25}, {SQL_FETCH_RELATIVE, -30}}, SQL_NO_DATA_FOUND, 0},
      {{{SQL_FETCH_ABSOLUTE, 5}, {SQL_FETCH_RELATIVE, -7}}, SQL_SUCCESS, 1},
      {{{SQL_FETCH_NEXT, 0}, {SQL_FETCH_NEXT, 0}}, SQL_SUCCESS, 11},
      {{{SQL_FETCH_LAST, 0}}, SQL_SUCCESS, 41},
      {{{SQL_FETCH_ABSOLUTE, -3}}, SQL_SUCCESS, 48},
  };
  ASSERT_EQ(api::setStmtOption(h, SQL_CURSOR_TYPE, SQL_CURSOR_STATIC), SQL_SUCCESS);
  ASSERT_EQ(api::setStmtOption(h, SQL_ROWSET_SIZE, 10), SQL_SUCCESS);
  SQLINTEGER a[10];
  ASSERT_EQ(api::bindCol(h, 1, SQL_C_LONG, a, 0, nullptr), SQL_SUCCESS);
  for (const auto& c : cases) {
    ASSERT_EQ(exec("select a from t"), SQL_SUCCESS);
    SQLRETURN r = SQL_SUCCESS;
    SQLULEN fetched = 0;
    for (const auto& s : c.steps) r = api::extendedFetch(h, s.type, s.row, &fetched, nullptr);
    EXPECT_EQ(r, c.result) << c.first;
    if (r == SQL_SUCCESS) {
      EXPECT_EQ(a[0], c.first);
    }
    ASSERT_EQ(api::freeStmt(h, SQL_CLOSE), SQL_SUCCESS);
    // Closing a static cursor always sends CC here, as rows stay on the server.
    EXPECT_EQ(server->codes().back(), "CC");
  }
}

TEST_F(StatementTest, TablesChoosesItsRequestFromTheArguments) {
  server->answer = [](const Request& r) -> Answer {
    // SF continues a catalog result: it returns the row "more" with code 100.
    if (r.code == "SF") return {{100, Body().s(u"more").bytes()}};
    return {{0, Body().i(1).i(1).column(u"TABLE_NAME", SQL_VARCHAR).i(0).s(u"first").bytes()}};
  };
  struct Case {
    const char *qualifier, *owner, *table, *types;
    std::vector<std::string> sent;
  };
  // Only "%" as the qualifier sends "ca", only "%" as the owner "sc", only "%" as the types "tt".
  // Otherwise "ta" goes out with the table pattern ("%" when empty), the types without quotes and
  // without SYSTEM TABLE (TABLE,VIEW when empty), and the owner ("%" when empty).
  const Case cases[] = {
      {"%", "", "", "", {"ca", "1"}},
      {"", "%", "", "", {"sc", "1"}},
      {"", "", "", "%", {"tt", "1"}},
      {"", "", "", "'TABLE'", {"ta", "1", "%", "TABLE", "%"}},
      {"", "", "Dok%", "SYSTEM TABLE,VIEW", {"ta", "1", "Dok%", "TABLE,VIEW", "%"}},
      {"", "SQLUser", "", "", {"ta", "1", "%", "TABLE,VIEW", "SQLUser"}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(api::tables(h, (SQLCHAR*)c.qualifier, SQL_NTS, (SQLCHAR*)c.owner, SQL_NTS, (SQLCHAR*)c.table,
                          SQL_NTS, (SQLCHAR*)c.types, SQL_NTS),
              SQL_SUCCESS);
    std::vector<std::string> sent{server->requests.back().code};
    for (const auto& e : elementsOf(server->requests.back().body)) sent.push_back(e);
    EXPECT_EQ(sent, c.sent);
  }
  char name[16];
  ASSERT_EQ(api::fetch(h), SQL_SUCCESS);
  ASSERT_EQ(api::getData(h, 1, SQL_C_CHAR, name, sizeof name, nullptr), SQL_SUCCESS);
  // The catalog reply answered 0, so reading its last row in hand already sends SF.
  EXPECT_EQ(server->codes().back(), "SF") << "catalog results go on with SF";
  ASSERT_EQ(api::fetch(h), SQL_SUCCESS);
  ASSERT_EQ(api::getData(h, 1, SQL_C_CHAR, name, sizeof name, nullptr), SQL_SUCCESS);
  EXPECT_STREQ(name, "more");

  ASSERT_EQ(api::statistics(h, nullptr, 0, nullptr, 0, (SQLCHAR*)"Typen", SQL_NTS, SQL_INDEX_UNIQUE, 0),
            SQL_SUCCESS);
  // With no owner given, statistics sends SQLUser, and SQL_INDEX_UNIQUE is sent as 0.
  EXPECT_EQ(elementsOf(server->requests.back().body),
            (std::vector<std::string>{"1", "Typen", "SQLUser", "0"}));
  // An empty table name is refused without a request.
  EXPECT_EQ(api::primaryKeys(h, nullptr, 0, nullptr, 0, (SQLCHAR*)"", SQL_NTS), SQL_ERROR);
}

// A long value given in pieces streams: the pieces kept while it was short first, then each
// piece as it comes.
TEST_F(StatementTest, DataAtExecutionStreamsChunksAndCopiesInlineData) {
  answerTwoChunkedParameters(SQL_LONGVARCHAR, SQL_VARCHAR);
  // PP says parameter 1 is LONGVARCHAR and parameter 2 VARCHAR; SM then hands out handles 7, 8 and
  // 9.
  ASSERT_EQ(bindAtExecution(1, SQL_C_CHAR, SQL_LONGVARCHAR), SQL_SUCCESS);
  ASSERT_EQ(bindAtExecution(2, SQL_C_CHAR, SQL_VARCHAR), SQL_SUCCESS);
  SQLPOINTER token = executeAtExecution("insert into t (l, v) values (?, ?)");
  EXPECT_EQ(token, (SQLPOINTER)1);
  const std::string aa(10000, 'a'), bb(10000, 'b');
  // The first 10000 bytes are kept. When the second piece comes, the kept bytes go up in the first
  // SM, and each later piece follows in its own SM.
  for (const char* piece : {aa.c_str(), bb.c_str(), "cc"})
    ASSERT_EQ(api::putData(h, (SQLPOINTER)piece, SQL_NTS), SQL_SUCCESS);
  ASSERT_EQ(api::paramData(h, &token), SQL_NEED_DATA);
  EXPECT_EQ(token, (SQLPOINTER)2);
  char buffer[8] = "first";
  ASSERT_EQ(api::putData(h, buffer, SQL_NTS), SQL_SUCCESS);
  // The short second value was copied at putData, so overwriting the buffer afterwards must not
  // change what is sent.
  std::strcpy(buffer, "reused");
  ASSERT_EQ(api::paramData(h, &token), SQL_SUCCESS);
  ASSERT_EQ(server->codes(), (std::vector<std::string>{"PP", "SM", "SM", "SM", "PU"}));
  std::vector<std::uint32_t> quoted;
  for (std::size_t i = 1; i <= 3; ++i) {
    std::uint32_t q = 0;
    std::memcpy(&q, server->requests[i].body.data(), 4);
    quoted.push_back(q);
  }
  // Each chunk starts with 4 bytes quoting the handle of the chunk before it: 0 for the first,
  // then 7 and 8.
  EXPECT_EQ(quoted, (std::vector<std::uint32_t>{0, 7, 8})) << "each chunk quotes the handle before it";
  EXPECT_EQ(server->requests[1].body.size(), 4 + aa.size()) << "what was kept goes up first";
  // PU names the streamed value by its last handle, 9, and carries the short value "first" as its
  // text.
  EXPECT_EQ(elementsOf(server->requests[4].body), (std::vector<std::string>{"1", "9", "first"}));
}

// A short value given in pieces travels with its set, in the execution's one request; so does
// one of an array of sets (pyodbc's fast_executemany gives text of no size so).
TEST_F(StatementTest, AShortValueInPiecesTravelsWithItsSet) {
  answerTwoChunkedParameters(SQL_LONGVARCHAR, SQL_LONGVARBINARY);
  ASSERT_EQ(bindAtExecution(1, SQL_C_CHAR, SQL_LONGVARCHAR), SQL_SUCCESS);
  ASSERT_EQ(bindAtExecution(2, SQL_C_BINARY, SQL_LONGVARBINARY), SQL_SUCCESS);
  SQLPOINTER token = executeAtExecution("insert into t (l, b) values (?, ?)");
  // The pieces split a multi-byte character across calls. They are joined before conversion, so
  // the value arrives whole.
  for (const char* piece : {"Gr", "\xC3", "\xB6\xC3\x9F", "e"})
    ASSERT_EQ(api::putData(h, (SQLPOINTER)piece, SQL_NTS), SQL_SUCCESS);
  ASSERT_EQ(api::paramData(h, &token), SQL_NEED_DATA);
  ASSERT_EQ(api::putData(h, (SQLPOINTER) "\x01\x02", 2), SQL_SUCCESS);
  ASSERT_EQ(api::paramData(h, &token), SQL_SUCCESS) << state();
  // Both values stayed short, so no SM is sent: they travel inside PU.
  ASSERT_EQ(server->codes(), (std::vector<std::string>{"PP", "PU"}));
  const Bytes& body = server->requests[1].body;
  EXPECT_EQ(elementsOf(body), (std::vector<std::string>{"1",
                                                        "Gr\xF6\xDF"
                                                        "e",
                                                        ""}));
  // The binary value ends the body, byte for byte.
  EXPECT_EQ(std::string(body.end() - 2, body.end()), "\x01\x02") << "the bytes as they are";
}

// The token of a value given at execution is its own bound address as the application reads
// it: with the bind offset, for each parameter (pyodbc binds offsets from 16 and sets the base
// as the offset, and reads the value back through the token).
TEST_F(StatementTest, TheTokenIsEachValuesAddressWithTheBindOffset) {
  answerTwoChunkedParameters(SQL_LONGVARCHAR, SQL_LONGVARCHAR);
  // The offset moves the length slots too: these lie where it points.
  std::vector<SQLLEN> lengths(0x1000 / sizeof(SQLLEN) + 2, SQL_DATA_AT_EXEC);
  for (SQLUSMALLINT n : {1, 2})
    ASSERT_EQ(
        api::bindParameter(h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_LONGVARCHAR, 0, 0,
                           reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(n)), 0, &lengths[n - 1]),
        SQL_SUCCESS);
  SQLULEN offset = 0x1000;
  ASSERT_EQ(api::setStmtAttr(h, SQL_ATTR_PARAM_BIND_OFFSET_PTR, &offset, 0), SQL_SUCCESS);
  SQLPOINTER token = executeAtExecution("insert into t (a, b) values (?, ?)");
  // Data pointer 1 plus offset 0x1000 gives token 0x1001.
  EXPECT_EQ(token, (SQLPOINTER)0x1001);
  ASSERT_EQ(api::putData(h, (SQLPOINTER) "a", SQL_NTS), SQL_SUCCESS);
  ASSERT_EQ(api::paramData(h, &token), SQL_NEED_DATA);
  EXPECT_EQ(token, (SQLPOINTER)0x1002);
  ASSERT_EQ(api::putData(h, (SQLPOINTER) "b", SQL_NTS), SQL_SUCCESS);
  ASSERT_EQ(api::paramData(h, &token), SQL_SUCCESS) << state();
}

// Long text given in pieces goes up as Windows-1252, also when a piece ends inside a character.
TEST_F(StatementTest, LongTextInPiecesGoesUpAsWindows1252) {
  dbc.narrowText = NarrowText::Utf8;
  answerTwoChunkedParameters(SQL_LONGVARCHAR, SQL_LONGVARCHAR);
  ASSERT_EQ(bindAtExecution(1, SQL_C_CHAR, SQL_LONGVARCHAR), SQL_SUCCESS);
  ASSERT_EQ(bindAtExecution(2, SQL_C_WCHAR, SQL_WLONGVARCHAR), SQL_SUCCESS);
  SQLPOINTER token = executeAtExecution("insert into t (a, b) values (?, ?)");
  // Values too long to be kept: they stream from their first piece.
  const std::string start(20000, 'x');
  // The first piece is already too long to keep, so it streams at once. The later pieces end
  // inside multi-byte characters.
  for (const char* piece : {start.c_str(), "S\xC3", "\xA4ge \xE2\x82", "\xAC"})
    ASSERT_EQ(api::putData(h, (SQLPOINTER)piece, SQL_NTS), SQL_SUCCESS);
  ASSERT_EQ(api::paramData(h, &token), SQL_NEED_DATA);
  const std::u16string wide = std::u16string(10000, u'x') + u"„Größe“";
  // The wide value is 10007 units, or 20014 bytes. A first piece of 20003 bytes stops in the
  // middle of a code unit.
  const std::size_t firstPiece = 20000 + 3;
  ASSERT_EQ(api::putData(h, (SQLPOINTER)wide.data(), firstPiece), SQL_SUCCESS) << "half a character";
  ASSERT_EQ(api::putData(h, (SQLPOINTER)(reinterpret_cast<const char*>(wide.data()) + firstPiece),
                         static_cast<SQLLEN>(wide.size() * 2 - firstPiece)),
            SQL_SUCCESS);
  ASSERT_EQ(api::paramData(h, &token), SQL_SUCCESS) << state();
  // Each value's chunks: the first quotes handle 0, the others the handle before them.
  std::string sent[2];
  int value = -1;
  // A chunk quoting handle 0 begins the next value's bytes, which separates the two values'
  // chunks.
  for (const auto& r : server->requests) {
    if (r.code != "SM") continue;
    std::uint32_t quoted = 0;
    std::memcpy(&quoted, r.body.data(), 4);
    if (quoted == 0) ++value;
    ASSERT_TRUE(value == 0 || value == 1);
    sent[value].append(reinterpret_cast<const char*>(r.body.data()) + 4, r.body.size() - 4);
  }
  // The expected bytes are the same characters in Windows-1252, joined across the split pieces.
  EXPECT_EQ(sent[0], start + "S\xE4ge \x80");
  EXPECT_EQ(sent[1], std::string(10000, 'x') +
                         "\x84Gr\xF6\xDF"
                         "e\x93");
}

// A null statement text is empty whatever length comes with it: nothing is read behind it.
TEST_F(StatementTest, ANullWideStatementTextIsEmpty) {
  // The fake server does not answer: each call ends the link, after sending its request.
  const auto sent = [&](auto run, auto* text, SQLINTEGER length) {
    // The failed call drops the link along with the connection, so each run installs a new one and
    // marks the connection connected again.
    dbc.transport = std::make_unique<Link>(fake);
    dbc.flags |= Connected;
    server->requests.clear();
    // The fake never answers, so each call fails, but the request it sent is still captured.
    EXPECT_EQ(run(h, text, length), SQL_ERROR);
    return server->requests.size() == 1 ? server->requests.back() : Request{};
  };
  const std::pair<decltype(&api::execDirect), decltype(&api::execDirectW)> runs[] = {
      {api::execDirect, api::execDirectW}, {api::prepare, api::prepareW}};
  SQLCHAR nothing[] = "";
  for (const auto& [narrow, wide] : runs) {
    const Request empty = sent(narrow, nothing, SQL_NTS);
    // A null wide text with length 5 must produce the same request as an empty narrow text.
    const Request null = sent(wide, static_cast<SQLWCHAR*>(nullptr), 5);
    ASSERT_FALSE(empty.code.empty());
    EXPECT_EQ(null.code, empty.code);
    EXPECT_EQ(null.body, empty.body) << "the text of an empty statement";
  }
}

// SQLNativeSql gives the text back in the client's code page, cut to whole characters.
TEST_F(StatementTest, NativeSqlCutsToWholeCharacters) {
  dbc.narrowText = NarrowText::Utf8;
  const char* sql =
      "SELECT Gr\xC3\xB6\xC3\x9F"
      "e";
  SQLCHAR out[16];
  // Filling with 'x' makes a missing terminator visible.
  std::memset(out, 'x', sizeof out);
  SQLINTEGER length = 0;
  // 11 bytes hold "SELECT Gr" (9 bytes) and the terminator. The next character needs 2 more bytes,
  // so it is left out. The full length is 9 + 2 + 2 + 1 = 14 bytes.
  EXPECT_EQ(api::nativeSql(&dbc, (SQLCHAR*)sql, SQL_NTS, out, 11, &length), SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(length, 14);
  EXPECT_STREQ(reinterpret_cast<const char*>(out), "SELECT Gr") << "not half of the ö";
  EXPECT_EQ(api::nativeSql(&dbc, (SQLCHAR*)sql, SQL_NTS, out, sizeof out, &length), SQL_SUCCESS);
  EXPECT_STREQ(reinterpret_cast<const char*>(out), sql);
}

// The ODBC 2 options answer under their own numbers only, not under larger ones that share
// their low bits.
// Cells given at execution are found whatever order they are asked in: in the order the sets
// are written (the hint), again after a rewind, and skipping rows; a cell nobody added is none.
TEST(SuppliedCells, FindsEveryCellInAnyOrderOfAsking) {
  // A fixed seed makes every round's pattern repeatable.
  std::mt19937 random(72);
  for (int round = 0; round < 50; ++round) {
    SuppliedCells cells;
    std::set<std::pair<SQLULEN, std::size_t>> added;
    for (SQLULEN row = 0; row < 40; ++row)
      for (std::size_t parameter = 0; parameter < 3; ++parameter)
        if (random() % 3 == 0) {
          cells.add(row, parameter);
          added.insert({row, parameter});
        }
    std::vector<std::pair<SQLULEN, std::size_t>> asked;
    for (SQLULEN row = 0; row < 40; ++row)
      for (std::size_t parameter = 0; parameter < 3; ++parameter) asked.emplace_back(row, parameter);
    // In order, in order once more (a rewind), and shuffled.
    std::vector<std::pair<SQLULEN, std::size_t>> order = asked;
    order.insert(order.end(), asked.begin(), asked.end());
    std::shuffle(asked.begin(), asked.end(), random);
    order.insert(order.end(), asked.begin(), asked.end());
    for (const auto& [row, parameter] : order) {
      // Each lookup must find exactly the added cells, and the cell found must carry the row and
      // parameter asked for.
      const SuppliedCell* found = cells.find(row, parameter);
      ASSERT_EQ(found != nullptr, added.count({row, parameter}) == 1) << row << " " << parameter;
      if (found) {
        EXPECT_TRUE(found->row == row && found->parameter == parameter);
      }
    }
  }
}

// Each cell keeps exactly the pieces given for it, in order, whatever their sizes: many short
// ones sharing a block, empty and absent pieces, and long ones that grow past a block's end.
TEST(SuppliedCells, KeepEachCellsPiecesWhenBlocksFillUp) {
  // A fixed seed, so failures repeat.
  std::mt19937 random(8);
  SuppliedCells cells;
  // Twice: the second execution refills the blocks the first one left.
  for (int execution = 0; execution < 2; ++execution) {
    // clear() empties the cells between executions, and the second round refills the storage the
    // first one used.
    cells.clear();
    std::vector<std::vector<std::uint8_t>> want;
    for (SQLULEN row = 0; row < 600; ++row) cells.add(row, 0);
    for (SQLULEN row = 0; row < 600; ++row) {
      // Each call moves on to the next cell in the order added; append then adds bytes to that
      // cell.
      ASSERT_NE(cells.advance(), nullptr);
      std::vector<std::uint8_t>& w = want.emplace_back();
      const int pieces = static_cast<int>(random() % 4);
      for (int k = 0; k < pieces; ++k) {
        // One piece in five is up to 700000 bytes, the rest up to 89, so small cells share storage
        // while large ones cross its ends.
        const std::size_t n = random() % 5 == 0 ? random() % 700000 : random() % 90;
        std::vector<std::uint8_t> piece(n);
        for (auto& b : piece) b = static_cast<std::uint8_t>(random());
        cells.append(piece.data(), n);
        w.insert(w.end(), piece.begin(), piece.end());
      }
    }
    for (SQLULEN row = 0; row < 600; ++row) {
      const SuppliedCell* c = cells.find(row, 0);
      ASSERT_NE(c, nullptr);
      ASSERT_EQ(c->size, want[row].size()) << row;
      // bytes() gives the cell's contiguous contents, whatever the piece sizes were.
      EXPECT_TRUE(std::equal(want[row].begin(), want[row].end(), cells.bytes(*c))) << row;
    }
  }
}

TEST_F(StatementTest, OnlyTheOptionNumbersAreStatementOptions) {
  SQLULEN v = 99;
  // ROWSET_SIZE starts at 1.
  EXPECT_EQ(api::getStmtAttr(h, SQL_ROWSET_SIZE, &v, 0, nullptr), SQL_SUCCESS);
  EXPECT_EQ(v, 1u);
  // A number that only shares ROWSET_SIZE's low bits, or its negation, is refused for both get and
  // set, and the value stays 1.
  for (const SQLINTEGER other : {0x10000 + SQL_ROWSET_SIZE, -SQL_ROWSET_SIZE}) {
    EXPECT_EQ(api::getStmtAttr(h, other, &v, 0, nullptr), SQL_ERROR) << other;
    EXPECT_EQ(api::setStmtAttr(h, other, (SQLPOINTER)5, 0), SQL_ERROR) << other;
  }
  EXPECT_EQ(api::getStmtAttr(h, SQL_ROWSET_SIZE, &v, 0, nullptr), SQL_SUCCESS);
  EXPECT_EQ(v, 1u);
}

TEST_F(StatementTest, ALostServerIsACommunicationLinkFailure) {
  server->answer = [](const Request&) -> Answer {
    // Reply code 0 with one row: more rows wait on the server.
    return {{0, Body().i(1).column(u"A", SQL_INTEGER).i(0).i(1).bytes()}};
  };
  ASSERT_EQ(exec("select a from t"), SQL_SUCCESS);
  // From here requests are still recorded but never answered.
  server->killed = true;
  SQLINTEGER a = 0;
  ASSERT_EQ(api::bindCol(h, 1, SQL_C_LONG, &a, 0, nullptr), SQL_SUCCESS);
  // Fetching the only row in hand sends FD, whose missing reply is a link failure: 08S01, and the
  // connection is dropped.
  EXPECT_EQ(api::fetch(h), SQL_ERROR);
  EXPECT_EQ(state(), "08S01");
  EXPECT_FALSE(dbc.connected());
  // A later execution fails with 08S01 as well.
  EXPECT_EQ(exec("select a from t"), SQL_ERROR);
  EXPECT_EQ(state(), "08S01");
}

TEST_F(StatementTest, CursorNamesAreGeneratedAndUnique) {
  SQLHSTMT other = nullptr;
  ASSERT_EQ(api::allocStmt(&dbc, &other), SQL_SUCCESS);
  char name[8];
  SQLSMALLINT len = 0;
  ASSERT_EQ(api::getCursorName(h, (SQLCHAR*)name, sizeof name, &len), SQL_SUCCESS);
  // The first statement allocated on the connection gets "c1".
  EXPECT_STREQ(name, "c1");
  // A 2-byte buffer holds "c" and the terminator; the name's full length, 2, is still reported
  // with a warning.
  ASSERT_EQ(api::getCursorName(other, (SQLCHAR*)name, 2, &len), SQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(name, "c");
  EXPECT_EQ(len, 2);
  // A name already used by another statement is refused with 3C000.
  EXPECT_EQ(api::setCursorName(other, (SQLCHAR*)"c1", SQL_NTS), SQL_ERROR);
  EXPECT_EQ(state(other), "3C000");
  api::freeStmt(other, SQL_DROP);
}

TEST_F(StatementTest, ClientOptionStatementsSendNothing) {
  // BLOB_SUPPORT statements only switch the connection's flag and send nothing to the server.
  ASSERT_EQ(exec("set option blob_support = 0"), SQL_SUCCESS);
  EXPECT_FALSE(dbc.blobSupport);
  ASSERT_EQ(exec("SET OPTION BLOB_SUPPORT = 1"), SQL_SUCCESS);
  EXPECT_TRUE(dbc.blobSupport);
  EXPECT_TRUE(server->codes().empty());
}

}  // namespace
}  // namespace kesto::odbc
