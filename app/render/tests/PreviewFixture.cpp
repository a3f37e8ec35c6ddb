/*
 * Sets up the shared preview fixture: each test gets the Qt test application, an emptied font
 * table, reset start globals and an open document, and teardown empties the table and globals
 * again. The font table is one function-local static, so all callers share it across tests.
 */
#include "PreviewFixture.h"

#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/base/Startglobale.h>

#include <QtTestApplication.h>

void PreviewTest::SetUp() {
  kesto::testing::ensureQtTestApplication();
  Schriftdefinitionen().leeren();
  vovida::startglobaleZuruecksetzen();
  vp.StartDoc();
}

void PreviewTest::TearDown() {
  Schriftdefinitionen().leeren();
  vovida::startglobaleZuruecksetzen();
}

void PreviewTest::setSlot(int slot, std::initializer_list<const char*> fields) {
  int field = 0;
  // Fields are numbered from 0 in list order; fields past the list keep what they held, which
  // after SetUp is empty.
  for (const char* text : fields) Schriftdefinitionen().setzen(slot, field++, QString::fromUtf8(text));
}

vovida::Schrifttabelle& Schriftdefinitionen() {
  static vovida::Schrifttabelle tabelle;
  return tabelle;
}

TextSize textSize(const QString& text, double size, const char* font, bool bold) {
  const auto e = kesto::activex::measureText({font, size, bold}, text.toStdString());
  return {e.width.mm(), e.height.mm()};
}
