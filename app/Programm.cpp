#include <vovida/programm/Programm.h>

#include <vovida/windows/Anmeldung.h>
#include <vovida/freedesign/Eigenbau.h>
#include <vovida/windows/FMStart.h>
#include <vovida/tiles/Fliesen.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/windows/Lesbarkeit.h>
#include <vovida/windows/Platzierung.h>
#include <vovida/programm/Programmende.h>
#include <vovida/signs/Schilder.h>

#include <QApplication>

#include <connect/qt/QtConnectionChooser.h>
#include <services/Program.h>
#include <services/qt/QtGerman.h>
#include <services/qt/QtPorts.h>

#include <cstring>
#include <iostream>
#include <optional>

namespace vovida {

namespace {

constexpr const char* kAufruf =
    "usage: vovida [Qt options, e.g. -platform NAME]\n"
    "The signage program: opens the login window (demo user DEMO, password demo), then the\n"
    "main window. The server address and port come from the login settings (\"Server\" in the\n"
    "login window); settings are kept under $KESTO_ROOT (default ~/.local/share/kesto).\n";

// Before Qt: asking for help needs no display.
bool hilfeVerlangt(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  return false;
}

int starten() {
  try {
    kesto::services::qt::installQtPorts();
    kesto::services::qt::installGermanUi();
    kesto::connect::qt::installQtConnectionChooser();
    FensterImBildschirmHalten();
    TexteGanzZeigen();  // after: titles widen a window before it is kept inside
    ShellEinrichten();
    SchilderEinrichten();
    FliesenEinrichten();
    EigenbauEintragen();
    FMStart& start = fensterliste().holen<FMStart>();
    start.Form_Load();
    start.show();
    start.Form_Resize();
  } catch (const kesto::services::ProgramEnded& ende) {
    return ende.exitCode;
  } catch (const std::exception& e) {
    std::cerr << "vovida: " << e.what() << '\n';
    return 1;
  }
  return QApplication::exec();
}

}  // namespace

int VovidaStarten(int argc, char** argv, const std::function<void()>& gestartet) {
  if (hilfeVerlangt(argc, argv)) {
    std::cout << kAufruf;
    return 0;
  }
  int status = 0;
  {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vovida"));
    QApplication::setQuitOnLastWindowClosed(false);
    std::optional<Programmende> ende;
    try {
      ende.emplace();
    } catch (const std::exception& e) {
      std::cerr << "vovida: " << e.what() << '\n';
      return 1;
    }
    if (gestartet) gestartet();
    status = starten();
    // The windows go while Qt is still there, the server objects while the object
    // library that made them is still loaded: both would otherwise go with the process's
    // static objects, after what they need is gone.
    fensterliste().alleEntladen();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ServerobjekteFreigeben();
  }
  return status;
}

}  // namespace vovida
