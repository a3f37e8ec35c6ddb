// The one QApplication of a test binary (offscreen unless a platform is chosen).
#pragma once

namespace kesto::testing {

// Creates the application on first use; later calls do nothing.
void ensureQtTestApplication();

}  // namespace kesto::testing
