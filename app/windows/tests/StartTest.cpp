/*
 * Drives the program start through FMStart::Form_Load with a real server: the login window
 * (FMPass) is answered by queued scripts, one per showing, and the start then fills the login and
 * start globals, loads the font table, selects the saved sign kind and draws its preview. Further
 * cases use the server helpers that need a logged-in user: parameters, command lines, article
 * records, the idle disconnect, and the German texts put in front of the object library's message
 * boxes. Each scripted answer must be queued before Form_Load, because Form_Load shows the login
 * window modally and only returns once a login succeeds or the program ends.
 */
#include "WindowFixture.h"
#include "UserInput.h"

#include <gmock/gmock.h>

#include <vovida/windows/Anmeldung.h>
#include <vovida/windows/FMPass.h>
#include <vovida/windows/FMServer.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/windows/Splash.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/base/Startglobale.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWindow>

#include <registry/Settings.h>
#include <services/Cursor.h>

#include <algorithm>

namespace vovida::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class StartTest : public WindowTest {
 protected:
  FMStart& start() { return fensterliste().holen<FMStart>(); }
  // Queues one successful DEMO login, then runs the start, which shows the login window and
  // consumes that answer.
  void logIn() {
    scriptLogin(QStringLiteral("DEMO"), QStringLiteral("demo"));
    start().Form_Load();
  }
};

TEST_F(StartTest, StartUpLogsInAndFillsTheGlobals) {
  startServer();
  logIn();
  const KestoapiGlobale& g = kestoapi();
  EXPECT_EQ(g.Benutzerkennung, QStringLiteral("DEMO|Demo Benutzer"));
  EXPECT_EQ(g.Abteilung, QStringLiteral("Verwaltung"));
  EXPECT_EQ(
      start().windowTitle(),
      QStringLiteral("Ferrix Preisplakat              Firma: 1     Filiale: 0     Benutzer: Demo Benutzer"));
  // The start globals come from the server parameters read after the login.
  const Startglobale& sg = startglobale();
  EXPECT_EQ(sg.SchriftNrVon, 3);
  EXPECT_EQ(sg.SchriftNrBis, 67);
  EXPECT_EQ(sg.WaehrungszeichenHW, QStringLiteral("öS"));
  EXPECT_EQ(sg.WaehrungszeichenNW, QStringLiteral("€"));
  EXPECT_EQ(sg.FontHW, QStringLiteral("Kipp"));
  EXPECT_EQ(sg.FontINFO, QStringLiteral("Arial"));
  EXPECT_TRUE(sg.NeuerStil);  // "neu" with a picture folder set
  EXPECT_EQ(sg.Plakatart, QStringLiteral("A4N"));
  EXPECT_TRUE(start().Option(QStringLiteral("A4N"))->isChecked());
  EXPECT_TRUE(start().Grundpreis->isChecked());
  // Every listed sign kind gets an enabled option, whether or not a module is registered for it.
  for (const Schildart& art : kSchildarten)
    EXPECT_TRUE(start().Option(QString::fromUtf8(art.code))->isEnabled()) << art.code;
  // The font table is loaded, slot kinds from the descriptions.
  EXPECT_FALSE(Schriftdefinitionen()(1, 0).isEmpty());
  EXPECT_FALSE(Schriftdefinitionen()(72, 0).isEmpty());
  // Only the login window was shown modally: no server settings window was needed.
  EXPECT_EQ(modalShown, std::vector<std::string>{"FMPass"});
  EXPECT_TRUE(boxTexts().empty());
  // No sign module filled the table in: the preview stays empty.
  EXPECT_EQ(start().VSPrinter1.PageCount(), 0);
  // The splash window is unloaded again by the end of the start.
  EXPECT_FALSE(fensterliste().geladen<Splash>());
}

TEST_F(StartTest, SavedSignKindIsSelectedAndUnknownOneSelectsNothing) {
  startServer();
  kesto::registry::SaveSetting("Vovida", "Einstellungen", "Plakatart", "FRSCHILD");
  logIn();
  EXPECT_EQ(startglobale().Plakatart, QStringLiteral("FRSCHILD"));
  EXPECT_TRUE(start().Option(QStringLiteral("FRSCHILD"))->isChecked());
  // The saved sign kind also sets the preview's printer.
  EXPECT_EQ(start().VSPrinter1.PrinterName(), "Standard");

  // Unloads the windows and resets the start globals so that the second start begins from nothing;
  // otherwise the first run's sign kind would remain.
  fensterliste().alleEntladen();
  startglobaleZuruecksetzen();
  kesto::registry::SaveSetting("Vovida", "Einstellungen", "Plakatart", "XYZ");
  logIn();
  EXPECT_TRUE(startglobale().Plakatart.isEmpty());
}

