// Lengths on the page as the drawing routines take them: positions and sizes are handed
// over as `Length`, written mm(x) where a layout works in millimetres.
#pragma once

#include <activex/Length.h>

namespace vovida {

using kesto::activex::Length;
using kesto::activex::mm;

}  // namespace vovida
