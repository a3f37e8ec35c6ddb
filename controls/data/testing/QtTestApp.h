// The one Qt application the controls' tests share (offscreen unless a platform is chosen).
#pragma once

#include <QtTestApplication.h>

namespace kesto::controls::testing {
inline void ensureQtApplication() { kesto::testing::ensureQtTestApplication(); }
}
