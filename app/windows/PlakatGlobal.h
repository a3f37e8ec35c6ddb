// Services the sign editors share: loading an article into the article record, the
// preview countdown after each edit, and turning points about an origin.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

class QLineEdit;

namespace vovida {

// Positions 0 to 13 of the article record (descriptions, prices, units, EAN, status).
inline constexpr int kArtikelDatenGroesse = 14;

// Loads the article into positions 0 to 13; "0" or "" leaves the record untouched. The
// last position reads "Ok" or "Fehler". A record with fewer than 14 positions throws
// std::out_of_range.
void ArtikelLesen(const QString& artikelNr, QVector<QVariant>& ArtikelDaten);

// What the user reads when the server does not know the article number.
QString ArtikelUnbekanntText(const QString& artikelNr);

// The article number box of every sign editor goes through these. A number refused on the
// way (no digits, wrong length, unknown EAN, unknown article) has been reported; the box then
// shows bisher again, the number whose data the editor holds, selected so that the next number
// types over it: no sheet shows that data under the refused number.
// ArtikelNrAnnehmen turns the entry into an article number; ArtikelAnnehmen reads the
// article of the box's number into ArtikelDaten.
bool ArtikelNrAnnehmen(QLineEdit& feld, const QString& bisher);
bool ArtikelAnnehmen(QLineEdit& feld, const QString& bisher, QVector<QVariant>& ArtikelDaten);
void ArtikelNrZurueck(QLineEdit& feld, const QString& bisher);

// Stops the main window's refresh countdown and starts it again when automatic refresh
// is ticked; until the next redraw the preview counts as not current.
void VorschauTimerNeustart();

}  // namespace vovida
