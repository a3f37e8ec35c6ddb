// An article number the server does not know, typed into each queue editor as a user types
// it after a known one: the error is reported, the editor keeps the known article under its
// own number, nothing is stored, and the print holds the known article, never the number
// that was not found.
#include "MainWindowFixture.h"

#include "UserInput.h"
#include "PdfText.h"

#include "FMStart.h"
#include "Fensterliste.h"
#include "Schilder.h"
#include "Warteschlange.h"
#include "Warteschlangenfenster.h"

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

struct Art {
  const char* code;
  const char* drucker;
};
void PrintTo(const Art& art, std::ostream* out) { *out << art.code; }

class UnbekannterArtikel : public MainWindowTest, public ::testing::WithParamInterface<Art> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SchilderEinrichten();
    pdf = std::filesystem::temp_directory_path() /
          ("vovida-unbekannt-" + std::string(GetParam().code) + "-" + std::to_string(::getpid()) + ".pdf");
    std::filesystem::remove(pdf);
    kesto::registry::SaveSetting("Vovida", "Drucker", GetParam().drucker, "PDF:" + pdf.string());
    logIn(GetParam().code);
    activate(start());
    click(*start().CBDaten);
    ASSERT_EQ(Warteschlangenfenster::geladene().size(), 1);
  }
  void TearDown() override {
    std::filesystem::remove(pdf);
    MainWindowTest::TearDown();
  }
  Warteschlangenfenster& editor() { return *Warteschlangenfenster::geladene().front(); }
  void eingeben(const char* nr) {
    Warteschlangenfenster& e = editor();
    replaceText(*e.ArtNr->lineEdit(), QString::fromLatin1(nr));
    pressKey(e, Qt::Key_Return);
  }
  std::vector<std::string> felder() {
    std::vector<std::string> texte;
    Warteschlangenfenster& e = editor();
    for (const QLineEdit* f : {e.Bez1, e.Bez2, e.Bez3, e.PreisEUR, e.Per, e.Grundpreis, e.Preis_Info})
      texte.push_back(f->text().toStdString());
    return texte;
  }
  std::filesystem::path pdf;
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

  printer->printForReal = true;
  activate(start());
  click(*start().Drucken);
  ASSERT_EQ(printer->jobs.size(), 1u) << ::testing::PrintToString(boxTexts());
  const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string());
  ASSERT_EQ(seiten.size(), 1u);
  EXPECT_NE(seiten[0].find("100050"), std::string::npos) << seiten[0];
  EXPECT_NE(seiten[0].find("Akku-Bohrschrauber"), std::string::npos) << seiten[0];
  EXPECT_EQ(seiten[0].find("100099"), std::string::npos) << seiten[0];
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

INSTANTIATE_TEST_SUITE_P(Editoren, UnbekannterArtikel,
                         ::testing::Values(Art{"A4N", "PRTPLA4N"}, Art{"SCHILD", "PRTREGAL"},
                                           Art{"FRSCHILD", "PRTREGAL"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace vovida::test
