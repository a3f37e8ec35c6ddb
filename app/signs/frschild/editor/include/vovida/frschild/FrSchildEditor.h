// The outdoor signs' editor side: the reader of the record and the registration with the
// main window.
#pragma once

#include <vovida/frschild_layout/FrSchild.h>

namespace vovida {

// The record as the editor (loaded when it is not), the main window and the price
// window stand.
FrSchilddaten FrSchilddatenLesen();

// Registers the editor and the layout for the sign kind "FRSCHILD".
void FrSchildEinrichten();

}  // namespace vovida
