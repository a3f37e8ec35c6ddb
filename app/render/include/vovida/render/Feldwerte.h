// The font table's texts as the layout routines use them: numbers typed with a decimal
// comma, colours as decimal text, flags as Boolean text. A text that does not convert
// raises the conversion error, as an unconverted field would in the layout itself.
#pragma once

#include <QString>

#include <activex/Colour.h>

#include <cstdint>

namespace vovida {

// A number as the editor stores it ("12", "-1,5"); feld names where it came from in the error.
double zahlWert(const QString& text, const QString& feld = QString());
// A colour: the number rounded to a 32-bit whole number (halves to even).
kesto::activex::Colour farbWert(const QString& text, const QString& feld = QString());
// "True"/"False" (also "Wahr"/"Falsch", any case) or a number, non-zero meaning true.
bool schalterWert(const QString& text, const QString& feld = QString());

// A whole number of the 16-bit range (halves to even), else the overflow error.
std::int16_t ganzzahl16(double wert);

}  // namespace vovida
