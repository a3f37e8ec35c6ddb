// The tile layout as the user reaches it: the main window's refresh with the tile editor
// loaded from the demo server, its message for a size that is no number, and the label
// printed on the printer of "A7". KESTO_SCREENSHOTS names a folder to keep the pictures
// and the PDF in.
#include "MainWindowFixture.h"

#include <vovida/windows/Fensterliste.h>
#include <vovida/tiles/Fliesen.h>
#include <vovida/tiles_layout/Fliesendaten.h>
#include <vovida/tiles/Fliesenspeicher.h>
#include <vovida/tiles_layout/FliesenschilderDrucken.h>
#include "TileLayoutFixture.h"
#include <vovida/base/ServerZugriff.h>
#include <vovida/text/NumberText.h>
#include <vovida/tiles/frmFliesenSchild.h>

#include "PageLayout.h"
#include "PrintCheck.h"
#include "UserInput.h"
#include "PdfText.h"

#include <gmock/gmock.h>

#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <activex/Page.h>
#include <activex/Renderer.h>
#include <registry/Settings.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace vovida::test {
namespace {

using kesto::activex::EllipseOp;
using kesto::activex::PictureOp;
using kesto::activex::PolygonOp;
using kesto::activex::TextBoxOp;

class FliesenschildFensterTest : public TileSignsTest {
 protected:
  frmFliesenSchild& editor() { return FormHolen<frmFliesenSchild>(); }
  std::span<const kesto::activex::DrawOp> seite() {
    const auto& vp = start().VSPrinter1;
    EXPECT_FALSE(vp.documentOpen());
    EXPECT_EQ(vp.PageCount(), 1);
    EXPECT_EQ(vp.PreviewPage(), vp.PageCount());
    return vp.PageCount() > 0 ? vp.pages()[0].ops : std::span<const kesto::activex::DrawOp>{};
  }
  static QString ordner() { return QString::fromUtf8(qgetenv("KESTO_SCREENSHOTS")); }
  // The page painted as the preview does, kept when a folder is named.
  QImage bild(const char* name) {
    const QImage seite = kesto::activex::renderPageImage(start().VSPrinter1.pages()[0], kDpi);
    if (!ordner().isEmpty()) seite.save(ordner() + u'/' + QString::fromUtf8(name));
    return seite;
  }
  static int grau(const QImage& bild, double xMm, double yMm) {
    return qGray(bild.pixel(static_cast<int>(xMm / 25.4 * kDpi), static_cast<int>(yMm / 25.4 * kDpi)));
  }
  static constexpr double kDpi = 100;
  void saleSign200002() {
    logIn("FVK");
    editor().mBodenfliese_Click();
    editor().ArtNr->setCurrentText(QStringLiteral("200002"));
    editor().ArtikelLaden_Click();
    // The sign's price is the one typed, not the database's.
    editor().PreisEUR->selectAll();
    QTest::keyClicks(editor().PreisEUR, QStringLiteral("24,90"));
    start().Aktualisieren_Click();
  }
};

TEST_F(FliesenschildFensterTest, DemoSaleSign200002WithElevenSubArticles) {
  saleSign200002();
  EXPECT_TRUE(boxTexts().empty());
  const auto ops = seite();
  const auto polygone = opsOf<PolygonOp>(ops);
  ASSERT_GE(polygone.size(), 3u);
  EXPECT_EQ(inMm(*polygone[0]), (Mm{7, 15, 170, 240}));
  EXPECT_NEAR(inMm(*polygone[1]).x, 177.85, 1e-9);
  const auto bilder = opsOf<PictureOp>(ops);
  ASSERT_EQ(bilder.size(), 1u);
  EXPECT_EQ(inMm(bilder[0]->box), (Mm{49.5, 18.4, 85, 25.5}));
  // Every one of the eleven rows has an alias, so each puts its packaging line in the strip.
  int streifen = 0;
  for (const TextBoxOp* t : opsOf<TextBoxOp>(ops))
    if (t->text.starts_with("VKE: ") && t->text.find(" LoB: ") != std::string::npos) ++streifen;
  EXPECT_EQ(streifen, 11);
  EXPECT_EQ(textBoxes(ops, "200002").size(), 1u);
  const QImage seite = bild("fliesenschild-200002.png");
  EXPECT_LT(grau(seite, 7, 100), 128);  // the sign's heavy frame
  EXPECT_GT(grau(seite, 3, 100), 200);  // the page outside it
}

// The main article's packaging sentence under the alias, by the demo articles' figures;
// an empty VRM gives none instead of costing the whole sign.
TEST_F(FliesenschildFensterTest, PackagingSentenceOfTheDemoArticles) {
  logIn("FVK");
  editor().mWandfliese_Click();
  const struct {
    const char *nr, *satz;
  } faelle[] = {
      {"200020", "15 m² entspricht 1,5 m² die Verpackung zu 10 m² entspricht 15 m²."},
      {"200021", ""},
      {"200022", "1 m² entspricht 1,5 m²."},
      {"200023", ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.nr);
    editor().ArtNr->setCurrentText(QString::fromLatin1(f.nr));
    editor().ArtikelLaden_Click();
    start().Aktualisieren_Click();
    EXPECT_TRUE(boxTexts().empty());
    const auto ops = seite();
    // The sentence's box: under the alias, across the sign less two gaps each side.
    const auto satz = std::find_if(ops.begin(), ops.end(), [](const kesto::activex::DrawOp& op) {
      const auto* t = std::get_if<TextBoxOp>(&op);
      return t && std::abs(t->box.left.mm() - (7 + 2.1 * 1.7)) < 1e-6;
    });
    ASSERT_NE(satz, ops.end());
    EXPECT_EQ(std::get<TextBoxOp>(*satz).text, f.satz);
  }
}

TEST_F(FliesenschildFensterTest, LabelOnTheA7PrinterAsPdf) {
  const QString dir =
      ordner().isEmpty() ? QString::fromStdString(std::filesystem::temp_directory_path().string()) : ordner();
  const QString pdf = dir + QStringLiteral("/fliesenbeschriftung-") +
                      (ordner().isEmpty() ? QString::number(::getpid()) : QStringLiteral("PRTFLBESCH")) +
                      QStringLiteral(".pdf");
  QFile::remove(pdf);
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTFLBESCH", ("PDF:" + pdf).toStdString());
  logIn("A7");
  EXPECT_EQ(start().VSPrinter1.PrinterName(), ("PDF:" + pdf).toStdString());
  editor().ArtNr->setCurrentText(QStringLiteral("200002"));
  editor().ArtikelLaden_Click();
  editor().TextMarkeFarbe = 0x80FFFF;
  editor().PreisEUR->selectAll();
  QTest::keyClicks(editor().PreisEUR, QStringLiteral("24,90"));
  start().Aktualisieren_Click();
  EXPECT_TRUE(boxTexts().empty());

  const auto ops = seite();
  const auto polygone = opsOf<PolygonOp>(ops);
  ASSERT_GE(polygone.size(), 2u);
  EXPECT_EQ(inMm(*polygone[0]), (Mm{7, 15, 100, 70}));  // "FBESCH-BH" 100@70 in the boxes
  EXPECT_EQ(inMm(*polygone[1]), (Mm{9, 17, 96, 66}));
  const auto ovale = opsOf<EllipseOp>(ops);
  ASSERT_EQ(ovale.size(), 1u);
  EXPECT_EQ(inMm(ovale[0]->box), (Mm{13, 21, 88, 11.5}));
  EXPECT_EQ(ovale[0]->brush.colour, 0x80FFFFu);
  EXPECT_TRUE(opsOf<PictureOp>(ops).empty());
  const QImage seite = bild("fliesenbeschriftung.png");
  EXPECT_GT(grau(seite, 10, 80), 200);  // the white field
  EXPECT_LT(qBlue(seite.pixel(static_cast<int>(57 / 25.4 * kDpi), static_cast<int>(30 / 25.4 * kDpi))), 200);

  printer->printForReal = true;
  start().Drucken_Click();
  EXPECT_EQ(printer->jobs, (std::vector<std::vector<int>>{{1}}));
  QFile datei(pdf);
  ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
  const QByteArray inhalt = datei.readAll();
  EXPECT_TRUE(inhalt.startsWith("%PDF"));
  EXPECT_EQ(inhalt.count("/Type /Page\n") + inhalt.count("/Type /Page\r") + inhalt.count("/Type /Page "), 1);
  datei.close();
  if (ordner().isEmpty()) QFile::remove(pdf);
}

// The label's width and height as typed: a value the label cannot take is refused with a
// message naming the box, which gets back the size taken before; the print always has the
// size the box shows.
TEST_F(FliesenschildFensterTest, LabelSizeNotTakenIsRefusedAndTheBoxAndThePrintAgree) {
  const auto pdf =
      std::filesystem::temp_directory_path() / ("vovida-etikett-" + std::to_string(::getpid()) + ".pdf");
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTFLBESCH", "PDF:" + pdf.string());
  logIn("A7");
  frmFliesenSchild& f = FormZeigen<frmFliesenSchild>(&start());
  activate(f);
  // A label without an article prints nothing: one to print.
  click(*f.TabStrip1, f.TabStrip1->tabRect(1).center());
  replaceText(*f.ArtNr->lineEdit(), QStringLiteral("200001"));
  pressKey(f, Qt::Key_Return);
  click(*f.TabStrip1, f.TabStrip1->tabRect(0).center());
  ASSERT_EQ(f.B->text(), QStringLiteral("100"));
  // The width of the sign that is printed, read from the printed page's frame.
  const auto gedruckteBreite = [&] {
    printer->printed.clear();
    activate(start());
    click(*start().Drucken);
    const auto polygone = opsOf<PolygonOp>(printer->printed.at(0).ops);
    return polygone.empty() ? -1.0 : inMm(*polygone[0]).b;
  };
  const struct Fall {
    const char* eingabe;
    const char* meldung;  // nullptr: taken
    double breite;
  } faelle[] = {
      {"0", "Breite zu klein eingegeben!\r\nErlaubt sind Werte von 10 bis 196.", 100},
      {"-5", "Breite zu klein eingegeben!\r\nErlaubt sind Werte von 10 bis 196.", 100},
      {"abc", "Breite: Keine gültige Zahl eingegeben!\r\nErlaubt sind Werte von 10 bis 196.", 100},
      {"", "Breite: Keine gültige Zahl eingegeben!\r\nErlaubt sind Werte von 10 bis 196.", 100},
      {"250", "Breite zu groß eingegeben!\r\nErlaubt sind Werte von 10 bis 196.", 100},
      {"120", nullptr, 120},
      {"120,5", nullptr, 120.5},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.eingabe);
    const std::size_t vorher = boxes->shown().size();
    replaceText(*f.B, QString::fromUtf8(fall.eingabe));
    if (!*fall.eingabe) pressKey(f, Qt::Key_Delete);
    pressKey(f, Qt::Key_Return);
    std::vector<std::string> neu;
    for (std::size_t i = vorher; i < boxes->shown().size(); ++i) neu.push_back(boxes->shown()[i].text);
    if (fall.meldung) {
      ASSERT_FALSE(neu.empty());
      EXPECT_EQ(neu.back(), fall.meldung);
      EXPECT_EQ(boxes->shown().back().title, "Fehler Wertgrenzen Überschritten!");
    } else {
      EXPECT_TRUE(neu.empty()) << neu.front();
    }
    EXPECT_EQ(zahlAusText(f.B->text()), fall.breite);
    EXPECT_NEAR(gedruckteBreite(), fall.breite, 0.01);
  }
  // The height the same way, and Save stores only a taken size.
  replaceText(*f.H, QStringLiteral("0"));
  click(*f.Save);
  EXPECT_EQ(boxTexts().back(), "Höhe zu klein eingegeben!\r\nErlaubt sind Werte von 10 bis 267.");
  EXPECT_EQ(f.H->text(), QStringLiteral("70"));
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FBESCH-BH")), QStringLiteral("120,5@70"));
  std::filesystem::remove(pdf);
}

