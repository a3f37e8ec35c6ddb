// A long text pasted into the free-design editor at 20 pt bold and three extra prices ticked
// at their default place, through the windows as the user does, then Druck: the PDF shows
// every word, nothing over another and nothing out of the border, or one message says what
// does not fit.
#include "frmEigenbauFixture.h"

#include <vovida/render/Feldwerte.h>
#include "PrintCheck.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTabBar>
#include <QTextEdit>

#include <array>

namespace vovida::test {
namespace {

// 64 words as a shop writes them about a tile adhesive.
QString vierundsechzigWoerter() {
  const QStringList satz =
      QString::fromUtf8(
          "Flexibler Fliesenkleber für Boden und Wand, innen und außen, geeignet für Feinsteinzeug, "
          "Naturstein, "
          "Glasmosaik und großformatige Platten bis zwei Meter, frostsicher, wasserfest und ergiebig – "
          "„Qualität "
          "geprüft“, verarbeitbar von fünf bis dreißig Grad, Fußbodenheizung geeignet, staubreduziert, "
          "emissionsarm, "
          "standfest an der Wand, lange offene Zeit, begehbar nach zwölf Stunden, verfugbar nach "
          "vierundzwanzig "
          "Stunden, Verbrauch etwa drei Kilogramm je Quadratmeter bei einer Zahnung von acht Millimetern")
          .split(u' ');
  return satz.mid(0, 64).join(u' ');
}

class EigenbauFensterDruck : public frmEigenbauTest {
 protected:
  // Pasted into the body from a word processor: bold, 20 pt.
  void einfuegen(const QString& text) {
    auto* daten = new QMimeData;
    daten->setHtml(
        QStringLiteral("<p><b><span style=\"font-size:20pt\">%1</span></b></p>").arg(text.toHtmlEscaped()));
    QGuiApplication::clipboard()->setMimeData(daten);
    // The body is the main window's text control, beside the preview.
    auto* feld = start().RTF->findChild<QTextEdit*>();
    ASSERT_NE(feld, nullptr);
    ASSERT_TRUE(feld->isVisible());
    activate(start());
    click(*feld->viewport());
    pressKey(start(), Qt::Key_A, Qt::ControlModifier);
    pressKey(start(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(feld->toPlainText().simplified(), text);
  }
  // The editor of a new design with the articles, the text pasted into its body and three
  // extra prices.
  frmEigenbau& mitText(const QString& text, const QStringList& artikel = {QStringLiteral("100050")},
                       const std::array<const char*, 3>& preise = kPreise) {
    eingaben->answer("Sommer");
    frmEigenbau& f = oeffnen();
    for (const QString& nr : artikel) {
      activate(f);
      replaceText(*f.ArtNr->lineEdit(), nr);
      pressKey(f, Qt::Key_Return);
    }
    einfuegen(text);
    dreiZusatzpreise(f, preise);
    return f;
  }
  // The first three extra prices ticked at their default place.
  void dreiZusatzpreise(frmEigenbau& f, const std::array<const char*, 3>& preise) {
    activate(f);
    click(*f.TabFeld, f.TabFeld->tabRect(3).center());  // "Zusatzpreise 1-3"
    for (std::size_t k = 0; k < 3; ++k) {
      ankreuzen(f.chk_PZ[k]);
      replaceText(*f.txt_PZ_EUR[k], QString::fromLatin1(preise[k]));
    }
  }
  static constexpr std::array<const char*, 3> kPreise{"4,90", "12,90", "129,50"};
};

// Words at 20 pt bold beside three extra prices on the design's 95 x 120 mm, saved and
// printed: on the paper no smaller than the floor the message names (half the size, 10 pt),
// or the message and no print.
struct Boden {
  const char* name;
  QString text;
  QStringList artikel;
  std::array<const char*, 3> preise;
};

class EigenbauBoden : public EigenbauFensterDruck, public ::testing::WithParamInterface<Boden> {};

TEST_P(EigenbauBoden, TheBodyNeverPrintsBelowItsFloorUnnamed) {
  const Boden& b = GetParam();
  frmEigenbau& f = mitText(b.text, b.artikel, b.preise);
  activate(f);
  click(*f.Uebernehmen);  // "Speichern"
  const auto pdf =
      std::filesystem::temp_directory_path() / ("vovida-ebb-" + std::to_string(::getpid()) + ".pdf");
  std::filesystem::remove(pdf);
  start().VSPrinter1.setPrinterName("PDF:" + pdf.string());
  printer->printForReal = true;
  modalScript.push_back([&](QWidget& fenster) {
    QTest::mouseClick(dynamic_cast<frmEigenbauDruckartikel&>(fenster).OKButton, Qt::LeftButton);
  });
  click(*start().Drucken);
  const std::vector<std::string> meldungen = boxTexts();
  const auto seiten = kesto::test::pdfWords(pdf.string());
  std::filesystem::remove(pdf);
  if (!meldungen.empty()) {
    // At its floor the text leaves no room, for all of it or for the prices beside it.
    EXPECT_THAT(meldungen, ::testing::ElementsAre(::testing::AnyOf(::testing::HasSubstr("Der Text passt"),
                                                                   ::testing::HasSubstr("Zusatzpreis"))));
    EXPECT_TRUE(seiten.empty());
    return;
  }
  ASSERT_EQ(seiten.size(), static_cast<std::size_t>(b.artikel.size()));
  // Poppler's word box is as high as the bold face's ascent and descent, 1.117 of its size.
  constexpr double kBodenMm = 10 * 1.117 * 25.4 / 72 - 0.005;
  const std::string text = b.text.toStdString();
  std::string ohneLuecken = text;
  std::erase(ohneLuecken, ' ');
  // The body is the design's text on the page of the article it was written for; the others
  // keep their own.
  std::size_t mitText = 0;
  for (const auto& seite : seiten) {
    // The body's words in reading order, a word broken at its syllables in its pieces.
    std::string gelesen;
    for (const kesto::test::PdfWord& w : seite) {
      std::string teil = w.text;
      if (teil.ends_with('-')) teil.pop_back();
      if (teil.size() < 2 || text.find(teil) == std::string::npos) continue;
      gelesen += teil;
      EXPECT_GE(w.y1 - w.y0, kBodenMm) << w.text;
    }
    if (gelesen.empty()) continue;
    EXPECT_EQ(gelesen, ohneLuecken);
    ++mitText;
  }
  EXPECT_GE(mitText, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, EigenbauBoden,
    ::testing::Values(Boden{"TenWords",
                            vierundsechzigWoerter().split(u' ').mid(0, 10).join(u' '),
                            {QStringLiteral("100050")},
                            {"4,90", "12,90", "129,50"}},
                      Boden{
                          "FourteenWordsTwoArticles",
                          QStringLiteral("Wetterfeste Fassadenfarbe Premium Qualitaet Seidenmatt Schneeweiss "
                                         "Atmungsaktiv Ergiebig Lichtbestaendig Sonderangebot Wetterfeste "
                                         "Fassadenfarbe Premium Qualitaet"),
                          {QStringLiteral("100002"), QStringLiteral("100003")},
                          {"9,99", "9,99", "9,99"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EigenbauFensterDruck, PastedLongTextAndThreeExtraPricesPrintWholeOrSaySo) {
  const QString text = vierundsechzigWoerter();
  ASSERT_EQ(text.split(u' ').size(), 64);
  frmEigenbau& f = mitText(text);
  const auto pdf =
      std::filesystem::temp_directory_path() / ("vovida-ebf-" + std::to_string(::getpid()) + ".pdf");
  start().VSPrinter1.setPrinterName("PDF:" + pdf.string());
  printer->printForReal = true;
  // The design's own size, then the largest the upright page takes.
  for (const auto& [b, h] : {std::pair<const char*, const char*>{nullptr, nullptr}, {"180", "267"}}) {
    SCOPED_TRACE(b ? b : "95");
    if (b) {
      activate(f);
      click(*f.TabFeld, f.TabFeld->tabRect(2).center());  // "Inhalte"
      replaceText(*f.B, QString::fromLatin1(b));
      replaceText(*f.H, QString::fromLatin1(h));
      pressKey(f, Qt::Key_Return);
    }
    const std::size_t vorher = boxTexts().size();
    const std::size_t jobs = printer->jobs.size();
    modalScript.push_back([&](QWidget& fenster) {
      QTest::mouseClick(dynamic_cast<frmEigenbauDruckartikel&>(fenster).OKButton, Qt::LeftButton);
    });
    click(*start().Drucken);
    std::vector<std::string> meldungen = boxTexts();
    meldungen.erase(meldungen.begin(), meldungen.begin() + static_cast<std::ptrdiff_t>(vorher));
    if (!meldungen.empty()) {
      // One message, naming what does not fit, and nothing printed.
      ASSERT_EQ(meldungen.size(), 1u) << meldungen.back();
      EXPECT_THAT(meldungen[0], ::testing::AnyOf(::testing::HasSubstr("Der Text passt"),
                                                 ::testing::HasSubstr("Zusatzpreis")));
      EXPECT_EQ(printer->jobs.size(), jobs);
      modalScript.clear();
      continue;
    }
    ASSERT_EQ(printer->jobs.size(), jobs + 1);
    const EigenbauModell& m = eigenbauModell();
    EXPECT_EQ(m.breite, QString::fromLatin1(b ? b : "95"));
    const kesto::test::Outline schild{zahlWert(m.randLinks), zahlWert(m.randOben), zahlWert(m.breite),
                                      zahlWert(m.hoehe)};
    std::vector<std::string> texte{text.toStdString(), m.Ueberschrift.toStdString()};
    for (const char* p : kPreise) texte.push_back(p);
    EXPECT_THAT(kesto::test::checkPrint(start().VSPrinter1.pages(), {texte}, {{schild}},
                                        std::string("Eigenbau_Fenster_") + (b ? b : "95")),
                ::testing::IsEmpty());
  }
  std::filesystem::remove(pdf);
}

// The line the program fills in with the user's name ("Erstellt durch Müller Anna") stands
// whole on every size, for every demo user at every branch: nobody is asked to shorten a
// text the program writes itself.
TEST_F(EigenbauFensterDruck, EveryDemoUserPrintsAtEverySizeAndBranch) {
  frmEigenbau& f = oeffnenMitArtikel("Entwurf1", QStringLiteral("100002"));
  const std::pair<const char*, const char*> groessen[] = {{"95", "120"}, {"95", "200"}, {"180", "267"}};
  for (const auto& [b, h] : groessen) {
    activate(f);
    click(*f.TabFeld, f.TabFeld->tabRect(2).center());
    replaceText(*f.B, QString::fromLatin1(b));
    pressKey(f, Qt::Key_Return);
    replaceText(*f.H, QString::fromLatin1(h));
    pressKey(f, Qt::Key_Return);
    // Both branches at the narrowest size; at the others one.
    for (const char* filiale : {"1", "0"}) {
      if (b != groessen[0].first && *filiale == '0') continue;
      for (const DemoUser& u : kDemoUsers) {
        SCOPED_TRACE(std::string(u.login) + " Filiale " + filiale + " " + b + "x" + h);
        changeUser(u.login, u.password, filiale);
        const std::size_t meldungen = boxes->shown().size();
        std::vector<QString> zeilen;
        const std::vector<std::string> seiten = druckenInPdf(zeilen);
        EXPECT_EQ(boxes->shown().size(), meldungen) << ::testing::PrintToString(boxTexts());
        ASSERT_EQ(seiten.size(), 1u);
        EXPECT_NE(seiten[0].find(std::string("Erstellt durch ") + u.name), std::string::npos) << seiten[0];
      }
    }
  }
}

}  // namespace
}  // namespace vovida::test
