// The outdoor-sign editor in a logged-in main window, on a fixed day.
#pragma once

#include "QueueEditors.h"

#include "FMStart.h"
#include "FrSchild.h"
#include "Fensterliste.h"
#include "Schildarten.h"
#include "frmFrSchild.h"

#include <QLineEdit>

#include <services/Today.h>

namespace vovida::test {

class OutdoorSignTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    frSchildGlobaleZuruecksetzen();
    kesto::services::setTodayPort(
        std::make_shared<kesto::services::FixedToday>(kesto::services::Date{2026, 12, 10}));
    logIn("FRSCHILD");
    FrSchildEinrichten();
  }
  void TearDown() override {
    kesto::services::setTodayPort(nullptr);
    frSchildGlobaleZuruecksetzen();
    MainWindowTest::TearDown();
  }
  frmFrSchild& editor() { return FormHolen<frmFrSchild>(); }
  void storeEntry(const QString& nr, const QString& bez1) {
    editor().setArtNrText(nr);
    editor().Bez1->setText(bez1);
    editor().Uebernehmen_Click();
  }
  // The preview as the main window draws it, through the kind's registration.
  void draw() { SchildartDiensteZu(QStringLiteral("FRSCHILD"))->zeichnen(); }
};

}  // namespace vovida::test
