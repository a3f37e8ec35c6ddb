// The layout drawn from records: no editor, no main-window switch. The login stays, for
// the font table and the price fonts.
#include "PageLayout.h"
#include "PrintCheck.h"
#include "OutdoorSignFixture.h"
#include "OutdoorSignPage.h"

#include <vovida/frschild_layout/FrSchild.h>
#include <vovida/render/Textsatz.h>
#include <vovida/text/NumberText.h>
#include <vovida/render/PreisDrucken.h>
#include <vovida/schildsatz/Schildhoehe.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>

#include <gmock/gmock.h>

#include <activex/Renderer.h>
#include <activex/TextFit.h>
#include <activex/VSPrinter.h>

#include <algorithm>
#include <cmath>
#include <string_view>

// The arrow pictures are the library's resource; nothing in this test would pull them in.
static void pfeileEinbinden() { Q_INIT_RESOURCE(pfeile); }

namespace vovida::test {
namespace {

using kesto::activex::DrawOp;
using kesto::activex::PenStyle;
using kesto::activex::PictureOp;
using kesto::activex::PolygonOp;
using kesto::activex::TextBoxOp;
using kesto::test::inMm;
using kesto::test::opsOf;

// Demo articles as the queue hands them over: prices in EUR, the schilling price through
// the demo's factor 13,7603.
const Schildtexte kDemo[] = {
    {"100001", "Zement CEM II 42,5", "Sack 25 kg", "", "25 kg (Grundpreis 1kg = 0,28 EUR)", "96,18", "6,99",
     "", "Sack", ""},
    {"100002", "Fliesenkleber Flex", "grau", "25 kg", "25 kg (Grundpreis 1kg = 0,76 EUR)", "260,07", "18,90",
     "", "Sack", ""},
    {"100003", "Dispersionsfarbe weiß", "10 Liter", "", "10 l (Grundpreis 1l = 3,99 EUR)", "549,04", "39,90",
     "", "Eimer", ""},
    {"100006", "Gehwegplatte 40x40", "grau", "", "", "48,02", "3,49", "", "stk", ""},
    {"100021", "Außenputz", "Sack 25 kg", "", "25 kg (Grundpreis 1kg = 0,50 EUR)", "172,-", "12,50", "",
     "Sack", ""},
    {"100023", "Flachpinsel-Set", "Qualität nach § 4 Ö-Norm", "", "", "103,06", "7,49", "", "Paket", ""},
    {"100050", "Akku-Bohrschrauber 18 V im Zubehörkoffer", "inkl. 2 Akkus 4 Ah und Schnellladegerät",
     "Bohrfutter 13 mm, LED-Licht, Gürtelclip", "1 ST (Grundpreis 1ST = 12.345,67 EUR)", "169.880,12",
     "12.345,67", "", "stk", ""},
    {"100051", "Wärmedämmverbundsystem-Komplettpaket EPS", "Fassadendämmplatte WLG 035, Stärke 12 cm",
     "Kantenschutz, Armierungsgewebe, Dübelset", "10 m² (Grundpreis 1m² = 129,90 EUR)", "17.874,63",
     "1.299,-", "", "Paket", ""},
};

Schildtexte demo(std::string_view nr) {
  for (const Schildtexte& t : kDemo)
    if (t.artNr == QString::fromLatin1(nr.data(), static_cast<qsizetype>(nr.size()))) return t;
  throw std::invalid_argument("no such demo article");
}

struct Angebot {
  const char* nr;
  const char* statt;
  const char* preis;  // as printed
};
constexpr Angebot kAngebote[] = {
    {"100001", "", "6,99"},
    {"100023", "Statt 9,99", "7,49"},
    {"100050", "Statt 14.999,99 EUR im Frühjahrskatalog", "12.345,67"},
    {"100051", "Statt 14.999,99 EUR im Frühjahrskatalog, nur solange der Vorrat reicht", "1.299,-"}};

// The picture of an arrow direction, as the editor shows it.
QImage pfeil(int richtung) {
  pfeileEinbinden();
  const char* const dateien[3] = {":/pfeile/arrow_none.png", ":/pfeile/arrow_up.png",
                                  ":/pfeile/arrow_down.png"};
  return QImage(QString::fromLatin1(dateien[richtung]));
}

// A price's font size and its box, from the sign's left edge and from its share of the height.
struct Lage {
  double groesse;
  double x, y;
  bool operator==(const Lage&) const = default;
};
void PrintTo(const Lage& l, std::ostream* os) { *os << l.groesse << " pt at " << l.x << ", " << l.y; }

class FrSchildLayout : public OutdoorSignDayTest {
 protected:
  // The demo's size and switches: 170 x 62 mm, new style, two prices, base price shown,
  // no direction chosen.
  static FrSchilddaten daten(std::vector<Schildtexte> schilder) {
    FrSchilddaten d;
    d.schilder = std::move(schilder);
    d.breite = mm(170);
    d.hoehe = mm(62);
    d.pfeil = pfeil(0);
    d.umfeld.grundpreis = true;
    d.umfeld.neuerStil = true;
    d.umfeld.waehrungen = {
        QStringLiteral("EUR"), QStringLiteral("13,7603"), QStringLiteral("öS"), QStringLiteral("€"), true,
        QStringLiteral("EUR")};
    d.umfeld.personalName = QStringLiteral("Demo Benutzer");
    d.umfeld.preisschriften = PreisschriftenLesen();
    d.umfeld.schrifttabelle = SchriftdefinitionenStand();
    d.umfeld.heute = QDate(2026, 12, 10);  // the fixture's day
    return d;
  }
  static FrSchilddaten demodaten(std::initializer_list<const char*> nummern) {
    std::vector<Schildtexte> schilder;
    for (const char* nr : nummern) schilder.push_back(demo(nr));
    return daten(std::move(schilder));
  }
  // The demo articles with the long texts, with "Statt" texts up to a long one.
  static FrSchilddaten angebote() {
    std::vector<Schildtexte> schilder;
    for (const Angebot& a : kAngebote) {
      schilder.push_back(demo(a.nr));
      schilder.back().info = QString::fromUtf8(a.statt);
    }
    return daten(std::move(schilder));
  }
  // Signs "Artikel 1" ... of 12,50.
  static FrSchilddaten artikel(int anzahl) {
    std::vector<Schildtexte> schilder;
    for (int i = 1; i <= anzahl; ++i) {
      Schildtexte t;
      t.artNr = QString::number(i);
      t.bez1 = QStringLiteral("Artikel %1").arg(i);
      t.preisATS = QStringLiteral("172,-");
      t.preisEUR = QStringLiteral("12,50");
      t.per = QStringLiteral("per");
      schilder.push_back(t);
    }
    return daten(std::move(schilder));
  }
  void draw(const FrSchilddaten& d) { FrSchildZeichnen(d, vp_).fehlerWerfen(); }
  const kesto::activex::VSPrinter& vp() { return vp_; }
  std::span<const DrawOp> seite(int i) { return vp().pages()[i].ops; }

