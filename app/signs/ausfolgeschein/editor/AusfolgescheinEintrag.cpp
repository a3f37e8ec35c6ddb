// The slip's entry from the main window: the record read from the editor and the main
// window, and the sign kind's registration.
#include <vovida/ausfolgeschein/AusfolgescheinEditor.h>

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/warteschlange/Firmenlogo.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/ausfolgeschein/frmAusfolgeschein.h>

#include <QLineEdit>

#include <activex/Barcode.h>
#include <activex/RTFText2.h>

namespace vovida {

Ausfolgescheindaten AusfolgescheindatenLesen() {
  // The editor first: loading it loads the template and the logo into the main window.
  const frmAusfolgeschein& schein = FormHolen<frmAusfolgeschein>();
  Ausfolgescheindaten d;
  d.Bez1 = schein.Bez1->text();
  d.Bez2 = schein.Bez2->text();
  d.rtf = schein.AusfolgeRft->Rtf();
  d.bild = schein.Image1Bild;
  d.strichcode = schein.Barcode1->Picture();
  d.logo = FirmenlogoLesen();
  d.umfeld = SchildumfeldLesen();
  return d;
}

void AusfolgescheinEinrichten() {
  SchildartDienste dienste;
  dienste.editorZeigen = [] { FormZeigen<frmAusfolgeschein>(&fensterliste().holen<FMStart>()); };
  dienste.zeichnen = [](kesto::activex::VSPrinter& vp) -> Zeichenergebnis {
    // A slip without an article hands out nothing: its sheet stays empty.
    if (FormHolen<frmAusfolgeschein>().ArtikelNr().isEmpty()) {
      vp.StartDoc();
      vp.EndDoc();
      return {};
    }
    return AusfolgescheinZeichnen(AusfolgescheindatenLesen(), vp);
  };
  dienste.eingabeUebernehmen = [] { return FormHolen<frmAusfolgeschein>().EingabeUebernehmen(); };
  SchildartEintragen(QStringLiteral("AUSFOLGESCHEIN"), std::move(dienste));
}

}  // namespace vovida
