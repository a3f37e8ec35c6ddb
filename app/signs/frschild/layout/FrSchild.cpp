#include "FrSchild.h"

#include "NumberText.h"
#include "PreisDrucken.h"
#include "Probeblatt.h"
#include "Schildhoehe.h"
#include "Schriftdefinitionen.h"
#include "Seitenfolge.h"
#include "TextaufDruckformular.h"
#include "Textmass.h"
#include "Textsatz.h"
#include "Zeichnen.h"

#include <activex/Fonts.h>
#include <activex/TextFit.h>
#include <activex/VSPrinter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace vovida {

namespace {

using kesto::activex::mm;

constexpr double kSeitenbreite = 210;
constexpr double kObenRand = 15;
constexpr std::int16_t kSlotPreis = 64;
constexpr std::int16_t kSlotText = 65;
constexpr std::int16_t kSlotErsteller = 66;
constexpr std::int16_t kSlotFuss = 67;

void text(const QString& t, double x, double y, double breite, const Schriftslot& slot, const char* schrift,
          std::int32_t code, VSPrinter& vp) {
  TextboxStil stil{code, 0, 0, 0};
  SchriftTextDrucken(t, mm(x), mm(y), mm(breite), mm(0), slot, QString::fromLatin1(schrift), vp, stil);
}

double zeilenabstand(const Schriftslot& slot) { return slot.abstand->mm(); }

double textHoehe(const QString& t, const Schriftslot& slot, const char* schrift) {
  return TextMessen(t, Slotschrift(slot, QString::fromLatin1(schrift))).hoehe.mm();
}

double textBreite(const QString& t, const Schriftslot& slot, const char* schrift) {
  return TextMessen(t, Slotschrift(slot, QString::fromLatin1(schrift))).breite.mm();
}

// How far below the top of its box a footer line's ink begins.
double tintenAbstand(const QString& t, const Schriftslot& slot) {
  kesto::activex::FontSpec spec;
  spec.name = "Helvetica";
  spec.size = *slot.groesse;
  return std::max(kesto::activex::Length{}, TinteMessen(t, spec).top).mm();
}

const QString kErstellt = QStringLiteral("Erstellt durch ");
constexpr double kLuft = 2.5;  // mm between a description and the price label
constexpr double kLesbar = 0.8;
constexpr double kBodenText = 8;  // points: the readable floor of the description lines
const QString kWo = QStringLiteral(
    "auf das Freigeländeschild");  // the least share of their size descriptions keep beside the label

// Where the price label of a style goes: the old one right of the middle, the new one
// centred in the sign's width.
struct Preisfeld {
  double x, y, breite;
};
Preisfeld preisfeld(const FrSchildSeite& s, double y0, bool neuerStil) {
  if (neuerStil) return {s.x0, y0 + 0.4 * s.hoehe, s.breite};
  return {s.x0 + 0.48 * s.breite, y0 + 0.45 * s.hoehe, 0.49 * s.breite};
}

// senken moves the label down from its place, mm.
PreisAusmass preisDrucken(const Schildpreise& p, const Schildtexte& d, const FrSchildSeite& s, double y0,
                          const PreisOptionen& optionen, const Schildumfeld& u, VSPrinter& vp,
                          double senken = 0) {
  const bool neuerStil = u.neuerStil;
  Preisfeld f = preisfeld(s, y0, neuerStil);
  f.y += senken;
  const Preisetikett etikett{.preis = Etikettpreis(p.preis),
                             .waehrung = p.zeichen,
                             .einheit = d.per,
                             .info = d.info,
                             .slot = kSlotPreis,
                             .schrifttabelle = u.tabelle(),
                             .x = mm(f.x),
                             .y = mm(f.y),
                             .breite = mm(f.breite),
                             .optionen = optionen,
                             .nebenpreis = p.zweiter,
                             .nebenwaehrung = p.zweitesZeichen,
                             .schriften = u.preisschriften};
  return neuerStil ? PreisDrucken(vp, etikett) : PreisPolygonDrucken(vp, etikett);
}

// The price label as it would be drawn, measured on a page of its own.
PreisAusmass preisProbe(const Schildpreise& p, const Schildtexte& d, const FrSchildSeite& s, double y0,
                        const PreisOptionen& optionen, const Schildumfeld& u, double senken = 0) {
  PreisAusmass ausmass;
  Probezeichnen([&](VSPrinter& probe) { ausmass = preisDrucken(p, d, s, y0, optionen, u, probe, senken); });
  return ausmass;
}

// A footer line: its text, the left edge and width of its box, and its alignment there.
struct Fusszeile {
  QString text;
  double x, y, breite;
  std::int32_t code;  // 3 left, 5 right
};

// The room of the price label: below the sign's top edge, and above every footer line that
// lies under it. Where the label fits there, it keeps its place and size.
PreisOptionen preisGrenzen(const Schildpreise& p, const Schildtexte& d, const FrSchildSeite& s, double y0,
                           std::span<const Fusszeile> fuss, const Schildumfeld& u) {
  const bool neuerStil = u.neuerStil;
  PreisOptionen grenzen;
  grenzen.oben = mm(y0 + 2);
  grenzen.unten = mm(y0 + s.hoehe - 1.5);  // the inner frame
  const PreisAusmass frei = preisProbe(p, d, s, y0, {}, u);
  if (frei.runter.mm() <= 0) return grenzen;
  const Preisfeld f = preisfeld(s, y0, neuerStil);
  // The wedge or the frame reach a little past the label's extent across.
  const double links = f.x + (f.breite - frei.quer.mm()) / 2 - 2, rechts = links + frei.quer.mm() + 4;
  for (const Fusszeile& z : fuss) {
    if (z.text.isEmpty()) continue;
    const double w = std::min(z.breite, textBreite(z.text, u.schrift(kSlotFuss), "Helvetica"));
    const double von = z.code == 3 ? z.x : z.x + z.breite - w;
    if (von < rechts && von + w > links)
      grenzen.unten = std::min(grenzen.unten, mm(z.y + tintenAbstand(z.text, u.schrift(kSlotFuss))));
  }
  return grenzen;
}

// The arrow of the new style beside the price's top-right corner, a box of 3 : 4 scaled to
// the price's height and kept within the sign.
void pfeilZeichnen(const PreisAusmass& ausmass, const FrSchildSeite& s, const QImage& pfeil, VSPrinter& vp) {
  const double h = ausmass.runter.mm();
  const double r = ausmass.rechtsObenX.mm() - s.x0;
  const double t = ausmass.rechtsObenY.mm();
  if (h <= 0) return;  // no price printed: nothing to put an arrow beside
  double a = h * 0.8 / 4 * 3;
  if (a > 0.8 * (s.breite - r)) a = 0.8 * (s.breite - r);
  if (a <= 0 || pfeil.isNull()) return;
  vp.DrawPicture(pfeil, mm(s.x0 + r), mm(t), mm(a), mm(a / 3 * 4));
}

void schildZeichnen(const Schildtexte& d, const FrSchildSeite& s, double y0, const FrSchilddaten& daten,
                    VSPrinter& vp) {
  const Schildumfeld& u = daten.umfeld;
  const double x0 = s.x0, B = s.breite, H = s.hoehe;
  const double s65 = zeilenabstand(u.schrift(kSlotText)), s67 = zeilenabstand(u.schrift(kSlotFuss));

  PolygonZeichnen(mm(x0), mm(y0), mm(B), mm(H), vp, kSchwarz, 2, 0, kSchwarz, 1);
  PolygonZeichnen(mm(x0 + 2), mm(y0 + 1), mm(B - 4), mm(H - 2), vp, kSchwarz, 0, 10, kWeiss, 0);
  const QString ersteller = kErstellt + u.personalName;
  Schildpreise p = SchildpreiseWaehlen(d, u.waehrungen);
  const QString datum = u.datum();
  const bool grundpreis = u.grundpreis;
  const Fusszeile fuss[] = {{grundpreis ? d.grundpreis : QString(), x0 + 4, y0 + H - 2 * s67, B - 8, 5},
                            {QStringLiteral("ArtNr.: ") + d.artNr, x0 + 4, y0 + H - s67, B - 8, 3},
                            {QStringLiteral("Datum: ") + datum, x0, y0 + H - s67, B - 4, 5}};
  PreisOptionen grenzen = preisGrenzen(p, d, s, y0, fuss, u);
  // The descriptions start below the creator line and end, with room to spare, where the
  // price label's turned top edge comes up to them; the three are set alike, so that they
  // read as one block.
  const double oben =
      std::max(y0 + 0.05 * H, y0 + 2 + textHoehe(ersteller, u.schrift(kSlotErsteller), "Arial"));
  const QString* zeilen[3] = {&d.bez1, &d.bez2, &d.bez3};
  const double links = x0 + 10;
  double breiten[3];
  for (int j = 0; j < 3; ++j)
    breiten[j] =
        zeilen[j]->trimmed().isEmpty() ? 0 : textBreite(*zeilen[j], u.schrift(kSlotText), "Helvetica");
  // The share of its size each line could keep beside a label measured so; the three keep
  // the least of them.
  const auto anteile = [&](const PreisAusmass& probe) {
    std::array<double, 3> anteil{1, 1, 1};
    for (int j = 0; j < 3; ++j) {
      double rechts = x0 + B - 4;
      if (probe.runter.mm() > 0) {
        const double zeilenende = oben + j * s65 + textHoehe(*zeilen[j], u.schrift(kSlotText), "Helvetica");
        const double lauf =
            (zeilenende + kLuft - probe.rechtsObenY.mm()) / std::tan(8 * std::numbers::pi / 180);
        if (lauf > 0) rechts = std::min(rechts, probe.rechtsObenX.mm() - lauf - kLuft);
      }
      if (breiten[j] > 0) anteil[j] = std::min(1.0, std::max(10.0, rechts - links) / breiten[j]);
    }
    return anteil;
  };
  const auto massstabNeben = [&](const PreisAusmass& probe) {
    const std::array<double, 3> anteil = anteile(probe);
    return *std::min_element(anteil.begin(), anteil.end());
  };
  const PreisAusmass neben = preisProbe(p, d, s, y0, grenzen, u);
  PreisAusmass gewaehlt = neben;
  double massstab = massstabNeben(neben);
  double senken = 0;
  if (massstab < kLesbar && neben.runter.mm() > 0) {
    // Beside the label the descriptions would turn small: the label goes down below them
    // instead, set smaller as a whole where the room down to the footer asks for it.
    const double unterDenZeilen =
        oben + 2 * s65 + textHoehe(QStringLiteral("ÄAgy"), u.schrift(kSlotText), "Helvetica") + kLuft;
    const double tiefer = unterDenZeilen - neben.rechtsObenY.mm();
    PreisOptionen darunter = grenzen;
    darunter.oben = std::max(grenzen.oben, mm(unterDenZeilen));
    const PreisAusmass unten = preisProbe(p, d, s, y0, darunter, u, tiefer);
    const double dort = massstabNeben(unten);
    // Only where the label then still keeps to its room down to the footer.
    const bool passt =
        unten.runter.mm() > 0 && unten.rechtsObenY.mm() + unten.runter.mm() <= grenzen.unten.mm() + 0.1;
    if (tiefer > 0 && passt && dort > massstab) {
      grenzen = darunter;
      massstab = dort;
      senken = tiefer;
      gewaehlt = unten;
    }
  }
  // Not below the readable floor on one line each: where the sign is high enough, the lines
  // wrap at the sign's full width, one size for all, and the label goes below them.
  const double groesse = *u.schrift(kSlotText).groesse;
  const double boden = std::min(kBodenText, groesse);
  std::optional<Zeilenplan> umbruch;
  if (massstab * groesse < boden && neben.runter.mm() > 0) {
    const std::array<Satzfeld, 3> felder{{{QStringLiteral("Bezeichnung 1"), d.bez1},
                                          {QStringLiteral("Bezeichnung 2"), d.bez2},
                                          {QStringLiteral("Bezeichnung 3"), d.bez3}}};
    const double raum = grenzen.unten.mm() - kLuft - neben.runter.mm() - oben;
    std::optional<Zeilenplan> plan;
    if (raum > s65) {
      try {
        plan = ZeilenPlanen(felder, Slotschrift(u.schrift(kSlotText), QStringLiteral("Helvetica")), oben, s65,
                            x0 + B - 4 - links, raum, boden, kWo);
      } catch (const Passfehler&) {
        // Not even wrapped: the message below names the lines.
      }
    }
    if (plan) {
      const double tiefer = std::max(0.0, plan->unten + kLuft - neben.rechtsObenY.mm());
      PreisOptionen darunter = grenzen;
      darunter.oben = std::max(grenzen.oben, mm(plan->unten + kLuft));
      const PreisAusmass unten = preisProbe(p, d, s, y0, darunter, u, tiefer);
      if (unten.runter.mm() > 0 && unten.rechtsObenY.mm() + unten.runter.mm() <= grenzen.unten.mm() + 0.1) {
        grenzen = darunter;
        senken = tiefer;
        umbruch = plan;
      }
    }
  }
  if (!umbruch && massstab * groesse < boden) {
    const std::array<double, 3> anteil = anteile(gewaehlt);
    std::vector<Satzfeld> zuLang;
    for (int j = 0; j < 3; ++j)
      if (anteil[j] * groesse < boden)
        zuLang.push_back({QStringLiteral("Bezeichnung %1").arg(j + 1), *zeilen[j]});
    passtNicht(zuLang, boden, kWo,
               QStringLiteral("Bitte kürzen Sie den Text oder legen Sie das Schild höher an."));
  }
  if (grundpreis) {
    const Satzfeld feld{QStringLiteral("Grundpreis"), d.grundpreis};
    const double fussGroesse = *u.schrift(kSlotFuss).groesse;
    TexteSetzen({&feld, 1}, {"Helvetica", fussGroesse},
                {mm(B - 8), Length(), kesto::activex::floorSize(fussGroesse), kWo});
  }
  if (umbruch) {
    const Gesetzt& satz = umbruch->satz;
    for (std::size_t j = 0; j < 3; ++j) {
      TextboxStil stil{0, 0, 0, 0, satz.groesse};
      SchriftTextDrucken(satz.texte[j], mm(links), mm(umbruch->oben[j]), mm(x0 + B - 4 - links),
                         satz.zeilen[j] > 1 ? satz.hoehe(j) : mm(0), u.schrift(kSlotText),
                         QStringLiteral("Helvetica"), vp, stil);
    }
  } else {
    for (int j = 0; j < 3; ++j)
      text(*zeilen[j], links, oben + j * s65, massstab < 1 ? breiten[j] * massstab : 0, u.schrift(kSlotText),
           "Helvetica", 0, vp);
  }
  for (std::size_t i = grundpreis ? 0 : 1; i < std::size(fuss); ++i)
    text(fuss[i].text, fuss[i].x, fuss[i].y, fuss[i].breite, u.schrift(kSlotFuss), "Helvetica", fuss[i].code,
         vp);

  const PreisAusmass ausmass = preisDrucken(p, d, s, y0, grenzen, u, vp, senken);
  if (u.neuerStil) pfeilZeichnen(ausmass, s, daten.pfeil, vp);

  text(ersteller, x0 + 3, y0 + 2, 0, u.schrift(kSlotErsteller), "Arial", 0, vp);
  RasterZeichnen(mm(210), mm(297), vp, mm(10), u.raster ? 1 : 0);
}

}  // namespace

