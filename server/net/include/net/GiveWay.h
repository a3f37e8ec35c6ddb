// Which session gives its place to a login that finds every place held. Sessions give way in
// the order of what it costs the people behind them: one that has run no request since its
// login loses nothing and goes after a short idle; one that has run requests belongs to
// someone who may be pausing between calls and goes only after a pause longer than a
// person's; one that holds work (an open transaction, an unsaved change, a stream) never.
// Decided from the time points given, so that a test can drive the clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>

namespace kesto::server::net {

struct GiveWayRule {
  using Clock = std::chrono::steady_clock;
  // A session that has run no request since its login gives way after this idle.
  Clock::duration unused = std::chrono::seconds(2);
  // A session that has run requests gives way after this idle; 0: no session gives way.
  Clock::duration used = std::chrono::seconds(60);
};

// A session as the rule sees it, between its requests.
struct SessionStanding {
  GiveWayRule::Clock::time_point lastActive{};
  bool usedSinceLogin = false;
  bool holdsWork = false;
};

// When the session may give its place: time_point::max() when never.
GiveWayRule::Clock::time_point mayGiveWayAt(const GiveWayRule& rule, const SessionStanding& session);

struct GiveWayChoice {
  // The session that gives way now, by its index; none when no session may yet.
  std::optional<std::size_t> session;
  // When none may yet: when the first of them may (time_point::max() when never).
  GiveWayRule::Clock::time_point lookAgain = GiveWayRule::Clock::time_point::max();
};

// The session that gives way at `now`: of those that may, one that has run no request
// before one that has, then the longest idle.
GiveWayChoice chooseGiver(const GiveWayRule& rule, std::span<const SessionStanding> sessions,
                          GiveWayRule::Clock::time_point now);

}  // namespace kesto::server::net
