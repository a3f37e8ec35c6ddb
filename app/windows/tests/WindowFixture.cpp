/*
 * Implements the WindowTest fixture and its fake clock. SetUp replaces the program's message
 * boxes, program end, timers and cursor with test ports driven by TestClock. It also resets global
 * state and settings, registers the object library and routes each modal window through
 * modalScript; TearDown disconnects and clears these again. startServer runs an in-process object
 * server on a fresh temporary folder with seeded demo data and writes the login settings that
 * point at it. ServerausfallDurchspielen plays a server crash or stop against the running test and
 * returns a German list of failed checks, empty when all held.
 */
#include "WindowFixture.h"

#include <vovida/windows/Anmeldung.h>
#include <vovida/windows/FMPass.h>
#include <vovida/windows/FMServer.h>
#include <vovida/windows/FMStart.h>
#include <vovida/base/Fehlertexte.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/base/Startglobale.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include <QtTestApplication.h>
#include <TestServer.h>
#include <WaitUntil.h>
#include <automation/Activation.h>
#include <commands/Catalog.h>
#include <demo/Seed.h>
#include <objproto/Server.h>
#include <registry/Settings.h>
#include <services/Cursor.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <ostream>

namespace vovida::test {

// Each read of a running clock moves it on by 10 ms, so code that loops until a deadline reaches
// it without real time: three reads advance it 30 ms.
std::chrono::milliseconds TestClock::now() const {
  if (running) now_ += std::chrono::milliseconds(10);
  return now_;
}

void TestClock::advance(std::chrono::milliseconds um) { now_ += um; }

// While the server answers, this waits up to a real minute and ignores most. While it is silent,
// it only polls: if nothing is ready, the whole wait is charged to the fake clock and -1 is
// returned, so a 5 s answer wait costs 5 s of test time and no real time.
int TestClock::waitReadable(int fd, std::chrono::milliseconds most) const {
  if (!serverSilent) return Clock::waitReadable(fd, std::chrono::minutes(1));
  const int bereit = Clock::waitReadable(fd, std::chrono::milliseconds(0));
  if (bereit >= 0) return bereit;
  now_ += most;
  return -1;
}

struct WindowTest::Server {
  std::filesystem::path ordner;
  std::unique_ptr<kesto::server::objproto::ObjectServer> server;
  // In its place once a test lets the server fail.
  std::unique_ptr<kesto::testing::TestServer> prozess;
  // The in-process server is stopped and the process dropped before their data folder is removed;
  // the error_code form of remove_all does not throw when removal fails.
  ~Server() {
    if (server) server->stop();
    prozess.reset();
    std::error_code ec;
    std::filesystem::remove_all(ordner, ec);
  }
};

namespace {

// Set at the end of SetUp and cleared first in TearDown; the static ServerausfallDurchspielen
// reaches the running fixture only through this pointer.
WindowTest* laufenderTest = nullptr;

// DllRegisterServer or DllUnregisterServer of the object library.
void callLibrary(const char* eintrag) {
  void* h = dlopen(KESTO_OBJECT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  auto aufruf = reinterpret_cast<DllRegisterServerFn>(dlsym(h, eintrag));
  ASSERT_NE(aufruf, nullptr) << eintrag;
  // These ASSERTs end only callLibrary, not the test, because a fatal gtest assertion returns from
  // the function it is in.
  ASSERT_EQ(aufruf(), S_OK) << eintrag;
}

void registerLibrary() { callLibrary("DllRegisterServer"); }

}  // namespace

void WindowTest::unregisterLibrary() { callLibrary("DllUnregisterServer"); }

void WindowTest::SetUp() {
  kesto::testing::ensureQtTestApplication();

  boxes = std::make_shared<kesto::services::ScriptedMessageBox>();
  kesto::services::setMessageBoxPort(boxes);
  program = std::make_shared<kesto::services::RecordingProgram>();
  kesto::services::setProgramPort(program);
  testClock = std::make_shared<TestClock>();
  kesto::services::setTimerService(std::make_shared<kesto::services::TimerService>(testClock));
  kesto::services::setCursorPort(nullptr);
  // Both settings trees are emptied, so a login reads only what startServer writes.
  kesto::registry::DeleteSetting("Kesto Login");
  kesto::registry::DeleteSetting("Vovida");

  kestoapiZuruecksetzen();
  startglobaleZuruecksetzen();
  Schriftdefinitionen().leeren();
  SchildartenLeeren();
  programmendeZuruecksetzen();
  ShellEinrichten();
  setFabrikErzeuger([this] {
    ++factories;
    return kesto::automation::Dispatch::create("KestoObject.Factory");
  });
  setModalAnzeige([this](QWidget& fenster) {
    modalShown.push_back(fenster.objectName().toStdString());
    if (modalScript.empty()) {
      fenster.hide();
      return;
    }
    // The step is copied and removed before it runs, so a modal window opened from inside the step
    // takes the next entry instead of this one.
    auto schritt = modalScript.front();
    modalScript.erase(modalScript.begin());
    schritt(fenster);
  });
  registerLibrary();
  laufenderTest = this;
}

void WindowTest::TearDown() {
  laufenderTest = nullptr;
  // The connection goes before the API state is reset and the windows are unloaded; the
  // DeferredDelete pass destroys widgets scheduled with deleteLater while the ports are still set.
  ServerTrennen();
  kestoapiZuruecksetzen();
  fensterliste().alleEntladen();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  setModalAnzeige(nullptr);
  server_.reset();
  kesto::services::setTimerService(nullptr);
  kesto::services::setMessageBoxPort(nullptr);
  kesto::services::setProgramPort(nullptr);
  kesto::services::setServerAnswerWait(std::chrono::milliseconds(0));  // the login sets it
}

void WindowTest::startServer(bool refuse, const char* user) {
  // The process id and a counter give each start its own folder, also when several test processes
  // run at once.
  static std::atomic<int> zaehler{0};
  server_ = std::make_shared<Server>();
  server_->ordner = std::filesystem::temp_directory_path() /
                    ("vovida-" + std::to_string(::getpid()) + "-" + std::to_string(zaehler++));
  // The demo pictures ("FIRMENLOGO") beside the data, as the server's --demo-files does.
  kesto::server::demo::SeedOptions saat;
  saat.demoFolder = (server_->ordner / "demo").string();
  saat.today = "2024-03-15";  // the promotion days do not follow the real date
  kesto::server::demo::prepareDataFolder(server_->ordner / "daten", true, saat);
  kesto::server::objproto::ServerOptions optionen;
  // Port 0 lets the system pick a free port; port() reads it back for the login setting.
  optionen.port = 0;
  optionen.dataFolder = server_->ordner / "daten";
  optionen.refuseConnections = refuse;
  server_->server = std::make_unique<kesto::server::objproto::ObjectServer>(
      optionen, kesto::server::commands::serverCatalog());
  server_->server->start();
  kesto::registry::SaveSetting("Kesto Login", "Login", "Server", "127.0.0.1");
  kesto::registry::SaveSetting("Kesto Login", "Login", "Port", std::to_string(server_->server->port()));
  kesto::registry::SaveSetting("Kesto Login", "Login", "Name", user);
}

void WindowTest::stopServer() {
  if (server_ && server_->server) server_->server->stop();
}

void WindowTest::scriptLogin(const QString& user, const QString& password) {
  modalScript.push_back([user, password](QWidget& fenster) {
    // The step expects the login window; any other window here makes dynamic_cast throw
    // std::bad_cast.
    auto& pass = dynamic_cast<FMPass&>(fenster);
    pass.BUSER->setText(user);
    pass.BPASSWORT->setText(password);
    pass.BUSpeich_Click();
  });
}

std::vector<std::string> WindowTest::boxTexts() const {
  std::vector<std::string> texte;
  for (const auto& b : boxes->shown()) texte.push_back(b.text);
  return texte;
}

// Moving the clock alone fires nothing; runDue then runs each timer that is now due, for example
// the idle disconnect after 31000 ms.
void WindowTest::advanceTime(std::chrono::milliseconds um) {
  testClock->advance(um);
  kesto::services::timers().runDue();
}

bool WindowTest::connected() const {
  const auto& fabrik = kestoapi().FactoryObjekt;
  // Without a factory object there is no connection; otherwise the factory's dispatch member 10
  // gives the answer.
  if (!fabrik) return false;
  return fabrik.invoke(10, DISPATCH_METHOD, {}).toBool();
}

}  // namespace vovida::test

namespace vovida::test {

std::ostream& operator<<(std::ostream& os, Serverausfall ausfall) {
  return os << (ausfall == Serverausfall::Angehalten ? "Server angehalten (SIGSTOP), dann fortgesetzt"
                                                     : "Server beendet (SIGKILL) und neu gestartet");
}

namespace {

// Every box while the server fails: recorded with the clock's time, the question given up.
class Ausfallkaesten final : public kesto::services::MessageBoxPort {
 public:
  explicit Ausfallkaesten(const TestClock& uhr) : uhr_(uhr) {}
  // Answers each retry/cancel question with cancel, each yes/no with no and the rest with OK, and
  // stores each box with the time it came; reading the clock moves it on by 10 ms while it runs.
  int show(const kesto::services::MessageBoxRequest& r) override {
    gezeigt.push_back(r);
    zeiten.push_back(uhr_.now());
    switch (r.flags & MB_TYPEMASK) {
      case MB_RETRYCANCEL:
        return IDCANCEL;
      case MB_YESNO:
        return IDNO;
      default:
        return IDOK;
    }
  }
  std::vector<kesto::services::MessageBoxRequest> gezeigt;
  std::vector<std::chrono::milliseconds> zeiten;

