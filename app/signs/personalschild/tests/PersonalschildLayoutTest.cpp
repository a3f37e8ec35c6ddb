#include "BadgeFixture.h"

#include "PageLayout.h"
#include "UserInput.h"
#include "PageOps.h"

#include <vovida/base/Bilder.h>
#include <vovida/windows/FMStart.h>
#include <vovida/warteschlange/Firmenlogo.h>
#include <vovida/personalschild/PersonalschildEditor.h>
#include <vovida/text/RuntimeError.h>
#include <vovida/base/Startglobale.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/personalschild/frmNamenbestaetigung.h>

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>

#include <activex/ColumnList.h>
#include <activex/Renderer.h>

#include <cmath>
#include <functional>
#include <span>
#include <tuple>

namespace vovida::test {
namespace {

using kesto::activex::DrawOp;
using kesto::activex::LineOp;
using kesto::activex::PictureOp;
using kesto::activex::PolygonOp;
using kesto::activex::TextBoxOp;
using kesto::test::opsOf;

// A badge as the sheet holds it: its cell and its name.
struct Schild {
  int zeile, spalte;
  std::string name;
  bool operator==(const Schild&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Schild& s) {
  return out << "(" << s.zeile << "," << s.spalte << " " << s.name << ")";
}

// The layout tests draw a record with the demo's values on a printer of their own; the
// tests of a whole run go through the editor and the main window's preview.
class PersonalschildLayout : public BadgeTest {
 protected:
  void SetUp() override {
    BadgeTest::SetUp();
    d.umfeld.schrifttabelle = SchriftdefinitionenStand();
    d.anzahl = 1;
    d.breite = mm(92);
    d.hoehe = mm(33);
    d.logo.bild = BildLaden(Logoordner() + QStringLiteral("\\Logo.bmp")).value_or(QImage());
    ASSERT_FALSE(d.logo.bild.isNull());
    d.logo.verhaeltnis = 0.3;
    groesse("92", "33");
    anzahl("1");
  }
  void zeichnen() { PersonalschilderDrucken(d, drucker).fehlerWerfen(); }
  // The editor's size boxes and count box, past the boxes' own checks.
  // Types the sizes and confirms them; a size refused leaves the one taken before.
  void groesse(const char* b, const char* h) {
    for (auto [box, text] : {std::pair{editor().B, b}, std::pair{editor().H, h}}) {
      box->setText(QString::fromLatin1(text));
      editor().MassBestaetigen(*box);
    }
  }
  void anzahl(const char* text) {
    const QSignalBlocker still(editor().Etikettenanzahl);
    editor().Etikettenanzahl->setText(QString::fromLatin1(text));
  }
  void logo(const char* verhaeltnis) {
    ParameterSchreiben(QStringLiteral("PLAKAT"), QStringLiteral("F-LOGO-QZM"),
                       QString::fromLatin1(verhaeltnis));
  }
  // The main window's preview, where a run through the main window draws.
  const kesto::activex::VSPrinter& vorschau() { return start().VSPrinter1; }
  static std::span<const DrawOp> seite(const kesto::activex::VSPrinter& vp, int nr) {
    return vp.pages()[std::size_t(nr - 1)].ops;
  }
  std::span<const DrawOp> seite(int nr) { return seite(drucker, nr); }
  // The badges of a page: each frame's cell with the name drawn after it.
  static std::vector<Schild> schilder(const kesto::activex::VSPrinter& vp, int nr) {
    const double b = 92 + 5.2, h = 33 + 1.7;
    std::vector<Schild> out;
    for (const DrawOp& op : seite(vp, nr)) {
      if (const auto* rahmen = std::get_if<PolygonOp>(&op)) {
        const int spalte = int(std::lround((rahmen->points[0].x.mm() - 10) / b)) + 1;
        const int zeile = int(std::lround((rahmen->points[0].y.mm() - 7.5) / h)) + 1;
        out.push_back({zeile, spalte, ""});
      } else if (const auto* text = std::get_if<TextBoxOp>(&op); text && !out.empty()) {
        out.back().name = text->text;
      }
    }
    return out;
  }
  std::vector<Schild> schilder(int nr) { return schilder(drucker, nr); }

