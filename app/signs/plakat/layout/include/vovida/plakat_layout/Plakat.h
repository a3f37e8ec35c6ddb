// The price posters ("A4N", "A3N", "A4F", "A3F"): one page per article of the poster
// editor's list, drawn from a record that the editor and the main window fill.
#pragma once

#include <vovida/render/Laenge.h>
#include <vovida/schildsatz/Schildtexte.h>
#include <vovida/render/Schildumfeld.h>
#include <vovida/render/Zeichenergebnis.h>

#include <QImage>
#include <QString>

#include <activex/VSPrinter.h>

#include <vector>

namespace vovida {

// The page of a poster kind: its size, scale against A4, the font-slot offset, and
// whether the plain-paper frame, pictures and headline are drawn.
struct Plakatseite {
  Length breite = kA4Breite;
  Length hoehe = kA4Hoehe;
  double massstab = 1;
  int versatz = 0;
  bool normalpapier = true;
};
// The page of the code; A4 plain paper for a code that is no poster kind.
Plakatseite PlakatseiteZu(const QString& code);

// The raise of the frame's bottom on A4 where the parameter "PLAKAT-H" is not set.
inline constexpr Length kPlakatunterrand = mm(10);
// The frame of a poster: 10 mm in from the sheet's edges, its bottom raised by the raise
// given. The letterhead kinds print in the same place.
kesto::activex::Box PlakatrahmenZu(const Plakatseite& seite, Length unterrand = kPlakatunterrand);
// How far headline and price keep inside the frame's line on A4.
inline constexpr Length kRahmenabstand = mm(2);

// What a poster document is drawn from.
struct Plakatdaten {
  QString plakatart;                  // the poster kind, "A4N" ... "A3F"
  std::vector<Schildtexte> schilder;  // one page each, at least one
  int ausrichtung = 6;                // of the texts: 6 left, 7 centred, 8 right
  int ueberschriftSlot = 7;           // A4 font slot of the headline, by the chosen option
  // The editor's own picture, printed only on a single poster: its top left corner and its
  // width and height in percent of its own size.
  QImage bild;
  Length bildLinks = mm(120), bildOben = mm(95);
  int bildBreite = 100, bildHoehe = 100;
  QImage schildBild;                    // the header picture of the plain-paper posters
  QImage tamselBild;                    // the company logo at their foot
  Length unterrand = kPlakatunterrand;  // the raise of the frame's bottom on A4
  Schildumfeld umfeld;
};

// The layout entry: draws the whole poster document, one page per sign.
Zeichenergebnis PlakatZeichnen(const Plakatdaten& d, kesto::activex::VSPrinter& vp);

// Frame, header picture, company logo and headline of the plain-paper posters, the frame's
// bottom raised by unterrand. Returns how far down the headline's letters reach.
Length PlakatBildZeichnen(const Plakatdaten& d, const Plakatseite& seite, Length unterrand,
                          const QString& ueberschrift, kesto::activex::VSPrinter& vp);

}  // namespace vovida