// Each refused login shows one box and the login window again, so three queued answers make three
// showings and two boxes.
TEST_F(StartTest, WrongPasswordAndInactiveUserAreRefusedUntilALoginSucceeds) {
  startServer();
  scriptLogin(QStringLiteral("DEMO"), QStringLiteral("falsch"));
  scriptLogin(QStringLiteral("ALTMANN"), QStringLiteral("alt"));
  logIn();
  const auto texte = boxTexts();
  ASSERT_EQ(texte.size(), 2u);
  EXPECT_EQ(texte[0], "Passwort Falsch oder Benutzer nicht Aktiv.");
  EXPECT_EQ(texte[1], "Passwort Falsch oder Benutzer nicht Aktiv.");
  // This title ends with a period, unlike the connection boxes below, which the filters there rely
  // on.
  EXPECT_EQ(boxes->shown()[0].title, "Anmeldung an Kesto.");
  EXPECT_EQ(kestoapi().LoginBenutzer, QStringLiteral("DEMO"));
  // The failure flag is cleared once a later attempt succeeds.
  EXPECT_FALSE(kestoapi().LoginFehlgeschlagen);
  EXPECT_EQ(modalShown.size(), 3u);
}

// Closing the login window the ways a window manager and a keyboard offer is "Abbruch".
TEST_F(StartTest, ClosingTheLoginWindowEndsTheProgramAsAbbruchDoes) {
  const std::vector<std::pair<const char*, std::function<void(FMPass&)>>> wege = {
      {"close box or Alt+F4", [](FMPass& pass) { pass.windowHandle()->close(); }},
      {"Escape", [](FMPass& pass) { pressKey(pass, Qt::Key_Escape); }},
  };
  startServer();
  for (const auto& [weg, schliessen] : wege) {
    SCOPED_TRACE(weg);
    // Boxes accumulate over both ways, so each way compares against its own starting count.
    const std::size_t boxenVorher = boxes->shown().size();
    modalShown.clear();
    // The first way ends the program, so each way needs the end state reset and a fresh program
    // recorder to read its exit code from.
    programmendeZuruecksetzen();
    program = std::make_shared<kesto::services::RecordingProgram>();
    kesto::services::setProgramPort(program);
    // A user is typed so that closing the window is not mistaken for an empty login; the lambda
    // holds schliessen by reference, which lives for this iteration only.
    modalScript.push_back([&schliessen](QWidget& fenster) {
      auto& pass = dynamic_cast<FMPass&>(fenster);
      pass.BUSER->setText(QStringLiteral("DEMO"));
      activate(pass);
      schliessen(pass);
    });
    // Should the closed window log in again, the second showing gives up by its button.
    modalScript.push_back([](QWidget& fenster) { dynamic_cast<FMPass&>(fenster).BUAusst_Click(); });
    // Closing ends the program with exit code 0 by throwing ProgramEnded out of Form_Load.
    EXPECT_THROW(start().Form_Load(), kesto::services::ProgramEnded);
    EXPECT_EQ(program->endedWith(), 0);
    EXPECT_EQ(boxes->shown().size(), boxenVorher) << "no \"Passwort Falsch\" for a closed window";
    // One showing only, so the second script stays unused and is cleared below before the next way
    // queues its own.
    EXPECT_EQ(modalShown, std::vector<std::string>{"FMPass"});
    EXPECT_TRUE(kestoapi().Benutzerkennung.isEmpty());
    modalScript.clear();
    fensterliste().alleEntladen();
  }
}

