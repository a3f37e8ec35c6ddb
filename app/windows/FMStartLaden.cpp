// The start-up sequence of the main window and the choice of a sign kind.
#include <vovida/windows/Anmeldung.h>
#include <vovida/base/Bilder.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/windows/Splash.h>
#include <vovida/base/Startglobale.h>
#include <vovida/text/TextKonvertierung.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include <registry/Settings.h>
#include <services/Cursor.h>

namespace vovida {

namespace {

// Reads one parameter of the PLAKAT section by its key; every setting read during start-up below
// comes through here.
QString plakat(const char* schluessel) {
  return ParameterText(QStringLiteral("PLAKAT"), QString::fromLatin1(schluessel));
}

// From step 6 on a step that fails is skipped and the start-up goes on.
template <class Schritt>
void schritt(const char* status, Schritt&& s) {
  // A null status leaves the status text as it is, so a step can run under the text of the step
  // before it. A ServerFehler raised by the step goes to the empty handler and is dropped.
  if (status) StartstatusZeigen(QString::fromUtf8(status));
  serverFehlerAbfangen([&] { s(); }, [](const ServerFehler&) {});
}

// A parameter read as a number 0 to 255: 0 unticked, anything else ticked.
void ankreuzen(QCheckBox* kaestchen, const char* schluessel) {
  // Example: " 7 " trims to 7 and ticks the box, "0" unticks it, while "abc", "300" or an empty
  // text leave the box as it was.
  bool ok = false;
  const int wert = plakat(schluessel).trimmed().toInt(&ok);
  if (!ok || wert < 0 || wert > 255) return;
  kaestchen->setChecked(wert != 0);
}

// Keeps the loaded image in ziel as well as showing it; when loading fails, both the label and
// ziel keep their previous contents and the result is false.
bool bildZeigen(QLabel* feld, QImage& ziel, const QString& datei) {
  const std::optional<QImage> bild = BildLaden(datei);
  if (!bild) return false;
  ziel = *bild;
  feld->setPixmap(QPixmap::fromImage(ziel));
  return true;
}

}  // namespace

bool FMStart::LogoLaden(const QString& datei) { return bildZeigen(Logo, LogoBild, datei); }

void FMStart::Form_Load() {
  Startglobale& sg = startglobale();
  // The loop only ends when Anmelden returns true; LoginErzwingen is set again before each
  // attempt.
  do {
    kestoapi().LoginErzwingen = true;
  } while (!Anmelden());
  setWindowTitle(Fenstertitel(QStringLiteral("Ferrix Preisplakat")));

  kesto::services::setCursorShape(kesto::services::CursorShape::Wait);
  // Lets the wait cursor and then the splash appear before the long steps start; repaint draws the
  // splash at once.
  QApplication::processEvents();
  Splash& splash = fensterliste().holen<Splash>();
  splash.show();
  splash.repaint();

  sg.SchriftNrVon = 3;
  sg.SchriftNrBis = 67;

  StartstatusZeigen(QStringLiteral("Währungsinformationen Laden"));
  // Loaded outside schritt, so a server failure here is not dropped; the DOPPEL step below reads
  // its ENDDAT field.
  Preisinfo& preisinfo = fensterliste().holen<Preisinfo>();
  preisinfo.Anzeige();

  schritt("Grundpreisauszeichnung?", [&] { ankreuzen(Grundpreis, "GRUNDPREIS"); });
  schritt(nullptr, [&] {
    const QDate ende = QDate::fromString(preisinfo.ENDDAT->text(), QStringLiteral("dd.MM.yyyy"));
    // An end date that cannot be parsed, or that has passed, leaves ZweiPreise as it was.
    if (ende.isValid() && QDate::currentDate() < ende) ankreuzen(ZweiPreise, "DOPPEL");
  });
  schritt("Währungskennzeichen", [&] {
    const QString wkz = plakat("WKZ");
    // WKZ holds both signs separated by "@". Example: "EUR@x" gives "EUR" for HW and, because "x"
    // or "X" is replaced, "€" for NW.
    sg.WaehrungszeichenHW = TeilString(wkz, QStringLiteral("@"), 1);
    sg.WaehrungszeichenNW = TeilString(wkz, QStringLiteral("@"), 2);
    if (sg.WaehrungszeichenNW.toUpper() == u"X") sg.WaehrungszeichenNW = QStringLiteral("€");
  });
  schritt("Fontarten Lesen", [&] {
    sg.FontHW = plakat("FONT_HW");
    sg.FontNW = plakat("FONT_NW");
    sg.FontPKZHW = plakat("FONT_PKZHW");
    sg.FontPER = plakat("FONT_PER");
    sg.FontINFO = plakat("FONT_INFO");
  });
  QString ordner;
  schritt("Firmenlogo Laden",
          [&] { ordner = TextErsetzen(plakat("FIRMENLOGO"), QStringLiteral("@"), QStringLiteral("\\")); });
  schritt("Brisal Laden", [&] {
    // Only "alt" or "neu" (in any case) sets NeuerStil and the two images. Any other value, or an
    // empty folder, leaves them as they were; an image that fails to load keeps its previous
    // picture.
    const QString stil = plakat("STYLE").toLower();
    if (ordner.isEmpty()) return;
    if (stil == u"alt") {
      sg.NeuerStil = false;
      bildZeigen(Schild, SchildBild, ordner + QStringLiteral("\\brisal.bmp"));
      bildZeigen(SchildTamsel, SchildTamselBild, ordner + QStringLiteral("\\tamsel40x.bmp"));
    } else if (stil == u"neu") {
      sg.NeuerStil = true;
      bildZeigen(Schild, SchildBild, ordner + QStringLiteral("\\tamselbrisal.bmp"));
      bildZeigen(SchildTamsel, SchildTamselBild, ordner + QStringLiteral("\\tamsel40xn.bmp"));
    }
  });
  schritt("Menüeinstellungen Laden", [&] {
    const QString menue = plakat("MENUE");
    for (const Schildart& art : kSchildarten) {
      // Field art.menueFeld of the "@"-separated MENUE text; "A" or "a" there disables the option
      // of that kind.
      const bool gesperrt = TeilString(menue, QStringLiteral("@"), art.menueFeld).toUpper() == u"A";
      Option(QString::fromUtf8(art.code))->setEnabled(!gesperrt);
    }
  });
  schritt("Schriftarten Laden", [&] { SchriftenLaden(true); });
  schritt("Startschildtype festlegen", [&] {
    QString code =
        QString::fromStdString(kesto::registry::GetSetting("Vovida", "Einstellungen", "Plakatart", "A4N"));
    // A stored empty text also falls back to A4N. A code without an option chooses no kind at all.
    if (code.isEmpty()) code = QStringLiteral("A4N");
    // Ticking runs the handler; an option that is ticked already is chosen again.
    if (QRadioButton* option = Option(code)) {
      if (option->isChecked())
        SchildartWaehlen(code);
      else
        option->setChecked(true);
    }
  });
  schritt("Schildzeichnen", [&] {
    // Lays out the window, then draws the sheet for the kind chosen in the step before.
    Form_Resize();
    Aktualisieren_Click();
  });
  // Reached even when steps failed, because schritt drops their server errors.
  splash.hide();
  fensterliste().entladen<Splash>();
  kesto::services::setCursorShape(kesto::services::CursorShape::Default);
}

void FMStart::SchildartWaehlen(const QString& code) {
  const Schildart* art = SchildartZu(code);
  // An unknown code is ignored before any state changes.
  if (!art) return;
  Startglobale& sg = startglobale();
  const QString vorher = sg.Plakatart;
  const SchildartDienste* dienste = SchildartDiensteZu(code);
  // vorAuswahl runs while Plakatart still holds the kind being left.
  if (dienste && dienste->vorAuswahl) dienste->vorAuswahl();
  sg.Plakatart = code;
  // Choosing the same kind again keeps the earlier previous kind. Example: A4N then A3N sets it to
  // A4N; choosing A3N once more leaves it at A4N.
  if (code != vorher) vorherigeSchildart_ = vorher;
  const auto andere = [&](const char* a, const char* b) {
    // True for a switch in either direction between a and b, e.g. A3N to A3F or A3F to A3N.
    return (code == QLatin1String(a) && vorher == QLatin1String(b)) ||
           (code == QLatin1String(b) && vorher == QLatin1String(a));
  };
  // The editor of the kind left goes; between the variants of one paper size it stays.
  if (code != vorher && !andere("A3N", "A3F")) EditorenVerbergen();
  if (code == u"AKTION") {
    // Paper, printer and layout stay as they are.
    CBDaten_Click();
    // Returns before the preview countdown, the printer choice and nachAuswahl.
    return;
  }
  // Another kind draws another sheet, also when its editor is open already and so does
  // not restart the countdown itself.
  VorschauTimerNeustart();
  const QString drucker = QString::fromUtf8(art->drucker);
  // Between the variants of one paper size the editor stays as it is.
  DruckerWaehlen(art->papier, drucker, !andere("A3N", "A3F"));
  // Runs after paper and printer have been chosen for the new kind.
  if (dienste && dienste->nachAuswahl) dienste->nachAuswahl();
}

void FMStart::VorherigeSchildartWaehlen() {
  // With no earlier kind recorded, A4N is the fallback.
  const QString code = vorherigeSchildart_.isEmpty() ? QStringLiteral("A4N") : vorherigeSchildart_;
  // Deferred until control is back in the event loop, so the tick, and the handler it runs,
  // happens after the current handler ends. No option for the code, or an option already ticked,
  // does nothing.
  QTimer::singleShot(0, this, [this, code] {
    if (QRadioButton* option = Option(code)) option->setChecked(true);
  });
}

}  // namespace vovida
