// What the tile editor's boxes show is what prints: a sign-type switch leaves no article
// behind in the number box, a price typed and not taken counts on the way to the printer
// as Enter takes it, and a price of nothing or less is asked about first.
#include "TileEditorFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vovida::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class FliesenEingabeTest : public TileEditorTest {
 protected:
  void drucken() {
    activate(start());
    test::click(*start().Drucken);
  }
  // The texts of the preview as the main window's Aktualisieren draws it, one a line.
  std::string vorschau() {
    activate(start());
    test::click(*start().Aktualisieren);
    return seitentexte(start().VSPrinter1.pages());
  }
  static std::string seitentexte(std::span<const kesto::activex::Page> seiten) {
    std::string texte;
    for (const kesto::activex::Page& seite : seiten)
      for (const auto* t : opsOf<kesto::activex::TextBoxOp>(seite.ops)) texte += t->text + '\n';
    return texte;
  }
  std::string gedruckt() const { return seitentexte(printer->printed); }
  // A sign type chosen from the editor's menu, as a person does.
  static void schildauswahl(frmFliesenSchild& f, QAction& typ) {
    activate(f);
    test::click(*f.Menue, f.Menue->actionGeometry(f.mSchildauswahl->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.mSchildauswahl->isVisible(); }));
    test::click(*f.mSchildauswahl, f.mSchildauswahl->actionGeometry(&typ).center());
    ASSERT_TRUE(typ.isChecked());
  }
  // Whether the preview's pages hold any drawing at all.
  bool vorschauZeigtEtwas() {
    vorschau();
    const auto seiten = start().VSPrinter1.pages();
    return std::any_of(seiten.begin(), seiten.end(),
                       [](const kesto::activex::Page& p) { return !p.ops.empty(); });
  }
  // Types into the box without Enter, as a person who goes on to Druck; an empty text
  // deletes what the box holds.
  static void tippen(frmFliesenSchild& f, QLineEdit& box, const QString& text) {
    showTab(f, 2);
    replaceText(box, text);
    if (text.isEmpty()) pressKey(box, Qt::Key_Delete);
  }
};

// Another sign type clears the records: the number box empties with them, and the preview
// and Druck show what the boxes show, not the article of before nor an empty sign.
TEST_F(FliesenEingabeTest, ASignTypeSwitchLeavesNoArticleInTheNumberBox) {
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200017"));
  ASSERT_THAT(vorschau(), HasSubstr("200017"));
  schildauswahl(f, *f.mBodenfliese);
  schildauswahl(f, *f.mWandfliese);
  EXPECT_EQ(f.ArtNr->currentText(), QString());
  EXPECT_EQ(f.Bez1->text(), QString());
  EXPECT_THAT(vorschau(), Not(HasSubstr("200017")));
  EXPECT_FALSE(vorschauZeigtEtwas());
  const std::size_t vorher = boxTexts().size();
  drucken();
  ASSERT_EQ(boxTexts().size(), vorher + 1);
  EXPECT_EQ(boxTexts().back(), "Die Vorschau ist leer. Es gibt nichts zu drucken!");
  EXPECT_TRUE(printer->jobs.empty());

  // A type with an article of its own shows that one, with its data, in box, preview and print.
  storeSetting(kBodenfliese, "200004", "Alias", "Toscana");
  schildauswahl(f, *f.mBodenfliese);
  EXPECT_EQ(f.ArtNr->currentText(), QStringLiteral("200004"));
  EXPECT_THAT(vorschau(), HasSubstr("200004"));
  drucken();
  ASSERT_EQ(printer->jobs.size(), 1u);
  EXPECT_THAT(gedruckt(), HasSubstr("200004"));
}

// A price typed and not taken over: the preview keeps the price taken, Druck takes the
// typed one as Enter does and prints it; a refused one is named and nothing prints.
TEST_F(FliesenEingabeTest, DruckTakesATypedPriceAsEnterDoes) {
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200001"));
  tippen(f, *f.PreisEUR, QStringLiteral("1.234,50"));
  EXPECT_EQ(fliesendaten().haupt(10), QStringLiteral("19,90"));
  EXPECT_THAT(vorschau(), Not(HasSubstr("1.234")));
  drucken();
  EXPECT_THAT(boxTexts(), IsEmpty());
  ASSERT_EQ(printer->jobs.size(), 1u);
  EXPECT_THAT(gedruckt(), HasSubstr("1.234"));
  EXPECT_THAT(gedruckt(), Not(HasSubstr("19")));
  EXPECT_THAT(vorschau(), HasSubstr("1.234"));

  for (const char* eingabe : {"abc", "12,345"}) {
    SCOPED_TRACE(eingabe);
    tippen(f, *f.PreisEUR, QString::fromUtf8(eingabe));
    const std::size_t vorher = boxTexts().size();
    drucken();
    ASSERT_EQ(boxTexts().size(), vorher + 1);
    EXPECT_THAT(boxTexts().back(), HasSubstr(eingabe));
    EXPECT_EQ(printer->jobs.size(), 1u);
    EXPECT_THAT(vorschau(), Not(HasSubstr(eingabe)));
  }
}

