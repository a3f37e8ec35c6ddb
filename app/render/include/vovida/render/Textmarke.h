// A headline on an oval text mark: set inside the oval, its band the oval's width at the edge
// of its line farther from the middle, and never below a readable floor.
#pragma once

#include <vovida/render/Laenge.h>
#include <vovida/render/Schriftdefinitionen.h>

#include <QString>

#include <activex/VSPrinter.h>

#include <cstdint>
#include <optional>

namespace vovida {

struct Oval {
  Length links, oben, rechts, unten;
  // Its width over the whole height from y1 to y2; 0 where that reaches past it.
  Length sehne(Length y1, Length y2) const;
};

// Draws the headline centred in the oval at y (as TextGemessenDrucken takes it). A headline
// that would be set below `boden` points to keep inside is refused with a message that
// names it and says where (wo: "auf das Regaletikett").
void UeberschriftImOval(const QString& text, const Schriftslot& schrift, const QString& schriftname,
                        const Oval& oval, Length y, double boden, const QString& wo,
                        kesto::activex::VSPrinter& vp, std::optional<kesto::activex::Colour> hintergrund);

}  // namespace vovida
