// The free-design editor driven as a user does: opened from the main window's sign-kind
// option, typed into and clicked with QTest on shown windows; Druck into a PDF file.
#pragma once

#include "FreeDesignFixture.h"

#include "UserInput.h"

#include <vovida/freedesign/Eigenbau.h>
#include <vovida/freedesign/EigenbauGlobale.h>
#include <vovida/windows/Farbe.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/tiles/Fliesen.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/windows/Schildfenster.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/base/Startglobale.h>
#include <vovida/freedesign/frmEigenbau.h>
#include <vovida/freedesign/frmEigenbauDruckartikel.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include <activex/ColumnList.h>
#include <PdfText.h>
#include <PageOps.h>
#include <SignCheck.h>
#include <activex/PushToggle.h>
#include <activex/RichText.h>
#include <activex/RTFText2.h>
#include <registry/Settings.h>
#include <services/InputBox.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <unistd.h>

namespace vovida::test {

// Clicks a check box or option button on its box, where it takes the click.
inline void ankreuzen(QAbstractButton* knopf) {
  QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(6, knopf->height() / 2));
}

// With KESTO_BILDER set, the window is written there as a PNG file.
inline void bildSpeichern(QWidget& fenster, const char* name) {
  if (const QByteArray ordner = qgetenv("KESTO_BILDER"); !ordner.isEmpty())
    fenster.grab().save(QString::fromUtf8(ordner) + u'/' + QString::fromUtf8(name) + QStringLiteral(".png"));
}

