#include <vovida/signs/Schilder.h>

#include <vovida/aktion/Aktion.h>
#include <vovida/ausfolgeschein/AusfolgescheinEditor.h>
#include <vovida/regalbeschriftung_layout/Regalbeschriftung.h>
#include <vovida/plakat/PlakatEditor.h>
#include <vovida/personalschild/PersonalschildEditor.h>
#include <vovida/frschild/FrSchildEditor.h>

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
