#include <vovida/personalschild_layout/Personalschild.h>

#include <vovida/text/NumberText.h>
#include <vovida/text/RuntimeError.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/Seitenfolge.h>
#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Textsatz.h>
#include <vovida/render/Zeichnen.h>

#include <activex/TextFit.h>
#include <activex/VSPrinter.h>

#include <algorithm>
#include <optional>

namespace vovida {

namespace {

using kesto::activex::mm;

// The sheet and badge geometry.
constexpr Length kSpaltenabstand = mm(5.2);
constexpr Length kZeilenabstand = mm(1.7);
constexpr Length kLinks = mm(10);
constexpr Length kOben = mm(7.5);
constexpr Length kLogoRand = mm(7);   // from the left and right badge edges
constexpr Length kEinheit = mm(2.5);  // logo from the badge top, spacing around the name
constexpr std::int16_t kNamensschrift = 35;
// The badge count box takes two digits; a larger text is never a real count.
constexpr double kHoechsteAnzahl = 99;

// A size that is no number is the conversion error that ends the run.
Length masz(std::optional<Length> wert) {
  if (!wert) typenUnvertraeglich(QStringLiteral("Personalschild"));
  return *wert;
}

void schilderZeichnen(const Personalschilddaten& d, kesto::activex::VSPrinter& vp) {
  Seitenfolge folge(vp, kSchilderJeZeile * kZeilenJeBlatt,
                    (d.startZeile - 1) * kSchilderJeZeile + d.startSpalte - 1);
  int spalte = d.startSpalte - 1;
  const double anzahl = std::min(d.anzahl, kHoechsteAnzahl);
  for (const QString& name : d.namen) {
    for (int kopie = 1; kopie <= anzahl; ++kopie) {
      const int blattZeile = (folge.naechster() + 2) / kSchilderJeZeile;
      if (++spalte > kSchilderJeZeile) spalte = 1;
      PersonalschildZeichnen(d, static_cast<std::int16_t>(spalte), static_cast<std::int16_t>(blattZeile),
                             name, vp);
    }
  }
  RasterZeichnen(kA4Breite, kA4Hoehe, vp, mm(10), d.umfeld.raster ? 1 : 0);
  if (auto fehler = folge.beenden(QStringLiteral("auf das Personalschild"))) throw *fehler;
}

}  // namespace

Zeichenergebnis PersonalschilderDrucken(const Personalschilddaten& d, kesto::activex::VSPrinter& vp) {
  return passfehlerAlsWert([&](Zeichenergebnis&) { schilderZeichnen(d, vp); });
}

void PersonalschildZeichnen(const Personalschilddaten& d, std::int16_t spalte, std::int16_t zeile,
                            const QString& name, kesto::activex::VSPrinter& vp) {
  const Length b = masz(d.breite);
  const Length h = masz(d.hoehe);

  const Length x = kLinks + (b + kSpaltenabstand) * (spalte - 1);
  const Length y = kOben + (h + kZeilenabstand) * (zeile - 1);
  PolygonZeichnen(x, y, b, h, vp, kSchwarz, 0, 0, kSchwarz, 1);

  const Length logoBreite = b - kLogoRand * 2;
  const Length logoHoehe = logoBreite * d.logo.verhaeltnis;
  const Length namenHoehe = (h - kEinheit * 2) - logoHoehe;

  // The name set smaller in its box down to half its size and broken at syllables; what
  // would still be cut is refused.
  const Satzfeld feld{QStringLiteral("Name"), name};
  const double groesse = *d.umfeld.schrift(kNamensschrift).groesse;
  TexteSetzen({&feld, 1}, {"Helvetica", groesse},
              {b, namenHoehe, kesto::activex::floorSize(groesse), QStringLiteral("auf das Personalschild")});
  TextboxStil stil{7, 5, 0, 0};
  SchriftTextDrucken(name, x, y + kEinheit + logoHoehe + kEinheit * 2, b, namenHoehe,
                     d.umfeld.schrift(kNamensschrift), QStringLiteral("Helvetica"), vp, stil);

  if (logoHoehe > Length() && !d.logo.bild.isNull())
    vp.DrawPicture(d.logo.bild, x + kLogoRand, y + kEinheit, logoBreite, logoHoehe);
}

}  // namespace vovida
