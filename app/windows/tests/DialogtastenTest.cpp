// Every dialog as a person drives it with keys sent to its window: Esc closes it, Enter does
// its default, Tab goes the way the layout reads; Ctrl+P prints from the main window and from
// an editor beside it; editors open beside the preview and go when another kind is chosen;
// titles and field texts are read whole.
#include "UserInput.h"
#include "MainWindowFixture.h"
#include "SearchFixture.h"

#include <vovida/windows/FMArtsu.h>
#include <vovida/windows/FMServer.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/FrmSchriftdef.h>
#include <vovida/windows/Lesbarkeit.h>
#include <vovida/windows/Platzierung.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/windows/frmAbout.h>
#include <vovida/windows/frmDruckerfestlegung.h>

#include <activex/MaskEdit.h>
#include <activex/PreviewWidget.h>
#include <services/qt/QtTitle.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QSet>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

namespace vovida::test {
namespace {

class Dialogtasten : public MainWindowTest {
 protected:
  // The window shown and active, as after the click that opened it.
  template <class T>
  T& offen(const std::function<void()>& zeigen) {
    zeigen();
    T& f = fensterliste().holen<T>();
    activate(f);
    return f;
  }
};

TEST_F(Dialogtasten, EscClosesEveryDialogOfTheMainWindow) {
  logIn();
  struct Fall {
    const char* name;
    std::function<QWidget&()> oeffnen;
  };
  const Fall faelle[] = {
      {"Druckerfestlegung",
       [&]() -> QWidget& { return offen<frmDruckerfestlegung>([&] { DruckerfestlegungZeigen(&start()); }); }},
      {"Währungsdefinitionen", [&]() -> QWidget& { return offen<Preisinfo>([] { PreisinfoZeigen(); }); }},
      {"Schriftartendefinition",
       [&]() -> QWidget& { return offen<FrmSchriftdef>([&] { SchriftartendefinitionZeigen(&start()); }); }},
      {"Info zu Vovida", [&]() -> QWidget& { return offen<frmAbout>([] { AboutZeigen(); }); }},
  };
  for (const Fall& f : faelle) {
    QWidget& fenster = f.oeffnen();
    ASSERT_TRUE(fenster.isVisible()) << f.name;
    QPointer<QWidget> wache(&fenster);
    pressKey(fenster, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!wache || !wache->isVisible()) << f.name;
  }
}

TEST_F(Dialogtasten, EnterDoesTheDefaultOfAboutAndPrinters) {
  logIn();
  frmAbout& about = offen<frmAbout>([] { AboutZeigen(); });
  EXPECT_TRUE(about.cmdOK->isDefault());
  pressKey(about, Qt::Key_Return);
  EXPECT_FALSE(fensterliste().geladen<frmAbout>());

  // Enter in a printer name saves the names.
  frmDruckerfestlegung& drucker = offen<frmDruckerfestlegung>([&] { DruckerfestlegungZeigen(&start()); });
  replaceText(*drucker.Feld("PRTREGAL"), QStringLiteral("PDF:/tmp/regal.pdf"));
  pressKey(*drucker.Feld("PRTREGAL"), Qt::Key_Return);
  EXPECT_FALSE(fensterliste().geladen<frmDruckerfestlegung>());
  EXPECT_EQ(kesto::registry::GetSetting("Vovida", "Drucker", "PRTREGAL", ""), "PDF:/tmp/regal.pdf");
}

// The server settings: Enter and Esc leave them; neither switches "Ändern" on.
TEST_F(Dialogtasten, EnterAndEscLeaveTheServerSettings) {
  logIn();
  for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
    FMServer& f = fensterliste().holen<FMServer>();
    activate(f);
    f.BPORT->setFocus();
    pressKey(f, k);
    EXPECT_FALSE(f.isVisible()) << k;
    EXPECT_FALSE(f.BUEdit->isChecked()) << k;
  }
}

// Tab from the first printer field walks down the rows to "Speichern" and "Abbrechen".
TEST_F(Dialogtasten, TabFollowsTheLayout) {
  logIn();
  frmDruckerfestlegung& f = offen<frmDruckerfestlegung>([&] { DruckerfestlegungZeigen(&start()); });
  std::vector<QWidget*> reihe;
  for (const char* s : {"PRTREGAL", "PRTPLA4N", "PRTPLA4F", "PRTPLA3N", "PRTPLA3F", "PRTPERSON", "PRTGARTENS",
                        "PRTFLSCH", "PRTFLBESCH"})
    reihe.push_back(f.Feld(s));
  reihe.push_back(f.Uebernehmen);
  reihe.push_back(f.ctPush1);
  reihe.front()->setFocus();
  for (std::size_t i = 1; i < reihe.size(); ++i) {
    pressKey(f, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), reihe[i]) << i;
  }
}

