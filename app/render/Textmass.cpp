/*
 * Thin wrappers over the control's font measurement: text extent and ink extent for a font, and a
 * slot's font at its own size, never bold.
 */
#include <vovida/render/Textmass.h>

#include <vovida/render/Schriftdefinitionen.h>

#include <activex/Fonts.h>
#include <activex/VSPrinter.h>

namespace vovida {

Textausmass TextMessen(const QString& text, const kesto::activex::FontSpec& schrift) {
  kesto::activex::checkFontSize(schrift.size);
  const kesto::activex::TextExtent mass = kesto::activex::measureText(schrift, text.toStdString());
  // Only the width and height of the measured extent are passed on.
  return {mass.width, mass.height};
}

kesto::activex::InkExtent TinteMessen(const QString& text, const kesto::activex::FontSpec& schrift) {
  return kesto::activex::measureInk(schrift, text.toStdString());
}

kesto::activex::FontSpec Slotschrift(const Schriftslot& schrift, const QString& schriftname) {
  return {schriftname.toStdString(), *schrift.groesse, false};
}

}  // namespace vovida
