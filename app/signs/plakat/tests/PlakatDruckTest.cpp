// Posters with the demo's longest articles, printed into a PDF and read back: every text of
// the article shows, headline, texts and price inside the poster's frame (the creator line in
// the margin above it), none over another.
#include "PosterFixture.h"

#include "PrintCheck.h"
#include <vovida/plakat_layout/Plakat.h>

#include <gmock/gmock.h>

#include <tuple>

namespace vovida::test {
namespace {

using Fall = std::tuple<const char*, const char*, bool>;  // kind, article, new price style

class PlakatDruck : public PosterTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(PlakatDruck, EveryTextShowsInsideTheFrameAndNoneCoversAnother) {
  const auto& [art, nr, neu] = GetParam();
  setUpPosters(art);
  Plakatdaten d = posterData(art, {article(nr)});
  d.umfeld.grundpreis = true;
  d.umfeld.neuerStil = neu;
  d.umfeld.waehrungen.zweiPreise = !neu;
  draw(d);

  const Schildtexte& f = d.schilder[0];
  const Plakatseite seite = PlakatseiteZu(QString::fromLatin1(art));
  std::vector<std::string> texte{
      f.bez1.toStdString(),         f.bez2.toStdString(),
      f.bez3.toStdString(),         f.grundpreis.toStdString(),
      std::string("ArtNr.: ") + nr, "Erstellt durch " + d.umfeld.personalName.toStdString()};
  if (seite.normalpapier) texte.push_back(f.ueberschrift.toStdString());
  // The frame to the outside of its line, which the header picture meets.
  const kesto::activex::Box r = PlakatrahmenZu(seite);
  constexpr double linie = 0.2;
  const std::vector<kesto::test::Outline> felder{
      {r.left.mm() - linie, r.top.mm() - linie, r.width.mm() + 2 * linie, r.height.mm() + 2 * linie},
      {0, 0, seite.breite.mm(), r.top.mm()}};
  EXPECT_THAT(kesto::test::checkPrint(pages(), {texte}, {felder},
                                      std::string("Plakat_") + art + "_" + nr + (neu ? "_Neu" : "_Alt")),
              ::testing::IsEmpty());
}

std::string fallname(const ::testing::TestParamInfo<Fall>& info) {
  const auto& [art, nr, neu] = info.param;
  return std::string(art) + "_" + nr + (neu ? "_Neu" : "_Alt");
}

INSTANTIATE_TEST_SUITE_P(Demo, PlakatDruck,
                         ::testing::Combine(::testing::Values("A4N", "A3N", "A4F"),
                                            ::testing::Values("100050", "100051"), ::testing::Bool()),
                         fallname);

}  // namespace
}  // namespace vovida::test
