#include <vovida/frschild_layout/FrSchild.h>

#include <vovida/text/NumberText.h>
#include <vovida/render/PreisDrucken.h>
#include <vovida/render/Probeblatt.h>
#include <vovida/schildsatz/Schildhoehe.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/Seitenfolge.h>
#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Textmass.h>
#include <vovida/render/Textsatz.h>
#include <vovida/render/Zeichnen.h>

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

constexpr Length kObenRand = mm(15);
constexpr std::int16_t kSlotPreis = 64;
constexpr std::int16_t kSlotText = 65;
constexpr std::int16_t kSlotErsteller = 66;
constexpr std::int16_t kSlotFuss = 67;

void text(const QString& t, Length x, Length y, Length breite, const Schriftslot& slot, const char* schrift,
          std::int32_t code, VSPrinter& vp) {
  TextboxStil stil{code, 0, 0, 0};
  SchriftTextDrucken(t, x, y, breite, Length(), slot, QString::fromLatin1(schrift), vp, stil);
}

Length zeilenabstand(const Schriftslot& slot) { return *slot.abstand; }

Length textHoehe(const QString& t, const Schriftslot& slot, const char* schrift) {
  return TextMessen(t, Slotschrift(slot, QString::fromLatin1(schrift))).hoehe;
}

Length textBreite(const QString& t, const Schriftslot& slot, const char* schrift) {
  return TextMessen(t, Slotschrift(slot, QString::fromLatin1(schrift))).breite;
}

// How far below the top of its box a footer line's ink begins.
Length tintenAbstand(const QString& t, const Schriftslot& slot) {
  kesto::activex::FontSpec spec;
  spec.name = "Helvetica";
  spec.size = *slot.groesse;
  return std::max(Length(), TinteMessen(t, spec).top);
}

const QString kErstellt = QStringLiteral("Erstellt durch ");
constexpr Length kLuft = mm(2.5);  // between a description and the price label
constexpr double kLesbar = 0.8;
constexpr double kBodenText = 8;  // points: the readable floor of the description lines
const QString kWo = QStringLiteral(
    "auf das Freigeländeschild");  // the least share of their size descriptions keep beside the label

// Where the price label of a style goes: the old one right of the middle, the new one
// centred in the sign's width.
struct Preisfeld {
  Length x, y, breite;
};
Preisfeld preisfeld(const FrSchildSeite& s, Length y0, bool neuerStil) {
  if (neuerStil) return {s.x0, y0 + s.hoehe * 0.4, s.breite};
  return {s.x0 + s.breite * 0.48, y0 + s.hoehe * 0.45, s.breite * 0.49};
}

// senken moves the label down from its place.
PreisAusmass preisDrucken(const Schildpreise& p, const Schildtexte& d, const FrSchildSeite& s, Length y0,
                          const PreisOptionen& optionen, const Schildumfeld& u, VSPrinter& vp,
                          Length senken = {}) {
  const bool neuerStil = u.neuerStil;
  Preisfeld f = preisfeld(s, y0, neuerStil);
  f.y += senken;
  const Preisetikett etikett{.preis = Etikettpreis(p.preis),
                             .waehrung = p.zeichen,
                             .einheit = d.per,
                             .info = d.info,
                             .slot = kSlotPreis,
                             .schrifttabelle = u.tabelle(),
                             .x = f.x,
                             .y = f.y,
                             .breite = f.breite,
                             .optionen = optionen,
                             .nebenpreis = p.zweiter,
                             .nebenwaehrung = p.zweitesZeichen,
                             .schriften = u.preisschriften};
  return neuerStil ? PreisDrucken(vp, etikett) : PreisPolygonDrucken(vp, etikett);
}

// The price label as it would be drawn, measured on a page of its own.
PreisAusmass preisProbe(const Schildpreise& p, const Schildtexte& d, const FrSchildSeite& s, Length y0,
                        const PreisOptionen& optionen, const Schildumfeld& u, Length senken = {}) {
  PreisAusmass ausmass;
  Probezeichnen([&](VSPrinter& probe) { ausmass = preisDrucken(p, d, s, y0, optionen, u, probe, senken); });
  return ausmass;
}

