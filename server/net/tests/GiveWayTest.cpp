#include "net/GiveWay.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace kesto::server::net;
using namespace std::chrono_literals;

namespace {

using Clock = GiveWayRule::Clock;
const Clock::time_point kStart{};  // the fake clock's zero

// A session whose last request (or login) ended `since` after the start.
SessionStanding session(Clock::duration since, bool used, bool holdsWork = false) {
  return {kStart + since, used, holdsWork};
}

}  // namespace

// A crowd that only logs in and idles against a person who pauses between calls: at every
// moment of the person's pause, a crowd session that has idled past the short idle goes
// first, and the person goes only after a pause longer than a person's.
TEST(GiveWay, APersonPausingBetweenCallsKeepsTheSessionAgainstACrowdThatOnlyLoggedIn) {
  const GiveWayRule rule;  // the defaults: 2 s, 60 s
  // The person's last call ended at 0 s; the crowd logged in at 1 s and 4 s.
  const std::vector<SessionStanding> sessions = {session(1s, false), session(0s, true), session(4s, false)};
  const struct {
    Clock::duration now;
    std::optional<std::size_t> gives;
    Clock::duration lookAgain;
  } cases[] = {
      {500ms, std::nullopt, 3s},  // nobody yet; the first crowd session may at 3 s
      {3s, 0, 0s},                // 3 s into the person's pause: the crowd
      {30s, 0, 0s},               // 30 s: the crowd, the longest idle of it first
      {59s, 0, 0s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::chrono::duration_cast<std::chrono::milliseconds>(c.now).count());
    const GiveWayChoice choice = chooseGiver(rule, sessions, kStart + c.now);
    EXPECT_EQ(choice.session, c.gives);
    if (!c.gives) {
      EXPECT_EQ(choice.lookAgain, kStart + c.lookAgain);
    }
  }
  // Alone with sessions that have worked, the person gives way only after the long idle.
  const std::vector<SessionStanding> people = {session(0s, true), session(10s, true)};
  EXPECT_EQ(chooseGiver(rule, people, kStart + 59s).session, std::nullopt);
  EXPECT_EQ(chooseGiver(rule, people, kStart + 59s).lookAgain, kStart + 60s);
  EXPECT_EQ(chooseGiver(rule, people, kStart + 60s).session, 0u);
}

// Who goes, by kind and idle; work held keeps a place for good.
TEST(GiveWay, SessionsGoUnusedFirstThenUsedLongestIdleFirstAndNeverWithWork) {
  const GiveWayRule rule{2s, 60s};
  const struct {
    const char* what;
    std::vector<SessionStanding> sessions;
    Clock::duration now;
    std::optional<std::size_t> gives;
  } cases[] = {
      {"unused before used, however long the used one idled",
       {session(0s, true), session(98s, false)},
       100s,
       1},
      {"the longest idle of the unused",
       {session(5s, false), session(1s, false), session(3s, false)},
       10s,
       1},
      {"the longest idle of the used", {session(30s, true), session(10s, true)}, 100s, 1},
      {"an unused one too young, a used one past its idle",
       {session(0s, true), session(99s, false)},
       100s,
       0},
      {"work held, whatever the idle",
       {session(0s, true, true), session(0s, false, true)},
       1000h,
       std::nullopt},
      {"nobody", {}, 100s, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(chooseGiver(rule, c.sessions, kStart + c.now).session, c.gives);
  }
}

TEST(GiveWay, TheIdleTimesBoundEachOther) {
  // An idle of 0: nobody gives way, however long idle.
  EXPECT_EQ(mayGiveWayAt({2s, 0s}, session(0s, false)), Clock::time_point::max());
  EXPECT_EQ(chooseGiver({2s, 0s}, std::vector{session(0s, false)}, kStart + 1000h).lookAgain,
            Clock::time_point::max());
  // An unused session never waits longer than a used one.
  EXPECT_EQ(mayGiveWayAt({2s, 1s}, session(0s, false)), kStart + 1s);
  EXPECT_EQ(mayGiveWayAt({2s, 60s}, session(5s, false)), kStart + 7s);
  EXPECT_EQ(mayGiveWayAt({2s, 60s}, session(5s, true)), kStart + 65s);
  EXPECT_EQ(mayGiveWayAt({2s, 60s}, session(5s, true, true)), Clock::time_point::max());
}
