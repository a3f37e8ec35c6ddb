// The server process dies while the main window is open: one message, then the connection
// attempts at once, and the menu command goes on against the server the user reaches.
#include "MainWindowFixture.h"

#include <vovida/windows/Anmeldung.h>
#include <vovida/artikel/ArtikelLesen.h>
#include <vovida/windows/FMServer.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Schildarten.h>
#include "KestoServerProcess.h"
#include <vovida/base/ServerZugriff.h>
#include "UserInput.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <registry/Settings.h>
#include <services/Program.h>
#include <services/Timers.h>

#include <functional>
#include <memory>

namespace vovida::test {
namespace {

using kesto::testing::KestoServerProcess;

// A real kestoserver process that is killed, as a crash would end it, and the real object
// library: its factory reports the lost link itself.
class VerbindungsabrissTest : public MainWindowTest {
 protected:
  void TearDown() override {
    MainWindowTest::TearDown();
    if (server) {
      EXPECT_EQ(server->terminate(), 0) << server->log();
    }
  }
  // Each start is a new process on new ports; the login settings point at it.
  void startServer(bool = false, const char* benutzer = "DEMO") override {
    server = std::make_unique<KestoServerProcess>();
    kesto::registry::SaveSetting("Kesto Login", "Login", "Server", "127.0.0.1");
    kesto::registry::SaveSetting("Kesto Login", "Login", "Port", std::to_string(server->objectPort()));
    kesto::registry::SaveSetting("Kesto Login", "Login", "Name", benutzer);
  }
  void abreissen() { server->kill(); }
  std::vector<std::string> texteMitTitel(const char* titel, std::size_t ab) const {
    std::vector<std::string> t;
    for (std::size_t i = ab; i < boxes->shown().size(); ++i)
      if (boxes->shown()[i].title == titel) t.push_back(boxes->shown()[i].text);
    return t;
  }

