/*
 * Holds the one process-wide Startglobale and an optional callback that shows the start status.
 * Both are function-local statics, so they are created on first use.
 */
#include <vovida/base/Startglobale.h>

#include <utility>

namespace vovida {

namespace {

std::function<void(const QString&)>& anzeige() {
  static std::function<void(const QString&)> a;
  return a;
}

}  // namespace

Startglobale& startglobale() {
  static Startglobale g;
  return g;
}

// Resets by assigning a default-constructed value.
void startglobaleZuruecksetzen() { startglobale() = Startglobale{}; }

void StartstatusZeigen(const QString& text) {
  // With no display installed, the status text is dropped.
  if (anzeige()) anzeige()(text);
}

void setStartstatusAnzeige(std::function<void(const QString&)> a) { anzeige() = std::move(a); }

}  // namespace vovida
