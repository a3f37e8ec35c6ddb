// The second half of a free-design page: prices, base-price and information lines, extra
// prices, footer, cutting marks, help grid, outline and inner frame; and the text mark.
#include <vovida/freedesign_layout/EigenbauZeichnen.h>

#include <vovida/freedesign_layout/EigenbauPreisplatz.h>
#include <vovida/text/NumberText.h>
#include <vovida/render/PreisDrucken.h>
#include <vovida/text/Preistext.h>
#include <vovida/render/Probeblatt.h>
#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Textsatz.h>
#include <vovida/render/Zeichnen.h>

#include <activex/TextFit.h>

#include <stdexcept>

namespace vovida {

namespace {

using kesto::activex::Box;
using kesto::activex::Point;
using kesto::activex::units;

// Lines in the slot's style, with the sign layouts' fixed box settings; a line wider than
// hoechstens (when given) is set smaller to keep to it.
void zeile(const QString& text, Length x, Length y, const Schriftslot& slot, const char* schrift,
           std::int32_t ausrichtung, VSPrinter& vp, Length hoechstens = Length()) {
  TextboxStil stil{ausrichtung, 0, 0, 0};
  const QString name = QString::fromUtf8(schrift);
  const Length breite = hoechstens > Length() ? Hoechstbreite(text, slot, name, vp, hoechstens) : Length();
  SchriftTextDrucken(text, x, y, breite, Length(), slot, name, vp, stil);
}

constexpr Length kRand = mm(0.5);  // a price keeps this inside the inner frame

// The sign's outline.
Box aussen(const Eigenbaudaten& d) { return {d.links, d.oben, d.breite, d.hoehe}; }

// Inside the inner frame, where prices and lines stay.
Box innen(const Eigenbaudaten& d) {
  return {d.links + d.rahmenQuer + kRand, d.oben + d.rahmenHoch + kRand,
          d.breite - d.rahmenQuer * 2 - kRand * 2, d.hoehe - d.rahmenHoch * 2 - kRand * 2};
}

// The outline of the label that zeichnen draws, its limit across narrowed so that its frame,
// which reaches past its bands, keeps to breite too.
template <class Zeichnen>
QPolygonF umriss(Zeichnen zeichnen, Length& hoechstquer, Length breite) {
  const auto messen = [&] { return Etikettumriss(Probezeichnen(zeichnen), PreisOptionen{}.winkel); };
  hoechstquer = breite;
  QPolygonF u = messen();
  const Length ueber = Umrissbox(u).width - breite;
  if (!u.isEmpty() && ueber > Length()) {
    hoechstquer = breite - ueber;
    u = messen();
  }
  return u;
}

// The base-price and information lines above the main price, the same on the probe and
// on the page; hub lifts both.
struct Zeilen {
  const Eigenbaudaten& d;
  const EigenbauLage& s;
  const EigenbauPreisblock& p;

