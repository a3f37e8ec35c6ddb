// Drawing primitives of the sign layouts: filled rectangles, corner marks, rounded
// corners, the two-line price frame, the millimetre help grid, and setting font, pen
// and brush in one call. Positions and sizes are lengths on the page; pen widths are the
// control's units. Every property set stays set on the control for what is drawn next.
#pragma once

#include <vovida/render/Drehung.h>
#include <vovida/render/Laenge.h>
#include <vovida/render/Schriftdefinitionen.h>

#include <QString>

#include <activex/VSPrinter.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vovida {

using kesto::activex::Colour;
using kesto::activex::VSPrinter;

inline constexpr Colour kSchwarz = 0;
inline constexpr Colour kRot = 255;
inline constexpr Colour kGruen = 65280;
inline constexpr Colour kGelb = 65535;
inline constexpr Colour kWeiss = 16777215;

// Points as the control takes them for a polygon: page units to 15 significant digits and
// -0 as 0, as they always reached it, so that pages stay as they were.
std::vector<kesto::activex::Point> Seitenpunkte(std::initializer_list<kesto::activex::Point> punkte);

// A corner of a rectangle; for a corner mark, where its arms run from its point: to the left
// or right across, upwards or downwards.
enum class Ecke { LinksOben, RechtsOben, LinksUnten, RechtsUnten };

// Away from the rectangle at that corner: -1 to the left (upwards), 1 to the right
// (downwards).
inline int querRichtung(Ecke e) { return e == Ecke::LinksOben || e == Ecke::LinksUnten ? -1 : 1; }
inline int hochRichtung(Ecke e) { return e == Ecke::LinksOben || e == Ecke::RechtsOben ? -1 : 1; }

// A rectangle as a closed five-point polygon with the given pen and brush.
void PolygonZeichnen(Length x, Length y, Length breite, Length hoehe, VSPrinter& vp,
                     Colour stiftfarbe = kSchwarz, std::int32_t stiftstil = 0, std::uint8_t stiftbreite = 1,
                     Colour pinselfarbe = kWeiss, std::int32_t pinselstil = 1);

// An open corner mark: two arms of the length, each starting abstand away from (x, y).
// The pen is set; the brush is left as it is.
void RahmenZeichnen(Length x, Length y, Length laenge, Length abstand, Ecke ecke, VSPrinter& vp,
                    Colour stiftfarbe = kSchwarz, std::int32_t stiftstil = 2, std::uint8_t stiftbreite = 0);

// A quarter arc at that corner of a rectangle, its centre pulled radius / teiler into the
// rectangle and the whole turned by winkel.
void EckeZeichnen(Length x, Length y, Winkel winkel, Length radius, Ecke ecke, VSPrinter& vp, double teiler,
                  Length stiftbreite, Colour stiftfarbe = kSchwarz, std::int32_t stiftstil = 0);

// The two-line rounded frame of a new-style price: red outside, inside green above the
// split point and red below, with the small green label at the split point.
struct PreisRahmen {
  kesto::activex::Point lo, split, ro, lu, ru;
  Winkel winkel{};
  Length mass;                  // frame measure r
  Length beschriftungsbreite;   // of the label
  QString schrift;              // the label's font
  Schriftwert<double> groesse;  // and its size, points
};
void PreisRahmenZeichnen(const PreisRahmen& rahmen, VSPrinter& vp);

// Lines every schritt across width x height, only when schalter is 1; all three are taken
// in whole millimetres (cut towards zero, as a 16-bit number). Stops quietly at the first
// error of the control, keeping the lines drawn so far.
void RasterZeichnen(Length breite, Length hoehe, VSPrinter& vp, Length schritt = mm(10),
                    std::int16_t schalter = 0);

// The optional values of DruckerSchriftSetzen; every one is set on every call.
struct SchriftEinstellung {
  bool fett = false;
  Colour textfarbe = kSchwarz;
  std::int32_t ausrichtung = 6;
  Winkel winkel{};
  Colour stiftfarbe = kSchwarz;
  std::int32_t stiftstil = 5;
  std::int16_t stiftbreite = 0;
  Colour pinselfarbe = kWeiss;
  std::int32_t pinselstil = 1;
};
void DruckerSchriftSetzen(VSPrinter& vp, double groesse, const QString& name,
                          const SchriftEinstellung& e = {});

}  // namespace vovida
