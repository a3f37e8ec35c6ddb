// Input and price-box rules that every editor window shares; the texts themselves follow
// Preistext.h.
#pragma once

#include <vovida/base/KestoapiHilfen.h>
#include <vovida/text/Preistext.h>

#include <QString>
#include <QVariant>

#include <functional>

class QLineEdit;

namespace vovida {

// Writes the value as a price into the field, or, when its text ends in "%", as a
// percentage ("##0\%" or "##0.00\%"); the caller's value then loses the "%".
void PreisFeldFormatieren(QLineEdit& feld, QVariant& wert);

// Selects the whole text of the field and gives it the focus unless told not to.
void TextMarkieren(QLineEdit& feld, bool ohneFokus = false);

// A box with a last good value, which a refused input brings back: the box remembers what
// the program writes into it when gut takes it, and what the user types once a check takes
// it (GutenWertNehmen).
void GutenWertMerken(QLineEdit& feld, std::function<bool(const QString&)> gut);
void GutenWertNehmen(QLineEdit& feld);
// Back to the last good value ("" for a box that never had one).
void GutenWertZurueck(QLineEdit& feld);
// The last good value, whatever the box shows now.
QString GuterWert(const QLineEdit& feld);

// Makes the field a price box: its last good value is a price or nothing.
void PreisfeldEinrichten(QLineEdit& feld);

// True for a price the format can hold, or nothing: what PreisPruefen takes.
bool PreisGueltig(const QString& eingabe);
// What a price box's price is for print: the text as typed where it is valid, else the
// last good price, as the check before printing leaves it.
QString PreisZumDruck(const QLineEdit& feld);

// A price box takes only a price the format can hold (at most eight digits before the
// comma). Anything else is refused: a message names what was typed and what the box takes,
// the last good price comes back (empty for a box that never had one) and the field is
// handed back to the user. True when the field holds a price (or nothing).
bool PreisPruefen(QLineEdit& feld);

// Filters the field's text and checks it; an empty field is left as it is. With
// wertGrenzen the limits are the largest and the smallest value allowed, otherwise the
// digits allowed before and after the decimal comma. Each violation is reported in a
// message box, hands the field back to the user with its text selected and sets fehler;
// nothing here resets fehler.
void ZahlPruefen(double grenze1, double grenze2, QLineEdit& feld, bool wertGrenzen, bool& fehler);

// Turns an article number or EAN typed into the field into the article number
// (std::logic_error when a look-up is needed and none is installed). False when the
// entry was reported as no article number (a character that is no digit, a wrong length,
// an EAN not found): reading it would only report it again.
bool ArtikelNrErmitteln(QLineEdit& feld);
bool ArtikelNrErmitteln(QLineEdit& feld, const EanSuche& suche);

}  // namespace vovida