  Length links() const { return d.links + d.rahmenQuer * 2; }
  Length breite() const { return innen(d).right() - links(); }
  void zeichnen(VSPrinter& vp) const {
    const Schriftslot& slot = d.umfeld.schrift(kSlotGrundpreis);
    zeile(s.grundpreisZeile, links(), p.preisOben - s.abstand * 1.5 - p.hub, slot, "Helvetica", 0, vp,
          breite());
    const double faktor = s.grundpreisZeile.isEmpty() ? 1.5 : 2.5;
    zeile(s.infoZeile, links(), p.preisOben - s.abstand * faktor - s.versatz - p.hub, slot, "Helvetica", 0,
          vp, breite());
  }
  // Where the lines with text lie.
  std::vector<Box> flaechen() const {
    std::vector<Box> out;
    for (const auto& op : Probezeichnen([&](VSPrinter& vp) { zeichnen(vp); })) {
      const auto* t = std::get_if<kesto::activex::TextBoxOp>(&op);
      if (!t || QString::fromStdString(t->text).trimmed().isEmpty()) continue;
      out.push_back(t->box);
    }
    return out;
  }
};

// The main price in its style, moved by the page's placement.
void hauptpreis(const Eigenbaudaten& d, const EigenbauLage& s, EigenbauPreisblock& p, VSPrinter& vp) {
  const Length y = p.preisOben - s.versatz + p.dy;
  Preisetikett etikett{.preis = p.preis,
                       .waehrung = p.zeichen,
                       .einheit = s.seite->per,
                       .info = s.seite->info,
                       .slot = kSlotPreis,
                       .schrifttabelle = d.umfeld.tabelle(),
                       .y = y,
                       .optionen = {.hoechstquer = p.hoechstquer},
                       .nebenpreis = p.umgerechnet,
                       .nebenwaehrung = p.umgerechnetZeichen,
                       .schriften = d.umfeld.preisschriften};
  if (!d.umfeld.neuerStil) {
    Length x = d.links + d.breite - p.sternBreite, breite;
    if (d.preisAusrichtung == 2) {
      x = d.links;
      breite = d.breite;
    } else if (d.preisAusrichtung == 1) {
      x = d.links + d.rahmenQuer * 2 + p.sternBreite / 2;
    }
    etikett.x = x + p.dx;
    etikett.breite = breite;
    PreisPolygonDrucken(vp, etikett);
  } else {
    etikett.x = d.links + p.dx;
    etikett.breite = d.breite;
    etikett.optionen.platzierung = d.preisAusrichtung;
    PreisDrucken(vp, etikett);
  }
}

// Extra price k drawn with its anchor at ort.
void zusatzpreisDrucken(const Eigenbaudaten& d, const Eigenbauzusatzpreis& z, const PreisOptionen& optionen,
                        VSPrinter& ziel, Point ort) {
  const Eigenbauumrechnung umgerechnet = EigenbauUmrechnen(z.preis, d.umfeld.waehrungen);
  const Preisetikett etikett{.preis = Etikettpreis(z.preis),
                             .waehrung = d.umfeld.waehrungen.NW,
                             .einheit = z.per,
                             .info = z.info,
                             .slot = kSlotZusatzpreis,
                             .schrifttabelle = d.umfeld.tabelle(),
                             .x = ort.x,
                             .y = ort.y,
                             .optionen = optionen,
                             .nebenpreis = umgerechnet.preis,
                             .nebenwaehrung = umgerechnet.zeichen,
                             .schriften = d.umfeld.preisschriften};
  if (!d.umfeld.neuerStil) {
    PreisPolygonDrucken(ziel, etikett);
  } else {
    PreisDrucken(ziel, etikett);
  }
}

PreisOptionen zusatzOptionen(const Eigenbaudaten& d, std::size_t k) {
  PreisOptionen optionen;
  optionen.platzierung = d.zusatzAusrichtung[k];
  return optionen;
}

bool amVorgabeort(const Eigenbauzusatzpreis& z, std::size_t k) {
  return z.x == mm(kZusatzpreisVorgabeX) && z.y == mm(ZusatzpreisVorgabeY(static_cast<int>(k)));
}

// Extra price k's anchor.
Point zusatzStelle(const Eigenbauzusatzpreis& z) { return {z.x, z.y}; }

// The numbers of the extra prices shown, "1, 2, 3".
QString gezeigteZusatzpreise(const EigenbauLage& s) {
  QStringList nummern;
  for (std::size_t k = 0; k < 6; ++k)
    if (s.seite->zusatz[k].gezeigt) nummern << QString::number(k + 1);
  return nummern.join(QStringLiteral(", "));
}

constexpr Length kZusatzLuft = mm(1);  // between extra prices and what lies next to them

// The extra prices the user placed: one on the sign stays inside its frame, one beside it
// stays there. The body keeps clear of those that lie on it.
void zusatzpreiseFest(const Eigenbaudaten& d, EigenbauLage& s, EigenbauPreisblock& p) {
  const Box r = innen(d), schild = aussen(d);
  for (std::size_t k = 0; k < 6; ++k) {
    p.zusatzOrt[k].reset();
    const auto& z = s.seite->zusatz[k];
    if (!z.gezeigt) continue;
    if (amVorgabeort(z, k)) continue;
    const Point stelle = zusatzStelle(z);
    PreisOptionen optionen = zusatzOptionen(d, k);
    EigenbauPreisblock::Zusatzort ort{stelle, Length()};
    if (stelle.x >= schild.left && stelle.x <= schild.right() && stelle.y >= schild.top &&
        stelle.y <= schild.bottom()) {
      const QPolygonF etikett =
          umriss([&](VSPrinter& ziel) { zusatzpreisDrucken(d, z, optionen, ziel, stelle); },
                 optionen.hoechstquer, r.width);
      if (!etikett.isEmpty()) {
        const Preisplatzierung platz = PreisPlatzieren(etikett, r, {}, {});
        ort = {{stelle.x + platz.dx, stelle.y + platz.dy}, optionen.hoechstquer};
        // A label in the body's upper half moves the body's top below it, one in its lower
        // half its foot above it.
        Box e = Umrissbox(etikett);
        e.left += platz.dx;
        e.top += platz.dy;
        if (e.bottom() > s.textOben && e.top < p.koerperUnten) {
          if (e.top + e.height / 2 < (s.textOben + p.koerperUnten) / 2)
            s.textOben = std::max(s.textOben, e.bottom() + kZusatzLuft);
          else
            p.koerperUnten = std::min(p.koerperUnten, e.top - kZusatzLuft);
        }
      }
    }
    p.zusatzOrt[k] = ort;
  }
}

// Whether the body's text shows whole in a box from its top down to `unten`.
bool koerperPasst(const Eigenbaudaten& d, const EigenbauLage& s, Length unten) {
  return EigenbauTextPasst(d, s, unten, kesto::activex::TextStyle{});
}

// The extra prices at their default place in rows at the foot of the body, left to right,
// the first row lowest; the body then ends above the highest row. Where the body would no
// longer show whole above them, the labels are set smaller, down to 70 % of their width.
void zusatzpreiseReihen(const Eigenbaudaten& d, const EigenbauLage& s, EigenbauPreisblock& p,
                        const Box& rahmen) {
  const Length fuss = p.koerperUnten;
  bool unterKopf = true;
  for (const double anteil : {1.0, 0.85, 0.7}) {
    Length links = rahmen.left, unten = fuss - kZusatzLuft, reihe, oben = fuss;
    for (std::size_t k = 0; k < 6; ++k) {
      const auto& z = s.seite->zusatz[k];
      if (!z.gezeigt) continue;
      if (!amVorgabeort(z, k)) continue;
      PreisOptionen optionen = zusatzOptionen(d, k);
      constexpr Point kProbe{Length(), mm(100)};
      const auto zeichnen = [&](VSPrinter& ziel) { zusatzpreisDrucken(d, z, optionen, ziel, kProbe); };
      QPolygonF etikett = umriss(zeichnen, optionen.hoechstquer, rahmen.width);
      if (etikett.isEmpty()) continue;
      if (anteil < 1) etikett = umriss(zeichnen, optionen.hoechstquer, Umrissbox(etikett).width * anteil);
      const Box e = Umrissbox(etikett);
      if (links > rahmen.left && links + e.width > rahmen.right()) {
        // The row is full: the next one goes above it.
        unten -= reihe + kZusatzLuft;
        links = rahmen.left;
        reihe = Length();
      }
      p.zusatzOrt[k] = EigenbauPreisblock::Zusatzort{
          {links - (e.left - kProbe.x), unten - (e.bottom() - kProbe.y)}, optionen.hoechstquer};
      links += e.width + kZusatzLuft;
      reihe = std::max(reihe, e.height);
      oben = std::min(oben, unten - e.height);
    }
    if (oben >= fuss) return;  // none at its default place
    p.koerperUnten = oben - kZusatzLuft;
    unterKopf = oben >= s.textOben;
    if (unterKopf && koerperPasst(d, s, p.koerperUnten)) return;
  }
  // Rows that reach up past the body's top would lie on the headline and out of the frame.
  if (!unterKopf)
    throw Passfehler(
        QStringLiteral("Die Zusatzpreise %1 passen an ihrem vorgegebenen Platz nicht unter die "
                       "Überschrift.\r\nBitte die Lage (X, Y) ändern, einen Zusatzpreis abschalten oder "
                       "das Schild größer anlegen.")
            .arg(gezeigteZusatzpreise(s)));
}

// The extra prices on the sign: those the user placed, then those at the default place.
// Where they take the room the body needs to show whole, the run ends with a German text
// that says what to do, rather than print a sign that lacks part of its text.
void zusatzpreisePlatzieren(const Eigenbaudaten& d, EigenbauLage& s, EigenbauPreisblock& p) {
  const bool vorher = koerperPasst(d, s, p.koerperUnten);
  zusatzpreiseFest(d, s, p);
  zusatzpreiseReihen(d, s, p, innen(d));
  if (!vorher || koerperPasst(d, s, p.koerperUnten)) return;
  throw Passfehler(
      QStringLiteral(
          "Für Zusatzpreis %1 ist neben dem Text kein freier Platz auf dem Schild. Bitte die Lage (X, Y) "
          "ändern oder das Schild größer anlegen.")
          .arg(gezeigteZusatzpreise(s)));
}

void schnittmarken(const Eigenbaudaten& d, VSPrinter& vp) {
  enum Wann { immer, hoch, quer };
  struct Marke {
    Wann wann;
    Length x, y, laenge;
    Ecke ecke;
  };
  const Box b = aussen(d);
  // To the page's edge beyond the sign, upright or turned.
  const auto rest = [](Length seite, Length rand, Length laenge) { return seite - rand * 1.5 - laenge; };
  const Marke marken[] = {
      {immer, Length(), b.top, b.left / 2, Ecke::RechtsOben},
      {hoch, kA4Breite, b.top, rest(kA4Breite, b.left, b.width), Ecke::LinksOben},
      {quer, kA4Hoehe, b.top, rest(kA4Hoehe, b.left, b.width), Ecke::LinksOben},
      {immer, Length(), b.bottom(), b.left / 2, Ecke::RechtsUnten},
      {hoch, kA4Breite, b.bottom(), rest(kA4Breite, b.left, b.width), Ecke::LinksUnten},
      {quer, kA4Hoehe, b.bottom(), rest(kA4Hoehe, b.left, b.width), Ecke::LinksUnten},
      {immer, b.left, Length(), b.top / 2, Ecke::LinksUnten},
      {hoch, b.left, kA4Hoehe, rest(kA4Hoehe, b.top, b.height), Ecke::LinksOben},
      {quer, b.left, kA4Breite, rest(kA4Breite, b.top, b.height), Ecke::LinksOben},
      {immer, b.right(), Length(), b.top / 2, Ecke::RechtsUnten},
      {hoch, b.right(), kA4Hoehe, rest(kA4Hoehe, b.top, b.height), Ecke::LinksOben},
      {quer, b.right(), kA4Breite, rest(kA4Breite, b.top, b.height), Ecke::LinksOben},
  };
  for (const Marke& k : marken) {
    if ((k.wann == hoch && !d.hoch) || (k.wann == quer && !d.quer)) continue;
    RahmenZeichnen(k.x, k.y, k.laenge, Length(), k.ecke, vp, 0, 0, 0);
  }
}

}  // namespace

Eigenbauumrechnung EigenbauUmrechnen(const QString& preis, const Waehrungen& w) {
  const std::optional<double> betrag = zahlAusText(ZahlFiltern(preis));
  const std::optional<double> faktor = zahlAusText(w.Faktor);
  // Two prices off, or a price or factor that is no number: no second price.
  if (!w.zweiPreise || !betrag || !faktor) return {QStringLiteral("   "), QString()};
  return {PreisFormatieren(rundenGerade(*betrag * *faktor, 2)), w.HW};
}

EigenbauPreisblock EigenbauPreisBerechnen(const Eigenbaudaten& d, const EigenbauLage& s) {
  EigenbauPreisblock p;
  p.preis = Etikettpreis(s.seite->preis);
  p.zeichen = d.umfeld.waehrungen.NW;
  const Eigenbauumrechnung umgerechnet = EigenbauUmrechnen(s.seite->preis, d.umfeld.waehrungen);
  p.umgerechnet = umgerechnet.preis;
  p.umgerechnetZeichen = umgerechnet.zeichen;
  if (!d.umfeld.neuerStil) {
    p.sternHoehe = d.sternHoehe;
    p.sternBreite = d.sternBreite;
  } else {
    // Measured on a preview of its own: nothing reaches the page.
    PreisAusmass ausmass;
    Probezeichnen([&](VSPrinter& messung) {
      ausmass = PreisPolygonDrucken(messung, {.preis = p.preis,
                                              .waehrung = p.zeichen,
                                              .einheit = s.seite->per,
                                              .info = s.seite->info,
                                              .slot = kSlotPreis,
                                              .schrifttabelle = d.umfeld.tabelle(),
                                              .x = mm(0),
                                              .y = mm(50),
                                              .breite = kA4Breite,
                                              .optionen = {.rahmen = false},
                                              .nebenpreis = p.umgerechnet,
                                              .nebenwaehrung = p.umgerechnetZeichen,
                                              .schriften = d.umfeld.preisschriften});
    });
    p.sternBreite = ausmass.quer;
    p.sternHoehe = ausmass.runter;
    p.gemessen = Eigenbauergebnis::Stern{ausmass.quer, ausmass.runter};
  }
  p.preisOben = d.oben + d.hoehe - p.sternHoehe - d.rahmenHoch * 0.5;
  return p;
}

void EigenbauPreisPlatzieren(const Eigenbaudaten& d, EigenbauLage& s, EigenbauPreisblock& p) {
  p.dx = p.dy = p.hub = Length();
  if (!d.preisZeigen) {
    p.koerperUnten = d.oben + d.hoehe - d.rahmenHoch;
    zusatzpreisePlatzieren(d, s, p);
    return;
  }
  if (d.umfeld.grundpreis && d.grundpreisZeile) s.grundpreisZeile = s.seite->grundpreisText;
  if (d.artikelinfo)
    s.infoZeile =
        QStringLiteral("ArtNr.: ") + s.seite->artikelNr + QStringLiteral(" Datum: ") + d.umfeld.datum();

  const Zeilen zeilen{d, s, p};
  const std::vector<Box> linien = zeilen.flaechen();
  std::vector<Box> bilder;
  if (d.marke && !d.firmenzeichen.isNull()) bilder.push_back(Firmenzeichen(d));
  const Box rahmen = innen(d);
  // Whether the last label measured had to cut a text (its info) to keep to its width.
  bool geschnitten = false;
  const auto platzieren = [&](Length breite, std::span<const Box> feste, QPolygonF& etikett) {
    etikett = umriss(
        [&](VSPrinter& vp) {
          EigenbauPreisblock probeblock = p;
          hauptpreis(d, s, probeblock, vp);
          geschnitten = TextAbgeschnitten(vp.pages());
        },
        p.hoechstquer, breite);
    return etikett.isEmpty() ? Preisplatzierung{} : PreisPlatzieren(etikett, rahmen, linien, feste);
  };
  // Never wider than the frame: a long info text is set smaller rather than widen it.
  // Where the lines would have to rise into the body, the lesser changes come first: a
  // narrower label (its price set smaller, down to 45 % of the frame), then the label
  // over the company sign, as it stands there without room.
  QPolygonF etikett;
  Preisplatzierung platz = platzieren(rahmen.width, bilder, etikett);
  constexpr int kSchmaler = 11;  // steps of 1/20 of the frame, down to 45 %
  for (int k = 1; k <= kSchmaler + 1 && platz.hub > Length(); ++k) {
    QPolygonF anders;
    const Preisplatzierung versuch = k <= kSchmaler
                                         ? platzieren(rahmen.width * (1 - k / 20.0), bilder, anders)
                                         : platzieren(rahmen.width, {}, anders);
    // Never so narrow that the label's info no longer shows whole.
    if (versuch.hub == Length() && !geschnitten) {
      platz = versuch;
      etikett = anders;
    }
  }
  if (platz.hub > Length()) platz = platzieren(rahmen.width, bilder, etikett);
  p.dx = platz.dx;
  p.dy = platz.dy;
  p.hub = platz.hub;

  // The body ends above the lines and above the label's highest corner.
  p.koerperUnten = p.preisOben - s.abstand * 2.5 - p.hub;
  for (const Box& l : linien) p.koerperUnten = std::min(p.koerperUnten, l.top - p.hub);
  if (!etikett.isEmpty()) p.koerperUnten = std::min(p.koerperUnten, Umrissbox(etikett).top + p.dy - kRand);
  zusatzpreisePlatzieren(d, s, p);
}

void EigenbauTextmarke(const Eigenbaudaten& d, EigenbauLage& s, VSPrinter& vp) {
  const Length breite = d.textmarkeBreite, hoehe = d.textmarkeHoehe;
  const Point oben{d.links + (d.breite - breite) / 2, d.oben + d.rahmenHoch + hoehe / 8};
  s.textOben = oben.y + hoehe;
  if (!d.textmarkeZeigen) return;
  vp.setPenStyle(0);
  vp.setPenColor(0);
  vp.setBrushStyle(0);
  vp.setBrushColor(d.textmarkeFarbe);
  vp.setPenWidth(units(12));
  vp.DrawRectangle(oben.x, oben.y, oben.x + breite, oben.y + hoehe);
}

void EigenbauPreiseZeichnen(const Eigenbaudaten& d, const EigenbauLage& s, EigenbauPreisblock& p,
                            VSPrinter& vp) {
  if (d.preisZeigen) {
    hauptpreis(d, s, p, vp);
    Zeilen{d, s, p}.zeichnen(vp);
  }

  for (std::size_t k = 0; k < 6; ++k) {
    const auto& z = s.seite->zusatz[k];
    if (!z.gezeigt) continue;
    PreisOptionen optionen = zusatzOptionen(d, k);
    if (const auto& ort = p.zusatzOrt[k]) {
      optionen.hoechstquer = ort->hoechstquer;
      zusatzpreisDrucken(d, z, optionen, vp, ort->anker);
      continue;
    }
    zusatzpreisDrucken(d, z, optionen, vp, zusatzStelle(z));
  }

  zeile(QStringLiteral("Erstellt durch ") + d.umfeld.personalName, d.links + mm(1), d.oben + mm(1),
        d.umfeld.schrift(kSlotInfo), "Arial", 6, vp);
  schnittmarken(d, vp);
  RasterZeichnen(kA4Breite, kA4Hoehe, vp, mm(10), d.umfeld.raster ? 1 : 0);
  PolygonZeichnen(d.links, d.oben, d.breite, d.hoehe, vp, 0, 2, 1, 0, 1);
  PolygonZeichnen(d.links + d.rahmenQuer, d.oben + d.rahmenHoch, d.breite - d.rahmenQuer * 2,
                  d.hoehe - d.rahmenHoch * 2, vp, 0, 0, 12, 0, 1);
}

}  // namespace vovida
