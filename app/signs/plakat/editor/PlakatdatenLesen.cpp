// The poster record from the windows: the poster editor, the main window and the price
// window, read once as a drawing starts.
#include "FMStart.h"
#include "Fensterliste.h"
#include "Plakat.h"
#include "SchildumfeldLesen.h"
#include "Startglobale.h"
#include "frmPlakat.h"

#include <QRadioButton>
#include <QScrollBar>

namespace vovida {

namespace {

// The A4 font slot of the headline by the first selected option; none selected: 7.
int ueberschriftSlot(const frmPlakat& editor) {
  const std::pair<const QRadioButton*, int> knoepfe[] = {{editor.RadioPreise, 7},
                                                       {editor.RadionBestellung, 60},
                                                       {editor.RadioAktion, 3},
                                                       {editor.RadioRest, 11},
                                                       {editor.RadioWerbung, 15}};
  for (const auto& [option, slot] : knoepfe)
    if (option->isChecked()) return slot;
  return 7;
}

}  // namespace

Plakatdaten PlakatdatenLesen() {
  // The editor first: a closed one is loaded fresh.
  const frmPlakat& editor = FormHolen<frmPlakat>();
  const FMStart& start = fensterliste().holen<FMStart>();
  Plakatdaten d;
  d.umfeld = SchildumfeldLesen();
  d.plakatart = startglobale().Plakatart;
  d.schilder = editor.Schilder(d.umfeld.waehrungen);
  d.ausrichtung = editor.Ausrichtung();
  d.ueberschriftSlot = ueberschriftSlot(editor);
  d.bild = editor.Image1Bild;
  d.bildLinks = editor.HPos->value();
  d.bildOben = editor.Vpos->value();
  d.bildBreite = editor.HZoom->value();
  d.bildHoehe = editor.VZoom->value();
  d.schildBild = start.SchildBild;
  d.tamselBild = start.SchildTamselBild;
  return d;
}

}  // namespace vovida
