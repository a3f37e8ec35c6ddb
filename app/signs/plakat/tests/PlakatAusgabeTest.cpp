// The demo posters as a user gets them: a picture of the preview page, and three queued
// posters printed into a PDF through the main window's print button. With
// VOVIDA_PLAKAT_AUSGABE set, both are kept in that folder for a person to look at.
#include "PosterFixture.h"

#include "UserInput.h"

#include <vovida/windows/FMStart.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <activex/Renderer.h>
#include <registry/Settings.h>

#include <cstdlib>
#include <filesystem>

namespace vovida::test {
namespace {

namespace fs = std::filesystem;

// Runs the poster flow end to end through the main window and editor, writing its pictures and PDF
// to a folder.
class PlakatAusgabe : public PosterTest {
 protected:
  fs::path ordner() const {
    // With VOVIDA_PLAKAT_AUSGABE set the files go there. Otherwise they go to a temporary folder
    // named after the process id, so runs at the same time do not share it.
    if (const char* a = std::getenv("VOVIDA_PLAKAT_AUSGABE")) return a;
    return fs::temp_directory_path() / ("vovida-plakat-" + std::to_string(::getpid()));
  }
  void SetUp() override {
    PosterTest::SetUp();
    fs::create_directories(ordner());
  }
  void TearDown() override {
    // Only the temporary folder is removed; a folder named by the variable is kept for a person to
    // look at.
    if (!std::getenv("VOVIDA_PLAKAT_AUSGABE")) fs::remove_all(ordner());
    PosterTest::TearDown();
  }
  // Types the number over the editor's number box and presses Enter, which reads it into the list.
  void eingeben(frmPlakat& e, const char* nr) {
    replaceText(*e.ArtNr->lineEdit(), QString::fromLatin1(nr));
    pressKey(e, Qt::Key_Return);
  }
};

TEST_F(PlakatAusgabe, DemoPosterAsPictureAndThreePostersAsPdf) {
  const fs::path pdf = ordner() / "plakate-a4n.pdf";
  // Any PDF from an earlier run is removed, so the checks below only see this run's file.
  fs::remove(pdf);
  // The A4N printer setting is saved before setUpPosters, so the main window picks up the PDF
  // target; the next line confirms it.
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTPLA4N", "PDF:" + pdf.string());
  setUpPosters("A4N");
  ASSERT_EQ(start().VSPrinter1.PrinterName(), "PDF:" + pdf.string());
  start().Grundpreis->setChecked(true);
  QTest::mouseClick(start().CBDaten, Qt::LeftButton);
  frmPlakat& e = editor();
  eingeben(e, "100001");
  QTest::mouseClick(start().Aktualisieren, Qt::LeftButton);
  ASSERT_EQ(start().VSPrinter1.PageCount(), 1);
  const QImage bild = kesto::activex::renderPageImage(start().VSPrinter1.pages()[0], 100);
  ASSERT_TRUE(bild.save(QString::fromStdString((ordner() / "plakat-a4n.png").string())));

  // The picture panel is opened before the editor is grabbed, so the saved picture shows it
  // widened.
  QTest::mouseClick(e.BildJN, Qt::LeftButton);
  ASSERT_TRUE(e.grab().save(QString::fromStdString((ordner() / "frmPlakat.png").string())));

  eingeben(e, "100003");
  eingeben(e, "100021");
  QTest::mouseClick(start().Aktualisieren, Qt::LeftButton);
  ASSERT_EQ(start().VSPrinter1.PageCount(), 3);
  // Only with printForReal does the print button write the PDF; the job must hold pages 1, 2 and 3
  // together.
  printer->printForReal = true;
  QTest::mouseClick(start().Drucken, Qt::LeftButton);
  EXPECT_EQ(printer->jobs, (std::vector<std::vector<int>>{{1, 2, 3}}));
  QFile datei(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
  const QByteArray inhalt = datei.readAll();
  EXPECT_TRUE(inhalt.startsWith("%PDF"));
  // Counts page objects by what follows "/Type /Page", so "/Type /Pages" is not counted.
  EXPECT_EQ(inhalt.count("/Type /Page\n") + inhalt.count("/Type /Page\r") + inhalt.count("/Type /Page "), 3);
}

TEST_F(PlakatAusgabe, OldStyleA3PosterOfTheSecondCompanyAsPicture) {
  // Second company, with the second price switched on before the editor opens.
  setUpPosters("A3N", "2");
  start().ZweiPreise->setChecked(true);
  QTest::mouseClick(start().CBDaten, Qt::LeftButton);
  eingeben(editor(), "100002");
  QTest::mouseClick(start().Aktualisieren, Qt::LeftButton);
  ASSERT_EQ(start().VSPrinter1.PageCount(), 1);
  const QImage bild = kesto::activex::renderPageImage(start().VSPrinter1.pages()[0], 70);
  ASSERT_TRUE(bild.save(QString::fromStdString((ordner() / "plakat-a3n-alt.png").string())));
}

}  // namespace
}  // namespace vovida::test
