#include "PreviewFixture.h"

#include "Schriftdefinitionen.h"
#include "Startglobale.h"

#include <QApplication>

void ensureGuiApp() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "render_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own exit handlers still use it.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

void PreviewTest::SetUp() {
  ensureGuiApp();
  vovida::Schriftdefinitionen().leeren();
  vovida::startglobaleZuruecksetzen();
  vp.StartDoc();
}

void PreviewTest::TearDown() {
  vovida::Schriftdefinitionen().leeren();
  vovida::startglobaleZuruecksetzen();
}

void PreviewTest::setSlot(int slot, std::initializer_list<const char*> fields) {
  int field = 0;
  for (const char* text : fields) vovida::Schriftdefinitionen().setzen(slot, field++, QString::fromUtf8(text));
}

TextSize textSize(const QString& text, double size, const char* font, bool bold) {
  const auto e = kesto::activex::measureText({font, size, bold}, text.toStdString());
  return {e.width.mm(), e.height.mm()};
}

// fontconfig keeps caches for the life of the process; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libfreetype\n";
}
