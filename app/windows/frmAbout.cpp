/*
 * Builds the info window with the application name, the version and a description, and can start
 * the system information tool from a path read from the Windows registry. Programs are started
 * through a replaceable Programmstarter, or QProcess::startDetached when none is set. The window
 * comes from fensterliste and is unloaded from it on OK or on close.
 */
#include <vovida/windows/frmAbout.h>

#include <vovida/base/Bilder.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/Platzierung.h>
#include <vovida/windows/Tastatur.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include <services/MessageBox.h>

#include <array>
#include <cstdint>
#include <utility>

namespace vovida {

namespace {

// An empty starter means the default start; setProgrammstarter replaces it for the whole program.
Programmstarter& starter() {
  static Programmstarter s;
  return s;
}

// True only when the program was started.
bool starten(const QString& programm) {
  if (starter()) return starter()(programm);
  return QProcess::startDetached(programm, {});
}

QLabel* label(const char* name, const QString& text, QWidget* eltern) {
  auto* l = new QLabel(text, eltern);
  // A null name leaves the label unnamed, as for the fixed captions.
  if (name) l->setObjectName(QString::fromLatin1(name));
  return l;
}

QPushButton* knopf(const char* name, const QString& text, QWidget* eltern) {
  auto* k = new QPushButton(text, eltern);
  k->setObjectName(QString::fromLatin1(name));
  return k;
}

}  // namespace

Programmversion& programmversion() {
  static Programmversion v;
  return v;
}

// Major 2, Minor 1, Revision 7 gives "2.1.7".
QString VersionText(const Programmversion& v) {
  return QStringLiteral("%1.%2.%3").arg(v.Major).arg(v.Minor).arg(v.Revision);
}

void setProgrammstarter(Programmstarter s) { starter() = std::move(s); }

// False when the key cannot be opened, the value cannot be read or it exceeds 1024 bytes. Other
// value types return true with KeyVal unchanged.
bool GetKeyValue(HKEY KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) {
  HKEY schluessel = nullptr;
  // Reading needs no more than read access; full access fails on keys the user may not change.
  if (RegOpenKeyEx(KeyRoot, KeyName.toUtf8().constData(), 0, KEY_READ, &schluessel) != ERROR_SUCCESS)
    return false;
  std::array<unsigned char, 1024> puffer{};
  // In: the buffer size; out: the number of bytes the value has.
  std::uint32_t groesse = puffer.size();
  std::uint32_t typ = REG_NONE;
  const std::int32_t rc =
      RegQueryValueEx(schluessel, SubKeyRef.toUtf8().constData(), nullptr, &typ, puffer.data(), &groesse);
  if (rc != ERROR_SUCCESS || groesse > puffer.size()) {
    RegCloseKey(schluessel);
    return false;
  }
  std::size_t laenge = groesse;
  // A single trailing NUL is dropped from the length.
  if (laenge > 0 && puffer[laenge - 1] == 0) --laenge;
  if (typ == REG_SZ) {
    KeyVal = QString::fromUtf8(reinterpret_cast<const char*>(puffer.data()), static_cast<qsizetype>(laenge));
  } else if (typ == REG_DWORD) {
    // The bytes from the last to the first make the number.
    std::uint32_t zahl = 0;
    // The bytes 2A 01 00 00 give 0x12A, that is 298.
    for (std::size_t i = laenge; i > 0; --i) zahl = (zahl << 8) | puffer[i - 1];
    KeyVal = QString::number(zahl);
  }
  RegCloseKey(schluessel);
  return true;
}

frmAbout::frmAbout() {
  auto* raster = new QGridLayout(this);
  picIcon = label("picIcon", {}, this);
  picIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  lblTitle = label("lblTitle", {}, this);
  lblVersion = label("lblVersion", {}, this);
  lblDescription = label("lblDescription", QStringLiteral("Plakatdruckprogramm mit Vorschaufunktion"), this);
  cmdOK = knopf("cmdOK", QStringLiteral("OK"), this);
  cmdSysInfo = knopf("cmdSysInfo", QStringLiteral("&Systeminfo..."), this);

  raster->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
  raster->addWidget(label(nullptr, QStringLiteral("Produktname"), this), 0, 1);
  raster->addWidget(lblTitle, 0, 2);
  raster->addWidget(label(nullptr, QStringLiteral("Version "), this), 1, 1);
  raster->addWidget(lblVersion, 1, 2);
  raster->addWidget(label(nullptr, QStringLiteral("Beschreibung"), this), 2, 1);
  raster->addWidget(lblDescription, 2, 2);
  raster->addWidget(label(nullptr, QStringLiteral("Erstellt am 21.03.'00 Letzte Korrektur 24.02.'03"), this),
                    3, 1, 1, 2);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  knoepfe->addWidget(cmdOK);
  knoepfe->addWidget(cmdSysInfo);
  raster->addLayout(knoepfe, 4, 0, 1, 3);
  connect(cmdOK, &QPushButton::clicked, this, [this] { Ereignis([this] { cmdOK_Click(); }); });
  connect(cmdSysInfo, &QPushButton::clicked, this, [this] { Ereignis([this] { cmdSysInfo_Click(); }); });
  // OK is the default button for Enter; Escape closes the window, since no cancel action is given.
  FensterTasten(*this, cmdOK);
  // The labels are filled while the window is built, before it is first shown.
  Form_Load();
}

void frmAbout::Form_Load() {
  const QString titel = QCoreApplication::applicationName();
  setWindowTitle(QStringLiteral("Info zu ") + titel);
  lblTitle->setText(titel);
  lblVersion->setText(VersionText(programmversion()));
}

void frmAbout::cmdOK_Click() { fensterliste().entladen<frmAbout>(); }

// The first key holds a full program path; the second holds a folder, to which the file name is
// added, and that file must exist. When the first key is found but the start fails, the second is
// not tried and the message appears.
void frmAbout::StartSysInfo() {
  QString pfad;
  if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                  QStringLiteral("PATH"), pfad)) {
    if (starten(PfadAbbilden(pfad))) return;
  } else if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                         QStringLiteral("MSINFO"), pfad)) {
    const QString datei = PfadAbbilden(pfad + QStringLiteral("\\MSINFO32.EXE"));
    if (QFileInfo(datei).isFile() && starten(datei)) return;
  }
  kesto::services::messageBox("Systeminformationen sind momentan nicht verfügbar",
                              QCoreApplication::applicationName().toStdString(), MB_OK);
}

// Closing is accepted, and the window leaves fensterliste just as with OK.
void frmAbout::closeEvent(QCloseEvent* ereignis) {
  ereignis->accept();
  fensterliste().entladen<frmAbout>();
}

void AboutZeigen() {
  frmAbout& fenster = fensterliste().holen<frmAbout>();
  // The window is placed by NebenPlatzieren relative to the FMStart window before it is shown.
  NebenPlatzieren(fenster, fensterliste().holen<FMStart>());
  fenster.show();
  fenster.raise();
}

}  // namespace vovida
