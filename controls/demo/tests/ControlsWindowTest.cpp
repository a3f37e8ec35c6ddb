// kestocontrols with its libraries registered by kestoregsvr into a fresh root: a control
// that is not registered, a server that goes away, a damaged property file. Clicks go to
// the top-level window, as a person's do.
#include "ControlsWindow.h"

#include <services/MessageBox.h>
#include <services/Paths.h>
#include <services/Timers.h>

#include "commands/Catalog.h"
#include "demo/Seed.h"
#include "objproto/Server.h"

#include <QtTestApplication.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using namespace kesto;
using controls::demo::ControlsWindow;

int registerLibrary(const char* library) {
  const std::string command = std::string(KESTOREGSVR) + " " + library + " > /dev/null";
  return std::system(command.c_str());
}

class ControlsHost : public ::testing::Test {
 protected:
  void SetUp() override {
    kesto::testing::ensureQtTestApplication();
    services::setMessageBoxPort(boxes);
    ASSERT_EQ(registerLibrary(KESTO_OBJECT_LIB), 0);
    ASSERT_EQ(registerLibrary(KESTO_QUERY_LIB), 0);
  }
  void TearDown() override {
    window.reset();
    services::setTimerService(nullptr);
    services::setMessageBoxPort(nullptr);
    if (server) server->stop();
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  void open() {
    window = std::make_unique<ControlsWindow>();
    // A control library switches a Qt program to Qt's boxes when it loads: scripted again.
    services::setMessageBoxPort(boxes);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void startServer() {
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
             ("kestocontrols-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    server::demo::prepareDataFolder(folder, true, {"2024-03-01", ""});
    server::objproto::ServerOptions options;
    options.port = 0;
    options.dataFolder = folder;
    options.testClasses = true;
    server = std::make_unique<server::objproto::ObjectServer>(options, server::commands::serverCatalog());
    server->start();
  }
  // Both controls registered, the window open and signed in to a running server.
  void connectToServer() {
    ASSERT_EQ(registerLibrary(KESTO_LIST_LIB), 0);
    startServer();
    open();
    window->setPort(QString::number(server->port()));
    click("Verbinden");
    ASSERT_EQ(status().rfind("verbunden", 0), 0u) << status();
  }
  // A click on the named button, at its place in the top-level window.
  void click(const char* name) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, b->mapTo(window.get(), b->rect().center()));
  }
  std::string lastBox() const { return boxes->shown().empty() ? std::string() : boxes->shown().back().text; }
  std::string status() const {
    return window->findChild<QLabel*>(QStringLiteral("status"))->text().toStdString();
  }

  std::shared_ptr<services::ScriptedMessageBox> boxes = std::make_shared<services::ScriptedMessageBox>();
  std::unique_ptr<ControlsWindow> window;
  std::filesystem::path folder;
  std::unique_ptr<server::objproto::ObjectServer> server;
  std::shared_ptr<services::FakeClock> clock = std::make_shared<services::FakeClock>();
};

TEST_F(ControlsHost, OpensWithoutTheListAndSaysWhichControlIsMissing) {
  open();                             // KestoList is not registered
  QCoreApplication::processEvents();  // the message comes once the window is up
  ASSERT_EQ(boxes->shown().size(), 1u);
  EXPECT_NE(lastBox().find("„KESTOLIST.KestoListCtrl.1“"), std::string::npos) << lastBox();
  EXPECT_NE(lastBox().find("libKestoList.so"), std::string::npos) << lastBox();
  EXPECT_NE(
      window->findChild<QPlainTextEdit*>(QStringLiteral("eventLog"))->toPlainText().indexOf("KESTOLIST"), -1);

  // What needs the list says so; the rest goes on with the lookup alone.
  for (const char* name : {"Run", "Clear", "Info", "ResultSet", "Eigenschaften KestoList"}) {
    click(name);
    EXPECT_NE(
        lastBox().find("„" + std::string(name) + "“ ist fehlgeschlagen: Das Steuerelement KestoList fehlt"),
        std::string::npos)
        << lastBox();
  }
  const std::size_t before = boxes->shown().size();
  window->findChild<QCheckBox*>(QStringLiteral("designMode"))->click();
  click("Eigenschaften speichern");
  EXPECT_EQ(boxes->shown().size(), before);
  EXPECT_TRUE(std::filesystem::exists(services::rootFolder() / "kestocontrols-KestoQuery1.json"));
}

TEST_F(ControlsHost, StatusSaysGetrenntOnceTheServerIsGone) {
  ASSERT_NO_FATAL_FAILURE(connectToServer());
  click("ResultSet");
  ASSERT_TRUE(boxes->shown().empty()) << lastBox();

  server->stop();
  click("Run");
  EXPECT_EQ(status().rfind("getrennt", 0), 0u) << status();
  EXPECT_NE(lastBox().find("„Run“ ist fehlgeschlagen"), std::string::npos) << lastBox();
  EXPECT_NE(lastBox().find("Die Verbindung zum Server ist getrennt"), std::string::npos) << lastBox();
  for (const char* english : {"Factory", "connected", "Connection", "server"})
    EXPECT_EQ(lastBox().find(english), std::string::npos) << lastBox();
}

// The status follows the connection while the user does nothing; the next action then says
// so in German only.
TEST_F(ControlsHost, StatusFollowsTheServerGoingAwayWhileIdle) {
  auto timers = std::make_shared<services::TimerService>(clock);
  services::setTimerService(timers);
  ASSERT_NO_FATAL_FAILURE(connectToServer());
  clock->advance(ControlsWindow::kWatchInterval);
  timers->runDue();
  EXPECT_EQ(status().rfind("verbunden", 0), 0u) << "a running server stays connected: " << status();

  server->stop();
  clock->advance(ControlsWindow::kWatchInterval);
  timers->runDue();
  EXPECT_EQ(status(), "getrennt: der Server antwortet nicht");
  EXPECT_TRUE(boxes->shown().empty()) << "no box while the user does nothing: " << lastBox();
  EXPECT_EQ(timers->activeCount(), 0u);

  click("ResultSet");
  EXPECT_EQ(lastBox(),
            "„ResultSet“ ist fehlgeschlagen: Die Verbindung zum Server ist getrennt. Bitte prüfen, ob der "
            "Server läuft, und mit „Verbinden“ neu anmelden.");
}

TEST_F(ControlsHost, ADamagedPropertyFileIsNamedWithWhatToDo) {
  ASSERT_EQ(registerLibrary(KESTO_LIST_LIB), 0);
  open();
  const auto file = services::rootFolder() / "kestocontrols-KestoList1.json";
  std::ofstream(file) << "[1, 2]";
  click("Eigenschaften laden");
  ASSERT_FALSE(boxes->shown().empty());
  EXPECT_NE(lastBox().find("„" + file.string() + "“"), std::string::npos) << lastBox();
  EXPECT_NE(lastBox().find("Bitte die Datei löschen"), std::string::npos) << lastBox();
  EXPECT_EQ(lastBox().find("property bag"), std::string::npos) << lastBox();
}

}  // namespace
