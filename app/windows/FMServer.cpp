/*
 * Runs the server settings dialog: six boxes, each with a default, start locked, with a checkable
 * Ändern switch and Zurück. Checking Ändern asks before unlocking the boxes. Unchecking it checks
 * the response time, locks the boxes and, on confirmation, ends server work, disconnects, saves
 * through FMPass::Sichern and re-reads the login settings. The values stay in the boxes of this
 * window and are read from there when FMPass saves. Lock is built with 30000 ms and
 * LockAbgelaufen.
 */
#include <vovida/windows/FMServer.h>

#include <vovida/windows/Anmeldung.h>
#include <vovida/windows/FMPass.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <services/MessageBox.h>

namespace vovida {

namespace {

QLineEdit* feld(QFormLayout* form, const char* name, const QString& beschriftung, const QString& text) {
  auto* f = new QLineEdit(text);
  f->setObjectName(QString::fromUtf8(name));
  // Every box starts disabled; only a confirmed Ändern opens them.
  f->setEnabled(false);
  form->addRow(beschriftung, f);
  return f;
}

bool frage(const char* text) {
  return kesto::services::messageBox(text, "Anmeldung an Kesto", MB_YESNO) == IDYES;
}

}  // namespace

FMServer::FMServer() : Lock(std::chrono::milliseconds(30000), [] { LockAbgelaufen(); }) {
  setWindowTitle(QStringLiteral("Ferrix Server"));
  auto* form = new QFormLayout(this);
  BNAMESPACE = feld(form, "BNAMESPACE", QStringLiteral("Namespace:"), QStringLiteral("Ferrix"));
  BFIRMA = feld(form, "BFIRMA", QStringLiteral("Firma:"), QStringLiteral("1"));
  BFIL = feld(form, "BFIL", QStringLiteral("Filiale:"), QStringLiteral("0"));
  BSERVERIP = feld(form, "BSERVERIP", QStringLiteral("ServerIP:"), QString::fromLatin1(kStandardServer));
  BPORT = feld(form, "BPORT", QStringLiteral("Port:"), QStringLiteral("1973"));
  BANTWORTZEIT = feld(form, "BANTWORTZEIT", QStringLiteral("Antwortzeit (Sekunden):"),
                      QString::number(kStandardAntwortzeit));
  BANTWORTZEIT->setToolTip(QStringLiteral(
      "So lange darf der Server schweigen, bevor gefragt wird, ob weiter gewartet werden soll"));
  BUEdit = new QPushButton(QStringLiteral("Ändern"));
  BUEdit->setObjectName(QStringLiteral("BUEdit"));
  BUEdit->setCheckable(true);
  BUZurueck = new QPushButton(QStringLiteral("Zurück"));
  BUZurueck->setObjectName(QStringLiteral("BUZurück"));
  // Enter leaves the settings as Esc does; "Ändern" is a switch, never the default.
  BUEdit->setAutoDefault(false);
  BUZurueck->setDefault(true);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(BUEdit);
  knoepfe->addWidget(BUZurueck);
  form->addRow(knoepfe);
  connect(BUEdit, &QPushButton::clicked, this, [this] { Ereignis([this] { BUEdit_Click(); }); });
  connect(BUZurueck, &QPushButton::clicked, this, [this] { Ereignis([this] { BUZurueck_Click(); }); });
}

void FMServer::felderFreigeben(bool an) {
  // All six boxes are opened or locked together.
  for (QLineEdit* f : {BNAMESPACE, BFIRMA, BFIL, BSERVERIP, BPORT, BANTWORTZEIT}) f->setEnabled(an);
}

void FMServer::BUEdit_Click() {
  if (BUEdit->isChecked()) {
    if (frage("Änderungen erlauben?")) {
      felderFreigeben(true);
    } else {
      // The switch is undone with its signals blocked, so undoing it starts no handler.
      const QSignalBlocker sperre(BUEdit);
      BUEdit->setChecked(false);
    }
    return;
  }
  // Reached when Ändern is unchecked, the moment the changes would be saved.
  if (!AntwortzeitGueltig(BANTWORTZEIT->text())) {
    // Nothing is saved and the boxes stay open, with what was typed, for a correction.
    kesto::services::messageBox(kAntwortzeitFehler, "Anmeldung an Kesto", MB_OK | MB_ICONEXCLAMATION);
    const QSignalBlocker sperre(BUEdit);
    // It stays checked, so the next click comes back through this check.
    BUEdit->setChecked(true);
    BANTWORTZEIT->setFocus();
    BANTWORTZEIT->selectAll();
    return;
  }
  // The boxes lock before the question; on No, none of the steps below run.
  felderFreigeben(false);
  if (frage("Änderungen sichern?")) {
    // Server work ends and the link is cut before the new values are saved and read back.
    ServerarbeitBeenden();
    ServerTrennen();
    fensterliste().holen<FMPass>().Sichern();
    LoginEinstellungenLesen();
  }
}

// Only hidden: the boxes keep their values for the next FMPass::Sichern.
void FMServer::BUZurueck_Click() { hide(); }

}  // namespace vovida
