/*
 * Keeps the program's named windows, owned by the list, and unloads them one at a time or all at
 * once at program end. It also keeps named save callbacks for the end, shows windows modally
 * through a replaceable display function or a local event loop, and wraps event handlers so that
 * exceptions become a message box. AlleFormulareEntladen sets the end flag, runs the saves,
 * unloads every window and throws ProgramEnded. ModalZeigen throws it again after a modal window
 * returns, and Ereignis swallows it.
 */
#include <vovida/windows/Fensterliste.h>

#include <vovida/base/ServerZugriff.h>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>

#include <services/MessageBox.h>
#include <services/Program.h>

#include <iostream>
#include <utility>
#include <vector>

namespace vovida {

namespace {

bool& endet() {
  static bool e = false;
  return e;
}

std::vector<std::pair<std::string, Sicherung>>& sicherungen() {
  static std::vector<std::pair<std::string, Sicherung>> s;
  return s;
}

ModalAnzeige& modalAnzeige() {
  static ModalAnzeige a;
  return a;
}

// Ends when the window is hidden or destroyed.
class Verborgen : public QObject {
 public:
  explicit Verborgen(QEventLoop& schleife) : schleife_(schleife) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide || e->type() == QEvent::Close) schleife_.quit();
    // Returns false so the window still handles the hide or close itself.
    return false;
  }

 private:
  QEventLoop& schleife_;
};

void eigeneSchleife(QWidget& fenster) {
  // Guards the restore steps below against a window destroyed while the loop ran.
  QPointer<QWidget> w(&fenster);
  const Qt::WindowModality vorher = fenster.windowModality();
  fenster.setWindowModality(Qt::ApplicationModal);
  QEventLoop schleife;
  Verborgen filter(schleife);
  fenster.installEventFilter(&filter);
  QObject::connect(&fenster, &QObject::destroyed, &schleife, &QEventLoop::quit);
  fenster.show();
  fenster.raise();
  fenster.activateWindow();
  // A window that is not visible after show would never end the loop, so exec is skipped.
  if (fenster.isVisible()) schleife.exec();
  if (w) {
    w->removeEventFilter(&filter);
    w->setWindowModality(vorher);
  }
}

}  // namespace

// The first entry with that name wins; eintragen does not reject duplicates.
QWidget* Fensterliste::finden(const char* name) const {
  for (const Eintrag& e : eintraege_)
    if (e.name == name) return e.fenster.get();
  return nullptr;
}

void Fensterliste::eintragen(const char* name, std::unique_ptr<QWidget> fenster) {
  fenster->setObjectName(QString::fromUtf8(name));
  // The list takes ownership of the window.
  eintraege_.push_back({name, std::move(fenster)});
}

void Fensterliste::entladen(const char* name) {
  for (auto it = eintraege_.begin(); it != eintraege_.end(); ++it) {
    if (it->name != name) continue;
    std::unique_ptr<QWidget> fenster = std::move(it->fenster);
    eintraege_.erase(it);
    // Off the list first, so that the unload behaviour runs once even when it closes the
    // window itself; the window goes even when that behaviour raises.
    struct Loslassen {
      std::unique_ptr<QWidget>& f;
      ~Loslassen() {
        f->hide();
        // A handler of the window may still be running: it goes once control is back.
        f.release()->deleteLater();
      }
    } loslassen{fenster};
    if (auto* entladbar = dynamic_cast<Entladbar*>(fenster.get())) entladbar->Form_Unload();
    return;
  }
}

void Fensterliste::alleEntladen() {
  while (!eintraege_.empty()) entladen(eintraege_.back().name.c_str());
}

Fensterliste& fensterliste() {
  static Fensterliste liste;
  return liste;
}

void BeimProgrammende(const std::string& name, Sicherung sichern) {
  // A known name replaces its callback and keeps its place; a new name is appended. Saves run in
  // order of first registration.
  for (auto& [n, s] : sicherungen())
    if (n == name) {
      s = std::move(sichern);
      return;
    }
  sicherungen().emplace_back(name, std::move(sichern));
}

void ProgrammendeSichern() {
  for (const auto& [name, sichern] : sicherungen()) {
    try {
      sichern();
    } catch (const std::exception& e) {
      // A failing save is only logged, and the remaining saves still run.
      std::cerr << "vovida: " << name << " beim Programmende nicht gespeichert: " << e.what() << '\n';
    }
  }
}

void AlleFormulareEntladen() {
  endet() = true;
  ProgrammendeSichern();
  fensterliste().alleEntladen();
  kesto::services::endProgram(0);
  // A port that returns does not end the program; nothing after the end may run.
  throw kesto::services::ProgramEnded(0);
}

bool programmEndet() { return endet(); }
void programmendeZuruecksetzen() { endet() = false; }

void ModalZeigen(QWidget& fenster) {
  if (modalAnzeige())
    modalAnzeige()(fenster);
  else
    eigeneSchleife(fenster);
  // A modal window that returns after the program end began throws, so the caller's code does not
  // go on.
  if (programmEndet()) throw kesto::services::ProgramEnded(0);
}

void setModalAnzeige(ModalAnzeige anzeige) { modalAnzeige() = std::move(anzeige); }

void Ereignis(const std::function<void()>& handler) {
  NeueBenutzeraktion();
  try {
    handler();
  } catch (const kesto::services::ProgramEnded&) {
    // the event loops are already told to end
  } catch (const std::exception& e) {
    kesto::services::messageBox(e.what(), "Vovida", MB_OK | MB_ICONEXCLAMATION);
  }
}

}  // namespace vovida