 private:
  kesto::activex::VSPrinter vp_;
};

// Real articles, long texts and prices included: everything stays on its sign and no text
// covers another.
TEST_F(FrSchildLayout, EverythingStaysOnItsSignAndNoTextCoversAnother) {
  draw(demodaten({"100001", "100023", "100050", "100051"}));
  std::vector<kesto::test::Outline> schilder;
  for (const Mm& m : cuttingOutlines(seite(0))) schilder.push_back(m);
  ASSERT_EQ(schilder.size(), 4u);
  EXPECT_THAT(kesto::test::checkLayout(seite(0), schilder), ::testing::IsEmpty());
  kesto::test::savePageImages(vp().pages(), "FrSchild");
  // The creator's line as a whole, accents and descenders included, lies above line 1.
  const TextBoxOp* ersteller = textBoxStarting(seite(0), "Erstellt durch ");
  const TextBoxOp* zeile1 = textBoxStarting(seite(0), "Zement");
  ASSERT_TRUE(ersteller && zeile1);
  EXPECT_LE((ersteller->box.top + ersteller->box.height).mm(), zeile1->box.top.mm() + 0.01);
}

// Both price styles, the old one with the secondary price, and long info texts, on signs
// from the lowest height the editor takes up to high ones: the price label keeps between
// the sign's top and its footer lines. A sign too low for its lines is drawn as low as they
// allow.
TEST_F(FrSchildLayout, PriceStylesStayOnTheirSignAndClearOfTheTextsAtEveryHeight) {
  FrSchilddaten d = angebote();
  const double mindestens = FrSchildMindesthoehe(d.umfeld.personalName, Schriftdefinitionen()).mm();
  ASSERT_GT(mindestens, 20);
  ASSERT_LT(mindestens, 50);
  for (const bool neuerStil : {false, true})
    for (const char* h : {"0,6", "1", "20", "40", "45", "50", "62", "100"}) {
      const std::string name = std::string(neuerStil ? "Neu" : "Alt") + h;
      SCOPED_TRACE(name);
      d.umfeld.neuerStil = neuerStil;
      d.hoehe = mmAusText(QString::fromLatin1(h));
      try {
        draw(d);
      } catch (const Passfehler& e) {
        // Beside the label a long line would be set below its floor: named, with what to change.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Bezeichnung"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("höher"));
        continue;
      }
      const double hoehe = std::max(*zahlAusText(QString::fromLatin1(h)), mindestens);
      std::vector<std::string> preise;
      for (int p = 0; p < vp().PageCount(); ++p) {
        std::vector<kesto::test::Outline> schilder;
        for (const Mm& m : cuttingOutlines(seite(p))) {
          EXPECT_NEAR(m.h, hoehe, 0.05);
          schilder.push_back(m);
        }
        EXPECT_THAT(kesto::test::checkLayout(seite(p), schilder), ::testing::IsEmpty()) << p;
        EXPECT_THAT(kesto::test::checkShapes(seite(p), schilder), ::testing::IsEmpty()) << p;
        for (const TextBoxOp* t : opsOf<TextBoxOp>(seite(p))) preise.push_back(t->text);
      }
      // Every sign keeps its price.
      for (const Angebot& a : kAngebote)
        EXPECT_THAT(preise, ::testing::Contains(::testing::HasSubstr(a.preis)));
      kesto::test::savePageImages(vp().pages(), "FrSchild" + name);
    }
}

// Descriptions too long for one line beside the label: on a low sign the message advises a
// higher one, and a higher one takes them, wrapped, every word printed, the label below them.
TEST_F(FrSchildLayout, TheAdviceOfAHigherSignWorks) {
  Schildtexte t = demo("100001");
  // Three lines each even at the floor.
  t.bez1 = QStringLiteral(
      "Hochwertiger Zementmörtel für Mauerwerk und Putzarbeiten im Außenbereich, geeignet für Ziegel, "
      "Kalksandstein und Beton");
  t.bez2 = QStringLiteral(
      "frostbeständig, wasserabweisend und besonders ergiebig bei jeder Witterung, auch für Sockel und "
      "Gartenmauern geeignet");
  t.bez3 = QStringLiteral(
      "Verarbeitungszeit etwa zwei Stunden, Sack mit fünfundzwanzig Kilogramm, für rund zwölf Liter "
      "Frischmörtel ausreichend");
  for (QString* z : {&t.bez1, &t.bez2, &t.bez3}) *z += u' ' + *z;
  FrSchilddaten d = daten({t});
  d.hoehe = mm(40);
  try {
    draw(d);
    ADD_FAILURE() << "keine Meldung";
  } catch (const Passfehler& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("höher"));
  }
  for (const char* h : {"150", "250"}) {
    SCOPED_TRACE(h);
    d.hoehe = mmAusText(QString::fromLatin1(h));
    ASSERT_NO_THROW(draw(d));
    std::vector<std::string> texte;
    for (const QString* z : {&t.bez1, &t.bez2, &t.bez3}) {
      texte.push_back(z->toStdString());
      // Wrapped into a box of several lines.
      const TextBoxOp* box = kesto::test::textBoxStarting(seite(0), z->left(10).toStdString());
      ASSERT_NE(box, nullptr);
      EXPECT_GT(box->box.height.mm(), 2 * 8 * 25.4 / 72);  // two lines at the floor at least
    }
    const std::vector<kesto::test::Outline> schild{cuttingOutlines(seite(0)).at(0)};
    EXPECT_THAT(kesto::test::checkPrint(vp().pages(), {texte}, {schild}, std::string("FrSchild_hoeher_") + h),
                ::testing::IsEmpty());
  }
}

// Where the label fits, a lower sign changes neither its size nor its place on the sign.
// (The long descriptions of 100050 and 100051 send it below them on a low sign instead of
// crowding them: LongestDemoTextsPrintWholeClearOfThePrice.)
TEST_F(FrSchildLayout, APriceThatFitsKeepsItsSizeAndPlaceAtEveryHeight) {
  FrSchilddaten d = angebote();
  for (const bool neuerStil : {false, true}) {
    SCOPED_TRACE(neuerStil);
    d.umfeld.neuerStil = neuerStil;
    const double anteil = neuerStil ? 0.4 : 0.45;
    std::vector<std::vector<Lage>> jeHoehe;
    for (const double h : {62.0, 100.0, 200.0}) {
      d.hoehe = mm(h);
      draw(d);
      std::vector<Lage> lagen;
      for (int p = 0; p < vp().PageCount(); ++p) {
        const std::vector<Mm> schilder = cuttingOutlines(seite(p));
        for (const TextBoxOp* t : opsOf<TextBoxOp>(seite(p)))
          for (const Angebot& a : kAngebote)
            if (t->text == a.preis && std::string_view(a.nr) < "100050")
              for (const Mm& m : schilder)
                if (t->box.top.mm() >= m.y && t->box.top.mm() < m.y + m.h)
                  lagen.push_back({t->style.font.size, std::round((t->box.left.mm() - m.x) * 100) / 100,
                                   std::round((t->box.top.mm() - m.y - anteil * h) * 100) / 100});
      }
      ASSERT_EQ(lagen.size(), 4u) << h;  // shadow and price of each of the two
      jeHoehe.push_back(lagen);
    }
    EXPECT_EQ(jeHoehe[0], jeHoehe[2]);
    EXPECT_EQ(jeHoehe[1], jeHoehe[2]);
  }
}

TEST_F(FrSchildLayout, SignsOf62mmStackFourToAPageAndTheFifthOpensPageTwo) {
  draw(artikel(5));
  ASSERT_EQ(vp().PageCount(), 2);
  EXPECT_FALSE(vp().documentOpen());
  EXPECT_THAT(cuttingOutlines(seite(0)), ::testing::ElementsAre(Mm{20, 15, 170, 62}, Mm{20, 77, 170, 62},
                                                                Mm{20, 139, 170, 62}, Mm{20, 201, 170, 62}));
  EXPECT_THAT(cuttingOutlines(seite(1)), ::testing::ElementsAre(Mm{20, 15, 170, 62}));
  // The white inner frame of the first sign, and the fifth sign's texts on page 2.
  std::vector<Mm> weiss;
  for (const PolygonOp* p : opsOf<PolygonOp>(seite(0)))
    if (p->brush.colour == 0xFFFFFF && p->pen.width.mm() > 0.1 && p->pen.style == PenStyle::Solid)
      weiss.push_back(inMm(*p));
  ASSERT_FALSE(weiss.empty());
  EXPECT_EQ(weiss[0], (Mm{22, 16, 166, 60}));
  ASSERT_NE(textBoxStarting(seite(1), "ArtNr.: 5"), nullptr);
  EXPECT_NE(textBoxStarting(seite(1), "Artikel 5"), nullptr);
  EXPECT_EQ(textBoxStarting(seite(0), "Artikel 5"), nullptr);
}

TEST_F(FrSchildLayout, LeftEdgeAndSignsPerPageFollowTheSize) {
  struct Fall {
    const char* b;
    const char* h;
    double x0;
    int jeSeite;
  };
  const Fall faelle[] = {{"170", "62", 20, 4}, {"190", "100", 10, 2},   {"191", "100", 10, 2},
                         {"193", "100", 8, 2}, {"170", "133,5", 20, 1}, {"170", "300", 20, 1},
                         {"210", "200", 0, 1}};
  const QString name = QStringLiteral("Demo Benutzer");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.b) + "@" + f.h);
    const FrSchildSeite s = FrSchildSeiteBerechnen(
        mmAusText(QString::fromUtf8(f.b)), mmAusText(QString::fromUtf8(f.h)), name, Schriftdefinitionen());
    EXPECT_DOUBLE_EQ(s.x0.mm(), f.x0);
    EXPECT_EQ(s.jeSeite, f.jeSeite);
  }
  // A height too low for the sign's lines gives the lowest sign that holds them.
  const double mindestens = FrSchildMindesthoehe(name, Schriftdefinitionen()).mm();
  for (const char* h : {"1", "0,6"}) {
    const FrSchildSeite s = FrSchildSeiteBerechnen(mmAusText(u"170"), mmAusText(QString::fromUtf8(h)), name,
                                                   Schriftdefinitionen());
    EXPECT_EQ(s.hoehe.mm(), mindestens) << h;
    EXPECT_EQ(s.jeSeite, 267 / static_cast<int>(mindestens)) << h;
  }
  EXPECT_THROW(FrSchildSeiteBerechnen(mmAusText(u"x"), mmAusText(u"62"), name, Schriftdefinitionen()),
               std::runtime_error);
  for (const char* h : {"x", "", "0", "0,4", "-5"})
    EXPECT_THROW(FrSchildSeiteBerechnen(mmAusText(u"170"), mmAusText(QString::fromUtf8(h)), name,
                                        Schriftdefinitionen()),
                 SchildhoeheUngueltig)
        << h;

  // On the page: B 193 and 100 mm, the third sign opens page 2 and the fourth follows it.
  FrSchilddaten d = artikel(4);
  d.breite = mm(193);
  d.hoehe = mm(100);
  draw(d);
  ASSERT_EQ(vp().PageCount(), 2);
  EXPECT_THAT(cuttingOutlines(seite(0)), ::testing::ElementsAre(Mm{8, 15, 193, 100}, Mm{8, 115, 193, 100}));
  EXPECT_THAT(cuttingOutlines(seite(1)), ::testing::ElementsAre(Mm{8, 15, 193, 100}, Mm{8, 115, 193, 100}));
}

