// The real program, run by VovidaStarten, with a person at the keyboard and mouse: each
// tick looks at the window in front and does what a user would do there. The scenario
// comes as the first argument:
//   beenden   log in with the demo password, then "Datei" > "Beenden" in the main window;
//   abbruch   log in with a wrong password, confirm the error, then "Abbruch";
//   versuche  no server answers: confirm each message and close the settings window;
//   bleiben   log in, choose "Regalschild", read article 100001 into the shelf-label queue,
//             write "bereit" to the standard output and wait for the end from outside.
// Exit status: the program's own, 2 when the scenario did not end in time, 3 when Qt's
// dialogs were not German.
#include <vovida/programm/Programm.h>

#include <vovida/windows/FMPass.h>
#include <vovida/windows/FMServer.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/regalbeschriftung/frmRegalBesch.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace vovida;

std::string scenario;
bool loggedIn = false;  // the login window got its answer
int boxes = 0;

void typeInto(QLineEdit* box, const QString& text) {
  box->clear();
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClicks(box, text);
}

void clickMenuItem(QMenuBar* bar, const char* menuName, const char* itemName) {
  for (QAction* a : bar->actions()) {
    if (a->menu() && a->menu()->objectName() == QLatin1String(menuName)) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
      QMenu* m = a->menu();
      for (QAction* p : m->actions())
        if (p->objectName() == QLatin1String(itemName)) {
          QTimer::singleShot(
              0, m, [m, p] { QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(p).center()); });
          return;
        }
    }
  }
}

void stayInQueue(FMStart& start) {
  static bool ready = false;
  Fensterliste& windows = fensterliste();
  if (ready) return;
  if (!windows.geladen<frmRegalBesch>() || !windows.holen<frmRegalBesch>().isVisible()) {
    start.Option(QStringLiteral("SCHILD"))->click();
    return;
  }
  frmRegalBesch& shelf = windows.holen<frmRegalBesch>();
  if (shelf.ArtNr->count() == 0) {
    shelf.setArtNrText(QStringLiteral("100001"));
    shelf.Read->click();
    return;
  }
  ready = true;
  std::printf("bereit\n");
  std::fflush(stdout);
}

void step() {
  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
    ++boxes;
    std::fprintf(stderr, "box: %s\n", box->text().toLocal8Bit().constData());
    QTest::mouseClick(box->defaultButton() ? box->defaultButton() : box->buttons().first(), Qt::LeftButton);
    return;
  }
  Fensterliste& windows = fensterliste();
  if (windows.geladen<FMServer>() && windows.holen<FMServer>().isVisible()) {
    QTest::mouseClick(windows.holen<FMServer>().BUZurueck, Qt::LeftButton);
    return;
  }
  if (windows.geladen<FMPass>() && windows.holen<FMPass>().isVisible()) {
    FMPass& pass = windows.holen<FMPass>();
    if (scenario == "abbruch" && loggedIn) {
      QTest::mouseClick(pass.BUAusst, Qt::LeftButton);
      return;
    }
    typeInto(pass.BUSER, QStringLiteral("DEMO"));
    typeInto(pass.BPASSWORT, scenario == "abbruch" ? QStringLiteral("falsch") : QStringLiteral("demo"));
    loggedIn = true;
    QTest::mouseClick(pass.BUSpeich, Qt::LeftButton);
    return;
  }
  if (!windows.geladen<FMStart>() || QApplication::activeModalWidget() != nullptr ||
      kestoapi().Benutzerkennung.isEmpty())
    return;
  FMStart& start = windows.holen<FMStart>();
  if (!start.isVisible()) return;
  if (scenario == "beenden") clickMenuItem(start.menuBar(), "Datei", "Beenden");
  if (scenario == "bleiben") stayInQueue(start);
}

}  // namespace

// Libraries of the system that keep buffers to the end: the font libraries, and under X the
// desktop bus.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libfreetype\nleak:libdbus-1\n";
}

int main(int argc, char** argv) {
  scenario = argc > 1 ? argv[1] : "";
  bool german = false;
  const int status = VovidaStarten(argc, argv, [&] {
    auto* ticker = new QTimer(qApp);
    ticker->setInterval(100);
    int ticks = 0;
    QObject::connect(ticker, &QTimer::timeout, [&german, ticks]() mutable {
      german = QCoreApplication::translate("QPlatformTheme", "Cancel") == QStringLiteral("Abbrechen");
      if (++ticks > 1200) {  // two minutes, also under the sanitizers
        std::fprintf(stderr, "scenario %s did not end\n", scenario.c_str());
        std::_Exit(2);
      }
      step();
    });
    ticker->start();
  });
  std::fprintf(stderr, "scenario %s ended with %d after %d boxes\n", scenario.c_str(), status, boxes);
  if (status != 0) return status;
  return german ? 0 : 3;
}