// Anmelden with a box left empty asks for user and password in German and keeps the window,
// without a word to the server; once both are typed the login goes on.
TEST_F(StartTest, LoginWithAnEmptyBoxAsksForUserAndPasswordBeforeAnyServerCall) {
  startServer(false, "");
  struct Fall {
    const char* benutzer;
    const char* passwort;
    bool fokusBenutzer;
  };
  // User, password, focus expected: a user of one space counts as empty, and the focus goes to the
  // first empty box.
  const Fall faelle[] = {{"", "", true}, {"DEMO", "", false}, {"", "demo", true}, {" ", "demo", true}};
  modalScript.push_back([&](QWidget& fenster) {
    auto& pass = dynamic_cast<FMPass&>(fenster);
    // Replaces the box text; for an empty text a Backspace follows, so the emptying also goes
    // through a key.
    const auto eintippen = [](QLineEdit& box, const char* text) {
      replaceText(box, QString::fromLatin1(text));
      if (!*text) pressKey(box, Qt::Key_Backspace);
    };
    for (const Fall& fall : faelle) {
      SCOPED_TRACE(std::string("\"") + fall.benutzer + "\" / \"" + fall.passwort + "\"");
      const std::size_t vorher = boxes->shown().size();
      eintippen(*pass.BUSER, fall.benutzer);
      eintippen(*pass.BPASSWORT, fall.passwort);
      pressKey(pass, Qt::Key_Return);
      // Each refused attempt adds exactly one box.
      ASSERT_EQ(boxes->shown().size(), vorher + 1);
      EXPECT_EQ(boxes->shown().back().text,
                "Bitte geben Sie Ihren Benutzer (WWS Personalcode) und Ihr Passwort ein.");
      EXPECT_EQ(boxes->shown().back().title, "Anmeldung an Kesto.");
      EXPECT_TRUE(pass.isVisible());
      EXPECT_EQ(QApplication::focusWidget(), fall.fokusBenutzer ? pass.BUSER : pass.BPASSWORT);
      // No factory was created, so none of these attempts reached the server.
      EXPECT_EQ(factories, 0);
    }
    // Nothing was saved as the login name by the refused attempts.
    EXPECT_EQ(kesto::registry::GetSetting("Kesto Login", "Login", "Name", "-"), "");
    eintippen(*pass.BUSER, "DEMO");
    eintippen(*pass.BPASSWORT, "demo");
    pressKey(pass, Qt::Key_Return);
  });
  start().Form_Load();
  EXPECT_EQ(kestoapi().Benutzerkennung, QStringLiteral("DEMO|Demo Benutzer"));
  EXPECT_EQ(modalShown, std::vector<std::string>{"FMPass"});
  // The final login adds no box, so the count equals the number of cases.
  EXPECT_EQ(boxes->shown().size(), std::size(faelle));
}

// The unknown user gets an access-error box naming the step; the DEMO answer queued by logIn then
// succeeds on the next showing.
TEST_F(StartTest, UnknownUserIsReportedWithTheStep) {
  startServer();
  scriptLogin(QStringLiteral("NIEMAND"), QStringLiteral("x"));
  logIn();
  ASSERT_FALSE(boxes->shown().empty());
  EXPECT_EQ(boxes->shown()[0].title, "Kesto Zugriffsfehler");
  EXPECT_THAT(boxes->shown()[0].text, HasSubstr("Vorgang: Anmeldung mit nicht existierendem Personalcode."));
  EXPECT_EQ(kestoapi().Benutzerkennung, QStringLiteral("DEMO|Demo Benutzer"));
}

TEST_F(StartTest, ServerDownEndsTheProgramAfterThreeAttempts) {
  // The server refuses connections; the clock must run so the waits between attempts pass.
  startServer(/*abweisen=*/true);
  testClock->running = true;  // the waits between the attempts
  scriptLogin(QStringLiteral("DEMO"), QStringLiteral("demo"));
  EXPECT_THROW(start().Form_Load(), kesto::services::ProgramEnded);
  EXPECT_EQ(program->endedWith(), 0);
  // Three attempts, each with a new factory.
  EXPECT_EQ(factories, 3);
  // The object library reports the refused link in boxes of its own; these are ours.
  std::vector<kesto::services::MessageBoxRequest> anmeldung;
  for (const auto& b : boxes->shown())
    if (b.title == "Anmeldung an Kesto") anmeldung.push_back(b);
  std::vector<std::string> texte;
  for (const auto& b : anmeldung) texte.push_back(b.text);
  ASSERT_EQ(texte.size(), 3u);
  EXPECT_EQ(texte[0],
            "Server nicht erreicht! Bitte überprüfen Sie die Verbindungseinstellungen\r\nNoch 2 "
            "Verbindungsversuche bis zum Abbruch.");
  EXPECT_EQ(texte[1],
            "Server nicht erreicht! Bitte überprüfen Sie die Verbindungseinstellungen\r\nNoch 1 "
            "Verbindungsversuche bis zum Abbruch.");
  EXPECT_EQ(texte[2], "Server nach 3 Versuchen nicht erreichbar!\r\nAbbruch");
  // The retry boxes are plain, and only the final one carries the exclamation icon.
  EXPECT_EQ(anmeldung[0].flags, MB_OK);
  EXPECT_EQ(anmeldung[2].flags, MB_OK | MB_ICONEXCLAMATION);
  // The server settings window opens after the first and second failures, not after the third.
  EXPECT_EQ(modalShown, (std::vector<std::string>{"FMPass", "FMServer", "FMServer"}));
  EXPECT_TRUE(kestoapi().Benutzerkennung.isEmpty());
}

