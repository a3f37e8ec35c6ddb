// The headline an editor's standard-headline options choose.
#pragma once

#include "Ueberschriftslot.h"

#include <QRadioButton>

#include <initializer_list>
#include <utility>

namespace vovida {

// The headline of the first option that is on; none on gives sonst.
inline Ueberschrift UeberschriftGewaehlt(std::initializer_list<std::pair<const QRadioButton*, Ueberschrift>> optionen,
                                         Ueberschrift sonst) {
  for (const auto& [option, art] : optionen)
    if (option->isChecked()) return art;
  return sonst;
}

}  // namespace vovida
