/*
 * Turns the object library's English error texts into German explanations with advice for the
 * user. A fixed table of regular expressions is tried in order, and the first one that matches
 * picks the German sentence and the advice. Its first capture group fills "%1", and its flag tells
 * whether the error means the server cannot be reached. Texts that match no row get a general
 * sentence. BibliotheksmeldungenEindeutschen wraps the installed message box port, so that boxes
 * with the library's title show the German explanation with the original text quoted after it.
 */
#include <vovida/base/Fehlertexte.h>

#include <QRegularExpression>

#include <services/MessageBox.h>

#include <array>
#include <memory>
#include <utility>

namespace vovida {

namespace {

// One row of the translation table; the row's place in kBedeutungen decides which row wins when
// several patterns would match.
struct Bedeutung {
  const char* muster;   // the library's text, "(.+)" where it names something
  const char* deutsch;  // "%1" takes what the text names
  const char* tun;      // what the user can do about it
  bool verbindung;      // the server is not reached
};

constexpr const char* kPruefen =
    "Bitte prüfen, ob der Server läuft und erreichbar ist, und den Vorgang wiederholen.";

// Advice shared by the rows for requests that timed out or were given up, where nothing the user
// entered is lost.
constexpr const char* kEingabenBleiben =
    "Alle Eingaben und die Warteschlange bleiben erhalten; bitte den Vorgang wiederholen, sobald der Server "
    "wieder antwortet.";

// The object library's messages that reach the user.
constexpr std::array<Bedeutung, 11> kBedeutungen{{
    {"^The server has not answered for (\\d+) s\\.", "Der Server antwortet seit %1 Sekunden nicht.",
     "„Wiederholen“ wartet weiter auf seine Antwort; „Abbrechen“ gibt den Vorgang auf. Alle Eingaben und die "
     "Warteschlange bleiben erhalten.",
     true},
    {"The server did not answer within (\\d+) s; the request was given up",
     "Der Server hat nicht innerhalb von %1 Sekunden geantwortet; der Vorgang wurde abgebrochen.",
     kEingabenBleiben, true},
    {"The server has not answered a request that was given up",
     "Der Server hat einen abgebrochenen Vorgang noch nicht beantwortet; es wurde nichts an ihn gesendet.",
     kEingabenBleiben, true},
    {"^Send to Server failed", "Die Anfrage konnte nicht an den Server gesendet werden.", kPruefen, true},
    {"^Factory not connected to server|^Factory\\.New .* Factory not connected|not connected to server",
     "Es besteht keine Verbindung zum Server.", kPruefen, true},
    {"^Server nach \\d+ Versuchen nicht erreichbar", "Der Server ist nicht erreichbar.", kPruefen, true},
    {"Connection closed by the server|Cannot send to the server|Timeout waiting for the server|^Not "
     "connected",
     "Die Verbindung zum Server ist unterbrochen.", kPruefen, true},
    {"^Failure to create class\\. Name missing", "Ein Objekt ohne Klassennamen kann nicht geöffnet werden.",
     "Bitte den Systemadministrator verständigen.", false},
    {"^Failure to create (\\S+?)\\.(\\s|$)",
     "Das Objekt der Klasse %1 konnte auf dem Server nicht geöffnet werden.",
     "Bitte die Eingabe prüfen: ein Objekt mit dieser Nummer oder diesem Namen gibt es auf dem Server nicht.",
     false},
    {"^cannot create \"(.+?)\"", "Die Objektbibliothek (%1) ist auf diesem Rechner nicht eingerichtet.",
     "Bitte das Programm neu einrichten lassen oder den Systemadministrator verständigen.", false},
    {"^Class\\s+(\\S+)\\s+not released",
     "Die Klasse %1 ist noch in Gebrauch; die Verbindung wird nicht getrennt.",
     "Bitte die offenen Fenster schließen und es noch einmal versuchen.", false},
}};

// Sentence and advice for any text that no row matches, including empty or blank text.
const char* const kAllgemein = "Der Server hat den Vorgang nicht ausgeführt.";
const char* const kAllgemeinTun =
    "Bitte den Vorgang wiederholen; bleibt der Fehler, den Systemadministrator verständigen.";

// Compiles each row's pattern anew on every call and returns the first row that matches anywhere
// in text; patterns without "^" may match in the middle. Row order matters: "Failure to create
// class. Name missing" would also match the later general "Failure to create" row, so the specific
// row must come first. Returns nullptr when nothing matches, and treffer then holds only the last
// failed attempt.
const Bedeutung* bedeutungVon(const QString& text, QRegularExpressionMatch& treffer) {
  for (const Bedeutung& b : kBedeutungen) {
    treffer = QRegularExpression(QString::fromUtf8(b.muster)).match(text);
    if (treffer.hasMatch()) return &b;
  }
  return nullptr;
}

// Exact title by which boxes from the object library are recognised; any other title passes
// through unchanged.
const char* const kBibliothekstitel = "KestoObject";
const char* const kTitel = "Kesto Zugriffsfehler";

class DeutscheBibliotheksmeldungen final : public kesto::services::MessageBoxPort {
 public:
  explicit DeutscheBibliotheksmeldungen(std::shared_ptr<kesto::services::MessageBoxPort> dahinter)
      : dahinter_(std::move(dahinter)) {}

