/*
 * Decides from given time points when each session may give up its place, and picks one session
 * from a list; chooseGiver asks mayGiveWayAt for each session in one pass.
 */
#include "net/GiveWay.h"

#include <algorithm>

namespace kesto::server::net {

using Clock = GiveWayRule::Clock;

Clock::time_point mayGiveWayAt(const GiveWayRule& rule, const SessionStanding& session) {
  if (session.holdsWork || rule.used <= Clock::duration::zero()) return Clock::time_point::max();
  // Never later for a session that has run nothing than for one that has.
  const auto idle = session.usedSinceLogin ? rule.used : std::min(rule.unused, rule.used);
  return session.lastActive + idle;
}

GiveWayChoice chooseGiver(const GiveWayRule& rule, std::span<const SessionStanding> sessions,
                          Clock::time_point now) {
  GiveWayChoice choice;
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const SessionStanding& s = sessions[i];
    const auto at = mayGiveWayAt(rule, s);
    if (at > now) {
      choice.lookAgain = std::min(choice.lookAgain, at);
      continue;
    }
    if (!choice.session) {
      choice.session = i;
      continue;
    }
    const SessionStanding& best = sessions[*choice.session];
    // A session that ran nothing wins over one that did; between equals the earlier lastActive
    // wins, and ties keep the lower index.
    if (s.usedSinceLogin != best.usedSinceLogin ? !s.usedSinceLogin : s.lastActive < best.lastActive)
      choice.session = i;
  }
  if (choice.session) choice.lookAgain = Clock::time_point::max();
  return choice;
}

}  // namespace kesto::server::net
