// A real kestoserver that stops answering (SIGSTOP) under a connected Factory: the caller is
// asked within the answer wait, waits on or gives up, and the link takes up again once the
// server answers. The waits pass on a fake clock.
#include "KestoServerProcess.h"
#include "TempRoot.h"

#include <kestoobject/Factory.h>
#include <kestoobject/ServerLink.h>

#include <automation/Dispatch.h>
#include <automation/DispatchException.h>
#include <services/Timers.h>

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kesto::automation;
using kesto::object::ServerLink;
using std::chrono::milliseconds;
using ::testing::HasSubstr;

namespace {

// Each box is answered by the test's function, which may act first (resume the server).
class Answers final : public kesto::services::MessageBoxPort {
 public:
  std::function<int(const kesto::services::MessageBoxRequest&)> answer;
  std::vector<kesto::services::MessageBoxRequest> shown;
  int show(const kesto::services::MessageBoxRequest& r) override {
    shown.push_back(r);
    return answer(r);
  }
};

class SilentServerTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    clock_ = std::make_shared<kesto::services::FakeClock>();
    kesto::services::setTimerService(std::make_shared<kesto::services::TimerService>(clock_));
    kesto::services::setServerAnswerWait(kesto::services::kDefaultServerAnswerWait);
    boxes_ = std::make_shared<Answers>();
    kesto::services::setMessageBoxPort(boxes_);
    factory_ = Dispatch(kesto::object::Factory::create());
    ASSERT_TRUE(factory_.call("Connect", server_.connectText()).toBool());
    cement_ = Dispatch(factory_.call("OpenId", "FRX.ArtHaupt1", "1||100001").dispatch());
    stain_ = Dispatch(factory_.call("OpenId", "FRX.ArtHaupt1", "1||100005").dispatch());
  }
  void TearDown() override {
    resume();
    cement_ = Dispatch();
    stain_ = Dispatch();
    factory_ = Dispatch();
    kesto::services::setMessageBoxPort(nullptr);
    kesto::services::setTimerService(nullptr);
    kesto::services::setServerAnswerWait(milliseconds(0));
    TempRootTest::TearDown();
  }
  void pause() {
    server_.pause();
    clock_->setWaitsPass(true);
  }
  void resume() {
    clock_->setWaitsPass(false);
    server_.resume();
  }
  static std::string raised(const std::function<void()>& call) {
    try {
      call();
    } catch (const DispatchException& e) {
      return e.description;
    }
    return "no error";
  }

  kesto::testing::KestoServerProcess server_;
  std::shared_ptr<kesto::services::FakeClock> clock_;
  std::shared_ptr<Answers> boxes_;
  Dispatch factory_;
  Dispatch cement_;
  Dispatch stain_;
};

TEST_F(SilentServerTest, TheCallerIsAskedEachAnswerWaitAndWaitingOnBringsTheAnswer) {
  pause();
  std::vector<milliseconds> askedAt;
  boxes_->answer = [&](const kesto::services::MessageBoxRequest&) {
    askedAt.push_back(clock_->now());
    if (askedAt.size() == 2) resume();
    return IDRETRY;
  };
  const milliseconds start = clock_->now();
  EXPECT_EQ(cement_.get("Bez1").toUtf8(), "Zement CEM II 42,5");
  ASSERT_EQ(boxes_->shown.size(), 2u);
  EXPECT_EQ(askedAt[0] - start, kesto::services::kDefaultServerAnswerWait);
  EXPECT_EQ(askedAt[1] - start, 2 * kesto::services::kDefaultServerAnswerWait);
  EXPECT_THAT(boxes_->shown[0].text, HasSubstr("The server has not answered for 5 s."));
  EXPECT_THAT(boxes_->shown[1].text, HasSubstr("The server has not answered for 10 s."));
  EXPECT_EQ(boxes_->shown[0].flags & MB_TYPEMASK, MB_RETRYCANCEL);
  EXPECT_EQ(kesto::services::defaultButton(boxes_->shown[0].flags), IDCANCEL);
  EXPECT_EQ(stain_.get("Bez1").toUtf8(), "Holzlasur Eiche");
}

