/*
 * Draws the shelf labels of one record onto the printer, each a strip whose parts sit at fixed
 * fractions of the label width and height, measured from a page corner 20 mm across and 15 mm
 * down. etikettenZeichnen reads the size and asks Seitenfolge for each label's place on the page.
 * Lauf::etikett then draws the frame, the coloured oval with the headline, the descriptions and
 * base price, the bar code, the article number, the date, the creator and the price. Lauf carries
 * the record, the printer and a pointer into the result, which each label overwrites with its
 * bar-code text.
 */
#include <vovida/regalbeschriftung_layout/Regalbeschriftung.h>

#include <vovida/text/NumberText.h>
#include <vovida/render/PreisDrucken.h>
#include <vovida/render/Preisplatz.h>
#include <vovida/text/RuntimeError.h>
#include <vovida/schildsatz/Schildhoehe.h>
#include <vovida/schildsatz/Schildtexte.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/Seitenfolge.h>
#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Textmarke.h>
#include <vovida/render/Textmass.h>
#include <vovida/render/Textsatz.h>
#include <vovida/render/Zeichnen.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <activex/BarcodePicture.h>
#include <activex/Fonts.h>
#include <activex/VSPrinter.h>

namespace vovida {

namespace {

using kesto::activex::units;

const QString kQuelle = QStringLiteral("RegalschilderDrucken");

// Readable floors, points: headline, description lines, base price.
constexpr double kBodenUeberschrift = 10;
constexpr double kBodenText = 7;
constexpr double kBodenGrundpreis = 6;

// A missing width (a size box with no number) goes to typenUnvertraeglich, named by kQuelle,
// before any page is started.
Length laenge(std::optional<Length> wert) {
  if (!wert) typenUnvertraeglich(kQuelle);
  return *wert;
}

// The label's font slots.
constexpr int kSlotBeschreibung = 22;  // the description lines
constexpr int kSlotFuss = 26;          // article number, date and base price
constexpr int kSlotPreis = 30;
constexpr int kSlotErsteller = 34;  // "Erstellt durch ..."

struct Lauf {
  const Regalschilddaten& d;
  VSPrinter& vp;
  std::optional<QString>* letzterStrichcode;
  Length breite;
  Length hoehe;

