// Where the outdoor signs meet the windows: the record read from the editor and the
// main window, and the kind's registration. The layout itself reads no window.
#include <vovida/frschild/FrSchildEditor.h>

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/frschild/frmFrSchild.h>

#include <QLineEdit>

namespace vovida {

FrSchilddaten FrSchilddatenLesen() {
  const frmFrSchild& f = FormHolen<frmFrSchild>();
  FrSchilddaten d;
  d.umfeld = SchildumfeldLesen();
  d.schilder = f.Schilder(d.umfeld.waehrungen);
  d.breite = mmAusText(f.Breite());
  d.hoehe = mmAusText(f.Hoehe());
  d.pfeil = f.Pfeilbild();
  return d;
}

void FrSchildEinrichten() {
  SchildartDienste dienste;
  dienste.editorZeigen = [] { FormZeigen<frmFrSchild>(&fensterliste().holen<FMStart>()); };
  dienste.zeichnen = [](kesto::activex::VSPrinter& vp) { return FrSchildZeichnen(FrSchilddatenLesen(), vp); };
  dienste.druckFreigabe = [] { return FormHolen<frmFrSchild>().DruckFreigeben(); };
  dienste.eingabeUebernehmen = [] { return FormHolen<frmFrSchild>().EingabeUebernehmen(); };
  SchildartEintragen(QStringLiteral("FRSCHILD"), std::move(dienste));
}

}  // namespace vovida