 private:
  const TestClock& uhr_;
};

bool beginntMit(const std::string& text, const char* anfang) { return text.rfind(anfang, 0) == 0; }

// The user enters the new server's port where a login reads it: the stored setting and the
// server settings window's box, which the next login saves again.
void neuenPortEintragen(std::uint16_t port) {
  kesto::registry::SaveSetting("Kesto Login", "Login", "Port", std::to_string(port));
  // Only a loaded settings window is updated; holen is not called otherwise, so no window is
  // created here.
  if (fensterliste().geladen<FMServer>())
    fensterliste().holen<FMServer>().BPORT->setText(QString::number(port));
}

}  // namespace

std::string WindowTest::ServerausfallDurchspielen(Serverausfall ausfall) {
  // Returns a reason instead of failing when called outside a test or before startServer.
  if (!laufenderTest || !laufenderTest->server_) return "kein Server";
  WindowTest& t = *laufenderTest;
  Server& server = *t.server_;
  // The program's boxes go to a recorder, with the library's texts in German as ever.
  const auto vorher = kesto::services::messageBoxPort();
  auto kaesten = std::make_shared<Ausfallkaesten>(*t.testClock);
  kesto::services::setMessageBoxPort(kaesten);
  BibliotheksmeldungenEindeutschen();
  const std::size_t modalVorher = t.modalScript.size();
  // Zurueck resets the clock flags, drops the script steps added here that were never used, and
  // puts back the earlier box port on every return path.
  struct Zurueck {
    WindowTest& t;
    std::shared_ptr<kesto::services::MessageBoxPort> port;
    std::size_t modal;
    ~Zurueck() {
      t.testClock->running = false;
      t.testClock->serverSilent = false;
      if (t.modalScript.size() > modal) t.modalScript.resize(modal);
      kesto::services::setMessageBoxPort(port);
    }
  } zurueck{t, vorher, modalVorher};
  const auto zeigeNeu = [&server](QWidget& fenster) {
    server.prozess->restart();
    neuenPortEintragen(server.prozess->objectPort());
    fenster.hide();
  };

  // Only the first call swaps the in-process server for a separate process on the same data; later
  // calls reuse that process. The boxes from this reconnect are cleared, so the checks below see
  // only the failure.
  if (!server.prozess) {
    // The in-process server goes as a crash ends it; a process on its data takes its place,
    // and the program reconnects to it (the first attempt still has the old address).
    if (server.server) server.server->stop();
    server.prozess = std::make_unique<kesto::testing::TestServer>(server.ordner / "daten");
    neuenPortEintragen(server.prozess->objectPort());
    t.testClock->running = true;
    ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE"));
    t.testClock->running = false;
    if (!t.connected()) return "nicht mit dem Serverprozess verbunden";
    kaesten->gezeigt.clear();
    kaesten->zeiten.clear();
  }

  auto& start = fensterliste().holen<FMStart>();
  auto* neuLesen = start.findChild<QAction*>(QStringLiteral("mSchriftNeuLesen"));
  if (!neuLesen) return "kein Menüpunkt Schriften neu einlesen";
  // The answer wait is read before the failure, so the question's time can be checked against it.
  const auto warten = kesto::services::serverAnswerWait();
  const auto beginn = t.testClock->now();
  if (ausfall == Serverausfall::Angehalten) {
    server.prozess->stop();
    t.testClock->serverSilent = true;
  } else {
    // zeigeNeu goes to the front of the script, so the first modal window during the attempts
    // restarts the process, whatever steps the test has queued.
    server.prozess->kill();
    // Between the attempts the user starts the server again and saves its new port.
    t.modalScript.insert(t.modalScript.begin(), zeigeNeu);
    t.testClock->running = true;  // the waits between the attempts
  }
  neuLesen->trigger();
  t.testClock->running = false;

  std::string fehler;
  const auto& k = kaesten->gezeigt;
  const auto alle = [&] {
    std::string s;
    for (const auto& r : k) s += "\n  [" + r.title + "] " + r.text;
    return s;
  };
  if (t.program->endedWith()) fehler += "das Programm endete; ";
  if (ausfall == Serverausfall::Angehalten) {
    // The question once, after the answer wait, then the answer to giving up: nothing else.
    const std::string sekunden = std::to_string(warten.count() / 1000);
    if (k.size() != 2) {
      fehler += std::to_string(k.size()) + " Kästen statt 2; ";
    } else {
      if (!beginntMit(k[0].text, ("Der Server antwortet seit " + sekunden + " Sekunden nicht.").c_str()) ||
          (k[0].flags & MB_TYPEMASK) != MB_RETRYCANCEL)
        fehler += "keine Frage nach der Antwortzeit; ";
      // The clock does not run in this case, so only the silent waits move it, and the question
      // must come exactly one answer wait after beginn.
      if (kaesten->zeiten[0] - beginn != warten) fehler += "die Frage kam nicht nach der Antwortzeit; ";
      if (k[1].text.find("nicht innerhalb von " + sekunden + " Sekunden geantwortet") == std::string::npos)
        fehler += "das Aufgeben nicht gesagt; ";
    }
    server.prozess->resume();
    t.testClock->serverSilent = false;
    // The late answer comes and is dropped; the next operation reaches the server again.
    if (!kesto::testing::waitUntil(
            [] { return !ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE")).isEmpty(); }))
      fehler += "nach SIGCONT keine Antwort; ";
    // Checked again after resuming: a box from the late answer or from the next reads would make
    // the count more than two.
    if (k.size() != 2) fehler += "Kästen nach SIGCONT; ";
  } else {
    // The lost link once, at once, then the attempts until the server is back.
    if (k.empty() || !beginntMit(k[0].text, "Die Verbindung zum Server ist unterbrochen."))
      fehler += "kein Abriss gemeldet; ";
    if (k.size() > 2) fehler += std::to_string(k.size()) + " Kästen; ";
    // Fails when there is no process, or when the killed one was not restarted by zeigeNeu.
    if (!server.prozess || server.prozess->killed()) fehler += "nicht neu gestartet; ";
  }
  if (!t.connected()) fehler += "nicht verbunden; ";
  // All recorded boxes are appended to a non-empty report, so a failing test shows what the
  // program said.
  if (!fehler.empty()) fehler += alle();
  return fehler;
}

}  // namespace vovida::test
