// The slip's editor side: the reader of the record and the registration with the main
// window.
#pragma once

#include <vovida/ausfolgeschein_layout/Ausfolgeschein.h>

namespace vovida {

// The editor (loaded when it is not), the logo and its proportion and the main window's
// switches, as they stand.
Ausfolgescheindaten AusfolgescheindatenLesen();

// Registers the editor and the layout for the sign kind "AUSFOLGESCHEIN".
void AusfolgescheinEinrichten();

}  // namespace vovida