double FrSchildMindesthoehe(const QString& personalName, const Schrifttabelle& tabelle) {
  const double ersteller = textHoehe(kErstellt + personalName, tabelle.schrift(kSlotErsteller), "Arial");
  const double zeile = textHoehe(QStringLiteral("ÄAgy"), tabelle.schrift(kSlotText), "Helvetica");
  // The creator line, three description lines, the base-price and the footer line, and a
  // little air between the descriptions and the base price.
  return std::ceil(2 + ersteller + 2 * zeilenabstand(tabelle.schrift(kSlotText)) + zeile +
                   2 * zeilenabstand(tabelle.schrift(kSlotFuss)) + 0.5);
}

FrSchildSeite FrSchildSeiteBerechnen(std::optional<Length> breite, std::optional<Length> hoehe,
                                     const QString& personalName, const Schrifttabelle& tabelle) {
  const Schildhoehe h = SchildhoeheLesen(hoehe);
  if (!breite) throw std::runtime_error("Ungültige Schildbreite");
  const double b = breite->mm();
  const double x0 = rundenGerade((kSeitenbreite - b) / 2);
  // A sign too low for its lines is drawn as low as they allow, and stacked so.
  const double mindestens = FrSchildMindesthoehe(personalName, tabelle);
  if (h.mm < mindestens) return {b, mindestens, x0, SchilderJeSeite(mindestens)};
  return {b, h.mm, x0, h.jeSeite};
}

void FrSchildZeichnen(const FrSchilddaten& d, VSPrinter& vp) {
  const FrSchildSeite s =
      FrSchildSeiteBerechnen(d.breite, d.hoehe, d.umfeld.personalName, d.umfeld.tabelle());

  Seitenfolge folge(vp, s.jeSeite);
  for (const Schildtexte& t : d.schilder)
    schildZeichnen(t, s, kObenRand + folge.naechster() * s.hoehe, d, vp);
  if (auto fehler = folge.beenden(QStringLiteral("auf das Freigeländeschild"))) throw *fehler;
}

}  // namespace vovida
