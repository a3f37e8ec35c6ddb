// The poster kinds' registration with the main window: editor, layout and article list.
#include <vovida/plakat/PlakatEditor.h>

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/windows/Schildfenster.h>
#include <vovida/plakat/frmPlakat.h>

namespace vovida {

void PlakatEinrichten() {
  for (const char* art : {"A4N", "A3N", "A4F", "A3F"}) {
    const QString code = QString::fromLatin1(art);
    SchildartDienste dienste;
    dienste.editorZeigen = [code] {
      frmPlakat& editor = FormZeigen<frmPlakat>(&fensterliste().holen<FMStart>());
      // Letterhead carries its own heading: no headline to choose.
      editor.UeberschriftFreigeben(PlakatseiteZu(code).normalpapier);
    };
    dienste.zeichnen = [](kesto::activex::VSPrinter& vp) { return PlakatZeichnen(PlakatdatenLesen(), vp); };
    dienste.druckFreigabe = [] { return FormHolen<frmPlakat>().DruckFreigeben(); };
    // The queue's posters go out together.
    dienste.sammeldruck = [] { return FormHolen<frmPlakat>().Liste().size() > 1; };
    dienste.eingabeUebernehmen = [] { return FormHolen<frmPlakat>().EingabeUebernehmen(); };
    dienste.blattAnzeigen = [] { FormHolen<frmPlakat>().BlattAnzeigen(); };
    SchildartEintragen(code, std::move(dienste));

    Schildfenster fenster;
    fenster.ArtNr = [] { return FormHolen<frmPlakat>().Liste(); };
    fenster.artikelZeigen = [](const QString& nr) {
      frmPlakat& editor = FormHolen<frmPlakat>();
      editor.setArtNrText(nr);
      editor.lesen();
    };
    SchildfensterEintragen(code, std::move(fenster));
  }
}

}  // namespace vovida
