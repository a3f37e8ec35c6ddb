/*
 * Finds room for a price label among texts already on the page. Preisplatz narrows a label's width
 * until its slanted top edge clears obstacle boxes, and Textflaeche turns a text into such a box
 * from its fitted lines. PreislageSuchen draws the label on a test sheet and reduces its drawing
 * operations to a convex outline. suchen then picks the shift within an area that covers the
 * fewest obstacles and lies nearest the anchor; where no clear place exists at full size, a cap on
 * the label's extent across is bisected. Overlap is tested by separating axes: bounding boxes
 * first, then the outline's edge normals.
 */
#include <vovida/render/Preisplatz.h>

#include <vovida/render/Probeblatt.h>
#include <vovida/render/Schriftdefinitionen.h>

#include <activex/TextFit.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vovida {

namespace {

using kesto::activex::Box;
using kesto::activex::DrawOp;
using kesto::activex::Point;

constexpr Length kAbstand = mm(0.5);  // kept clear of a text

// The outline's geometry multiplies lengths (areas, projections); those products are
// worked out in square page units.
double mal(Length a, Length b) { return a.units() * b.units(); }

// Whether a label of width q, centred in breite from x, with its top edge at y at its left end and
// rising by steigung per unit to the right, stays kAbstand clear of obstacle h; x 0, breite 40mm
// and q 20mm give links 10mm and rechts 30mm.
bool frei(Length q, Length x, Length y, Length breite, double steigung, const Hindernis& h) {
  const Length links = x + (breite - q) / 2, rechts = links + q;
  if (rechts <= h.links - kAbstand || links >= h.rechts + kAbstand) return true;
  if (h.unten > y - kAbstand) return false;  // beside the label's body
  // The top edge is highest where the label runs under the obstacle's right end.
  const Length bis = std::min(h.rechts, rechts);
  // Past the check above the obstacle lies wholly above y, so only the slanted edge can meet it;
  // with steigung 0.1, links 10mm and h.rechts 25mm the edge at bis 25mm stands 1.5mm above y.
  return y - (bis - links) * steigung >= h.unten + kAbstand;
}

// The corners of a box turned about its top-left corner.
void ecken(std::vector<Point>& punkte, const Box& b, Length breite, Length hoehe, Winkel a) {
  // The four points go in unsorted; huelle sorts them, so their order here does not matter.
  const Point lo{b.left, b.top};
  for (const auto& [dx, dy] :
       {std::pair{Length(), Length()}, {breite, Length()}, {Length(), hoehe}, {breite, hoehe}})
    punkte.push_back(gedreht(lo, a, dx, dy));
}

// Cross product of (a - o) and (b - o); its sign tells which way the path o, a, b turns, and zero
// means the three are in line.
double kreuz(Point o, Point a, Point b) { return mal(a.x - o.x, b.y - o.y) - mal(a.y - o.y, b.x - o.x); }

// Monotone chain; the corners in order round the hull.
std::vector<Point> huelle(std::vector<Point> p) {
  // Sorting by x, then y, lets one sweep build the lower chain and a reverse sweep the upper one.
  std::sort(p.begin(), p.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // With fewer than three points there is no turn to test, and they come back sorted.
  if (p.size() < 3) return p;
  // Each chain holds at most all the points, so 2n slots suffice for both.
  std::vector<Point> h(2 * p.size());
  std::size_t k = 0;
  // A point that does not keep the chain turning the same way (kreuz <= 0) pops the last one, so
  // points in line with an edge are dropped too.
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && kreuz(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // t keeps the finished lower chain out of reach while the upper chain is built from the right
  // end back.
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && kreuz(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The upper chain ends on the first point again; dropping it leaves each corner once.
  h.resize(k - 1);
  return h;
}

// One edge's axis of a convex outline (its normal) and the outline's span along it.
struct Achse {
  // The edge's perpendicular, not scaled to unit length; spans along it are in square page units
  // and only compare with each other.
  Point normale;
  // The least and greatest projection of the outline's corners.
  double von, bis;
  // Where (x, y) lies along the axis.
  double entlang(Length x, Length y) const { return mal(x, normale.x) + mal(y, normale.y); }
};

// One axis per edge, from each corner to the next with the last wrapping to the first; each span
// takes every corner, so the work grows with the square of the corner count. An empty outline
// gives no axes.
std::vector<Achse> achsen(std::span<const Point> p) {
  std::vector<Achse> out;
  out.reserve(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point a = p[i], b = p[(i + 1) % p.size()];
    Achse k{
        {a.y - b.y, b.x - a.x}, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (const Point& q : p) {
      const double w = k.entlang(q.x, q.y);
      k.von = std::min(k.von, w);
      k.bis = std::max(k.bis, w);
    }
    out.push_back(k);
  }
  return out;
}

// Whether the convex outline, moved by (dx, dy), overlaps the rectangle: no separating
// axis among the outline's edges (the caller has tried the rectangle's sides).
bool ueberschneidet(std::span<const Achse> achsen, const Hindernis& r, Length dx, Length dy) {
  // The rectangle as centre and half extents; its projection on a normal is the centre's plus or
  // minus the summed absolute half-projections.
  const Length mx = (r.links + r.rechts) / 2, my = (r.oben + r.unten) / 2;
  const Length hx = (r.rechts - r.links) / 2, hy = (r.unten - r.oben) / 2;
  for (const Achse& k : achsen) {
    const double mitte = k.entlang(mx, my);
    const double halb = std::abs(mal(hx, k.normale.x)) + std::abs(mal(hy, k.normale.y));
    // Moving the outline by (dx, dy) moves its whole span along the axis by the same amount.
    const double schub = k.entlang(dx, dy);
    // Spans that only touch count as apart, so touching is not overlap.
    if (k.bis + schub <= mitte - halb || mitte + halb <= k.von + schub) return false;
  }
  return true;
}

}  // namespace

// The widest label up to breite whose slanted top clears every obstacle: breite at once if it
// fits, otherwise a bisection between zero and breite down to 0.05mm. The result is at least 1mm
// even where nothing fits; for breite 40mm with no width clear, lo stays zero and 1mm comes back.
Length Preisplatz(Length x, Length y, Length breite, Winkel winkel, std::span<const Hindernis> hindernisse) {
  const double steigung = std::tan(winkel.bogen());
  const auto passt = [&](Length q) {
    return std::all_of(hindernisse.begin(), hindernisse.end(),
                       [&](const Hindernis& h) { return frei(q, x, y, breite, steigung, h); });
  };
  if (passt(breite)) return breite;
  // lo is never tested itself; only widths that pass raise it.
  Length lo, hi = breite;
  while (hi - lo > mm(0.05)) {
    const Length mitte = (lo + hi) / 2;
    (passt(mitte) ? lo : hi) = mitte;
  }
  return std::max(mm(1), lo);
}

// The box the ink of a text covers when drawn in the given font slot, in page units; the printer's
// font stays set to the slot's font afterwards.
Hindernis Textflaeche(const QString& text, Length x, Length y, Length breite, Length hoehe,
                      const Schriftslot& schrift, const QString& schriftname, std::int32_t ausrichtung,
                      kesto::activex::VSPrinter& vp) {
  vp.setFontName(schriftname.toStdString());
  vp.setFontSize(static_cast<float>(*schrift.groesse));
  const std::string utf8 = text.toStdString();
  const Length links = x + *schrift.randKorrektur, oben = y + *schrift.topKorrektur;
  // The box as SchriftTextDrucken gives it, set as the control sets it.
  const Length b = breite > Length() ? breite : vp.TextWidth(utf8);
  const Length h = hoehe > Length() ? hoehe : vp.TextHeight(utf8);
  const kesto::activex::TextStyle stil{{vp.FontName(), vp.FontSize(), vp.FontBold()}, 0, ausrichtung, 0};
  const kesto::activex::FittedText f = kesto::activex::fitText(utf8, stil, b, h);
  // A text that fits no line gives an empty box at its corner.
  if (f.lines.empty()) return {links, oben, links, oben};
  const Length weit = kesto::activex::units(std::numeric_limits<double>::max());
  // Starts inverted so the first line's box replaces it, and each further line widens it; a line's
  // bottom is its top plus the ink height.
  Hindernis r{weit, weit, -weit, -weit};
  for (const kesto::activex::FittedLine& z : f.lines)
    r = {std::min(r.links, links + z.left), std::min(r.oben, oben + z.top),
         std::max(r.rechts, links + (z.left + z.width)), std::max(r.unten, oben + (z.top + f.inkHeight))};
  return r;
}

namespace {

// All points a drawing reaches, reduced to their convex hull. A text box without height is
// measured from its fitted lines: blank texts and ones fitting no line add nothing, the height is
// the line spacing times one less than the line count plus the ink height, and a missing width
// becomes the widest line's right end. Arcs count as their whole circle's square, rectangles and
// ellipses as their boxes; other ops add nothing.
std::vector<Point> umriss(std::span<const DrawOp> ops) {
  std::vector<Point> punkte;
  for (const DrawOp& op : ops) {
    if (const auto* t = std::get_if<kesto::activex::TextBoxOp>(&op)) {
      Length b = t->box.width, h = t->box.height;
      if (h <= Length()) {
        if (t->text.find_first_not_of(' ') == std::string::npos) continue;
        const kesto::activex::FittedText f = kesto::activex::fitText(*t);
        if (f.lines.empty()) continue;
        h = f.lineSpacing * static_cast<double>(f.lines.size() - 1) + f.inkHeight;
        if (b <= Length())
          for (const auto& z : f.lines) b = std::max(b, z.left + z.width);
      }
      // Text boxes turn with their style angle, given in tenths.
      ecken(punkte, t->box, b, h, Winkel::ausZehnteln(t->style.angle));
    } else if (const auto* l = std::get_if<kesto::activex::LineOp>(&op)) {
      punkte.push_back(l->from);
      punkte.push_back(l->to);
    } else if (const auto* a = std::get_if<kesto::activex::ArcOp>(&op)) {
      const Length r = a->radius;
      ecken(punkte, {a->centre.x - r, a->centre.y - r, {}, {}}, r * 2, r * 2, Winkel());
    } else if (const auto* r = std::get_if<kesto::activex::RectangleOp>(&op)) {
      ecken(punkte, r->box, r->box.width, r->box.height, Winkel());
    } else if (const auto* e = std::get_if<kesto::activex::EllipseOp>(&op)) {
      ecken(punkte, e->box, e->box.width, e->box.height, Winkel());
    } else if (const auto* p = std::get_if<kesto::activex::PolygonOp>(&op)) {
      punkte.insert(punkte.end(), p->points.begin(), p->points.end());
    }
  }
  return huelle(std::move(punkte));
}

// Ausweichen; without zaehlen a place that is not clear counts as covering one text, which
// spares counting them all where only a clear place matters.
std::optional<Verschiebung> suchen(std::span<const Point> umriss, const Hindernis& bereich,
                                   std::span<const Hindernis> hindernisse, Length schritt, bool zaehlen) {
  // An empty outline has nothing to cover and stays where it is.
  if (umriss.empty()) return Verschiebung{};
  const Length weit = kesto::activex::units(std::numeric_limits<double>::max());
  Hindernis rand{weit, weit, -weit, -weit};
  for (const Point& p : umriss)
    rand = {std::min(rand.links, p.x), std::min(rand.oben, p.y), std::max(rand.rechts, p.x),
            std::max(rand.unten, p.y)};
  // Shifts that keep the outline's bounding box inside the area; for area 0..100mm and outline
  // 20..50mm, dx runs from -20mm to 50mm. An outline wider or taller than the area has no shift.
  const Length dxVon = bereich.links - rand.links, dxBis = bereich.rechts - rand.rechts;
  const Length dyVon = bereich.oben - rand.oben, dyBis = bereich.unten - rand.unten;
  if (dxVon > dxBis || dyVon > dyBis) return std::nullopt;

  std::vector<Hindernis> breiter;
  breiter.reserve(hindernisse.size());
  // Widened by kAbstand here so the overlap tests need no margin.
  for (const Hindernis& h : hindernisse)
    breiter.push_back({h.links - kAbstand, h.oben - kAbstand, h.rechts + kAbstand, h.unten + kAbstand});
  const std::vector<Achse> kanten = achsen(umriss);
  // Obstacles covered at (dx, dy), counted up to grenze.
  const auto verdeckt = [&](Length dx, Length dy, int grenze) {
    int n = 0;
    // Non-overlapping bounding boxes rule an obstacle out cheaply; they also stand in for the
    // rectangle's own axes, which ueberschneidet leaves to its caller.
    for (const Hindernis& h : breiter) {
      if (h.rechts <= rand.links + dx || h.links >= rand.rechts + dx || h.unten <= rand.oben + dy ||
          h.oben >= rand.unten + dy)
        continue;
      // Counting stops at grenze, since past it the place cannot win.
      if (ueberschneidet(kanten, h, dx, dy) && ++n >= grenze) break;
    }
    return n;
  };
  const Length null;
  // The anchor itself wins at once when it lies in range and covers nothing.
  if (dxVon <= null && null <= dxBis && dyVon <= null && null <= dyBis && verdeckt(null, null, 1) == 0)
    return Verschiebung{};

  // The steps inside [von, bis], and its ends.
  const auto stufen = [schritt](Length von, Length bis) {
    std::vector<Length> s{von, bis};
    // For von -2.5, bis 7 and schritt 2 this gives -2.5, 7, -2, 0, 2, 4 and 6; a von on a multiple
    // of schritt appears twice.
    for (double k = std::ceil(von / schritt); schritt * k < bis; ++k) s.push_back(schritt * k);
    return s;
  };
  std::optional<Verschiebung> beste;
  double besteWeite = 0;
  for (const Length dx : stufen(dxVon, dxBis))
    for (const Length dy : stufen(dyVon, dyBis)) {
      const double weite = mal(dx, dx) + mal(dy, dy);
      // Once a clear place is known, only a nearer one can replace it, so farther ones are skipped
      // without testing.
      if (beste && beste->verdeckt == 0 && weite >= besteWeite) continue;
      // With zaehlen false every covered place reads as one; with a best so far, counting to one
      // past its count is enough to show a place is worse.
      const int n = verdeckt(dx, dy,
                             !zaehlen ? 1
                             : beste  ? beste->verdeckt + 1
                                      : std::numeric_limits<int>::max());
      // Fewer covered texts win, then the smaller squared distance; a full tie keeps the place
      // found first.
      if (!beste || n < beste->verdeckt || (n == beste->verdeckt && weite < besteWeite)) {
        beste = Verschiebung{dx, dy, n};
        besteWeite = weite;
      }
    }
  return beste;
}

}  // namespace

// The placement search with every covered text counted, so a place that cannot be clear still
// covers as few as possible.
std::optional<Verschiebung> Ausweichen(std::span<const kesto::activex::Point> umriss,
                                       const Hindernis& bereich, std::span<const Hindernis> hindernisse,
                                       Length schritt) {
  return suchen(umriss, bereich, hindernisse, schritt, true);
}

// Places a price label within bereich: at full size if a clear place exists, else under the
// largest cap on its extent across, to a hundredth of that extent down to kKleinsterPreis, that
// still finds a clear place.
Preislage PreislageSuchen(const Preisdruck& drucken, const Hindernis& bereich,
                          std::span<const Hindernis> hindernisse) {
  std::optional<Preislage> beste;
  // Whether the label finds room with these options; the best place so far is kept.
  const auto versuchen = [&](const PreisOptionen& optionen, bool zaehlen, Length* quer = nullptr) {
    PreisAusmass ausmass;
    // The label is drawn at the origin of a test sheet, so the shifts found are its position.
    const std::vector<DrawOp> ops =
        Probezeichnen([&](VSPrinter& probe) { ausmass = drucken(probe, Length(), Length(), optionen); });
    if (quer) *quer = ausmass.quer;
    const std::optional<Verschiebung> v = suchen(umriss(ops), bereich, hindernisse, kSuchschritt, zaehlen);
    // Only strictly fewer covered texts replace the kept place, so the first of equal ones stays.
    if (v && (!beste || v->verdeckt < beste->verdeckt))
      beste = Preislage{v->dx, v->dy, optionen, v->verdeckt};
    return v && v->verdeckt == 0;
  };
  // Where no size finds a place inside the area, the label stays at the anchor.
  const auto ergebnis = [&beste] {
    Preislage keinPlatz;
    keinPlatz.verdeckt = kKeinPlatz;
    return beste.value_or(keinPlatz);
  };
  Length quer;
  // A clear place at full size, or a label with no extent across to shrink, ends the search; with
  // no place in range at all, ergebnis gives kKeinPlatz.
  if (versuchen({}, true, &quer) || quer <= Length()) return ergebnis();
  const auto kleiner = [&](double teil) {
    PreisOptionen o;
    o.hoechstquer = quer * teil;
    return o;
  };
  // If even the smallest cap finds no clear place, ergebnis gives whichever of the two tries
  // covered fewer texts.
  if (!versuchen(kleiner(kKleinsterPreis), true)) return ergebnis();
  // The largest part that still finds room, to a hundredth.
  double lo = kKleinsterPreis, hi = 1;
  // Here beste holds the clear place of the smallest cap, the floor of the bisection.
  Preislage passend = *beste;
  while (hi - lo > 0.01) {
    const double mitte = (lo + hi) / 2;
    // Cleared so that a clear try leaves its own place in beste rather than an earlier clear one,
    // which the strict comparison would keep.
    beste.reset();
    // Counting is off, since only whether the place is clear matters here.
    if (versuchen(kleiner(mitte), false)) {
      lo = mitte;
      passend = *beste;
    } else {
      hi = mitte;
    }
  }
  return passend;
}

}  // namespace vovida