// The sale-sign option with the editor on labelling draws nothing, and the label drawn
// before does not stay on the preview.
TEST_F(FliesenschildFensterTest, SaleSignKindWithLabellingTypeLeavesAnEmptyDocument) {
  logIn("A7");
  frmFliesenSchild& f = editor();
  activate(f);
  click(*f.TabStrip1, f.TabStrip1->tabRect(1).center());
  replaceText(*f.ArtNr->lineEdit(), QStringLiteral("200004"));
  pressKey(f, Qt::Key_Return);
  start().Aktualisieren_Click();
  ASSERT_FALSE(start().VSPrinter1.pages()[0].ops.empty());
  start().SchildartWaehlen(QStringLiteral("FVK"));
  ASSERT_EQ(fliesendaten().Fliesentyp, kBeschriftung);
  start().Aktualisieren_Click();
  EXPECT_TRUE(boxTexts().empty());
  for (const auto& s : start().VSPrinter1.pages()) EXPECT_TRUE(s.ops.empty());
  EXPECT_FALSE(start().VSPrinter1.documentOpen());
}

// "Küchenfliese (Klein)" chosen in the editor's menu, 200017 typed with its eleven
// sub-articles (the twelfth has no tile data and is reported when read), printed: the rows
// are set smaller as far as they can still be read, the PDF holds the first five, and the
// message names exactly the six that did not fit.
TEST_F(FliesenschildFensterTest, SmallSignPrintsTheRowsOf200017ThatCanBeReadAndNamesTheRest) {
  const auto pdf =
      std::filesystem::temp_directory_path() / ("vovida-fliese-klein-" + std::to_string(::getpid()) + ".pdf");
  std::filesystem::remove(pdf);
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTFLSCH", "PDF:" + pdf.string());
  logIn("FVK");
  frmFliesenSchild& f = FormZeigen<frmFliesenSchild>(&start());
  activate(f);
  click(*f.Menue, f.Menue->actionGeometry(f.mSchildauswahl->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.mSchildauswahl->isVisible(); }));
  click(*f.mSchildauswahl, f.mSchildauswahl->actionGeometry(f.mKuechenfliese).center());
  ASSERT_TRUE(f.mKuechenfliese->isChecked());
  click(*f.TabStrip1, f.TabStrip1->tabRect(1).center());
  replaceText(*f.ArtNr->lineEdit(), QStringLiteral("200017"));
  pressKey(f, Qt::Key_Return);
  ASSERT_EQ(fliesendaten().unter(11, 1), QStringLiteral("200111"));
  printer->printForReal = true;
  activate(start());
  click(*start().Drucken);
  ASSERT_EQ(printer->jobs.size(), 1u) << ::testing::PrintToString(boxTexts());
  // Every row is on the sheet or named as left off, none both.
  std::string weggelassen;
  for (const std::string& t : boxTexts())
    if (t.find("weggelassen") != std::string::npos) weggelassen += t;
  EXPECT_THAT(weggelassen, ::testing::HasSubstr("200106, 200107, 200108, 200109, 200110, 200111"));

  const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string());
  ASSERT_EQ(seiten.size(), 1u);
  for (int r = 1; r <= kUnterzeilen; ++r) {
    const std::string nr = std::to_string(200100 + r);
    EXPECT_NE(seiten[0].find(nr) == std::string::npos, weggelassen.find(nr) == std::string::npos) << nr;
  }
  const auto ops = seite();
  kesto::test::savePageImages(start().VSPrinter1.pages(), "Fliese-klein-200017");
  expectNothingBelowSign(ops);
  std::filesystem::remove(pdf);
}

