/*
 * Gathers into one Schildumfeld what drawing a sign needs. It collects the main window's check
 * boxes, the price-information labels, the start globals, the staff name, today's date and the
 * font table. The currency texts come from the Preisinfo labels, which stay empty until its
 * Anzeige has run.
 */
#include <vovida/windows/SchildumfeldLesen.h>

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/base/Startglobale.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <services/Today.h>

namespace vovida {

Schildumfeld SchildumfeldLesen() {
  FMStart& start = fensterliste().holen<FMStart>();
  const Preisinfo& preise = fensterliste().holen<Preisinfo>();
  const Startglobale& g = startglobale();
  Schildumfeld u;
  u.grundpreis = start.Grundpreis->isChecked();
  u.raster = start.Raster->isChecked();
  u.neuerStil = g.NeuerStil;
  u.waehrungen = {preise.ETHW->text(),  preise.Faktor->text(),         g.WaehrungszeichenHW,
                  g.WaehrungszeichenNW, start.ZweiPreise->isChecked(), preise.WWSHW->text()};
  u.preisschriften = PreisschriftenLesen();
  u.personalName = kestoapi().PersonalName;
  const kesto::services::Date heute = kesto::services::today();
  // Converts the service's day fields into a QDate.
  u.heute = QDate(heute.year, heute.month, heute.day);
  // A copy of the font table, so fonts loaded later do not change this value.
  u.schrifttabelle = SchriftdefinitionenStand();
  return u;
}

Preisschriften PreisschriftenLesen() {
  const Startglobale& g = startglobale();
  return {g.FontHW, g.FontNW, g.FontPKZHW, g.FontPER, g.FontINFO};
}

}  // namespace vovida
