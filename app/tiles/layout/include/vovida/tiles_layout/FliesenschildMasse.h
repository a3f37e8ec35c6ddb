// The measures of one tile sign: margins, the column grids of the main article and the
// sub-article table (in percent of the sign width), the measured text heights of the font
// slots and the row pitches derived from them.
#pragma once

#include <vovida/tiles_layout/Fliesenslots.h>
#include <vovida/render/Laenge.h>
#include <vovida/render/Schriftdefinitionen.h>

#include <QString>

#include <activex/VSPrinter.h>

#include <array>
#include <cstdint>

namespace vovida {

inline constexpr Length kFliesenRandLinks = mm(7);   // X0
inline constexpr Length kFliesenRandOben = mm(15);   // Y0
inline constexpr Length kKleinstesEtikett = mm(10);  // width and height of a tile label
// The room left free above a row's text, which stands at the bottom of its box: percent of
// the sign width (the band's text has 2).
inline constexpr double kZeilenluft = 1.2;

// Column grid of a sign of width `breite` from the parameter texts "FSCHILD-B1" (four widths),
// "FSCHILD-B2" (seven widths) and "FSCHILD-B3" (gap), all in percent of the width. A missing or
// empty piece counts as 0. Index 0 of the arrays is unused; columns count from 1.
struct Fliesenspalten {
  Length u;                          // one percent of the width
  Length g;                          // gap between columns
  std::array<Length, 5> Cw{}, Cx{};  // main-article columns 1..4
  std::array<Length, 8> Zw{}, Zx{};  // sub-article columns 1..7
};
Fliesenspalten FliesenspaltenBerechnen(Length breite, const QString& b1, const QString& b2,
                                       const QString& b3);

// Everything the drawing needs of the sign's geometry. The text heights are measured on
// the preview: each of the six slots base + 0, 1, 2, 6, 7, 8 is set (font "Kipp" for the
// first, "Helvetica" for the others) and a fixed sample measured; the preview keeps
// "Helvetica" and the last size.
struct Fliesenmasse : Fliesenspalten {
  Length breite, hoehe;  // W, H
  Length X0 = kFliesenRandLinks, Y0 = kFliesenRandOben;
  Length streifen;                          // S: room right of the sign on an A4 page
  Length band;                              // T: height of the top band (logo or oval)
  std::int16_t basis = kFliesenErsterSlot;  // first font slot of the sign
  // Ht(k), Sp(k) for k = 1..6: the measured text height of slot k and its spacing.
  std::array<Length, 7> texthoehe{}, abstand{};
  Length zeilenhoehe, zeilenabstand;            // R1, Sp1: the main rows
  Length unterzeilenhoehe, unterzeilenabstand;  // R2, Sp2: the sub-article rows
  Length zeilenanfang;                          // Yr: top of main row 0

  // Top of main row n.
  Length zeile(int n) const { return zeilenanfang + (zeilenhoehe + zeilenabstand) * n; }
};

// The layout parameters of group "PLAKAT", read once per drawing.
struct Fliesenparameter {
  QString BH, B1, B2, B3, LogoQZM;  // "FSCHILD-BH", "-B1", "-B2", "-B3", "F-LOGO-QZM"
};

// The columns from the parameters; heights measured on vp in the table's slots. The band is
// the caller's, as it depends on the kind of sign.
Fliesenmasse FliesenmasseBerechnen(Length breite, Length hoehe, std::int16_t basis, Length band,
                                   const Fliesenparameter& p, const Schrifttabelle& tabelle,
                                   kesto::activex::VSPrinter& vp);

// The fixed sample whose height sets the row heights.
inline constexpr const char* kFliesenMusterText = "ÄBC 123";

}  // namespace vovida