// A size that is no number ends the drawing before a document starts; the last one stays.
TEST_F(FrSchildLayout, ABadSizeRaisesBeforeTheDocumentStarts) {
  draw(artikel(1));
  ASSERT_EQ(vp().PageCount(), 1);
  struct Fall {
    const char* b;
    const char* h;
    const char* text;
  };
  const Fall faelle[] = {{"170", "x", "Ungültige Schildhöhe"},
                         {"170", "0,4", "Ungültige Schildhöhe"},
                         {"x", "62", "Ungültige Schildbreite"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.b) + "@" + f.h);
    FrSchilddaten d = artikel(2);
    d.breite = mmAusText(QString::fromUtf8(f.b));
    d.hoehe = mmAusText(QString::fromUtf8(f.h));
    try {
      draw(d);
      ADD_FAILURE() << "drawn";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), f.text);
    }
    EXPECT_FALSE(vp().documentOpen());
    EXPECT_EQ(vp().PageCount(), 1);
  }
}

TEST_F(FrSchildLayout, FooterCreatorAndBasePriceLines) {
  FrSchilddaten d = daten({demo("100021")});
  d.schilder[0].grundpreis = QStringLiteral("1 kg = 0,50");
  d.umfeld.personalName = QStringLiteral("Jürgen Weiß-Müller");
  d.umfeld.grundpreis = false;
  draw(d);
  EXPECT_EQ(textBoxStarting(seite(0), "1 kg = 0,50"), nullptr);
  const TextBoxOp* ersteller = textBoxStarting(seite(0), "Erstellt durch ");
  ASSERT_NE(ersteller, nullptr);
  EXPECT_EQ(ersteller->text, "Erstellt durch Jürgen Weiß-Müller");
  EXPECT_EQ(ersteller->style.font.name.find("Arial"), 0u);
  const TextBoxOp* datum = textBoxStarting(seite(0), "Datum: ");
  ASSERT_NE(datum, nullptr);
  EXPECT_EQ(datum->text, "Datum: 10.12.2026");
  ASSERT_NE(textBoxStarting(seite(0), "ArtNr.: 100021"), nullptr);

  d.umfeld.grundpreis = true;
  draw(d);
  EXPECT_NE(textBoxStarting(seite(0), "1 kg = 0,50"), nullptr);
}

