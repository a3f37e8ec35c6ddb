/*
 * Drives a repeating timer from the services timer table that calls tick once per interval. Each
 * tick runs inside a Zeitgesteuert scope, so the work is counted as timer-driven while it runs.
 */
#include <vovida/base/Zeitgeber.h>

#include <vovida/base/ServerZugriff.h>

#include <utility>

namespace vovida {

Zeitgeber::Zeitgeber(std::chrono::milliseconds intervall, std::function<void()> tick)
    : intervall_(intervall), tick_(std::move(tick)) {}

Zeitgeber::~Zeitgeber() { setEnabled(false); }

void Zeitgeber::setEnabled(bool an) {
  // Any running timer is killed first, so calling setEnabled(true) twice never leaves two timers.
  if (id_ != 0) {
    kesto::services::timers().killTimer(id_);
    id_ = 0;
  }
  if (an)
    id_ = kesto::services::timers().setTimer(intervall_, [this] {
      Zeitgesteuert zeitgesteuert;
      tick_();
    });
}

}  // namespace vovida
