#include <vovida/base/ServerZugriff.h>

#include <vovida/base/Fehlertexte.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/text/TextKonvertierung.h>

#include <services/Cursor.h>
#include <services/MessageBox.h>

#include <iostream>

namespace vovida {

using kesto::automation::Dispatch;

namespace {

QString parameterId(const QString& gruppe, const QString& schluessel) {
  return kestoapi().Firma + QStringLiteral("||") + gruppe + QStringLiteral("||") + schluessel;
}

const QString kParameterKlasse = QStringLiteral("FRX.ParAnwPar");

// The output of one "Xecute" call, inside its own bracket.
QString xecute(const QString& zeile) {
  Serverarbeit arbeit;
  ServerObjekt windows(KlasseOeffnen(QStringLiteral("FRX.Windows")));
  return alsText(windows->call("Xecute", alsVariant(zeile)));
}

QString anfrageFehler(const char* aufruf, const QString& zeile) {
  return QStringLiteral("Ungültige Anfrage! Kein Ergebnis gefunden\r\n\r\n") + QLatin1String(aufruf) +
         QStringLiteral(" Aufruf von FRX.Windwos Xecute ") + zeile;
}

QString alsServertext(const QVariant& wert) {
  return TextKonvertieren(wert.toString(), QStringLiteral("GUIFerrix"), false);
}

int abrisse = 0;
// A server that did not answer has been told since the user's last action.
bool schweigenGemeldet = false;
// Timer ticks running now (the preview's countdown): work nobody asked for at this moment.
int zeitgesteuert = 0;

// The one rule for a server that does not answer. The question of the object library and
// the answer to its "Abbrechen" are always shown. After that the link is known not to
// answer until the server has answered what was given up: an action of the user is told so
// once (a preview after it reads many values and would only say it again), work a timer
// started is told nothing (a box popping up while the user types would take the keys meant
// for the editor). Every such failure leaves gaps in what was drawn meanwhile.
bool schweigenSchonGemeldet(const QString& beschreibung) {
  // A timer's operation (the preview) inside the wait of another, whose question is open:
  // the question says all there is.
  const bool waehrendFrage = beschreibung.contains(QStringLiteral("Request already in progress"));
  const bool frageBeantwortet = beschreibung.contains(QStringLiteral("did not answer within"));
  const bool bekannt = beschreibung.contains(QStringLiteral("has not answered a request that was given up"));
  if (!waehrendFrage && !frageBeantwortet && !bekannt) return false;
  ++abrisse;
  if (waehrendFrage) return true;
  if (frageBeantwortet) {
    schweigenGemeldet = true;
    return false;
  }
  if (schweigenGemeldet || zeitgesteuert > 0) return true;
  schweigenGemeldet = true;
  return false;
}

void fehlerMelden(const QString& schritt, const QString& text, const QString& einzelheiten) {
  if (VerbindungAbgerissen()) {
    ++abrisse;
    // One message for the lost link instead of one per operation, then the connection
    // attempts at once; the operations after them reach the server again.
    const QString abriss = QStringLiteral("Die Verbindung zum Server ist unterbrochen.\r\n\r\nVorgang: ") +
                           schritt + QStringLiteral(".\r\n\r\nDie Verbindung wird neu aufgebaut.");
    kesto::services::messageBox(abriss.toStdString(), "Kesto Zugriffsfehler", MB_OK | MB_ICONEXCLAMATION);
    kesto::services::setCursorShape(kesto::services::CursorShape::Default);
    VerbindungWiederaufnehmen();
    if (Serverarbeitstiefe() == 0) ServerarbeitBeenden(false);
    return;
  }
  kesto::services::messageBox(text.toStdString(), "Kesto Zugriffsfehler", MB_OK | MB_ICONEXCLAMATION,
                              einzelheiten.toStdString());
  // The bracket of the failed operation ends itself; outside one this restarts the idle
  // countdown as the end of an operation does.
  kesto::services::setCursorShape(kesto::services::CursorShape::Default);
  if (Serverarbeitstiefe() == 0) ServerarbeitBeenden(false);
}

}  // namespace

int VerbindungsabrisseGemeldet() { return abrisse; }

void NeueBenutzeraktion() {
  if (zeitgesteuert == 0) schweigenGemeldet = false;
}

Zeitgesteuert::Zeitgesteuert() { ++zeitgesteuert; }

Zeitgesteuert::~Zeitgesteuert() { --zeitgesteuert; }

void ZugriffsfehlerMelden(const ServerFehler& fehler, const QString& schritt) {
  if (schweigenSchonGemeldet(fehler.Description())) {
    std::cerr << "vovida: " << schritt.toStdString() << ": " << fehler.Description().toStdString() << '\n';
    kesto::services::setCursorShape(kesto::services::CursorShape::Default);
    if (Serverarbeitstiefe() == 0) ServerarbeitBeenden(false);
    return;
  }
  // The libraries' words follow the program's own German ones as detail.
  const QString text = QStringLiteral("Vorgang: ") + schritt + QStringLiteral(".\r\n\r\nFehler: ") +
                       QString::number(fehler.Number()) + QStringLiteral("\r\n") +
                       FehlerMitEinzelheiten(fehler.Description()) + QStringLiteral("\r\n\r\n");
  fehlerMelden(schritt, text, {});
}

void ZugriffsfehlerMelden(const ServerFehler& fehler, const QString& schritt, const QString& meldung) {
  if (schweigenSchonGemeldet(fehler.Description())) {
    ZugriffsfehlerMelden(fehler, schritt);
    return;
  }
  // No library English here, not even as detail: its meaning is given in German.
  const QString einzelheiten = QStringLiteral("Vorgang: ") + schritt + QStringLiteral("\r\nFehler ") +
                               QString::number(fehler.Number()) + QStringLiteral(": ") +
                               FehlerErklaerung(fehler.Description());
  fehlerMelden(schritt, meldung, einzelheiten);
}

QVariant ParameterLesen(const QString& gruppe, const QString& schluessel, bool beschreibung,
                        const QVariant& vorgabe, bool roh) {
  return serverFehlerAbfangen(
      [&]() -> QVariant {
        Serverarbeit arbeit;
        ServerObjekt parameter(ObjektOeffnen(kParameterKlasse, parameterId(gruppe, schluessel)));
        if (beschreibung) return Anzeigeform(*parameter, "Beschreibung", "BeschreibungLogicalToODBC");
        if (!roh) return Anzeigeform(*parameter, "Parameter", "parameterLogicalToODBC");
        return alsQVariant(parameter->get("Parameter"));
      },
      [&](const ServerFehler& fehler) {
        ZugriffsfehlerMelden(fehler, QStringLiteral("Lese Parameter Gruppe ") + gruppe +
                                         QStringLiteral(" Objekt ") + schluessel);
        return vorgabe;
      });
}

QString ParameterText(const QString& gruppe, const QString& schluessel, bool beschreibung) {
  return ParameterLesen(gruppe, schluessel, beschreibung, QString()).toString();
}

void ParameterSchreiben(const QString& gruppe, const QString& schluessel, const QVariant& wert,
                        bool beschreibung, bool roh) {
  serverFehlerAbfangen(
      [&] {
        Serverarbeit arbeit;
        // OpenId fails for a key that does not exist: nothing is created.
        ServerObjekt parameter(ObjektOeffnen(kParameterKlasse, parameterId(gruppe, schluessel)));
        if (beschreibung)
          parameter->put("Beschreibung", alsVariant(alsServertext(wert)));
        else
          parameter->put("Parameter", roh ? alsVariant(wert) : alsVariant(alsServertext(wert)));
        parameter->call("sys_Save");
      },
      [&](const ServerFehler& fehler) {
        ZugriffsfehlerMelden(fehler, QStringLiteral("Schreibe Parameter Gruppe ") + gruppe +
                                         QStringLiteral(" Objekt ") + schluessel);
      });
}

QString ServerAusfuehren(const QString& zeile) {
  return serverFehlerAbfangen([&] { return xecute(zeile); },
                              [&](const ServerFehler& fehler) {
                                ZugriffsfehlerMelden(fehler, anfrageFehler("DBCall", zeile));
                                return QString();
                              });
}

int ServerAbfrage(const QString& zeile, QChar trenner, QStringList& liste) {
  bool fehlgeschlagen = false;
  const QString ausgabe =
      serverFehlerAbfangen([&] { return xecute(zeile); },
                           [&](const ServerFehler& fehler) {
                             ZugriffsfehlerMelden(fehler, anfrageFehler("DBCallD", zeile));
                             fehlgeschlagen = true;
                             return QString();
                           });
  if (fehlgeschlagen) return 0;
  QStringList stuecke = ausgabe.split(trenner);
  if (!stuecke.isEmpty() && stuecke.last().isEmpty()) stuecke.removeLast();
  while (liste.size() <= stuecke.size()) liste.append(QString());
  for (qsizetype i = 0; i < stuecke.size(); ++i) liste[i + 1] = stuecke[i];
  return static_cast<int>(stuecke.size());
}

void ServerSuchenEinrichten() {
  setEinheitSuche([](const QString& code) {
    return serverFehlerAbfangen(
        [&] {
          Serverarbeit arbeit;
          Dispatch einheit;
          // Errors of the open are ignored; the read below then fails and is reported.
          serverFehlerAbfangen(
              [&] {
                einheit = ObjektOeffnen(QStringLiteral("FRX.ParEinh"),
                                        kestoapi().Firma + QStringLiteral("||") + code);
              },
              [](const ServerFehler&) {});
          ServerObjekt offen(einheit);
          if (!einheit) throw ServerFehler(9991, QStringLiteral("Einheit nicht gefunden"));
          return Anzeigeform(*offen, "Name", "NameLogicalToODBC");
        },
        [&](const ServerFehler& fehler) {
          ZugriffsfehlerMelden(fehler, QStringLiteral("Das Einheitenkürzel ") + code +
                                           QStringLiteral(" kann nicht in Klartext übersetzt werden"));
          return QString();
        });
  });
  setEanSuche([](const QString& ean) {
    return serverFehlerAbfangen(
        [&] {
          Serverarbeit arbeit;
          ServerObjekt suche(KlasseOeffnen(QStringLiteral("FRX.ArtMaEan")));
          return alsText(suche->call("GetArtNr", alsVariant(kestoapi().Firma), alsVariant(ean)));
        },
        [](const ServerFehler&) { return QString(); });  // errors end as "EAN nicht gefunden"
  });
}

}  // namespace vovida
