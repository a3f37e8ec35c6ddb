#include "EigenbauZeichnen.h"

#include "NumberText.h"
#include "Seitenfolge.h"
#include "TextaufDruckformular.h"
#include "Textsatz.h"

#include <cmath>

namespace vovida {

namespace {

using kesto::activex::units;

constexpr double kLuecke = 0.05;  // mm the price lines may touch the headline's mark by rounding

// The header picture and the company sign of the store-brand layout.
void markenbilder(const Eigenbaudaten& d, VSPrinter& vp) {
  const double breite = (d.breite - d.rahmenQuer * 2).mm();
  vp.DrawPicture(d.kopfbild, d.links + d.rahmenQuer, d.oben + d.rahmenHoch, mm(breite),
                 mm(breite / 3.1344632));
  const QRectF zeichen = Firmenzeichen(d);
  vp.DrawPicture(d.firmenzeichen, mm(zeichen.left()), mm(zeichen.top()), mm(zeichen.width()),
                 mm(zeichen.height()));
}

// Headline and body top.
void kopf(const Eigenbaudaten& d, EigenbauLage& s, VSPrinter& vp) {
  const double oben = d.oben.mm(), ou = d.rahmenHoch.mm();
  const double textmarke = d.textmarkeHoehe.mm();
  s.textOben = ou + oben + textmarke / 4;
  Length hoehe, summe;
  TextGemessenDrucken(d.ueberschrift, d.umfeld.schrift(kSlotWerbetext), QStringLiteral("Kipp"), vp, mm(50),
                      mm(50), std::nullopt, hoehe, summe, true);
  if (d.ueberschriftZeigen) {
    double mitte = 0;
    // Centred over the sign; on a text mark narrower than the sign, set to fit the mark.
    double links = d.links.mm(), breite = d.breite.mm();
    if (!d.marke) {
      s.textOben += textmarke;
      mitte = oben + textmarke / 8 + textmarke / 2 + ou;
      const double marke = d.textmarkeBreite.mm();
      if (d.textmarkeZeigen && marke > 0 && marke < breite) {
        links += (breite - marke) / 2;
        breite = marke;
      }
    } else {
      s.textOben += (d.breite.mm() - 2 * d.rahmenQuer.mm()) / 3.1344632;
      mitte = s.textOben + hoehe.mm() / 2;
      s.textOben += hoehe.mm();
    }
    // Never past the inner frame, whose line would run through the letters.
    const double lr = d.rahmenQuer.mm();
    if (lr > 0 && breite > d.breite.mm() - 2 * lr - 2) {
      links = d.links.mm() + lr + 1;
      breite = d.breite.mm() - 2 * lr - 2;
    }
    TextGemessenDrucken(d.ueberschrift, d.umfeld.schrift(kSlotWerbetext), QStringLiteral("Kipp"), vp,
                        mm(links), mm(mitte), mm(breite), hoehe, summe, false);
  }
  if (s.textOben < oben) s.textOben = oben;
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
            .arg(zahlText(std::ceil(s.textOben - p.koerperUnten))));
  const double hoehe = (p.koerperUnten - (s.textOben + 1)) * 57;
  const double lr = d.rahmenQuer.mm();
  // Text without a colour of its own is black, whatever colour the headline left set.
  vp.setTextColor(0);
  // Runs without a font of their own take the default the layout planned the body with,
  // not the headline's font left on the control.
  kesto::activex::TextStyle stil;
  vp.setFontName(stil.font.name);
  vp.setFontSize(stil.font.size);
  vp.setFontBold(stil.font.bold);
  stil.align = vp.TextAlign();
  if (!EigenbauTextPasst(d, s, p.koerperUnten, stil))
    throw Passfehler(
        QStringLiteral("Der Text passt auch verkleinert (auf die Hälfte, nicht unter 6 pt) nicht in sein "
                       "Feld auf dem Schild.\r\nBitte kürzen Sie den Text, verkleinern Sie die "
                       "Überschrift oder legen Sie das Schild größer an."));
  if (hoehe < 10) return;
  vp.setRichText(true);
  vp.TextBox(s.seite->text.toStdString(), mm(d.links.mm() + lr + 1), mm(s.textOben + 1),
             mm(d.breite.mm() - 2 * lr - 2), units(hoehe), false, false, false);
  vp.setRichText(false);
}

// The pages in one run; what the new style measures goes into ergebnis as it comes.
void seitenZeichnen(const Eigenbaudaten& d, VSPrinter& vp, Eigenbauergebnis& ergebnis) {
  EigenbauLage s;
  s.abstand = d.umfeld.schrift(kSlotGrundpreis).abstand->mm();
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
      s.versatz = d.rahmenHoch.mm();
    } else {
      s.versatz = 0;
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

bool EigenbauTextPasst(const Eigenbaudaten& d, const EigenbauLage& s, double unten,
                       const kesto::activex::TextStyle& stil) {
  // A box lower than 10 units is left out: it holds no text.
  const double hoehe = unten - (s.textOben + 1);
  const double breite = d.breite.mm() - 2 * d.rahmenQuer.mm() - 2;
  return RichTextPasst(s.seite->text, mm(breite), hoehe * 57 < 10 ? Length() : mm(hoehe), stil);
}

QRectF Firmenzeichen(const Eigenbaudaten& d) {
  const double w = d.breite.mm() / 2.2826086;
  const double h = w / 6.1349206;
  return {d.rahmenQuer.mm() + d.links.mm() + 1, d.oben.mm() + d.hoehe.mm() - h - d.rahmenHoch.mm() - 0.5, w,
          h};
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