// A connect that fails with an error names its reason in each box of the attempts, in the
// program's words with the library's text as detail; the attempts and the server settings
// between them stay as they are.
TEST_F(StartTest, FailedConnectShowsItsReasonInEachAttempt) {
  startServer();
  // Removing the library makes each factory creation fail with REGDB_E_CLASSNOTREG.
  unregisterLibrary();
  testClock->running = true;  // the waits between the attempts
  scriptLogin(QStringLiteral("DEMO"), QStringLiteral("demo"));
  EXPECT_THROW(start().Form_Load(), kesto::services::ProgramEnded);
  EXPECT_EQ(factories, 3);
  std::vector<std::string> texte;
  for (const auto& b : boxes->shown())
    if (b.title == "Anmeldung an Kesto") texte.push_back(b.text);
  ASSERT_EQ(texte.size(), 3u);
  // The same reason is appended to all three boxes, so the retry wording stays unchanged ahead of
  // it.
  const std::string grund =
      "\r\n\r\nFehler: " + std::to_string(static_cast<std::int32_t>(REGDB_E_CLASSNOTREG)) +
      "\r\nDie Objektbibliothek (KestoObject.Factory) ist auf diesem Rechner nicht eingerichtet. "
      "Bitte das Programm neu einrichten lassen oder den Systemadministrator verständigen.\r\n"
      "Einzelheiten: „cannot create \"KestoObject.Factory\" (0x80040154)“";
  EXPECT_EQ(texte[0],
            "Server nicht erreicht! Bitte überprüfen Sie die Verbindungseinstellungen\r\nNoch 2 "
            "Verbindungsversuche bis zum Abbruch." +
                grund);
  EXPECT_EQ(texte[1],
            "Server nicht erreicht! Bitte überprüfen Sie die Verbindungseinstellungen\r\nNoch 1 "
            "Verbindungsversuche bis zum Abbruch." +
                grund);
  EXPECT_EQ(texte[2], "Server nach 3 Versuchen nicht erreichbar!\r\nAbbruch" + grund);
  EXPECT_EQ(modalShown, (std::vector<std::string>{"FMPass", "FMServer", "FMServer"}));
  EXPECT_TRUE(kestoapi().Benutzerkennung.isEmpty());
}

// A user change from the running program goes through the same login window, fetched from the
// window list and saved with its button.
TEST_F(StartTest, FailedChangeOfUserKeepsThePreviousUser) {
  startServer();
  logIn();
  const QString titel = start().windowTitle();
  start().show();
  FMPass& pass = fensterliste().holen<FMPass>();
  pass.BUSER->setText(QStringLiteral("ALTMANN"));
  pass.BPASSWORT->setText(QStringLiteral("alt"));
  // ALTMANN is refused here as in the start-up test, so globals, title and window stay as before.
  pass.BUSpeich_Click();
  EXPECT_EQ(kestoapi().LoginBenutzer, QStringLiteral("DEMO"));
  EXPECT_EQ(kestoapi().Benutzerkennung, QStringLiteral("DEMO|Demo Benutzer"));
  EXPECT_EQ(start().windowTitle(), titel);
  EXPECT_TRUE(pass.isVisible());
  // The next operation connects again for the previous user.
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")), QStringLiteral("neu"));

  // A successful change replaces the user and the title, and hides the login window.
  pass.BUSER->setText(QStringLiteral("MAIER"));
  pass.BPASSWORT->setText(QStringLiteral("maier"));
  pass.BUSpeich_Click();
  EXPECT_EQ(kestoapi().Benutzerkennung, QStringLiteral("MAIER|Maier Franz"));
  EXPECT_TRUE(start().windowTitle().startsWith(QStringLiteral("Ferrix Korrespondenz              Firma: 1")));
  EXPECT_FALSE(pass.isVisible());
}

