// What Druck does with the free design's choice and prices, through the windows as the user
// works: Abbrechen in the article choice prints nothing, a price of nothing or less is asked
// about first ("Nein" preselected), and a price typed and not yet taken prints as Enter
// takes it.
#include "frmEigenbauFixture.h"

#include <gmock/gmock.h>

namespace vovida::test {
namespace {

class EigenbauDruckFreigabe : public frmEigenbauTest {
 protected:
  frmEigenbau& mitArtikel() {
    mitArtikelinfo("Sommer");
    return oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
  }
  // Types the price into the box and takes it with Enter.
  void preisNehmen(frmEigenbau& f, QLineEdit& box, const QString& preis) {
    activate(f);
    replaceText(box, preis);
    if (preis.isEmpty()) pressKey(f, Qt::Key_Delete);
    pressKey(f, Qt::Key_Return);
  }
  std::vector<std::string> fragen() const {
    std::vector<std::string> texte;
    for (const std::string& t : boxTexts())
      if (t.find("trotzdem gedruckt") != std::string::npos) texte.push_back(t);
    return texte;
  }
};

TEST_F(EigenbauDruckFreigabe, AbbrechenInTheArticleChoicePrintsNothing) {
  mitArtikel();
  modalScript.push_back([](QWidget& fenster) {
    QTest::mouseClick(dynamic_cast<frmEigenbauDruckartikel&>(fenster).CancelButton, Qt::LeftButton);
  });
  click(*start().Drucken);
  EXPECT_TRUE(modalScript.empty());
  EXPECT_EQ(printer->dialogs, 0);
  EXPECT_THAT(printer->jobs, ::testing::IsEmpty());
}

struct Preisfall {
  const char* name;
  int feld;  // -1: Preis EUR; else the extra price
  const char* preis;
  const char* frage;
};

void PrintTo(const Preisfall& f, std::ostream* os) { *os << f.name; }

class PreisOhneWert : public EigenbauDruckFreigabe, public ::testing::WithParamInterface<Preisfall> {};

TEST_P(PreisOhneWert, IsAskedAboutAndNeinPrintsNothingJaPrints) {
  const Preisfall& fall = GetParam();
  frmEigenbau& f = mitArtikel();
  QLineEdit* box = f.PreisEUR;
  if (fall.feld >= 0) {
    activate(f);
    click(*f.TabFeld, f.TabFeld->tabRect(3).center());  // "Zusatzpreise 1-3"
    ankreuzen(f.chk_PZ[static_cast<std::size_t>(fall.feld)]);
    box = f.txt_PZ_EUR[static_cast<std::size_t>(fall.feld)];
  }
  preisNehmen(f, *box, QString::fromUtf8(fall.preis));
  // Unanswered, the box gives its preselected button.
  std::vector<QString> zeilen;
  click(*start().Drucken);
  ASSERT_THAT(fragen(), ::testing::ElementsAre(::testing::HasSubstr(fall.frage)));
  EXPECT_EQ(boxes->shown().back().flags & MB_DEFBUTTON2, static_cast<unsigned>(MB_DEFBUTTON2));
  EXPECT_EQ(printer->dialogs, 0);
  EXPECT_THAT(printer->jobs, ::testing::IsEmpty());
  modalScript.clear();
  boxes->answer(IDYES);
  const std::vector<std::string> seiten = druckenInPdf(zeilen);
  ASSERT_EQ(seiten.size(), 1u);
  EXPECT_THAT(seiten[0], ::testing::HasSubstr("ArtNr.: 100002"));
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, PreisOhneWert,
    ::testing::Values(Preisfall{"Negative", -1, "-5", "Der Preis von Artikel 100002 ist negativ."},
                      Preisfall{"Zero", -1, "0", "Der Preis von Artikel 100002 ist 0,00."},
                      Preisfall{"Empty", -1, "", "Der Preis von Artikel 100002 ist 0,00."},
                      Preisfall{"ExtraPriceNegative", 1, "-2,50",
                                "Der Preis von Artikel 100002 ist negativ."},
                      Preisfall{"ExtraPriceEmpty", 0, "", "Der Preis von Artikel 100002 ist 0,00."}),
    [](const auto& info) { return std::string(info.param.name); });

// Typed and not taken, then Druck or Ctrl+P: the sheet has the price the box shows.
TEST_F(EigenbauDruckFreigabe, DruckTakesATypedPriceAsEnterDoes) {
  for (const bool strgP : {false, true}) {
    SCOPED_TRACE(strgP ? "Ctrl+P" : "Druck");
    frmEigenbau& f = strgP ? *editor() : mitArtikel();
    const QString preis = strgP ? QStringLiteral("7,45") : QStringLiteral("1.234,50");
    activate(f);
    replaceText(*f.PreisEUR, preis);
    std::vector<QString> zeilen;
    const auto pdf =
        std::filesystem::temp_directory_path() / ("vovida-ebp-" + std::to_string(::getpid()) + ".pdf");
    std::filesystem::remove(pdf);
    start().VSPrinter1.setPrinterName("PDF:" + pdf.string());
    modalScript.push_back([](QWidget& fenster) {
      QTest::mouseClick(dynamic_cast<frmEigenbauDruckartikel&>(fenster).OKButton, Qt::LeftButton);
    });
    printer->printForReal = true;
    if (strgP)
      pressKey(f, Qt::Key_P, Qt::ControlModifier);
    else
      click(*start().Drucken);
    const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string(), true);
    std::filesystem::remove(pdf);
    ASSERT_EQ(seiten.size(), 1u);
    EXPECT_THAT(seiten[0], ::testing::HasSubstr(preis.toStdString())) << seiten[0];
    EXPECT_EQ(f.PreisEUR->text(), preis);
    EXPECT_EQ(eigenbauModell().PreisEUR, preis);
  }
}

}  // namespace
}  // namespace vovida::test
