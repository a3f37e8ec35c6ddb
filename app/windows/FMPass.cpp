/*
 * Runs the login dialog, with user and password boxes and the buttons Anmelden, Abbruch and
 * Server. The event filter selects a box's text when it gets focus and upper-cases the user on
 * leaving, and Erstfeld picks which box gets focus. Anmelden requires both values, writes the
 * login settings through Sichern and, if the main window is open, switches the user before hiding.
 * Abbruch, Esc and closing clear Benutzerkennung and unload every form. Sichern reads the server
 * values from the FMServer window, which is also the caller of Sichern after changes there.
 */
#include <vovida/windows/FMPass.h>

#include <vovida/windows/AOBStandard.h>
#include <vovida/windows/Anmeldung.h>
#include <vovida/windows/FMServer.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Platzierung.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <registry/Settings.h>
#include <services/MessageBox.h>

namespace vovida {

namespace {

QPushButton* knopf(const char* name, const QString& text) {
  auto* k = new QPushButton(text);
  k->setObjectName(QString::fromUtf8(name));
  // Not auto-default, so Enter goes only to BUSpeich, which is made the default.
  k->setAutoDefault(false);
  return k;
}

void speichern(const char* schluessel, const QString& wert) {
  // Each value is stored under "Kesto Login"/"Login" with the key given.
  kesto::registry::SaveSetting("Kesto Login", "Login", schluessel, wert.toStdString());
}

}  // namespace

FMPass::FMPass() {
  setWindowTitle(QStringLiteral("Ferrix Benutzeranmeldung"));
  auto* form = new QFormLayout(this);
  BUSER = new QLineEdit;
  BUSER->setObjectName(QStringLiteral("BUSER"));
  BPASSWORT = new QLineEdit;
  BPASSWORT->setObjectName(QStringLiteral("BPASSWORT"));
  BPASSWORT->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("User(WWS Personalcode):"), BUSER);
  form->addRow(QStringLiteral("Passwort:"), BPASSWORT);
  BUSpeich = knopf("BUSpeich", QStringLiteral("Anmelden"));
  BUSpeich->setDefault(true);
  BUAusst = knopf("BUAusst", QStringLiteral("Abbruch"));
  BUServer = knopf("BUServer", QStringLiteral("Server"));
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(BUSpeich);
  knoepfe->addWidget(BUAusst);
  knoepfe->addWidget(BUServer);
  form->addRow(knoepfe);
  // The filter sees both boxes: a focus-in selects text in either, and a focus-out upper-cases
  // only BUSER.
  BUSER->installEventFilter(this);
  BPASSWORT->installEventFilter(this);
  connect(BUSpeich, &QPushButton::clicked, this, [this] { Ereignis([this] { BUSpeich_Click(); }); });
  connect(BUAusst, &QPushButton::clicked, this, [this] { Ereignis([this] { BUAusst_Click(); }); });
  connect(BUServer, &QPushButton::clicked, this, [this] { Ereignis([this] { BUServer_Click(); }); });
}

bool FMPass::eventFilter(QObject* objekt, QEvent* ereignis) {
  auto* feld = qobject_cast<QLineEdit*>(objekt);
  if (feld && ereignis->type() == QEvent::FocusIn) {
    // After the click that focused the box, so that the click does not undo the selection.
    QTimer::singleShot(0, feld, [feld] { TextMarkieren(*feld, true); });
  } else if (feld == BUSER && ereignis->type() == QEvent::FocusOut) {
    // "abc" typed as the user becomes "ABC".
    BUSER->setText(BUSER->text().toUpper());
  }
  // The base result is returned, so the boxes still get every event.
  return QDialog::eventFilter(objekt, ereignis);
}

// An empty user gets the focus first; otherwise the password does, since the name is usually
// remembered.
QLineEdit* FMPass::Erstfeld() const { return BUSER->text().isEmpty() ? BUSER : BPASSWORT; }

void FMPass::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  Erstfeld()->setFocus();
}

void FMPass::focusInEvent(QFocusEvent* ereignis) {
  QDialog::focusInEvent(ereignis);
  // Focus given to the dialog itself goes on to the box that needs typing.
  Erstfeld()->setFocus();
}

void FMPass::BUSpeich_Click() {
  // Without both there is nothing for the server to check: the window asks for them and stays.
  if (BUSER->text().trimmed().isEmpty() || BPASSWORT->text().isEmpty()) {
    kesto::services::messageBox("Bitte geben Sie Ihren Benutzer (WWS Personalcode) und Ihr Passwort ein.",
                                "Anmeldung an Kesto.", MB_OK | MB_ICONINFORMATION);
    (BUSER->text().trimmed().isEmpty() ? BUSER : BPASSWORT)->setFocus();
    return;
  }
  // Settings are written before the user switch, even if that switch then fails.
  Sichern();
  Fensterliste& fenster = fensterliste();
  if (fenster.geladen<FMStart>() && fenster.holen<FMStart>().isVisible()) {
    // A change of user: a failed one keeps the previous user logged in and this window
    // open, so that no unchecked user code becomes the server context.
    if (!BenutzerWechseln()) return;
    fenster.holen<FMStart>().setWindowTitle(Fenstertitel(QStringLiteral("Ferrix Korrespondenz")));
    // The sheet names the user, company and branch: it is drawn again for the new one.
    VorschauTimerNeustart();
  }
  QApplication::processEvents();
  // Hidden, not closed, so the same window with its user name comes back on the next login.
  hide();
}

void FMPass::BUAusst_Click() {
  kestoapi().Benutzerkennung.clear();
  AlleFormulareEntladen();
}

void FMPass::reject() {
  // Esc or closing the dialog does what Abbruch does.
  Ereignis([this] { BUAusst_Click(); });
}

void FMPass::BUServer_Click() {
  FMServer& server = fensterliste().holen<FMServer>();
  // The server window is tied to this dialog before it is shown modal.
  Zuordnen(server, this);
  ModalZeigen(server);
}

void FMPass::Sichern() {
  FMServer& server = fensterliste().holen<FMServer>();
  speichern("Firma", server.BFIRMA->text());
  speichern("Filiale", server.BFIL->text());
  speichern("Name", BUSER->text());
  speichern("Server", server.BSERVERIP->text());
  speichern("Port", server.BPORT->text());
  speichern("Namespace", server.BNAMESPACE->text());
  // A response time that fails the check is not written, so the saved value stays as it was.
  if (AntwortzeitGueltig(server.BANTWORTZEIT->text()))
    speichern("Antwortzeit", server.BANTWORTZEIT->text().trimmed());
}

}  // namespace vovida
