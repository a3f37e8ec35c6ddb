// The poster kinds' editor side: the reader of the poster record and the registration
// with the main window.
#pragma once

#include <vovida/plakat_layout/Plakat.h>

namespace vovida {

// The record as the windows stand: the poster editor (a closed one loaded fresh), the main
// window, the price window and the program's globals.
Plakatdaten PlakatdatenLesen();
// The raise of the frame's bottom from the parameter "PLAKAT-H", read from the server.
Length Plakatunterrand();

// Registers the poster editor and layout for the four poster kinds.
void PlakatEinrichten();

}  // namespace vovida
