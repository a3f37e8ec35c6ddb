#include "WindowFixture.h"

#include "Anmeldung.h"
#include "FMPass.h"
#include "Fensterliste.h"
#include "Kestoapi.h"
#include "Schildarten.h"
#include "Schriftdefinitionen.h"
#include "Startglobale.h"

#include <QApplication>
#include <QLineEdit>

#include <QtTestApplication.h>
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

namespace vovida::test {

std::chrono::milliseconds TestClock::now() const {
  if (running) now_ += std::chrono::milliseconds(10);
  return now_;
}

void TestClock::advance(std::chrono::milliseconds um) { now_ += um; }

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
  ~Server() {
    if (server) server->stop();
    std::error_code ec;
    std::filesystem::remove_all(ordner, ec);
  }
};

namespace {

// DllRegisterServer or DllUnregisterServer of the object library.
void callLibrary(const char* eintrag) {
  void* h = dlopen(KESTO_OBJECT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  auto aufruf = reinterpret_cast<DllRegisterServerFn>(dlsym(h, eintrag));
  ASSERT_NE(aufruf, nullptr) << eintrag;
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
    auto schritt = modalScript.front();
    modalScript.erase(modalScript.begin());
    schritt(fenster);
  });
  registerLibrary();
}

void WindowTest::TearDown() {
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

void WindowTest::advanceTime(std::chrono::milliseconds um) {
  testClock->advance(um);
  kesto::services::timers().runDue();
}

bool WindowTest::connected() const {
  const auto& fabrik = kestoapi().FactoryObjekt;
  if (!fabrik) return false;
  return fabrik.invoke(10, DISPATCH_METHOD, {}).toBool();
}

}  // namespace vovida::test
