// The queue editors' sheets through a working day: the preview shows what Druck would print,
// within the countdown, after each action (another user logged in through Datei > Login, a
// text typed without Enter, the queue emptied by the editor's Abbrechen or its close box),
// and every demo user prints at every branch, the lines the program fills in whole.
#include "QueueEditorFixture.h"

#include "PdfText.h"
#include "SignCheck.h"

#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/windows/VPNavBar.h>

#include <QLabel>
#include <QLineEdit>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace vovida::test {
namespace {

constexpr std::chrono::milliseconds kCountdown{500};

std::vector<std::string> seitentexte(std::span<const kesto::activex::Page> seiten) {
  std::vector<std::string> texte;
  for (const kesto::activex::Page& seite : seiten)
    if (!seite.ops.empty()) texte.push_back(kesto::test::shownText(seite.ops));
  return texte;
}

class VorschauFolgt : public QueueEditorTest {
 protected:
  VorschauFolgt() : QueueEditorTest("vorschau") {}
  // The preview's pages once the countdown has run, as text.
  std::vector<std::string> vorschau() {
    advanceTime(kCountdown);
    return seitentexte(start().VSPrinter1.pages());
  }
  // What Druck sends to the printer, as text; nothing when it says there is nothing to print.
  // The PDF that comes out is kept in `gelesen`, read back.
  std::vector<std::string> druck() {
    printer->printForReal = true;
    std::filesystem::remove(pdf);
    const std::size_t vorher = printer->printed.size();
    activate(start());
    click(*start().Drucken);
    gelesen =
        std::filesystem::exists(pdf) ? kesto::test::pdfPageTexts(pdf.string()) : std::vector<std::string>{};
    return seitentexte(std::span(printer->printed).subspan(vorher));
  }
  std::vector<std::string> gelesen;
};

TEST_P(VorschauFolgt, AnotherUserLoggedInThroughTheMenu) {
  eingeben("100001");
  const std::vector<std::string> alt = vorschau();
  ASSERT_EQ(alt.size(), 1u);
  EXPECT_NE(alt[0].find("Erstellt durch Demo Benutzer"), std::string::npos) << alt[0];

  changeUser("MUELLER", "anna");
  ASSERT_EQ(kestoapi().PersonalName, QStringLiteral("Müller Anna"));
  const std::vector<std::string> neu = vorschau();
  ASSERT_EQ(neu.size(), 1u);
  EXPECT_NE(neu[0].find("Erstellt durch Müller Anna"), std::string::npos) << neu[0];
  EXPECT_EQ(neu, druck()) << ::testing::PrintToString(boxTexts());
  ASSERT_EQ(gelesen.size(), 1u);
  EXPECT_NE(gelesen[0].find("Müller Anna"), std::string::npos) << gelesen[0];
  EXPECT_EQ(gelesen[0].find("Demo Benutzer"), std::string::npos) << gelesen[0];
}

TEST_P(VorschauFolgt, TextTypedWithoutEnter) {
  eingeben("100001");
  vorschau();
  Warteschlangenfenster& e = editor();
  for (QLineEdit* feld : {e.Bez1, e.Bez2, e.Bez3}) {
    SCOPED_TRACE(feld->objectName().toStdString());
    replaceText(*feld, QStringLiteral("Getippt ohne Eingabe %1").arg(feld->objectName()));
    const std::vector<std::string> seiten = vorschau();
    ASSERT_EQ(seiten.size(), 1u);
    EXPECT_NE(seiten[0].find(feld->text().toStdString()), std::string::npos) << seiten[0];
    EXPECT_EQ(seiten, druck()) << ::testing::PrintToString(boxTexts());
    ASSERT_EQ(gelesen.size(), 1u);
    EXPECT_NE(gelesen[0].find("ohne Eingabe"), std::string::npos) << gelesen[0];
  }
}

// A price typed without Enter: the preview shows it as Druck prints it; one the price
// format refuses leaves the last good price, which Druck keeps as well.
TEST_P(VorschauFolgt, PriceTypedWithoutEnter) {
  eingeben("100001");
  vorschau();
  QLineEdit& preis = editor().Hauptpreisfeld();
  replaceText(preis, QStringLiteral("5,55"));
  const std::vector<std::string> seiten = vorschau();
  ASSERT_EQ(seiten.size(), 1u);
  EXPECT_NE(seiten[0].find("5,55"), std::string::npos) << seiten[0];
  EXPECT_EQ(seiten, druck()) << ::testing::PrintToString(boxTexts());
  // The price's large digits stand apart on the page: read in the order they are drawn.
  const std::vector<std::string> roh = kesto::test::pdfPageTexts(pdf.string(), true);
  ASSERT_EQ(roh.size(), 1u);
  EXPECT_NE(roh[0].find("5,55"), std::string::npos) << roh[0];

  replaceText(preis, QStringLiteral("12x"));
  const std::vector<std::string> danach = vorschau();
  ASSERT_EQ(danach.size(), 1u);
  EXPECT_NE(danach[0].find("5,55"), std::string::npos) << danach[0];
  EXPECT_EQ(danach[0].find("12x"), std::string::npos) << danach[0];
}

TEST_P(VorschauFolgt, QueueEmptiedByAbbrechenOrTheCloseBox) {
  // The close box: the window system asks the window to close.
  const std::pair<const char*, std::function<void()>> wege[] = {
      {"Abbrechen", [this] { click(*editor().pb_Abbrechen); }}, {"close box", [this] { editor().close(); }}};
  for (const auto& [weg, schliessen] : wege) {
    SCOPED_TRACE(weg);
    if (Warteschlangenfenster::geladene().isEmpty()) {
      activate(start());
      click(*start().CBDaten);
    }
    for (const char* nr : {"100001", "100002", "100003"}) eingeben(nr);
    ASSERT_FALSE(vorschau().empty());
    const QString seite = start().VPNav->lblPage->text();
    schliessen();
    advanceTime(std::chrono::milliseconds(0));
    ASSERT_TRUE(Warteschlangenfenster::geladene().isEmpty());
    EXPECT_EQ(vorschau(), std::vector<std::string>{});
    // The bar no longer counts the emptied queue's pages.
    if (!seite.endsWith(QStringLiteral(" von 1"))) {
      EXPECT_NE(start().VPNav->lblPage->text(), seite);
    }
    EXPECT_EQ(druck(), std::vector<std::string>{});
    EXPECT_EQ(boxTexts().back(), "Die Vorschau ist leer. Es gibt nichts zu drucken!");
  }
}

TEST_P(VorschauFolgt, EveryDemoUserPrintsAtEveryBranch) {
  eingeben("100001");
  for (const char* filiale : {"0", "1"})
    for (const DemoUser& b : kDemoUsers) {
      SCOPED_TRACE(std::string(b.login) + " Filiale " + filiale);
      changeUser(b.login, b.password, filiale);
      ASSERT_EQ(kestoapi().PersonalName, QString::fromUtf8(b.name));
      ASSERT_EQ(kestoapi().Filiale, QString::fromLatin1(filiale));
      const std::size_t meldungen = boxes->shown().size();
      const std::vector<std::string> seiten = vorschau();
      EXPECT_EQ(seiten, druck());
      EXPECT_EQ(boxes->shown().size(), meldungen) << ::testing::PrintToString(boxTexts());
      ASSERT_EQ(gelesen.size(), 1u);
      EXPECT_NE(gelesen[0].find(std::string("Erstellt durch ") + b.name), std::string::npos) << gelesen[0];
      EXPECT_NE(gelesen[0].find("100001"), std::string::npos) << gelesen[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Editoren, VorschauFolgt,
                         ::testing::Values(Art{"A4N", "PRTPLA4N"}, Art{"A4F", "PRTPLA4F"},
                                           Art{"A3N", "PRTPLA3N"}, Art{"A3F", "PRTPLA3F"},
                                           Art{"SCHILD", "PRTREGAL"}, Art{"FRSCHILD", "PRTREGAL"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace vovida::test