// The price of the demo sign measured on a page of its own, as the layout prints it.
PreisAusmass preisMessen(const QString& preis, const QString& zeichen, double x0, double y, double breite) {
  kesto::activex::VSPrinter probe;
  probe.StartDoc();
  const Preisschriften schriften = PreisschriftenLesen();
  const PreisAusmass ausmass = PreisDrucken(probe, {.preis = Etikettpreis(preis),
                                                    .waehrung = zeichen,
                                                    .einheit = QStringLiteral("per"),
                                                    .info = QString(),
                                                    .slot = 64,
                                                    .schrifttabelle = Schriftdefinitionen(),
                                                    .x = mm(x0),
                                                    .y = mm(y),
                                                    .breite = mm(breite),
                                                    .optionen = PreisOptionen{},
                                                    .schriften = schriften});
  probe.EndDoc();
  return ausmass;
}

TEST_F(FrSchildLayout, TheArrowSitsAtThePriceCornerAndStaysWithinTheSign) {
  // No descriptions: the label keeps the place the probe below measures it at (beside
  // texts it would crowd, it moves down).
  FrSchilddaten d = artikel(1);
  d.schilder[0].bez1.clear();
  d.umfeld.waehrungen.zweiPreise = false;
  d.pfeil = pfeil(2);
  const QString zeichen = d.umfeld.waehrungen.NW;
  const PreisAusmass breit = preisMessen(QStringLiteral("12,50"), zeichen, 20, 15 + 0.4 * 62, 170);
  ASSERT_GT(breit.runter.mm(), 0);
  // A sign just wider than the price leaves little room: the arrow is capped.
  const int schmal = static_cast<int>(std::ceil(breit.quer.mm())) + 6;
  struct Fall {
    int b;
    bool gekappt;
  };
  for (const Fall& f : {Fall{170, false}, Fall{schmal, true}}) {
    SCOPED_TRACE(f.b);
    d.breite = mm(f.b);
    const double x0 = std::round((210.0 - f.b) / 2);  // no halves: b is even
    const PreisAusmass m = preisMessen(QStringLiteral("12,50"), zeichen, x0, 15 + 0.4 * 62, f.b);
    const double r = m.rechtsObenX.mm() - x0;
    const double frei = 0.8 * (f.b - r);
    const double a = std::min(m.runter.mm() * 0.6, frei);
    EXPECT_EQ(frei < m.runter.mm() * 0.6, f.gekappt);
    draw(d);
    const auto bilder = opsOf<PictureOp>(seite(0));
    ASSERT_EQ(bilder.size(), 1u);
    EXPECT_EQ(bilder[0]->image, d.pfeil);
    const Mm box = inMm(bilder[0]->box);
    EXPECT_EQ(box, (Mm{m.rechtsObenX.mm(), m.rechtsObenY.mm(), a, a / 3 * 4}));
    EXPECT_LE(box.x + box.b, x0 + f.b);
  }
}

