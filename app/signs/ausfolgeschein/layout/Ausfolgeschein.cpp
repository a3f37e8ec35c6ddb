/*
 * Draws the delivery slip twice on one A4 sheet, once in the upper and once in the lower half,
 * from an Ausfolgescheindaten record. AusfolgescheinZeichnen is the only entry; it runs
 * scheinZeichnen inside passfehlerAlsWert and returns the result as a Zeichenergebnis, on which
 * the tests call fehlerWerfen() to get a Passfehler back. scheinZeichnen places the logo, product
 * picture, title, two description lines, rich text, grid and bar code at fixed millimetre offsets
 * from each half's top. During the first half, before the rich text is drawn, passtPruefen checks
 * the two lines and the rich text and names every one that does not fit in a single message.
 */
#include <vovida/ausfolgeschein_layout/Ausfolgeschein.h>

#include <vovida/text/NumberText.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/Seitenfolge.h>
#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Textsatz.h>
#include <vovida/render/Zeichnen.h>

#include <activex/TextFit.h>
#include <activex/VSPrinter.h>

#include <algorithm>
#include <array>
#include <vector>

namespace vovida {

namespace {

using kesto::activex::mm;

// Multiplied by the index folge.naechster() hands out, this gives each copy's vertical offset;
// every position below is added to that offset.
constexpr Length kUntereHaelfte = mm(148.5);  // half the A4 height
// The slip's font slots.
constexpr int kSlotTitel = 19;
constexpr int kSlotZeilen = 23;  // the two description lines
const QString kWo = QStringLiteral("auf den Ausfolgeschein");

void bildZeichnen(kesto::activex::VSPrinter& vp, const QImage& bild, Length x, Length y, Length breite,
                  Length hoehe) {
  if (!bild.isNull()) vp.DrawPicture(bild, x, y, breite, hoehe);
}

// Every text of the slip that does not fit, named in one message: each line kept whole and
// set smaller down to half its size, the rich text likewise.
void passtPruefen(const Ausfolgescheindaten& d, const kesto::activex::TextStyle& stil) {
  const std::array<Satzfeld, 2> felder{
      {{QStringLiteral("Bezeichnung 1"), d.Bez1}, {QStringLiteral("Bezeichnung 2"), d.Bez2}}};
  const double groesse = *d.umfeld.schrift(kSlotZeilen).groesse;
  const double boden = kesto::activex::floorSize(groesse);
  std::vector<Satzfeld> zuLang;
  for (const Satzfeld& f : felder)
    if (!TexteEinpassen({&f, 1}, {"Helvetica", groesse}, {mm(90), Length(), boden, kWo})) zuLang.push_back(f);
  const bool textZuLang = !RichTextPasst(QString::fromStdString(d.rtf), mm(95), mm(90), stil);
  const QString text =
      QStringLiteral("Der Text passt auch verkleinert (auf die Hälfte, nicht unter 6 pt) nicht %1.").arg(kWo);
  // When both lines fit, only the rich text can fail, and it is reported alone with "den Text".
  // Otherwise the failing lines are reported, with the text's sentence added only when it fails
  // too.
  if (zuLang.empty()) {
    if (textZuLang) throw Passfehler(text + QStringLiteral("\r\nBitte kürzen Sie den Text."));
    return;
  }
  passtNicht(zuLang, std::min(boden, groesse), kWo,
             textZuLang ? text + QStringLiteral("\r\nBitte kürzen Sie die Texte.") : QString());
}

void scheinZeichnen(const Ausfolgescheindaten& d, kesto::activex::VSPrinter& vp) {
  const Length zeilenabstand = *d.umfeld.schrift(kSlotZeilen).abstand;

  // The same slip twice, in the upper and the lower half of one sheet.
  Seitenfolge folge(vp, 2);
  for (int haelfte = 0; haelfte < 2; ++haelfte) {
    const Length v = kUntereHaelfte * folge.naechster();
    // A proportion of 0 or less draws no logo. Otherwise the height is 75 mm times the proportion,
    // so 0.3 gives 75 × 22.5 mm.
    if (d.logo.verhaeltnis > 0)
      bildZeichnen(vp, d.logo.bild, mm(115), v + mm(7), mm(75), mm(75 * d.logo.verhaeltnis));
    bildZeichnen(vp, d.bild, mm(15), v + mm(57), mm(42.75), mm(57));

    TextboxStil titel{0, 0, 0, 0};
    SchriftTextDrucken(QStringLiteral("AUSFOLGESCHEIN"), mm(10), v + mm(15), mm(90), Length(),
                       d.umfeld.schrift(kSlotTitel), QStringLiteral("KIPP"), vp, titel);
    TextboxStil zeile1{0, 0, 0, 0};
    SchriftTextDrucken(d.Bez1, mm(15), v + mm(35), mm(90), Length(), d.umfeld.schrift(kSlotZeilen),
                       QStringLiteral("Helvetica"), vp, zeile1);
    TextboxStil zeile2{0, 0, 0, 0};
    SchriftTextDrucken(d.Bez2, mm(15), v + mm(35) + zeilenabstand, mm(90), Length(),
                       d.umfeld.schrift(kSlotZeilen), QStringLiteral("Helvetica"), vp, zeile2);

    // The rich text is set in the font the lines leave behind.
    if (haelfte == 0) {
      kesto::activex::TextStyle stil;
      stil.font = {vp.FontName(), vp.FontSize(), vp.FontBold()};
      passtPruefen(d, stil);
    }
    // Rich-text mode is on only for this one box and is switched off again, so later drawing and
    // the printer's final state are plain text.
    vp.setRichText(true);
    vp.TextBox(d.rtf, mm(110), v + mm(34), mm(95), mm(90), false, false, false);
    vp.setRichText(false);

    // The grid is drawn over the whole A4 size, with mode 1 when the record's grid switch is on
    // and 0 when it is off.
    RasterZeichnen(kA4Breite, kA4Hoehe, vp, mm(10), d.umfeld.raster ? 1 : 0);
    if (!d.strichcode.isNull()) vp.DrawPicture(d.strichcode, mm(70), v + mm(75));
  }
  // An error the page sequence reports when it ends is thrown like the fit errors, so the wrapper
  // below handles it the same way.
  if (auto fehler = folge.beenden(kWo)) throw *fehler;
}

}  // namespace

Zeichenergebnis AusfolgescheinZeichnen(const Ausfolgescheindaten& d, kesto::activex::VSPrinter& vp) {
  // Every throw from passtPruefen or scheinZeichnen passes through passfehlerAlsWert, which hands
  // the caller a Zeichenergebnis instead of an exception.
  return passfehlerAlsWert([&](Zeichenergebnis&) { scheinZeichnen(d, vp); });
}

}  // namespace vovida
