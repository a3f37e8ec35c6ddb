#include "Textmass.h"

#include "Schriftdefinitionen.h"

#include <activex/Fonts.h>
#include <activex/PreviewError.h>

#include <cmath>

namespace vovida {

namespace {

constexpr double kGroessteSchrift = 10000;  // points, the largest the page takes

}  // namespace

Textausmass TextMessen(const QString& text, const kesto::activex::FontSpec& schrift) {
  if (!std::isfinite(schrift.size) || schrift.size <= 0 || schrift.size > kGroessteSchrift)
    throw kesto::activex::PreviewError(kesto::activex::PreviewError::invalidValue,
                                       "Ungültiger Wert für FontSize");
  const kesto::activex::TextExtent mass = kesto::activex::measureText(schrift, text.toStdString());
  return {mass.width, mass.height};
}

kesto::activex::FontSpec Slotschrift(std::int16_t slot, const QString& schriftname) {
  return {schriftname.toStdString(), *Schriftdefinitionen().schrift(slot).groesse, false};
}

}  // namespace vovida
