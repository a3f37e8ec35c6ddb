// Services the sign editors share: loading an article into the article record, the
// preview countdown after each edit, and turning points about an origin.
#pragma once

#include <vovida/artikel/ArtikelLesen.h>

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;

namespace vovida {

// The main currency code as the price-information window shows it, for the base-price text.
QString Hauptwaehrung();

// The article number box of every sign editor goes through these. A number refused on the
// way (no digits, wrong length, unknown EAN, unknown article) has been reported; the box then
// shows bisher again, the number whose data the editor holds, selected so that the next number
// types over it: no sheet shows that data under the refused number.
// ArtikelNrAnnehmen turns the entry into an article number; ArtikelAnnehmen reads the
// article of the box's number into daten.
bool ArtikelNrAnnehmen(QLineEdit& feld, const QString& bisher);
bool ArtikelAnnehmen(QLineEdit& feld, const QString& bisher, Artikeldaten& daten);
void ArtikelNrZurueck(QLineEdit& feld, const QString& bisher);
// Before a print: a number typed over `bisher` and not yet confirmed is taken by `enter`, as
// Enter takes it; a box emptied by hand only shows bisher again. False when the number was
// refused (and reported): then nothing prints.
bool GetippteNummerUebernehmen(const QString& getippt, const QString& bisher,
                               const std::function<bool()>& enter);

// Stops the main window's refresh countdown and starts it again when automatic refresh
// is ticked; until the next redraw the preview counts as not current.
void VorschauTimerNeustart();

// The note that a print found nothing to print.
void NichtsZuDruckenMelden();

// Prices a sign would print as nothing or less: empty, zero or negative. A discount sign
// stays possible, an accident does not print unasked.
struct Preispruefung {
  QStringList ohnePreis;  // empty or 0
  QStringList negativ;
  // Notes the article when its price (as a box shows it) is empty, zero or negative.
  void pruefen(const QString& artNr, const QString& preis);
  bool leer() const { return ohnePreis.isEmpty() && negativ.isEmpty(); }
};
// Before a print: true when no price was noted, else asks once, naming every noted article,
// whether the sign (its name, "Plakat", "Fliesenschild", ...) prints anyway; "Nein" is
// preselected and prints nothing.
bool PreiseFreigeben(const Preispruefung& pruefung, const QString& schild);

}  // namespace vovida