TEST_F(Dialogtasten, CtrlPPrintsFromTheMainWindowAndFromAnEditor) {
  registerSignKind(QStringLiteral("A4N"), {QStringLiteral("100021")});
  logIn();
  activate(start());
  pressKey(start(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(printer->dialogs, 1);
  const auto* aktion = start().findChild<QAction*>(QStringLiteral("Print"));
  ASSERT_NE(aktion, nullptr);
  EXPECT_EQ(aktion->shortcut(), QKeySequence(QKeySequence::Print));

  QWidget editor;
  editor.setWindowTitle(QStringLiteral("Editor"));
  (new QVBoxLayout(&editor))->addWidget(new QLineEdit);
  Zuordnen(editor, &start());
  activate(editor);
  pressKey(editor, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(printer->dialogs, 2);
}

// Stand-in editors of two kinds, opened through the kinds' options.
class Editorwechsel : public Dialogtasten {
 protected:
  struct Editor : QWidget {
    explicit Editor(int breite) {
      (new QVBoxLayout(this))->addWidget(new QLineEdit);
      resize(breite, 400);
    }
  };
  void SetUp() override {
    Dialogtasten::SetUp();
    // The main window fills the headless screen: neither has room beside it until the main
    // window gives up width; it keeps its sign kinds and some of the preview.
    const int breite = QGuiApplication::primaryScreen()->availableGeometry().width();
    schmal = std::make_unique<Editor>(120);
    breit = std::make_unique<Editor>(std::max(160, breite - 680));
    for (auto [code, editor] : {std::pair{"A4N", schmal.get()}, std::pair{"SCHILD", breit.get()}}) {
      SchildartDienste dienste;
      dienste.editorZeigen = [this, e = editor] {
        Zuordnen(*e, &start());
        e->show();
      };
      SchildartEintragen(QString::fromLatin1(code), dienste);
    }
  }
  void TearDown() override {
    schmal.reset();
    breit.reset();
    Dialogtasten::TearDown();
  }
  // A click on the option's circle.
  void waehlen(const char* code) {
    QRadioButton& option = *start().Option(QString::fromLatin1(code));
    click(option, QPoint(6, option.height() / 2));
    ASSERT_TRUE(option.isChecked()) << code;
  }
  QRect vorschau() {
    QWidget& v = *start().Vorschau;
    return QRect(v.mapToGlobal(QPoint(0, 0)), v.size());
  }
  std::unique_ptr<Editor> schmal, breit;
};

TEST_F(Editorwechsel, TheEditorOfTheKindLeftGoesAndTheNewOneStandsBesideThePreview) {
  FensterImBildschirmHalten();
  logIn("A4N");
  start().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&start()));
  start().CBDaten_Click();
  ASSERT_TRUE(schmal->isVisible());
  waehlen("SCHILD");
  QCoreApplication::processEvents();
  EXPECT_FALSE(schmal->isVisible()) << "the editor of the kind left";
  ASSERT_TRUE(breit->isVisible());
  const QRect bereich = breit->screen()->availableGeometry();
  EXPECT_TRUE(bereich.contains(breit->frameGeometry()));
  EXPECT_TRUE(bereich.contains(start().frameGeometry()));
  EXPECT_FALSE(breit->frameGeometry().intersects(vorschau())) << "over the preview";
  EXPECT_GE(vorschau().width(), 250);  // the preview stays in view, narrower

  waehlen("A4N");
  QCoreApplication::processEvents();
  EXPECT_FALSE(breit->isVisible());
  EXPECT_TRUE(schmal->isVisible());
}

// The widgets Tab stops at from `from` on, until `until` holds, at most ten.
QStringList tabStops(QWidget& window, const std::function<bool(QWidget*)>& until) {
  QStringList stops;
  for (int i = 0; i < 10; ++i) {
    pressKey(window, Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    if (!now || until(now)) break;
    stops << (now->objectName().isEmpty() ? QString::fromLatin1(now->metaObject()->className())
                                          : now->objectName());
  }
  return stops;
}

// The entries of the Datei menu each have a mnemonic of their own.
TEST_F(Dialogtasten, EveryEntryOfTheDateiMenuHasItsOwnMnemonic) {
  logIn();
  auto* datei = start().findChild<QMenu*>(QStringLiteral("Datei"));
  ASSERT_NE(datei, nullptr);
  QSet<QChar> taken;
  for (QAction* a : datei->actions()) {
    if (a->isSeparator()) continue;
    const qsizetype at = a->text().indexOf(u'&');
    ASSERT_TRUE(at >= 0 && at + 1 < a->text().size()) << a->text().toStdString();
    const QChar letter = a->text().at(at + 1).toLower();
    EXPECT_FALSE(taken.contains(letter)) << a->text().toStdString();
    taken.insert(letter);
  }
  EXPECT_GE(taken.size(), 5);
}

// From the number of copies Tab goes to the preview, which shows that it has the focus (its
// keys turn pages), then to the sign kinds.
TEST_F(Dialogtasten, TabFromKopienReachesTheSignKindsThroughVisibleStopsOnly) {
  logIn();
  activate(start());
  QWidget& vorschau = *start().findChild<QWidget*>(QStringLiteral("VSPrinter1"));
  start().Druckanzahl->setFocus();
  const QImage ohneFokus = vorschau.grab().toImage();
  pressKey(start(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &vorschau);
  EXPECT_NE(vorschau.grab().toImage(), ohneFokus) << "the preview shows no focus";
  const QStringList stops =
      tabStops(start(), [](QWidget* w) { return qobject_cast<QRadioButton*>(w) != nullptr; });
  EXPECT_EQ(stops.join(u',').toStdString(), "");
}

class ArtikelsucheTasten : public SearchTest {};

// From "Gelistet" Tab goes to "Suchen", then to the result list, and from there on.
TEST_F(ArtikelsucheTasten, TabFromGelistetGoesToSuchenAndTheResultList) {
  QStringList stops, withRows;
  modalScript.push_back([&](QWidget& w) {
    auto& f = dynamic_cast<FMArtsu&>(w);
    activate(f);
    f.SGEL->setFocus();
    stops = tabStops(f, [&](QWidget* now) { return now == f.ARTSULI; });
    // With results, the list is one stop: the next Tab leaves it for the first field.
    replaceText(*f.SKBEZ, QStringLiteral("holzschraube"));
    pressKey(f, Qt::Key_Return);
    EXPECT_GT(f.ARTSULI->model()->rowCount(), 1);
    f.SGEL->setFocus();
    withRows = tabStops(f, [&](QWidget* now) { return now == f.SKBEZ; });
    pressKey(f, Qt::Key_Escape);
  });
  ArtikelSuchDialog();
  EXPECT_EQ(stops.join(u',').toStdString(), "BUSuch");
  EXPECT_EQ(withRows.join(u',').toStdString(), "BUSuch,ARTSULI");
}

// The modal article search: Enter in Kurzbezeichnung searches, Esc closes without an article.
TEST_F(ArtikelsucheTasten, EnterInKurzbezeichnungSearchesEscCloses) {
  int treffer = 0;
  modalScript.push_back([&](QWidget& w) {
    auto& f = dynamic_cast<FMArtsu&>(w);
    activate(f);
    replaceText(*f.SKBEZ, QStringLiteral("holzschraube"));
    pressKey(f, Qt::Key_Return);
    treffer = ferrixSu().Trefferanzahl;
    pressKey(f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(ArtikelSuchDialog(), QString());
  EXPECT_GT(treffer, 0);
}

// On a screen as wide as a shop's: the headless platform's own (800 px) leaves no room
// beside the main window. ctest runs this test in a process of its own, before Qt starts.
class Menuefenster : public Dialogtasten {
 protected:
  void SetUp() override {
    if (!QCoreApplication::instance()) {
      bildschirm_ =
          std::filesystem::temp_directory_path() / ("bildschirm-" + std::to_string(::getpid()) + ".json");
      std::ofstream(bildschirm_)
          << R"({"screens": [{"name": "breit", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
      qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QByteArray(bildschirm_.c_str()));
    }
    Dialogtasten::SetUp();
  }
  void TearDown() override {
    Dialogtasten::TearDown();
    if (!bildschirm_.empty()) std::filesystem::remove(bildschirm_);
  }

 private:
  std::filesystem::path bildschirm_;
};

// Each window the menus open, as a person opens it (the menu's key, Down, Enter): beside the
// preview and wholly on the screen; closing it gives the main window back the room it made.
TEST_F(Menuefenster, StandBesideThePreviewAndGiveTheRoomBack) {
  if (QGuiApplication::primaryScreen()->availableGeometry().width() < 1920)
    GTEST_SKIP() << "Qt started before this test with a narrower screen: run it alone, as ctest does";
  FensterImBildschirmHalten();
  TexteGanzZeigen();
  logIn();
  activate(start());
  const QRect bereich = start().screen()->availableGeometry();
  const struct Fall {
    Qt::Key menue;
    int runter;
    const char* titel;
  } faelle[] = {{Qt::Key_D, 2, "Windows Drucker Festlegen"},
                {Qt::Key_D, 3, "Währungsdefinitionen"},
                {Qt::Key_S, 0, "Schriftartendefinition"},
                {Qt::Key_H, 0, "Info zu"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.titel);
    activate(start());
    const QRect vorher = start().frameGeometry();
    pressKey(start(), f.menue, Qt::AltModifier);
    QWidget* menue = QApplication::activePopupWidget();
    ASSERT_NE(menue, nullptr);
    for (int n = 0; n < f.runter; ++n) pressKey(*menue, Qt::Key_Down);
    pressKey(*menue, Qt::Key_Return);
    QCoreApplication::processEvents();  // the main window makes room once the window is up
    QWidget* fenster = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle().startsWith(QString::fromUtf8(f.titel))) fenster = w;
    ASSERT_NE(fenster, nullptr);
    const QWidget& v = *start().Vorschau;
    const QRect vorschau(v.mapToGlobal(QPoint(0, 0)), v.size());
    EXPECT_TRUE(bereich.contains(fenster->frameGeometry())) << "on a screen of " << bereich.width();
    EXPECT_FALSE(fenster->frameGeometry().intersects(vorschau))
        << fenster->frameGeometry().x() << "+" << fenster->frameGeometry().width() << " over the preview at "
        << vorschau.x() << "+" << vorschau.width();
    activate(*fenster);
    pressKey(*fenster, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(start().frameGeometry(), vorher) << "the room back";
  }
}

// A title the window manager would cut and a narrow field with a long text: the window is
// as wide as its title, the field shows its text's start, also after the user left it.
TEST_F(Dialogtasten, TitlesWholeAndFieldsFromTheirStart) {
  TexteGanzZeigen();
  logIn();
  frmDruckerfestlegung& f = offen<frmDruckerfestlegung>([&] { DruckerfestlegungZeigen(&start()); });
  EXPECT_GE(f.width(), kesto::services::qt::titleWidth(f.windowTitle()));

  QLineEdit& feld = *f.Feld("PRTPLA4N");  // the focus is in the first field
  feld.setFixedWidth(60);
  ASSERT_FALSE(feld.hasFocus());
  feld.setText(QStringLiteral("FÜR SEHENSWERTE PREISE."));
  EXPECT_EQ(feld.cursorPosition(), 0);
  feld.setText(feld.text());  // the same text again, as an editor that shows its article anew
  EXPECT_EQ(feld.cursorPosition(), 0);
  feld.setSelection(0, static_cast<int>(feld.text().size()));  // marked by the program: it stays
  EXPECT_EQ(feld.selectedText(), feld.text());
  replaceText(feld, QStringLiteral("Grundpreis 1kg = 0,50 EUR"));
  EXPECT_EQ(feld.cursorPosition(), feld.text().size());  // while typing, where the user types
  pressKey(f, Qt::Key_Tab);
  EXPECT_EQ(feld.cursorPosition(), 0);
}

}  // namespace
}  // namespace vovida::test
