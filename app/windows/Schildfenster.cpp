/*
 * Keeps the window services of each sign code in one static map. Entering a code again replaces
 * its services, an unknown code gives nullptr, and SchildfensterLeeren empties the map.
 */
#include <vovida/windows/Schildfenster.h>

#include <map>
#include <utility>

namespace vovida {

namespace {

std::map<QString, Schildfenster>& tabelle() {
  static std::map<QString, Schildfenster> t;
  return t;
}

}  // namespace

void SchildfensterEintragen(const QString& code, Schildfenster fenster) {
  tabelle()[code] = std::move(fenster);
}

const Schildfenster* SchildfensterZu(const QString& code) {
  const auto it = tabelle().find(code);
  return it == tabelle().end() ? nullptr : &it->second;
}

void SchildfensterLeeren() { tabelle().clear(); }

}  // namespace vovida
