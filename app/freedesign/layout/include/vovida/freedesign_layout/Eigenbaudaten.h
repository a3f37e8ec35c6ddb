// The free design as its layout draws it: one page per article with its prices and body,
// the design's sizes, switches and alignments, its pictures and the environment every sign
// kind shares. The editor fills it; the layout only reads it.
#pragma once

#include <vovida/render/Laenge.h>
#include <vovida/render/Schildumfeld.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/Textsatz.h>
#include <vovida/render/Zeichenergebnis.h>

#include <QImage>
#include <QString>

#include <activex/Colour.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vovida {

// The font slots of the design's five text elements.
inline constexpr std::int16_t kSlotWerbetext = 68;
inline constexpr std::int16_t kSlotPreis = 69;
inline constexpr std::int16_t kSlotGrundpreis = 70;
inline constexpr std::int16_t kSlotInfo = 71;
inline constexpr std::int16_t kSlotZusatzpreis = 72;

// Where extra price n (0 to 5) sits until the user places it, mm: x 50, y 10 n + 5. A price
// left there goes into the rows at the foot of the body instead.
inline constexpr int kZusatzpreisVorgabeX = 50;
constexpr int ZusatzpreisVorgabeY(int n) { return n * 10 + 5; }

struct Eigenbauzusatzpreis {
  bool gezeigt = false;
  QString preis, info, per;
  Length x, y;  // the anchor on the page
};

// One page: an article's prices, their lines and its body.
struct Eigenbauseite {
  QString artikelNr;  // as the information line names it
  QString preis, grundpreisText, info, per;
  QString text;  // the body's rich-text code
  std::array<Eigenbauzusatzpreis, 6> zusatz;
};

struct Eigenbaudaten {
  std::vector<Eigenbauseite> seiten;

  // The sign's outline on the page (margins left and top, width, height) and the inner
  // frame's insets across and down.
  Length links, oben, breite, hoehe, rahmenQuer, rahmenHoch;
  // The orientation buttons: quer turns the page; the cutting marks follow each button.
  bool hoch = true, quer = false;

  QString ueberschrift;
  bool ueberschriftZeigen = true;
  bool marke = false;  // the store-brand layout: header picture and company sign, no text mark
  bool textmarkeZeigen = true;
  kesto::activex::Colour textmarkeFarbe = 65280;
  Length textmarkeBreite, textmarkeHoehe;

  bool preisZeigen = true;
  bool grundpreisZeile = true;     // with the environment's base-price switch
  bool artikelinfo = false;        // "ArtNr.: ... Datum: ..." above the price
  Length sternBreite, sternHoehe;  // the price mark in the old style; the new style measures it
  // The main price's and the extra prices' alignment: 1 left, 2 centre, 3 right.
  std::int16_t preisAusrichtung = 2;
  std::array<std::int16_t, 6> zusatzAusrichtung{2, 2, 2, 2, 2, 2};

  QImage kopfbild, firmenzeichen;  // of the store-brand layout
  Schildumfeld umfeld;
};

// What a run measured; where it stopped, as every kind's.
struct Eigenbauergebnis : Zeichenergebnis {
  // The price mark of the last page in the new style, as measured.
  struct Stern {
    Length breite, hoehe;
  };
  std::optional<Stern> stern;
};

}  // namespace vovida