// Bezeichnung and Verfügbarkeit changed in the editor and not saved: the preview and the
// printed sign show what the boxes show, before and after the editor closes; only
// Speichern writes the per-type memory.
TEST_F(FliesenschildFensterTest, UnsavedEntriesAreWhatThePreviewAndThePrintShow) {
  const auto pdf = std::filesystem::temp_directory_path() /
                   ("vovida-fliese-eingabe-" + std::to_string(::getpid()) + ".pdf");
  std::filesystem::remove(pdf);
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTFLSCH", "PDF:" + pdf.string());
  logIn("FVK");
  frmFliesenSchild& f = FormZeigen<frmFliesenSchild>(&start());
  activate(f);
  click(*f.TabStrip1, f.TabStrip1->tabRect(1).center());
  replaceText(*f.ArtNr->lineEdit(), QStringLiteral("200001"));
  pressKey(f, Qt::Key_Return);
  ASSERT_EQ(f.Alias->text(), QStringLiteral("Capri"));
  const auto gespeichert = [] {
    return kesto::registry::GetAllSettings(FliesenAnwendung(kWandfliese).toStdString(), "200001");
  };
  const auto vorher = gespeichert();
  replaceText(*f.Alias, QStringLiteral("Weiß „matt“"));
  replaceText(*f.Verfuegbarkeit, QStringLiteral("Auf Anfrage – 3 Wochen"));
  const auto gedruckt = [&] {
    printer->printForReal = true;
    const std::size_t auftraege = printer->jobs.size();
    activate(start());
    click(*start().Drucken);
    EXPECT_EQ(printer->jobs.size(), auftraege + 1) << ::testing::PrintToString(boxTexts());
    const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string());
    std::filesystem::remove(pdf);
    EXPECT_EQ(seiten.size(), 1u);
    return seiten.size() == 1 ? seiten[0] : std::string();
  };
  const auto vorschau = [&] {
    start().Aktualisieren_Click();
    std::string texte;
    for (const auto* t : opsOf<TextBoxOp>(seite())) texte += t->text + '\n';
    return texte;
  };
  for (const bool offen : {true, false}) {
    SCOPED_TRACE(offen ? "editor open" : "editor closed");
    for (const std::string& seite : {vorschau(), gedruckt()}) {
      EXPECT_THAT(seite, ::testing::HasSubstr("Weiß „matt“"));
      EXPECT_THAT(seite, ::testing::HasSubstr("Auf Anfrage – 3 Wochen"));
      EXPECT_THAT(seite, ::testing::Not(::testing::HasSubstr("Capri\n")));  // not "Capri BO"
      EXPECT_THAT(seite, ::testing::Not(::testing::HasSubstr("Lagernd")));
    }
    EXPECT_EQ(gespeichert(), vorher);
    EXPECT_EQ(fliesendaten().haupt(6), QStringLiteral("Lagernd"));
    if (!offen) break;
    activate(f);
    click(*f.ctPush1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(fensterliste().geladen<frmFliesenSchild>());
  }
  frmFliesenSchild& neu = FormZeigen<frmFliesenSchild>(&start());
  activate(neu);
  click(*neu.TabStrip1, neu.TabStrip1->tabRect(1).center());
  replaceText(*neu.ArtNr->lineEdit(), QStringLiteral("200001"));
  pressKey(neu, Qt::Key_Return);
  replaceText(*neu.Verfuegbarkeit, QStringLiteral("Auf Anfrage – 3 Wochen"));
  click(*neu.Uebernehmen);
  EXPECT_EQ(fliesendaten().haupt(6), QStringLiteral("Auf Anfrage – 3 Wochen"));
}

