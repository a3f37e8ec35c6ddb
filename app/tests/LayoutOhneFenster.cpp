// Compiled with a layout library's include path, where it must stop at the window header:
// a layout draws from its record and cannot reach a window.
#include <vovida/render/Schildumfeld.h>
#include <vovida/render/Zeichnen.h>

#include <vovida/windows/FMStart.h>
