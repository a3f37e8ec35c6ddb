// Real clients of the library beside raw peers that only hold places on a real kestoserver
// at its defaults: the peers never lock the clients out, a session that holds work keeps its
// place, and a client whose idle place went to another is told so.
#include "DispatchErrors.h"
#include "KestoServerProcess.h"
#include "LoginCrowd.h"
#include "TempRoot.h"

#include <kestoobject/Factory.h>

#include <automation/Dispatch.h>
#include <net/Listener.h>

#include <gmock/gmock.h>

#include <chrono>
#include <string>

using namespace kesto::automation;
using kesto::testing::KestoServerProcess;
using kesto::testing::LoginCrowd;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

constexpr auto kAnswerLimit = std::chrono::seconds(60);

class PlacesTest : public TempRootBoxesTest {
 protected:
  // The places of a port at the server's defaults.
  static int places() { return static_cast<int>(kesto::server::net::ListenOptions{}.maxConnections); }

  Dispatch connected() {
    Dispatch factory(kesto::object::Factory::create());
    EXPECT_TRUE(factory.call("Connect", server_.connectText()).toBool());
    return factory;
  }
  // Peers that log in and idle, each answered; how many were served.
  static int holdPlaces(LoginCrowd& crowd) {
    crowd.awaitAnswers(kAnswerLimit);
    return crowd.served();
  }

  KestoServerProcess server_;
};

TEST_F(PlacesTest, PeersHoldingEveryPlaceDoNotLockOutAClient) {
  LoginCrowd holders(server_.objectPort(), LoginCrowd::Object, places());
  ASSERT_EQ(holdPlaces(holders), places());
  Dispatch factory = connected();
  Dispatch article(factory.call("OpenId", "FRX.ArtHaupt1", "1||100001").dispatch());
  EXPECT_EQ(article.get("Bez1").toUtf8(), "Zement CEM II 42,5");
  EXPECT_THAT(server_.log(), HasSubstr("gave its place to a new client"));
}

// Every place held, the client idles longest of all, pausing after its first calls: the
// newcomer takes the place of a peer that has run nothing since its login, and the client's
// next call is served on its session.
TEST_F(PlacesTest, AClientPausingBetweenCallsKeepsItsPlaceWhilePeersThatOnlyLoggedInGiveWay) {
  Dispatch factory = connected();
  Dispatch article(factory.call("OpenId", "FRX.ArtHaupt1", "1||100001").dispatch());
  ASSERT_EQ(article.get("Bez1").toUtf8(), "Zement CEM II 42,5");
  LoginCrowd holders(server_.objectPort(), LoginCrowd::Object, places() - 1);
  ASSERT_EQ(holdPlaces(holders), places() - 1);
  LoginCrowd newcomer(server_.objectPort(), LoginCrowd::Object, 1);
  ASSERT_EQ(holdPlaces(newcomer), 1);

  EXPECT_EQ(article.get("Bez1").toUtf8(), "Zement CEM II 42,5");
  EXPECT_THAT(server_.log(), HasSubstr("without a request since its login"));
}

// A client that has worked gives its place only after --idle-s without a request (here 1 s,
// the only place): it is told why in one line at its next call, and connecting again gets a
// place (the newcomer, which has run nothing since its login, gives way).
TEST_F(PlacesTest, AnIdleClientWhosePlaceWentToANewcomerIsToldWhyInOneLine) {
  KestoServerProcess server({"--max-connections", "1", "--idle-s", "1"});
  Dispatch factory(kesto::object::Factory::create());
  ASSERT_TRUE(factory.call("Connect", server.connectText()).toBool());
  Dispatch article(factory.call("OpenId", "FRX.ArtHaupt1", "1||100001").dispatch());
  ASSERT_EQ(article.get("Bez1").toUtf8(), "Zement CEM II 42,5");
  LoginCrowd newcomer(server.objectPort(), LoginCrowd::Object, 1);
  ASSERT_EQ(holdPlaces(newcomer), 1);

  const std::string told = raisedText([&] { article.get("Bez1"); });
  EXPECT_THAT(told,
              StartsWith("Factory not connected to server: the server gave this idle connection's place "
                         "to another client"));
  EXPECT_THAT(told, HasSubstr("connect again"));
  EXPECT_EQ(told.find('\n'), std::string::npos) << told;
  EXPECT_THAT(raisedText([&] { factory.call("OpenId", "FRX.ArtHaupt1", "1||100002"); }), HasSubstr(told));

  // Connecting again gets a place: the newcomer only holds one.
  ASSERT_TRUE(factory.call("Connect", server.connectText()).toBool());
  Dispatch again(factory.call("OpenId", "FRX.ArtHaupt1", "1||100001").dispatch());
  EXPECT_EQ(again.get("Bez1").toUtf8(), "Zement CEM II 42,5");
}

TEST_F(PlacesTest, AClientInATransactionKeepsItsPlace) {
  Dispatch factory = connected();
  factory.call("TransactionStart");
  LoginCrowd holders(server_.objectPort(), LoginCrowd::Object, places() - 1);
  ASSERT_EQ(holdPlaces(holders), places() - 1);
  LoginCrowd newcomer(server_.objectPort(), LoginCrowd::Object, 1);
  ASSERT_EQ(holdPlaces(newcomer), 1);
  EXPECT_EQ(factory.call("TransactionLevel").toInt32(), 1);
  factory.call("TransactionCommit");
  EXPECT_EQ(factory.call("TransactionLevel").toInt32(), 0);
}

}  // namespace