// With the editor open and no sub-article, its empty price box leaves "0,00" in the first
// row's price: the empty table draws no price band for it.
TEST_F(FliesenschildFensterTest, EmptyTableDrawsNoPriceBand) {
  logIn("FVK");
  editor().mWandfliese_Click();
  // A tile article without sub-articles.
  frmFliesenSchild& f = editor();
  activate(f);
  click(*f.TabStrip1, f.TabStrip1->tabRect(1).center());
  replaceText(*f.ArtNr->lineEdit(), QStringLiteral("200004"));
  pressKey(f, Qt::Key_Return);
  ASSERT_TRUE(fliesendaten().zeileLeer(1));
  start().Aktualisieren_Click();
  EXPECT_TRUE(boxTexts().empty());
  const auto ops = seite();
  kesto::test::savePageImages(start().VSPrinter1.pages(), "Fliese-leer");
  const auto polygone = opsOf<PolygonOp>(ops);
  ASSERT_GE(polygone.size(), 3u);
  const Mm tabelle = inMm(*polygone[2]);
  // In the table only its headers.
  std::vector<std::string> inTabelle;
  for (const kesto::test::Area& f : kesto::test::areas(ops))
    if (f.text != "(Band)" && f.outline.boundingRect().top() >= tabelle.y) inTabelle.push_back(f.text);
  EXPECT_THAT(inTabelle,
              ::testing::UnorderedElementsAre("Zusatz", "Bezeichnung", "Art.Nr.", "VP Inh.", "Preis"));
  EXPECT_EQ(std::count_if(polygone.begin(), polygone.end(),
                          [&](const PolygonOp* p) { return inMm(*p).y > tabelle.y; }),
            0);
}

}  // namespace
}  // namespace vovida::test

