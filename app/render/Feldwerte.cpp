/*
 * Turns font-table texts into numbers, colours and flags, and rounds values into the 16-bit range.
 * Colours and flags go through zahlWert, so a text that is not a number raises the conversion
 * error naming the field. Values out of range raise the overflow error. Both errors name the same
 * source text.
 */
#include <vovida/render/Feldwerte.h>

#include <vovida/text/NumberText.h>
#include <vovida/text/RuntimeError.h>

#include <limits>
#include <optional>

namespace vovida {

namespace {

const QString& quelle() {
  static const QString text = QStringLiteral("TextaufDruckformular");
  return text;
}

}  // namespace

double zahlWert(const QString& text, const QString& feld) {
  const std::optional<double> wert = zahlAusText(text);
  if (!wert) typenUnvertraeglich(quelle(), text, feld);
  return *wert;
}

kesto::activex::Colour farbWert(const QString& text, const QString& feld) {
  const double gerundet = rundenGerade(zahlWert(text, feld));
  // The test is negated so that a NaN, which fails both comparisons, also counts as an overflow.
  if (!(gerundet >= std::numeric_limits<std::int32_t>::min() &&
        gerundet <= std::numeric_limits<std::int32_t>::max()))
    ueberlauf(quelle(), text, feld);
  // Colours above &H7FFFFFFF arrive as negative numbers; the bits are the colour.
  return static_cast<kesto::activex::Colour>(static_cast<std::int32_t>(gerundet));
}

bool schalterWert(const QString& text, const QString& feld) {
  const QString t = text.trimmed();
  if (t.compare(u"True", Qt::CaseInsensitive) == 0 || t.compare(u"Wahr", Qt::CaseInsensitive) == 0)
    return true;
  if (t.compare(u"False", Qt::CaseInsensitive) == 0 || t.compare(u"Falsch", Qt::CaseInsensitive) == 0)
    return false;
  // Anything other than the four words is read as a number, so "-1" gives true and "0" gives
  // false.
  return zahlWert(t, feld) != 0;
}

std::int16_t ganzzahl16(double wert) {
  const double gerundet = rundenGerade(wert);
  if (!(gerundet >= std::numeric_limits<std::int16_t>::min() &&
        gerundet <= std::numeric_limits<std::int16_t>::max()))
    ueberlauf(quelle());
  return static_cast<std::int16_t>(gerundet);
}

}  // namespace vovida
