// The one environment of every sign kind, what a layout takes from outside its own editor:
// the main window's switches, the price window's currencies, the font table, who is
// logged in and the day. Each kind's record carries it beside its own values; read once as a run
// starts, so that a layout draws from its record alone and a test builds one without any
// window.
#pragma once

#include <vovida/render/PreisDrucken.h>
#include <vovida/render/Schriftdefinitionen.h>

#include <QDate>
#include <QImage>
#include <QString>

#include <memory>
#include <stdexcept>

namespace vovida {

// What the price window and the program say about currencies.
struct Waehrungen {
  QString ETHW;    // currency printed as the main price
  QString Faktor;  // conversion factor, decimal comma
  QString HW, NW;  // main and second currency marks
  bool zweiPreise = false;
  QString WWSHW;  // currency the sign queue stores its prices in
};

struct Schildumfeld {
  bool grundpreis = false;  // the base-price line is printed
  bool raster = false;      // the 10 mm grid is drawn over the page
  bool neuerStil = false;   // price labels in the new style
  Waehrungen waehrungen;
  Preisschriften preisschriften;
  QString personalName;  // for "Erstellt durch ..."
  QDate heute;           // the day the signs are made, for their date lines
  // The slots every text is set in, as they stood when the record was made: later edits of
  // the program's table change no record.
  std::shared_ptr<const Schrifttabelle> schrifttabelle;

  QString datum() const { return heute.toString(QStringLiteral("dd.MM.yyyy")); }
  const Schrifttabelle& tabelle() const {
    if (!schrifttabelle) throw std::logic_error("Schildumfeld ohne Schrifttabelle");
    return *schrifttabelle;
  }
  const Schriftslot& schrift(int slot) const { return tabelle().schrift(slot); }
};

// The logo as the main window holds it, with its proportion: what badges and slips print.
struct Firmenlogo {
  QImage bild;
  double verhaeltnis = 0;  // height per width; 0 draws no logo
};

}  // namespace vovida
