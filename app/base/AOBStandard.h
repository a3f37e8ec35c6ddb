// Input and price-text rules that every editor window shares.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QLineEdit;

namespace vovida {

// Keeps the digits, the first ",", a "%" only as the last character and a "-" only as
// the first. An empty text gives "0".
QString ZahlFiltern(const QString& text);

// "" for an empty value; whole amounts as "##,###,##0.-", others as "##,###,##0.00".
// A text that is no number comes back as it is.
QString PreisFormatieren(const QVariant& wert);

// Writes the value as a price into the field, or, when its text ends in "%", as a
// percentage ("##0\%" or "##0.00\%"); the caller's value then loses the "%".
void PreisFeldFormatieren(QLineEdit& feld, QVariant& wert);

// The largest amount the price format shows as it is: eight digits before the comma.
inline constexpr double kGroessterPreis = 99999999.99;

// A price as a price box takes it: digits with points between thousands ("1.234,50"), at
// most one decimal comma with up to two decimals or "-" ("12,5", "12,-"), a leading "-",
// or a percentage ("15%", "7,5%"). Whether it fits the price format is PreisPruefen's
// question.
bool istPreis(QStringView text);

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

// Asks the server for the article number of a foreign EAN; "" when it has none. The
// server-access module installs it; its errors count as "not found".
using EanSuche = std::function<QString(const QString& ean)>;
void setEanSuche(EanSuche suche);

// Turns an article number or EAN typed into the field into the article number
// (std::logic_error when a look-up is needed and none is installed). False when the
// entry was reported as no article number (a character that is no digit, a wrong length,
// an EAN not found): reading it would only report it again.
bool ArtikelNrErmitteln(QLineEdit& feld);
bool ArtikelNrErmitteln(QLineEdit& feld, const EanSuche& suche);

}  // namespace vovida
