#include "Schilder.h"

#include "Aktion.h"
#include "AusfolgescheinEditor.h"
#include "Regalbeschriftung.h"
#include "PlakatEditor.h"
#include "PersonalschildEditor.h"
#include "FrSchildEditor.h"

namespace vovida {

void SchilderEinrichten() {
  // Each sign kind registers its editor and layout with the main window.
  AusfolgescheinEinrichten();
  RegalschildEinrichten();
  PlakatEinrichten();
  AktionEinrichten();
  PersonalschildEinrichten();
  FrSchildEinrichten();
}

}  // namespace vovida
