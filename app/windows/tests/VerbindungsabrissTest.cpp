// The server process dies while the main window is open: one message, then the connection
// attempts at once, and the menu command goes on against the server the user reaches.
#include "MainWindowFixture.h"

#include "FMServer.h"
#include "Kestoapi.h"
#include "PlakatGlobal.h"
#include "Schildarten.h"
#include "KestoServerProcess.h"
#include "ServerZugriff.h"

#include <QAction>
#include <QPushButton>

#include <registry/Settings.h>
#include <services/Program.h>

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
  dienste.zeichnen = [this] {
    auto& p = start().VSPrinter1;
    p.StartDoc();
    p.Text("Stil: " + ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")).toStdString());
    p.EndDoc();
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