  Personalschilddaten d;
  kesto::activex::VSPrinter drucker;
};

TEST_F(PersonalschildLayout, ThreeNamesTwiceFillThreeRowsInOrder) {
  d.namen = {"Anna", "Bert", "Carl"};
  d.anzahl = 2;
  zeichnen();
  ASSERT_EQ(drucker.PageCount(), 1);
  EXPECT_THAT(schilder(1),
              ::testing::ElementsAre(Schild{1, 1, "Anna"}, Schild{1, 2, "Anna"}, Schild{2, 1, "Bert"},
                                     Schild{2, 2, "Bert"}, Schild{3, 1, "Carl"}, Schild{3, 2, "Carl"}));
  EXPECT_FALSE(drucker.documentOpen());
}

TEST_F(PersonalschildLayout, SeventeenthBadgeStartsPageTwoAtTheFirstCell) {
  d.namen = {"Anna", "Bert"};
  d.anzahl = 9;
  zeichnen();
  ASSERT_EQ(drucker.PageCount(), 2);
  const auto erste = schilder(1);
  ASSERT_EQ(erste.size(), 16u);
  EXPECT_EQ(erste[15], (Schild{8, 2, "Bert"}));
  EXPECT_THAT(schilder(2), ::testing::ElementsAre(Schild{1, 1, "Bert"}, Schild{1, 2, "Bert"}));
}

TEST_F(PersonalschildLayout, StartCellOfAPartlyUsedSheet) {
  d.namen = {"Anna"};
  d.anzahl = 3;
  struct Fall {
    std::int16_t zeile, spalte;
    std::vector<Schild> seite1, seite2;
  };
  const Fall faelle[] = {
      {1, 2, {{1, 2, "Anna"}, {2, 1, "Anna"}, {2, 2, "Anna"}}, {}},
      {8, 2, {{8, 2, "Anna"}}, {{1, 1, "Anna"}, {1, 2, "Anna"}}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.zeile * 10 + fall.spalte);
    d.startZeile = fall.zeile;
    d.startSpalte = fall.spalte;
    zeichnen();
    EXPECT_EQ(schilder(1), fall.seite1);
    if (!fall.seite2.empty()) {
      ASSERT_EQ(drucker.PageCount(), 2);
      EXPECT_EQ(schilder(2), fall.seite2);
    }
  }
}

TEST_F(PersonalschildLayout, NoCountOrNoNamesDrawOnlyTheGrid) {
  d.umfeld.raster = true;
  d.namen = {"Anna", "Bert"};
  for (const double anzahl : {0.0, -2.0, 0.5}) {
    SCOPED_TRACE(anzahl);
    d.anzahl = anzahl;
    zeichnen();
    ASSERT_EQ(drucker.PageCount(), 1);
    EXPECT_EQ(opsOf<LineOp>(seite(1)).size(), seite(1).size());
    EXPECT_GT(seite(1).size(), 40u);
  }
  d.anzahl = 1;
  d.namen = {"Bert"};
  zeichnen();
  EXPECT_EQ(schilder(1), (std::vector<Schild>{{1, 1, "Bert"}}));

  d.umfeld.raster = false;
  d.namen.clear();
  zeichnen();
  ASSERT_EQ(drucker.PageCount(), 1);
  EXPECT_TRUE(seite(1).empty());
}

TEST_F(PersonalschildLayout, LogoAndNameBoxFollowTheLogoProportion) {
  d.namen = {"Anna"};
  const Schriftslot& schrift = Schriftdefinitionen().schrift(35);
  const double rand = schrift.randKorrektur->mm(), oben = schrift.topKorrektur->mm();
  struct Fall {
    double verhaeltnis;
    bool logo;
    double logoHoehe;  // room above the name
    bool bild;         // the logo drawn
  };
  // Without a logo picture the name still leaves the logo's room free.
  const Fall faelle[] = {
      {0.3, true, 23.4, true}, {0.5, true, 39, true}, {0, true, 0, false}, {0.3, false, 23.4, false}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.verhaeltnis);
    d.logo.verhaeltnis = fall.verhaeltnis;
    if (!fall.logo) d.logo.bild = QImage();
    zeichnen();
    const auto bilder = opsOf<PictureOp>(seite(1));
    if (fall.bild) {
      ASSERT_EQ(bilder.size(), 1u);
      const auto& box = bilder[0]->box;
      EXPECT_NEAR(box.left.mm(), 17, 0.01);
      EXPECT_NEAR(box.top.mm(), 10, 0.01);
      EXPECT_NEAR(box.width.mm(), 78, 0.01);
      EXPECT_NEAR(box.height.mm(), fall.logoHoehe, 0.01);
    } else {
      EXPECT_TRUE(bilder.empty());
    }
    const auto texte = opsOf<TextBoxOp>(seite(1));
    ASSERT_EQ(texte.size(), 1u);
    EXPECT_NEAR(texte[0]->box.left.mm(), 10 + rand, 0.01);
    EXPECT_NEAR(texte[0]->box.top.mm(), 7.5 + 2.5 + fall.logoHoehe + 5 + oben, 0.01);
    EXPECT_NEAR(texte[0]->box.width.mm(), 92, 0.01);
    EXPECT_NEAR(texte[0]->box.height.mm(), 33 - 5 - fall.logoHoehe, 0.01);
    EXPECT_EQ(texte[0]->style.align, 7);
    EXPECT_EQ(texte[0]->style.font.name, "Helvetica");
  }
  EXPECT_THAT(boxTexts(), ::testing::IsEmpty());
}

// A size that is no number ends the run at the first badge, after the document has started;
// a run without badges does not measure them.
TEST_F(PersonalschildLayout, SizeThatIsNoNumberThrowsAtTheFirstBadge) {
  d.namen = {"Anna"};
  d.hoehe = mmAusText(u"x");
  EXPECT_THROW(zeichnen(), RuntimeError);
  EXPECT_TRUE(drucker.documentOpen());
  d.namen.clear();
  EXPECT_NO_THROW(zeichnen());
  EXPECT_FALSE(drucker.documentOpen());
}

// The record of a run: the editor's controls, the start cell, the logo and its proportion
// and the main window's switches, each as it stands when the run starts.
TEST_F(PersonalschildLayout, RecordCarriesTheEditorAndTheMainWindow) {
  setNames({"Anna", "Bert", "Carl"});
  const QImage logoBild(40, 12, QImage::Format_RGB32);
  struct Fall {
    const char* was;
    std::function<void()> setzen;
    std::function<void(const Personalschilddaten&)> pruefen;
  };
  const Fall faelle[] = {
      {"marked names in order", [&] { editor().Namen->setItemMark(1, 0); },
       [](const Personalschilddaten& r) {
         EXPECT_EQ(r.namen, (QStringList{"Anna", "Carl"}));
       }},
      {"count 2", [&] { anzahl("2"); }, [](const Personalschilddaten& r) { EXPECT_EQ(r.anzahl, 2); }},
      {"count empty", [&] { anzahl(""); }, [](const Personalschilddaten& r) { EXPECT_EQ(r.anzahl, 0); }},
      {"count no number", [&] { anzahl("x"); }, [](const Personalschilddaten& r) { EXPECT_EQ(r.anzahl, 0); }},
      {"count -2", [&] { anzahl("-2"); }, [](const Personalschilddaten& r) { EXPECT_EQ(r.anzahl, -2); }},
      {"sizes taken", [&] { groesse("90,5", "33,5"); },
       [](const Personalschilddaten& r) {
         EXPECT_EQ(r.breite, mm(90.5));
         EXPECT_EQ(r.hoehe, mm(33.5));
       }},
      {"start cell",
       [] {
         personalschildGlobale().PersonalschildStartZeile = 3;
         personalschildGlobale().PersonalschildStartSpalte = 2;
       },
       [](const Personalschilddaten& r) {
         EXPECT_EQ(r.startZeile, 3);
         EXPECT_EQ(r.startSpalte, 2);
       }},
      {"logo", [&] { start().LogoBild = logoBild; },
       [&](const Personalschilddaten& r) { EXPECT_EQ(r.logo.bild, logoBild); }},
      // A proportion that is empty or no number gives no logo instead of ending the run.
      {"proportion 0,3", [&] { logo("0,3"); },
       [](const Personalschilddaten& r) { EXPECT_EQ(r.logo.verhaeltnis, 0.3); }},
      {"proportion 0,5", [&] { logo("0,5"); },
       [](const Personalschilddaten& r) { EXPECT_EQ(r.logo.verhaeltnis, 0.5); }},
      {"proportion empty", [&] { logo(""); },
       [](const Personalschilddaten& r) { EXPECT_EQ(r.logo.verhaeltnis, 0); }},
      {"proportion no number", [&] { logo("x"); },
       [](const Personalschilddaten& r) { EXPECT_EQ(r.logo.verhaeltnis, 0); }},
      {"proportion 0", [&] { logo("0"); },
       [](const Personalschilddaten& r) { EXPECT_EQ(r.logo.verhaeltnis, 0); }},
      {"grid", [&] { start().Raster->setChecked(true); },
       [](const Personalschilddaten& r) { EXPECT_TRUE(r.umfeld.raster); }},
      {"no grid", [&] { start().Raster->setChecked(false); },
       [](const Personalschilddaten& r) { EXPECT_FALSE(r.umfeld.raster); }},
      {"base price", [&] { start().Grundpreis->setChecked(true); },
       [](const Personalschilddaten& r) { EXPECT_TRUE(r.umfeld.grundpreis); }},
      {"two prices", [&] { start().ZweiPreise->setChecked(true); },
       [](const Personalschilddaten& r) { EXPECT_TRUE(r.umfeld.waehrungen.zweiPreise); }},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.was);
    fall.setzen();
    fall.pruefen(PersonalschilddatenLesen());
  }
  EXPECT_THAT(boxTexts(), ::testing::IsEmpty());
}

TEST_F(PersonalschildLayout, LogoProportionIsReadOncePerRun) {
  setNames({"Anna", "Bert", "Carl"});
  anzahl("6");
  const int vorher = callsNaming(QStringLiteral("F-LOGO-QZM"));
  start().Aktualisieren_Click();
  ASSERT_EQ(vorschau().PageCount(), 2);
  EXPECT_EQ(opsOf<PictureOp>(seite(vorschau(), 1)).size(), 16u);
  EXPECT_EQ(callsNaming(QStringLiteral("F-LOGO-QZM")) - vorher, 1);
}

// A size typed but not taken never reaches the run: the badges are drawn with the size
// taken before, and nothing is reported.
TEST_F(PersonalschildLayout, SizeThatIsNoNumberNeverReachesTheRun) {
  setNames({"Anna"});
  {
    const QSignalBlocker still(editor().B);
    editor().B->setText(QStringLiteral("x"));
  }
  start().Aktualisieren_Click();
  EXPECT_THAT(boxTexts(), ::testing::IsEmpty());
  EXPECT_EQ(vorschau().PageCount(), 1);
}

// Nothing else runs while the sheet is drawn: no pending event is let through before the
// document has ended (the main window's end-of-document handler may let them run).
TEST_F(PersonalschildLayout, TheRunLetsNoPendingEventRun) {
  d.namen = {"Anna", "Bert", "Carl"};
  bool gelaufen = false, imDokument = false;
  QTimer::singleShot(0, [&] {
    gelaufen = true;
    imDokument = drucker.documentOpen();
  });
  zeichnen();
  QCoreApplication::processEvents();
  EXPECT_TRUE(gelaufen);
  EXPECT_FALSE(imDokument);
}

// A redraw while the dialog asks for a row leaves the dialog writing to its own row.
TEST_F(PersonalschildLayout, RedrawDuringTheConfirmationKeepsTheDialogsRow) {
  setNames({"Anna", "Bert", "Carl"});
  editor().Namen->setItemMark(1, 0);
  modalScript.push_back([this](QWidget& fenster) {
    auto& d = dynamic_cast<frmNamenbestaetigung&>(fenster);
    activate(d);
    start().Aktualisieren_Click();  // the countdown ran out meanwhile
    replaceText(*d.Namen, QStringLiteral("Anna Maria"));
    pressKey(d, Qt::Key_Return);
  });
  editor().Namen_Edit();  // the dialog for row 2 follows unscripted and closes
  EXPECT_EQ(editor().Namen->List(0), QStringLiteral("Anna Maria"));
  EXPECT_EQ(editor().Namen->List(2), QStringLiteral("Carl"));
  EXPECT_EQ(schilder(vorschau(), 1),
            (std::vector<Schild>{{1, 1, "Anna"}, {1, 2, "Carl"}}));  // drawn before OK
}

// The demo sheet as the user sees it: the demo's staff as the editor lists them, badge size
// and logo; KESTO_SCREENSHOTS names a folder to keep it.
TEST_F(PersonalschildLayout, DemoSheetOnThePage) {
  d.namen = {"Administrator", "Bauer Sabine", "Demo Benutzer", "Gruber Eva",  "Hofer-lang Maria",
             "Huber Josef",   "König Peter",  "Maier Franz",   "Müller Anna", "Weiß Karl"};
  zeichnen();
  ASSERT_EQ(drucker.PageCount(), 1);
  ASSERT_EQ(opsOf<PolygonOp>(seite(1)).size(), 10u);
  constexpr double kDpi = 150;
  const QImage bild = kesto::activex::renderPageImage(drucker.pages()[0], kDpi);
  if (const QByteArray ordner = qgetenv("KESTO_SCREENSHOTS"); !ordner.isEmpty())
    bild.save(QString::fromUtf8(ordner) + QStringLiteral("/personalschilder.png"));

  // Every name lies inside its badge, below the logo: nothing dark in the gap under a
  // badge, and something dark between the logo and the frame's bottom.
  const double b = 92, h = 33;
  const double logoUnten = 2.5 + (b - 14) * 0.3;
  auto px = [&](double mm) { return int(std::lround(mm / 25.4 * kDpi)); };
  auto dunkel = [&](double x0, double y0, double x1, double y1) {
    int n = 0;
    for (int y = px(y0); y < px(y1); ++y)
      for (int x = px(x0); x < px(x1); ++x) n += qGray(bild.pixel(x, y)) < 128;
    return n;
  };
  for (int zeile = 0; zeile < 5; ++zeile)
    for (int spalte = 0; spalte < 2; ++spalte) {
      SCOPED_TRACE(zeile * 2 + spalte);
      const double x = 10 + spalte * (b + 5.2), y = 7.5 + zeile * (h + 1.7);
      EXPECT_EQ(dunkel(x + 1, y + h + 0.3, x + b - 1, y + h + 1.4), 0);
      EXPECT_GT(dunkel(x + 1, y + logoUnten + 0.5, x + b - 1, y + h - 0.5), 50);
    }
}

// Names longer than a badge is wide stay inside their badges and off the logo.
TEST_F(PersonalschildLayout, LongNamesStayInTheirBadges) {
  d.namen = {QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmützenträgerin"),
             QStringLiteral("Hofer-lang Maria-Theresia Müller-Lüdenscheidt Weiß „Resi“ – €")};
  zeichnen();
  const std::vector<kesto::test::Outline> badges{{10, 7.5, 92, 33}, {10 + 92 + 5.2, 7.5, 92, 33}};
  EXPECT_THAT(kesto::test::checkLayout(seite(1), badges), ::testing::IsEmpty());
  ASSERT_EQ(opsOf<TextBoxOp>(seite(1)).size(), 2u);
  kesto::test::savePageImages(drucker.pages(), "Personalschilder-lang");
}

}  // namespace
}  // namespace vovida::test
