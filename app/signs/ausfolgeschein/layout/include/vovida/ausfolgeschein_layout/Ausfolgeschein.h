// The delivery slip (sign kind "AUSFOLGESCHEIN"): the slip of the editor window twice on
// an A4 page, in the upper and in the lower half.
#pragma once

#include <vovida/render/Schildumfeld.h>
#include <vovida/render/Zeichenergebnis.h>

#include <QImage>
#include <QString>

#include <string>

namespace kesto::activex {
class VSPrinter;
}

namespace vovida {

// What one slip draws from.
struct Ausfolgescheindaten {
  QString Bez1, Bez2;  // the article's first two descriptions
  std::string rtf;     // the free text, rich text as the editor holds it
  QImage bild;         // the product picture; null draws none
  QImage strichcode;   // the bar code as the editor's control renders it; null draws none
  Firmenlogo logo;     // the company logo and its proportion
  Schildumfeld umfeld;
};

// The layout entry: draws the whole preview document.
Zeichenergebnis AusfolgescheinZeichnen(const Ausfolgescheindaten& d, kesto::activex::VSPrinter& vp);

}  // namespace vovida
