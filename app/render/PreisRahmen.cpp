// The two-line rounded frame around a new-style price.
#include <vovida/render/Zeichnen.h>

#include <vovida/render/Feldwerte.h>
#include <vovida/render/Preisschritte.h>

#include <cmath>

namespace vovida {

using kesto::activex::Point;

namespace {

// The outer arcs: radius 2r round centres an r/1.5 step out from the corners and then
// 2r/1.3 back in, drawn r/2 wide; they reach furthest past the bands.
constexpr double kBogenRadius = 2, kBogenAussen = 1 / 1.5, kTeiler = 1.3, kStift = 0.5;

void linie(VSPrinter& vp, Point von, Point bis) { vp.DrawLine(von.x, von.y, bis.x, bis.y); }

}  // namespace

void PreisRahmenZeichnen(const PreisRahmen& p, VSPrinter& vp) {
  const Winkel a = p.winkel;
  const Length r = p.mass;
  const auto t = [a](Point q, Length dx, Length dy) { return gedreht(q, a, dx, dy); };
  // The split point on the right side.
  const Point s2{p.split.x + (p.ro.x - p.lo.x), p.split.y + (p.ro.y - p.lo.y)};
  const Length stift = r * kStift;

  struct Eckpunkt {
    Point punkt;
    Ecke ecke;
    Colour innen;  // colour of the inner arc
  };
  const Eckpunkt ecken[] = {{p.lo, Ecke::LinksOben, kGruen},
                            {p.ro, Ecke::RechtsOben, kGruen},
                            {p.lu, Ecke::LinksUnten, kRot},
                            {p.ru, Ecke::RechtsUnten, kRot}};
  // Outer arcs, red, at the corners moved outwards; then the inner arcs at the corners
  // themselves, green above and red below.
  const Length aussen = r * kBogenAussen;
  for (const Eckpunkt& e : ecken) {
    const Point q = t(e.punkt, aussen * querRichtung(e.ecke), aussen * hochRichtung(e.ecke));
    EckeZeichnen(q.x, q.y, a, r * kBogenRadius, e.ecke, vp, kTeiler, stift, kRot, 0);
  }
  for (const Eckpunkt& e : ecken)
    EckeZeichnen(e.punkt.x, e.punkt.y, a, r, e.ecke, vp, kTeiler, stift, e.innen, 0);

  // Inner lines r/4 outside the corner rectangle, green above the split.
  vp.setPenColor(kGruen);
  linie(vp, t(p.lo, r, -r / 4), t(p.ro, -r, -r / 4));
  linie(vp, t(p.lo, -r / 4, r), t(p.split, -r / 4, Length()));
  linie(vp, t(p.ro, r / 4, r), t(s2, r / 4, Length()));

  vp.setPenColor(kRot);
  linie(vp, t(p.lu, -r / 4, -r), t(p.split, -r / 4, Length()));
  linie(vp, t(s2, r / 4, Length()), t(p.ru, r / 4, -r));
  linie(vp, t(p.lu, r, r / 4), t(p.ru, -r, r / 4));

  // Outer lines r outside it.
  vp.setPenColor(kRot);
  linie(vp, t(p.lo, r, -r), t(p.ro, -r, -r));
  linie(vp, t(p.lo, -r, r), t(p.lu, -r, -r));
  linie(vp, t(p.ro, r, r), t(p.ru, r, -r));
  linie(vp, t(p.lu, r, r), t(p.ru, -r, r));

  SchriftEinstellung e;
  e.winkel = a;
  e.stiftfarbe = kGruen;
  e.stiftstil = 0;
  // A quarter of the measure's millimetres, taken as page units: the frame's label band has
  // always had this hairline.
  e.stiftbreite = ganzzahl16(r.mm() / 4);
  e.pinselfarbe = kGruen;
  e.pinselstil = 0;
  // The size as the font table holds it; not a number: the conversion error.
  DruckerSchriftSetzen(vp, *p.groesse, p.schrift, e);

  // The label is a green band at the split point; it goes on the control drawn on, so that
  // a preview other than the main window's gets its own. The band is all that shows of it:
  // a text in it would be clipped away on paper yet stay in the file for search and copy.
  vp.TextBox("", gedreht(p.split, a, r * -0.525, Length()).x, gedreht(p.split, a, -r / 4, -r / 4).y,
             p.beschriftungsbreite + r * 0.95, r / 4, false, false, true);
  vp.setPenColor(kSchwarz);
}

Length preis::rahmenAussen(Length mass) { return mass * (kBogenRadius + kStift / 2); }

Length preis::rahmenUeberstand(Length mass, Winkel winkel) {
  // Across the page, the arc of a corner reaches past the corner by its radius and half its
  // pen, less the step its centre lies in from the corner, turned.
  const Length innen = mass * (kBogenRadius / kTeiler - kBogenAussen);
  const double w = winkel.bogen();
  return mass * (kBogenRadius + kStift / 2) - innen * (std::cos(w) - std::abs(std::sin(w)));
}

}  // namespace vovida
