// The badges' entry from the main window: the record read from the editor and the main
// window, and the sign kind's registration.
#include <vovida/personalschild/PersonalschildEditor.h>

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/warteschlange/Firmenlogo.h>
#include <vovida/text/NumberText.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/personalschild/frmPersonalschild.h>

#include <QLineEdit>

#include <activex/ColumnList.h>

namespace vovida {

PersonalschildGlobale& personalschildGlobale() {
  static PersonalschildGlobale g;
  return g;
}

Personalschilddaten PersonalschilddatenLesen() {
  // The editor first: loading it loads the logo into the main window.
  const frmPersonalschild& editor = FormHolen<frmPersonalschild>();
  Personalschilddaten d;
  for (int zeile = 0; zeile < editor.Namen->ListCount(); ++zeile)
    if (editor.Namen->ItemMark(zeile) != 0) d.namen << editor.Namen->List(zeile);
  d.anzahl = Val(editor.Etikettenanzahl->text());
  // The sizes taken, not what is half typed or refused in the boxes.
  d.breite = mmAusText(editor.Breite());
  d.hoehe = mmAusText(editor.Hoehe());
  d.startZeile = personalschildGlobale().PersonalschildStartZeile;
  d.startSpalte = personalschildGlobale().PersonalschildStartSpalte;
  // Once per run: every badge of the run has the same proportion.
  d.logo = FirmenlogoLesen();
  d.umfeld = SchildumfeldLesen();
  return d;
}

void PersonalschildEinrichten() {
  SchildartDienste dienste;
  dienste.vorAuswahl = [] {
    personalschildGlobale().PersonalschildStartZeile = 1;
    personalschildGlobale().PersonalschildStartSpalte = 1;
  };
  dienste.editorZeigen = [] { FormZeigen<frmPersonalschild>(&fensterliste().holen<FMStart>()); };
  dienste.zeichnen = [](kesto::activex::VSPrinter& vp) {
    return PersonalschilderDrucken(PersonalschilddatenLesen(), vp);
  };
  SchildartEintragen(QStringLiteral("PERS"), std::move(dienste));
}

}  // namespace vovida
