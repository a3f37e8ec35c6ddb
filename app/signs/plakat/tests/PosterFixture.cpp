/*
 * Shared steps for the poster tests. setUpPosters fixes today's date, stores the company,
 * registers the poster kinds and logs in, and TearDown removes the fixed date again. storeEntry
 * and article drive the editor the way a user does. posterData builds a record without any window,
 * and draw renders a record on the main window's preview.
 */
#include "PosterFixture.h"

#include <vovida/plakat/PlakatEditor.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/text/NumberText.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/warteschlange/Warteschlange.h>

#include <QComboBox>
#include <QLineEdit>

#include <registry/Settings.h>
#include <services/Today.h>

namespace vovida::test {

void PosterTest::TearDown() {
  // Clears the fixed date before the base teardown, so it cannot carry over into later tests.
  kesto::services::setTodayPort(nullptr);
  MainWindowTest::TearDown();
}

void PosterTest::setUpPosters(const char* startKind, const char* company) {
  kesto::services::setTodayPort(
      std::make_shared<kesto::services::FixedToday>(kesto::services::Date{2026, 12, 11}));
  // The company is written before the poster kinds are registered and the login runs.
  kesto::registry::SaveSetting("Kesto Login", "Login", "Firma", company);
  PlakatEinrichten();
  logIn(startKind);
}

void PosterTest::storeEntry(const QString& nr, const QString& bez1, const QString& price) {
  frmPlakat& e = editor();
  e.setArtNrText(nr);
  e.Bez1->setText(bez1);
  // Hauptpreisfeld is the editor's own main price field, whichever field that is for the kind.
  e.Hauptpreisfeld().setText(price);
  e.Uebernehmen_Click();
}

std::span<const kesto::activex::Page> PosterTest::pages() { return start().VSPrinter1.pages(); }

double PosterTest::fontSize(int slot) const { return *Schriftdefinitionen().schrift(slot).groesse; }

Plakatdaten PosterTest::posterData(const char* startKind, std::vector<Schildtexte> schilder) {
  Plakatdaten d;
  d.plakatart = QString::fromLatin1(startKind);
  d.schilder = std::move(schilder);
  // Both pictures get their own size and colour, so they differ from each other and from the
  // editor's.
  d.schildBild = QImage(120, 40, QImage::Format_RGB32);
  d.schildBild.fill(Qt::darkGreen);
  d.tamselBild = QImage(60, 10, QImage::Format_RGB32);
  d.tamselBild.fill(Qt::darkBlue);
  d.unterrand = Plakatunterrand();
  d.umfeld = SchildumfeldLesen();
  d.umfeld.personalName = QStringLiteral("Jörg Weiß");
  return d;
}

Schildtexte PosterTest::article(const char* nr) {
  frmPlakat& e = editor();
  e.setArtNrText(QString::fromLatin1(nr));
  // Read_Click loads the article from the server into the fields, and Felder returns them as
  // texts.
  e.Read_Click();
  return e.Felder();
}

void PosterTest::draw(const Plakatdaten& d) { PlakatZeichnen(d, start().VSPrinter1).fehlerWerfen(); }

}  // namespace vovida::test
