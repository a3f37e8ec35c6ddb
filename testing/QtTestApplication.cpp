#include "QtTestApplication.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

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

void whenModalShows(std::function<void(QWidget& modal)> act) {
  QTimer::singleShot(0, [act = std::move(act)]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return whenModalShows(std::move(act));
    act(*modal);
  });
}

ModalGuard::ModalGuard(std::chrono::milliseconds limit) : timer_(std::make_unique<QTimer>()) {
  timer_->setSingleShot(true);
  QObject::connect(timer_.get(), &QTimer::timeout, [fired = fired_] {
    *fired = true;
    while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  timer_->start(limit);
}

ModalGuard::~ModalGuard() = default;

}  // namespace kesto::testing

// fontconfig keeps caches for the life of the process; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libfreetype\n"; }
