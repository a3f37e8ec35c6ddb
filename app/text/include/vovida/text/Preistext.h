// Price and number texts as the boxes show them and the signs print them.
#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

namespace vovida {

// Keeps the digits, the first ",", a "%" only as the last character and a "-" only as
// the first. An empty text gives "0".
QString ZahlFiltern(const QString& text);

// "" for an empty value; whole amounts as "##,###,##0.-", others as "##,###,##0.00".
// A text that is no number comes back as it is.
QString PreisFormatieren(const QVariant& wert);

// As PreisFormatieren, for a percentage: "##0\%" or "##0.00\%".
QString ProzentFormatieren(const QVariant& wert);

// The largest amount the price format shows as it is: eight digits before the comma.
inline constexpr double kGroessterPreis = 99999999.99;

// A price as a price box takes it: digits with points between thousands ("1.234,50"), at
// most one decimal comma with up to two decimals or "-" ("12,5", "12,-"), a leading "-",
// or a percentage ("15%", "7,5%"). Whether it fits the price format is the box's question.
bool istPreis(QStringView text);

// True when every character is a digit 0 to 9 (so also for "").
bool istZiffernfolge(QStringView text);

}  // namespace vovida
