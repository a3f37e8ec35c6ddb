// The editor's sample page of the slot, and the zoom of its preview.
#include <vovida/windows/FrmSchriftdef.h>
#include <vovida/windows/VPNavBar.h>

#include <vovida/render/PreisDrucken.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Zeichnen.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <registry/Settings.h>

#include <algorithm>
#include <array>

namespace vovida {

namespace {

// The slots whose sample is an A3 page.
constexpr std::array<int, 9> kA3Slots{2, 4, 8, 12, 16, 20, 24, 28, 32};
// The system's light 3-D colour, the background of single-text and price samples.
constexpr Colour kHintergrund = 0x80000016u;

}  // namespace

// Draws a sample page of the current slot into Vorschau between StartDoc and EndDoc. Slots in
// kA3Slots get a 297 x 420 mm page and the PRTPLA3N printer; all others get 210 x 297 mm and
// PRTPLA4N, and slot 8, for instance, is A3. The printer comes from the user setting, with the
// PLAKAT parameter of the same name as fallback. Any kind other than E, B or P gives an empty
// page.
void FrmSchriftdef::VorschauZeichnen() {
  const std::optional<int> slot = Slot();
  if (!slot) return;
  const int n = *slot;
  const bool a3 = std::find(kA3Slots.begin(), kA3Slots.end(), n) != kA3Slots.end();
  const std::int16_t breite = a3 ? 297 : 210;
  const std::int16_t hoehe = a3 ? 420 : 297;
  const QString drucker = a3 ? QStringLiteral("PRTPLA3N") : QStringLiteral("PRTPLA4N");
  const QString vorgabe = ParameterText(QStringLiteral("PLAKAT"), drucker);
  Vorschau.setPrinterName(
      kesto::registry::GetSetting("Vovida", "Drucker", drucker.toStdString(), vorgabe.toStdString()));
  Vorschau.setPaperSize(a3 ? 8 : 9);

  Vorschau.StartDoc();
  const QString& art = Schriftdefinitionen().schrift(n).art;
  // Passes the Raster check box to RasterZeichnen as 1 or 0.
  const std::int16_t raster = Raster->isChecked() ? 1 : 0;
  // Shared by E and P samples: the filled page, the optional grid and a frame placed at 10/20 mm.
  const auto hintergrund = [&] {
    PolygonZeichnen(mm(0), mm(0), mm(breite), mm(hoehe), Vorschau, kSchwarz, 0, 10, kHintergrund, 0);
    RasterZeichnen(mm(breite), mm(hoehe), Vorschau, mm(10), raster);
    RahmenZeichnen(mm(10), mm(20), mm(5), mm(0), Ecke::LinksOben, Vorschau, 16711680, 0, 5);
  };
  if (art == u"E") {
    hintergrund();
    TextGemessenDrucken(Vorschautext->text(), Schriftdefinitionen().schrift(n), QStringLiteral("Kipp"),
                        Vorschau, mm(0), mm(20), mm(210.0));
  } else if (art == u"B") {
    // Box samples skip the filled background and set the text inside a 20 mm margin, breite - 40
    // mm wide.
    RasterZeichnen(mm(breite), mm(hoehe), Vorschau, mm(10), raster);
    RahmenZeichnen(mm(20), mm(20), mm(5), mm(0), Ecke::LinksOben, Vorschau, kSchwarz, 0);
    TextboxStil stil{7, 1, 0, 0};
    SchriftTextDrucken(Vorschautext->text(), mm(20), mm(20), mm(breite - 40), mm(0),
                       Schriftdefinitionen().schrift(n), QStringLiteral("Helvetica"), Vorschau, stil);
  } else if (art == u"P") {
    hintergrund();
    const Preisschriften schriften = PreisschriftenLesen();
    PreisDrucken(Vorschau, {.preis = QStringLiteral("1.987.65"),
                            .waehrung = QStringLiteral("€"),
                            .einheit = QStringLiteral("Stk"),
                            .info = QStringLiteral("TEST"),
                            .slot = static_cast<std::int16_t>(n),
                            .schrifttabelle = Schriftdefinitionen(),
                            .x = mm(0),
                            .y = mm(20),
                            .breite = mm(static_cast<double>(breite)),
                            .optionen = {.rahmen = true, .winkel = grad(8)},
                            .schriften = schriften});
  }
  Vorschau.EndDoc();
}

// A value above zero from GetVal becomes the zoom. Otherwise the text is matched
// case-insensitively against the two named modes, and text matching neither leaves the zoom
// unchanged. Synchronize then writes the zoom actually in force back into the box.
void FrmSchriftdef::cmbZoom_Click() {
  const double wert = GetVal(cmbZoom->currentText());
  if (wert > 0) {
    Vorschau.setZoom(wert);
  } else {
    const QString text = cmbZoom->currentText().toLower();
    if (text.contains(u"seitenbreite"))
      Vorschau.setZoomMode(4);
    else if (text.contains(u"ganze seite"))
      Vorschau.setZoomMode(3);
  }
  Synchronize();
}

// beschaeftigt_ stops a nested call while the box is being rewritten. Modes 3 and 4 select the
// first two items; any other mode shows the rounded zoom, so 74.6 shows as 75%.
void FrmSchriftdef::Synchronize() {
  if (beschaeftigt_) return;
  beschaeftigt_ = true;
  const int modus = Vorschau.ZoomMode();
  if (modus == 3)
    cmbZoom->setCurrentIndex(0);
  else if (modus == 4)
    cmbZoom->setCurrentIndex(1);
  else
    cmbZoom->setEditText(QString::number(qRound(Vorschau.Zoom())) + u'%');
  beschaeftigt_ = false;
}

}  // namespace vovida
