// The article reader: fills the record that every sign editor fills its boxes from, from the
// server.
#pragma once

#include <vovida/artikeldaten/Artikeldaten.h>

#include <QString>

namespace vovida {

// Reads the article into daten; waehrung is the main currency code that ends the base-price
// text. "0" or "" reads nothing and leaves daten untouched. An article the server does not
// know, or whose price or "KC" it cannot give, is reported and leaves Status Fehler with what
// was read before it.
void ArtikelLesen(const QString& artikelNr, const QString& waehrung, Artikeldaten& daten);

// The base-price text at another sale price: the base price its content gives at that price
// ("25 kg (Grundpreis 1kg = 0,76 EUR)" at 1234,50: "... = 49,38 EUR)"). A text of another
// form, or whose content is counted in another unit than its base, comes back as it is.
QString GrundpreistextZumPreis(const QString& text, double preis);

// What the user reads when the server does not know the article number.
QString ArtikelUnbekanntText(const QString& artikelNr);

}  // namespace vovida
