/*
 * Turns the four poster codes into page sizes and registers, for each code, services that show the
 * poster editor, draw the poster onto the main window's printer, show its sheet, and read or show
 * the article numbers of the list.
 */
#include "Plakat.h"

#include "FMStart.h"
#include "Fensterliste.h"
#include "Schildarten.h"
#include "Schildfenster.h"
#include "frmPlakat.h"

namespace vovida {

Plakatseite PlakatseiteZu(const QString& code) {
  Plakatseite seite;
  // Only the A3 codes change the page; any other code, unknown ones included, keeps Plakatseite's
  // defaults.
  if (code == u"A3N" || code == u"A3F") {
    seite.breite = 297;
    seite.hoehe = 420;
    // A3 against A4 width: 297 / 210 ≈ 1.414.
    seite.massstab = 297.0 / 210.0;
    seite.versatz = 1;
  }
  seite.normalpapier = !(code == u"A4F" || code == u"A3F");
  return seite;
}

Plakatrahmen PlakatrahmenZu(const Plakatseite& seite) {
  const double s = seite.massstab;
  // The A4 margins scaled by the page: on A3, 10 becomes about 14.1.
  return {10 * s, 10 * s, 190 * s, (287 - Plakatunterrand()) * s};
}

void PlakatEinrichten() {
  for (const char* art : {"A4N", "A3N", "A4F", "A3F"}) {
    const QString code = QString::fromLatin1(art);
    SchildartDienste dienste;
    // The code is captured by value, so each registered lambda keeps its own code.
    dienste.editorZeigen = [code] {
      frmPlakat& editor = FormZeigen<frmPlakat>(&fensterliste().holen<FMStart>());
      // Letterhead carries its own heading: no headline to choose.
      editor.UeberschriftFreigeben(PlakatseiteZu(code).normalpapier);
    };
    dienste.zeichnen = [] { PlakatZeichnen(PlakatdatenLesen(), fensterliste().holen<FMStart>().VSPrinter1); };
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
