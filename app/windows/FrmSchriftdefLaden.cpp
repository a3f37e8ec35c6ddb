// Loading a slot into the editor, writing it back to the table and the server, and
// stepping through the offered slots.
#include <vovida/windows/FrmSchriftdef.h>

#include <vovida/windows/PlakatGlobal.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/base/Startglobale.h>
#include <vovida/text/TextKonvertierung.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <services/Cursor.h>

#include <algorithm>

namespace vovida {

namespace {

// Zero-pads the slot to three digits: slot 7 gives FONT007.
QString schluessel(int slot) { return QStringLiteral("FONT%1").arg(slot, 3, 10, QLatin1Char('0')); }

// Builds the combo entry for a slot: FONT007: followed by that key's PLAKAT parameter text.
QString beschreibungsEintrag(int slot) {
  return schluessel(slot) + QStringLiteral(": ") +
         ParameterText(QStringLiteral("PLAKAT"), schluessel(slot), true);
}

// Returns the chooser's colour as a decimal number, the form in which EinMal_Click stores colours
// in the table.
QString farbText(const Farbe& f) { return QString::number(f.farbe()); }

// A colour as the layouts read it; a stored text that is no colour shows as black.
std::uint32_t farbe(const Schriftwert<kesto::activex::Colour>& wert) { return wert.gueltig() ? *wert : 0; }

// Restores the default pointer on every way out.
struct Sanduhr {
  Sanduhr() { kesto::services::setCursorShape(kesto::services::CursorShape::Wait); }
  ~Sanduhr() { kesto::services::setCursorShape(kesto::services::CursorShape::Default); }
};

}  // namespace

// Parses P2 as the current slot. Empty, non-numeric or out-of-range text such as "0" gives
// nullopt, and every caller then does nothing.
std::optional<int> FrmSchriftdef::Slot() const {
  bool ok = false;
  const int n = P2->currentText().trimmed().toInt(&ok);
  if (!ok || n < 1 || n > kSchriftSlots) return std::nullopt;
  return n;
}

// Fills Beschreibung with one entry per slot from SchriftNrVon to SchriftNrBis, or none when Von
// exceeds Bis. It then puts the first slot into P2 before loading it.
void FrmSchriftdef::Form_Load() {
  Sanduhr sanduhr;
  const Startglobale& g = startglobale();
  Beschreibung->clear();
  for (int n = g.SchriftNrVon; n <= g.SchriftNrBis; ++n) Beschreibung->addItem(beschreibungsEintrag(n));
  Beschreibung->setEditText(schluessel(g.SchriftNrVon));
  P2->setEditText(QString::number(g.SchriftNrVon));
  SchriftLaden();
}

// Takes the three digits after FONT: "FONT007: ..." gives "007", which Slot() reads as 7, and the
// change of P2's text then reloads the slot.
void FrmSchriftdef::Beschreibung_Click() { P2->setEditText(Beschreibung->currentText().mid(4, 3)); }

void FrmSchriftdef::P2_Change() { SchriftLaden(); }

// Copies slot n from the table into the fields. The kind in s.art picks which tab is enabled and
// shown and which fields are filled. A kind other than E, B or P leaves the tabs as they were and
// fills only the shared fields at the end.
void FrmSchriftdef::SchriftLaden() {
  const std::optional<int> slot = Slot();
  if (!slot) return;
  const int n = *slot;
  const Schrifttabelle& t = Schriftdefinitionen();
  const Schriftslot& s = t.schrift(n);
  // Switches transparency on for these three choosers before any colour is set.
  for (Farbe* f : {StiftFarbe, PinselFarbe, SchattenFarbe}) f->setTransparenz(true);
  Beschreibung->setEditText(beschreibungsEintrag(n));

  const QString& art = s.art;
  const auto einzeltext = [&] {
    ZeichenAbstand->setText(t(n, 4));
    SchattenFarbe->setFarbe(farbe(s.schattenFarbe));
    SchattenabstandHor->setText(t(n, 8));
    SchattenabstandVer->setText(t(n, 9));
    // The outline is never offered for single texts and prices.
    Kontur->setCheckState(Qt::Unchecked);
  };
  if (art == u"E") {
    RegisterSchrift->setSperren(QStringLiteral("0,1,1,1"));
    // setTab calls gewechselt, so RegisterSchrift_Click shows the frames that belong to this tab.
    RegisterSchrift->setTab(1);
    einzeltext();
  } else if (art == u"B") {
    RegisterSchrift->setSperren(QStringLiteral("1,0,1,1"));
    RegisterSchrift->setTab(2);
    ZeilenAbstand->setText(t(n, 4));
    StiftFarbe->setFarbe(farbe(s.schattenFarbe));
    PinselFarbe->setFarbe(farbe(s.pinselFarbe));
    Kontur->setCheckState(s.kontur.gueltig() && *s.kontur ? Qt::Checked : Qt::Unchecked);
  } else if (art == u"P") {
    RegisterSchrift->setSperren(QStringLiteral("1,1,0,0"));
    RegisterSchrift->setTab(3);
    einzeltext();
    const QString zusatz = t(n, 10);
    int i = 1;
    // Column 10 holds the ten extras joined by @. Part i, counted from 1, goes to the i-th field
    // in preisZusatzFelder order, which is the same order preisZusatz joins them in.
    for (QLineEdit* box : preisZusatzFelder()) box->setText(TeilString(zusatz, QStringLiteral("@"), i++));
  }
  SchriftGroesze->setText(t(n, 1));
  SchriftFarbe->setFarbe(farbe(s.schriftFarbe));
  RandKorrektur->setText(t(n, 5));
  TopKorrektur->setText(t(n, 6));
  VorschauZeichnen();
}

// Shows the frames for a 1-based tab. Tab 4 shows only the price extras, tabs 1 and 3 show FrameA
// with FrameE, and tab 2 shows FrameA with FrameB. The check box caption follows the tab and is
// blank for tab 4.
void FrmSchriftdef::RegisterSchrift_Click(int tab) {
  if (tab < 1 || tab > 4) return;
  FrameA->setVisible(tab != 4);
  FrameE->setVisible(tab == 1 || tab == 3);
  FrameB->setVisible(tab == 2);
  FramePreisZusatz->setVisible(tab == 4);
  static const char* const kKontur[] = {"Kontur", "Rahmen", "Kontur", " "};
  Kontur->setText(QString::fromLatin1(kKontur[tab - 1]));
}

// Lists the size and height field of each extra in turn; both SchriftLaden and preisZusatz depend
// on this order.
std::array<QLineEdit*, 10> FrmSchriftdef::preisZusatzFelder() const {
  return {Kommastellen,       KommastellenHoehe, Waehrungskz,    WaehrungskzHoehe, Nebenwaehrung,
          NebenwaehrungHoehe, NwKommast,         NwKommastHoehe, NwWaehrungskz,    NwWaehrungskzHoehe};
}

QString FrmSchriftdef::preisZusatz() const {
  QStringList teile;
  for (const QLineEdit* box : preisZusatzFelder()) teile << box->text();
  return teile.join(u'@');
}

// Writes the fields into the in-memory table only, so the preview can show them without saving.
// The kind is read from column 0, and column 3 gets the flag, which is forced to False for E and
// P.
void FrmSchriftdef::EinMal_Click() {
  const std::optional<int> slot = Slot();
  if (!slot) return;
  const int n = *slot;
  Sanduhr sanduhr;
  Schrifttabelle& t = Schriftdefinitionen();
  t.setzen(n, 1, SchriftGroesze->text());
  t.setzen(n, 2, farbText(*SchriftFarbe));
  t.setzen(n, 5, RandKorrektur->text());
  t.setzen(n, 6, TopKorrektur->text());
  const QString art = t(n, 0);
  const auto einzeltext = [&] {
    t.setzen(n, 4, ZeichenAbstand->text());
    t.setzen(n, 7, farbText(*SchattenFarbe));
    t.setzen(n, 8, SchattenabstandHor->text());
    t.setzen(n, 9, SchattenabstandVer->text());
    t.setzen(n, 3, QStringLiteral("False"));
  };
  if (art == u"E" || art == u"P") {
    einzeltext();
    if (art == u"P") t.setzen(n, 10, preisZusatz());
  } else if (art == u"B") {
    t.setzen(n, 4, ZeilenAbstand->text());
    t.setzen(n, 7, farbText(*StiftFarbe));
    t.setzen(n, 8, farbText(*PinselFarbe));
    // A check box in its third state leaves the flag as it is.
    if (Kontur->checkState() == Qt::Unchecked) t.setzen(n, 3, QStringLiteral("False"));
    if (Kontur->checkState() == Qt::Checked) t.setzen(n, 3, QStringLiteral("True"));
  }
}

// Saves the slot as one PLAKAT parameter made of nine @-joined parts. It then applies the same
// values to the table through EinMal_Click and restarts the main window's preview countdown.
void FrmSchriftdef::Speichern_Click() {
  const std::optional<int> slot = Slot();
  if (!slot) return;
  const int n = *slot;
  {
    Sanduhr sanduhr;
    // Parts left unset stay empty, such as the last part for kind B or all kind-specific parts for
    // other kinds. Part w[k] matches table column k+1 in EinMal_Click, but colours are stored here
    // as letters rather than numbers.
    QStringList w(9);
    w[0] = SchriftGroesze->text();
    w[1] = KennungAusFarbe(SchriftFarbe->farbe());
    w[4] = RandKorrektur->text();
    w[5] = TopKorrektur->text();
    const QString& art = Schriftdefinitionen().schrift(n).art;
    if (art == u"E" || art == u"P") {
      w[3] = ZeichenAbstand->text();
      w[6] = KennungAusFarbe(SchattenFarbe->farbe());
      w[7] = SchattenabstandHor->text();
      w[8] = SchattenabstandVer->text();
      w[2] = QStringLiteral("N");
      // The extras first: a missing "_PZ" parameter is reported and the main one written all the same.
      if (art == u"P")
        ParameterSchreiben(QStringLiteral("PLAKAT"), schluessel(n) + QStringLiteral("_PZ"), preisZusatz());
    } else if (art == u"B") {
      w[3] = ZeilenAbstand->text();
      w[6] = KennungAusFarbe(StiftFarbe->farbe());
      w[7] = KennungAusFarbe(PinselFarbe->farbe());
      if (Kontur->checkState() == Qt::Unchecked) w[2] = QStringLiteral("N");
      if (Kontur->checkState() == Qt::Checked) w[2] = QStringLiteral("J");
    }
    ParameterSchreiben(QStringLiteral("PLAKAT"), schluessel(n), w.join(u'@'));
  }
  EinMal_Click();
  VorschauTimerNeustart();
}

// Only six exact colour values have letters of their own; every other colour, near matches
// included, is stored as A.
QString FrmSchriftdef::KennungAusFarbe(std::uint32_t farbe) {
  switch (farbe) {
    case 0:
      return QStringLiteral("S");
    case 255:
      return QStringLiteral("R");
    case 65280:
      return QStringLiteral("G");
    case 16711680:
      return QStringLiteral("B");
    case 16711935:
      return QStringLiteral("N");
    case 16777215:
      return QStringLiteral("W");
    default:
      return QStringLiteral("A");
  }
}

// Setting P2 reloads the slot through the editTextChanged connection.
void FrmSchriftdef::slotWaehlen(int slot) {
  Sanduhr sanduhr;
  P2->setEditText(QString::number(slot));
}

// Steps back one slot but never below SchriftNrVon. With Von 1, slot 5 goes to 4 and slot 1 stays
// at 1; an unreadable P2 counts as Von.
void FrmSchriftdef::NavAB_Click(Navschritt schritt) {
  const Startglobale& g = startglobale();
  if (schritt == Navschritt::Erster) return slotWaehlen(g.SchriftNrVon);
  const int m = Slot().value_or(g.SchriftNrVon) - 1;
  slotWaehlen(std::max(m, static_cast<int>(g.SchriftNrVon)));
}

// Steps forward one slot, capped at SchriftNrBis; an unreadable P2 counts as Bis, so the step
// lands on Bis.
void FrmSchriftdef::NavAUF_Click(Navschritt schritt) {
  const Startglobale& g = startglobale();
  if (schritt == Navschritt::Letzter) return slotWaehlen(g.SchriftNrBis);
  const int m = Slot().value_or(g.SchriftNrBis) + 1;
  slotWaehlen(std::min(m, static_cast<int>(g.SchriftNrBis)));
}

}  // namespace vovida