  // The copy keeps the request's flags and other fields, so the buttons and the returned choice
  // stay the same; only the title and the text are replaced.
  int show(const kesto::services::MessageBoxRequest& anfrage) override {
    if (anfrage.title != kBibliothekstitel) return dahinter_->show(anfrage);
    kesto::services::MessageBoxRequest deutsch = anfrage;
    deutsch.title = kTitel;
    deutsch.text = FehlerMitEinzelheiten(QString::fromStdString(anfrage.text)).toStdString();
    return dahinter_->show(deutsch);
  }

 private:
  std::shared_ptr<kesto::services::MessageBoxPort> dahinter_;
};

}  // namespace

QString FehlerErklaerung(const QString& text) {
  QRegularExpressionMatch treffer;
  const Bedeutung* b = bedeutungVon(text, treffer);
  if (!b) return QString::fromUtf8(kAllgemein) + u' ' + QString::fromUtf8(kAllgemeinTun);
  QString deutsch = QString::fromUtf8(b->deutsch);
  // Example: "The server has not answered for 30 s." matches the first row with "30" captured,
  // which gives "Der Server antwortet seit 30 Sekunden nicht.". Rows without a group have
  // lastCapturedIndex 0 and keep their sentence as written. Only group 1 is used, even where a
  // pattern has a second group.
  if (treffer.lastCapturedIndex() >= 1) deutsch = deutsch.arg(treffer.captured(1));
  return deutsch + u' ' + QString::fromUtf8(b->tun);
}

bool ServerNichtErreichbar(const QString& text) {
  QRegularExpressionMatch treffer;
  const Bedeutung* b = bedeutungVon(text, treffer);
  // False both for unmatched texts and for matched rows whose fault is not a lost connection.
  return b && b->verbindung;
}

QString FehlerMitEinzelheiten(const QString& text) {
  const QString erklaerung = FehlerErklaerung(text);
  // A blank library text adds no empty quotation marks; otherwise the trimmed original follows on
  // a new line.
  if (text.trimmed().isEmpty()) return erklaerung;
  // The library's own words stay as they are, quoted.
  return erklaerung + QStringLiteral("\r\nEinzelheiten: „") + text.trimmed() + QStringLiteral("“");
}

// A repeated call does nothing only while the current port is this wrapper itself. If another port
// has been installed on top in the meantime, a second wrapper is added around it.
void BibliotheksmeldungenEindeutschen() {
  const std::shared_ptr<kesto::services::MessageBoxPort> jetzt = kesto::services::messageBoxPort();
  if (std::dynamic_pointer_cast<DeutscheBibliotheksmeldungen>(jetzt)) return;
  kesto::services::setMessageBoxPort(std::make_shared<DeutscheBibliotheksmeldungen>(jetzt));
}

}  // namespace vovida
