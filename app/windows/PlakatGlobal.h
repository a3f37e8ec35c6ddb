// Services the sign editors share: loading an article into the article record, the
// preview countdown after each edit, and turning points about an origin.
#pragma once

#include "Artikeldaten.h"

#include <QString>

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

// Stops the main window's refresh countdown and starts it again when automatic refresh
// is ticked; until the next redraw the preview counts as not current.
void VorschauTimerNeustart();

// The note that a print found nothing to print.
void NichtsZuDruckenMelden();

}  // namespace vovida
