// A complete price label: the price with its currency mark, unit and info texts in the
// sizes of a "P" font slot, laid out in bands and tilted about its top-left corner. The
// new style (PreisDrucken) has a rounded two-colour frame; the old style
// (PreisPolygonDrucken) a black wedge and a line with the price in the secondary
// currency. Positions and sizes are lengths on the page; the slot's corrections are added.
#pragma once

#include <vovida/render/Drehung.h>
#include <vovida/render/Laenge.h>
#include <vovida/render/Schriftdefinitionen.h>

#include <QString>

#include <activex/VSPrinter.h>

#include <cstdint>
#include <optional>

namespace vovida {

using kesto::activex::VSPrinter;

struct PreisOptionen {
  bool rahmen = true;  // draw bands and frame; without them the extras are black
  Winkel winkel = grad(8);
  bool schwarz = false;    // black extras with the bands drawn
  double platzierung = 0;  // new style only: 1 starts at x, 3 ends at x + width, else centred
  Length hoechstquer{};    // above 0, the most the label may extend across (besides the
                           // width), its price set smaller to keep to it
  Length oben{}, unten{};  // above 0, the highest and lowest the label may reach on the
                           // page; the whole label is set smaller to keep between them
};

// The fonts of a price label's parts, as the program's start-up reads them.
struct Preisschriften {
  QString HW;     // the price
  QString NW;     // the secondary price and the new-style frame's label
  QString PKZHW;  // the currency mark
  QString PER;    // the unit
  QString INFO;   // the info text
};

// What the routines report of the label; all 0 for an empty price.
struct PreisAusmass {
  Length quer{};                        // extent across
  Length runter{};                      // extent down
  Length rechtsObenX{}, rechtsObenY{};  // the label's top-right corner
};

// The price as a label shows it: one of one or two characters formatted as a price first.
QString Etikettpreis(const QString& preis);

// What a price label shows and where. The old style also prints the price in the secondary
// currency, leaving it and its mark out where the price ends in "%"; without them it prints
// an empty secondary line.
struct Preisetikett {
  QString preis;                         // as printed (see Etikettpreis)
  QString waehrung = {};                 // the currency mark beside the price
  QString einheit = {};                  // the unit below the mark ("1 kg", "Stk")
  QString info = {};                     // the info text in its own band
  std::int16_t slot;                     // the "P" font slot
  const Schrifttabelle& schrifttabelle;  // its slots, and the new-style frame's
  Length x{}, y{};                       // the label's top-left corner
  Length breite{};                       // the width it is set in; 0: no width
  PreisOptionen optionen = {};
  std::optional<QString> nebenpreis = {};     // old style only
  std::optional<QString> nebenwaehrung = {};  // old style only
  const Preisschriften& schriften;            // no default: every caller names its fonts
};

// An empty price draws nothing. A label wider than its width (when above 0) or the limit
// sets its price, mark and unit smaller, and an info text too wide for it smaller in its box.
PreisAusmass PreisDrucken(VSPrinter& vp, const Preisetikett& etikett);

// Keeps to its width (when above 0) and to the limit as PreisDrucken does, the wedge and
// the lines printed a tenth wider included. Always centred in breite.
PreisAusmass PreisPolygonDrucken(VSPrinter& vp, const Preisetikett& etikett);

}  // namespace vovida