  const Schriftslot& slot(int nummer) const { return d.umfeld.schrift(nummer); }
  void etikett(const Schildtexte& t, const QString& ean, Length oben);
  Length preisUnterArtNr(const QString& artNr, Length oben);
};

// The widest price label whose turned top edge stays below the article-number line.
Length Lauf::preisUnterArtNr(const QString& artNr, Length oben) {
  // The obstacle is the article-number line, centred in the column from 0.76 to 0.96 of the width.
  // At 170 mm that column starts at 149.2 mm and is 34 mm wide, so a 20 mm text spans 156.2 to
  // 176.2 mm. This mirrors where etikett prints that line.
  const Textausmass text = TextMessen(artNr, Slotschrift(slot(kSlotFuss), QStringLiteral("Helvetica")));
  const Length textLinks = mm(20) + breite * 0.76 + (breite * 0.2 - text.breite) / 2;
  const Length textOben = oben + mm(15) + hoehe * 0.24 + *slot(kSlotFuss).topKorrektur;
  const Hindernis zeile{textLinks, textOben, textLinks + text.breite, textOben + text.hoehe};
  // The price slot runs from 0.48 to 0.97 of the width and so overlaps that column; Preisplatz
  // gets the line as its one obstacle and an 8 degree turn.
  const Length preisOben = oben + mm(15) + hoehe * 0.45 + *slot(kSlotPreis).topKorrektur;
  return Preisplatz(mm(20) + breite * 0.48, preisOben, breite * 0.49, grad(8), {&zeile, 1});
}

void Lauf::etikett(const Schildtexte& t, const QString& ean, Length oben) {
  PolygonZeichnen(mm(20), mm(15) + oben, breite, hoehe, vp, kSchwarz, 2, 0, kSchwarz, 1);
  PolygonZeichnen(mm(22), mm(16) + oben, breite - mm(4), hoehe - mm(2), vp, kSchwarz, 0, 10, kWeiss, 0);

  // The text mark behind the headline.
  vp.setPenStyle(0);
  vp.setPenColor(0);
  vp.setBrushStyle(0);
  vp.setBrushColor(d.textMarkeFarbe);
  vp.setPenWidth(units(12));
  // UeberschriftImOval fits the headline into this same oval, and its bottom at 0.44 of the height
  // is where the descriptions start: at 170 x 50 mm it ends 135.6 mm across and 37 mm below oben.
  const Oval oval{units(1596), oben + units(1083), mm(20) + breite * 0.68, oben + mm(15) + hoehe * 0.44};
  vp.DrawEllipse(oval.links, oval.oben, oval.rechts, oval.unten);

  const std::int16_t ueberschrift = UeberschriftSlot(d.ueberschriftart, Ueberschriftformat::Regaletikett);
  const QString wo = QStringLiteral("auf das Regaletikett");
  UeberschriftImOval(t.ueberschrift, slot(ueberschrift), QStringLiteral("Kipp"), oval, oben + mm(21),
                     kBodenUeberschrift, wo, vp, d.textMarkeFarbe);

  const Length zeile = *slot(kSlotBeschreibung).abstand;
  const Length zeile1 = oben + mm(15) + hoehe * 0.44;
  const QString helvetica = QStringLiteral("Helvetica");
  // The descriptions end where the price's slot begins: one size for the three lines, wrapped
  // within their room where one is too long at the floor.
  const Length textbreite = breite * 0.48 - mm(17);
  const auto schrift = [&](int nummer) { return Slotschrift(slot(nummer), helvetica); };
  const auto beschreibung = [&](const QString& text, Length y, int nummer, const Gesetzt& satz,
                                std::size_t i) {
    TextboxStil links{9, 1, 1, 5, satz.groesse};  // the text starts at the box's left edge
    // A box height is passed only for a field wrapped to more than one line.
    SchriftTextDrucken(text, mm(35), y, textbreite, satz.zeilen[i] > 1 ? satz.hoehe(i) : Length(),
                       slot(nummer), helvetica, vp, links);
  };
  const std::array<Satzfeld, 3> felder{{{QStringLiteral("Bezeichnung 1"), t.bez1},
                                        {QStringLiteral("Bezeichnung 2"), t.bez2},
                                        {QStringLiteral("Bezeichnung 3"), t.bez3}}};
  const Length zeilenhoehe = TextMessen(QStringLiteral("X"), schrift(kSlotBeschreibung)).hoehe;
  // The room is three times the larger of the slot's line spacing and the measured height of an
  // "X", so a font taller than its spacing still gets three lines.
  const Zeilenplan plan = ZeilenPlanen(felder, schrift(kSlotBeschreibung), zeile1, zeile, textbreite,
                                       std::max(zeile, zeilenhoehe) * 3, kBodenText, wo);
  for (std::size_t i = 0; i < felder.size(); ++i)
    beschreibung(plan.satz.texte[i], plan.oben[i], kSlotBeschreibung, plan.satz, i);
  if (d.umfeld.grundpreis) {
    const Satzfeld feld{QStringLiteral("Grundpreis"), t.grundpreis};
    const Gesetzt satz =
        TexteSetzen({&feld, 1}, schrift(kSlotFuss), {textbreite, Length(), kBodenGrundpreis, wo});
    // Below the third nominal line, or below where wrapped descriptions ended if that is lower.
    beschreibung(satz.texte[0], std::max(zeile1 + zeile * 3, plan.unten), kSlotFuss, satz, 0);
  }

  // Overwritten for each label before its picture is drawn, so the result holds the last label
  // reached.
  if (letzterStrichcode) *letzterStrichcode = ean;
  // Rendered in the proportion of its box (about 4 pixels per mm), so that it fills the box
  // without its digits being squashed.
  const QImage strichcode =
      kesto::activex::barcodePicture(ean, static_cast<int>(std::lround(4 * 0.2 * breite.mm())),
                                     static_cast<int>(std::lround(4 * 0.16 * hoehe.mm())));
  // The picture is sized at 4 px per mm: a 170 x 50 mm label gives 136 x 32 pixels for its 34 x 8
  // mm box. A null picture draws nothing.
  if (!strichcode.isNull())
    vp.DrawPicture(strichcode, mm(20) + breite * 0.75, oben + units(969), breite * 0.2, hoehe * 0.16);

  TextboxStil mitte{4};
  SchriftTextDrucken(QStringLiteral("ArtNr.: ") + t.artNr, mm(20) + breite * 0.76,
                     oben + mm(15) + hoehe * 0.24, breite * 0.2, Length(), slot(kSlotFuss), helvetica, vp,
                     mitte);
  TextboxStil rechts{5};
  SchriftTextDrucken(QStringLiteral("Datum: ") + d.umfeld.datum(), mm(20),
                     oben + mm(15) + hoehe - *slot(kSlotFuss).abstand, breite - mm(4), Length(),
                     slot(kSlotFuss), helvetica, vp, rechts);
  TextboxStil links{0};
  SchriftTextDrucken(QStringLiteral("Erstellt durch ") + d.umfeld.personalName, mm(23), oben + mm(17),
                     Length(), Length(), slot(kSlotErsteller), QStringLiteral("Arial"), vp, links);

  const Schildpreise p = SchildpreiseWaehlen(t, d.umfeld.waehrungen);
  const Preisetikett etikett{
      .preis = Etikettpreis(p.preis),
      .waehrung = p.zeichen,
      .einheit = t.per,
      .info = t.info,
      .slot = kSlotPreis,
      .schrifttabelle = d.umfeld.tabelle(),
      .x = mm(20) + breite * 0.48,
      .y = oben + mm(15) + hoehe * 0.45,
      .breite = breite * 0.49,
      .optionen = {.hoechstquer = preisUnterArtNr(QStringLiteral("ArtNr.: ") + t.artNr, oben)},
      .nebenpreis = p.zweiter,
      .nebenwaehrung = p.zweitesZeichen,
      .schriften = d.umfeld.preisschriften};
  if (d.umfeld.neuerStil)
    PreisDrucken(vp, etikett);
  else
    PreisPolygonDrucken(vp, etikett);

  RasterZeichnen(kA4Breite, kA4Hoehe, vp, mm(10), d.umfeld.raster ? 1 : 0);
}

}  // namespace

namespace {

void etikettenZeichnen(const Regalschilddaten& d, VSPrinter& vp, std::optional<QString>* letzterStrichcode) {
  const Length breite = laenge(d.breite);
  // Gives the label height and how many labels fill a page; an invalid height ends the run here,
  // before any label.
  const Schildhoehe hoehe = SchildhoeheLesen(d.hoehe);
  Lauf lauf{d, vp, letzterStrichcode, breite, hoehe.hoehe};

  Seitenfolge folge(vp, hoehe.jeSeite, 0, Seitenfolge::Abbruch::beenden);
  for (std::size_t i = 0; i < d.schilder.size(); ++i) {
    // Labels past the end of strichcodes get an empty text.
    const QString strichcode = i < d.strichcodes.size() ? d.strichcodes[i] : QString();
    // The page slot that naechster gives, times the height, is the label's offset: at 50 mm the
    // labels start 15, 65, 115 ... mm down.
    lauf.etikett(d.schilder[i], strichcode, hoehe.hoehe * folge.naechster());
  }
  // The price information is set inside the price label: where it is cut, its field is named.
  std::vector<Satzfeld> infos;
  for (const Schildtexte& t : d.schilder)
    if (!t.info.trimmed().isEmpty()) infos.push_back({QStringLiteral("Preisinfo"), t.info});
  // Only non-blank info texts are passed; an error that beenden returns is thrown.
  if (auto fehler = folge.beenden(QStringLiteral("auf das Regaletikett"), infos)) throw *fehler;
}

}  // namespace

Regalschildergebnis RegalschilderDrucken(const Regalschilddaten& d, VSPrinter& vp) {
  return passfehlerAlsWert<Regalschildergebnis>([&](Regalschildergebnis& e) {
    // Passfehler goes on to passfehlerAlsWert; any other failure is kept in abbruch, so the bar
    // code already written to e still reaches the caller.
    try {
      etikettenZeichnen(d, vp, &e.letzterStrichcode);
    } catch (const Passfehler&) {
      throw;
    } catch (...) {
      e.abbruch = std::current_exception();
    }
  });
}

}  // namespace vovida
