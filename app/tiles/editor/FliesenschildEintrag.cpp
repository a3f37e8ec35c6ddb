// The layout entry of the main window: the records, the tile editor's controls (or what
// they held when it closed; an editor never opened is loaded fresh), the main window and
// the price window.
#include <vovida/tiles/Fliesen.h>

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/tiles_layout/Fliesendaten.h>
#include <vovida/tiles/Fliesenspeicher.h>
#include <vovida/render/Schildumfeld.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/base/Startglobale.h>
#include <vovida/windows/Ueberschriftwahl.h>
#include <vovida/tiles/frmFliesenSchild.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <services/MessageBox.h>

#include <optional>

namespace vovida {

namespace {

// Only the editor's part is set.
std::optional<Fliesenschilddaten>& behalteneWerte() {
  static std::optional<Fliesenschilddaten> werte;
  return werte;
}

// The rows last told as left off.
std::optional<WeggelasseneZeilen>& gemeldet() {
  static std::optional<WeggelasseneZeilen> letzte;
  return letzte;
}

// The records as the closed editor's boxes showed them.
std::optional<Fliesendaten>& behalteneDaten() {
  static std::optional<Fliesendaten> daten;
  return daten;
}

// The editor's part of what the layout reads.
Fliesenschilddaten editorwerte(const frmFliesenSchild& f) {
  Fliesenschilddaten u;
  u.breite = mmAusText(f.Breite());
  u.hoehe = mmAusText(f.Hoehe());
  u.ArtNr = f.ArtNr->currentText();
  u.Fliesentype = f.Fliesentype->currentText();
  u.Ueberschrift = f.Ueberschrift->text();
  u.hauptErklaerung = f.chk_HArt_Erklaerung->isChecked();
  u.ueberschriftSlot = UeberschriftSlot(UeberschriftDerOptionen(f), Ueberschriftformat::Fliesenschild);
  u.textmarkeFarbe = f.TextMarkeFarbe;
  return u;
}

}  // namespace

void FliesenEditorwerteBehalten(const frmFliesenSchild& editor) {
  behalteneWerte() = editorwerte(editor);
  behalteneDaten() = editor.Eintraege();
}

void FliesenEditorwerteVergessen() {
  behalteneWerte().reset();
  behalteneDaten().reset();
}

Fliesendaten FliesenschildDaten() {
  if (fensterliste().geladen<frmFliesenSchild>()) return FormHolen<frmFliesenSchild>().Eintraege();
  return behalteneDaten() ? *behalteneDaten() : fliesendaten();
}

Fliesenparameter FliesenparameterLesen() {
  auto lesen = [](const char* schluessel) {
    return ParameterText(QStringLiteral("PLAKAT"), QString::fromLatin1(schluessel));
  };
  Fliesenparameter p;
  p.BH = lesen("FSCHILD-BH");
  p.B3 = lesen("FSCHILD-B3");
  p.B1 = lesen("FSCHILD-B1");
  p.B2 = lesen("FSCHILD-B2");
  p.LogoQZM = lesen("F-LOGO-QZM");
  return p;
}

QString FliesenschildArtNr() {
  if (!fensterliste().geladen<frmFliesenSchild>() && behalteneWerte()) return behalteneWerte()->ArtNr;
  return FormHolen<frmFliesenSchild>().ArtNr->currentText();
}

Fliesenschilddaten FliesenschilddatenLesen() {
  FMStart& start = fensterliste().holen<FMStart>();
  // A closed editor's values, not those of a fresh one that would reset the sign.
  Fliesenschilddaten u = !fensterliste().geladen<frmFliesenSchild>() && behalteneWerte()
                             ? *behalteneWerte()
                             : editorwerte(FormHolen<frmFliesenSchild>());
  u.parameter = FliesenparameterLesen();
  u.Plakatart = startglobale().Plakatart;
  u.Logo = start.LogoBild;
  u.umfeld = SchildumfeldLesen();
  u.fliesen = FliesenschildDaten();
  return u;
}

Zeichenergebnis FliesenschildVorschau(kesto::activex::VSPrinter& vp) {
  // The editor first: loading it may change the records.
  const Fliesenschilddaten u = FliesenschilddatenLesen();
  // Without an article there is no sign, as on every kind's sheet: nothing to see, nothing
  // to print.
  if (u.ArtNr.trimmed().isEmpty()) {
    KeinFliesenschild(vp);
    return {};
  }
  const Fliesenschildergebnis ergebnis = FliesenschilderDrucken(u, vp);
  WeggelasseneZeilenMelden(ergebnis.weggelassen);
  return ergebnis;
}

void WeggelasseneZeilenMelden(const std::optional<WeggelasseneZeilen>& weggelassen) {
  if (!weggelassen) return;
  if (weggelassen->nummern.isEmpty()) {
    gemeldet().reset();
    return;
  }
  if (gemeldet() == weggelassen) return;
  // Kept before the box: a redraw while it is open must not show a second one.
  gemeldet() = weggelassen;
  const QStringList& nummern = weggelassen->nummern;
  const QString text =
      (nummern.size() == 1
           ? QStringLiteral("1 Zeile der Zusatzartikel passt nicht auf das Schild und wurde weggelassen: ")
           : QStringLiteral(
                 "%1 Zeilen der Zusatzartikel passen nicht auf das Schild und wurden weggelassen: ")
                 .arg(nummern.size())) +
      nummern.join(QStringLiteral(", "));
  kesto::services::messageBox(text.toStdString(), "Fliesenschild", MB_OK | MB_ICONEXCLAMATION);
}

void WeggelasseneZeilenVergessen() { gemeldet().reset(); }

}  // namespace vovida
