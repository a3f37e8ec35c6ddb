// Result sets against the stand-in server, through the Factory's dispatch interface only.
#include "ServerFixture.h"
#include "DispatchErrors.h"
#include "TempRoot.h"

#include <kestoobject/Factory.h>

#include <automation/Dispatch.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kesto::object {
namespace {

using automation::Dispatch;
using automation::DispatchException;
using automation::Variant;
using server::objproto::ServerOptions;

// This is the article class and its query by short name, used by every class query here.
constexpr char16_t kArticles[] = u"FRX.ArtHaupt1";
constexpr char16_t kByShortName[] = u"NachKurzbezeichnung";

// Sets the rows the server sends per fetch batch; unicode false makes the server run 8-bit, which
// the factory reports through IsMultibyte.
ServerOptions batchesOf(std::size_t rows, bool unicode = true) {
  ServerOptions options;
  options.fetchBatchRows = rows;
  options.unicode = unicode;
  return options;
}

class ResultSetTest : public TempRootTest {
 protected:
  // Calling start again replaces both the server and the factory, which the batch test does to
  // compare two batch sizes.
  void start(ServerOptions options = batchesOf(3)) {
    server_ = std::make_unique<DemoServer>(options);
    factory_ = Dispatch(Factory::create());
    ASSERT_TRUE(factory_.call("Connect", server_->address() + ":Ferrix").toBool());
  }
  Dispatch classQuery() const {
    return Dispatch(factory_.call("ResultSet", kArticles, kByShortName).dispatch());
  }
  Dispatch statement(std::u16string_view sql) const {
    return Dispatch(factory_.call("DynamicSQL", sql).dispatch());
  }
  // Calls Next until it gives false and collects the column's value of each row as text; rows
  // passed before the call are left out.
  static std::vector<std::u16string> walk(const Dispatch& rs, short column) {
    std::vector<std::u16string> values;
    while (rs.call("Next").toBool()) values.push_back(rs.call("GetData", column).toString());
    return values;
  }