// A footer line: its text, the left edge and width of its box, and its alignment there.
struct Fusszeile {
  QString text;
  Length x, y, breite;
  std::int32_t code;  // 3 left, 5 right
};

// The room of the price label: below the sign's top edge, and above every footer line that
// lies under it. Where the label fits there, it keeps its place and size.
PreisOptionen preisGrenzen(const Schildpreise& p, const Schildtexte& d, const FrSchildSeite& s, Length y0,
                           std::span<const Fusszeile> fuss, const Schildumfeld& u) {
  const bool neuerStil = u.neuerStil;
  PreisOptionen grenzen;
  grenzen.oben = y0 + mm(2);
  grenzen.unten = y0 + s.hoehe - mm(1.5);  // the inner frame
  const PreisAusmass frei = preisProbe(p, d, s, y0, {}, u);
  if (frei.runter <= Length()) return grenzen;
  const Preisfeld f = preisfeld(s, y0, neuerStil);
  // The wedge or the frame reach a little past the label's extent across.
  const Length links = f.x + (f.breite - frei.quer) / 2 - mm(2), rechts = links + frei.quer + mm(4);
  for (const Fusszeile& z : fuss) {
    if (z.text.isEmpty()) continue;
    const Length w = std::min(z.breite, textBreite(z.text, u.schrift(kSlotFuss), "Helvetica"));
    const Length von = z.code == 3 ? z.x : z.x + z.breite - w;
    if (von < rechts && von + w > links)
      grenzen.unten = std::min(grenzen.unten, z.y + tintenAbstand(z.text, u.schrift(kSlotFuss)));
  }
  return grenzen;
}

// The arrow of the new style beside the price's top-right corner, a box of 3 : 4 scaled to
// the price's height and kept within the sign.
void pfeilZeichnen(const PreisAusmass& ausmass, const FrSchildSeite& s, const QImage& pfeil, VSPrinter& vp) {
  const Length preisHoehe = ausmass.runter;
  const Length preisRechts = ausmass.rechtsObenX - s.x0;
  const Length preisOben = ausmass.rechtsObenY;
  if (preisHoehe <= Length()) return;  // no price printed: nothing to put an arrow beside
  Length pfeilBreite = preisHoehe * 0.8 / 4 * 3;
  if (pfeilBreite > (s.breite - preisRechts) * 0.8) pfeilBreite = (s.breite - preisRechts) * 0.8;
  if (pfeilBreite <= Length() || pfeil.isNull()) return;
  vp.DrawPicture(pfeil, s.x0 + preisRechts, preisOben, pfeilBreite, pfeilBreite / 3 * 4);
}

