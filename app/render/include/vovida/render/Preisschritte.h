// Steps the two price routines share: the slot's price extras, measuring in a price
// font, the coloured bands, the price passes and the final reset of the font.
#pragma once

#include <vovida/render/Drehung.h>
#include <vovida/render/PreisDrucken.h>
#include <vovida/render/Zeichnen.h>

#include <QString>

#include <activex/Length.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace vovida {
struct Schriftslot;
}

namespace vovida::preis {

using kesto::activex::Point;

// A "P" slot's price extras (see Preiszusatz): sizes in points and height corrections.
struct Zusaetze {
  double kommastellenGroesse;
  Length kommastellenHoehe;
  double waehrungskzGroesse;  // the currency mark
  Length waehrungskzHoehe;
  double nebenwaehrungGroesse;  // the secondary line and its band
  Length nebenwaehrungHoehe;
  double einheitGroesse;  // the unit
  Length einheitHoehe;
  double infotextGroesse;  // the info text and its band
  Length infotextHoehe;
};
Zusaetze zusaetzeVon(const Schriftslot& slot);

// What both routines start from. nullopt for an empty price, which draws nothing.
struct Anfang {
  Zusaetze zusatz;
  double groesse;  // the slot's size
  Winkel winkel;
  Length x, y, breite;  // the label's corner and width
  Length grenze;        // grenzeVon(breite, hoechstquer)
  Length oben, unten;   // the room up and down; 0: no limit
  const Preisschriften* schriften;
};
std::optional<Anfang> anfangen(const Preisetikett& etikett);

struct Ausdehnung {
  Length breite, hoehe;
};
// Sets the font, then measures the text.
Ausdehnung messen(VSPrinter& vp, const QString& text, double groesse, const QString& schrift,
                  const SchriftEinstellung& e = {});

// One line at p, breite wide (ersatzbreite, the label's width, when 0), times faktor.
void drucken(VSPrinter& vp, const QString& text, Point p, Length breite, Length ersatzbreite,
             double faktor = 1);

// A filled band under the texts, drawn as an empty framed text box.
void band(VSPrinter& vp, double groesse, const QString& schrift, bool fett, Colour farbe, Winkel winkel,
          Point p, Length breite, Length hoehe);

// The price, first as its shadow (when the slot has a shadow colour), then in the text
// colour, with its left edge spalte behind the band's start.
struct Preiszeile {
  const QString& preis;
  Point bandstart;
  Winkel winkel;
  Length spalte;
  Length breite;
  Length ersatzbreite;
  double faktor;
  double groesse;  // points: the slot's price size, or less where the label must keep to its width
  const QString& schrift;
};
void preisDurchgaenge(VSPrinter& vp, const Schriftslot& schrift, const Preiszeile& z);

// The price with its currency mark and unit beside it, measured at a price size; the mark and
// the unit follow the price's scale, and every width is taken times faktor.
struct Preisblock {
  double massstab;                       // k: the price size over the slot's
  Length preisBreite, preisHoehe;        // Wp, Hp
  Length waehrungBreite, waehrungHoehe;  // Wc, Hc: the currency mark
  Length einheitBreite;                  // Wu: the unit
  Length abstand;                        // the gap around the column of mark and unit
  Length spalte;                         // the price's left edge behind the block's start
  Length breite;                         // of the whole block
};
Preisblock preisblockMessen(VSPrinter& vp, const QString& preis, const QString& waehrung,
                            const QString& einheit, const Anfang& anfang, double groesse, double faktor);

// The most a label may extend across: its width and the caller's limit, whichever is
// smaller where both are set; 0 for no limit.
Length grenzeVon(Length breite, Length hoechstquer);

// The widest a label's body may be so that, with its height and turned by winkel, it keeps
// to grenze across. Centred, what reaches `rand` past the body's right edge needs as much
// room on the left.
Length breiteHoechstens(Length grenze, Length hoehe, Winkel winkel, Length rand = {});

// How far the new style's frame, drawn with this measure round a label turned by winkel,
// reaches across past the label's side.
Length rahmenUeberstand(Length mass, Winkel winkel);

// The price size at which a label keeps to grenze (0: no limit), with the label's measures
// there: the size given where the label fits, else smaller. ausmessen(groesse) measures the
// label at a price size; its `reichweite` is how far across the label then reaches (of
// grenze's kind: a length, or a share).
template <class Grenze, class Ausmessen>
auto einpassen(double groesse, Grenze grenze, Ausmessen ausmessen)
    -> std::pair<double, decltype(ausmessen(groesse))> {
  auto m = ausmessen(groesse);
  for (int i = 0; i < 40 && grenze > Grenze{} && m.reichweite > grenze; ++i) {
    groesse *= std::min(0.97, grenze / m.reichweite);
    m = ausmessen(groesse);
  }
  return {groesse, m};
}

// A box in a label's own frame: its corner is the offset from the label's top-left corner.
using kesto::activex::Box;
// A line `breite` wide set centred in a box `feld` wide at dy: the part its ink may take.
Box zentriert(Length dy, Length feld, Length breite, Length hoehe);

// How far a label reaches above (auf) and below (ab) its top-left corner on the page.
struct Senkrecht {
  Length auf, ab;
};
// Of boxes turned by winkel about the label's top-left corner.
Senkrecht senkrecht(Winkel winkel, std::initializer_list<Box> kaesten);

// How many times a label at y reaches further than the room up to oben and down to unten
// allows; 1 or less where it fits. A limit of 0, or one with no room left, counts as none.
double senkrechtUeber(const Senkrecht& s, Length y, Length oben, Length unten);

// The extras that do not follow the price's size (the secondary line's and the info's sizes
// and offsets), times f.
Anfang skaliert(Anfang a, double f);

// The scale, at most 1, at which the whole label keeps to [oben, unten] (0: no limit), with
// the label's measures there. ausmessen(f) measures the label with its price and extras times
// f; its `senkrecht` is how far it then reaches up and down from y.
template <class Ausmessen>
auto senkrechtEinpassen(Length y, Length oben, Length unten, Ausmessen ausmessen)
    -> std::pair<double, decltype(ausmessen(1.0))> {
  using Mass = decltype(ausmessen(1.0));
  struct Stufe {
    Mass m;
    double reichweite;
  };
  const auto [f, s] = einpassen(1.0, 1.0, [&](double faktor) {
    Mass m = ausmessen(faktor);
    const double ueber = senkrechtUeber(m.senkrecht, y, oben, unten);
    return Stufe{std::move(m), ueber};
  });
  return {f, s.m};
}

// A label's measures where it keeps to the start's grenze across and to its [oben, unten]
// about y: first its price set smaller for the width, then, where it is still too high, the
// whole label. ausmessen(anfang, groesse) measures the label with those extras at a price
// size; what it gives has `groesse`, `reichweite` and `senkrecht`.
template <class Ausmessen>
auto labelEinpassen(const Anfang& anfang, Length y, Ausmessen ausmessen) -> decltype(ausmessen(anfang, 1.0)) {
  const auto breit = einpassen(anfang.groesse, anfang.grenze, [&](double groesse) {
                       return ausmessen(anfang, groesse);
                     }).second;
  return senkrechtEinpassen(
             y, anfang.oben, anfang.unten,
             [&](double f) { return f == 1 ? breit : ausmessen(skaliert(anfang, f), breit.groesse * f); })
      .second;
}

// How far the new style's frame reaches past the bands in any direction.
Length rahmenAussen(Length mass);

// Font "Arial" size 1, angle 0, everything else at the defaults.
void zuruecksetzen(VSPrinter& vp);

}  // namespace vovida::preis
