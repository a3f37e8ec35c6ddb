// The poster record from the windows: the poster editor, the main window and the price
// window, read once as a drawing starts.
#include <vovida/windows/AOBStandard.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/text/NumberText.h>
#include <vovida/plakat/PlakatEditor.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/base/Startglobale.h>
#include <vovida/windows/Ueberschriftwahl.h>
#include <vovida/plakat/frmPlakat.h>

#include <QScrollBar>

namespace vovida {

// Empty, "0" or no number gives the 10 mm.
Length Plakatunterrand() {
  const QString wert = ZahlFiltern(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("PLAKAT-H")));
  const std::optional<double> p = zahlAusText(wert);
  return p && *p != 0 ? mm(*p) : kPlakatunterrand;
}

Plakatdaten PlakatdatenLesen() {
  // The editor first: a closed one is loaded fresh.
  const frmPlakat& editor = FormHolen<frmPlakat>();
  const FMStart& start = fensterliste().holen<FMStart>();
  Plakatdaten d;
  d.umfeld = SchildumfeldLesen();
  d.plakatart = startglobale().Plakatart;
  d.schilder = editor.Schilder(d.umfeld.waehrungen);
  d.ausrichtung = editor.Ausrichtung();
  d.ueberschriftSlot = UeberschriftSlot(UeberschriftDerOptionen(editor), Ueberschriftformat::PlakatA4);
  d.bild = editor.Image1Bild;
  d.bildLinks = mm(editor.HPos->value());
  d.bildOben = mm(editor.Vpos->value());
  d.bildBreite = editor.HZoom->value();
  d.bildHoehe = editor.VZoom->value();
  d.schildBild = start.SchildBild;
  d.tamselBild = start.SchildTamselBild;
  d.unterrand = Plakatunterrand();
  return d;
}

}  // namespace vovida
