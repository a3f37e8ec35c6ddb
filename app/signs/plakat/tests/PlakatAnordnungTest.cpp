// Posters with real articles: whatever the texts, everything stays on the sheet and no text
// covers another.
#include "PosterFixture.h"

#include "PageLayout.h"
#include <vovida/plakat_layout/Plakat.h>

#include <gmock/gmock.h>

namespace vovida::test {
namespace {

using ::testing::IsEmpty;

struct Fall {
  const char* art;
  const char* nr;
  const char* statt;  // info text typed into the editor
  bool alt = false;   // the old price style, the secondary price shown
};

class PlakatAnordnung : public PosterTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(PlakatAnordnung, EverythingStaysOnTheSheetAndNoTextCoversAnother) {
  const Fall& f = GetParam();
  setUpPosters(f.art);
  Schildtexte texte = article(f.nr);
  texte.info = QString::fromUtf8(f.statt);
  Plakatdaten d = posterData(f.art, {texte});
  d.umfeld.grundpreis = true;
  if (f.alt) {
    d.umfeld.neuerStil = false;
    d.umfeld.waehrungen.zweiPreise = true;
  }
  draw(d);
  const Plakatseite seite = PlakatseiteZu(QString::fromLatin1(f.art));
  const kesto::test::Outline blatt{0, 0, seite.breite.mm(), seite.hoehe.mm()};
  EXPECT_THAT(kesto::test::checkLayout(pages()[0].ops, {&blatt, 1}), IsEmpty());
  EXPECT_THAT(kesto::test::checkShapes(pages()[0].ops, {&blatt, 1}), IsEmpty());
  kesto::test::savePageImages(pages(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

class PlakatAnordnungKopf : public PosterTest {};
// Every headline option, and the shelf labels' sentence sent over, fits its band on both sizes:
// the big slots of some options are wider than the sheet at their size.
TEST_F(PlakatAnordnungKopf, EveryHeadlineFitsItsBand) {
  for (const char* art : {"A4N", "A3N"}) {
    setUpPosters(art);
    Plakatdaten d = posterData(art, {article("100050")});
    const Plakatseite seite = PlakatseiteZu(QString::fromLatin1(art));
    const kesto::test::Outline blatt{0, 0, seite.breite.mm(), seite.hoehe.mm()};
    for (const auto& [option, slot] : kKopfslots) {
      for (const bool gesendet : {false, true}) {
        SCOPED_TRACE(std::string(art) + " " + option + (gesendet ? " gesendet" : ""));
        d.ueberschriftSlot = slot;
        d.schilder[0].ueberschrift =
            gesendet ? QStringLiteral("Für Sehenswerte Preise.") : Standardtext(option);
        draw(d);
        EXPECT_THAT(kesto::test::checkLayout(pages()[0].ops, {&blatt, 1}), IsEmpty());
      }
    }
  }
}

constexpr const char* kStatt = "Statt 14.999,99 EUR im Frühjahrskatalog";
// Wider than the sheet at the info size.
constexpr const char* kLangStatt = "Statt 14.999,99 EUR im Frühjahrskatalog, nur solange der Vorrat reicht";

INSTANTIATE_TEST_SUITE_P(
    Artikel, PlakatAnordnung,
    ::testing::Values(Fall{"A4N", "100001", ""}, Fall{"A4N", "100008", ""}, Fall{"A4N", "100023", ""},
                      Fall{"A4N", "100050", ""}, Fall{"A4N", "100050", kStatt},
                      Fall{"A4N", "100051", "Statt 1.499,00"}, Fall{"A3N", "100001", ""},
                      Fall{"A3N", "100050", kStatt}, Fall{"A3N", "100051", ""}, Fall{"A4F", "100050", kStatt},
                      Fall{"A3F", "100051", ""}, Fall{"A4N", "100001", "", true},
                      Fall{"A4N", "100050", "", true}, Fall{"A4N", "100050", kStatt, true},
                      Fall{"A4N", "100051", "Statt 1.499,00", true}, Fall{"A3N", "100001", "", true},
                      Fall{"A3N", "100050", kStatt, true}, Fall{"A3N", "100051", "", true},
                      Fall{"A4F", "100050", kStatt, true}, Fall{"A3F", "100051", "", true},
                      Fall{"A3F", "100001", kStatt, true}, Fall{"A4N", "100001", kLangStatt},
                      Fall{"A4N", "100001", kLangStatt, true}, Fall{"A4F", "100051", kLangStatt, true}),
    [](const auto& info) {
      return std::string(info.param.art) + "_" + info.param.nr + (*info.param.statt ? "_Statt" : "") +
             (std::string_view(info.param.statt) == kLangStatt ? "Lang" : "") +
             (info.param.alt ? "_Alt" : "");
    });

}  // namespace
}  // namespace vovida::test
