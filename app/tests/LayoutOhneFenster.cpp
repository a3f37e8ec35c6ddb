// Compiled with a layout library's include path, where it must stop at the window header:
// a layout draws from its record and cannot reach a window.
#include "Schildumfeld.h"
#include "Zeichnen.h"

#include "FMStart.h"
