// The shelf-label tests' main window: logged in on "SCHILD" against the demo server, with
// the editor, a queue filled as a user fills it, and the boxes shown since the start-up.
// The layout tests draw a record of their own on a preview of their own.
#pragma once

#include "MainWindowFixture.h"

#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/regalbeschriftung_layout/Regalbeschriftung.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/warteschlange/Warteschlange.h>
#include <vovida/regalbeschriftung/frmRegalBesch.h>

#include <QLineEdit>
#include <QStringList>

#include <activex/VSPrinter.h>

#include <string>
#include <vector>

namespace vovida::test {

class ShelfLabelTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    RegalschildEinrichten();
    logIn("SCHILD");
    boxesBefore = boxes->shown().size();
  }
  frmRegalBesch& editor() { return FormHolen<frmRegalBesch>(); }
  // Stores each article as the editor does, with its own description and a price.
  void enqueue(const QStringList& numbers) {
    frmRegalBesch& e = editor();
    for (const QString& nr : numbers) {
      e.setArtNrText(nr);
      e.Bez1->setText(QStringLiteral("Artikel ") + nr);
      e.PreisEUR->setText(QStringLiteral("12,50"));
      e.Uebernehmen_Click();
    }
  }
  // The demo articles 100001 and on.
  static QStringList numbers(int count) {
    QStringList n;
    for (int i = 1; i <= count; ++i) n << QString::number(100000 + i);
    return n;
  }
  void enqueue(int count) { enqueue(numbers(count)); }
  // The EAN the server gives for the article.
  static QString eanFromServer(const QString& nr) {
    Serverarbeit arbeit;
    ServerObjekt windows(KlasseOeffnen(QStringLiteral("FRX.Windows")));
    return alsText(windows->call("EANNr", alsVariant(kestoapi().Firma), alsVariant(nr)));
  }
  std::vector<kesto::services::MessageBoxRequest> newBoxes() const {
    const auto all = boxes->shown();
    return {all.begin() + static_cast<std::ptrdiff_t>(boxesBefore), all.end()};
  }
  std::vector<std::string> newBoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : newBoxes()) texts.push_back(b.text);
    return texts;
  }
  std::size_t boxesBefore = 0;
};

// The layout alone: a record with the demo's values and a preview that no window shows.
class Regallayout : public ShelfLabelTest {
 protected:
  // As the editor opens (170 x 50 mm, the green mark, the "Aktion" headline), the main
  // window as it stands after the login, and one label per article from its queue entry,
  // with the demo firm's bar code.
  Regalschilddaten labelData(const QStringList& artikel) const {
    Regalschilddaten d;
    d.breite = mm(170);
    d.hoehe = mm(50);
    d.umfeld = SchildumfeldLesen();
    for (const QString& nr : artikel) {
      d.schilder.push_back(SchildtexteLesen(nr, d.umfeld.waehrungen));
      d.strichcodes.push_back(StrichcodeLesen(nr));
    }
    return d;
  }
  // Queue entries as enqueue() has the editor store them, and the record of those labels.
  Regalschilddaten queued(const QStringList& artikel) const {
    for (const QString& nr : artikel) {
      WarteschlangeSchreiben(nr, kBezeichnung1, QStringLiteral("Artikel ") + nr);
      WarteschlangeSchreiben(nr, kPreis, QStringLiteral("12,50"));
      WarteschlangeSchreiben(nr, kUeberschrift, QStringLiteral("AKTION!"));
    }
    return labelData(artikel);
  }
  Regalschilddaten queued(int count) const { return queued(numbers(count)); }
  void draw(const Regalschilddaten& d) { RegalschilderDrucken(d, vp).fehlerWerfen(); }

  kesto::activex::VSPrinter vp;
};

}  // namespace vovida::test
