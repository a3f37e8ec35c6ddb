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

#include <DriverRegistration.h>
#include <KestoServerProcess.h>

#include <QtTestApplication.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
  // One state, one message: the first Run after the server went away and the next one say
  // the same, once each, in the window's words.
  std::vector<std::string> said;
  for (int run = 0; run < 2; ++run) {
    const std::size_t before = boxes->shown().size();
    click("Run");
    ASSERT_EQ(boxes->shown().size(), before + 1) << lastBox();
    said.push_back(lastBox());
  }
  EXPECT_EQ(status().rfind("getrennt", 0), 0u) << status();
  EXPECT_EQ(said[0], said[1]);
  EXPECT_NE(lastBox().find("„Run“ ist fehlgeschlagen"), std::string::npos) << lastBox();
  EXPECT_NE(lastBox().find("Die Verbindung zum Server ist getrennt"), std::string::npos) << lastBox();
  for (const char* english : {"Factory", "connected", "Connection", "server", "Send"})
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

// The controls in the user's language: run by two entries of their own, one in a German
// and one in an English locale (KESTO_TEST_LANGUAGE de or en), since a library takes its
// language when it loads.
class HostLocale : public ControlsHost {
 protected:
  void SetUp() override {
    const char* language = std::getenv("KESTO_TEST_LANGUAGE");
    if (!language) GTEST_SKIP() << "runs in the entries with a set locale";
    german = std::string(language) == "de";
    ControlsHost::SetUp();
  }
  // Runs `script` on the modal window once it is up (after the click that opens it).
  static void onModal(std::function<void(QWidget&)> script) {
    QTimer::singleShot(0, [script] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      script(*modal);
    });
  }
  static void clickIn(QWidget& window, QWidget* target) {
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      target->mapTo(&window, target->rect().center()));
  }
  static QAbstractButton* buttonNamed(QWidget& window, const QString& text) {
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
      if (b->text() == text) return b;
    return nullptr;
  }
  // Types text over a page's field, as a user does, and presses OK.
  static void typeAndOk(QWidget& pages, const char* field, const std::string& text) {
    clickIn(pages, pages.findChild<QLineEdit*>(QString::fromLatin1(field)));
    QTest::keyClick(pages.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (const char c : text) QTest::keyClick(pages.windowHandle(), c);
    clickIn(pages, buttonNamed(pages, QStringLiteral("OK")));
  }
  const char* say(const char* english, const char* deutsch) const { return german ? deutsch : english; }
  bool german = false;
};

TEST_F(HostLocale, TheLookupSpeaksTheUsersLanguageAndReturnTakesARow) {
  ASSERT_NO_FATAL_FAILURE(connectToServer());
  QStringList texts;
  std::string first;
  onModal([&](QWidget& dlg) {
    texts << dlg.windowTitle();
    texts << dlg.findChild<QLabel*>(QStringLiteral("item280"))->text();
    texts << dlg.findChild<QGroupBox*>(QStringLiteral("item236"))->title();
    for (int id : {257, 2, 258})
      texts << dlg.findChild<QPushButton*>(QStringLiteral("item%1").arg(id))->text();
    // The mnemonic of the Query button runs the query; Return on a row takes it.
    dlg.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(dlg.windowHandle(), german ? Qt::Key_S : Qt::Key_Q, Qt::AltModifier);
    auto* view = dlg.findChild<QTreeView*>(QStringLiteral("ListView"));
    // A mnemonic clicks as the mouse does, a moment later.
    if (!QTest::qWaitFor([&] { return view->model()->rowCount() > 0; }, 5000)) {
      ADD_FAILURE() << "the mnemonic ran no query";
      qobject_cast<QDialog*>(&dlg)->reject();
      return;
    }
    first = view->model()->index(0, 0).data().toString().toStdString();
    const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, {}, view->viewport()->mapTo(&dlg, at));
    QTest::keyClick(dlg.windowHandle(), Qt::Key_Return);
    if (dlg.isVisible()) qobject_cast<QDialog*>(&dlg)->reject();
  });
  click("FindId");
  EXPECT_EQ(texts.join(u'|').toStdString(),
            say("Query Lookup|Query &Name|Query Parameters|&Query|Cancel|&Select",
                "Objekt suchen|Abfrage&name|Abfrageparameter|&Suchen|Abbrechen|Ü&bernehmen"));
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("foundId"))->text().toStdString(), "ID: " + first);
  EXPECT_TRUE(boxes->shown().empty()) << lastBox();
}