void schildZeichnen(const Schildtexte& d, const FrSchildSeite& s, Length y0, const FrSchilddaten& daten,
                    VSPrinter& vp) {
  const Schildumfeld& u = daten.umfeld;
  const Length x0 = s.x0, breite = s.breite, hoehe = s.hoehe;
  const Length textZeile = zeilenabstand(u.schrift(kSlotText)),
               fussZeile = zeilenabstand(u.schrift(kSlotFuss));

  PolygonZeichnen(x0, y0, breite, hoehe, vp, kSchwarz, 2, 0, kSchwarz, 1);
  PolygonZeichnen(x0 + mm(2), y0 + mm(1), breite - mm(4), hoehe - mm(2), vp, kSchwarz, 0, 10, kWeiss, 0);
  const QString ersteller = kErstellt + u.personalName;
  Schildpreise p = SchildpreiseWaehlen(d, u.waehrungen);
  const QString datum = u.datum();
  const bool grundpreis = u.grundpreis;
  const Fusszeile fuss[] = {
      {grundpreis ? d.grundpreis : QString(), x0 + mm(4), y0 + hoehe - fussZeile * 2, breite - mm(8), 5},
      {QStringLiteral("ArtNr.: ") + d.artNr, x0 + mm(4), y0 + hoehe - fussZeile, breite - mm(8), 3},
      {QStringLiteral("Datum: ") + datum, x0, y0 + hoehe - fussZeile, breite - mm(4), 5}};
  PreisOptionen grenzen = preisGrenzen(p, d, s, y0, fuss, u);
  // The descriptions start below the creator line and end, with room to spare, where the
  // price label's turned top edge comes up to them; the three are set alike, so that they
  // read as one block.
  const Length oben =
      std::max(y0 + hoehe * 0.05, y0 + mm(2) + textHoehe(ersteller, u.schrift(kSlotErsteller), "Arial"));
  const QString* zeilen[3] = {&d.bez1, &d.bez2, &d.bez3};
  const Length links = x0 + mm(10);
  Length breiten[3];
  for (int j = 0; j < 3; ++j)
    breiten[j] =
        zeilen[j]->trimmed().isEmpty() ? Length() : textBreite(*zeilen[j], u.schrift(kSlotText), "Helvetica");
  // The share of its size each line could keep beside a label measured so; the three keep
  // the least of them.
  const auto anteile = [&](const PreisAusmass& probe) {
    std::array<double, 3> anteil{1, 1, 1};
    for (int j = 0; j < 3; ++j) {
      Length rechts = x0 + breite - mm(4);
      if (probe.runter > Length()) {
        const Length zeilenende =
            oben + textZeile * j + textHoehe(*zeilen[j], u.schrift(kSlotText), "Helvetica");
        const Length lauf = (zeilenende + kLuft - probe.rechtsObenY) / std::tan(8 * std::numbers::pi / 180);
        if (lauf > Length()) rechts = std::min(rechts, probe.rechtsObenX - lauf - kLuft);
      }
      if (breiten[j] > Length()) anteil[j] = std::min(1.0, std::max(mm(10), rechts - links) / breiten[j]);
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
  Length senken;
  // A label still keeps to its room down to the footer when it stays above it, give or take
  // a tenth of a millimetre.
  const auto ueberDemFuss = [&grenzen](const PreisAusmass& a) {
    return a.runter > Length() && a.rechtsObenY + a.runter <= grenzen.unten + mm(0.1);
  };
  if (massstab < kLesbar && neben.runter > Length()) {
    // Beside the label the descriptions would turn small: the label goes down below them
    // instead, set smaller as a whole where the room down to the footer asks for it.
    const Length unterDenZeilen =
        oben + textZeile * 2 + textHoehe(QStringLiteral("ÄAgy"), u.schrift(kSlotText), "Helvetica") + kLuft;
    const Length tiefer = unterDenZeilen - neben.rechtsObenY;
    PreisOptionen darunter = grenzen;
    darunter.oben = std::max(grenzen.oben, unterDenZeilen);
    const PreisAusmass unten = preisProbe(p, d, s, y0, darunter, u, tiefer);
    const double dort = massstabNeben(unten);
    if (tiefer > Length() && ueberDemFuss(unten) && dort > massstab) {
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
  if (massstab * groesse < boden && neben.runter > Length()) {
    const std::array<Satzfeld, 3> felder{{{QStringLiteral("Bezeichnung 1"), d.bez1},
                                          {QStringLiteral("Bezeichnung 2"), d.bez2},
                                          {QStringLiteral("Bezeichnung 3"), d.bez3}}};
    const Length raum = grenzen.unten - kLuft - neben.runter - oben;
    std::optional<Zeilenplan> plan;
    if (raum > textZeile) {
      try {
        plan = ZeilenPlanen(felder, Slotschrift(u.schrift(kSlotText), QStringLiteral("Helvetica")), oben,
                            textZeile, x0 + breite - mm(4) - links, raum, boden, kWo);
      } catch (const Passfehler&) {
        // Not even wrapped: the message below names the lines.
      }
    }
    if (plan) {
      const Length tiefer = std::max(Length(), plan->unten + kLuft - neben.rechtsObenY);
      PreisOptionen darunter = grenzen;
      darunter.oben = std::max(grenzen.oben, plan->unten + kLuft);
      const PreisAusmass unten = preisProbe(p, d, s, y0, darunter, u, tiefer);
      if (ueberDemFuss(unten)) {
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
                {breite - mm(8), Length(), kesto::activex::floorSize(fussGroesse), kWo});
  }
  if (umbruch) {
    const Gesetzt& satz = umbruch->satz;
    for (std::size_t j = 0; j < 3; ++j) {
      TextboxStil stil{0, 0, 0, 0, satz.groesse};
      SchriftTextDrucken(satz.texte[j], links, umbruch->oben[j], x0 + breite - mm(4) - links,
                         satz.zeilen[j] > 1 ? satz.hoehe(j) : Length(), u.schrift(kSlotText),
                         QStringLiteral("Helvetica"), vp, stil);
    }
  } else {
    for (int j = 0; j < 3; ++j)
      text(*zeilen[j], links, oben + textZeile * j, massstab < 1 ? breiten[j] * massstab : Length(),
           u.schrift(kSlotText), "Helvetica", 0, vp);
  }
  for (std::size_t i = grundpreis ? 0 : 1; i < std::size(fuss); ++i)
    text(fuss[i].text, fuss[i].x, fuss[i].y, fuss[i].breite, u.schrift(kSlotFuss), "Helvetica", fuss[i].code,
         vp);

  const PreisAusmass ausmass = preisDrucken(p, d, s, y0, grenzen, u, vp, senken);
  if (u.neuerStil) pfeilZeichnen(ausmass, s, daten.pfeil, vp);

  text(ersteller, x0 + mm(3), y0 + mm(2), Length(), u.schrift(kSlotErsteller), "Arial", 0, vp);
  RasterZeichnen(kA4Breite, kA4Hoehe, vp, mm(10), u.raster ? 1 : 0);
}

}  // namespace

Length FrSchildMindesthoehe(const QString& personalName, const Schrifttabelle& tabelle) {
  const Length ersteller = textHoehe(kErstellt + personalName, tabelle.schrift(kSlotErsteller), "Arial");
  const Length zeile = textHoehe(QStringLiteral("ÄAgy"), tabelle.schrift(kSlotText), "Helvetica");
  // The creator line, three description lines, the base-price and the footer line, and a
  // little air between the descriptions and the base price; summed in millimetres, so that
  // a sum of whole ones is not rounded up past itself.
  const double summe = 2 + ersteller.mm() + 2 * zeilenabstand(tabelle.schrift(kSlotText)).mm() + zeile.mm() +
                       2 * zeilenabstand(tabelle.schrift(kSlotFuss)).mm() + 0.5;
  return mm(std::ceil(summe));
}

FrSchildSeite FrSchildSeiteBerechnen(std::optional<Length> breite, std::optional<Length> hoehe,
                                     const QString& personalName, const Schrifttabelle& tabelle) {
  const Schildhoehe h = SchildhoeheLesen(hoehe);
  if (!breite) throw std::runtime_error("Ungültige Schildbreite");
  // The left edge in whole millimetres, from the width as typed.
  const Length x0 = mm(rundenGerade((kA4Breite.mm() - breite->mm()) / 2));
  // A sign too low for its lines is drawn as low as they allow, and stacked so.
  const Length mindestens = FrSchildMindesthoehe(personalName, tabelle);
  if (h.hoehe < mindestens) return {*breite, mindestens, x0, SchilderJeSeite(mindestens.mm())};
  return {*breite, h.hoehe, x0, h.jeSeite};
}

namespace {

void schilderZeichnen(const FrSchilddaten& d, VSPrinter& vp) {
  const FrSchildSeite s =
      FrSchildSeiteBerechnen(d.breite, d.hoehe, d.umfeld.personalName, d.umfeld.tabelle());

  Seitenfolge folge(vp, s.jeSeite);
  for (const Schildtexte& t : d.schilder)
    schildZeichnen(t, s, kObenRand + s.hoehe * folge.naechster(), d, vp);
  if (auto fehler = folge.beenden(QStringLiteral("auf das Freigeländeschild"))) throw *fehler;
}

}  // namespace

Zeichenergebnis FrSchildZeichnen(const FrSchilddaten& d, VSPrinter& vp) {
  return passfehlerAlsWert([&](Zeichenergebnis&) { schilderZeichnen(d, vp); });
}

}  // namespace vovida
