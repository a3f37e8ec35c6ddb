/*
 * Tests for TimerService driven by a FakeClock that the tests move by hand. A test sets a timer,
 * advances the clock and calls runDue, and each callback appends a name to `fired`. The tests pin
 * firing order by due time, re-arming counted from the pump that fired, kills before and during
 * callbacks, timers set inside a callback waiting for the next pump, and the schedule listener.
 * The last tests cover the process-wide service slot, the fake clock's readable wait and the
 * server answer wait.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "services/Timers.h"

using namespace std::chrono_literals;
using kesto::services::FakeClock;
using kesto::services::TimerId;
using kesto::services::TimerService;

class Timers : public testing::Test {
 protected:
  // Shared with the service, so advance() moves the time the service reads.
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  TimerService service{clock};
  std::vector<std::string> fired;

  // Returns the id so tests can kill the timer later.
  TimerId record(std::chrono::milliseconds interval, std::string name) {
    return service.setTimer(interval, [this, name] { fired.push_back(name); });
  }
};

TEST_F(Timers, FiresWhenDueAndThenPeriodically) {
  record(2000ms, "t");
  // One millisecond short of the 2000ms due time, so nothing may fire yet.
  clock->advance(1999ms);
  service.runDue();
  EXPECT_TRUE(fired.empty());
  clock->advance(1ms);
  service.runDue();
  EXPECT_EQ(fired.size(), 1u);
  service.runDue();  // not due again until another interval has passed
  EXPECT_EQ(fired.size(), 1u);
  clock->advance(2000ms);
  service.runDue();
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(Timers, LatePumpFiresOnceAndCountsFromThen) {
  record(100ms, "t");
  // Ten intervals have passed, but the pump fires the timer once and the next due time is 1000 +
  // 100 = 1100ms rather than 200ms.
  clock->advance(1000ms);
  service.runDue();
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(service.nextDue(), 1100ms);
}

TEST_F(Timers, EarliestFiresFirst) {
  // Set first but due later; at 500ms both are due and the 100ms timer runs first.
  record(300ms, "late");
  record(100ms, "early");
  clock->advance(500ms);
  service.runDue();
  EXPECT_EQ(fired, (std::vector<std::string>{"early", "late"}));
}

TEST_F(Timers, KilledBeforeDueNeverFires) {
  const TimerId id = record(100ms, "t");
  EXPECT_TRUE(service.killTimer(id));
  // A second kill of the same id reports false.
  EXPECT_FALSE(service.killTimer(id));
  clock->advance(1000ms);
  service.runDue();
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(service.activeCount(), 0u);
  EXPECT_FALSE(service.nextDue());
}

TEST_F(Timers, KilledInsideItsOwnCallback) {
  TimerId id = 0;
  bool killed = false;
  id = service.setTimer(100ms, [&] {
    fired.push_back("t");
    // Killing itself while running: the second pump at 200ms finds nothing to fire.
    killed = service.killTimer(id);
  });
  clock->advance(100ms);
  service.runDue();
  clock->advance(100ms);
  service.runDue();
  EXPECT_TRUE(killed);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(service.activeCount(), 0u);
}

TEST_F(Timers, CallbackKillsAnotherDueTimer) {
  TimerId second = 0;
  service.setTimer(100ms, [&] {
    fired.push_back("first");
    service.killTimer(second);
  });
  // Both are due by 300ms; "first" is due earlier, runs first and kills "second" before its turn
  // comes.
  second = record(200ms, "second");
  clock->advance(300ms);
  service.runDue();
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST_F(Timers, TimerSetInsideACallbackWaitsForTheNextPump) {
  service.setTimer(100ms, [&] {
    // The 0ms timer is due at once, but the pump that is running does not pick it up.
    if (fired.empty()) record(0ms, "inner");
    fired.push_back("outer");
  });
  clock->advance(100ms);
  service.runDue();
  EXPECT_EQ(fired, std::vector<std::string>{"outer"});
  service.runDue();
  EXPECT_EQ(fired, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(Timers, ScheduleListenerHearsSetsAndKills) {
  int changes = 0;
  service.setScheduleListener([&] { ++changes; });
  const TimerId id = record(100ms, "t");
  service.killTimer(id);
  // Both the set and the first kill count as changes; the second kill changes nothing, so the
  // count is 2.
  service.killTimer(id);  // nothing changed
  EXPECT_EQ(changes, 2);
}

TEST(TimerServiceSlot, InstalledServiceIsTheProcessService) {
  auto clock = std::make_shared<FakeClock>();
  auto service = std::make_shared<TimerService>(clock);
  kesto::services::setTimerService(service);
  EXPECT_EQ(&kesto::services::timers(), service.get());
  // After resetting to null, timers() hands out some other service.
  kesto::services::setTimerService(nullptr);
  EXPECT_NE(&kesto::services::timers(), service.get());
}

// A wait on the fake clock: what is there is taken at once; with waits passing, silence moves
// the clock by the whole wait; the clock never moves for what came.
TEST_F(Timers, AFakeClocksWaitTakesWhatCameAndLetsSilencePassOnIt) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  clock->setWaitsPass(true);
  // Nothing written yet: with waits passing, the clock moves by the full 5000ms and the wait
  // returns -1.
  EXPECT_EQ(clock->waitReadable(ends[0], 5000ms), -1);
  EXPECT_EQ(clock->now(), 5000ms);
  ASSERT_EQ(::write(ends[1], "x", 1), 1);
  // The byte is never read, so the pipe stays readable for the next wait too.
  EXPECT_EQ(clock->waitReadable(ends[0], 5000ms), 1);
  clock->setWaitsPass(false);
  EXPECT_EQ(clock->waitReadable(ends[0], 5000ms), 1);
  EXPECT_EQ(clock->now(), 5000ms);
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(ServerAnswerWait, IsSetAndZeroGoesBackToTheDefault) {
  const auto standard = kesto::services::serverAnswerWait();
  EXPECT_GT(standard, 0ms);
  kesto::services::setServerAnswerWait(3000ms);
  EXPECT_EQ(kesto::services::serverAnswerWait(), 3000ms);
  // Zero is not kept as a wait; it restores the value read before.
  kesto::services::setServerAnswerWait(0ms);
  EXPECT_EQ(kesto::services::serverAnswerWait(), standard);
}