// Typing starts in the user code while it is empty, else in the password.
TEST_F(StartTest, LoginWindowTakesTypingWhereTheFirstGapIs) {
  // An empty user code makes typing land in the user box; a filled one sends it to the password.
  for (const char* benutzer : {"", "DEMO"}) {
    SCOPED_TRACE(benutzer);
    FMPass& pass = fensterliste().holen<FMPass>();
    pass.BUSER->setText(QString::fromLatin1(benutzer));
    pass.BPASSWORT->clear();
    activate(pass);
    typeText(pass, QStringLiteral("abc"));
    QLineEdit* erwartet = *benutzer ? pass.BPASSWORT : pass.BUSER;
    EXPECT_EQ(erwartet->text(), QStringLiteral("abc"));
    pass.hide();
    fensterliste().alleEntladen();
  }
}

// The connection stays up for 29999 ms after the last operation and drops at exactly 30000 ms.
TEST_F(StartTest, IdleConnectionDropsThirtySecondsAfterTheLastOperation) {
  startServer();
  logIn();
  ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE"));
  ASSERT_TRUE(connected());
  advanceTime(std::chrono::milliseconds(29999));
  EXPECT_TRUE(connected());
  advanceTime(std::chrono::milliseconds(1));
  EXPECT_FALSE(connected());
  // With the link gone, the server window's Lock timer is disabled as well.
  EXPECT_FALSE(fensterliste().holen<FMServer>().Lock.Enabled());
  // The next operation connects again with a new factory.
  const int vorher = factories;
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")), QStringLiteral("neu"));
  // Reconnecting costs exactly one new factory.
  EXPECT_EQ(factories, vorher + 1);
}

TEST_F(StartTest, ParametersAreReadAndWrittenButNeverCreated) {
  startServer();
  logIn();
  const QString gruppe = QStringLiteral("PLAKAT");
  EXPECT_EQ(ParameterText(gruppe, QStringLiteral("WKZ")), QStringLiteral("öS@X"));
  // With the third argument true the parameter's description is returned instead of its value.
  EXPECT_EQ(ParameterText(gruppe, QStringLiteral("WKZ"), true), QStringLiteral("Währungskennzeichen HW@NW"));

  // A missing parameter yields the given default and one box naming the step.
  const QVariant fehlt = ParameterLesen(gruppe, QStringLiteral("NIXDA"), false, QStringLiteral("vorgabe"));
  EXPECT_EQ(fehlt.toString(), QStringLiteral("vorgabe"));
  ASSERT_EQ(boxes->shown().size(), 1u);
  EXPECT_THAT(boxes->shown()[0].text, HasSubstr("Vorgang: Lese Parameter Gruppe PLAKAT Objekt NIXDA."));
  // Without a default the result is an invalid QVariant.
  EXPECT_FALSE(ParameterLesen(gruppe, QStringLiteral("NIXDA")).isValid());

  ParameterSchreiben(gruppe, QStringLiteral("PLAKAT-H"), QStringLiteral("Größe 12"));
  EXPECT_EQ(ParameterText(gruppe, QStringLiteral("PLAKAT-H")), QStringLiteral("Größe 12"));
  const auto anzahl = boxes->shown().size();
  // Writing an object that does not exist shows a box and creates nothing: reading it back gives
  // the default.
  ParameterSchreiben(gruppe, QStringLiteral("NEU-X"), QStringLiteral("1"));
  ASSERT_EQ(boxes->shown().size(), anzahl + 1);
  EXPECT_THAT(boxes->shown().back().text, HasSubstr("Schreibe Parameter Gruppe PLAKAT Objekt NEU-X"));
  EXPECT_EQ(ParameterLesen(gruppe, QStringLiteral("NEU-X"), false, QStringLiteral("-")).toString(),
            QStringLiteral("-"));
  // No server operation is left open after all these calls, failed ones included.
  EXPECT_EQ(Serverarbeitstiefe(), 0);
}

