// Reads what every sign layout takes from outside its own editor, as a run starts.
#pragma once

#include <vovida/render/Schildumfeld.h>

namespace vovida {

// The main window's switches, the price window and the program's globals as they stand.
Schildumfeld SchildumfeldLesen();
// The price fonts as the start-up has read them.
Preisschriften PreisschriftenLesen();

}  // namespace vovida
