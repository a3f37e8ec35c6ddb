#include <vovida/freedesign_layout/EigenbauZeichnen.h>

#include <vovida/text/NumberText.h>
#include <vovida/render/Seitenfolge.h>
#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Textsatz.h>

#include <cmath>

namespace vovida {

namespace {

using kesto::activex::Box;
using kesto::activex::units;

constexpr Length kLuecke = mm(0.05);            // the price lines may touch the headline's mark by rounding
constexpr Length kKleinsteTextbox = units(10);  // a lower box holds no text
constexpr double kKopfbildSeiten = 3.1344632;   // width to height of the store-brand header

// The body across: inside the inner frame, 1 mm clear of it on either side.
Length koerperLinks(const Eigenbaudaten& d) { return d.links + d.rahmenQuer + mm(1); }
Length koerperBreite(const Eigenbaudaten& d) { return d.breite - d.rahmenQuer * 2 - mm(2); }

// The header picture and the company sign of the store-brand layout.
void markenbilder(const Eigenbaudaten& d, VSPrinter& vp) {
  const Length breite = d.breite - d.rahmenQuer * 2;
  vp.DrawPicture(d.kopfbild, d.links + d.rahmenQuer, d.oben + d.rahmenHoch, breite, breite / kKopfbildSeiten);
  const Box zeichen = Firmenzeichen(d);
  vp.DrawPicture(d.firmenzeichen, zeichen.left, zeichen.top, zeichen.width, zeichen.height);
}

// Headline and body top.
void kopf(const Eigenbaudaten& d, EigenbauLage& s, VSPrinter& vp) {
  const Length textmarke = d.textmarkeHoehe;
  s.textOben = d.rahmenHoch + d.oben + textmarke / 4;
  const Length hoehe =
      TextGemessenMessen(d.ueberschrift, d.umfeld.schrift(kSlotWerbetext), QStringLiteral("Kipp"), vp).hoehe;
  if (d.ueberschriftZeigen) {
    Length mitte;
    // Centred over the sign; on a text mark narrower than the sign, set to fit the mark.
    Length links = d.links, breite = d.breite;
    if (!d.marke) {
      s.textOben += textmarke;
      mitte = d.oben + textmarke / 8 + textmarke / 2 + d.rahmenHoch;
      const Length marke = d.textmarkeBreite;
      if (d.textmarkeZeigen && marke > Length() && marke < breite) {
        links += (breite - marke) / 2;
        breite = marke;
      }
    } else {
      s.textOben += (d.breite - d.rahmenQuer * 2) / kKopfbildSeiten;
      mitte = s.textOben + hoehe / 2;
      s.textOben += hoehe;
    }
    // Never past the inner frame, whose line would run through the letters.
    if (d.rahmenQuer > Length() && breite > koerperBreite(d)) {
      links = koerperLinks(d);
      breite = koerperBreite(d);
    }
    TextGemessenDrucken(d.ueberschrift, d.umfeld.schrift(kSlotWerbetext), QStringLiteral("Kipp"), vp, links,
                        mitte, breite);
  }
  if (s.textOben < d.oben) s.textOben = d.oben;
}

// What the body's runs without a style of their own are set in, as the body is fitted and
// drawn: the default font, black, top left (the code the headline's characters are set
// with).
kesto::activex::TextStyle koerperStil(const VSPrinter& vp) {
  kesto::activex::TextStyle stil;
  stil.align = 9;
  stil.angle = vp.TextAngle();
  return stil;
}

// The body box from its top down to a little above the price mark and its lines (to the
// inner frame without a price). The store-brand header moves only its top: the box reaches
// as far down as in the plain layout, so that it holds the lines the editor shows.
void koerper(const Eigenbaudaten& d, const EigenbauLage& s, const EigenbauPreisblock& p, VSPrinter& vp) {
  // On a low sign the price and its lines would reach up into the headline.
  if (d.preisZeigen && p.koerperUnten < s.textOben - kLuecke)
    throw Passfehler(
        QStringLiteral("„Preis“ und „Überschrift“ passen nicht übereinander auf das Schild (es fehlen "
                       "%1 mm).\r\nBitte legen Sie das Schild höher an oder schalten Sie die "
                       "Überschrift, den Grundpreis oder die Artikelinfo ab.")
            .arg(zahlText(std::ceil((s.textOben - p.koerperUnten).mm()))));
  const Length hoehe = p.koerperUnten - (s.textOben + mm(1));
  const kesto::activex::TextStyle stil = koerperStil(vp);
  if (!EigenbauTextPasst(d, s, p.koerperUnten, stil))
    throw Passfehler(
        QStringLiteral("Der Text passt auch verkleinert (auf die Hälfte, nicht unter 6 pt) nicht in sein "
                       "Feld auf dem Schild.\r\nBitte kürzen Sie den Text, verkleinern Sie die "
                       "Überschrift oder legen Sie das Schild größer an."));
  if (hoehe < kKleinsteTextbox) return;
  const kesto::activex::SavedDrawingState gesichert(vp);
  vp.setFontName(stil.font.name);
  vp.setFontSize(stil.font.size);
  vp.setFontBold(stil.font.bold);
  vp.setTextColor(stil.colour);
  vp.setTextAlign(stil.align);
  vp.setRichText(true);
  vp.TextBox(s.seite->text.toStdString(), koerperLinks(d), s.textOben + mm(1), koerperBreite(d), hoehe, false,
             false, false);
}

// The pages in one run; what the new style measures goes into ergebnis as it comes.
void seitenZeichnen(const Eigenbaudaten& d, VSPrinter& vp, Eigenbauergebnis& ergebnis) {
  EigenbauLage s;
  s.abstand = *d.umfeld.schrift(kSlotGrundpreis).abstand;
  // The design's orientation holds for its own pages only; every other sign kind finds
  // the preview upright again.
  vp.setOrientation(d.quer ? 1 : 0);
  struct Aufrecht {
    VSPrinter& vp;
    ~Aufrecht() { vp.setOrientation(0); }
  } aufrecht{vp};
  Seitenfolge folge(vp);
  for (const Eigenbauseite& seite : d.seiten) {
    folge.naechster();
    s.seite = &seite;
    if (d.ueberschriftZeigen && !d.marke) EigenbauTextmarke(d, s, vp);
    if (d.marke) {
      markenbilder(d, vp);
      s.versatz = d.rahmenHoch;
    } else {
      s.versatz = Length();
    }
    kopf(d, s, vp);
    // The price block's place is known before the body, which ends above it.
    EigenbauPreisblock p = EigenbauPreisBerechnen(d, s);
    if (p.gemessen) ergebnis.stern = p.gemessen;
    EigenbauPreisPlatzieren(d, s, p);
    koerper(d, s, p, vp);
    EigenbauPreiseZeichnen(d, s, p, vp);
  }
  // Also for an empty list: the document always ends.
  if (auto fehler = folge.beenden(QStringLiteral("auf das Schild"))) throw *fehler;
}

}  // namespace

bool EigenbauTextPasst(const Eigenbaudaten& d, const EigenbauLage& s, Length unten,
                       const kesto::activex::TextStyle& stil) {
  // A box too low for text is left out.
  const Length hoehe = unten - (s.textOben + mm(1));
  return RichTextPasst(s.seite->text, koerperBreite(d), hoehe < kKleinsteTextbox ? Length() : hoehe, stil);
}

Box Firmenzeichen(const Eigenbaudaten& d) {
  const Length breite = d.breite / 2.2826086;
  const Length hoehe = breite / 6.1349206;
  return {d.rahmenQuer + d.links + mm(1), d.oben + d.hoehe - hoehe - d.rahmenHoch - mm(0.5), breite, hoehe};
}

Eigenbauergebnis EigenbauZeichnen(const Eigenbaudaten& d, VSPrinter& vp) {
  Eigenbauergebnis ergebnis;
  try {
    seitenZeichnen(d, vp, ergebnis);
  } catch (const Passfehler& fehler) {
    ergebnis.fehler = fehler;
  }
  return ergebnis;
}

}  // namespace vovida
