// One full A4 sign: recorded with the rendering core and painted to an image, as the
// preview does for every page shown. Far below 500 ms per page is the target.
#include <vovida/render/PreisDrucken.h>
#include <vovida/render/Schriftdefinitionen.h>
#include "Schriftslots.h"
#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Zeichnen.h>

#include <activex/Renderer.h>
#include <activex/VSPrinter.h>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QString>

#include <initializer_list>

using namespace vovida;
using vovida::bench::Schriftdefinitionen;
using vovida::bench::slotSetzen;

namespace {

// kind, size, colour, contour, spacing, margin, top, shadow/pen, hor/brush, ver, price sizes
void schriftenSetzen() {
  // Both benchmarks call this before their loop, so the table is emptied first and every run
  // starts from only the slots set below.
  Schriftdefinitionen().leeren();
  // Each slot takes its fields as text in the order of the comment above; slots 10 and 11 are left
  // unset.
  slotSetzen(1, {"E", "48", "255", "False", "0", "0", "0", "16711935", "0", "0"});
  slotSetzen(2, {"E", "36", "0", "False", "0", "0", "0", "8421504", "1", "1"});
  slotSetzen(3, {"E", "28", "16711680", "True", "0", "0", "0", "0", "0", "0"});
  slotSetzen(4, {"E", "24", "0", "False", "2", "1", "0", "16711935", "0", "0"});
  slotSetzen(5, {"E", "20", "32768", "False", "0", "0", "1", "16711935", "0", "0"});
  slotSetzen(6, {"E", "16", "0", "False", "0", "0", "0", "255", "65535", "0"});
  slotSetzen(7, {"E", "14", "8388736", "False", "0", "2", "0", "16711935", "16711935", "0"});
  slotSetzen(8, {"E", "12", "0", "False", "1", "0", "0", "16711935", "0", "0"});
  slotSetzen(9, {"E", "10", "0", "False", "0", "0", "0", "16711935", "0", "0"});
  // Slot 12 alone is of kind P and alone has an eleventh field, the price sizes; both price calls
  // below use it through .slot = 12.
  slotSetzen(12, {"P", "60", "0", "False", "0", "0", "0", "16711935", "0", "0", "12@0@24@0@16@0@14@0@12@0"});
}

// Records a single sign into vp, starting with StartDoc; each benchmark iteration calls it again
// on the same printer and then reads only vp.pages().back().
void seiteAufzeichnen(VSPrinter& vp) {
  vp.StartDoc();
  const QString schrift = QStringLiteral("Arial");
  // Slot 1 to 3: headline, article and maker in boxes; 4 and 5 character by character.
  SchriftTextDrucken(QStringLiteral("Wochenangebot"), mm(10), mm(10), mm(190), mm(0),
                     Schriftdefinitionen().schrift(1), schrift, vp);
  SchriftTextDrucken(QStringLiteral("Bio-Vollmilch 3,8 %"), mm(10), mm(40), mm(190), mm(0),
                     Schriftdefinitionen().schrift(2), schrift, vp);
  SchriftTextDrucken(QStringLiteral("Molkerei Sonnenhof"), mm(10), mm(60), mm(190), mm(0),
                     Schriftdefinitionen().schrift(3), schrift, vp);
  // Passes a width of 190 mm, while the next call passes std::nullopt, so both forms of the last
  // argument are recorded.
  TextGemessenDrucken(QStringLiteral("frisch aus der Region"), Schriftdefinitionen().schrift(4), schrift, vp,
                      mm(10), mm(80), mm(190.0));
  TextGemessenDrucken(QStringLiteral("Nur solange der Vorrat reicht"), Schriftdefinitionen().schrift(5),
                      schrift, vp, mm(10), mm(95), std::nullopt);
  // The only box here given a height, 12 mm; the others pass mm(0).
  SchriftTextDrucken(QStringLiteral("Aktion"), mm(150), mm(110), mm(40), mm(12),
                     Schriftdefinitionen().schrift(6), schrift, vp);
  SchriftTextDrucken(QStringLiteral("Herkunft: Österreich"), mm(10), mm(250), mm(90), mm(0),
                     Schriftdefinitionen().schrift(7), schrift, vp);
  SchriftTextDrucken(QStringLiteral("Artikel 4711 - 1 l Flasche"), mm(10), mm(265), mm(90), mm(0),
                     Schriftdefinitionen().schrift(8), schrift, vp);
  SchriftTextDrucken(QStringLiteral("Preise inkl. MwSt., gültig bis 31.12."), mm(10), mm(280), mm(190), mm(0),
                     Schriftdefinitionen().schrift(9), schrift, vp);

  // All five font families of the price are the same one, so the price calls draw everything in
  // Arial.
  const Preisschriften arial{schrift, schrift, schrift, schrift, schrift};
  PreisDrucken(vp, {.preis = QStringLiteral("1,29"),
                    .waehrung = QStringLiteral("EUR"),
                    .einheit = QStringLiteral("1 l"),
                    .info = QStringLiteral("statt 1,79"),
                    .slot = 12,
                    .schrifttabelle = Schriftdefinitionen(),
                    .x = mm(15),
                    .y = mm(130),
                    .breite = mm(85),
                    .schriften = arial});
  // Same slot and width as the price above but at x 110 mm: the first spans 15 to 100 mm, leaving
  // 10 mm between them; this one also carries a side price in a second currency and an angle of 0
  // degrees.
  PreisPolygonDrucken(vp, {.preis = QStringLiteral("17,80"),
                           .waehrung = QStringLiteral("ATS"),
                           .einheit = QStringLiteral("1 l"),
                           .info = QStringLiteral("statt 24,60"),
                           .slot = 12,
                           .schrifttabelle = Schriftdefinitionen(),
                           .x = mm(110),
                           .y = mm(150),
                           .breite = mm(85),
                           .optionen = {.winkel = grad(0)},
                           .nebenpreis = QStringLiteral("1,29"),
                           .nebenwaehrung = QStringLiteral("EUR"),
                           .schriften = arial});

  for (const Ecke ecke : {Ecke::LinksOben, Ecke::RechtsOben, Ecke::LinksUnten, Ecke::RechtsUnten}) {
    // A positive direction marks the right or the lower side.
    const bool rechts = querRichtung(ecke) > 0, unten = hochRichtung(ecke) > 0;
    // For RechtsUnten that is x 205 mm, y 292 mm, 5 mm inside the 210 by 297 mm sheet; LinksOben
    // gets 5, 5.
    RahmenZeichnen(mm(rechts ? 205 : 5), mm(unten ? 292 : 5), mm(15), mm(2), ecke, vp);
  }
  // A band from 8 to 202 mm across, leaving 8 mm at each side of the 210 mm sheet.
  PolygonZeichnen(mm(8), mm(235), mm(194), mm(10), vp, kSchwarz, 0, 1, kGelb, 0);
  RasterZeichnen(mm(210), mm(297), vp, mm(10), 1);
}

// Fonts are set once before the loop, so the timing covers recording and painting only; vp is
// reused across iterations.
void BM_SeiteAufzeichnenUndMalen(benchmark::State& state) {
  schriftenSetzen();
  VSPrinter vp;
  for (auto _ : state) {
    seiteAufzeichnen(vp);
    const QImage bild = kesto::activex::renderPageImage(vp.pages().back(), 150);
    // Keeps the rendered pixels in use so that the compiler cannot drop the painting.
    benchmark::DoNotOptimize(bild.constBits());
  }
  state.SetLabel("A4 at 150 dpi");
}
BENCHMARK(BM_SeiteAufzeichnenUndMalen)->Unit(benchmark::kMillisecond);

// Recording alone, to tell the layout routines from the painting.
void BM_SeiteAufzeichnen(benchmark::State& state) {
  schriftenSetzen();
  VSPrinter vp;
  for (auto _ : state) {
    seiteAufzeichnen(vp);
    benchmark::DoNotOptimize(vp.pages().back().ops.size());
  }
  // The operation count of the page recorded last, reported as a plain number, not as a rate.
  state.counters["ops"] = static_cast<double>(vp.pages().back().ops.size());
}
BENCHMARK(BM_SeiteAufzeichnen)->Unit(benchmark::kMillisecond);

}  // namespace
