/*
 * Shows the currency settings of the EURO parameter group in a read-only form whose labels other
 * code reads. Preis_Change uses the WWSHW text to pick the price box it fills, and the sign
 * environment reads ETHW, Faktor and WWSHW. Every label stays empty until Anzeige has run, which
 * PreisinfoZeigen does each time it shows the window. Closing only hides the window, so the labels
 * keep their last text.
 */
#include <vovida/windows/Preisinfo.h>

#include <vovida/windows/AOBStandard.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/text/NumberText.h>
#include <vovida/windows/Platzierung.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/windows/Tastatur.h>
#include <vovida/text/TextKonvertierung.h>

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace vovida {

namespace {

// Adds a labelled row and names the label after its field, so the label can be found by object
// name.
QLabel* zeile(QFormLayout* form, const char* name, const QString& beschriftung) {
  auto* l = new QLabel;
  l->setObjectName(QString::fromUtf8(name));
  form->addRow(beschriftung, l);
  return l;
}

QString euro(const char* schluessel) {
  return ParameterText(QStringLiteral("EURO"), QString::fromLatin1(schluessel));
}

}  // namespace

Preisinfo::Preisinfo() {
  setWindowTitle(QStringLiteral("Währungsdefinitionen"));
  auto* form = new QFormLayout(this);
  ENDDAT = zeile(form, "ENDDAT", QStringLiteral("Datum bis zu dem ATS angezeigt:"));
  ETHW = zeile(form, "ETHW", QStringLiteral("Etiketten Hauptwährung:"));
  ETNW = zeile(form, "ETNW", QStringLiteral("Etiketten Nebenwährung:"));
  KASSAHW = zeile(form, "KASSAHW", QStringLiteral("Kassa-Hauptwährung:"));
  WWSHW = zeile(form, "WWSHW", QStringLiteral("WWS-Hauptwährung:"));
  Code = zeile(form, "Code", QStringLiteral("Code:"));
  Faktor = zeile(form, "Faktor", QStringLiteral("Faktor:"));
  FensterTasten(*this, nullptr);  // shows only: Esc closes it
}

// Reads every value afresh from the server, so the labels show the current parameters each time
// this runs.
void Preisinfo::Anzeige() {
  // A date number that names no day leaves the label empty.
  const std::optional<QDate> ende = ServerDatumWandeln(euro("ENDDAT"));
  ENDDAT->setText(ende ? ende->toString(QStringLiteral("dd.MM.yyyy")) : QString());
  ETHW->setText(euro("ETHW"));
  ETNW->setText(euro("ETNW"));
  KASSAHW->setText(euro("KASSAHW"));
  WWSHW->setText(euro("WWSHW"));
  Code->setText(euro("EURFWC"));
  const QVariant faktor =
      ParameterLesen(QStringLiteral("EURO"), QStringLiteral("EURFAKT"), false, QStringLiteral("13,7603"));
  // The stored factor may use a decimal point, and the label always shows a comma instead, e.g.
  // "1.5" becomes "1,5".
  Faktor->setText(TextErsetzen(faktor.toString(), QStringLiteral("."), QStringLiteral(",")));
}

void Preisinfo::Preis_Change(const QLineEdit& preis, QLineEdit& ats, QLineEdit& eur) {
  const QString waehrung = WWSHW->text();
  // Only the exact texts ATS or EUR choose a box. Any other main currency, or the empty label
  // before Anzeige has run, leaves both boxes untouched.
  QLineEdit* ziel = waehrung == u"ATS" ? &ats : waehrung == u"EUR" ? &eur : nullptr;
  if (!ziel) return;
  const std::optional<double> betrag = zahlAusText(preis.text());
  // A price text that is no number changes nothing either.
  if (!betrag) return;
  QVariant wert(*betrag);
  PreisFeldFormatieren(*ziel, wert);
}

void PreisinfoZeigen() {
  Preisinfo& fenster = fensterliste().holen<Preisinfo>();
  NebenPlatzieren(fenster, fensterliste().holen<FMStart>());
  fenster.show();
  fenster.raise();
  fenster.Anzeige();
}

void Preisinfo::closeEvent(QCloseEvent* ereignis) {
  // Ignoring the close keeps the object alive, and its labels with it, for the code that reads
  // them.
  ereignis->ignore();
  hide();
}

}  // namespace vovida
