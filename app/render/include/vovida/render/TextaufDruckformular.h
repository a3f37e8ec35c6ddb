// Text in the style of a font slot: in one box, or character by character with the
// slot's spacing, shadow and contour. Positions and sizes are lengths on the page; the
// slot's margin and top corrections are added. The box routines leave the properties they
// set on the control; the character routines leave its drawing state as it was.
#pragma once

#include <vovida/render/Laenge.h>
#include <vovida/render/Schriftdefinitionen.h>

#include <QString>

#include <activex/VSPrinter.h>

#include <cstdint>
#include <optional>

namespace vovida {

using kesto::activex::VSPrinter;

// The optional values of SchriftTextDrucken. The routine writes back what it used: a
// pen width or pen style of 0 becomes 1 or 5, and a slot without pen or brush colour
// turns line or fill off.
struct TextboxStil {
  std::int32_t ausrichtung = 11;
  std::int16_t stiftbreite = 1;
  std::int32_t pinselstil = 1;
  std::int32_t stiftstil = 5;
  double groesse = 0;  // points; 0: the slot's size
};

// The text in a box; a width or height of 0 is measured from the text.
void SchriftTextDrucken(const QString& text, Length x, Length y, Length breite, Length hoehe,
                        const Schriftslot& schrift, const QString& schriftname, VSPrinter& vp,
                        TextboxStil& stil);
void SchriftTextDrucken(const QString& text, Length x, Length y, Length breite, Length hoehe,
                        const Schriftslot& schrift, const QString& schriftname, VSPrinter& vp);

// The width to give SchriftTextDrucken for a text that may take at most `hoechstens`:
// 0 (the box measures the text) while it fits, else the limit, in which the box sets the
// text smaller. Sets the slot's font on the control.
Length Hoechstbreite(const QString& text, const Schriftslot& schrift, const QString& schriftname,
                     VSPrinter& vp, Length hoechstens);

// What TextGemessenDrucken sets: the whole-point size, the height of the last character
// (0 for an empty text) and the sum of the widths of every character in every pass.
struct TextGemessenMass {
  std::int16_t groesse = 0;
  Length hoehe, breitenSumme;
};

// The text character by character, centred in breite when one is given; a text wider
// than breite is set smaller, whole points, until it fits. On a filled background
// (hintergrund) the text colour gives way to white or black where it would not stand out.
// The control's drawing state is as it was before.
TextGemessenMass TextGemessenDrucken(const QString& text, const Schriftslot& schrift,
                                     const QString& schriftname, VSPrinter& vp, Length x, Length y,
                                     std::optional<Length> breite,
                                     std::optional<kesto::activex::Colour> hintergrund = {});
// What TextGemessenDrucken would set, drawing nothing; the control's drawing state stays.
TextGemessenMass TextGemessenMessen(const QString& text, const Schriftslot& schrift,
                                    const QString& schriftname, VSPrinter& vp,
                                    std::optional<Length> breite = {});
// The whole-point size TextGemessenDrucken sets the text at within breite; the control's
// drawing state stays.
std::int16_t GemessenGroesse(const QString& text, const Schriftslot& schrift, const QString& schriftname,
                             VSPrinter& vp, Length breite);
// The top of the line TextGemessenDrucken sets when given y.
Length TextGemessenOben(const Schriftslot& schrift, Length y);

}  // namespace vovida
