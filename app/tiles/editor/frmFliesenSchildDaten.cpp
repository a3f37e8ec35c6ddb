// The records side of the tile-sign editor: loading tile data from the server or from the
// per-type memory, the article reads, the take-over into the records and showing them.
#include <vovida/tiles/frmFliesenSchild.h>

#include <vovida/windows/AOBStandard.h>
#include <vovida/tiles/Fliesenspeicher.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/text/NumberText.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/base/ResultSet.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/text/TextKonvertierung.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVector>

#include <services/MessageBox.h>

namespace vovida {

namespace {

// The fixed tile kinds that fill the kind and row-text lists whenever the data are not loaded from
// the server; the static list is built on the first call and shared after that.
const QStringList& festeArten() {
  static const QStringList arten{
      QStringLiteral("Wandfliese"),     QStringLiteral("Bodenfliese"), QStringLiteral("Bordüre"),
      QStringLiteral("Dekor"),          QStringLiteral("Bild"),        QStringLiteral("Einleger"),
      QStringLiteral("Boden"),          QStringLiteral("Unifliese"),   QStringLiteral("Stufen"),
      QStringLiteral("Stufen m. Nase"), QStringLiteral("Sockeleiste"), QStringLiteral("Listelle")};
  return arten;
}

// The step text that names the article whose tile data could not be opened; a failing server read
// reports it.
QString nichtAngelegt(const QString& nummer) {
  return QStringLiteral("Fliesendaten zu Artikel ") + nummer + QStringLiteral(" nicht angelegt");
}

// Called only once every sign row is taken, so the total is the row count plus the leftovers: with
// three numbers left over, it reads kUnterzeilen + 3.
void ZusatzartikelUebrigMelden(const QString& nr, const QStringList& uebrige) {
  const QString text = QStringLiteral(
                           "Artikel %1 hat %2 Zusatzartikel; ein Fliesenschild zeigt höchstens %3. "
                           "Übernommen sind die ersten %3, nicht übernommen: %4.")
                           .arg(nr)
                           .arg(kUnterzeilen + uebrige.size())
                           .arg(kUnterzeilen)
                           .arg(uebrige.join(QStringLiteral(", ")));
  kesto::services::messageBox(text.toStdString(), "Fliesendaten", MB_OK | MB_ICONINFORMATION);
}

void listeSetzen(QComboBox& liste, const QStringList& eintraege) {
  // Clearing a combo box also drops its edit text, so the typed text is kept here and put back
  // after the new entries.
  const QString bisher = liste.currentText();
  liste.clear();
  liste.addItems(eintraege);
  liste.setCurrentText(bisher);
}

}  // namespace

// Fills the records for the current main number in one of two ways: from the server for an
// automatic stock sign, or else from the per-type memory. A number of "0" or an empty one loads
// nothing.
void frmFliesenSchild::Fliesendatenladen() {
  const QString nr = ArtNr->currentText();
  if (nr == u"0" || nr.isEmpty()) return;
  Fliesendaten& d = fliesendaten();

  if (!d.istBestellung() && d.Automatik) {
    const QString firma = kestoapi().Firma;
    // schritt is moved on before each server step, so an error names the article or type that was
    // being read when it failed.
    QString schritt = nichtAngelegt(nr);
    QStringList uebrige;  // sub-articles beyond the sign's rows
    Serverarbeit arbeit;
    const bool geladen = serverFehlerAbfangen(
        [&] {
          // The seven properties are read while the server object is open and written to main
          // fields 1, 2, 5, 6, 7, 8 and 18, in that order.
          QString werte[7];
          {
            ServerObjekt flies(
                ObjektOeffnen(QStringLiteral("FRX.ArtFlies"), firma + QStringLiteral("||") + nr));
            const char* namen[] = {"Alias", "Sort", "ABRIEB", "VERFUEG", "GROESSE", "FROST", "REGAL"};
            for (int i = 0; i < 7; ++i) werte[i] = Eigenschaft(*flies, namen[i]);
          }
          const int felder[] = {1, 2, 5, 6, 7, 8, 18};
          for (int i = 0; i < 7; ++i) d.haupt(felder[i]) = werte[i];
          // The server gives the frost flag as a letter: "J" becomes "Ja", and any other value,
          // empty included, becomes "Nein".
          d.haupt(8) = werte[5] == u"J" ? QStringLiteral("Ja") : QStringLiteral("Nein");

          Fliesentype->clear();
          {
            ResultSet typen(QStringLiteral("FRX.ArtFliesTyp"), QStringLiteral("FliesenTypen"));
            typen.Execute(FirmaParameter({nr}));
            while (typen.Next()) {
              schritt = QStringLiteral("Fliesentype nicht bekannt bitte anlegen! ") + typen.GetData(1);
              ServerObjekt typ(ObjektOeffnen(QStringLiteral("FRX.ParFlies"),
                                             firma + QStringLiteral("||") + typen.GetData(2)));
              Fliesentype->addItem(Anzeigeform(*typ, "typbez", "TypBezlogicaltoodbc"));
            }
          }
          // The box shows the record's type when the fields are shown: the article's first.
          d.haupt(3) = Fliesentype->count() > 0 ? Fliesentype->itemText(0) : QString();

          ResultSet zusatz(QStringLiteral("FRX.ArtFliesZuord"), QStringLiteral("ZusatzArtikel"));
          zusatz.Execute(FirmaParameter({nr}));
          // Counts the rows taken; once it reaches kUnterzeilen, later sub-articles are only
          // collected for the message and no longer read.
          int zeile = 0;
          while (zusatz.Next()) {
            const QString unterNr = zusatz.GetData(2);
            // The rows taken stay; what lies beyond the sign's rows is named afterwards.
            if (zeile == kUnterzeilen) {
              uebrige << unterNr;
              continue;
            }
            ++zeile;
            schritt = nichtAngelegt(unterNr);
            {
              ServerObjekt flies(
                  ObjektOeffnen(QStringLiteral("FRX.ArtFlies"), firma + QStringLiteral("||") + unterNr));
              ServerObjekt klasse(KlasseOeffnen(QStringLiteral("FRX.ArtFlies")));
              const QString art = alsText(klasse->call("FlTypeName", alsVariant(firma), alsVariant(unterNr)));
              const QString alias = Eigenschaft(*flies, "Alias");
              d.unter(zeile, 1) = unterNr;
              d.unter(zeile, 2) = art;
              d.unter(zeile, 3) = alias;
              // Field 10 at "0" marks a row with no figures of its own, so UnterartikelLesen fills
              // its packing fields and unit from the article.
              d.unter(zeile, 10) = QStringLiteral("0");
              // Unchecked before the read, because UnterartikelLesen returns at once while the
              // own-figures box is checked.
              DInfo->setChecked(false);
            }
            UnterartikelLesen(zeile, d.unter(zeile, 1));
          }
          return true;
        },
        [&](const ServerFehler& fehler) {
          ZugriffsfehlerMelden(fehler, schritt);
          return false;
        });
    // The leftovers are reported only when the whole load got through; after a server error only
    // that error is shown.
    if (geladen && !uebrige.isEmpty()) ZusatzartikelUebrigMelden(nr, uebrige);
    return;
  }

  listeSetzen(*Fliesentype, festeArten());
  listeSetzen(*ZeilenText, festeArten());
  const QString& typ = d.Fliesentyp;
  auto lesen = [&](const char* schluessel, const QString& vorgabe = QString()) {
    return FliesenLesen(typ, nr, QString::fromUtf8(schluessel), vorgabe);
  };
  d.haupt(1) = lesen("Alias");
  d.haupt(2) = lesen("Sortierung");
  d.haupt(3) = lesen("Fliesetype");
  d.haupt(5) = lesen("Abriebgruppe");
  // Availability falls back to "Lagernd"; an order sign reads it again below with the order
  // default, and that second value wins.
  d.haupt(6) = lesen("Verfügbarkeit", QStringLiteral("Lagernd"));
  d.haupt(7) = lesen("Größe");
  d.haupt(8) = lesen("frostsicher");
  d.haupt(18) = lesen("Regalnummer");
  if (d.istBestellung()) {
    d.haupt(9) = lesen("TamselArtNr");
    d.haupt(12) = lesen("Per");
    d.haupt(6) = lesen("Verfügbarkeit", kBestellung);
    d.haupt(14) = lesen("VKE");
    d.haupt(15) = lesen("VPI");
    d.haupt(16) = lesen("VRM");
    d.haupt(17) = lesen("VPM");
  }
  // The rows are split from one "|"-joined memory entry each. Since the loop runs downward, the
  // own-figures box ends with row 1's state.
  for (int zeile = kUnterzeilen; zeile >= 1; --zeile) {
    const QString pos = FliesenLesen(typ, nr, PosSchluessel(zeile));
    auto teil = [&](int n) { return TeilString(pos, QStringLiteral("|"), n); };
    d.unter(zeile, 1) = teil(1);
    d.unter(zeile, 2) = teil(2);
    d.unter(zeile, 3) = teil(3);
    d.unter(zeile, 10) = teil(6);
    // Part 6 gives the own-figures flag. Any value other than "0", an empty one too, checks the
    // box and takes the unit from part 5, and the later read of the article is skipped. With "0"
    // the row takes its barcode from part 4 instead.
    if (d.unter(zeile, 10) != u"0") {
      DInfo->setChecked(true);
      d.unter(zeile, 4) = teil(5);
    } else {
      d.unter(zeile, 9) = teil(4);
      DInfo->setChecked(false);
    }
    // Packing fields 11 to 14 come from parts 7 to 10: field 11 reads part 7.
    for (int f = 11; f <= 14; ++f) d.unter(zeile, f) = teil(f - 4);
    d.unter(zeile, 16) = teil(11);
    // A row stored without part 11 shows its explanation, as if "1" had been stored.
    if (d.unter(zeile, 16).isEmpty()) d.unter(zeile, 16) = QStringLiteral("1");
    UnterartikelLesen(zeile, d.unter(zeile, 1));
  }
}

void frmFliesenSchild::HauptartikelLesen() {
  Fliesendaten& d = fliesendaten();
  if (!d.Lagerschild) return;
  Artikeldaten a;
  // An article read that ends in error leaves the sign's fields and hauptNr_ as they were.
  ArtikelLesen(ArtNr->currentText(), Hauptwaehrung(), a);
  if (a.Status == Artikelstatus::Fehler) return;
  HauptartikelUebernehmen(a);
}

void frmFliesenSchild::HauptartikelUebernehmen(const Artikeldaten& a) {
  Fliesendaten& d = fliesendaten();
  // From here on the records belong to this number, so hauptartikelVerlassen keeps them under it.
  hauptNr_ = ArtNr->currentText();
  Bez1->setText(a.Bez1);
  Bez2->setText(a.Bez2);
  d.haupt(11) = a.Verkaufspreis;
  d.haupt(12) = a.Einheit;
  d.haupt(9) = a.EAN;
  d.haupt(13) = a.KC;
  d.haupt(14) = a.VKE;
  d.haupt(15) = a.VPI;
  d.haupt(16) = a.VRM;
  d.haupt(17) = a.VPM;
  d.haupt(6) = a.ATYP;
  // In automatic mode the alias comes from the tile data, so the first description only fills it
  // by hand.
  if (!d.Automatik) d.haupt(1) = Bez1->text();
  // The database box of a stock sign holds the article's price; its change fills the
  // price boxes and with them the price the sign prints.
  if (!d.istBestellung()) PreisDB->setText(d.haupt(11));
  // The article type is reduced to the sign's two wordings by its first letter in any case: "l..."
  // gives "Lagernd", "b..." gives the order text, and any other value stays as the server gave it.
  if (!d.haupt(6).isEmpty()) {
    const QChar erster = d.haupt(6).front().toUpper();
    if (erster == u'L')
      d.haupt(6) = QStringLiteral("Lagernd");
    else if (erster == u'B')
      d.haupt(6) = kBestellung;
  }
}

void frmFliesenSchild::UnterartikelLesen(int zeile, const QString& nummer) {
  // A row with figures of its own keeps them, and a row without a number has no article to read.
  if (DInfo->isChecked() || nummer.isEmpty()) return;
  Artikeldaten a;
  ArtikelLesen(nummer, Hauptwaehrung(), a);
  if (a.Status == Artikelstatus::Fehler) return;
  Fliesendaten& d = fliesendaten();
  DBezeichnung->setText(a.Bez1);
  DBezeichnung2->setText(a.Bez2);
  d.unter(zeile, 6) = a.Verkaufspreis;
  d.unter(zeile, 9) = a.EAN;
  d.unter(zeile, 7) = a.KC;
  d.unter(zeile, 15) = a.ATYP;
  // Packing fields and unit are overwritten only for rows without figures of their own.
  if (Val(d.unter(zeile, 10)) == 0) {
    d.unter(zeile, 11) = a.VKE;
    d.unter(zeile, 12) = a.VPI;
    d.unter(zeile, 13) = a.VRM;
    d.unter(zeile, 14) = a.VPM;
    d.unter(zeile, 4) = a.Einheit;
  }
  if (!d.Automatik) DAlias->setText(DBezeichnung->text());
  // The row's price comes from the database price with dots turned into commas, so "12.5" is
  // formatted from "12,5".
  d.unter(zeile, 5) =
      PreisFormatieren(TextErsetzen(d.unter(zeile, 6), QStringLiteral("."), QStringLiteral(","), true));
  // Only the first letter of the article type is kept.
  d.unter(zeile, 15) = d.unter(zeile, 15).left(1);
}

// Returns a copy with the boxes applied and leaves the stored records untouched, so callers can
// use what is on screen without changing the records.
Fliesendaten frmFliesenSchild::Eintraege() const {
  Fliesendaten d = fliesendaten();
  eintraegeUebernehmen(d);
  return d;
}

void frmFliesenSchild::eintraegeUebernehmen(Fliesendaten& d) const {
  d.haupt(1) = Alias->text();
  d.haupt(2) = Sortierung->text();
  d.haupt(3) = Fliesentype->currentText();
  // Main field 4 is always cleared here; no box feeds it.
  d.haupt(4).clear();
  d.haupt(5) = Abriebgruppe->text();
  d.haupt(6) = Verfuegbarkeit->text();
  d.haupt(7) = Groesze->text();
  d.haupt(8) = frostsicher->text();
  d.haupt(18) = Regalnummer->text();
  if (d.istBestellung()) {
    d.haupt(9) = TamselArtNr->text();
    d.haupt(12) = Per->currentText();
    d.haupt(14) = HVKE->currentText();
    d.haupt(15) = HVPI->text();
    d.haupt(16) = HVRM->text();
    d.haupt(17) = HVPM->text();
  }
  const int zeile = d.aktuelleZeile();
  d.unter(zeile, 1) = subArtikelNummer->currentText();
  d.unter(zeile, 2) = ZeilenText->currentText();
  d.unter(zeile, 3) = DAlias->text();
  d.unter(zeile, 6) = DPreisDB->text();
  d.unter(zeile, 10) = DInfo->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  d.unter(zeile, 9) = DTamselArtNr->text();
  d.unter(zeile, 4) = DPer->currentText();
  d.unter(zeile, 16) = chk_SubErklaerungAnzeigen->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  // Without own figures, fields 11 to 14 keep what the article read put there, and the boxes do
  // not overwrite them.
  if (DInfo->isChecked()) {
    d.unter(zeile, 11) = SVKE->currentText();
    d.unter(zeile, 12) = SVPI->text();
    d.unter(zeile, 13) = SVRM->text();
    d.unter(zeile, 14) = SVPM->text();
  }
  // Every field of an empty row is blanked, so no leftover price or flag is kept for it.
  for (int z = 1; z <= kUnterzeilen; ++z)
    if (d.zeileLeer(z))
      for (int f = 1; f < kUnterfelder; ++f) d.unter(z, f).clear();
}

void frmFliesenSchild::Uebernehmen_Click() {
  // The memory keeps the boxes under the number they belong to, never under one only typed.
  if (!GetippteNummerLesen()) return;
  Fliesendaten& d = fliesendaten();
  eintraegeUebernehmen(d);
  // Without a main article number there is no section to keep the memory under.
  if (!ArtNr->currentText().isEmpty()) FliesenSpeichern(d, ArtNr->currentText());
  zeilenlisteFuellen();
  VorschauTimerNeustart();
}

// The list's signals are held while it is rebuilt; otherwise clearing and adding rows would fire
// Detail_Click and move the current row.
void frmFliesenSchild::zeilenlisteFuellen() {
  const Fliesendaten& d = fliesendaten();
  const QSignalBlocker sperre(Detail);
  const QString nummer = subArtikelNummer->currentText();
  Detail->clear();
  subArtikelNummer->clear();
  for (int zeile = 1; zeile <= kUnterzeilen; ++zeile) {
    Detail->addItem(DetailZeile(d, zeile));
    subArtikelNummer->addItem(d.unter(zeile, 1));
  }
  // Clearing the combo box drops its text, so the row's number typed before is put back.
  subArtikelNummer->setCurrentText(nummer);
}

void frmFliesenSchild::DatensaetzeAnzeigen() {
  Fliesendaten& d = fliesendaten();
  Alias->setText(d.haupt(1));
  Sortierung->setText(d.haupt(2));
  Fliesentype->setCurrentText(d.haupt(3));
  Abriebgruppe->setText(d.haupt(5));
  Verfuegbarkeit->setText(d.haupt(6));
  Groesze->setText(d.haupt(7));
  frostsicher->setText(d.haupt(8));
  TamselArtNr->setText(d.haupt(9));
  Regalnummer->setText(d.haupt(18));
  // The order-only boxes are filled only for a type starting with "Best"; for a stock sign the
  // price comes from the article read instead.
  if (d.Fliesentyp.startsWith(u"Best")) {
    PreisDB->setText(d.haupt(11));
    Per->setCurrentText(d.haupt(12));
    HVKE->setCurrentText(d.haupt(14));
    HVPI->setText(d.haupt(15));
    HVRM->setText(d.haupt(16));
    HVPM->setText(d.haupt(17));
  }
  zeilenlisteFuellen();

  const int zeile = d.aktuelleZeile();
  subArtikelNummer->setCurrentText(d.unter(zeile, 1));
  ZeilenText->setCurrentText(d.unter(zeile, 2));
  DAlias->setText(d.unter(zeile, 3));
  // A row without a flag gets one: "1" (own figures) on an order sign, and "0" on a stock sign.
  if (d.unter(zeile, 10).isEmpty())
    d.unter(zeile, 10) = d.istBestellung() ? QStringLiteral("1") : QStringLiteral("0");

  if (Val(d.unter(zeile, 10)) == 0) {
    // Only a row without figures of its own needs the article; an order number the
    // server does not know would be reported at every showing.
    Artikeldaten a;
    ArtikelLesen(d.unter(zeile, 1), Hauptwaehrung(), a);
    DBezeichnung->setText(a.Bez1);
    DBezeichnung2->setText(a.Bez2);
    SVKE->setCurrentText(a.VKE);
    SVPI->setText(a.VPI);
    SVRM->setText(a.VRM);
    SVPM->setText(a.VPM);
  } else {
    SVKE->setCurrentText(d.unter(zeile, 11));
    SVPI->setText(d.unter(zeile, 12));
    SVRM->setText(d.unter(zeile, 13));
    SVPM->setText(d.unter(zeile, 14));
  }
  // The database box shows the server's price; the price box the row's, typed or read.
  const QString preis = d.unter(zeile, 5).isEmpty() ? d.unter(zeile, 6) : d.unter(zeile, 5);
  DPreisDB->setText(d.unter(zeile, 6));
  DPreisEUR->setText(preis);
  DTamselArtNr->setText(d.unter(zeile, 9));
  DPer->setCurrentText(d.unter(zeile, 4));
  DInfo->setChecked(Val(d.unter(zeile, 10)) != 0);
  // The explanation box is checked unless the flag holds a zero value, so an empty flag shows it.
  chk_SubErklaerungAnzeigen->setChecked(d.unter(zeile, 16).isEmpty() || Val(d.unter(zeile, 16)) != 0);

  // Choosing the row here must not fire Detail_Click, which would set the current row and show it
  // again.
  const QSignalBlocker sperre(Detail);
  Detail->setCurrentRow(zeile - 1);
}

void frmFliesenSchild::AllesLeeren() {
  Fliesendaten& d = fliesendaten();
  // The records are emptied first, so DatensaetzeAnzeigen fills every box from the empty records.
  d.allesLeeren();
  Detail->clear();
  Bez1->clear();
  DatensaetzeAnzeigen();
  Bez2->clear();
  // An order sign's main price boxes are left as they are; a stock sign's go back to "0,00".
  if (!d.Fliesentyp.startsWith(u"Best"))
    for (QLineEdit* preis : {PreisDB, PreisATS, PreisEUR}) preis->setText(QStringLiteral("0,00"));
  // Emptied again because DatensaetzeAnzeigen refilled the list with the empty rows.
  Detail->clear();
  subArtikelNummer->clear();
  DBezeichnung->clear();
  DBezeichnung2->clear();
  for (QLineEdit* preis : {DPreisDB, DPreisATS, DPreisEUR}) preis->setText(QStringLiteral("0,00"));
  DAlias->clear();
  ZeilenText->setCurrentText(QString());
  DPer->setCurrentText(QString());
  SVKE->setCurrentText(QString());
  for (QLineEdit* feld : {SVPI, SVRM, SVPM}) feld->clear();
}

void frmFliesenSchild::ZeileLeeren() {
  Fliesendaten& d = fliesendaten();
  const int zeile = d.aktuelleZeile();
  // Only the current row is emptied: its entries in the list and in the number box are blanked in
  // place, and the other rows keep their places.
  d.zeileLeeren(zeile);
  {
    const QSignalBlocker sperre(Detail);
    // Qt returns a null item for a row outside the list, so a list not filled yet is skipped.
    if (QListWidgetItem* eintrag = Detail->item(zeile - 1)) eintrag->setText(QString());
  }
  // The number box may hold fewer entries than the row count, for example after AllesLeeren
  // cleared it.
  if (zeile - 1 < subArtikelNummer->count()) subArtikelNummer->setItemText(zeile - 1, QString());
  ZeilenText->setCurrentText(QString());
  subArtikelNummer->setCurrentText(QString());
  for (QLineEdit* feld : {DBezeichnung, DBezeichnung2, DAlias, SVPI, SVRM, SVPM}) feld->clear();
  DPer->setCurrentText(QString());
  SVKE->setCurrentText(QString());
  for (QLineEdit* preis : {DPreisDB, DPreisATS, DPreisEUR}) preis->setText(QStringLiteral("0,00"));
}

}  // namespace vovida
