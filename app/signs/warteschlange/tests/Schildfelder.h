// The fields of a sign's texts as a message that stopped its print names them.
#pragma once

#include "Warteschlange.h"

#include <string>
#include <utility>
#include <vector>

namespace vovida::test {

inline std::vector<std::pair<std::string, std::string>> schildfelder(const std::vector<Schildtexte>& schilder) {
  std::vector<std::pair<std::string, std::string>> felder;
  for (const Schildtexte& t : schilder)
    for (const auto& [name, text] : {std::pair{"Bezeichnung 1", &t.bez1}, {"Bezeichnung 2", &t.bez2},
                                     {"Bezeichnung 3", &t.bez3}, {"Überschrift", &t.ueberschrift},
                                     {"Preisinfo", &t.info}, {"Grundpreis", &t.grundpreis}})
      felder.emplace_back(name, text->toStdString());
  return felder;
}

}  // namespace vovida::test
