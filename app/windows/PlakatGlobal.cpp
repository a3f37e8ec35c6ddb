#include "PlakatGlobal.h"

#include "AOBStandard.h"
#include "FMStart.h"
#include "Fensterliste.h"
#include "KestoapiHilfen.h"
#include "Preisinfo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <services/MessageBox.h>

#include <stdexcept>
#include <cmath>

namespace vovida {

QString Hauptwaehrung() { return fensterliste().holen<Preisinfo>().WWSHW->text(); }

void ArtikelNrZurueck(QLineEdit& feld, const QString& bisher) {
  feld.setText(bisher);
  TextMarkieren(feld);
}

bool ArtikelNrAnnehmen(QLineEdit& feld, const QString& bisher) {
  // Nothing typed but blanks: no number, and nothing to say about it.
  if (feld.text().trimmed().isEmpty()) {
    ArtikelNrZurueck(feld, bisher);
    return false;
  }
  if (ArtikelNrErmitteln(feld)) return true;
  ArtikelNrZurueck(feld, bisher);
  return false;
}

bool ArtikelAnnehmen(QLineEdit& feld, const QString& bisher, Artikeldaten& daten) {
  ArtikelLesen(feld.text(), Hauptwaehrung(), daten);
  // Only a read that went through gives data; "" and "0" read nothing.
  if (daten.Status == Artikelstatus::Ok) return true;
  ArtikelNrZurueck(feld, bisher);
  return false;
}

bool GetippteNummerUebernehmen(const QString& getippt, const QString& bisher,
                               const std::function<bool()>& enter) {
  if (getippt == bisher) return true;
  const bool leer = getippt.trimmed().isEmpty();
  return enter() || leer;
}

void NichtsZuDruckenMelden() {
  kesto::services::messageBox("Die Vorschau ist leer. Es gibt nichts zu drucken!", "Druckinformation",
                              MB_OK | MB_ICONINFORMATION);
}

void VorschauTimerNeustart() {
  FMStart& start = fensterliste().holen<FMStart>();
  start.VorschauVeraltet();
  start.BildAufbauen.setEnabled(false);
  if (start.AutoAktualisieren->isChecked()) start.BildAufbauen.setEnabled(true);
}

}  // namespace vovida
