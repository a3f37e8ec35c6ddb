// An end in time for waits that span several steps (connect, handshake, login; a reply in
// slices): each step gets what is left, so together they wait no longer than the limit.
#pragma once

#include "Transport.h"

#include <chrono>

namespace kesto::odbc {

using Clock = std::chrono::steady_clock;

class Deadline {
 public:
  Deadline(Timeout limit, Clock::time_point now)
      : unlimited_(limit.unlimited), end_(now + std::chrono::milliseconds(limit.unlimited ? 0 : limit.ms)) {}
  explicit Deadline(Timeout limit) : Deadline(limit, Clock::now()) {}

  bool passed(Clock::time_point now = Clock::now()) const { return !unlimited_ && now >= end_; }

  // The limit of the next step: none without a deadline, 0 ms once it has passed.
  Timeout left(Clock::time_point now = Clock::now()) const {
    if (unlimited_) return Timeout::none();
    return Timeout::ofMilliseconds(now >= end_ ? 0 : static_cast<std::uint64_t>(millisecondsLeft(now)));
  }

  // Milliseconds of the next wait: what is left, at most `most` (also without a deadline).
  int slice(int most, Clock::time_point now = Clock::now()) const {
    if (unlimited_) return most;
    const auto left = millisecondsLeft(now);
    return static_cast<int>(left < 0 ? 0 : left > most ? most : left);
  }

 private:
  long long millisecondsLeft(Clock::time_point now) const {
    return std::chrono::ceil<std::chrono::milliseconds>(end_ - now).count();
  }

  bool unlimited_;
  Clock::time_point end_;
};

}  // namespace kesto::odbc
