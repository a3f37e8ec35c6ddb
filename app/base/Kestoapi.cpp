#include <vovida/base/Kestoapi.h>

#include <vovida/base/Fehlertexte.h>
#include <vovida/base/KestoapiHilfen.h>

#include <registry/Settings.h>
#include <services/Cursor.h>
#include <services/MessageBox.h>
#include <services/Program.h>

#include <iostream>
#include <memory>
#include <utility>

namespace vovida {

using kesto::automation::Arg;
using kesto::automation::Dispatch;
using kesto::automation::Variant;

namespace {

// Dispatch identifiers of the factory's members.
constexpr DISPID kConnect = 1;
constexpr DISPID kDisconnect = 2;
constexpr DISPID kOpenId = 7;
constexpr DISPID kStatic = 8;
constexpr DISPID kIsConnected = 10;

struct Zustand {
  KestoapiGlobale globale;
  KestoapiFenster fenster;
  FabrikErzeuger erzeuger;
  int tiefe = 0;
  bool verbindet = false;
  bool getrennt = false;  // ServerTrennen dropped the link on purpose
};

Zustand& zustand() {
  static Zustand z;
  return z;
}

// While the link is dropped the errors of the disconnect are ignored: the object library's
// own boxes ("Send to Server failed" over a link whose server went away) go to the log
// instead of in front of a user who asked for nothing.
class StillesTrennen final : public kesto::services::MessageBoxPort {
 public:
  StillesTrennen() : vorher_(kesto::services::messageBoxPort()) {
    kesto::services::setMessageBoxPort(
        std::shared_ptr<kesto::services::MessageBoxPort>(this, [](kesto::services::MessageBoxPort*) {}));
  }
  ~StillesTrennen() override { kesto::services::setMessageBoxPort(vorher_); }
  int show(const kesto::services::MessageBoxRequest& r) override {
    std::cerr << "vovida: beim Trennen vom Server übergangen: " << r.title << ": " << r.text << '\n';
    return kesto::services::defaultButton(r.flags);
  }

