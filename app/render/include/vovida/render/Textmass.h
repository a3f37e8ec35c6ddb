// Text measured off the page: the metrics the page draws a text with, for a font and size,
// without a document to draw on or a control whose font the measuring would change.
#pragma once

#include <vovida/render/Laenge.h>
#include <vovida/render/Schriftdefinitionen.h>

#include <QString>

#include <activex/DrawState.h>
#include <activex/Fonts.h>

#include <cstdint>

namespace vovida {

struct Textausmass {
  Length breite;  // of the longest line
  Length hoehe;   // of all lines at the font's line spacing
};

// As the page sets the text in a box of the font; a size the page refuses (not above 0 or
// beyond its largest) is refused here with the page's error.
Textausmass TextMessen(const QString& text, const kesto::activex::FontSpec& schrift);

// Where the letters of a one-line text are inked below the top of its line box.
kesto::activex::InkExtent TinteMessen(const QString& text, const kesto::activex::FontSpec& schrift);

// The font a slot sets in the named face: the slot's size, not bold.
kesto::activex::FontSpec Slotschrift(const Schriftslot& schrift, const QString& schriftname);

}  // namespace vovida
