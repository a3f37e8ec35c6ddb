// The badges' editor side: the reader of the record and the registration with the main
// window.
#pragma once

#include <vovida/personalschild_layout/Personalschild.h>

namespace vovida {

// The editor (loaded when it is not), the start cell, the logo and its proportion and
// the main window's switches, as they stand.
Personalschilddaten PersonalschilddatenLesen();

// Registers the editor, the layout and the start cell for the sign kind "PERS".
void PersonalschildEinrichten();

}  // namespace vovida
