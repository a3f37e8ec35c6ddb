// The second half of a free-design page: prices, base-price and information lines, extra
// prices, footer, cutting marks, help grid, outline and inner frame; and the text mark.
#include "EigenbauZeichnen.h"

#include "EigenbauPreisplatz.h"
#include "NumberText.h"
#include "PreisDrucken.h"
#include "Preistext.h"
#include "Probeblatt.h"
#include "TextaufDruckformular.h"
#include "Textsatz.h"
#include "Zeichnen.h"

#include <QPointF>

#include <activex/TextFit.h>

#include <stdexcept>

namespace vovida {

namespace {

using kesto::activex::units;

// The page geometry in mm.
struct Masse {
  double L, T, B, H, LR, OU;
  explicit Masse(const Eigenbaudaten& d)
      : L(d.links.mm()),
        T(d.oben.mm()),
        B(d.breite.mm()),
        H(d.hoehe.mm()),
        LR(d.rahmenQuer.mm()),
        OU(d.rahmenHoch.mm()) {}
};

// Lines in the slot's style, with the sign layouts' fixed box settings; a line wider than
// hoechstens (when given) is set smaller to keep to it.
void zeile(const QString& text, double x, double y, const Schriftslot& slot, const char* schrift,
           std::int32_t ausrichtung, VSPrinter& vp, double hoechstens = 0) {
  TextboxStil stil{ausrichtung, 0, 0, 0};
  const QString name = QString::fromUtf8(schrift);
  const Length breite = hoechstens > 0 ? Hoechstbreite(text, slot, name, vp, mm(hoechstens)) : Length();
  SchriftTextDrucken(text, mm(x), mm(y), breite, mm(0), slot, name, vp, stil);
}

constexpr double kRand = 0.5;  // mm a price keeps inside the inner frame

// Inside the inner frame, where prices and lines stay.
QRectF innen(const Masse& g) {
  return {g.L + g.LR + kRand, g.T + g.OU + kRand, g.B - 2 * g.LR - 2 * kRand, g.H - 2 * g.OU - 2 * kRand};
}

// The outline of the label that zeichnen draws, its limit across narrowed so that its frame,
// which reaches past its bands, keeps to breite too.
template <class Zeichnen>
QPolygonF umriss(Zeichnen zeichnen, Length& hoechstquer, Length breite) {
  const auto messen = [&] { return Etikettumriss(Probezeichnen(zeichnen), PreisOptionen{}.winkel); };
  hoechstquer = breite;
  QPolygonF u = messen();
  const Length ueber = mm(u.boundingRect().width()) - breite;
  if (!u.isEmpty() && ueber > Length()) {
    hoechstquer = breite - ueber;
    u = messen();
  }
  return u;
}

// The base-price and information lines above the main price, the same on the probe and
// on the page; hub lifts both.
struct Zeilen {
  const Masse& g;
  const EigenbauLage& s;
  const EigenbauPreisblock& p;
  const Schrifttabelle& tabelle;

