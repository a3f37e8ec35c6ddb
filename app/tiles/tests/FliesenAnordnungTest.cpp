// Tile signs with the longest texts their fields take: everything stays on the sign, the
// creator line included, and no text lies over another.
#include "TileLayoutFixture.h"

#include "PageLayout.h"
#include "PrintCheck.h"
#include "SignCheck.h"
#include <vovida/render/Textsatz.h>
#include <vovida/render/Feldwerte.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/tiles/Fliesen.h>
#include <vovida/render/PreisDrucken.h>
#include <vovida/tiles_layout/Unterartikeltabelle.h>
#include <vovida/tiles_layout/FliesenschildMasse.h>
#include <vovida/tiles_layout/FliesenschildTexte.h>
#include <vovida/tiles/frmFliesenSchild.h>

#include <QComboBox>
#include <QLineEdit>

#include <gmock/gmock.h>

#include <ostream>

namespace vovida::test {
namespace {

using kesto::activex::PolygonOp;

// The sign, and on a sale sign the strip beside it, where the packing figures stand; a
// label has no strip, nothing prints past its cut marks. Empty when the page draws no frames.
std::vector<kesto::test::Outline> schilder(std::span<const kesto::activex::DrawOp> ops, bool beschriftung) {
  const auto polygone = opsOf<PolygonOp>(ops);
  if (polygone.size() < 2) return {};
  const kesto::test::Outline s0 = inMm(*polygone[0]);
  if (beschriftung) return {s0};
  return {s0, kesto::test::Outline(inMm(*polygone[1]))};
}

// The editor's texts of the sign: number, tile type, headline, the packaging sentence on.
Fliesenschilddaten mitTexten(Fliesenschilddaten u, const char* artNr, const QString& fliesentype) {
  u.ArtNr = QString::fromLatin1(artNr);
  u.Fliesentype = fliesentype;
  u.Ueberschrift = QStringLiteral("AKTION");
  u.hauptErklaerung = true;
  return u;
}

class FliesenAnordnung : public TileLayoutTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void langeTexte() {
    Fliesendaten& d = tileData();
    const char* werte[] = {"Feinsteinzeug Terrazzo Anthrazit matt R10",
                           "1. Sorte",
                           "",
                           "",
                           "PEI IV",
                           "sofort ab Lager",
                           "60 x 60 cm",
                           "ja",
                           "T123456789",
                           "1234,56",
                           "0",
                           "m²",
                           "F11",
                           "1,44",
                           "6",
                           "40",
                           "1",
                           "F11"};
    for (int n = 1; n <= kHauptfelder; ++n) d.haupt(n) = QString::fromUtf8(werte[n - 1]);
  }
};

TEST_P(FliesenAnordnung, EverythingStaysOnTheSign) {
  const bool beschriftung = std::string_view(GetParam()) == kBeschriftung.toStdString();
  tileData().typSetzen(QString::fromUtf8(GetParam()));
  langeTexte();
  const auto ops =
      drawSign(mitTexten(surroundings(beschriftung ? "A7" : "FVK"), "200001", "Bodenfliese glasiert"));
  const std::vector<kesto::test::Outline> schild = schilder(ops, beschriftung);
  ASSERT_EQ(schild.size(), beschriftung ? 1u : 2u);
  const kesto::test::Outline s0 = schild[0];
  EXPECT_THAT(kesto::test::checkLayout(ops, schild), ::testing::IsEmpty());
  // The label's creator line lies inside its inner frame, whose line runs 2 mm in.
  if (beschriftung) {
    const auto* ersteller = kesto::test::textBoxStarting(ops, " Erstellt durch ");
    ASSERT_NE(ersteller, nullptr);
    EXPECT_GE(ersteller->box.top.mm(), s0.y + 2.1);
  }
  kesto::test::savePageImages(start().VSPrinter1.pages(),
                              std::string("Fliese-") + (beschriftung ? "A7" : "FVK"));
}

INSTANTIATE_TEST_SUITE_P(Arten, FliesenAnordnung, ::testing::Values("Bodenfliese", "Beschriftung"),
                         [](const auto& info) { return std::string(info.param); });

class FliesenAnordnungEtikett : public FliesenAnordnung {};
// The tile label's texts keep inside its white field, whose frame runs 2 mm in, and its
// headline inside the oval, whatever the headline.
TEST_F(FliesenAnordnungEtikett, TextsKeepInsideTheWhiteFieldAndTheHeadlineInsideTheOval) {
  tileData().typSetzen(kBeschriftung);
  langeTexte();
  for (const char* ueberschrift : {"AKTION", "SEHENSWERTE PREISE", "FÜR SEHENSWERTE PREISE."}) {
    SCOPED_TRACE(ueberschrift);
    Fliesenschilddaten u = mitTexten(surroundings("A7"), "200001", QStringLiteral("Bodenfliese glasiert"));
    u.Ueberschrift = QString::fromUtf8(ueberschrift);
    const auto ops = drawSign(u);
    const std::vector<kesto::test::Outline> schild = schilder(ops, true);
    ASSERT_EQ(schild.size(), 1u);
    const kesto::test::Outline s0 = schild[0];
    const std::vector<kesto::test::Outline> feld{{s0.x + 2, s0.y + 2, s0.b - 4, s0.h - 4}};
    EXPECT_THAT(kesto::test::checkLayout(ops, feld), ::testing::IsEmpty());
    EXPECT_THAT(kesto::test::lettersOutsideOval(ops), ::testing::IsEmpty());
    kesto::test::savePageImages(start().VSPrinter1.pages(), std::string("Fliesenetikett-") + ueberschrift);
  }
}

// A label 100 x 70 mm: the packaging figures print on it, inside its white field, with or
// without the packaging sentence, none over another text.
TEST_F(FliesenAnordnungEtikett, PackagingFiguresPrintOnTheLabel) {
  tileData().typSetzen(kBeschriftung);
  langeTexte();
  const Fliesendaten& d = tileData();
  for (const bool erklaerung : {false, true}) {
    SCOPED_TRACE(erklaerung);
    Fliesenschilddaten u = mitTexten(surroundings("A7"), "200001", QStringLiteral("Bodenfliese glasiert"));
    u.breite = mm(100);
    u.hoehe = mm(70);
    u.hauptErklaerung = erklaerung;
    const auto ops = drawSign(u);
    const kesto::test::Outline s0 = inMm(*opsOf<PolygonOp>(ops).at(0));
    const kesto::test::Outline feld{s0.x + 2, s0.y + 2, s0.b - 4, s0.h - 4};
    const std::vector<std::string> figuren{
        "VKE: " + d.haupt(14).toStdString(), "VPI: " + d.haupt(15).toStdString(),
        "VRM: " + d.haupt(16).toStdString(), "VPM: " + d.haupt(17).toStdString()};
    EXPECT_THAT(kesto::test::checkLayout(ops, {&feld, 1}), ::testing::IsEmpty());
    EXPECT_THAT(kesto::test::missingTexts(kesto::test::shownText(ops), figuren), ::testing::IsEmpty());
    kesto::test::savePageImages(start().VSPrinter1.pages(),
                                std::string("Fliesenetikett-Verpackung-") + (erklaerung ? "Satz" : "ohne"));
  }
}

// The main price label on a sale sign and on a label, for demo tile articles and for the
// longest texts: no text over another, nothing off the sign, and the price as large as at
// the layout's place wherever the sign has room for it.
struct Preisfall {
  const char* name;
  const char* plakatart;
  const char* nummer;  // a demo article; none for the long texts
  bool vollePreisgroesse;
  bool neuerStil = true;
};

void PrintTo(const Preisfall& f, std::ostream* out) { *out << f.name; }

class FliesenPreislage : public TileLayoutTest, public ::testing::WithParamInterface<Preisfall> {
 protected:
  void SetUp() override {
    TileLayoutTest::SetUp();
    FliesenEditorwerteVergessen();
    FliesenEinrichten();
  }
  void TearDown() override {
    FliesenEditorwerteVergessen();
    TileLayoutTest::TearDown();
  }
  // Loads the demo article as the editor does; its tile type for the sign.
  QString demo(const char* nummer) {
    frmFliesenSchild& f = FormZeigen<frmFliesenSchild>(&start());
    f.ArtNr->setCurrentText(QString::fromLatin1(nummer));
    f.ArtikelLaden_Click();
    return f.Fliesentype->currentText();
  }
  // Forty characters in every main field, a seven-digit price, a long packaging sentence.
  void langeTexte() {
    Fliesendaten& d = tileData();
    const char* vierzig = "Feinsteinzeug Terrazzo Anthrazit matt R1";
    for (int n : {1, 2, 5, 6, 7, 8, 9}) d.haupt(n) = QString::fromUtf8(vierzig);
    const std::pair<int, const char*> werte[] = {{12, "Quadratmeter"}, {13, "F11"}, {14, "1,44"}, {15, "6"},
                                                 {16, "40"},           {17, "1"},   {18, "F11"}};
    for (const auto& [feld, wert] : werte) d.haupt(feld) = QString::fromUtf8(wert);
  }
  // The price label as the layout places it: anchored in the third and fourth main column,
  // a fifth of the main rows down. The ops of its own page.
  std::vector<kesto::activex::DrawOp> amPlatzDerAnordnung(const Fliesenschilddaten& u, double schildbreite,
                                                          double schildhoehe, std::int16_t basis,
                                                          double band) {
    kesto::activex::VSPrinter probe;
    const Fliesenmasse m = FliesenmasseBerechnen(mm(schildbreite), mm(schildhoehe), basis, mm(band),
                                                 u.parameter, u.umfeld.tabelle(), probe);
    const Fliesenpreis p = FliesenpreisBerechnen(tileData().haupt(10), u.umfeld.waehrungen);
    probe.StartDoc();
    const auto slot = static_cast<std::int16_t>(basis + 4);
    const Length x = m.X0 + m.g * 4 + m.Cw[1] + m.Cw[2], y = m.zeilenanfang + m.zeilenhoehe * 4,
                 breite = m.Cw[3] + m.Cw[4];
    const Preisetikett etikett{.preis = Etikettpreis(p.preis),
                               .waehrung = p.zeichen,
                               .einheit = tileData().haupt(12),
                               .slot = slot,
                               .schrifttabelle = u.umfeld.tabelle(),
                               .x = x,
                               .y = y,
                               .breite = breite,
                               .nebenpreis = p.zweitpreis,
                               .nebenwaehrung = p.zweitzeichen,
                               .schriften = u.umfeld.preisschriften};
    if (u.umfeld.neuerStil)
      PreisDrucken(probe, etikett);
    else
      PreisPolygonDrucken(probe, etikett);
    probe.EndDoc();
    return probe.pages()[0].ops;
  }
  // The price text's size.
  static double preisgroesse(std::span<const kesto::activex::DrawOp> ops, const QString& preis) {
    const auto* t = kesto::test::textBoxStarting(ops, preis.toStdString());
    return t ? t->style.font.size : 0;
  }
};

TEST_P(FliesenPreislage, PriceCoversNoTextAndStaysOnTheSign) {
  const Preisfall& f = GetParam();
  const bool beschriftung = std::string_view(f.plakatart) == "A7";
  tileData().typSetzen(beschriftung ? kBeschriftung : kBodenfliese);
  QString fliesentype = QStringLiteral("Bodenfliese glasiert Feinsteinzeug matt");
  QString preis = QStringLiteral("24,90");
  if (f.nummer) {
    fliesentype = demo(f.nummer);
    tileData().typSetzen(beschriftung ? kBeschriftung : kBodenfliese);
  } else {
    langeTexte();
    preis = QStringLiteral("1.234.567,89");
  }
  tileData().haupt(10) = preis;
  Fliesenschilddaten u = mitTexten(surroundings(f.plakatart), f.nummer ? f.nummer : "2000011", fliesentype);
  u.umfeld.neuerStil = f.neuerStil;
  if (beschriftung && !f.nummer) {
    // Beside the price at its room on a label, the longest texts would be cut even at
    // their floor: the run stops and names the text instead.
    EXPECT_THROW(drawSign(u), Passfehler);
    return;
  }
  const auto ops = drawSign(u);
  const std::vector<kesto::test::Outline> schild = schilder(ops, beschriftung);
  ASSERT_EQ(schild.size(), beschriftung ? 1u : 2u);
  const kesto::test::Outline s0 = schild[0];
  kesto::test::savePageImages(start().VSPrinter1.pages(), std::string("Fliesenpreis-") + f.name);
  EXPECT_THAT(kesto::test::checkLayout(ops, schild), ::testing::IsEmpty());

  // As large as at the layout's place where the sign has room; else set smaller, within limits.
  const double band = beschriftung ? 0.25 * s0.h : 0.3 * s0.b / 2;
  const double ganz = preisgroesse(amPlatzDerAnordnung(u, s0.b, s0.h, beschriftung ? 48 : 36, band), preis);
  ASSERT_GT(ganz, 0);
  if (f.vollePreisgroesse)
    EXPECT_DOUBLE_EQ(preisgroesse(ops, preis), ganz);
  else
    EXPECT_GE(preisgroesse(ops, preis), 0.55 * ganz);
}

INSTANTIATE_TEST_SUITE_P(Faelle, FliesenPreislage,
                         ::testing::Values(Preisfall{"Schild200001", "FVK", "200001", true},
                                           Preisfall{"Schild200002", "FVK", "200002", true},
                                           // No room for the full size beside the rows.
                                           Preisfall{"SchildLang", "FVK", nullptr, false},
                                           Preisfall{"Etikett200001", "A7", "200001", false},
                                           Preisfall{"Etikett200002", "A7", "200002", false},
                                           Preisfall{"EtikettLang", "A7", nullptr, false},
                                           // The old style, with its secondary price and wedge.
                                           Preisfall{"Schild200002Alt", "FVK", "200002", true, false},
                                           Preisfall{"SchildLangAlt", "FVK", nullptr, false, false},
                                           Preisfall{"EtikettLangAlt", "A7", nullptr, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where nothing lies in its way, the label stays exactly where the layout puts it.
TEST_F(FliesenPreislage, ClearPlaceOfTheLayoutIsKept) {
  tileData().typSetzen(kBodenfliese);
  tileData().haupt(1) = QStringLiteral("Capri");
  tileData().haupt(10) = QStringLiteral("9,90");
  Fliesenschilddaten u = surroundings("FVK");
  ASSERT_TRUE(u.umfeld.neuerStil);
  const auto ops = drawSign(u);
  const auto erwartet = amPlatzDerAnordnung(u, 170, 240, 36, 0.3 * 85);
  const auto preis = kesto::test::textBoxStarting(ops, "9,90");
  const auto dort = kesto::test::textBoxStarting(erwartet, "9,90");
  ASSERT_NE(preis, nullptr);
  ASSERT_NE(dort, nullptr);
  EXPECT_EQ(preis->box, dort->box);
  EXPECT_EQ(preis->style, dort->style);
}

}  // namespace
}  // namespace vovida::test