  std::unique_ptr<DemoServer> server_;
  Dispatch factory_;
};

// The class query reports 4 columns, 2 parameters and an ID column, and indexes past the last
// return empty names instead of raising.
TEST_F(ResultSetTest, ClassQueryDescribesItself) {
  start();
  const Dispatch rs = classQuery();
  EXPECT_EQ(rs.call("GetColumnCount").toInt32(), 4);
  EXPECT_EQ(rs.call("GetParamCount").toInt32(), 2);
  EXPECT_EQ(rs.call("ContainsID").toInt32(), 1);
  EXPECT_EQ(rs.call("GetParamName", short(2)).toString(), u"Suchbegriff");
  EXPECT_EQ(rs.call("GetParamName", short(3)).toString(), u"");
  EXPECT_EQ(rs.call("GetColumnName", short(0)).toString(), u"ID");  // 1 or less: the first
  EXPECT_EQ(rs.call("GetColumnName", short(5)).toString(), u"");
  EXPECT_EQ(rs.call("GetColumnHeader", short(3)).toString(), u"Bez1");  // no header: the name
}

// Column 1 of every row is read first with a batch size of 0 as the reference, then with batches
// of 3 and parameters stored by SetParam. Indexes 0 and 17 lie outside the two parameters and are
// ignored. The two walks must match, so crossing batch borders loses and repeats no row. Get finds
// "bez1" in column 3 whatever the case, and an unknown column name raises 9991.
TEST_F(ResultSetTest, ClassQueryWalksEveryBatchWithStoredParameters) {
  start(batchesOf(0));
  std::vector<std::u16string> whole;
  {
    const Dispatch rs = classQuery();
    ASSERT_TRUE(rs.call("Execute", u"1", u"").toBool());
    whole = walk(rs, 1);
  }
  ASSERT_GT(whole.size(), 7u);

  start(batchesOf(3));
  const Dispatch rs = classQuery();
  rs.call("SetParam", short(1), u"1");
  rs.call("SetParam", short(2), u"");
  rs.call("SetParam", short(0), u"ignored");
  rs.call("SetParam", short(17), u"ignored");
  ASSERT_TRUE(rs.call("Execute").toBool());
  EXPECT_FALSE(rs.get("QHandle").toBytes().empty());
  ASSERT_TRUE(rs.call("Next").toBool());
  EXPECT_EQ(rs.call("GetData", short(4)).vt(), VT_R8);
  EXPECT_EQ(rs.call("Get", u"bez1").toString(), rs.call("GetData", short(3)).toString());
  EXPECT_EQ(rs.call("GetData", short(5)).vt(), VT_EMPTY);
  std::vector<std::u16string> batched{rs.call("GetData", short(1)).toString()};
  for (const auto& id : walk(rs, 1)) batched.push_back(id);
  EXPECT_EQ(batched, whole);
  expectDispatchError([&] { rs.call("GetDataByName", u"Preis"); }, 9991, "Column does not exist");

  // At the end no further request is made: the server may be gone.
  server_.reset();
  // After the last row, Next answers false without the server, and GetData gives empty.
  EXPECT_FALSE(rs.call("Next").toBool());
  EXPECT_EQ(rs.call("GetData", short(1)).vt(), VT_EMPTY);
}

// With no parameters sent, the query still opens but yields no row.
TEST_F(ResultSetTest, StoredParametersStopAtTheFirstUnsetOne) {
  start();
  const Dispatch rs = classQuery();
  rs.call("SetParam", short(2), u"");  // parameter 1 unset: nothing is sent
  ASSERT_TRUE(rs.call("Execute").toBool());
  EXPECT_FALSE(rs.call("Next").toBool());
}

// Before Execute, Next, GetData and IsDataNull all raise 9991 with the same text, and Close
// succeeds. A second Execute on an open query raises. Close lets Execute start again, and Prepare
// on an open query leaves the cursor on its row.
TEST_F(ResultSetTest, StatesAndTheirErrors) {
  start();
  const Dispatch rs = classQuery();
  const std::string notOpen = "Query not open.  Run Execute.";
  expectDispatchError([&] { rs.call("Next"); }, 9991, notOpen);
  expectDispatchError([&] { rs.call("GetData", short(1)); }, 9991, notOpen);
  expectDispatchError([&] { rs.call("IsDataNull", short(1)); }, 9991, notOpen);
  EXPECT_TRUE(rs.call("Close").toBool());  // not open: nothing sent

  ASSERT_TRUE(rs.call("Execute", u"1", u"").toBool());
  expectDispatchError([&] { rs.call("Execute", u"1", u""); }, 9991,
                      "Query already open.  Call Close() before Execute().");
  ASSERT_TRUE(rs.call("Next").toBool());
  EXPECT_TRUE(rs.call("Close").toBool());
  ASSERT_TRUE(rs.call("Execute", u"1", u"").toBool());
  EXPECT_TRUE(rs.call("Next").toBool());
  rs.call("Prepare", u"1", u"");  // accepted while open, and changes nothing
  EXPECT_TRUE(rs.call("Next").toBool());
}

// Runs in both widths. Only the ? outside quotes is a parameter, since '?' and "?" are literals,
// so one parameter is counted. The walk must return as many rows as COUNT(*) with the same filter,
// and more than 4.
TEST_F(ResultSetTest, DynamicStatementWithParametersInBothWidths) {
  for (const bool unicode : {true, false}) {
    SCOPED_TRACE(unicode);
    start(batchesOf(2, unicode));
    ASSERT_EQ(factory_.call("IsMultibyte").toBool(), !unicode);
    const Dispatch count = statement(u"SELECT COUNT(*) FROM FRX.ArtHaupt1 WHERE Firma = ?");
    ASSERT_TRUE(count.call("Execute", u"1").toBool());
    ASSERT_TRUE(count.call("Next").toBool());
    const long rows = std::stol(std::string(count.call("GetData", short(1)).toUtf8()));

    const Dispatch rs = statement(
        u"SELECT ArtNr, '?' AS q FROM FRX.ArtHaupt1 WHERE Firma = ? AND Bez1 <> \"?\" ORDER BY ArtNr");
    EXPECT_EQ(rs.call("GetParamCount").toInt32(), 1);
    EXPECT_EQ(rs.call("GetColumnCount").toInt32(), 2);
    ASSERT_TRUE(rs.call("Execute", u"1").toBool());
    const auto numbers = walk(rs, 1);
    EXPECT_EQ(static_cast<long>(numbers.size()), rows);
    EXPECT_GT(rows, 4);
  }
}

// Column 4 lies past the three selected columns and is reported as null too.
TEST_F(ResultSetTest, EmptyStringIsNotNull) {
  start();
  const Dispatch rs = statement(u"SELECT '' AS e, NULL AS n, 'x' AS v");
  ASSERT_TRUE(rs.call("Execute").toBool());
  ASSERT_TRUE(rs.call("Next").toBool());
  EXPECT_FALSE(rs.call("IsDataNull", short(1)).toBool());
  EXPECT_TRUE(rs.call("IsDataNull", short(2)).toBool());
  EXPECT_FALSE(rs.call("IsDataNull", short(3)).toBool());
  EXPECT_TRUE(rs.call("IsDataNull", short(4)).toBool());
  EXPECT_EQ(rs.call("GetData", short(1)).toString(), u"");
}

// A statement the server cannot parse raises 9990 as soon as DynamicSQL creates it, and the
// server's text is in the description.
TEST_F(ResultSetTest, ServerErrorsRaise9990) {
  start();
  try {
    statement(u"SELECT nothing FROM nowhere");
    ADD_FAILURE() << "no exception";
  } catch (const DispatchException& e) {
    EXPECT_EQ(e.code, 9990);
    EXPECT_NE(e.description.find("syntax error"), std::string::npos) << e.description;
  }
}

// With batches of 2, the third Next needs a new fetch, which fails once the server is gone. Close
// raises too but still marks the query closed, so the following Execute fails with the link's
// 9990, not 9991.
TEST_F(ResultSetTest, LostConnectionFailsAndCloseStillClosesTheCursor) {
  start(batchesOf(2));
  const Dispatch rs = classQuery();
  ASSERT_TRUE(rs.call("Execute", u"1", u"").toBool());
  ASSERT_TRUE(rs.call("Next").toBool());
  const std::u16string first = rs.call("GetData", short(1)).toString();
  ASSERT_TRUE(rs.call("Next").toBool());
  const std::u16string second = rs.call("GetData", short(1)).toString();
  server_.reset();
  EXPECT_THROW(rs.call("Next"), DispatchException);
  // The failed fetch kept the current row.
  EXPECT_EQ(rs.call("GetData", short(1)).toString(), second);
  EXPECT_THROW(rs.call("Close"), DispatchException);
  // Closed all the same: Execute is refused by the link, not as "already open".
  try {
    rs.call("Execute", u"1", u"");
    ADD_FAILURE() << "no exception";
  } catch (const DispatchException& e) {
    EXPECT_EQ(e.code, 9990);
  }
  EXPECT_NE(first, second);
}

TEST_F(ResultSetTest, ReleasedResultSetLeavesNoProxyBehind) {
  start();
  {
    const Dispatch rs = classQuery();
    ASSERT_TRUE(rs.call("Execute", u"1", u"").toBool());
    ASSERT_TRUE(rs.call("Next").toBool());
  }  // released while open: closed on the server, class proxy released
  // Disconnect must still succeed after the open result set has been released.
  EXPECT_TRUE(factory_.call("Disconnect").toBool());
}

}  // namespace
}  // namespace kesto::object
