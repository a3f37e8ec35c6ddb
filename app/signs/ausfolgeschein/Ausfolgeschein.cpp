/*
 * Draws the release slip into the main window's preview printer and registers the sign kind
 * "AUSFOLGESCHEIN" with its editor and drawing. The drawing takes its texts, product picture, rich
 * text and bar code from the editor window, and the logo and the grid switch from the main window.
 * It lays the same slip twice on one page, once at the top and once shifted down by half the A4
 * height.
 */
#include "Ausfolgeschein.h"

#include "FMStart.h"
#include "Fensterliste.h"
#include "Firmenlogo.h"
#include "NumberText.h"
#include "Schildarten.h"
#include "Schriftdefinitionen.h"
#include "ServerZugriff.h"
#include "TextaufDruckformular.h"
#include "Zeichnen.h"
#include "frmAusfolgeschein.h"

#include <QCheckBox>
#include <QLineEdit>

#include <activex/Barcode.h>
#include <activex/RTFText2.h>
#include <activex/VSPrinter.h>

namespace vovida {

namespace {

using kesto::activex::mm;

constexpr double kUntereHaelfte = 148.5;  // half the A4 height

void bildZeichnen(kesto::activex::VSPrinter& vp, const QImage& bild, double x, double y, double breite,
                  double hoehe) {
  // A null picture is skipped, so a slip without a logo or product picture still draws its texts.
  if (!bild.isNull()) vp.DrawPicture(bild, mm(x), mm(y), mm(breite), mm(hoehe));
}

}  // namespace

void AusfolgescheinZeichnen() {
  FMStart& start = fensterliste().holen<FMStart>();
  frmAusfolgeschein& schein = FormHolen<frmAusfolgeschein>();
  kesto::activex::VSPrinter& vp = start.VSPrinter1;
  // The line gap comes from the font definitions; text that is no number gives 0, which puts the
  // second description on top of the first.
  const double zeilenabstand = zahlAusText(Schriftdefinitionen()(23, 4)).value_or(0);
  const std::string text = schein.AusfolgeRft->Rtf();

  vp.StartDoc();
  // v is the top of each copy: 0 mm for the upper one and 148.5 mm for the lower one, and every y
  // below is offset by it.
  for (const double v : {0.0, kUntereHaelfte}) {
    const double verhaeltnis = LogoVerhaeltnis();
    // The logo keeps its aspect: with a ratio of 0.5 it is 75 mm wide and 37.5 mm high; a ratio of
    // 0 or less draws no logo.
    if (verhaeltnis > 0) bildZeichnen(vp, start.LogoBild, 115, v + 7, 75, 75 * verhaeltnis);
    bildZeichnen(vp, schein.Image1Bild, 15, v + 57, 42.75, 57);

    TextboxStil titel{0, 0, 0, 0};
    SchriftTextDrucken(QStringLiteral("AUSFOLGESCHEIN"), mm(10), mm(v + 15), mm(90), mm(0), 19, QStringLiteral("KIPP"),
                       vp, titel);
    TextboxStil zeile1{0, 0, 0, 0};
    SchriftTextDrucken(schein.Bez1->text(), mm(15), mm(v + 35), mm(90), mm(0), 23, QStringLiteral("Helvetica"), vp,
                       zeile1);
    TextboxStil zeile2{0, 0, 0, 0};
    SchriftTextDrucken(schein.Bez2->text(), mm(15), mm(v + 35 + zeilenabstand), mm(90), mm(0), 23,
                       QStringLiteral("Helvetica"), vp, zeile2);

    vp.setRichText(true);
    vp.TextBox(text, mm(110), mm(v + 34), mm(95), mm(90), false, false, false);
    vp.setRichText(false);

    RasterZeichnen(mm(210), mm(297), vp, mm(10), start.Raster->isChecked() ? 1 : 0);
    const QImage strichcode = schein.Barcode1->Picture();
    if (!strichcode.isNull()) vp.DrawPicture(strichcode, mm(70), mm(v + 75));
  }
  vp.EndDoc();
}

void AusfolgescheinEinrichten() {
  SchildartDienste dienste;
  dienste.editorZeigen = [] { FormZeigen<frmAusfolgeschein>(&fensterliste().holen<FMStart>()); };
  dienste.zeichnen = [] { AusfolgescheinZeichnen(); };
  SchildartEintragen(QStringLiteral("AUSFOLGESCHEIN"), std::move(dienste));
}

}  // namespace vovida
