// The layout of the sign kind "EIGENBAU": one preview page per page of the record, with
// headline, text mark, rich-text body, prices, footer, cutting marks and frames, drawn
// through the rendering core.
#pragma once

#include <vovida/freedesign_layout/Eigenbaudaten.h>
#include <vovida/render/Laenge.h>

#include <QString>

#include <activex/VSPrinter.h>

#include <array>
#include <optional>

namespace vovida {

// Draws every page of the record on vp; what could not be placed comes back as the error
// that stops the run, the pages staying as far as they were drawn.
Eigenbauergebnis EigenbauZeichnen(const Eigenbaudaten& d, kesto::activex::VSPrinter& vp);

// Where the store-brand layout puts the company sign.
kesto::activex::Box Firmenzeichen(const Eigenbaudaten& d);

// Where things lie on the page being drawn: its record page and what the layout worked out.
struct EigenbauLage {
  const Eigenbauseite* seite = nullptr;
  Length abstand;   // field 4 of slot 70
  Length versatz;   // inner offset of the store-brand layout
  Length textOben;  // top of the body
  // Kept over pages by the price half.
  QString grundpreisZeile, infoZeile;
};

// The price half of a page and the text mark; used by EigenbauZeichnen.
struct EigenbauPreisblock {
  QString preis, zeichen, umgerechnet, umgerechnetZeichen;
  Length sternBreite, sternHoehe;
  std::optional<Eigenbauergebnis::Stern> gemessen;  // the new style's measure
  Length preisOben;                                 // top of the price mark
  // Where the page moves the main price and the lines above it so that they stay inside
  // the frame and clear of each other, and where the body must end above them.
  Length dx, dy, hub;
  Length hoechstquer;  // new style: the most the label may extend across
  Length koerperUnten;
  // Where an extra price left at its default place goes instead: its anchor. The default
  // places lie over the headline and above the sign; such prices stand in rows at the foot
  // of the body, which ends above them.
  struct Zusatzort {
    kesto::activex::Point anker;
    Length hoechstquer;
  };
  std::array<std::optional<Zusatzort>, 6> zusatzOrt;
};

// Whether the body's text shows whole, set smaller down to the floor of each of its sizes
// (half, not below 6 pt) and broken at syllables, in a box from its top down to `unten`.
bool EigenbauTextPasst(const Eigenbaudaten& d, const EigenbauLage& s, Length unten,
                       const kesto::activex::TextStyle& stil);

// The price texts and the size of the price mark (measured on a preview of its own in
// the new style).
EigenbauPreisblock EigenbauPreisBerechnen(const Eigenbaudaten& d, const EigenbauLage& s);
// The main price's place, the base-price and information lines, and the body's lower edge:
// run before the body is drawn.
void EigenbauPreisPlatzieren(const Eigenbaudaten& d, EigenbauLage& s, EigenbauPreisblock& p);
void EigenbauTextmarke(const Eigenbaudaten& d, EigenbauLage& s, kesto::activex::VSPrinter& vp);
void EigenbauPreiseZeichnen(const Eigenbaudaten& d, const EigenbauLage& s, EigenbauPreisblock& p,
                            kesto::activex::VSPrinter& vp);

// A price converted with the factor, and the sign of the currency it is in then.
struct Eigenbauumrechnung {
  QString preis, zeichen;
};
// The price converted: "   " and "" when two prices are off or the conversion fails.
Eigenbauumrechnung EigenbauUmrechnen(const QString& preis, const Waehrungen& w);

}  // namespace vovida
