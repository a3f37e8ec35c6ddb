#include "QtTestApplication.h"

#include <QApplication>

#include <cerrno>

namespace kesto::testing {

void ensureQtTestApplication() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  // The binary's own name, kept by the C library for the life of the process.
  static char* argv[] = {program_invocation_short_name, nullptr};
  // Never destroyed: Qt's own exit handlers still use it.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

}  // namespace kesto::testing

// fontconfig keeps caches for the life of the process; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libfreetype\n"; }
