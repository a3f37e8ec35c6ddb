// An article number the server does not know, typed into each queue editor as a user types
// it after a known one: the error is reported, the editor keeps the known article under its
// own number, nothing is stored, and the print holds the known article, never the number
// that was not found.
#include "QueueEditorFixture.h"

#include "UserInput.h"
#include "PdfText.h"

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/signs/Schilder.h>
#include <vovida/warteschlange/Warteschlange.h>
#include <vovida/warteschlange/Warteschlangenfenster.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <registry/Settings.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

namespace vovida::test {
namespace {

class UnbekannterArtikel : public QueueEditorTest {
 protected:
  UnbekannterArtikel() : QueueEditorTest("unbekannt") {}
  std::vector<std::string> felder() {
    std::vector<std::string> texte;
    Warteschlangenfenster& e = editor();
    for (const QLineEdit* f : {e.Bez1, e.Bez2, e.Bez3, e.PreisEUR, e.Per, e.Grundpreis, e.Preis_Info})
      texte.push_back(f->text().toStdString());
    return texte;
  }
  // Druck for real: the text of the one page that comes out, empty when there is none.
  std::string gedruckteSeite() {
    printer->printForReal = true;
    activate(start());
    click(*start().Drucken);
    EXPECT_EQ(printer->jobs.size(), 1u) << ::testing::PrintToString(boxTexts());
    const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string());
    EXPECT_EQ(seiten.size(), 1u);
    return seiten.size() == 1 ? seiten[0] : std::string();
  }
};

TEST_P(UnbekannterArtikel, KeepsTheKnownArticleUnderItsNumberAndPrintsIt) {
  eingeben("100050");
  ASSERT_EQ(editor().Bez1->text(), QStringLiteral("Akku-Bohrschrauber 18 V im Zubehörkoffer"));
  const std::vector<std::string> bekannt = felder();
  const std::size_t vorher = boxes->shown().size();

  eingeben("100099");
  ASSERT_EQ(boxes->shown().size(), vorher + 1);
  EXPECT_EQ(boxes->shown().back().title, "Kesto Zugriffsfehler");
  EXPECT_EQ(felder(), bekannt);
  EXPECT_EQ(editor().ArtNrText(), QStringLiteral("100050"));
  // Selected: the next number types over it.
  EXPECT_EQ(editor().ArtNr->lineEdit()->selectedText(), QStringLiteral("100050"));
  EXPECT_EQ(editor().Liste(), QStringList{QStringLiteral("100050")});
  EXPECT_FALSE(WarteschlangeAbschnitte().contains(QStringLiteral("100099")));

  const std::string seite = gedruckteSeite();
  EXPECT_NE(seite.find("100050"), std::string::npos) << seite;
  EXPECT_NE(seite.find("Akku-Bohrschrauber"), std::string::npos) << seite;
  EXPECT_EQ(seite.find("100099"), std::string::npos) << seite;
}

// Without an article before, the editor stays as it opened, without a number, and stores
// nothing.
TEST_P(UnbekannterArtikel, FirstNumberUnknownLeavesTheEditorAsItOpened) {
  const std::vector<std::string> geoeffnet = felder();
  eingeben("100099");
  ASSERT_FALSE(boxes->shown().empty());
  EXPECT_EQ(boxes->shown().back().title, "Kesto Zugriffsfehler");
  EXPECT_EQ(editor().ArtNrText(), QString());
  EXPECT_EQ(felder(), geoeffnet);
  EXPECT_TRUE(editor().Liste().isEmpty());
  EXPECT_FALSE(WarteschlangeAbschnitte().contains(QStringLiteral("100099")));
}

// What every check refuses, typed after a known article: the article stays under its own
// number, and the sheet shows that number with that article's data.
TEST_P(UnbekannterArtikel, RefusedNumbersLeaveTheArticleUnderItsOwnNumber) {
  eingeben("100050");
  const std::vector<std::string> bekannt = felder();
  for (const char* nr : {"1000510", "1000 50", "12a45", "4006381111999", "000"}) {
    SCOPED_TRACE(nr);
    const std::size_t vorher = boxes->shown().size();
    eingeben(nr);
    ASSERT_EQ(boxes->shown().size(), vorher + 1);
    EXPECT_EQ(editor().ArtNrText(), QStringLiteral("100050"));
    EXPECT_EQ(felder(), bekannt);
    EXPECT_EQ(editor().Liste(), QStringList{QStringLiteral("100050")});
  }
  // Found by the generated typing: blanks alone are no number, and nothing is said.
  const std::size_t vorher = boxes->shown().size();
  eingeben(" ");
  EXPECT_EQ(boxes->shown().size(), vorher);
  EXPECT_EQ(editor().ArtNrText(), QStringLiteral("100050"));
  EXPECT_EQ(editor().Liste(), QStringList{QStringLiteral("100050")});

  const std::string seite = gedruckteSeite();
  EXPECT_NE(seite.find("100050"), std::string::npos) << seite;
  EXPECT_NE(seite.find("Akku-Bohrschrauber"), std::string::npos) << seite;
  for (const char* nr : {"1000510", "12a45", "4006381111999"})
    EXPECT_EQ(seite.find(nr), std::string::npos) << nr;
}

// An empty queue, or an unknown number as the first entry: Druck and Ctrl+P say there is
// nothing to print, and nothing is printed.
TEST_P(UnbekannterArtikel, NothingToPrintIsSaidAndNothingPrints) {
  const std::string leer = "Die Vorschau ist leer. Es gibt nichts zu drucken!";
  activate(start());
  click(*start().Drucken);
  EXPECT_EQ(boxTexts().back(), leer);
  eingeben("100099");
  activate(editor());
  pressKey(editor(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(boxTexts().back(), leer);
  EXPECT_TRUE(printer->jobs.empty());
  EXPECT_EQ(printer->dialogs, 0);
}

// One German sentence names the number as typed and what to do; the particulars wait
// behind the details button, in German, with no library English.
TEST_P(UnbekannterArtikel, TheMessageNamesTheNumberAsTypedInOneSentence) {
  eingeben("999999");
  ASSERT_FALSE(boxes->shown().empty());
  const auto box = boxes->shown().back();
  EXPECT_EQ(
      box.text,
      "Die Artikelnummer 999999 ist nicht bekannt; bitte die Nummer prüfen oder den Artikel mit „Suchen“ "
      "auswählen.");
  EXPECT_NE(box.details.find("Angeforderte Artikelnummer (999999) nicht bekannt!"), std::string::npos)
      << box.details;
  for (const char* englisch : {"Failure", "create", "Object", "not found"})
    EXPECT_EQ(box.details.find(englisch), std::string::npos) << box.details;
  eingeben("12a45");
  EXPECT_EQ(boxes->shown().back().text,
            "Die Eingabe „12a45“ ist keine Artikelnummer; bitte nur Ziffern eingeben, 1 bis 6 für eine "
            "Artikelnummer, 8 oder 13 für eine EAN.");
  for (const auto& b : boxes->shown()) {
    EXPECT_EQ(b.text.find("!."), std::string::npos) << b.text;
    EXPECT_EQ(b.text.find("(12)"), std::string::npos) << b.text;
  }
}

// A price box takes only a price: a refused one gives way to the last good price, which is
// what Übernehmen stores and what the sheet prints.
TEST_P(UnbekannterArtikel, ARefusedPriceGivesWayToTheLastGoodOneOnTheSheetToo) {
  eingeben("100050");
  Warteschlangenfenster& e = editor();
  replaceText(*e.PreisEUR, QStringLiteral("12,5"));
  pressKey(e, Qt::Key_Return);
  ASSERT_EQ(e.PreisEUR->text(), QStringLiteral("12,50"));
  for (const char* preis : {"12,50x9", "abc", "123456789", "12.50", "1,234"}) {
    SCOPED_TRACE(preis);
    const std::size_t vorher = boxes->shown().size();
    replaceText(*e.PreisEUR, QString::fromUtf8(preis));
    pressKey(e, Qt::Key_Return);
    EXPECT_EQ(boxes->shown().size(), vorher + 1);
    EXPECT_EQ(e.PreisEUR->text(), QStringLiteral("12,50"));
  }
  // Typed over and Übernehmen clicked: refused, the last good price stored.
  replaceText(*e.PreisEUR, QStringLiteral("x"));
  click(*e.Uebernehmen);
  EXPECT_EQ(e.PreisEUR->text(), QStringLiteral("12,50"));
  EXPECT_EQ(WarteschlangeLesen(QStringLiteral("100050"), kPreis), QStringLiteral("12,50"));
  // Typed over and printed with Ctrl+P at once: refused, nothing printed.
  replaceText(*e.PreisEUR, QStringLiteral("9x"));
  pressKey(e, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(e.PreisEUR->text(), QStringLiteral("12,50"));
  EXPECT_TRUE(printer->jobs.empty());

  printer->printForReal = true;
  activate(start());
  click(*start().Drucken);
  ASSERT_EQ(printer->jobs.size(), 1u) << ::testing::PrintToString(boxTexts());
  const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string());
  ASSERT_EQ(seiten.size(), 1u);
  // The price's figures are set one by one: read without the gaps between them. The
  // poster's slanted price comes back from its last figure to its first.
  std::string ohneLuecken = seiten[0];
  std::erase_if(ohneLuecken, [](char c) { return c == ' ' || c == '\n'; });
  EXPECT_TRUE(ohneLuecken.find("12,50") != std::string::npos ||
              ohneLuecken.find("05,€12") != std::string::npos)
      << seiten[0];
  EXPECT_EQ(seiten[0].find("9x"), std::string::npos) << seiten[0];
}

INSTANTIATE_TEST_SUITE_P(Editoren, UnbekannterArtikel,
                         ::testing::Values(Art{"A4N", "PRTPLA4N"}, Art{"SCHILD", "PRTREGAL"},
                                           Art{"FRSCHILD", "PRTREGAL"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace vovida::test
