#include <vovida/render/Zeichnen.h>

#include <activex/PreviewError.h>

#include <charconv>
#include <string>

namespace vovida {

using kesto::activex::units;

namespace {

Length koordinate(Length l) {
  const double u = l.units();
  if (u == 0) return units(0);  // also for -0
  // Rounded as the point-list text the control was once handed, so that pages stay the same.
  const std::string text = QString::number(u, 'g', 15).toStdString();
  double gerundet = u;
  std::from_chars(text.data(), text.data() + text.size(), gerundet);
  return units(gerundet);
}

// Whole millimetres of the grid, as the 16-bit number it was always handed.
std::int16_t ganzeMm(Length l) { return static_cast<std::int16_t>(l.mm()); }

}  // namespace

std::vector<kesto::activex::Point> Seitenpunkte(std::initializer_list<kesto::activex::Point> punkte) {
  std::vector<kesto::activex::Point> gerundet;
  gerundet.reserve(punkte.size());
  for (const kesto::activex::Point& p : punkte) gerundet.push_back({koordinate(p.x), koordinate(p.y)});
  return gerundet;
}

void PolygonZeichnen(Length x, Length y, Length breite, Length hoehe, VSPrinter& vp, Colour stiftfarbe,
                     std::int32_t stiftstil, std::uint8_t stiftbreite, Colour pinselfarbe,
                     std::int32_t pinselstil) {
  vp.setPenColor(stiftfarbe);
  vp.setPenStyle(stiftstil);
  vp.setBrushColor(pinselfarbe);
  vp.setBrushStyle(pinselstil);
  vp.setPenWidth(units(stiftbreite));
  vp.Polygon(Seitenpunkte({{x, y}, {x + breite, y}, {x + breite, y + hoehe}, {x, y + hoehe}, {x, y}}));
}

void RahmenZeichnen(Length x, Length y, Length laenge, Length abstand, Ecke ecke, VSPrinter& vp,
                    Colour stiftfarbe, std::int32_t stiftstil, std::uint8_t stiftbreite) {
  vp.setPenColor(stiftfarbe);
  vp.setPenStyle(stiftstil);
  // The brush is handed an empty value here, which leaves it as it is.
  vp.setPenWidth(units(stiftbreite));
  const int h = querRichtung(ecke);
  const int v = hochRichtung(ecke);
  vp.DrawLine(x + abstand * h, y, x + (abstand + laenge) * h, y);
  vp.DrawLine(x, y + abstand * v, x, y + (abstand + laenge) * v);
}

void EckeZeichnen(Length x, Length y, Winkel winkel, Length radius, Ecke ecke, VSPrinter& vp, double teiler,
                  Length stiftbreite, Colour stiftfarbe, std::int32_t stiftstil) {
  const Length versatz = radius / teiler;
  vp.setPenColor(stiftfarbe);
  vp.setPenStyle(stiftstil);
  vp.setBrushColor(1);
  vp.setBrushStyle(1);
  vp.setPenWidth(stiftbreite);
  struct Bogen {
    double anfang, ende;  // degrees
  };
  // "RU" ends at 0 degrees, not 360: the control sweeps counter-clockwise from start.
  static constexpr Bogen boegen[] = {{90, 180}, {0, 90}, {180, 270}, {270, 0}};
  const Bogen& b = boegen[static_cast<int>(ecke)];
  // The centre lies inside the rectangle, away from the corner.
  const kesto::activex::Point mitte = gedreht(kesto::activex::Point{x, y}, winkel,
                                              versatz * -querRichtung(ecke), versatz * -hochRichtung(ecke));
  vp.DrawCircle(mitte.x, mitte.y, radius, grad(b.anfang).bogen() + winkel.bogen(),
                grad(b.ende).bogen() + winkel.bogen());
}

void RasterZeichnen(Length breitel, Length hoehel, VSPrinter& vp, Length schrittl, std::int16_t schalter) {
  const std::int16_t breite = ganzeMm(breitel), hoehe = ganzeMm(hoehel), schritt = ganzeMm(schrittl);
  if (schalter != 1) return;
  vp.setPenColor(0x8000000Fu);
  vp.setPenStyle(0);
  vp.setPenWidth(Length());
  // A step that does not advance would never reach the end.
  if (schritt <= 0) return;
  // Whole millimetres in 32 bits: grids wider than 574 mm are drawn in full.
  const std::int32_t b = breite;
  const std::int32_t h = hoehe;
  try {
    for (std::int32_t i = 1; i * schritt <= h; ++i)
      vp.DrawLine(units(0), mm(i * schritt), mm(b), mm(i * schritt));
    for (std::int32_t i = 1; i * schritt <= b; ++i)
      vp.DrawLine(mm(i * schritt), units(0), mm(i * schritt), mm(h));
  } catch (const kesto::activex::PreviewError&) {
    // The grid is only a help; what the control refuses ends it without a message.
  }
}

void DruckerSchriftSetzen(VSPrinter& vp, double groesse, const QString& name, const SchriftEinstellung& e) {
  vp.setFontSize(groesse);
  vp.setFontName(name.toStdString());
  vp.setFontBold(e.fett);
  vp.setTextColor(e.textfarbe);
  vp.setTextAlign(e.ausrichtung);
  vp.setTextAngle(e.winkel.zehntel());
  vp.setPenColor(e.stiftfarbe);
  vp.setPenStyle(e.stiftstil);
  vp.setPenWidth(units(e.stiftbreite));
  vp.setBrushColor(e.pinselfarbe);
  vp.setBrushStyle(e.pinselstil);
}

}  // namespace vovida
