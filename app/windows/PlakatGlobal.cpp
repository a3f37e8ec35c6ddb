/*
 * Provides shared helpers for the poster windows. They accept or restore typed article numbers,
 * collect zero or negative prices and ask before printing them, and report that there is nothing
 * to print. They also mark the main window's preview as outdated. Hauptwaehrung and
 * VorschauTimerNeustart reach the Preisinfo and FMStart windows through fensterliste().
 */
#include <vovida/windows/PlakatGlobal.h>

#include <vovida/windows/AOBStandard.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/text/NumberText.h>
#include <vovida/windows/Preisinfo.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <services/MessageBox.h>

#include <stdexcept>
#include <cmath>

namespace vovida {

QString Hauptwaehrung() { return fensterliste().holen<Preisinfo>().WWSHW->text(); }

// Puts the previous number back and selects it so it can be typed over.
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

// Unchanged text is accepted without calling enter. Otherwise enter always runs, and blank text is
// accepted whatever it returns: "  " against "123" calls enter and gives true.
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

// Text that yields no number counts as 0 and lands in ohnePreis.
void Preispruefung::pruefen(const QString& artNr, const QString& preis) {
  const double wert = zahlAusText(ZahlFiltern(preis)).value_or(0);
  if (wert < 0)
    negativ << artNr;
  else if (wert == 0)
    ohnePreis << artNr;
}

// Asks only when some price is zero or negative. No is the default button, and only Yes allows
// printing.
bool PreiseFreigeben(const Preispruefung& pruefung, const QString& schild) {
  if (pruefung.leer()) return true;
  QStringList saetze;
  const QString komma = QStringLiteral(", ");
  if (!pruefung.ohnePreis.isEmpty())
    saetze << QStringLiteral("Der Preis von Artikel %1 ist 0,00.").arg(pruefung.ohnePreis.join(komma));
  if (!pruefung.negativ.isEmpty())
    saetze << QStringLiteral("Der Preis von Artikel %1 ist negativ.").arg(pruefung.negativ.join(komma));
  saetze << QStringLiteral("Soll das %1 trotzdem gedruckt werden?").arg(schild);
  return kesto::services::messageBox(saetze.join(u' ').toStdString(), "Druckinformation",
                                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// BildAufbauen is switched off and is switched on again only when AutoAktualisieren is checked;
// otherwise it stays off after the preview is marked as outdated.
void VorschauTimerNeustart() {
  FMStart& start = fensterliste().holen<FMStart>();
  start.VorschauVeraltet();
  start.BildAufbauen.setEnabled(false);
  if (start.AutoAktualisieren->isChecked()) start.BildAufbauen.setEnabled(true);
}

}  // namespace vovida