namespace vovida::test {
namespace {

// The demo's tile articles with the most rows, printed on the large sale sign into a PDF and
// read back: every sub-article and the whole creator line show inside the sign and its strip,
// none over another.
class FliesenschildDruck : public FliesenschildFensterTest,
                           public ::testing::WithParamInterface<const char*> {
 protected:
  // The large wall tile sign of the parameter's article, drawn.
  void wandfliesenschild() {
    logIn("FVK");
    editor().mWandfliese_Click();
    editor().ArtNr->setCurrentText(QString::fromLatin1(GetParam()));
    editor().ArtikelLaden_Click();
    start().Aktualisieren_Click();
  }
};

TEST_P(FliesenschildDruck, EveryTextShowsInsideTheSignAndNoneCoversAnother) {
  wandfliesenschild();
  const auto ops = seite();
  const auto polygone = opsOf<PolygonOp>(ops);
  ASSERT_GE(polygone.size(), 2u);
  const std::vector<kesto::test::Outline> felder{inMm(*polygone[0]), inMm(*polygone[1])};

  const Fliesendaten& d = fliesendaten();
  std::vector<std::string> eingaben{GetParam(), "Erstellt durch Demo Benutzer", d.haupt(1).toStdString()};
  for (int z = 1; z <= 11; ++z)
    if (!d.zeileLeer(z))
      for (int feld : {1, 2}) eingaben.push_back(d.unter(z, feld).toStdString());
  EXPECT_THAT(kesto::test::checkPrint(start().VSPrinter1.pages(), {eingaben}, {felder},
                                      std::string("Fliese-gross-") + GetParam()),
              ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Demo, FliesenschildDruck, ::testing::Values("200002", "200017"),
                         [](const auto& info) { return std::string(info.param); });

// The sub-article table printed and read back from the PDF: each row's company number stands
// right above its own row's alias, nearer to it than to the row before, and no word of the
// table lies on another (the price labels' marks included).
TEST_P(FliesenschildDruck, EachNumberStandsWithItsOwnRowAndNoWordLiesOnAnother) {
  wandfliesenschild();
  const QTemporaryDir ordner;
  const std::string pdf = ordner.filePath(QStringLiteral("tabelle.pdf")).toStdString();
  kesto::activex::exportPdf(start().VSPrinter1.pages(), pdf);
  const std::vector<std::vector<kesto::test::PdfWord>> seiten = kesto::test::pdfWords(pdf);
  ASSERT_EQ(seiten.size(), 1u);
  const std::vector<kesto::test::PdfWord>& woerter = seiten[0];
  const auto wort = [&](const QString& text, double x0) -> const kesto::test::PdfWord* {
    for (const kesto::test::PdfWord& w : woerter)
      if (w.text == text.toStdString() && (x0 < 0 || std::abs(w.x0 - x0) < 1)) return &w;
    return nullptr;
  };

  const Fliesendaten& d = fliesendaten();
  const kesto::test::PdfWord* vorige = nullptr;  // the alias of the row above
  double tabelle = 297;
  for (int z = 1; z <= 11; ++z) {
    if (d.zeileLeer(z)) continue;
    SCOPED_TRACE(d.unter(z, 1).toStdString());
    const kesto::test::PdfWord* nummer = wort(d.unter(z, 9), -1);
    ASSERT_NE(nummer, nullptr);
    const kesto::test::PdfWord* alias = wort(d.unter(z, 3).section(u' ', 0, 0), nummer->x0);
    ASSERT_NE(alias, nullptr);
    tabelle = std::min(tabelle, nummer->y0);
    EXPECT_LE(nummer->y1, alias->y0 + 0.05);
    EXPECT_LT(alias->y0 - nummer->y1, 1.5);
    if (vorige) {
      EXPECT_GT(nummer->y0 - vorige->y1, alias->y0 - nummer->y1);
    }
    vorige = alias;
  }
  for (std::size_t i = 0; i < woerter.size(); ++i) {
    for (std::size_t j = i + 1; j < woerter.size(); ++j) {
      const kesto::test::PdfWord &a = woerter[i], &b = woerter[j];
      if (a.y1 < tabelle || b.y1 < tabelle) continue;
      const double quer = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
      const double hoch = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
      EXPECT_FALSE(quer > 0.1 && hoch > 0.1) << a.text << " (" << a.x0 << ", " << a.y0 << ") liegt auf "
                                             << b.text << " (" << b.x0 << ", " << b.y0 << ")";
    }
  }
}

}  // namespace
}  // namespace vovida::test
