// The two-line rounded frame around a new-style price.
#include "Zeichnen.h"

#include "Feldwerte.h"
#include "Preisschritte.h"

#include <cmath>

namespace vovida {

using kesto::activex::units;

namespace {

// The outer arcs: radius 2r round centres an r/1.5 step out from the corners and then
// 2r/1.3 back in, drawn r/2 wide; they reach furthest past the bands.
constexpr double kBogenRadius = 2, kBogenAussen = 1 / 1.5, kTeiler = 1.3, kStift = 0.5;

void linie(VSPrinter& vp, Punkt von, Punkt bis) { vp.DrawLine(mm(von.x), mm(von.y), mm(bis.x), mm(bis.y)); }

}  // namespace

void PreisRahmenZeichnen(const PreisRahmen& p, VSPrinter& vp) {
  const double a = p.winkel;
  const double r = p.mass;
  const auto t = [a](Punkt q, double dx, double dy) { return gedreht(q, a, dx, dy); };
  // The split point on the right side.
  const Punkt s2{p.split.x + (p.ro.x - p.lo.x), p.split.y + (p.ro.y - p.lo.y)};
  const double stift = kStift * r * 57;

  struct Eckpunkt {
    Punkt punkt;
    Ecke ecke;
    Colour innen;  // colour of the inner arc
  };
  const Eckpunkt ecken[] = {{p.lo, Ecke::LinksOben, kGruen},
                            {p.ro, Ecke::RechtsOben, kGruen},
                            {p.lu, Ecke::LinksUnten, kRot},
                            {p.ru, Ecke::RechtsUnten, kRot}};
  // Outer arcs, red, at the corners moved outwards; then the inner arcs at the corners
  // themselves, green above and red below.
  const double aussen = kBogenAussen * r;
  for (const Eckpunkt& e : ecken) {
    const Punkt q = t(e.punkt, querRichtung(e.ecke) * aussen, hochRichtung(e.ecke) * aussen);
    EckeZeichnen(mm(q.x), mm(q.y), a, mm(kBogenRadius * r), e.ecke, vp, kTeiler, units(stift), kRot, 0);
  }
  for (const Eckpunkt& e : ecken)
    EckeZeichnen(mm(e.punkt.x), mm(e.punkt.y), a, mm(r), e.ecke, vp, kTeiler, units(stift), e.innen, 0);

  // Inner lines r/4 outside the corner rectangle, green above the split.
  vp.setPenColor(kGruen);
  linie(vp, t(p.lo, r, -r / 4), t(p.ro, -r, -r / 4));
  linie(vp, t(p.lo, -r / 4, r), t(p.split, -r / 4, 0));
  linie(vp, t(p.ro, r / 4, r), t(s2, r / 4, 0));

  vp.setPenColor(kRot);
  linie(vp, t(p.lu, -r / 4, -r), t(p.split, -r / 4, 0));
  linie(vp, t(s2, r / 4, 0), t(p.ru, r / 4, -r));
  linie(vp, t(p.lu, r, r / 4), t(p.ru, -r, r / 4));

  // Outer lines r outside it.
  vp.setPenColor(kRot);
  linie(vp, t(p.lo, r, -r), t(p.ro, -r, -r));
  linie(vp, t(p.lo, -r, r), t(p.lu, -r, -r));
  linie(vp, t(p.ro, r, r), t(p.ru, r, -r));
  linie(vp, t(p.lu, r, r), t(p.ru, -r, r));

  SchriftEinstellung e;
  e.winkel = ganzzahl16(a * 180 / kPi * 10);
  e.stiftfarbe = kGruen;
  e.stiftstil = 0;
  e.stiftbreite = ganzzahl16(r / 4);
  e.pinselfarbe = kGruen;
  e.pinselstil = 0;
  // The size as the font table holds it; not a number: the conversion error.
  DruckerSchriftSetzen(vp, *p.groesse, p.schrift, e);

  // The label is a green band at the split point; it goes on the control drawn on, so that
  // a preview other than the main window's gets its own. The band is all that shows of it:
  // a text in it would be clipped away on paper yet stay in the file for search and copy.
  vp.TextBox("", mm(gedreht(p.split, a, -0.525 * r, 0).x), mm(gedreht(p.split, a, -r / 4, -r / 4).y),
             mm(p.beschriftungsbreite + 0.95 * r), mm(r / 4), false, false, true);
  vp.setPenColor(kSchwarz);
}

double preis::rahmenAussen(double mass) { return (kBogenRadius + kStift / 2) * mass; }

double preis::rahmenUeberstand(double mass, double winkel) {
  // Across the page, the arc of a corner reaches past the corner by its radius and half its
  // pen, less the step its centre lies in from the corner, turned.
  const double innen = (kBogenRadius / kTeiler - kBogenAussen) * mass;
  return (kBogenRadius + kStift / 2) * mass - innen * (std::cos(winkel) - std::abs(std::sin(winkel)));
}

}  // namespace vovida