  std::unique_ptr<KestoServerProcess> server;
};

TEST_F(VerbindungsabrissTest, OneMessageThenTheAttemptsAndTheCommandGoesOn) {
  logIn();
  const std::size_t vorher = boxes->shown().size();
  abreissen();
  testClock->running = true;  // the wait between the attempts
  // Between the attempts the user starts the server again and saves its new port.
  modalScript.push_back([this](QWidget& w) {
    EXPECT_EQ(w.objectName().toStdString(), "FMServer");
    startServer();
    w.hide();
  });
  start().findChild<QAction*>(QStringLiteral("mSchriftNeuLesen"))->trigger();

  const auto zugriff = texteMitTitel("Kesto Zugriffsfehler", vorher);
  ASSERT_EQ(zugriff.size(), 1u);
  EXPECT_EQ(
      zugriff[0].rfind(
          "Die Verbindung zum Server ist unterbrochen.\r\n\r\nVorgang: Lese Parameter Gruppe PLAKAT", 0),
      0u)
      << zugriff[0];
  EXPECT_EQ(
      texteMitTitel("Anmeldung an Kesto", vorher),
      std::vector<std::string>{"Server nicht erreicht! Bitte überprüfen Sie die Verbindungseinstellungen\r\n"
                               "Noch 2 Verbindungsversuche bis zum Abbruch."});
  EXPECT_FALSE(program->endedWith());
  EXPECT_TRUE(connected());
  // The next reads reach the new server.
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")), QStringLiteral("neu"));
}

// The link goes while the preview is drawn: the sheet is half drawn under the reconnect
// prompts, and Druck draws it again before anything goes to the printer.
TEST_F(VerbindungsabrissTest, DruckNeverSendsTheSheetHalfDrawnWhileTheLinkWasLost) {
  SchildartDienste dienste;
  dienste.zeichnen = [](kesto::activex::VSPrinter& p) {
    p.StartDoc();
    p.Text("Stil: " + ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")).toStdString());
    p.EndDoc();
    return Zeichenergebnis{};
  };
  SchildartEintragen(QStringLiteral("A4N"), dienste);
  logIn();
  abreissen();
  testClock->running = true;
  modalScript.push_back([this](QWidget& w) {
    startServer();
    w.hide();
  });
  start().Aktualisieren_Click();
  ASSERT_TRUE(connected());
  EXPECT_FALSE(start().VorschauAktuell());
  start().Drucken->click();
  ASSERT_EQ(printer->printed.size(), 1u);
  const auto* text = std::get_if<kesto::activex::TextOp>(&printer->printed[0].ops.at(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Stil: neu");
}

TEST_F(VerbindungsabrissTest, ServerThatStaysAwayEndsTheProgramWithinTheFailedOperation) {
  logIn();
  const std::size_t vorher = boxes->shown().size();
  abreissen();
  testClock->running = true;
  // Even the last operation of a command goes into the attempts, not a later one.
  EXPECT_THROW(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")),
               kesto::services::ProgramEnded);
  EXPECT_EQ(texteMitTitel("Kesto Zugriffsfehler", vorher).size(), 1u) << ::testing::PrintToString(boxTexts());
  EXPECT_EQ(texteMitTitel("Anmeldung an Kesto", vorher).size(), 3u) << ::testing::PrintToString(boxTexts());
  EXPECT_EQ(program->endedWith(), 0);
}

// Acts on each box before it is shown (and answered from the script): the user's actions
// while a question waits.
class VorDemKasten final : public kesto::services::MessageBoxPort {
 public:
  VorDemKasten(std::shared_ptr<kesto::services::MessageBoxPort> dahinter,
               std::function<void(const kesto::services::MessageBoxRequest&)> tun)
      : dahinter_(std::move(dahinter)), tun_(std::move(tun)) {}
  int show(const kesto::services::MessageBoxRequest& r) override {
    tun_(r);
    return dahinter_->show(r);
  }

 private:
  std::shared_ptr<kesto::services::MessageBoxPort> dahinter_;
  std::function<void(const kesto::services::MessageBoxRequest&)> tun_;
};

// The server stops answering (SIGSTOP) and keeps its connections: the waits for it pass on
// the fake clock.
class SchweigenderServerTest : public VerbindungsabrissTest {
 protected:
  void TearDown() override {
    if (server) wiederDa();
    VerbindungsabrissTest::TearDown();
    kesto::services::setServerAnswerWait(std::chrono::milliseconds(0));
  }
  void schweigen() {
    server->pause();
    testClock->serverSilent = true;
  }
  void wiederDa() {
    testClock->serverSilent = false;
    server->resume();
  }
  void vorDemKasten(std::function<void(const kesto::services::MessageBoxRequest&)> tun) {
    kesto::services::setMessageBoxPort(
        std::make_shared<VorDemKasten>(kesto::services::messageBoxPort(), std::move(tun)));
  }
  std::vector<kesto::services::MessageBoxRequest> kaestenAb(std::size_t ab) const {
    const auto alle = boxes->shown();
    return {alle.begin() + static_cast<std::ptrdiff_t>(ab), alle.end()};
  }
};

// The question comes after the answer wait, in German, again after each further wait; once
// the server is back, waiting on brings the article.
TEST_F(SchweigenderServerTest, TheUserIsAskedEachAnswerWaitAndWaitingOnBringsTheArticle) {
  logIn();
  const std::size_t vorher = boxes->shown().size();
  schweigen();
  const auto beginn = testClock->now();
  std::vector<std::chrono::milliseconds> gefragt;
  vorDemKasten([&](const kesto::services::MessageBoxRequest& r) {
    if (r.title != "KestoObject") return;
    gefragt.push_back(testClock->now() - beginn);
    if (gefragt.size() == 2) wiederDa();
  });
  boxes->answer(IDRETRY);
  boxes->answer(IDRETRY);
  Artikeldaten d;
  ArtikelLesen(QStringLiteral("100008"), Hauptwaehrung(), d);
  EXPECT_EQ(d.Status, Artikelstatus::Ok);
  EXPECT_FALSE(d.Bez1.isEmpty());
  EXPECT_EQ(gefragt,
            (std::vector<std::chrono::milliseconds>{std::chrono::seconds(5), std::chrono::seconds(10)}));
  const auto kaesten = kaestenAb(vorher);
  ASSERT_EQ(kaesten.size(), 2u) << ::testing::PrintToString(boxTexts());
  for (const auto& [kasten, sekunden] : {std::pair{kaesten[0], "5"}, std::pair{kaesten[1], "10"}}) {
    EXPECT_EQ(kasten.title, "Kesto Zugriffsfehler");
    EXPECT_EQ(kasten.text.rfind(std::string("Der Server antwortet seit ") + sekunden + " Sekunden nicht.", 0),
              0u)
        << kasten.text;
    EXPECT_EQ(kasten.flags & MB_TYPEMASK, MB_RETRYCANCEL);
  }
  EXPECT_FALSE(program->endedWith());
  EXPECT_TRUE(connected());
}

// The answer wait is set in the server settings. Giving up ends the operation with one
// German message, never the connection attempts; until the server answered what was given
// up, operations fail at once without sending; then the program works on as before.
TEST_F(SchweigenderServerTest, GivingUpKeepsTheProgramAndTheNextOperationsWorkOnceTheServerIsBack) {
  logIn();
  FMServer& einstellungen = fensterliste().holen<FMServer>();
  boxes->answer(IDYES);  // "Änderungen erlauben?"
  einstellungen.BUEdit->click();
  einstellungen.BANTWORTZEIT->setText(QStringLiteral("3"));
  boxes->answer(IDYES);  // "Änderungen sichern?"
  einstellungen.BUEdit->click();
  EXPECT_EQ(kesto::registry::GetSetting("Kesto Login", "Login", "Antwortzeit", ""), "3");
  EXPECT_EQ(kesto::services::serverAnswerWait(), std::chrono::seconds(3));
  // Saving dropped the connection; the next operation makes a new one.
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")), QStringLiteral("neu"));

  const std::size_t vorher = boxes->shown().size();
  schweigen();
  boxes->answer(IDCANCEL);
  const auto beginn = testClock->now();
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")), QString());
  EXPECT_EQ(testClock->now() - beginn, std::chrono::seconds(3));
  auto kaesten = kaestenAb(vorher);
  ASSERT_EQ(kaesten.size(), 2u) << ::testing::PrintToString(boxTexts());
  EXPECT_EQ(kaesten[0].text.rfind("Der Server antwortet seit 3 Sekunden nicht.", 0), 0u) << kaesten[0].text;
  EXPECT_EQ(kaesten[1].title, "Kesto Zugriffsfehler");
  EXPECT_EQ(
      kaesten[1].text.rfind("Vorgang: Lese Parameter Gruppe PLAKAT Objekt STYLE.\r\n\r\nFehler: 9991\r\n"
                            "Der Server hat nicht innerhalb von 3 Sekunden geantwortet; der Vorgang wurde "
                            "abgebrochen.",
                            0),
      0u)
      << kaesten[1].text;
  EXPECT_FALSE(program->endedWith());
  EXPECT_TRUE(connected());
  // The same event's further operations (a preview reads many values) say it no more.
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FONT_HW")), QString());
  EXPECT_EQ(kaestenAb(vorher).size(), 2u);

  // The user's next action: nothing is sent behind the request given up; no question, no
  // wait, and it says so once.
  Ereignis([] { ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")); });
  Ereignis([] { ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")); });
  kaesten = kaestenAb(vorher);
  ASSERT_EQ(kaesten.size(), 4u) << ::testing::PrintToString(boxTexts());
  for (const std::size_t i : {2u, 3u})
    EXPECT_NE(kaesten[i].text.find("Der Server hat einen abgebrochenen Vorgang noch nicht beantwortet"),
              std::string::npos)
        << kaesten[i].text;
  EXPECT_EQ(testClock->now() - beginn, std::chrono::seconds(3));

  wiederDa();
  ASSERT_TRUE(kesto::testing::waitUntil([] {
    return ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")) == QStringLiteral("neu");
  }));
  for (const auto& kasten : kaestenAb(vorher)) EXPECT_NE(kasten.title, "Anmeldung an Kesto") << kasten.text;
  EXPECT_TRUE(connected());
}

// After the user gave up with the server still stopped, the preview's countdown keeps
// reading: it shows no box (no run of them), the sheet it draws is not the one Druck prints,
// the user's next action is told once, and the one after the server is back works.
TEST_F(SchweigenderServerTest, AfterGivingUpTheCountdownIsQuietAndTheNextActionRecovers) {
  int zeichnungen = 0;
  SchildartDienste dienste;
  dienste.zeichnen = [&zeichnungen](kesto::activex::VSPrinter& p) {
    ++zeichnungen;
    p.StartDoc();
    p.Text("Stil: " + ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")).toStdString());
    p.Text("Schrift: " + ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FONT_HW")).toStdString());
    p.EndDoc();
    return Zeichenergebnis{};
  };
  SchildartEintragen(QStringLiteral("A4N"), dienste);
  logIn();
  kesto::services::setServerAnswerWait(std::chrono::seconds(5));
  const std::size_t vorher = boxes->shown().size();
  schweigen();
  boxes->answer(IDCANCEL);
  activate(start());
  click(*start().Aktualisieren);
  // The question and the answer to "Abbrechen".
  ASSERT_EQ(kaestenAb(vorher).size(), 2u) << ::testing::PrintToString(boxTexts());
  EXPECT_FALSE(start().VorschauAktuell());

  // Whatever starts the countdown again (an editor's box set, the paper changed), its tick
  // reads on.
  const auto countdown = [this](int mal) {
    for (int i = 0; i < mal; ++i) {
      VorschauTimerNeustart();
      advanceTime(std::chrono::milliseconds(600));
    }
  };
  const int gezeichnet = zeichnungen;
  countdown(6);
  EXPECT_GT(zeichnungen, gezeichnet);  // the countdown drew again
  EXPECT_EQ(kaestenAb(vorher).size(), 2u) << ::testing::PrintToString(boxTexts());
  EXPECT_FALSE(start().VorschauAktuell());

  // The user's next action: told once that nothing could be sent; Druck prints nothing.
  const std::size_t gedruckt = printer->printed.size();
  click(*start().Drucken);
  EXPECT_EQ(printer->printed.size(), gedruckt);
  const auto kaesten = kaestenAb(vorher);
  ASSERT_GE(kaesten.size(), 3u) << ::testing::PrintToString(boxTexts());
  EXPECT_NE(kaesten[2].text.find("Der Server hat einen abgebrochenen Vorgang noch nicht beantwortet"),
            std::string::npos)
      << kaesten[2].text;
  countdown(3);
  EXPECT_EQ(kaestenAb(vorher).size(), kaesten.size()) << ::testing::PrintToString(boxTexts());

  wiederDa();
  // The late answer comes and is dropped; then the user's Druck prints the whole sheet.
  ASSERT_TRUE(kesto::testing::waitUntil([this] {
    click(*start().Aktualisieren);
    return start().VorschauAktuell();
  }));
  click(*start().Drucken);
  ASSERT_EQ(printer->printed.size(), gedruckt + 1);
  const auto* text = std::get_if<kesto::activex::TextOp>(&printer->printed.back().ops.at(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Stil: neu");
  EXPECT_FALSE(program->endedWith());
  EXPECT_TRUE(connected());
}

// Connecting anew to a stopped server (after the idle disconnect let go of the link): the
// server takes the connection but does not answer it; nobody is asked, the attempt ends
// after the answer wait with the attempts' German message, and the attempt after the
// server went on connects and the operation goes on.
TEST_F(SchweigenderServerTest, ReconnectingToAStoppedServerAsksNothingAndEndsTheAttemptWithinTheWait) {
  logIn();
  kesto::services::setServerAnswerWait(std::chrono::seconds(5));
  advanceTime(std::chrono::milliseconds(31000));  // the idle disconnect
  ASSERT_FALSE(connected());
  const std::size_t vorher = boxes->shown().size();
  schweigen();
  std::chrono::milliseconds gewartet{0};
  const auto beginn = testClock->now();
  modalScript.push_back([&](QWidget& w) {
    gewartet = testClock->now() - beginn;
    wiederDa();
    w.hide();
  });
  testClock->running = true;  // the wait between the attempts
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")), QStringLiteral("neu"));
  testClock->running = false;
  const auto kaesten = kaestenAb(vorher);
  ASSERT_EQ(kaesten.size(), 1u) << ::testing::PrintToString(boxTexts());
  EXPECT_EQ(kaesten[0].title, "Anmeldung an Kesto");
  EXPECT_EQ(kaesten[0].text.rfind("Server nicht erreicht!", 0), 0u) << kaesten[0].text;
  EXPECT_GE(gewartet, std::chrono::seconds(5));
  EXPECT_LT(gewartet, std::chrono::seconds(8));  // the clock runs on a little for each reading
  EXPECT_FALSE(program->endedWith());
  EXPECT_TRUE(connected());
}

// A value for the answer wait that is no whole number of seconds from 1 to 600 is refused
// with a German message; nothing is saved, and the box keeps what was typed.
TEST_F(SchweigenderServerTest, AnAnswerWaitThatIsNoNumberOfSecondsIsRefused) {
  logIn();
  FMServer& einstellungen = fensterliste().holen<FMServer>();
  const std::string gespeichert = kesto::registry::GetSetting("Kesto Login", "Login", "Antwortzeit", "");
  boxes->answer(IDYES);
  einstellungen.BUEdit->click();
  for (const char* falsch : {"0", "601", "drei", ""}) {
    einstellungen.BANTWORTZEIT->setText(QString::fromUtf8(falsch));
    const std::size_t vorher = boxes->shown().size();
    einstellungen.BUEdit->click();
    const auto kaesten = kaestenAb(vorher);
    ASSERT_EQ(kaesten.size(), 1u) << falsch;
    EXPECT_EQ(kaesten[0].text, kAntwortzeitFehler);
    EXPECT_TRUE(einstellungen.BUEdit->isChecked()) << falsch;
    EXPECT_TRUE(einstellungen.BANTWORTZEIT->isEnabled()) << falsch;
    EXPECT_EQ(einstellungen.BANTWORTZEIT->text(), QString::fromUtf8(falsch));
  }
  EXPECT_EQ(kesto::registry::GetSetting("Kesto Login", "Login", "Antwortzeit", ""), gespeichert);
  EXPECT_EQ(kesto::services::serverAnswerWait(), std::chrono::seconds(5));
}

// The server goes while the user does nothing: the idle disconnect 30 s later ignores
// what fails and shows no box; the link is down afterwards.
TEST_F(MainWindowTest, TheIdleDisconnectAfterTheServerWentShowsNoBox) {
  logIn();
  const std::size_t vorher = boxes->shown().size();
  stopServer();
  advanceTime(std::chrono::milliseconds(31000));
  EXPECT_EQ(boxTexts().size(), vorher) << boxTexts().back();
  EXPECT_FALSE(connected());
}

// The server is down when an article is asked for, right after it went and after the idle
// disconnect: the messages say that the server is not reached, never that the article is
// unknown, and the library's words come only quoted.
class ArtikelOhneServer : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ArtikelOhneServer, IsNotCalledUnknown) {
  logIn();
  stopServer();
  if (GetParam()) advanceTime(std::chrono::milliseconds(31000));  // the idle disconnect
  testClock->running = true;                                      // the waits between the attempts
  for (int i = 0; i < 3; ++i) modalScript.push_back([](QWidget& w) { w.hide(); });
  const std::size_t vorher = boxes->shown().size();
  Artikeldaten d;
  try {
    ArtikelLesen(QStringLiteral("100008"), Hauptwaehrung(), d);
  } catch (const kesto::services::ProgramEnded&) {}
  const std::vector<std::string> texte = boxTexts();
  ASSERT_GT(texte.size(), vorher);
  bool erreichbarGesagt = false;
  for (std::size_t i = vorher; i < texte.size(); ++i) {
    const std::string& t = texte[i];
    EXPECT_EQ(t.find("nicht bekannt"), std::string::npos) << t;
    for (const char* englisch : {"Failure", "Send to Server", "not connected"}) {
      if (const auto at = t.find(englisch); at != std::string::npos) {
        EXPECT_TRUE(at >= 3 && t.compare(at - 3, 3, "„") == 0) << t;
      }
    }
    if (t.find("nicht erreich") != std::string::npos) erreichbarGesagt = true;
  }
  EXPECT_TRUE(erreichbarGesagt);
}

INSTANTIATE_TEST_SUITE_P(Leerlauf, ArtikelOhneServer, ::testing::Bool());

}  // namespace
}  // namespace vovida::test