// The record's one arrow goes on every sign in the new style; the old style draws none.
TEST_F(FrSchildLayout, TheArrowShowsOnEverySignInTheNewStyleOnly) {
  FrSchilddaten d = artikel(3);
  d.pfeil = pfeil(1);
  draw(d);
  const auto bilder = opsOf<PictureOp>(seite(0));
  ASSERT_EQ(bilder.size(), 3u);
  for (const PictureOp* b : bilder) EXPECT_EQ(b->image, d.pfeil);

  d.umfeld.neuerStil = false;
  draw(d);
  EXPECT_TRUE(opsOf<PictureOp>(seite(0)).empty());
  EXPECT_EQ(cuttingOutlines(seite(0)).size(), 3u);
}

// An outdoor page of the demo as the user sees it; KESTO_SCREENSHOTS names a folder to
// keep it.
TEST_F(FrSchildLayout, DemoPageOnPaper) {
  FrSchilddaten d = demodaten({"100021", "100003", "100001", "100006", "100002"});
  d.pfeil = pfeil(1);
  draw(d);
  ASSERT_EQ(vp().PageCount(), 2);
  const QImage bild = kesto::activex::renderPageImage(vp().pages()[0], 100);
  if (const QByteArray ordner = qgetenv("KESTO_SCREENSHOTS"); !ordner.isEmpty())
    bild.save(QString::fromUtf8(ordner) + QStringLiteral("/freigelaendeschild-seite1.png"));
  // Every sign has dark ink in its upper and its lower half, and nothing lies below the last.
  const double proMm = 100 / 25.4;
  const auto dunkel = [&](double vonMm, double bisMm) {
    int n = 0;
    for (int y = static_cast<int>(vonMm * proMm); y < static_cast<int>(bisMm * proMm); ++y)
      for (int x = static_cast<int>(25 * proMm); x < static_cast<int>(185 * proMm); ++x)
        if (qGray(bild.pixel(x, y)) < 100) ++n;
    return n;
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const double y0 = 15 + 62.0 * i;
    EXPECT_GT(dunkel(y0 + 3, y0 + 31), 200);
    EXPECT_GT(dunkel(y0 + 31, y0 + 59), 200);
  }
  EXPECT_EQ(dunkel(265, 295), 0);
}