 private:
  std::shared_ptr<kesto::services::MessageBoxPort> vorher_;
};

Dispatch standardFabrik() { return Dispatch::create("KestoObject.Factory"); }

Variant fabrikAufruf(DISPID id, std::initializer_list<Arg> args) {
  const Dispatch& fabrik = zustand().globale.FactoryObjekt;
  if (!fabrik) throw ServerFehler(9991, QStringLiteral("Keine Verbindung zum Server"));
  return fabrik.invoke(id, DISPATCH_METHOD, std::span<const Arg>(args.begin(), args.size()));
}

bool istVerbunden() {
  try {
    return fabrikAufruf(kIsConnected, {}).toBool();
  } catch (...) {
    return false;  // no factory yet counts as not connected
  }
}

void lockSchalten(bool an) {
  if (zustand().fenster.LockSchalten) zustand().fenster.LockSchalten(an);
}

void aufrufen(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

QString verbindungstext() {
  const KestoapiGlobale& g = zustand().globale;
  // The namespace is always "Ferrix", whatever the setting says.
  return QStringLiteral("cn_iptcp:") + g.ServerAdresse + u'[' + g.ServerPort + QStringLiteral("]:Ferrix");
}

namespace {

// The reason of a failed step as the attempt's boxes show it.
QString grundVon(const ServerFehler& fehler) {
  return QStringLiteral("Fehler: ") + QString::number(fehler.Number()) + QStringLiteral("\r\n") +
         FehlerMitEinzelheiten(fehler.Description());
}

// One attempt: a new factory, Connect and IsConnected both called. A step that fails with
// an error leaves its reason in grund; a refusal without one leaves grund empty (the object
// library has shown its own box then).
bool verbindungsversuch(QString& grund) {
  KestoapiGlobale& g = zustand().globale;
  grund.clear();
  try {
    g.FactoryObjekt = zustand().erzeuger ? zustand().erzeuger() : standardFabrik();
  } catch (const kesto::services::ProgramEnded&) {
    throw;
  } catch (...) {
    g.FactoryObjekt = Dispatch();
    grund = grundVon(aktuellerServerFehler());
    return false;
  }
  bool verbunden = false;
  try {
    verbunden = fabrikAufruf(kConnect, {alsVariant(g.Verbindungstext)}).toBool();
  } catch (const kesto::services::ProgramEnded&) {
    throw;
  } catch (...) {
    grund = grundVon(aktuellerServerFehler());
  }
  const bool bestaetigt = istVerbunden();
  return verbunden && bestaetigt;
}

// The box text with the reason of the failed attempt, when there is one.
std::string mitGrund(QString text, const QString& grund) {
  if (!grund.isEmpty()) text += QStringLiteral("\r\n\r\n") + grund;
  return text.toStdString();
}

void kontextSetzen() {
  ServerObjekt windows(KlasseOeffnen(QStringLiteral("FRX.Windows")));
  windows->call("Xecute", alsVariant(KontextBefehl(kestoapi().LoginBenutzer)));
  windows->call("Xecute", alsVariant(QStringLiteral("D ^%XTT")));
}

}  // namespace

KestoapiGlobale& kestoapi() { return zustand().globale; }

void setKestoapiFenster(KestoapiFenster fenster) { zustand().fenster = std::move(fenster); }

void setFabrikErzeuger(FabrikErzeuger erzeuger) { zustand().erzeuger = std::move(erzeuger); }

void kestoapiZuruecksetzen() { zustand() = Zustand{}; }

int Serverarbeitstiefe() { return zustand().tiefe; }

void ServerarbeitBeginnen(bool sanduhr) {
  if (sanduhr) kesto::services::setCursorShape(kesto::services::CursorShape::Wait);
  // Counted before connecting, so that the idle tick cannot drop a connection in the
  // middle of the attempts' waits and windows.
  ++zustand().tiefe;
  lockSchalten(false);
  try {
    ServerVerbinden();
  } catch (...) {
    --zustand().tiefe;
    throw;
  }
}

void ServerarbeitBeenden(bool zeigerZuruecksetzen) {
  if (zeigerZuruecksetzen) kesto::services::setCursorShape(kesto::services::CursorShape::Default);
  if (zustand().tiefe > 0) --zustand().tiefe;
  if (zustand().tiefe == 0) lockSchalten(true);
}

void ServerVerbinden() {
  if (istVerbunden()) return;
  Zustand& z = zustand();
  // Waits and windows between the attempts let other events run; one of them must not
  // start a second round of attempts.
  if (z.verbindet) throw ServerFehler(9991, QStringLiteral("Verbindungsaufbau läuft"));
  z.verbindet = true;
  struct Ende {
    ~Ende() { zustand().verbindet = false; }
  } ende;

  constexpr int kVersuche = 3;
  QString grund;
  for (int n = 0; n < kVersuche; ++n) {
    // Settings saved in FMServer between the attempts are used by the next one.
    if (n > 0) {
      z.globale.ServerAdresse = QString::fromStdString(kesto::registry::GetSetting(
          "Kesto Login", "Login", "Server", z.globale.ServerAdresse.toStdString()));
      z.globale.ServerPort = QString::fromStdString(
          kesto::registry::GetSetting("Kesto Login", "Login", "Port", z.globale.ServerPort.toStdString()));
      z.globale.Verbindungstext = verbindungstext();
    }
    if (verbindungsversuch(grund)) {
      z.getrennt = false;
      kontextSetzen();
      return;
    }
    if (n < kVersuche - 1) {
      const QString text =
          QStringLiteral(
              "Server nicht erreicht! Bitte überprüfen Sie die Verbindungseinstellungen\r\nNoch ") +
          QString::number(kVersuche - 1 - n) + QStringLiteral(" Verbindungsversuche bis zum Abbruch.");
      kesto::services::messageBox(mitGrund(text, grund), "Anmeldung an Kesto", MB_OK);
      aufrufen(z.fenster.ServerEinstellungenModal);
      Warten(100);
    }
  }
  kesto::services::messageBox(
      mitGrund(QStringLiteral("Server nach 3 Versuchen nicht erreichbar!\r\nAbbruch"), grund),
      "Anmeldung an Kesto", MB_OK | MB_ICONEXCLAMATION);
  aufrufen(z.fenster.ServerEinstellungenVerbergen);
  z.globale.Benutzerkennung.clear();
  if (istVerbunden()) {
    try {
      fabrikAufruf(kDisconnect, {});
    } catch (...) {}
  }
  aufrufen(z.fenster.AnmeldungAbbrechen);
  // Without a login window to end the program, the operation fails like any other.
  throw ServerFehler(9991, grund.isEmpty()
                               ? QStringLiteral("Server nach 3 Versuchen nicht erreichbar!")
                               : QStringLiteral("Server nach 3 Versuchen nicht erreichbar!\r\n") + grund);
}

void ServerTrennen() {
  zustand().getrennt = true;
  lockSchalten(false);
  StillesTrennen still;
  try {
    if (istVerbunden()) fabrikAufruf(kDisconnect, {});
  } catch (...) {}
}

bool VerbindungAbgerissen() {
  const Zustand& z = zustand();
  return z.globale.FactoryObjekt && !z.getrennt && !z.verbindet && !istVerbunden();
}

void VerbindungWiederaufnehmen() {
  try {
    ServerVerbinden();
  } catch (const kesto::services::ProgramEnded&) {
    throw;
  } catch (...) {
    // Without a login window to end the program the failed operation just stays failed.
  }
}

void ServerobjekteFreigeben() {
  // The windows are gone by now: their hooks must not load them again.
  zustand().fenster = KestoapiFenster{};
  ServerTrennen();
  zustand().globale.FactoryObjekt = Dispatch();
}

void LockAbgelaufen() {
  if (zustand().tiefe == 0) ServerTrennen();
}

void ObjektSchliessen(Dispatch& objekt) {
  try {
    if (objekt) objekt.call("SYS_Close");
  } catch (...) {}
  objekt = Dispatch();
}

Dispatch ObjektOeffnen(const QString& klasse, const QString& id) {
  const Variant v = fabrikAufruf(kOpenId, {alsVariant(klasse), alsVariant(id)});
  if (!v.dispatch()) throw ServerFehler(9991, QStringLiteral("Objekt nicht geöffnet: ") + klasse);
  return Dispatch(v.dispatch());
}

Dispatch KlasseOeffnen(const QString& klasse) {
  const Variant v = fabrikAufruf(kStatic, {alsVariant(klasse)});
  if (!v.dispatch()) throw ServerFehler(9991, QStringLiteral("Klasse nicht geöffnet: ") + klasse);
  return Dispatch(v.dispatch());
}

QString Eigenschaft(const Dispatch& objekt, const char* name) { return alsText(objekt.get(name)); }

QString Anzeigeform(const Dispatch& objekt, const char* name, const char* methode) {
  const Variant wert = objekt.get(name);
  return alsText(objekt.call(methode, wert));
}

QString ServerZeichenkette(const QString& text) {
  QString aus = QStringLiteral("\"");
  for (const QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) continue;
    if (c == u'"') aus += u'"';
    aus += c;
  }
  aus += u'"';
  return aus;
}

QString KontextBefehl(const QString& personal) {
  const KestoapiGlobale& g = kestoapi();
  return QStringLiteral("S FIRMA=") + ServerZeichenkette(g.Firma) + QStringLiteral(",FIL=") +
         ServerZeichenkette(g.Filiale) + QStringLiteral(",PERSONAL=") + ServerZeichenkette(personal);
}

}  // namespace vovida
