// Free designs with the demo's longest articles, printed into a PDF and read back: every text
// of the article and of the template shows, inside the sign's outline, none over another.
// The body is the demo's template with the article's descriptions put in, as the editor does;
// the first two extra prices are shown at the place a new extra price starts at.
#include "FreeDesignFixture.h"

#include "PrintCheck.h"
#include <vovida/freedesign/Eigenbau.h>
#include <vovida/freedesign/EigenbauGlobale.h>
#include <vovida/freedesign_layout/EigenbauZeichnen.h>
#include <vovida/windows/FMStart.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/render/Feldwerte.h>
#include <vovida/base/Startglobale.h>
#include <vovida/freedesign/Textkoerper.h>

#include <QCheckBox>

#include <demo/Seed.h>

#include <gmock/gmock.h>

#include <tuple>

namespace vovida::test {
namespace {

constexpr const char* kVorlagenzeile = "Solange der Vorrat reicht. Größen und Farben nach Verfügbarkeit.";

using Fall = std::tuple<const char*, bool, bool>;  // article, new price style, extra prices

class EigenbauDruck : public FreeDesignTest, public ::testing::WithParamInterface<Fall> {};

// The case's name, for the test and for the files kept of it.
std::string fallname(const Fall& fall) {
  const auto& [nr, neu, zusatz] = fall;
  return std::string(nr) + (neu ? "_Neu" : "_Alt") + (zusatz ? "_Zusatzpreise" : "");
}

TEST_P(EigenbauDruck, EveryTextShowsInsideTheSignAndNoneCoversAnother) {
  const auto& [nr, neu, zusatz] = GetParam();
  start().ZweiPreise->setChecked(false);
  start().Grundpreis->setChecked(true);
  startglobale().NeuerStil = neu;
  // The main window's body, as the editor fills it.
  RtfSteuerelementKoerper koerper(*start().RTF);
  model->RTF = &koerper;
  model->lesen(QStringLiteral("Neu"));
  model->SpeicherName.Text = QStringLiteral("Neu");
  model->ArtNr.List = {QString::fromLatin1(nr)};
  model->ArtNr.Text = QString::fromLatin1(nr);
  model->artikelinfo = 1;
  model->grundpreisZeile = 1;
  koerper.setRichText(QString::fromLatin1(kesto::server::demo::freeDesignTemplate()));
  eigenbauGlobale().VorlageGeladen = true;
  model->Read_Click();
  model->Preis_Info = QStringLiteral("Statt 1.499,00");
  std::vector<std::string> texte{
      model->Bez1.toStdString(),       model->Bez2.toStdString(),
      model->Bez3.toStdString(),       kVorlagenzeile,
      model->PreisEUR.toStdString(),   model->Preis_Info.toStdString(),
      model->Grundpreis.toStdString(), "Erstellt durch " + kestoapi().PersonalName.toStdString()};
  if (zusatz) {
    const char* preise[] = {"4,90", "129,00"};
    const char* infos[] = {"Statt 6,90", "Ab 3 Paketen"};
    for (int k = 0; k < 2; ++k) {
      model->zusatzZeigen[k] = 1;
      model->zusatzEUR[k] = QString::fromLatin1(preise[k]);
      model->zusatzInfo[k] = QString::fromUtf8(infos[k]);
      model->zusatzPer[k] = QStringLiteral("Stk");
      texte.push_back(preise[k]);
      texte.push_back(infos[k]);
    }
  }
  EigenbauQuellen u = EigenbauQuellenLesen();
  u.RTF = &koerper;
  try {
    EigenbauModellZeichnen(*model, u).fehlerWerfen();
  } catch (const std::runtime_error& e) {
    // Where the body leaves the extra prices no room on the sign of a new design, the
    // layout says so; on a larger sign they find their place.
    ASSERT_TRUE(zusatz) << e.what();
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Für Zusatzpreis 1, 2 ist neben dem Text kein freier Platz"));
    model->breite = QStringLiteral("140");
    model->hoehe = QStringLiteral("190");
    EigenbauModellZeichnen(*model, u).fehlerWerfen();
  }

  const kesto::test::Outline schild{15, 15, zahlWert(model->breite), zahlWert(model->hoehe)};
  EXPECT_THAT(kesto::test::checkPrint(u.vp->pages(), {texte}, {{schild}}, "Eigenbau_" + fallname(GetParam())),
              ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Demo, EigenbauDruck,
                         ::testing::Combine(::testing::Values("100050", "100051"), ::testing::Bool(),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Fall>& info) { return fallname(info.param); });

}  // namespace
}  // namespace vovida::test