class frmEigenbauTest : public FreeDesignTest {
 protected:
  void SetUp() override {
    FreeDesignTest::SetUp();
    eingaben = std::make_shared<kesto::services::ScriptedInputBox>();
    kesto::services::setInputBoxPort(eingaben);
    kesto::registry::SaveSetting("Vovida", "Eigenbau", "Fileablage", richTextFolder().toStdString());
    Preisinfo& p = fensterliste().holen<Preisinfo>();
    p.WWSHW->setText(QStringLiteral("EUR"));
    p.Faktor->setText(QStringLiteral("13,7603"));
    EigenbauEintragen();
  }
  void TearDown() override {
    eigenbauModellEntladen();
    setFarbdialog(nullptr);
    kesto::services::setInputBoxPort(nullptr);
    FreeDesignTest::TearDown();
  }
  // Chooses the sign kind with the mouse, as the user does; the free design's editor opens.
  void waehlen(const char* code) {
    start().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&start()));
    QRadioButton* option = start().Option(QString::fromUtf8(code));
    ASSERT_NE(option, nullptr);
    ankreuzen(option);
  }
  frmEigenbau* editor() {
    return fensterliste().geladen<frmEigenbau>() ? &fensterliste().holen<frmEigenbau>() : nullptr;
  }
  frmEigenbau& oeffnen() {
    waehlen("EIGENBAU");
    frmEigenbau* f = editor();
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(f && QTest::qWaitForWindowExposed(f));
    return *f;
  }
  // The editor of a new design called `name`, with `artNr` typed and taken by Enter.
  frmEigenbau& oeffnenMitArtikel(const char* name, const QString& artNr) {
    eingaben->answer(name);
    frmEigenbau& f = oeffnen();
    activate(f);
    replaceText(*f.ArtNr->lineEdit(), artNr);
    pressKey(f, Qt::Key_Return);
    return f;
  }
  // Picks an entry of a combo box's list with the mouse.
  static void auswaehlen(QComboBox* box, const QString& eintrag) {
    box->showPopup();
    QAbstractItemView* liste = box->view();
    const QModelIndex index = liste->model()->index(box->findText(eintrag), 0);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(index).center());
  }

  // What the store holds of the designs, besides the folder setting.
  static std::set<QString> designwerte() {
    std::set<QString> werte = storedValues();
    werte.erase(QStringLiteral("|Fileablage"));
    return werte;
  }

  // The design prints "ArtNr.: ..." on each page, which tells the pages apart.
  static void mitArtikelinfo(const char* design) {
    kesto::registry::SaveSetting("Vovida\\eigenbau", design, "Artikelinfo", "1");
  }
  // Clicks the option of a sign kind in the main window, as the user does.
  void artKlicken(const char* code) {
    activate(start());
    QRadioButton* option = start().Option(QString::fromUtf8(code));
    ASSERT_NE(option, nullptr);
    click(*option, QPoint(6, option->height() / 2));
  }
  // Picks an entry of a combo box's list with a click into the list's own window.
  static void eintragKlicken(QComboBox* box, const QString& eintrag) {
    box->showPopup();
    QAbstractItemView* liste = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(liste->window()));
    click(*liste->viewport(), liste->visualRect(liste->model()->index(box->findText(eintrag), 0)).center());
  }
  // Clicks Druck in the main window; the article choice answers OK and tells its rows.
  // Gives the PDF file that came out as `lesen` reads it.
  template <typename Lesen>
  auto druckenUndLesen(std::vector<QString>& zeilen, Lesen lesen) {
    const auto pdf =
        std::filesystem::temp_directory_path() / ("vovida-eb-" + std::to_string(::getpid()) + ".pdf");
    std::filesystem::remove(pdf);
    start().VSPrinter1.setPrinterName("PDF:" + pdf.string());
    modalScript.push_back([&](QWidget& fenster) {
      auto& wahl = dynamic_cast<frmEigenbauDruckartikel&>(fenster);
      for (int r = 0; r < wahl.lst_ArtNr->ListCount(); ++r) zeilen.push_back(wahl.lst_ArtNr->List(r));
      QTest::mouseClick(wahl.OKButton, Qt::LeftButton);
    });
    printer->printForReal = true;
    click(*start().Drucken);
    const auto gelesen = lesen(pdf.string());
    std::filesystem::remove(pdf);
    return gelesen;
  }
  // The text of each page.
  std::vector<std::string> druckenInPdf(std::vector<QString>& zeilen) {
    return druckenUndLesen(zeilen, [](const std::string& pdf) { return kesto::test::pdfPageTexts(pdf); });
  }
  // The words of each page, with their boxes.
  std::vector<std::vector<kesto::test::PdfWord>> druckenInPdfWoerter(std::vector<QString>& zeilen) {
    return druckenUndLesen(zeilen, [](const std::string& pdf) { return kesto::test::pdfWords(pdf); });
  }

  // The preview's page of the article the boxes hold, as it stands now; nullptr when the
  // preview has none.
  const kesto::activex::Page* artikelseite() {
    const auto seiten = start().VSPrinter1.pages();
    const EigenbauModell& m = eigenbauModell();
    const auto i = static_cast<std::size_t>(m.ArtNr.List.indexOf(m.DatenNr));
    return i < seiten.size() ? &seiten[i] : nullptr;
  }
  // What that page shows.
  std::string seiteDesArtikels() {
    const kesto::activex::Page* seite = artikelseite();
    return seite ? kesto::test::shownText(seite->ops) : std::string();
  }
  // The format of the word in the body on that page; nullopt when the body lacks it.
  std::optional<QTextCharFormat> wortAufDerSeite(const QString& wort) {
    const kesto::activex::Page* seite = artikelseite();
    if (!seite) return std::nullopt;
    for (const kesto::activex::TextBoxOp* box : kesto::test::opsOf<kesto::activex::TextBoxOp>(seite->ops)) {
      if (!box->richText) continue;
      QTextDocument koerper;
      kesto::activex::readRtf(box->text, koerper);
      for (QTextBlock b = koerper.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
          if (it.fragment().text().contains(wort)) return it.fragment().charFormat();
    }
    return std::nullopt;
  }

  // Typed at the end of the body, into the main window as the user types there.
  void koerperTippen(const QString& text) {
    activate(start());
    click(*start().RTF->editor()->viewport());
    pressKey(start(), Qt::Key_End, Qt::ControlModifier);
    typeText(start(), text);
  }
  // The body's last word selected, as the user selects it with the keys.
  void letztesWortMarkieren() {
    activate(start());
    click(*start().RTF->editor()->viewport());
    pressKey(start(), Qt::Key_End, Qt::ControlModifier);
    pressKey(start(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  }
  // A button of the body's toolbar, found afresh: the main window builds its own.
  QWidget& werkzeug(const char* name) {
    QToolBar& leiste = *start().RTF->toolbar();
    for (QAction* a : leiste.actions())
      if (a->objectName() == QLatin1String(name)) return *leiste.widgetForAction(a);
    ADD_FAILURE() << name;
    return leiste;
  }
  // A size typed into the toolbar's size box, and Enter.
  void groesseWaehlen(const QString& punkte) {
    auto* box = start().RTF->toolbar()->findChild<QComboBox*>(QStringLiteral("csize"));
    ASSERT_NE(box, nullptr);
    click(*box->lineEdit());
    pressKey(start(), Qt::Key_A, Qt::ControlModifier);
    typeText(start(), punkte);
    pressKey(start(), Qt::Key_Return);
  }

  std::shared_ptr<kesto::services::ScriptedInputBox> eingaben;
};

}  // namespace vovida::test