TEST_F(HostLocale, PagesNameTheirFieldsAndAMissingClassIsSaidSo) {
  ASSERT_NO_FATAL_FAILURE(connectToServer());
  // The list's page refuses a MinToDisplay the control would change, under its label.
  onModal([&](QWidget& pages) {
    typeAndOk(pages, "item207", "-5");
    QTest::keyClick(pages.windowHandle(), Qt::Key_Escape);
    if (pages.isVisible()) qobject_cast<QDialog*>(&pages)->reject();
  });
  click("Eigenschaften KestoList");
  ASSERT_EQ(boxes->shown().size(), 1u);
  EXPECT_EQ(lastBox().rfind(say("Rows before first display: \"-5\" is not a whole number from 1 to 32767.",
                                "Zeilen vor der ersten Anzeige: „-5“ ist keine ganze Zahl von 1 bis 32767."),
                            0),
            0u)
      << lastBox();

  // A class that does not exist is taken on the lookup's page; FindId says it does not exist.
  onModal([&](QWidget& pages) {
    typeAndOk(pages, "item261", "Gibt.EsNicht");
    EXPECT_FALSE(pages.isVisible());
    if (pages.isVisible()) qobject_cast<QDialog*>(&pages)->reject();
  });
  click("Eigenschaften KestoQuery");
  click("FindId");
  EXPECT_EQ(lastBox(),
            say("The Class Gibt.EsNicht does not exist", "Die Klasse „Gibt.EsNicht“ gibt es nicht"));
}

// A number column shows its declared decimals in the user's language, and every digit it holds:
// a table made through the ODBC driver (isql) on a kestoserver of its own.
TEST_F(HostLocale, NumbersShowTheirColumnsDecimals) {
  kesto::testing::KestoServerProcess real({"--test-classes"});
  folder = std::filesystem::temp_directory_path() / ("kestocontrols-odbc-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path ini = folder / "ini";
  e2e::registerDriver(ini, real.odbcPort(), "");
  const std::filesystem::path statements = folder / "preise.sql";
  std::ofstream(statements) << "CREATE TABLE Preise (ID INTEGER PRIMARY KEY, Preis NUMERIC(10,2), Menge "
                               "NUMERIC(10,3), Zahl DOUBLE)\n"
                               "INSERT INTO Preise VALUES (1, 2.50, 1.2345, 3.25)\n"
                               "INSERT INTO Preise VALUES (2, 5.00, 2, 7)\n"
                               "INSERT INTO Preise VALUES (3, 12345.5, 0.001, 0.5)\n";
  const e2e::CommandResult made = e2e::runCommand(e2e::registrationVariables(ini) + e2e::preloadPrefix() +
                                                  "isql -b KestoDSN DEMO demo < " + statements.string());
  ASSERT_EQ(made.status, 0) << made.output;

  ASSERT_EQ(registerLibrary(KESTO_LIST_LIB), 0);
  open();
  window->setPort(QString::number(real.objectPort()));
  click("Verbinden");
  ASSERT_EQ(status().rfind("verbunden", 0), 0u) << status();
  const QString statement = QStringLiteral("SELECT Preis, Menge, Zahl, ID FROM SQLUser.Preise ORDER BY ID");
  auto* sql = window->findChild<QLineEdit*>(QStringLiteral("SQL"));
  ASSERT_NE(sql, nullptr);
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    sql->mapTo(window.get(), sql->rect().center()));
  QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
  for (const QChar c : statement) QTest::keyClick(window->windowHandle(), c.toLatin1());
  ASSERT_EQ(sql->text(), statement);
  click("DynamicSQL");
  click("Run");
  auto* view = window->findChild<QTreeView*>(QStringLiteral("ListView"));
  ASSERT_NE(view, nullptr);
  QStringList rows;
  for (int r = 0; r < view->model()->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < 4; ++c) cells << view->model()->index(r, c).data().toString();
    rows << cells.join(u'|');
  }
  // The double column keeps the automation text, which is German in every locale.
  EXPECT_EQ(rows.join(u' ').toStdString(), say("2.50|1.2345|3,25|1 5.00|2.000|7|2 12345.50|0.001|0,5|3",
                                               "2,50|1,2345|3,25|1 5,00|2,000|7|2 12345,50|0,001|0,5|3"));
  EXPECT_TRUE(boxes->shown().empty()) << lastBox();
  window.reset();
  EXPECT_EQ(real.terminate(), 0) << real.log();
}

}  // namespace