  double links() const { return g.L + 2 * g.LR; }
  double breite() const { return innen(g).right() - links(); }
  void zeichnen(VSPrinter& vp) const {
    zeile(s.grundpreisZeile, links(), p.preisOben - 1.5 * s.abstand - p.hub, tabelle.schrift(kSlotGrundpreis),
          "Helvetica", 0, vp, breite());
    const double faktor = s.grundpreisZeile.isEmpty() ? 1.5 : 2.5;
    zeile(s.infoZeile, links(), p.preisOben - faktor * s.abstand - s.versatz - p.hub,
          tabelle.schrift(kSlotGrundpreis), "Helvetica", 0, vp, breite());
  }
  // Where the lines with text lie.
  std::vector<QRectF> flaechen() const {
    std::vector<QRectF> out;
    for (const auto& op : Probezeichnen([&](VSPrinter& vp) { zeichnen(vp); })) {
      const auto* t = std::get_if<kesto::activex::TextBoxOp>(&op);
      if (!t || QString::fromStdString(t->text).trimmed().isEmpty()) continue;
      out.emplace_back(t->box.left.mm(), t->box.top.mm(), t->box.width.mm(), t->box.height.mm());
    }
    return out;
  }
};

// The main price in its style, moved by the page's placement.
void hauptpreis(const Eigenbaudaten& d, const EigenbauLage& s, EigenbauPreisblock& p, VSPrinter& vp) {
  const Masse g(d);
  const double y = p.preisOben - s.versatz + p.dy;
  Preisetikett etikett{.preis = p.preis,
                       .waehrung = p.zeichen,
                       .einheit = s.seite->per,
                       .info = s.seite->info,
                       .slot = kSlotPreis,
                       .schrifttabelle = d.umfeld.tabelle(),
                       .y = mm(y),
                       .optionen = {.hoechstquer = p.hoechstquer},
                       .nebenpreis = p.umgerechnet,
                       .nebenwaehrung = p.umgerechnetZeichen,
                       .schriften = d.umfeld.preisschriften};
  if (!d.umfeld.neuerStil) {
    double x = g.L + g.B - p.sternBreite, breite = 0;
    if (d.preisAusrichtung == 2) {
      x = g.L;
      breite = g.B;
    } else if (d.preisAusrichtung == 1) {
      x = g.L + 2 * g.LR + p.sternBreite / 2;
    }
    etikett.x = mm(x + p.dx);
    etikett.breite = mm(breite);
    PreisPolygonDrucken(vp, etikett);
  } else {
    etikett.x = mm(g.L + p.dx);
    etikett.breite = mm(g.B);
    etikett.optionen.platzierung = d.preisAusrichtung;
    PreisDrucken(vp, etikett);
  }
}

// Extra price k drawn with its anchor at (x, y).
void zusatzpreisDrucken(const Eigenbaudaten& d, const Eigenbauzusatzpreis& z, const PreisOptionen& optionen,
                        VSPrinter& ziel, double x, double y) {
  QString umgerechnet, umgerechnetZeichen;
  EigenbauUmrechnen(z.preis, d.umfeld.waehrungen, umgerechnet, umgerechnetZeichen);
  const Preisetikett etikett{.preis = Etikettpreis(z.preis),
                             .waehrung = d.umfeld.waehrungen.NW,
                             .einheit = z.per,
                             .info = z.info,
                             .slot = kSlotZusatzpreis,
                             .schrifttabelle = d.umfeld.tabelle(),
                             .x = mm(x),
                             .y = mm(y),
                             .optionen = optionen,
                             .nebenpreis = umgerechnet,
                             .nebenwaehrung = umgerechnetZeichen,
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

// Extra price k's anchor, mm.
QPointF zusatzStelle(const Eigenbauzusatzpreis& z) { return {z.x.mm(), z.y.mm()}; }

// The numbers of the extra prices shown, "1, 2, 3".
QString gezeigteZusatzpreise(const EigenbauLage& s) {
  QStringList nummern;
  for (std::size_t k = 0; k < 6; ++k)
    if (s.seite->zusatz[k].gezeigt) nummern << QString::number(k + 1);
  return nummern.join(QStringLiteral(", "));
}

constexpr double kZusatzLuft = 1;  // mm between extra prices and what lies next to them

// The extra prices the user placed: one on the sign stays inside its frame, one beside it
// stays there. The body keeps clear of those that lie on it.
void zusatzpreiseFest(const Masse& g, const Eigenbaudaten& d, EigenbauLage& s, EigenbauPreisblock& p) {
  const QRectF r = innen(g);
  for (std::size_t k = 0; k < 6; ++k) {
    p.zusatzOrt[k].reset();
    const auto& z = s.seite->zusatz[k];
    if (!z.gezeigt) continue;
    if (amVorgabeort(z, k)) continue;
    const QPointF stelle = zusatzStelle(z);
    const double x = stelle.x(), y = stelle.y();
    PreisOptionen optionen = zusatzOptionen(d, k);
    EigenbauPreisblock::Zusatzort ort{x, y, Length()};
    if (x >= g.L && x <= g.L + g.B && y >= g.T && y <= g.T + g.H) {
      const QPolygonF etikett =
          umriss([&](VSPrinter& ziel) { zusatzpreisDrucken(d, z, optionen, ziel, x, y); },
                 optionen.hoechstquer, mm(r.width()));
      if (!etikett.isEmpty()) {
        const Preisplatzierung platz = PreisPlatzieren(etikett, r, {}, {});
        ort = {x + platz.dx, y + platz.dy, optionen.hoechstquer};
        // A label in the body's upper half moves the body's top below it, one in its lower
        // half its foot above it.
        const QRectF e = etikett.boundingRect().translated(platz.dx, platz.dy);
        if (e.bottom() > s.textOben && e.top() < p.koerperUnten) {
          if (e.center().y() < (s.textOben + p.koerperUnten) / 2)
            s.textOben = std::max(s.textOben, e.bottom() + kZusatzLuft);
          else
            p.koerperUnten = std::min(p.koerperUnten, e.top() - kZusatzLuft);
        }
      }
    }
    p.zusatzOrt[k] = ort;
  }
}

// Whether the body's text shows whole in a box from its top down to `unten`.
bool koerperPasst(const Eigenbaudaten& d, const EigenbauLage& s, double unten) {
  return EigenbauTextPasst(d, s, unten, kesto::activex::TextStyle{});
}

// The extra prices at their default place in rows at the foot of the body, left to right,
// the first row lowest; the body then ends above the highest row. Where the body would no
// longer show whole above them, the labels are set smaller, down to 70 % of their width.
void zusatzpreiseReihen(const Eigenbaudaten& d, const EigenbauLage& s, EigenbauPreisblock& p,
                        const QRectF& rahmen) {
  const double fuss = p.koerperUnten;
  bool unterKopf = true;
  for (const double anteil : {1.0, 0.85, 0.7}) {
    double links = rahmen.left(), unten = fuss - kZusatzLuft, reihe = 0, oben = fuss;
    for (std::size_t k = 0; k < 6; ++k) {
      const auto& z = s.seite->zusatz[k];
      if (!z.gezeigt) continue;
      if (!amVorgabeort(z, k)) continue;
      PreisOptionen optionen = zusatzOptionen(d, k);
      constexpr double kProbeY = 100;
      const auto zeichnen = [&](VSPrinter& ziel) { zusatzpreisDrucken(d, z, optionen, ziel, 0, kProbeY); };
      QPolygonF etikett = umriss(zeichnen, optionen.hoechstquer, mm(rahmen.width()));
      if (etikett.isEmpty()) continue;
      if (anteil < 1)
        etikett = umriss(zeichnen, optionen.hoechstquer, mm(anteil * etikett.boundingRect().width()));
      const QRectF e = etikett.boundingRect();
      if (links > rahmen.left() && links + e.width() > rahmen.right()) {
        // The row is full: the next one goes above it.
        unten -= reihe + kZusatzLuft;
        links = rahmen.left();
        reihe = 0;
      }
      p.zusatzOrt[k] = EigenbauPreisblock::Zusatzort{links - e.left(), unten - (e.bottom() - kProbeY),
                                                     optionen.hoechstquer};
      links += e.width() + kZusatzLuft;
      reihe = std::max(reihe, e.height());
      oben = std::min(oben, unten - e.height());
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
void zusatzpreisePlatzieren(const Eigenbaudaten& d, EigenbauLage& s, EigenbauPreisblock& p, const Masse& g) {
  const bool vorher = koerperPasst(d, s, p.koerperUnten);
  zusatzpreiseFest(g, d, s, p);
  zusatzpreiseReihen(d, s, p, innen(g));
  if (!vorher || koerperPasst(d, s, p.koerperUnten)) return;
  throw Passfehler(
      QStringLiteral(
          "Für Zusatzpreis %1 ist neben dem Text kein freier Platz auf dem Schild. Bitte die Lage (X, Y) "
          "ändern oder das Schild größer anlegen.")
          .arg(gezeigteZusatzpreise(s)));
}

void schnittmarken(const Masse& g, const Eigenbaudaten& d, VSPrinter& vp) {
  enum Wann { immer, hoch, quer };
  struct Marke {
    Wann wann;
    double x, y, laenge;
    Ecke ecke;
  };
  const Marke marken[] = {
      {immer, 0, g.T, g.L / 2, Ecke::RechtsOben},
      {hoch, 210, g.T, 210 - 1.5 * g.L - g.B, Ecke::LinksOben},
      {quer, 297, g.T, 297 - 1.5 * g.L - g.B, Ecke::LinksOben},
      {immer, 0, g.T + g.H, g.L / 2, Ecke::RechtsUnten},
      {hoch, 210, g.T + g.H, 210 - 1.5 * g.L - g.B, Ecke::LinksUnten},
      {quer, 297, g.T + g.H, 297 - 1.5 * g.L - g.B, Ecke::LinksUnten},
      {immer, g.L, 0, g.T / 2, Ecke::LinksUnten},
      {hoch, g.L, 297, 297 - 1.5 * g.T - g.H, Ecke::LinksOben},
      {quer, g.L, 210, 210 - 1.5 * g.T - g.H, Ecke::LinksOben},
      {immer, g.L + g.B, 0, g.T / 2, Ecke::RechtsUnten},
      {hoch, g.L + g.B, 297, 297 - 1.5 * g.T - g.H, Ecke::LinksOben},
      {quer, g.L + g.B, 210, 210 - 1.5 * g.T - g.H, Ecke::LinksOben},
  };
  for (const Marke& k : marken) {
    if ((k.wann == hoch && !d.hoch) || (k.wann == quer && !d.quer)) continue;
    RahmenZeichnen(mm(k.x), mm(k.y), mm(k.laenge), mm(0), k.ecke, vp, 0, 0, 0);
  }
}

}  // namespace

void EigenbauUmrechnen(const QString& preis, const Waehrungen& w, QString& umgerechnet, QString& zeichen) {
  const std::optional<double> betrag = zahlAusText(ZahlFiltern(preis));
  const std::optional<double> faktor = zahlAusText(w.Faktor);
  if (!w.zweiPreise || !betrag || !faktor) {
    // Two prices off, or a price or factor that is no number: no second price, never
    // the one of an earlier page.
    umgerechnet = QStringLiteral("   ");
    zeichen.clear();
    return;
  }
  umgerechnet = PreisFormatieren(rundenGerade(*betrag * *faktor, 2));
  zeichen = w.HW;
}

EigenbauPreisblock EigenbauPreisBerechnen(const Eigenbaudaten& d, const EigenbauLage& s) {
  EigenbauPreisblock p;
  p.preis = Etikettpreis(s.seite->preis);
  p.zeichen = d.umfeld.waehrungen.NW;
  EigenbauUmrechnen(s.seite->preis, d.umfeld.waehrungen, p.umgerechnet, p.umgerechnetZeichen);
  if (!d.umfeld.neuerStil) {
    p.sternHoehe = d.sternHoehe.mm();
    p.sternBreite = d.sternBreite.mm();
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
                                              .breite = mm(210),
                                              .optionen = {.rahmen = false},
                                              .nebenpreis = p.umgerechnet,
                                              .nebenwaehrung = p.umgerechnetZeichen,
                                              .schriften = d.umfeld.preisschriften});
    });
    p.sternBreite = ausmass.quer.mm();
    p.sternHoehe = ausmass.runter.mm();
    p.gemessen = Eigenbauergebnis::Stern{ausmass.quer, ausmass.runter};
  }
  const Masse g(d);
  p.preisOben = g.T + g.H - p.sternHoehe - 0.5 * g.OU;
  return p;
}

void EigenbauPreisPlatzieren(const Eigenbaudaten& d, EigenbauLage& s, EigenbauPreisblock& p) {
  const Masse g(d);
  p.dx = p.dy = p.hub = 0;
  if (!d.preisZeigen) {
    p.koerperUnten = g.T + g.H - g.OU;
    zusatzpreisePlatzieren(d, s, p, g);
    return;
  }
  if (d.umfeld.grundpreis && d.grundpreisZeile) s.grundpreisZeile = s.seite->grundpreisText;
  if (d.artikelinfo)
    s.infoZeile =
        QStringLiteral("ArtNr.: ") + s.seite->artikelNr + QStringLiteral(" Datum: ") + d.umfeld.datum();

  const Zeilen zeilen{g, s, p, d.umfeld.tabelle()};
  const std::vector<QRectF> linien = zeilen.flaechen();
  std::vector<QRectF> bilder;
  if (d.marke && !d.firmenzeichen.isNull()) bilder.push_back(Firmenzeichen(d));
  const QRectF rahmen = innen(g);
  // Whether the last label measured had to cut a text (its info) to keep to its width.
  bool geschnitten = false;
  const auto platzieren = [&](double breite, std::span<const QRectF> feste, QPolygonF& etikett) {
    etikett = umriss(
        [&](VSPrinter& vp) {
          EigenbauPreisblock probeblock = p;
          hauptpreis(d, s, probeblock, vp);
          geschnitten = TextAbgeschnitten(vp.pages());
        },
        p.hoechstquer, mm(breite));
    return etikett.isEmpty() ? Preisplatzierung{} : PreisPlatzieren(etikett, rahmen, linien, feste);
  };
  // Never wider than the frame: a long info text is set smaller rather than widen it.
  // Where the lines would have to rise into the body, the lesser changes come first: a
  // narrower label (its price set smaller, down to 45 % of the frame), then the label
  // over the company sign, as it stands there without room.
  QPolygonF etikett;
  Preisplatzierung platz = platzieren(rahmen.width(), bilder, etikett);
  constexpr int kSchmaler = 11;  // steps of 1/20 of the frame, down to 45 %
  for (int k = 1; k <= kSchmaler + 1 && platz.hub > 0; ++k) {
    QPolygonF anders;
    const Preisplatzierung versuch = k <= kSchmaler
                                         ? platzieren(rahmen.width() * (1 - k / 20.0), bilder, anders)
                                         : platzieren(rahmen.width(), {}, anders);
    // Never so narrow that the label's info no longer shows whole.
    if (versuch.hub == 0 && !geschnitten) {
      platz = versuch;
      etikett = anders;
    }
  }
  if (platz.hub > 0) platz = platzieren(rahmen.width(), bilder, etikett);
  p.dx = platz.dx;
  p.dy = platz.dy;
  p.hub = platz.hub;

  // The body ends above the lines and above the label's highest corner.
  p.koerperUnten = p.preisOben - 2.5 * s.abstand - p.hub;
  for (const QRectF& l : linien) p.koerperUnten = std::min(p.koerperUnten, l.top() - p.hub);
  if (!etikett.isEmpty())
    p.koerperUnten = std::min(p.koerperUnten, etikett.boundingRect().top() + p.dy - kRand);
  zusatzpreisePlatzieren(d, s, p, g);
}

void EigenbauTextmarke(const Eigenbaudaten& d, EigenbauLage& s, VSPrinter& vp) {
  const Masse g(d);
  const double breite = d.textmarkeBreite.mm(), hoehe = d.textmarkeHoehe.mm();
  const double x1 = g.L + (g.B - breite) / 2, x2 = x1 + breite;
  const double y1 = g.T + g.OU + hoehe / 8, y2 = y1 + hoehe;
  s.textOben = y2;
  if (!d.textmarkeZeigen) return;
  vp.setPenStyle(0);
  vp.setPenColor(0);
  vp.setBrushStyle(0);
  vp.setBrushColor(d.textmarkeFarbe);
  vp.setPenWidth(units(12));
  vp.DrawRectangle(mm(x1), mm(y1), mm(x2), mm(y2));
}

void EigenbauPreiseZeichnen(const Eigenbaudaten& d, const EigenbauLage& s, EigenbauPreisblock& p,
                            VSPrinter& vp) {
  const Masse g(d);
  if (d.preisZeigen) {
    hauptpreis(d, s, p, vp);
    Zeilen{g, s, p, d.umfeld.tabelle()}.zeichnen(vp);
  }

  for (std::size_t k = 0; k < 6; ++k) {
    const auto& z = s.seite->zusatz[k];
    if (!z.gezeigt) continue;
    PreisOptionen optionen = zusatzOptionen(d, k);
    if (const auto& ort = p.zusatzOrt[k]) {
      optionen.hoechstquer = ort->hoechstquer;
      zusatzpreisDrucken(d, z, optionen, vp, ort->x, ort->y);
      continue;
    }
    const QPointF stelle = zusatzStelle(z);
    zusatzpreisDrucken(d, z, optionen, vp, stelle.x(), stelle.y());
  }

  zeile(QStringLiteral("Erstellt durch ") + d.umfeld.personalName, g.L + 1, g.T + 1,
        d.umfeld.schrift(kSlotInfo), "Arial", 6, vp);
  schnittmarken(g, d, vp);
  RasterZeichnen(mm(210), mm(297), vp, mm(10), d.umfeld.raster ? 1 : 0);
  PolygonZeichnen(mm(g.L), mm(g.T), mm(g.B), mm(g.H), vp, 0, 2, 1, 0, 1);
  PolygonZeichnen(mm(g.L + g.LR), mm(g.T + g.OU), mm(g.B - 2 * g.LR), mm(g.H - 2 * g.OU), vp, 0, 0, 12, 0, 1);
}

}  // namespace vovida
