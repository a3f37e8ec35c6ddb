// The shelf-label tests' main window: logged in on "SCHILD" against the demo server, with
// the editor, a queue filled as a user fills it, and the boxes shown since the start-up.
// The layout tests draw a record of their own on a preview of their own.
#pragma once

#include "Hauptfenster.h"

#include "Fensterliste.h"
#include "Kestoapi.h"
#include "Regalbeschriftung.h"
#include "ServerZugriff.h"
#include "Warteschlange.h"
#include "frmRegalBesch.h"

#include <QLineEdit>
#include <QStringList>

#include <activex/VSPrinter.h>

#include <string>
#include <vector>

namespace vovida::test {

class Regalumgebung : public Hauptfenster {
 protected:
  void SetUp() override {
    Hauptfenster::SetUp();
    RegalschildEinrichten();
    anmelden("SCHILD");
    boxenVorher = boxen->shown().size();
  }
  frmRegalBesch& editor() { return FormHolen<frmRegalBesch>(); }
  // Stores each article as the editor does, with its own description and a price.
  void einreihen(const QStringList& nummern) {
    frmRegalBesch& e = editor();
    for (const QString& nr : nummern) {
      e.setArtNrText(nr);
      e.Bez1->setText(QStringLiteral("Artikel ") + nr);
      e.PreisEUR->setText(QStringLiteral("12,50"));
      e.Uebernehmen_Click();
    }
  }
  // The demo articles 100001 and on.
  static QStringList nummern(int anzahl) {
    QStringList n;
    for (int i = 1; i <= anzahl; ++i) n << QString::number(100000 + i);
    return n;
  }
  void einreihen(int anzahl) { einreihen(nummern(anzahl)); }
  // The EAN the server gives for the article.
  static QString eanVomServer(const QString& nr) {
    Serverarbeit arbeit;
    ServerObjekt windows(KlasseOeffnen(QStringLiteral("FRX.Windows")));
    return alsText(windows->call("EANNr", alsVariant(kestoapi().Firma), alsVariant(nr)));
  }
  std::vector<kesto::services::MessageBoxRequest> neueBoxen() const {
    const auto alle = boxen->shown();
    return {alle.begin() + static_cast<std::ptrdiff_t>(boxenVorher), alle.end()};
  }
  std::vector<std::string> neueBoxtexte() const {
    std::vector<std::string> texte;
    for (const auto& b : neueBoxen()) texte.push_back(b.text);
    return texte;
  }
  std::size_t boxenVorher = 0;
};

// The layout alone: a record with the demo's values and a preview that no window shows.
class Regallayout : public Regalumgebung {
 protected:
  // As the editor opens (170 x 50 mm, the green mark, the "Aktion" headline) for the demo
  // firm, the main window as it stands after the login, and one label per article from
  // its queue entry.
  Regalschilddaten daten(const QStringList& artikel) const {
    Regalschilddaten d;
    d.B = QStringLiteral("170");
    d.H = QStringLiteral("50");
    d.firma = kestoapi().Firma;
    d.umfeld = SchildumfeldLesen();
    for (const QString& nr : artikel) d.schilder.push_back(SchildtexteLesen(nr, d.umfeld.waehrungen));
    return d;
  }
  // Queue entries as einreihen() has the editor store them, and the record of those labels.
  Regalschilddaten eingereiht(const QStringList& artikel) const {
    for (const QString& nr : artikel) {
      WarteschlangeSchreiben(nr, kBezeichnung1, QStringLiteral("Artikel ") + nr);
      WarteschlangeSchreiben(nr, kPreis, QStringLiteral("12,50"));
      WarteschlangeSchreiben(nr, kUeberschrift, QStringLiteral("AKTION!"));
    }
    return daten(artikel);
  }
  Regalschilddaten eingereiht(int anzahl) const { return eingereiht(nummern(anzahl)); }
  void drucken(const Regalschilddaten& d) { RegalschilderDrucken(d, vp); }

  kesto::activex::VSPrinter vp;
};

}  // namespace vovida::test
