// The headline an editor's standard-headline options choose.
#pragma once

#include <vovida/render/Ueberschriftslot.h>

#include <QRadioButton>

#include <initializer_list>
#include <utility>

namespace vovida {

// The headline of the first option that is on; none on gives sonst.
inline Ueberschrift UeberschriftGewaehlt(
    std::initializer_list<std::pair<const QRadioButton*, Ueberschrift>> optionen, Ueberschrift sonst) {
  for (const auto& [option, art] : optionen)
    if (option->isChecked()) return art;
  return sonst;
}

// The five options of the poster and tile-sign editors, "Preise" first and when none is on.
template <class Editor>
Ueberschrift UeberschriftDerOptionen(const Editor& e) {
  return UeberschriftGewaehlt({{e.RadioPreise, Ueberschrift::Preise},
                               {e.RadionBestellung, Ueberschrift::Bestellung},
                               {e.RadioAktion, Ueberschrift::Aktion},
                               {e.RadioRest, Ueberschrift::Rest},
                               {e.RadioWerbung, Ueberschrift::Werbung}},
                              Ueberschrift::Preise);
}

}  // namespace vovida
