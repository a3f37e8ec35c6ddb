// Generated posters: German texts of every length up to each field's, both sizes and price
// styles, with and without the base price, one to three articles. Every word shows on its
// page, or the message that stopped the print names its field; no text lies over another,
// nothing leaves the frame; each page shows the number of the article whose texts it shows.
#include "PosterFixture.h"

#include "GermanText.h"
#include "PrintCheck.h"
#include "Schildfelder.h"
#include <vovida/plakat_layout/Plakat.h>
#include "SignCheck.h"
#include <vovida/render/Textsatz.h>

#include <gmock/gmock.h>
#include <rapidcheck.h>

#include <map>

namespace vovida::test {
namespace {

// The longest texts the generated cases type, in characters.
constexpr std::size_t kBezeichnung = 120, kUeberschrift = 60, kInfo = 40;

class PlakatGeneriert : public PosterTest {};

TEST_F(PlakatGeneriert, EveryWordShowsOrIsNamedAndNothingOverlaps) {
  setUpPosters("A4N");
  std::map<std::string, Schildtexte> artikel;
  for (const char* nr : {"100001", "100023", "100050", "100051"}) artikel[nr] = article(nr);
  int fall = 0;
  const bool ok = rc::check([&] {
    const std::string art = *rc::gen::element<std::string>("A4N", "A3N", "A4F");
    Plakatdaten d = posterData(art.c_str(), {});
    d.umfeld.grundpreis = *rc::gen::arbitrary<bool>();
    d.umfeld.neuerStil = *rc::gen::arbitrary<bool>();
    d.umfeld.waehrungen.zweiPreise = !d.umfeld.neuerStil;
    const auto nummern = *rc::gen::container<std::vector<std::string>>(
        *rc::gen::inRange(1, 3), rc::gen::element<std::string>("100001", "100023", "100050", "100051"));
    for (const std::string& nr : nummern) {
      Schildtexte t = artikel.at(nr);
      texteErzeugen(t, kBezeichnung, kUeberschrift, kInfo);
      d.schilder.push_back(t);
    }
    if (!gezeichnetOderBenannt([&] { draw(d); }, d.schilder)) return;
    const Plakatseite seite = PlakatseiteZu(d.plakatart);
    const kesto::activex::Box r = PlakatrahmenZu(seite);
    const std::vector<kesto::test::Outline> felder{
        {r.left.mm() - 0.2, r.top.mm() - 0.2, r.width.mm() + 0.4, r.height.mm() + 0.4},
        {0, 0, seite.breite.mm(), r.top.mm()}};
    RC_ASSERT(pages().size() == d.schilder.size());
    std::vector<std::vector<std::string>> texte;
    for (std::size_t i = 0; i < d.schilder.size(); ++i) {
      const Schildtexte& t = d.schilder[i];
      texte.push_back({t.bez1.toStdString(), t.bez2.toStdString(), t.bez3.toStdString(), t.info.toStdString(),
                       "ArtNr.: " + t.artNr.toStdString()});
      if (d.umfeld.grundpreis) texte.back().push_back(t.grundpreis.toStdString());
      if (seite.normalpapier) texte.back().push_back(t.ueberschrift.toStdString());
      const auto befunde = kesto::test::checkSignPage(pages()[i].ops, felder, texte.back());
      RC_ASSERT(befunde == std::vector<std::string>{});
      RC_ASSERT(kesto::test::textBoxStarting(pages()[i].ops, "ArtNr.: " + t.artNr.toStdString() + " Datum") !=
                nullptr);
    }
    // A smaller sample goes through the PDF file as the printer gets it.
    if (fall++ == 0)
      RC_ASSERT(kesto::test::checkPrint(pages(), texte, std::vector(texte.size(), felder),
                                        "Plakat_generiert") == std::vector<std::string>{});
  });
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace vovida::test
