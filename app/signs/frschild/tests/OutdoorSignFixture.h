// The outdoor-sign tests' main window: logged in on a fixed day, for the layout alone or with
// the editor.
#pragma once

#include "QueueEditors.h"

#include <vovida/windows/FMStart.h>
#include <vovida/frschild/FrSchildEditor.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/frschild/frmFrSchild.h>

#include <QLineEdit>

#include <services/Today.h>

namespace vovida::test {

// Logged in on "FRSCHILD" on a fixed day, the kind not registered: the font table and the
// price fonts a layout drawn from a record needs, and no editor.
class OutdoorSignDayTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    kesto::services::setTodayPort(
        std::make_shared<kesto::services::FixedToday>(kesto::services::Date{2026, 12, 10}));
    logIn("FRSCHILD");
  }
  void TearDown() override {
    kesto::services::setTodayPort(nullptr);
    MainWindowTest::TearDown();
  }
};

class OutdoorSignTest : public OutdoorSignDayTest {
 protected:
  void SetUp() override {
    frSchildGlobaleZuruecksetzen();
    OutdoorSignDayTest::SetUp();
    FrSchildEinrichten();
  }
  void TearDown() override {
    frSchildGlobaleZuruecksetzen();
    OutdoorSignDayTest::TearDown();
  }
  frmFrSchild& editor() { return FormHolen<frmFrSchild>(); }
  void storeEntry(const QString& nr, const QString& bez1) {
    editor().setArtNrText(nr);
    editor().Bez1->setText(bez1);
    editor().Uebernehmen_Click();
  }
  // The preview as the main window draws it, through the kind's registration.
  void draw() { SchildartDiensteZu(QStringLiteral("FRSCHILD"))->zeichnen(start().VSPrinter1).fehlerWerfen(); }
};

}  // namespace vovida::test
