// Finding room for a price label: the outline of what a label draws, the nearest move
// clear of texts inside an area, and setting it smaller only where no place is clear.
#include <vovida/render/Preisplatz.h>

#include "PageLayout.h"
#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Zeichnen.h>
#include "PreviewFixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace vovida {
namespace {

using kesto::activex::mm;
using kesto::activex::Point;

// A rectangle given in millimetres.
Hindernis H(double links, double oben, double rechts, double unten) {
  return {mm(links), mm(oben), mm(rechts), mm(unten)};
}

// A 10 x 10 mm square with its top-left corner at the anchor.
const std::vector<Point> kQuadrat =
    Seitenpunkte({{mm(0), mm(0)}, {mm(10), mm(0)}, {mm(10), mm(10)}, {mm(0), mm(10)}});

TEST(Ausweichen, NearestClearMoveInsideTheArea) {
  struct Fall {
    const char* name;
    Hindernis bereich;
    std::vector<Hindernis> hindernisse;
    double dx, dy;
    int verdeckt;
  };
  const Fall faelle[] = {
      {"clear where it is", H(-50, -50, 50, 50), {H(20, 0, 30, 10)}, 0, 0, 0},
      // Half a millimetre kept clear of the text.
      {"text over its right half", H(-50, -50, 50, 50), {H(5, 2, 30, 8)}, -5.5, 0, 0},
      {"text over its top, room below only", H(0, -50, 10, 50), {H(-5, -5, 15, 3)}, 0, 3.5, 0},
      {"pushed inside the area", H(2, 0, 40, 40), {}, 2, 0, 0},
      {"no clear place: the fewest texts", H(0, 0, 12, 12), {H(0, 0, 1, 2), H(6, 0, 7, 12)}, 1.5, 0, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::optional<Verschiebung> v = Ausweichen(kQuadrat, f.bereich, f.hindernisse);
    ASSERT_TRUE(v.has_value());
    EXPECT_NEAR(v->dx.mm(), f.dx, 1e-9);
    EXPECT_NEAR(v->dy.mm(), f.dy, 1e-9);
    EXPECT_EQ(v->verdeckt, f.verdeckt);
  }
}

TEST(Ausweichen, OutlineLargerThanTheAreaFindsNoPlace) {
  EXPECT_FALSE(Ausweichen(kQuadrat, H(0, 0, 9, 40), {}).has_value());
}

// The turned outline, not its bounding box: a text under the raised right end stays clear.
TEST(Ausweichen, TurnedOutlinePassesOverATextBelowItsSlope) {
  const Winkel a = grad(8);
  const Point lo{mm(0), mm(0)};
  const std::vector<Point> schraeg = Seitenpunkte(
      {lo, gedreht(lo, a, mm(40), mm(0)), gedreht(lo, a, mm(40), mm(10)), gedreht(lo, a, mm(0), mm(10))});
  // Right of the bottom-left corner, below the label's raised bottom edge near its end.
  const Hindernis text = H(30, 8, 38, 9);
  const std::optional<Verschiebung> v = Ausweichen(schraeg, H(-50, -50, 50, 50), {{text}});
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->dx, mm(0));
  EXPECT_EQ(v->dy, mm(0));
}

class Textflaeche : public PreviewTest {};

// Where the text of a box lies: around its ink as drawn, and no more than a line's
// height and a little of its width beyond it.
TEST_F(Textflaeche, HoldsTheInkOfTheBoxAsDrawn) {
  setSlot(5,
          {"B", "10", "0", "False", "0", "2", "1", "16711935", "16711935", "0", ""});  // margin 2, top 1 mm
  struct Fall {
    const char* text;
    double breite, hoehe;
    std::int32_t ausrichtung;
  };
  const Fall faelle[] = {
      {"Abriebgruppe", 50, 8, 6},
      {"Abriebgruppe", 50, 8, 7},
      {"Abriebgruppe", 50, 8, 8},
      {"Abriebgruppe", 50, 0, 11},
      {"Abriebgruppe", 0, 0, 6},
      // Wider than its box: set smaller or wrapped inside it.
      {"Feinsteinzeug Terrazzo Anthrazit matt", 20, 8, 6},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.text) + " " + std::to_string(f.breite) + " " + std::to_string(f.ausrichtung));
    vp.StartDoc();
    const QString text = QString::fromUtf8(f.text);
    const QString arial = QStringLiteral("Arial");
    const Hindernis flaeche = vovida::Textflaeche(text, mm(10), mm(20), mm(f.breite), mm(f.hoehe),
                                                  Schriftdefinitionen().schrift(5), arial, f.ausrichtung, vp);
    TextboxStil stil{f.ausrichtung};
    SchriftTextDrucken(text, mm(10), mm(20), mm(f.breite), mm(f.hoehe), Schriftdefinitionen().schrift(5),
                       arial, vp, stil);
    const auto tinte = kesto::test::areas(vp.pages().back().ops);
    ASSERT_FALSE(tinte.empty());
    QRectF alle;
    for (const auto& t : tinte) alle |= t.outline.boundingRect();
    const struct {
      double links, oben, rechts, unten;
    } r{flaeche.links.mm(), flaeche.oben.mm(), flaeche.rechts.mm(), flaeche.unten.mm()};
    EXPECT_LE(r.links, alle.left() + 0.05);
    EXPECT_LE(r.oben, alle.top() + 0.05);
    EXPECT_GE(r.rechts, alle.right() - 0.05);
    EXPECT_GE(r.unten, alle.bottom() - 0.05);
    EXPECT_LT(alle.left() - r.links + r.rechts - alle.right(), 1.0);
    EXPECT_LT(r.unten - r.oben, alle.height() + 2.5);
    if (f.breite > 0) {
      EXPECT_GE(r.links, 12 - 1e-9);
      EXPECT_LE(r.rechts, 12 + f.breite + 1e-9);
    }
  }
}

// A stand-in label: a square whose side is its extent across, 20 mm at full size.
PreisAusmass quadratDrucken(VSPrinter& vp, Length x, Length y, const PreisOptionen& o) {
  const Length seite = o.hoechstquer > Length() ? std::min(mm(20), o.hoechstquer) : mm(20);
  vp.DrawRectangle(x, y, x + seite, y + seite);
  return {.quer = seite, .runter = seite};
}

TEST(PreislageSuchen, SmallerOnlyWhereNoPlaceIsClearAndNoSmallerThanNeeded) {
  struct Fall {
    const char* name;
    Hindernis bereich;
    Hindernis text;
    double hoechstquer;  // 0: full size
    int verdeckt;
  };
  const Fall faelle[] = {
      {"room at full size", H(0, -10, 100, 40), H(0, 15, 100, 16), 0, 0},
      {"room for three quarters", H(0, 0, 100, 25), H(0, 15, 100, 16), 14.5, 0},
      {"none clear at the smallest: the fewest texts", H(0, 0, 100, 14), H(0, 5, 100, 6), 12, 1},
      {"no room at all: where it was", H(0, 0, 100, 10), H(0, 5, 100, 6), 0, kKeinPlatz},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Preislage l = PreislageSuchen(quadratDrucken, f.bereich, {{f.text}});
    EXPECT_NEAR(l.optionen.hoechstquer.mm(), f.hoechstquer, 0.2);
    EXPECT_EQ(l.verdeckt, f.verdeckt);
  }
}

}  // namespace
}  // namespace vovida