// Given up, a request's late answer is never taken for a later one; requests made before it
// came fail at once, unsent and without a box; the set answer wait is the one used.
TEST_F(SilentServerTest, AGivenUpRequestsLateAnswerIsDroppedAndTheLinkTakesUpAgain) {
  kesto::services::setServerAnswerWait(milliseconds(2000));
  pause();
  boxes_->answer = [](const kesto::services::MessageBoxRequest&) { return IDCANCEL; };
  const milliseconds start = clock_->now();
  EXPECT_THAT(raised([&] { cement_.get("Bez1"); }),
              HasSubstr("The server did not answer within 2 s; the request was given up"));
  EXPECT_EQ(clock_->now() - start, milliseconds(2000));
  EXPECT_TRUE(factory_.call("IsConnected").toBool());
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_THAT(raised([&] { stain_.get("Bez2"); }), HasSubstr(std::string(ServerLink::kEarlierUnanswered)));
  EXPECT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(clock_->now() - start, milliseconds(2000));

  resume();
  std::string bez;
  ASSERT_TRUE(kesto::testing::waitUntil(
      [&] { return raised([&] { bez = stain_.get("Bez1").toUtf8(); }) == "no error"; }));
  EXPECT_EQ(bez, "Holzlasur Eiche");
  EXPECT_EQ(cement_.get("Bez1").toUtf8(), "Zement CEM II 42,5");
  EXPECT_EQ(boxes_->shown.size(), 1u);
  cement_.call("SYS_Close");
  EXPECT_TRUE(factory_.call("IsConnected").toBool());
}

// A stopped server still takes connections (its system does): connecting waits for the
// first answer at most the answer wait, then fails without a question and keeps no
// connection; once the server answers again, connecting works.
TEST_F(SilentServerTest, ConnectingToAStoppedServerFailsWithinTheWaitWithoutAQuestion) {
  kesto::services::setServerAnswerWait(milliseconds(3000));
  pause();
  boxes_->answer = [](const kesto::services::MessageBoxRequest&) { return IDRETRY; };
  Dispatch other(kesto::object::Factory::create());
  const milliseconds start = clock_->now();
  EXPECT_FALSE(other.call("Connect", server_.connectText()).toBool());
  EXPECT_EQ(clock_->now() - start, milliseconds(3000));
  EXPECT_TRUE(boxes_->shown.empty()) << boxes_->shown.front().text;
  EXPECT_FALSE(other.call("IsConnected").toBool());
  EXPECT_THAT(raised([&] { other.call("Static", "FRX.Windows"); }), HasSubstr("not connected"));

  resume();
  boxes_->shown.clear();
  EXPECT_TRUE(other.call("Connect", server_.connectText()).toBool());
  EXPECT_EQ(Dispatch(other.call("OpenId", "FRX.ArtHaupt1", "1||100005").dispatch()).get("Bez1").toUtf8(),
            "Holzlasur Eiche");
}

// A statement that runs longer than the answer wait: while it works the server says so, and
// the caller is never asked. Real time here: the server's word comes by its own clock.
TEST_F(SilentServerTest, AStatementLongerThanTheAnswerWaitIsWaitedForWithoutAQuestion) {
  kesto::services::setTimerService(nullptr);
  kesto::services::setServerAnswerWait(milliseconds(2500));
  boxes_->answer = [](const kesto::services::MessageBoxRequest&) { return IDRETRY; };
  Dispatch rows(factory_
                    .call("DynamicSQL",
                          "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < 3000000) "
                          "SELECT count(*) FROM r")
                    .dispatch());
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(rows.call("Execute").toBool());
  ASSERT_TRUE(rows.call("Next").toBool());
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(rows.call("GetData", 1).toUtf8(), "3000000");
  EXPECT_TRUE(boxes_->shown.empty()) << "after " << std::chrono::duration_cast<milliseconds>(took).count()
                                     << " ms: " << boxes_->shown.front().text;
}

}  // namespace
