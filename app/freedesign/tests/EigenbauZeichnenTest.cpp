#include "EigenbauZeichnenFixture.h"

#include <gmock/gmock.h>

#include "PageLayout.h"
#include <vovida/freedesign/EigenbauGlobale.h>
#include <vovida/freedesign_layout/EigenbauZeichnen.h>
#include <vovida/render/Feldwerte.h>
#include <vovida/render/Schriftdefinitionen.h>
#include "PageOps.h"
#include "PrintCheck.h"
#include "SignCheck.h"
#include <vovida/render/Textsatz.h>
#include <vovida/base/Startglobale.h>

#include <PdfText.h>
#include <activex/Renderer.h>
#include <activex/RichText.h>
#include <registry/Settings.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <set>
#include <variant>

namespace vovida::test {
namespace {

using kesto::activex::LineOp;
using kesto::activex::Page;
using kesto::activex::PenStyle;
using kesto::activex::PolygonOp;
using kesto::activex::RectangleOp;
using kesto::activex::TextBoxOp;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr double kGenau = 1e-6;

using Mm = kesto::test::MmBox<kGenau>;
using kesto::test::inMm;
using kesto::test::opsOf;

TEST_F(EigenbauZeichnenTest, DefaultDesignDrawsItsPartsWhereTheyBelong) {
  zeichnen();
  ASSERT_EQ(vp.PageCount(), 1);
  EXPECT_FALSE(vp.documentOpen());

  const auto rechtecke = opsOf<RectangleOp>(seite().ops);
  ASSERT_EQ(rechtecke.size(), 1u);
  EXPECT_EQ(inMm(rechtecke[0]->box), (Mm{25, 23.125, 75, 25}));
  EXPECT_EQ(rechtecke[0]->brush.colour, 65280u);

  const auto polygone = opsOf<PolygonOp>(seite().ops);
  ASSERT_GE(polygone.size(), 2u);
  const PolygonOp& umriss = *polygone[polygone.size() - 2];
  const PolygonOp& rahmen = *polygone.back();
  EXPECT_NEAR(umriss.points[0].x.mm(), 15, kGenau);
  EXPECT_NEAR(umriss.points[0].y.mm(), 15, kGenau);
  EXPECT_NEAR(umriss.points[2].x.mm(), 110, kGenau);
  EXPECT_NEAR(umriss.points[2].y.mm(), 135, kGenau);
  EXPECT_EQ(umriss.pen.style, PenStyle::Dot);
  EXPECT_NEAR(rahmen.points[0].x.mm(), 20, kGenau);
  EXPECT_NEAR(rahmen.points[0].y.mm(), 20, kGenau);
  EXPECT_NEAR(rahmen.points[2].x.mm(), 105, kGenau);
  EXPECT_NEAR(rahmen.points[2].y.mm(), 130, kGenau);
  EXPECT_NEAR(rahmen.pen.width.units(), 12, kGenau);

  const auto k = koerper();
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(inMm(k[0].box), (Mm{21, 52.25, 83, 42.75}));
  EXPECT_EQ(k[0].text, "{\\rtf1 Eins}");
  EXPECT_FALSE(vp.RichText());

  // The base-price line 1.5 x F (F = 5) above the price top of 107.5.
  bool grundpreis = false;
  for (const TextBoxOp* t : opsOf<TextBoxOp>(seite().ops)) {
    if (t->text == "1 kg = 10,-") {
      grundpreis = true;
      EXPECT_NEAR(t->box.top.mm(), 107.5 - 7.5, kGenau);
      EXPECT_NEAR(t->box.left.mm(), 25, kGenau);
    }
  }
  EXPECT_TRUE(grundpreis);

  // Cutting mark 2: from (210, 15), 92.5 long, to the left.
  bool marke2 = false;
  for (const LineOp* l : opsOf<LineOp>(seite().ops)) {
    if (std::abs(l->from.x.mm() - 210) < kGenau && std::abs(l->from.y.mm() - 15) < kGenau &&
        l->from.y == l->to.y) {
      marke2 = true;
      EXPECT_NEAR(l->to.x.mm(), 210 - 92.5, kGenau);
    }
  }
  EXPECT_TRUE(marke2);
}

// The headline lies on its text mark: set smaller where it is wider than the mark, and
// across the sign where there is no mark.
TEST_F(EigenbauZeichnenTest, TheHeadlineKeepsToItsTextMark) {
  const auto kopfzeile = [&] {
    QRectF r;
    for (const kesto::test::Area& f : kesto::test::areas(seite().ops))
      if (std::holds_alternative<kesto::activex::TextOp>(seite().ops[f.op])) r |= f.outline.boundingRect();
    return r;
  };
  struct Fall {
    const char* breite;
    int textmarke, marke;
    double links, rechts;
  };
  // Without a mark, and in the store-brand layout, inside the inner frame (5 mm in).
  for (const Fall& f : {Fall{"75", 1, 0, 25, 100}, Fall{"40", 1, 0, 42.5, 82.5}, Fall{"75", 0, 0, 20, 105},
                        Fall{"75", 1, 1, 20, 105}}) {
    SCOPED_TRACE(testing::Message() << f.breite << " " << f.textmarke << " " << f.marke);
    m.textmarkeBreite = QString::fromUtf8(f.breite);
    m.textmarkeZeigen = f.textmarke;
    m.marke = f.marke;
    m.Ueberschrift = QStringLiteral("FÜR SEHENSWERTE PREISE!");
    zeichnen();
    const QRectF k = kopfzeile();
    ASSERT_FALSE(k.isEmpty());
    EXPECT_GE(k.left(), f.links - 0.1);
    EXPECT_LE(k.right(), f.rechts + 0.1);
  }
}

TEST_F(EigenbauZeichnenTest, PriceMarkSitsAboveTheBottomFrameAndTheBodyEndsAboveIt) {
  const Eigenbaudaten d = EigenbaudatenFuellen(m, u);
  Eigenbauseite seite;
  seite.preis = QStringLiteral("10");
  EigenbauLage s;
  s.seite = &seite;
  s.abstand = mm(5);
  const EigenbauPreisblock p = EigenbauPreisBerechnen(d, s);
  EXPECT_NEAR(p.preisOben.mm(), 107.5, kGenau);
  EXPECT_EQ(p.umgerechnet, u"137,60");
  EXPECT_EQ(p.umgerechnetZeichen, u"öS");
  EXPECT_EQ(p.zeichen, u"€");

  // The body's height once came from the last page's star and mixed units, giving a box 0 high;
  // without a price the body reaches down to the inner frame.
  m.preisZeigen = 0;
  zeichnen();
  const auto k = koerper();
  ASSERT_EQ(k.size(), 1u);
  EXPECT_NEAR(k[0].box.top.mm() + k[0].box.height.mm(), 15 + 120 - 5, kGenau);
  // A body too low for a box draws none: without words; with words the run stops and
  // says so, rather than print a sign without its text.
  m.textmarkeHoehe = QStringLiteral("100");
  EXPECT_THROW(zeichnen(), Passfehler);
  rtf.setRichText(QStringLiteral("{\\rtf1 }"));
  zeichnen();
  EXPECT_TRUE(koerper().empty());
}

TEST_F(EigenbauZeichnenTest, CuttingMarksFollowTheOrientation) {
  m.preisZeigen = 0;  // only the marks draw lines
  struct Fall {
    bool hoch, quer;
    std::vector<int> marken;
  };
  const double L = 15, T = 15, B = 95, H = 120;
  const std::pair<double, double> ecke[] = {{0, T},       {210, T},     {297, T},     {0, T + H},
                                            {210, T + H}, {297, T + H}, {L, 0},       {L, 297},
                                            {L, 210},     {L + B, 0},   {L + B, 297}, {L + B, 210}};
  for (const Fall& f : {Fall{true, false, {1, 2, 4, 5, 7, 8, 10, 11}},
                        Fall{false, true, {1, 3, 4, 6, 7, 9, 10, 12}}, Fall{false, false, {1, 4, 7, 10}}}) {
    SCOPED_TRACE(f.hoch ? "hoch" : f.quer ? "quer" : "keine");
    m.O_Hoch = f.hoch;
    m.O_Quer = f.quer;
    zeichnen();
    std::set<std::pair<double, double>> erwartet;
    for (int nr : f.marken) erwartet.insert(ecke[nr - 1]);
    EXPECT_EQ(marken(), erwartet);
    EXPECT_EQ(opsOf<LineOp>(seite().ops).size(), 2 * f.marken.size());
  }
}

TEST_F(EigenbauZeichnenTest, EmptyListBeginsAndEndsTheDocumentWithoutAPage) {
  // The document was once ended only inside the loop over the articles, so no article left it open.
  m.ArtNr.List.clear();
  zeichnen();
  ASSERT_EQ(vp.PageCount(), 1);  // the blank page a document begins with
  EXPECT_TRUE(seite().ops.empty());
  EXPECT_FALSE(vp.documentOpen());
}

TEST_F(EigenbauZeichnenTest, SeveralArticlesDrawTheirStoredEntriesOneFromTheTemplate) {
  QFile vorlage(ordner.path() + QStringLiteral("/logo/eigenbau.rtf"));
  ASSERT_TRUE(QDir().mkpath(ordner.path() + QStringLiteral("/logo")));
  ASSERT_TRUE(vorlage.open(QIODevice::WriteOnly));
  vorlage.write("{\\rtf1 VORLAGE}");
  vorlage.close();
  for (const char* nr : {"1", "2"}) {
    QFile f(ordner.path() + QStringLiteral("/Neu") + QString::fromUtf8(nr) + QStringLiteral(".rtf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("{\\rtf1 Text ") + nr + '}');
  }
  kesto::registry::SaveSetting("Vovida\\Eigenbau\\Neu\\Artikel", "1", "Preis", "5,-");
  kesto::registry::SaveSetting("Vovida\\Eigenbau\\Neu\\Artikel", "1", "Grundpreis", "GP eins");
  kesto::registry::SaveSetting("Vovida\\Eigenbau\\Neu\\Artikel\\1", "ZPreis3", "AnzeigeJN", "1");
  kesto::registry::SaveSetting("Vovida\\Eigenbau\\Neu\\Artikel\\1", "ZPreis3", "Preis", "2,-");
  m.ArtNr.List = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
  m.artikelinfo = 1;
  m.PreisEUR = QStringLiteral("nicht gelesen");
  zeichnen();
  ASSERT_EQ(vp.PageCount(), 3);
  EXPECT_EQ(koerper(0)[0].text, "{\\rtf1 Text 1}");
  EXPECT_EQ(koerper(1)[0].text, "{\\rtf1 Text 2}");
  EXPECT_EQ(koerper(2)[0].text, "{\\rtf1 VORLAGE}");
  auto texte = [&](int i) {
    std::vector<std::string> t;
    for (const TextBoxOp* b : opsOf<TextBoxOp>(seite(i).ops)) t.push_back(b->text);
    return t;
  };
  EXPECT_THAT(texte(0), ::testing::Contains("GP eins"));
  EXPECT_THAT(texte(0), ::testing::Contains("ArtNr.: 1 Datum: 10.12.2026"));
  EXPECT_THAT(texte(1), ::testing::Contains("ArtNr.: 2 Datum: 10.12.2026"));
  EXPECT_THAT(texte(1), ::testing::Contains("0.000,-"));  // an article without entries
  EXPECT_THAT(texte(0), ::testing::Contains("Erstellt durch Demo Benutzer"));
  for (int i = 0; i < 3; ++i)
    for (const auto& t : texte(i)) EXPECT_EQ(t.find("nicht gelesen"), std::string::npos);
}

// The store-brand layout shows every line of the body, as the editor does: the header
// picture moves the body's top, not the bottom it may reach, which is as far above the
// base-price line as in the plain layout, or just above the price label where that rises
// higher (to keep clear of the company sign).
TEST_F(EigenbauZeichnenTest, TheStoreBrandLayoutShowsTheWholeBody) {
  rtf.setRichText(QStringLiteral(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\\pard\\qc\\f0"
      "\\fs40\\b Bezeichnung 1\\b0\\par\\fs28 Bezeichnung 2\\par Bezeichnung 3\\par"
      "\\fs20 Solange der Vorrat reicht. Gr\\'f6\\'dfen und Farben nach Verf\\'fcgbarkeit.\\par}"));
  const auto unten = [&] {
    const TextBoxOp k = koerper().at(0);
    return k.box.top.mm() + k.box.height.mm();
  };
  const auto grundpreis = [&] {
    return kesto::test::textBoxes(seite().ops, "1 kg = 10,-").at(0)->box.top.mm();
  };
  const auto preis = [&] {
    double oben = 1e9;
    for (const kesto::test::Area& f : kesto::test::areas(seite().ops))
      if (f.text == "(Band)") oben = std::min(oben, f.outline.boundingRect().top());
    return oben;
  };
  zeichnen();
  const double abstand = grundpreis() - unten();
  m.marke = 1;
  zeichnen();
  // The label's outline squares off its wedge, which lifts its top a little above the bands.
  EXPECT_NEAR(unten(), std::min(grundpreis() - abstand, preis() - 0.5), 0.3);
  const std::string pdf = ordner.path().toStdString() + "/marke.pdf";
  kesto::activex::exportPdf(vp.pages(), pdf);
  const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf);
  ASSERT_EQ(seiten.size(), 1u);
  EXPECT_NE(seiten[0].find("Verfügbarkeit."), std::string::npos) << seiten[0];
}

// An extra price whose place was stored empty draws where one never placed does.
TEST_F(EigenbauZeichnenTest, AnExtraPriceStoredWithoutAPlaceDrawsAtTheDefaultPlace) {
  for (const char* nr : {"1", "2"}) {
    const std::string app = std::string("Vovida\\Eigenbau\\Neu\\Artikel\\") + nr;
    kesto::registry::SaveSetting(app, "ZPreis3", "AnzeigeJN", "1");
    kesto::registry::SaveSetting(app, "ZPreis3", "Preis", "2,-");
  }
  kesto::registry::SaveSetting("Vovida\\Eigenbau\\Neu\\Artikel\\1", "ZPreis3", "X-Wert", "");
  kesto::registry::SaveSetting("Vovida\\Eigenbau\\Neu\\Artikel\\1", "ZPreis3", "Y-Wert", " ");
  m.ArtNr.List = {QStringLiteral("1"), QStringLiteral("2")};
  ASSERT_NO_THROW(zeichnen());
  ASSERT_EQ(vp.PageCount(), 2);
  const auto umrisse = [&](int i) {
    std::vector<Mm> u;
    for (const TextBoxOp* b : opsOf<TextBoxOp>(seite(i).ops)) u.push_back(inMm(b->box));
    for (const PolygonOp* p : opsOf<PolygonOp>(seite(i).ops)) u.push_back(inMm(*p));
    return u;
  };
  EXPECT_EQ(umrisse(0), umrisse(1));
}

// One shown without a price draws nothing, an empty place standing for the default place
// there too.
TEST_F(EigenbauZeichnenTest, AnExtraPriceWithoutPriceOrPlaceDrawsNothing) {
  m.zusatzZeigen[3] = 1;
  m.zusatzEUR[3].clear();
  m.zusatzX[3].clear();
  m.ArtNr.List = {QStringLiteral("1")};
  ASSERT_NO_THROW(zeichnen());
  EXPECT_EQ(vp.PageCount(), 1);
}

TEST_F(EigenbauZeichnenTest, MeasuringAContourHeadlinePrintsNothing) {
  // The headline is measured before it is placed; with a contour in its font, the
  // measure used to leave the contour's letters on the sign at 50 mm, 50 mm.
  Schriftdefinitionen().setzen(kSlotWerbetext, 3, QStringLiteral("Wahr"));
  u.umfeld.schrifttabelle = SchriftdefinitionenStand();
  m.Ueberschrift = QStringLiteral("XQ");
  for (const int gezeigt : {0, 1}) {
    SCOPED_TRACE(gezeigt);
    m.ueberschriftZeigen = gezeigt;
    zeichnen();
    std::size_t buchstaben = 0;
    for (const kesto::activex::TextOp* t : opsOf<kesto::activex::TextOp>(seite().ops))
      if (t->text == "X" || t->text == "Q") ++buchstaben;
    // In place only: contour and letter of each, in the shadow pass and in the text's own.
    EXPECT_EQ(buchstaben, gezeigt ? 8u : 0u);
  }
}

TEST_F(EigenbauZeichnenTest, FailedConversionPrintsNoSecondPrice) {
  // A price or factor that is no number gives "   " and "".
  struct Fall {
    const char* preis;
    const char* faktor;
    int zweiPreise;
    const char* umgerechnet;
    const char* zeichen;
  };
  for (const Fall& f :
       {Fall{"10", "13,7603", 1, "137,60", "öS"}, Fall{"15%", "13,7603", 1, "   ", ""},
        Fall{"10", "", 1, "   ", ""}, Fall{"10", "abc", 1, "   ", ""}, Fall{"10", "13,7603", 0, "   ", ""}}) {
    SCOPED_TRACE(std::string(f.preis) + " " + f.faktor);
    u.umfeld.waehrungen.Faktor = QString::fromUtf8(f.faktor);
    u.umfeld.waehrungen.zweiPreise = f.zweiPreise != 0;
    const Eigenbauumrechnung umgerechnet = EigenbauUmrechnen(QString::fromUtf8(f.preis), u.umfeld.waehrungen);
    EXPECT_EQ(umgerechnet.preis, QString::fromUtf8(f.umgerechnet));
    EXPECT_EQ(umgerechnet.zeichen, QString::fromUtf8(f.zeichen));
  }
}

TEST_F(EigenbauZeichnenTest, NewStyleMeasuresTheStarWithoutDrawingOnThePage) {
  u.umfeld.neuerStil = true;
  m.preisZeigen = 0;
  m.ueberschriftZeigen = 0;
  m.PreisEUR = QStringLiteral("10,-");
  const Eigenbaudaten d = EigenbaudatenFuellen(m, u);
  EigenbauLage s;
  s.seite = &d.seiten.at(0);
  vp.StartDoc();
  const std::size_t vorher = vp.pages().back().ops.size();
  const EigenbauPreisblock p = EigenbauPreisBerechnen(d, s);
  EXPECT_EQ(vp.pages().back().ops.size(), vorher);
  vp.EndDoc();
  EXPECT_GT(p.sternBreite, Length());
  EXPECT_GT(p.sternHoehe, Length());
  // The run keeps the measure in the star boxes.
  zeichnen();
  EXPECT_NE(m.sternHoehe, u"25");
  // The boxes show a tenth of a millimetre, not the 13 decimals of the measure.
  for (const QString* feld : {&m.sternHoehe, &m.sternBreite})
    EXPECT_THAT(feld->toStdString(), ::testing::MatchesRegex("[0-9]+(,[0-9])?")) << feld->toStdString();
  EXPECT_NEAR(p.preisOben.mm(), 15 + 120 - p.sternHoehe.mm() - 2.5, kGenau);
}

// The layout draws from its record alone: built here without the editor's state or store,
// each page prints its own article, price and body inside the sign.
TEST_F(EigenbauZeichnenTest, ARecordBuiltWithoutTheEditorPrintsEachPage) {
  Eigenbaudaten d;
  d.umfeld = u.umfeld;
  d.links = d.oben = mm(15);
  d.breite = mm(95);
  d.hoehe = mm(120);
  d.rahmenQuer = d.rahmenHoch = mm(5);
  d.textmarkeBreite = d.sternBreite = mm(75);
  d.textmarkeHoehe = d.sternHoehe = mm(25);
  d.ueberschrift = QStringLiteral("AKTION");
  d.artikelinfo = true;
  const std::vector<std::vector<std::string>> texte{{"AKTION", "Gartenschlauch", "ArtNr.: 4711", "12,90"},
                                                    {"AKTION", "Rasensprenger", "ArtNr.: 4712", "24,50"}};
  for (const auto& t : texte) {
    Eigenbauseite seite;
    seite.text = QStringLiteral("{\\rtf1 %1}").arg(QString::fromStdString(t[1]));
    seite.artikelNr = QString::fromStdString(t[2]).mid(8);
    seite.preis = QString::fromStdString(t[3]);
    d.seiten.push_back(seite);
  }
  const Eigenbauergebnis ergebnis = EigenbauZeichnen(d, vp);
  ASSERT_FALSE(ergebnis.fehler) << ergebnis.fehler->what();
  EXPECT_FALSE(ergebnis.stern);  // the old style takes the record's
  const kesto::test::Outline schild{15, 15, 95, 120};
  EXPECT_THAT(kesto::test::checkPrint(vp.pages(), texte, {{schild}, {schild}}, "Eigenbau_Datensatz"),
              ::testing::IsEmpty());
}

TEST_F(EigenbauZeichnenTest, ANonNumericSizeEndsTheRun) {
  m.breite = QStringLiteral("breit");
  EXPECT_ANY_THROW(zeichnen());
}

// A long text pasted at 20 pt bold: set smaller and broken at syllables it shows whole, or
// the preview stops with a message that says what to change; never a sign without part of it.
TEST_F(EigenbauZeichnenTest, ALongBodyShowsWholeOrStopsWithAMessage) {
  QStringList woerter;
  const QStringList satz =
      QString::fromUtf8(
          "Hochwertiger flexibler Fliesenkleber für Boden und Wand, innen und außen, für Feinsteinzeug, "
          "Naturstein und großformatige Platten, frostsicher, wasserfest und besonders ergiebig – "
          "„Qualität geprüft“, verarbeitbar von fünf bis dreißig Grad")
          .split(u' ');
  while (woerter.size() < 64) woerter << satz.mid(0, 64 - woerter.size());
  const QString text = woerter.join(u' ');
  rtf.setRichText(QStringLiteral("{\\rtf1\\ansi\\pard\\fs40\\b %1\\b0\\par}")
                      .arg(QString::fromStdString(kesto::activex::escapeRtfText(text))));
  for (const char* breite : {"95", "180"}) {
    SCOPED_TRACE(breite);
    m.breite = QString::fromLatin1(breite);
    try {
      zeichnen();
    } catch (const Passfehler& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("Bitte kürzen Sie den Text"));
      continue;
    }
    const std::string pdf = ordner.path().toStdString() + "/lang.pdf";
    kesto::activex::exportPdf(vp.pages(), pdf);
    const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf);
    ASSERT_EQ(seiten.size(), 1u);
    const std::string erwartet = text.toStdString();
    EXPECT_THAT(kesto::test::missingTexts(seiten[0], {&erwartet, 1}), ::testing::IsEmpty());
  }
}

// Three extra prices at their default place: on the sign, below the headline, with the body
// shown whole, or a message naming them.
TEST_F(EigenbauZeichnenTest, ExtraPricesAtTheirDefaultPlaceStayBelowTheHeadlineOrAreNamed) {
  m.ueberschriftZeigen = 1;
  m.Ueberschrift = QStringLiteral("AKTION");
  rtf.setRichText(QStringLiteral("{\\rtf1\\ansi\\pard\\fs40\\b Fliesenkleber flexibel\\b0\\par}"));
  for (std::size_t k = 0; k < 3; ++k) {
    m.zusatzZeigen[k] = 1;
    m.zusatzEUR[k] = QStringLiteral("12,90");
    m.zusatzPer[k] = QStringLiteral("Stk");
    m.zusatzInfo[k] = QStringLiteral("Statt 14,90");
    m.zusatzX[k].clear();
    m.zusatzY[k].clear();
  }
  try {
    zeichnen();
  } catch (const Passfehler& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Die Zusatzpreise 1, 2, 3"));
    return;
  }
  const kesto::test::Outline schild{zahlWert(m.randLinks), zahlWert(m.randOben), zahlWert(m.breite),
                                    zahlWert(m.hoehe)};
  const std::vector<std::string> texte{"Fliesenkleber flexibel", "AKTION"};
  EXPECT_THAT(kesto::test::checkSignPage(seite().ops, {&schild, 1}, texte), ::testing::IsEmpty());
}

}  // namespace
}  // namespace vovida::test