// The demo's longest articles on signs from the height the user met (62) up, in both price
// styles, printed into a PDF and read back: every text shows inside its sign, none over
// another; the descriptions keep clear of the price label and, where they must be set
// smaller, are set smaller alike.
TEST_F(FrSchildLayout, LongestDemoTextsPrintWholeClearOfThePrice) {
  FrSchilddaten d = demodaten({"100050", "100051"});
  for (const bool neuerStil : {true, false})
    for (const char* h : {"62", "100"}) {
      const std::string name = std::string("FrSchildDruck") + (neuerStil ? "Neu" : "Alt") + h;
      SCOPED_TRACE(name);
      d.umfeld.neuerStil = neuerStil;
      d.umfeld.waehrungen.zweiPreise = !neuerStil;
      d.hoehe = mmAusText(QString::fromLatin1(h));
      draw(d);
      std::vector<std::vector<std::string>> texte(static_cast<std::size_t>(vp().PageCount()));
      std::vector<std::vector<kesto::test::Outline>> schilder(texte.size());
      for (int p = 0; p < vp().PageCount(); ++p) {
        for (const Mm& m : cuttingOutlines(seite(p))) schilder[p].push_back(m);
        for (const TextBoxOp* t : opsOf<TextBoxOp>(seite(p)))
          if (!t->frame && t->style.angle == 0) texte[p].push_back(t->text);
      }
      for (const Schildtexte& f : d.schilder) {
        bool gefunden = false;
        for (const auto& seitentexte : texte)
          gefunden = gefunden || std::find(seitentexte.begin(), seitentexte.end(), f.bez3.toStdString()) !=
                                     seitentexte.end();
        EXPECT_TRUE(gefunden) << f.artNr.toStdString();
      }
      EXPECT_THAT(kesto::test::checkPrint(vp().pages(), texte, schilder, name), ::testing::IsEmpty());

      for (int p = 0; p < vp().PageCount(); ++p) {
        const auto flaechen = kesto::test::areas(seite(p));
        for (const Schildtexte& f : d.schilder) {
          std::vector<double> groessen;
          for (const QString* zeile : {&f.bez1, &f.bez2, &f.bez3}) {
            const TextBoxOp* t = textBoxStarting(seite(p), zeile->toStdString());
            if (!t) continue;
            groessen.push_back(kesto::activex::fitText(*t).font.size);
            // Room to the label: its bands lie 2 mm or more away from the line's letters.
            for (const auto& a : flaechen) {
              if (a.text != t->text) continue;
              const QRectF luft = a.outline.boundingRect().adjusted(-2, -2, 2, 2);
              for (const auto& b : flaechen) {
                if (b.text == "(Band)") {
                  EXPECT_FALSE(b.outline.intersects(QPolygonF(luft))) << t->text << " liegt am Preis";
                }
              }
            }
          }
          // One size for the three, within the steps the boxes set sizes in.
          if (!groessen.empty()) {
            EXPECT_LE(*std::max_element(groessen.begin(), groessen.end()) -
                          *std::min_element(groessen.begin(), groessen.end()),
                      0.5)
                << f.artNr.toStdString();
          }
        }
      }
    }
}

}  // namespace
}  // namespace vovida::test
