// The fields of a sign's texts as a message that stopped its print names them, and
// generated German texts for them.
#pragma once

#include "GermanText.h"
#include "SignCheck.h"
#include <vovida/render/Textsatz.h>
#include <vovida/warteschlange/Warteschlange.h>

#include <string>
#include <utility>
#include <vector>

namespace vovida::test {

inline std::vector<std::pair<std::string, std::string>> schildfelder(
    const std::vector<Schildtexte>& schilder) {
  std::vector<std::pair<std::string, std::string>> felder;
  for (const Schildtexte& t : schilder)
    for (const auto& [name, text] : {std::pair{"Bezeichnung 1", &t.bez1},
                                     {"Bezeichnung 2", &t.bez2},
                                     {"Bezeichnung 3", &t.bez3},
                                     {"Überschrift", &t.ueberschrift},
                                     {"Preisinfo", &t.info},
                                     {"Grundpreis", &t.grundpreis}})
      felder.emplace_back(name, text->toStdString());
  return felder;
}

// The descriptions, headline and info of t as German texts of up to the lengths given; for
// use inside a generated test.
inline void texteErzeugen(Schildtexte& t, std::size_t bezeichnung, std::size_t ueberschrift,
                          std::size_t info) {
  for (QString* b : {&t.bez1, &t.bez2, &t.bez3})
    *b = QString::fromStdString(*kesto::test::germanText(bezeichnung));
  t.ueberschrift = QString::fromStdString(*kesto::test::germanText(ueberschrift));
  t.info = QString::fromStdString(*kesto::test::germanText(info));
}

// Draws the signs inside a generated test: true when they are drawn; false when the run
// stopped with a message, which must name a field that holds text.
template <class Zeichnen>
bool gezeichnetOderBenannt(Zeichnen zeichnen, const std::vector<Schildtexte>& schilder) {
  try {
    zeichnen();
    return true;
  } catch (const Passfehler& e) {
    RC_ASSERT(kesto::test::namesFieldWithText(e.what(), schildfelder(schilder)));
    return false;
  }
}

}  // namespace vovida::test