TEST_F(StartTest, CommandLinesQuoteTheirArgumentsAndSplitTheOutput) {
  startServer();
  logIn();
  // A command that produces no output returns an empty string.
  EXPECT_EQ(ServerAusfuehren(QStringLiteral("D ^%XTT")), QString());
  // A user code that tries to break out of its string is refused as a whole by the server.
  EXPECT_EQ(ServerAusfuehren(QStringLiteral("S FIRMA=1,FIL=0,PERSONAL=") +
                             ServerZeichenkette(QStringLiteral("X\",FIL=9"))),
            QString());
  EXPECT_TRUE(boxTexts().empty());
  QStringList liste;
  // The output is split at the 0xFF character into liste, and the number of parts is returned.
  const int n = ServerAbfrage(QStringLiteral("D ABTNR^FRXCLSU"), QChar(0xFF), liste);
  EXPECT_EQ(n, 8);  // the demo departments, one of them without staff
  EXPECT_EQ(liste[1], QStringLiteral("10`Baustoffe"));
  // An unknown command returns 0 parts and reports the failed call in a box.
  EXPECT_EQ(ServerAbfrage(QStringLiteral("D GIBTESNICHT"), QChar(0xFF), liste), 0);
  EXPECT_THAT(boxTexts().back(), HasSubstr("DBCallD Aufruf von FRX.Windwos Xecute D GIBTESNICHT"));
}

TEST_F(StartTest, ArticleRecordOfADemoArticleAndOfAnUnknownOne) {
  startServer();
  logIn();
  Artikeldaten d;
  ArtikelLesen(QStringLiteral("100021"), Hauptwaehrung(), d);
  EXPECT_EQ(d.Status, Artikelstatus::Ok);
  EXPECT_EQ(d.Bez1, QStringLiteral("Außenputz"));
  EXPECT_EQ(d.Bez2, QStringLiteral("Sack 25 kg"));
  EXPECT_DOUBLE_EQ(d.Verkaufspreis.toDouble(), 12.5);
  EXPECT_EQ(d.Einheit, QStringLiteral("Sack"));
  EXPECT_EQ(d.Grundpreistext, QStringLiteral("25 kg (Grundpreis 1kg = 0,50 EUR)"));
  // The EAN is read as a 13-character string.
  EXPECT_EQ(d.EAN.size(), 13);
  EXPECT_TRUE(boxTexts().empty());

  Artikeldaten ohne;
  // An article without a base price gets an empty base price text.
  ArtikelLesen(QStringLiteral("100006"), Hauptwaehrung(), ohne);
  EXPECT_EQ(ohne.Status, Artikelstatus::Ok);
  EXPECT_EQ(ohne.Grundpreistext, QString());

  Artikeldaten unbekannt;
  unbekannt.Bez1 = QStringLiteral("alt");
  const std::size_t boxenVorher = boxTexts().size();
  // An unknown number sets the status to Fehler and leaves the other fields as they were.
  ArtikelLesen(QStringLiteral("999999"), Hauptwaehrung(), unbekannt);
  EXPECT_EQ(unbekannt.Status, Artikelstatus::Fehler);
  EXPECT_EQ(unbekannt.Bez1, QStringLiteral("alt"));
  ASSERT_EQ(boxTexts().size(), boxenVorher + 1);
  // One sentence for the user; the step and the error, in German, behind the details button.
  EXPECT_EQ(boxTexts().back(),
            "Die Artikelnummer 999999 ist nicht bekannt; bitte die Nummer prüfen oder den "
            "Artikel mit „Suchen“ auswählen.");
  const std::string einzelheiten = boxes->shown().back().details;
  EXPECT_THAT(einzelheiten,
              HasSubstr("Vorgang: Angeforderte Artikelnummer (999999) nicht bekannt!\r\nFehler "));
  EXPECT_THAT(einzelheiten,
              HasSubstr("Das Objekt der Klasse FRX.ArtHaupt1 konnte auf dem Server nicht geöffnet werden."));
  EXPECT_THAT(einzelheiten, Not(HasSubstr("Failure")));
  // The cursor is back to default after the error.
  EXPECT_EQ(kesto::services::cursorShape(), kesto::services::CursorShape::Default);

  Artikeldaten leer;
  leer.Bez1 = QStringLiteral("x");
  const int vorher = factories;
  // Number "0" is not looked up at all: the status becomes Ungelesen, no factory is created and
  // the fields stay.
  ArtikelLesen(QStringLiteral("0"), Hauptwaehrung(), leer);
  EXPECT_EQ(leer.Status, Artikelstatus::Ungelesen);
  EXPECT_EQ(leer.Bez1, QStringLiteral("x"));
  EXPECT_EQ(factories, vorher);
}

