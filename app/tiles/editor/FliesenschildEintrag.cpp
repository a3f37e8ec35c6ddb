// The layout entry of the main window: the records, the tile editor's controls (or what
// they held when it closed; an editor never opened is loaded fresh), the main window and
// the price window.
#include "FliesenschilderDrucken.h"

#include "FMStart.h"
#include "Fensterliste.h"
#include "Fliesendaten.h"
#include "Schildumfeld.h"
#include "SchildumfeldLesen.h"
#include "Startglobale.h"
#include "Ueberschriftwahl.h"
#include "frmFliesenSchild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace vovida {

namespace {

// Only the editor's part is set.
std::optional<FliesenschildUmfeld>& behalteneWerte() {
  static std::optional<FliesenschildUmfeld> werte;
  return werte;
}

// The records as the closed editor's boxes showed them.
std::optional<Fliesendaten>& behalteneDaten() {
  static std::optional<Fliesendaten> daten;
  return daten;
}

// The editor's part of what the layout reads.
FliesenschildUmfeld editorwerte(const frmFliesenSchild& f) {
  FliesenschildUmfeld u;
  u.B = f.Breite();
  u.H = f.Hoehe();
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

FliesenschildUmfeld FliesenschildUmfeldLesen() {
  FMStart& start = fensterliste().holen<FMStart>();
  // A closed editor's values, not those of a fresh one that would reset the sign.
  FliesenschildUmfeld u = !fensterliste().geladen<frmFliesenSchild>() && behalteneWerte()
                              ? *behalteneWerte()
                              : editorwerte(FormHolen<frmFliesenSchild>());
  u.vp = &start.VSPrinter1;
  u.parameter = FliesenparameterLesen();
  u.Plakatart = startglobale().Plakatart;
  u.Logo = start.LogoBild;
  u.umfeld = SchildumfeldLesen();
  return u;
}

void FliesenschilderDrucken() {
  // The editor first: loading it may change the records.
  const FliesenschildUmfeld u = FliesenschildUmfeldLesen();
  FliesenschilderDrucken(FliesenschildDaten(), u);
}

}  // namespace vovida
