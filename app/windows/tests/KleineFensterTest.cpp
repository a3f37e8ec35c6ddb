// The currency window, the printer assignment, the about window and the progress log.
#include "WindowFixture.h"

#include <gmock/gmock.h>

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/FMArtsu.h>
#include <vovida/windows/Platzierung.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/windows/frmAbout.h>
#include <vovida/windows/frmDruckerfestlegung.h>
#include <vovida/windows/frmProgrammverlauf.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <registry/Registry.h>
#include <registry/Settings.h>
#include <registry/WinReg.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace vovida::test {
namespace {

namespace reg = kesto::registry;

// Fixture for the small windows. Tests that need a session call logIn first; the others take their
// window straight from the window list.
class KleineFensterTest : public WindowTest {
 protected:
  // Starts the test server, logs in with the scripted account and runs the main window's load
  // step. The currency test relies on that load step to have filled the currency window once.
  void logIn() {
    startServer();
    scriptLogin(QStringLiteral("DEMO"), QStringLiteral("demo"));
    fensterliste().holen<FMStart>().Form_Load();
  }
  // Windows that close themselves are only removed once the deferred deletions run. Flushing those
  // deletions here is what lets geladen report false right after a button click.
  static void loeschenNachLaden() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // Reads one printer key from the Vovida/Drucker settings. The "<fehlt>" default tells a key that
  // was never written apart from one saved as an empty string.
  static QString drucker(const char* schluessel) {
    return QString::fromStdString(reg::GetSetting("Vovida", "Drucker", schluessel, "<fehlt>"));
  }
};

TEST_F(KleineFensterTest, CurrencyWindowReadsTheEuroGroupWithADecimalComma) {
  logIn();
  // The start-up filled it once.
  Preisinfo& info = fensterliste().holen<Preisinfo>();
  // These values come from the EURO parameter group on the server, and the factor is shown with a
  // decimal comma.
  EXPECT_EQ(info.WWSHW->text(), QStringLiteral("EUR"));
  EXPECT_EQ(info.Faktor->text(), QStringLiteral("13,7603"));
  EXPECT_EQ(info.ENDDAT->text(), QStringLiteral("31.12.2030"));
  EXPECT_EQ(info.Code->text(), QStringLiteral("ATS"));

  // The factor is written as "1.5" and expected back as "1,5". So PreisinfoZeigen reloads the
  // fields and converts to the comma form on each show, not only at start-up.
  ParameterSchreiben(QStringLiteral("EURO"), QStringLiteral("WWSHW"), QStringLiteral("ATS"));
  ParameterSchreiben(QStringLiteral("EURO"), QStringLiteral("EURFAKT"), QStringLiteral("1.5"));
  PreisinfoZeigen();
  EXPECT_TRUE(info.isVisible());
  EXPECT_EQ(info.WWSHW->text(), QStringLiteral("ATS"));
  EXPECT_EQ(info.Faktor->text(), QStringLiteral("1,5"));

  // The close box only hides it: the others still read what it holds.
  info.close();
  EXPECT_FALSE(info.isVisible());
  ASSERT_TRUE(fensterliste().geladen<Preisinfo>());
  EXPECT_EQ(fensterliste().holen<Preisinfo>().WWSHW->text(), QStringLiteral("ATS"));
  EXPECT_EQ(fensterliste().holen<Preisinfo>().Faktor->text(), QStringLiteral("1,5"));
  // No message box appeared while loading, showing or closing the window.
  EXPECT_TRUE(boxTexts().empty());
}

// Preis_Change takes the price field and the ATS and EUR fields, and WWSHW decides which one it
// may write. Trace: EUR with "1234,5" puts "1.234,50" into the EUR field, and ATS with "12" puts
// "12,-" into the ATS field. An empty or unknown currency, a price that is not a number, or an
// empty price leaves both fields at "alt".
TEST_F(KleineFensterTest, PriceChangeWritesOnlyTheBoxOfTheMainCurrency) {
  struct Fall {
    const char* waehrung;
    const char* preis;
    const char* ats;
    const char* eur;
  };
  const Fall faelle[] = {
      {"EUR", "1234,5", "alt", "1.234,50"}, {"ATS", "12", "12,-", "alt"},   {"", "12", "alt", "alt"},
      {"DEM", "12", "alt", "alt"},          {"EUR", "zwölf", "alt", "alt"}, {"ATS", "", "alt", "alt"},
  };
  // No login is needed here, because only the window's WWSHW text picks the main currency.
  Preisinfo& info = fensterliste().holen<Preisinfo>();
  for (const Fall& f : faelle) {
    // Each case gets fresh fields, so a write from one case cannot carry into the next; "alt"
    // marks a field left untouched.
    QLineEdit preis(QString::fromUtf8(f.preis));
    QLineEdit ats(QStringLiteral("alt"));
    QLineEdit eur(QStringLiteral("alt"));
    info.WWSHW->setText(QString::fromUtf8(f.waehrung));
    info.Preis_Change(preis, ats, eur);
    // The streamed currency and price name the failing case.
    EXPECT_EQ(ats.text(), QString::fromUtf8(f.ats)) << f.waehrung << " " << f.preis;
    EXPECT_EQ(eur.text(), QString::fromUtf8(f.eur)) << f.waehrung << " " << f.preis;
  }
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(KleineFensterTest, PrinterAssignmentWithoutSettingsShowsAndSavesTheServerNames) {
  logIn();
  // Written before the window opens, so the window shows this server name for PRTREGAL. Keys
  // without a server name show "Standard".
  ParameterSchreiben(QStringLiteral("PLAKAT"), QStringLiteral("PRTREGAL"), QStringLiteral("Regaldrucker"));
  DruckerfestlegungZeigen(&fensterliste().holen<FMStart>());
  frmDruckerfestlegung& fenster = fensterliste().holen<frmDruckerfestlegung>();
  EXPECT_TRUE(fenster.isVisible());
  EXPECT_EQ(fenster.windowTitle(), QStringLiteral("Windows Drucker Festlegen"));
  EXPECT_EQ(fenster.Feld("PRTREGAL")->text(), QStringLiteral("Regaldrucker"));
  EXPECT_EQ(fenster.Feld("PRTGARTENS")->text(), QStringLiteral("Standard"));
  // Feld finds a field by its key and returns the same line edit as the object named prtRegal, so
  // the key lookup and the form's object names agree.
  EXPECT_EQ(fenster.Feld("PRTREGAL"), fenster.findChild<QLineEdit*>(QStringLiteral("prtRegal")));

  fenster.Uebernehmen->click();
  loeschenNachLaden();
  EXPECT_FALSE(fensterliste().geladen<frmDruckerfestlegung>());
  // Accepting writes one entry per key of kDruckerschluessel, in that order. Keys that only showed
  // a server default are saved too, as PRTPLA4N's "Standard" shows.
  const auto gespeichert = reg::GetAllSettings("Vovida", "Drucker");
  ASSERT_EQ(gespeichert.size(), kDruckerschluessel.size());
  for (std::size_t i = 0; i < gespeichert.size(); ++i)
    EXPECT_EQ(gespeichert[i].first, kDruckerschluessel[i].schluessel);
  EXPECT_EQ(drucker("PRTREGAL"), QStringLiteral("Regaldrucker"));
  EXPECT_EQ(drucker("PRTPLA4N"), QStringLiteral("Standard"));
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(KleineFensterTest, SavedPrinterIsKeptPerSignKindAndAnEmptyNameHidesTheServers) {
  logIn();
  reg::SaveSetting("Vovida", "Drucker", "PRTPLA3N", "PDF:/tmp/a3.pdf");
  // The window also opens without an owner.
  DruckerfestlegungZeigen(nullptr);
  frmDruckerfestlegung& fenster = fensterliste().holen<frmDruckerfestlegung>();
  EXPECT_EQ(fenster.Feld("PRTPLA3N")->text(), QStringLiteral("PDF:/tmp/a3.pdf"));
  fenster.Feld("PRTPLA4F")->setText(QStringLiteral("PDF:/tmp/a4f.pdf"));
  // A cleared field is saved as an empty string. Next time it stays empty instead of falling back
  // to the server name.
  fenster.Feld("PRTPLA4N")->clear();
  fenster.Uebernehmen_Click();
  loeschenNachLaden();

  // An empty result here, rather than "<fehlt>", shows that the key exists and holds an empty
  // string.
  EXPECT_EQ(drucker("PRTPLA4N"), QString());
  DruckerfestlegungZeigen(nullptr);
  EXPECT_EQ(fensterliste().holen<frmDruckerfestlegung>().Feld("PRTPLA4N")->text(), QString());
  EXPECT_EQ(fensterliste().holen<frmDruckerfestlegung>().Feld("PRTPLA4F")->text(),
            QStringLiteral("PDF:/tmp/a4f.pdf"));

  // The main window picks the printer of the sign kind's key.
  FMStart& start = fensterliste().holen<FMStart>();
  // DruckerWaehlen sets the printer saved under the given key, and an empty saved name gives an
  // empty printer name. PRTREGAL holds what the window saved for it above, which is "Standard".
  start.DruckerWaehlen(8, QStringLiteral("PRTPLA3N"), false);
  EXPECT_EQ(start.VSPrinter1.PrinterName(), "PDF:/tmp/a3.pdf");
  start.DruckerWaehlen(9, QStringLiteral("PRTPLA4F"), false);
  EXPECT_EQ(start.VSPrinter1.PrinterName(), "PDF:/tmp/a4f.pdf");
  start.DruckerWaehlen(9, QStringLiteral("PRTPLA4N"), false);
  EXPECT_EQ(start.VSPrinter1.PrinterName(), "");
  start.DruckerWaehlen(9, QStringLiteral("PRTREGAL"), false);
  EXPECT_EQ(start.VSPrinter1.PrinterName(), "Standard");
}

// Cancelling through ctPush1 discards both edits. The one pre-saved key keeps its value and no
// other key gets written, so the count stays at one.
TEST_F(KleineFensterTest, CancelAfterEditingLeavesTheSettingsAlone) {
  logIn();
  reg::SaveSetting("Vovida", "Drucker", "PRTPERSON", "Etikettendrucker");
  DruckerfestlegungZeigen(nullptr);
  frmDruckerfestlegung& fenster = fensterliste().holen<frmDruckerfestlegung>();
  fenster.Feld("PRTPERSON")->setText(QStringLiteral("anders"));
  fenster.Feld("PRTFLSCH")->setText(QStringLiteral("anders"));
  fenster.ctPush1->click();
  loeschenNachLaden();
  EXPECT_FALSE(fensterliste().geladen<frmDruckerfestlegung>());
  EXPECT_EQ(drucker("PRTPERSON"), QStringLiteral("Etikettendrucker"));
  EXPECT_EQ(reg::GetAllSettings("Vovida", "Drucker").size(), 1u);
}

// After FensterImBildschirmHalten, windows placed partly outside the available area are moved
// inside when shown. The start window is placed 50 px from the right edge and 30 px above the top;
// the search window 200 px left of the left edge and 10 px above the bottom.
TEST_F(KleineFensterTest, WindowsOpenInsideTheAvailableScreenArea) {
  FensterImBildschirmHalten();
  const QRect bereich = QGuiApplication::primaryScreen()->availableGeometry();
  auto& start = fensterliste().holen<FMStart>();  // asks for 1024 x 768
  start.move(bereich.right() - 50, bereich.top() - 30);
  auto& suche = fensterliste().holen<FMArtsu>();
  suche.move(bereich.left() - 200, bereich.bottom() - 10);
  for (QWidget* w : {static_cast<QWidget*>(&start), static_cast<QWidget*>(&suche)}) {
    w->show();
    // The frame geometry is only final once the window is exposed, so the check waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(bereich.contains(w->frameGeometry())) << w->objectName().toStdString();
    w->hide();
  }
}

// Sets the application name the About window uses for its title. TearDown restores the name,
// removes the starter hook, both registry keys and the temp folder, so each test starts from
// nothing.
class AboutTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    name_ = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Vovida"));
  }
  void TearDown() override {
    QCoreApplication::setApplicationName(name_);
    setProgrammstarter(nullptr);
    reg::deleteKey(reg::Hive::LocalMachine, kMsinfo);
    reg::deleteKey(reg::Hive::LocalMachine, kOrt);
    // The error_code overload keeps a missing folder from throwing during teardown.
    std::error_code ec;
    std::filesystem::remove_all(ordner_, ec);
    WindowTest::TearDown();
  }
  // Replaces the program starter with a recorder. Each requested path is appended to gestartet,
  // and the call reports gelingt as its success.
  void starterAufzeichnen(bool gelingt) {
    setProgrammstarter([this, gelingt](const QString& programm) {
      gestartet.push_back(programm);
      return gelingt;
    });
  }
  static constexpr const char* kMsinfo = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
  static constexpr const char* kOrt = "SOFTWARE\\Microsoft\\Shared Tools Location";
  QStringList gestartet;
  QString name_;
  // The process id in the folder name keeps concurrent test runs from sharing one folder.
  std::filesystem::path ordner_ =
      std::filesystem::temp_directory_path() / ("vovida-msinfo-" + std::to_string(::getpid()));
};

TEST_F(AboutTest, LoadShowsTitleAndVersion) {
  const Programmversion alt = programmversion();
  // programmversion is global state, so the old value is kept and put back at the end.
  programmversion() = {2, 3, 0};
  AboutZeigen();
  frmAbout& about = fensterliste().holen<frmAbout>();
  EXPECT_EQ(about.windowTitle(), QStringLiteral("Info zu Vovida"));
  EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Vovida"));
  EXPECT_EQ(about.lblVersion->text(), QStringLiteral("2.3.0"));
  // VersionText joins the three parts with dots and no padding: {1, 0, 12} gives "1.0.12".
  EXPECT_EQ(VersionText({1, 0, 12}), QStringLiteral("1.0.12"));
  // The program has no web or mail address, so the window names none.
  const QRegularExpression adresse(QStringLiteral("@|www|https?:|mailto:|example"));
  for (const QLabel* l : about.findChildren<QLabel*>())
    EXPECT_FALSE(l->text().contains(adresse)) << l->text().toStdString();
  about.cmdOK->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(fensterliste().geladen<frmAbout>());
  programmversion() = alt;
}

TEST_F(AboutTest, KeyValuesAsText) {
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kMsinfo, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  // REG_DWORD values are written as raw four-byte data.
  const unsigned char zehn[] = {0x0A, 0x00, 0x00, 0x00};
  const unsigned char gross[] = {0x78, 0x56, 0x34, 0x12};
  const char pfad[] = "C:\\Programme\\msinfo32.exe";
  ASSERT_EQ(RegSetValueEx(h, "Zehn", 0, REG_DWORD, zehn, 4), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(h, "Gross", 0, REG_DWORD, gross, 4), ERROR_SUCCESS);
  // sizeof includes the terminating NUL, while the expected text ends before it, so the read text
  // must not keep the NUL.
  ASSERT_EQ(RegSetValueEx(h, "PATH", 0, REG_SZ, reinterpret_cast<const unsigned char*>(pfad), sizeof pfad),
            ERROR_SUCCESS);
  RegCloseKey(h);

  struct Fall {
    const char* schluessel;
    const char* wert;
    bool gefunden;
    const char* text;
  };
  const Fall faelle[] = {
      {kMsinfo, "Zehn", true, "10"},
      {kMsinfo, "Gross", true, "305419896"},
      {kMsinfo, "PATH", true, "C:\\Programme\\msinfo32.exe"},
      {kMsinfo, "Fehlt", false, "vorher"},
      {"SOFTWARE\\Gibt es nicht", "PATH", false, "vorher"},
  };
  // Presetting "vorher" shows that a missing value or a missing key returns false and leaves the
  // text unchanged.
  for (const Fall& f : faelle) {
    QString text = QStringLiteral("vorher");
    EXPECT_EQ(
        GetKeyValue(HKEY_LOCAL_MACHINE, QString::fromUtf8(f.schluessel), QString::fromUtf8(f.wert), text),
        f.gefunden)
        << f.wert;
    EXPECT_EQ(text, QString::fromUtf8(f.text)) << f.wert;
  }
}

// StartSysInfo first tries the PATH value under the MSINFO key. Otherwise it tries MSINFO32.EXE in
// the folder from the location key, but only if that file exists. In every other case it shows an
// OK box titled with the application name.
TEST_F(AboutTest, SystemInformationStartsTheRegisteredProgramOrSaysItIsMissing) {
  starterAufzeichnen(true);
  frmAbout& about = fensterliste().holen<frmAbout>();
  about.cmdSysInfo->click();
  // Neither key exists yet, so nothing is started and one box is shown.
  EXPECT_TRUE(gestartet.isEmpty());
  ASSERT_EQ(boxes->shown().size(), 1u);
  EXPECT_EQ(boxes->shown()[0].text, "Systeminformationen sind momentan nicht verfügbar");
  EXPECT_EQ(boxes->shown()[0].title, "Vovida");
  EXPECT_EQ(boxes->shown()[0].flags, static_cast<unsigned>(MB_OK));

  // The folder of the second key counts only when the program is in it.
  std::filesystem::create_directories(ordner_);
  reg::setValue(reg::Hive::LocalMachine, kOrt, "MSINFO", ordner_.string());
  // The folder exists but holds no program, so another box is shown and nothing starts.
  about.StartSysInfo();
  EXPECT_TRUE(gestartet.isEmpty());
  EXPECT_EQ(boxes->shown().size(), 2u);
  // Once the file exists, the starter receives its full path.
  std::ofstream(ordner_ / "MSINFO32.EXE") << "x";
  about.StartSysInfo();
  ASSERT_EQ(gestartet.size(), 1);
  EXPECT_EQ(gestartet[0], QString::fromStdString((ordner_ / "MSINFO32.EXE").string()));

  // A PATH value wins over the folder even though the folder's program still exists, and no box is
  // added.
  reg::setValue(reg::Hive::LocalMachine, kMsinfo, "PATH", "/usr/bin/systeminfo");
  about.StartSysInfo();
  ASSERT_EQ(gestartet.size(), 2);
  EXPECT_EQ(gestartet[1], QStringLiteral("/usr/bin/systeminfo"));
  EXPECT_EQ(boxes->shown().size(), 2u);

  // A program that does not start is reported like a missing one.
  starterAufzeichnen(false);
  // A start that fails shows the same box, bringing the count to three.
  about.StartSysInfo();
  EXPECT_EQ(boxes->shown().size(), 3u);
}

// StatusText inserts a row at the top, and Zeile joins the three columns with ";". With no
// arguments it gives ";;". A third column that itself holds ";" is kept as it is, giving
// "Druck;Seite;a;b".
TEST_F(KleineFensterTest, ProgressLogAddsNewestFirstAndOnlyHidesOnClose) {
  frmProgrammverlauf& log = fensterliste().holen<frmProgrammverlauf>();
  EXPECT_EQ(log.windowTitle(), QStringLiteral("Programmverlauf"));
  log.StatusText();
  EXPECT_EQ(log.Zeile(0), QStringLiteral(";;"));
  log.StatusText(QStringLiteral("Druck"), QStringLiteral("Seite"), QStringLiteral("a;b"));
  EXPECT_EQ(log.Zeile(0), QStringLiteral("Druck;Seite;a;b"));
  EXPECT_EQ(log.Verlauf->topLevelItem(0)->text(0), QStringLiteral("Druck"));
  EXPECT_EQ(log.Verlauf->topLevelItem(0)->text(2), QStringLiteral("a;b"));
  EXPECT_EQ(log.Zeile(1), QStringLiteral(";;"));

  // Closing only hides the log, so it stays loaded and keeps both rows.
  log.show();
  log.close();
  EXPECT_FALSE(log.isVisible());
  ASSERT_TRUE(fensterliste().geladen<frmProgrammverlauf>());
  EXPECT_EQ(log.Verlauf->topLevelItemCount(), 2);

  // One row more than the list keeps: the oldest goes.
  for (int i = 0; i < frmProgrammverlauf::kZeilenGrenze - 1; ++i) log.StatusText(QString::number(i));
  EXPECT_EQ(log.Verlauf->topLevelItemCount(), frmProgrammverlauf::kZeilenGrenze);
  EXPECT_EQ(log.Zeile(0), QStringLiteral("%1;;").arg(frmProgrammverlauf::kZeilenGrenze - 2));
  EXPECT_EQ(log.Zeile(frmProgrammverlauf::kZeilenGrenze - 1), QStringLiteral("Druck;Seite;a;b"));
}

}  // namespace
}  // namespace vovida::test