TEST_F(StartTest, BoxesOfTheObjectLibraryShowTheProgramsGermanTextWithTheLibrarysAsDetail) {
  // Boxes titled "KestoObject" are retitled and get a German sentence with the library's text as
  // detail; their flags are kept.
  kesto::services::messageBox("Send to Server failed", "KestoObject", MB_ICONSTOP | MB_TASKMODAL);
  kesto::services::messageBox("Class  FRX.Artikel  not released. \n Disconnect will not be performed!",
                              "KestoObject");
  ShellEinrichten();  // a second set-up puts no second front before the boxes
  kesto::services::messageBox("unbekannt", "KestoObject");
  // Boxes with any other title pass through unchanged.
  kesto::services::messageBox("Passwort Falsch", "Anmeldung an Kesto");
  const auto gezeigt = boxes->shown();
  ASSERT_EQ(gezeigt.size(), 4u);
  EXPECT_EQ(gezeigt[0].title, "Kesto Zugriffsfehler");
  EXPECT_EQ(gezeigt[0].text,
            "Die Anfrage konnte nicht an den Server gesendet werden. Bitte prüfen, ob der Server läuft und "
            "erreichbar "
            "ist, und den Vorgang wiederholen.\r\nEinzelheiten: „Send to Server failed“");
  EXPECT_EQ(gezeigt[0].flags, MB_ICONSTOP | MB_TASKMODAL);
  // rfind at position 0 checks only the prefix, since the library's text continues after it.
  EXPECT_EQ(gezeigt[1].text.rfind(
                "Die Klasse FRX.Artikel ist noch in Gebrauch; die Verbindung wird nicht getrennt. "
                "Bitte die offenen Fenster schließen und es noch einmal versuchen.\r\n"
                "Einzelheiten: „Class  FRX.Artikel  not released.",
                0),
            0u);
  // A text with no known match gets the general sentence.
  EXPECT_EQ(
      gezeigt[2].text,
      "Der Server hat den Vorgang nicht ausgeführt. Bitte den Vorgang wiederholen; bleibt der Fehler, den "
      "Systemadministrator verständigen.\r\nEinzelheiten: „unbekannt“");
  EXPECT_EQ(gezeigt[3].title, "Anmeldung an Kesto");
  EXPECT_EQ(gezeigt[3].text, "Passwort Falsch");
}

TEST_F(StartTest, SignKindDrawsItsTestPageOnThePreview) {
  startServer();
  int gezeichnet = 0;
  SchildartDienste dienste;
  dienste.zeichnen = [&](kesto::activex::VSPrinter& p) {
    ++gezeichnet;
    p.StartDoc();
    p.setFontName("Arial");
    p.setFontSize(24);
    p.setCurrentX(kesto::activex::mm(20));
    p.setCurrentY(kesto::activex::mm(30));
    p.Text("Testseite");
    p.NewPage();
    p.DrawLine(kesto::activex::mm(10), kesto::activex::mm(10), kesto::activex::mm(200),
               kesto::activex::mm(10));
    p.EndDoc();
    return Zeichenergebnis{};
  };
  // The sign kind's services are registered before the login, so the start draws the saved kind
  // A4N once.
  SchildartEintragen(QStringLiteral("A4N"), dienste);
  logIn();
  EXPECT_EQ(gezeichnet, 1);
  const auto& vorschau = start().VSPrinter1;
  // NewPage makes two pages, and the preview shows the second.
  ASSERT_EQ(vorschau.PageCount(), 2);
  EXPECT_EQ(vorschau.PreviewPage(), 2);  // the last page is shown
  EXPECT_EQ(vorschau.PaperSize(), 9);
  EXPECT_FALSE(vorschau.pages()[0].ops.empty());

  // An edit restarts the countdown; the redraw follows 500 ms after the last one.
  VorschauTimerNeustart();
  // The first restart would fire at 500 ms; the second, at 400 ms, moves that to 900 ms, so
  // nothing is drawn at 800 ms and one redraw happens at 900 ms.
  advanceTime(std::chrono::milliseconds(400));
  VorschauTimerNeustart();
  advanceTime(std::chrono::milliseconds(400));
  EXPECT_EQ(gezeichnet, 1);
  advanceTime(std::chrono::milliseconds(100));
  EXPECT_EQ(gezeichnet, 2);
  // No further redraw follows without another restart.
  advanceTime(std::chrono::milliseconds(1000));
  EXPECT_EQ(gezeichnet, 2);
}

}  // namespace
}  // namespace vovida::test