// Speichern reads a number typed and not confirmed first, as Enter reads it: the per-type
// memory never keeps the boxes under a number that was refused.
TEST_F(FliesenEingabeTest, SpeichernKeepsTheBoxesOnlyUnderANumberTaken) {
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200001"));
  tippen(f, *f.ArtNr->lineEdit(), QStringLiteral("999999"));
  const std::size_t vorher = boxTexts().size();
  activate(f);
  test::click(*f.Uebernehmen);
  EXPECT_EQ(boxTexts().size(), vorher + 1);
  EXPECT_EQ(f.ArtNr->currentText(), QStringLiteral("200001"));
  EXPECT_THAT(FliesenArtikel(kWandfliese), Not(Contains(QStringLiteral("999999"))));

  tippen(f, *f.ArtNr->lineEdit(), QStringLiteral("200004"));
  test::click(*f.Uebernehmen);
  EXPECT_EQ(boxTexts().size(), vorher + 1);
  EXPECT_THAT(f.Bez1->text().toStdString(), HasSubstr("Bodenfliese"));
  EXPECT_THAT(FliesenArtikel(kWandfliese), Contains(QStringLiteral("200004")));
}

// Negative, zero and empty prices, typed and taken or not: one question each time, "Nein"
// preselected, and Nein prints nothing.
TEST_F(FliesenEingabeTest, APriceOfNothingOrLessIsAskedAboutBeforePrinting) {
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200001"));
  const struct {
    const char* eingabe;
    bool enter;
    const char* frage;
  } faelle[] = {
      {"-5", true, "Der Preis von Artikel 200001 ist negativ."},
      {"-5", false, "Der Preis von Artikel 200001 ist negativ."},
      {"0", false, "Der Preis von Artikel 200001 ist 0,00."},
      {"12,50", true, nullptr},
      {"", true, "Der Preis von Artikel 200001 ist 0,00."},
      {"12,50", true, nullptr},
      {"", false, "Der Preis von Artikel 200001 ist 0,00."},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(std::string(fall.eingabe) + (fall.enter ? " Enter" : ""));
    tippen(f, *f.PreisEUR, QString::fromUtf8(fall.eingabe));
    if (fall.enter) pressKey(f, Qt::Key_Return);
    if (!fall.frage) continue;  // a good price between, so that each case starts from one
    boxes->answer(IDNO);
    const std::size_t vorher = boxTexts().size();
    drucken();
    ASSERT_EQ(boxTexts().size(), vorher + 1);
    EXPECT_EQ(boxTexts().back(),
              std::string(fall.frage) + " Soll das Fliesenschild trotzdem gedruckt werden?");
    EXPECT_EQ(boxes->shown().back().flags & MB_DEFMASK, MB_DEFBUTTON2);
    EXPECT_TRUE(printer->jobs.empty());
  }
  boxes->answer(IDYES);
  drucken();
  ASSERT_EQ(printer->jobs.size(), 1u);
  EXPECT_THAT(gedruckt(), Not(HasSubstr("19")));
}

// The rows of 200017 that do not fit the small sign are told when the preview draws it:
// once while the sign stays the same, through refreshes and the print, and again after a
// sign on which every row fits.
TEST_F(FliesenEingabeTest, RowsLeftOffAreToldOncePerSign) {
  const std::string sechs =
      "6 Zeilen der Zusatzartikel passen nicht auf das Schild und wurden weggelassen: 200106, 200107, "
      "200108, 200109, 200110, 200111";
  // Each such box's text, with its title and buttons.
  const auto weggelassen = [this] {
    std::vector<std::string> texte;
    for (const auto& box : boxes->shown())
      if (box.text.find("weggelassen") != std::string::npos)
        texte.push_back(box.text + (box.title == "Fliesenschild" && box.flags == (MB_OK | MB_ICONEXCLAMATION)
                                        ? ""
                                        : " (title or buttons wrong)"));
    return texte;
  };
  frmFliesenSchild& f = editor();
  schildauswahl(f, *f.mKuechenfliese);
  enter(*f.ArtNr, QStringLiteral("200017"));
  EXPECT_THAT(vorschau(), HasSubstr("200105"));
  EXPECT_EQ(weggelassen(), std::vector{sechs});
  vorschau();
  drucken();
  ASSERT_EQ(printer->jobs.size(), 1u);
  EXPECT_EQ(weggelassen(), std::vector{sechs});

  schildauswahl(f, *f.mWandfliese);
  enter(*f.ArtNr, QStringLiteral("200017"));
  EXPECT_THAT(vorschau(), HasSubstr("200111"));
  EXPECT_EQ(weggelassen(), std::vector{sechs});
  schildauswahl(f, *f.mKuechenfliese);
  enter(*f.ArtNr, QStringLiteral("200017"));
  vorschau();
  EXPECT_EQ(weggelassen(), (std::vector{sechs, sechs}));
}

}  // namespace
}  // namespace vovida::test
