// Numbers read from and written as text by German rules (plain or with a format pattern),
// fixed in code so that the machine's locale never changes what the user sees.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace vovida {

// A number as the user types it: blanks around it, one sign, digits with "." between
// groups and "," before the decimals. nullopt when the text holds no such number.
std::optional<double> zahlAusText(QStringView text);

// The leading number of a text, with "." before the decimals; blanks anywhere are
// skipped and reading stops at the first other character. No number gives 0.
double Val(QStringView text);

// A number as plain text: no groups, "," before the decimals, at most 15 significant
// digits.
QString zahlText(double value);

// Rounds to the given number of decimals, halves to the even neighbour.
double rundenGerade(double value, int stellen = 0);

// A text as a 32-bit whole number (halves to even). Raises the conversion errors with
// the given source when the text is no number or out of range.
std::int32_t ganzzahl32(QStringView text, const QString& source);

// Numbers formatted with a format pattern: "," before the decimals, "." between groups of
// thousands, halves rounded away from zero.
// The pattern language of the application's formats ("##,###,##0.00", "##,###,##0.-",
// "##0\%", "000"):
//   0  a digit that is always written       #  a digit written only when it counts
//   ,  between integer digits: group the thousands
//   .  the decimal comma                    \x or "text"  x or text as it stands
// Any other character stands for itself. The value is taken with 15 significant digits,
// as the user would read it, before it is rounded.
// Throws std::invalid_argument for a value that is not finite and for the pattern
// characters this formatter does not know ("%" unescaped, ";", "E", "e").
QString formatNumber(double value, QStringView pattern);

}  // namespace vovida
