/*
 * Draws and measures slot-styled text on the print control. SchriftTextDrucken sets a whole string
 * in one text box. gemessen places it one character at a time with fixed spacing, an optional
 * shadow pass and an outline, shrinking it to a band and centring it there. Every routine works
 * through the control's current font, position and measured width and height, so each one sets the
 * font before it measures. The drawing path and the size-only path share gemessenEinpassen, so
 * both reach the same size for the same band.
 */
#include <vovida/render/TextaufDruckformular.h>

#include <vovida/render/Feldwerte.h>
#include <vovida/render/LesbareFarbe.h>
#include <vovida/render/Schriftdefinitionen.h>

#include <algorithm>

namespace vovida {

using kesto::activex::Colour;
using kesto::activex::units;

namespace {

// The font table's "no colour" value as the control's colour type, compared against the slot's
// brush and shadow colours.
constexpr Colour kKeine = static_cast<Colour>(kKeineFarbe);

// Sets the position the control measures from, then measures.
void messen(VSPrinter& vp, const std::string& text) {
  vp.setCurrentX(units(0));
  vp.setCurrentY(units(50));
  vp.Measure(text);
}

// The whole-point size at which the text with its spacing fits the band: a headline wider
// than its band is set smaller rather than running past it.
std::int16_t gemessenEinpassen(const QString& text, std::int16_t groesse, Length zwischenraum, VSPrinter& vp,
                               Length breite) {
  const auto textbreite = [&] {
    vp.setFontSize(groesse);
    messen(vp, text.toStdString());
    return vp.TextWid();
  };
  Length tw = textbreite();
  // Each round scales the size by how far the text overshoots, clamped to at least one point below
  // the last size, so the loop ends at 1 point at the latest. Example: band 100, spacing 10, width
  // 120 at 20 pt gives (100 − 10) × 20 / 120 = 15 pt, which is then measured again.
  while (groesse > 1 && tw + zwischenraum > breite) {
    groesse = static_cast<std::int16_t>(
        std::clamp<int>(static_cast<int>((breite - zwischenraum) * groesse / tw), 1, groesse - 1));
    tw = textbreite();
  }
  return groesse;
}

Length oben(const Schriftslot& schrift, Length y) { return y + *schrift.topKorrektur; }

}  // namespace

void SchriftTextDrucken(const QString& text, Length x, Length y, Length breite, Length hoehe,
                        const Schriftslot& schrift, const QString& schriftname, VSPrinter& vp,
                        TextboxStil& stil) {
  // The defaults are written back into the caller's stil, so a later call with the same stil finds
  // them already set.
  if (stil.stiftbreite == 0) stil.stiftbreite = 1;
  if (stil.stiftstil == 0) stil.stiftstil = 5;
  // Without a brush colour or a shadow colour, the brush and pen styles are overridden whatever
  // the caller asked for.
  if (*schrift.pinselFarbe == kKeine) stil.pinselstil = 1;
  if (*schrift.schattenFarbe == kKeine) stil.stiftstil = 5;

  const bool kontur = *schrift.kontur;
  const Length links = x + *schrift.randKorrektur;
  const Length top = oben(schrift, y);

  vp.setTextAlign(stil.ausrichtung);
  vp.setFontName(schriftname.toStdString());
  vp.setFontSize(stil.groesse > 0 ? stil.groesse : *schrift.groesse);

  const std::string utf8 = text.toStdString();
  // A zero width or height is taken from the text measured at the font just set, so the box is
  // exactly as large as the text.
  if (breite == Length()) {
    messen(vp, utf8);
    breite = vp.TextWid();
  }
  if (hoehe == Length()) {
    messen(vp, utf8);
    hoehe = vp.TextHei();
  }

  vp.setTextColor(*schrift.schriftFarbe);
  vp.setPenStyle(stil.stiftstil);
  vp.setPenColor(*schrift.schattenFarbe);
  vp.setPenWidth(units(stil.stiftbreite));
  vp.setBrushColor(*schrift.pinselFarbe);
  vp.setBrushStyle(stil.pinselstil);

  vp.TextBox(utf8, links, top, breite, hoehe, false, false, kontur);
}

void SchriftTextDrucken(const QString& text, Length x, Length y, Length breite, Length hoehe,
                        const Schriftslot& schrift, const QString& schriftname, VSPrinter& vp) {
  TextboxStil stil;
  SchriftTextDrucken(text, x, y, breite, hoehe, schrift, schriftname, vp, stil);
}

Length Hoechstbreite(const QString& text, const Schriftslot& schrift, const QString& schriftname,
                     VSPrinter& vp, Length hoechstens) {
  vp.setFontName(schriftname.toStdString());
  vp.setFontSize(static_cast<float>(*schrift.groesse));
  // Returns an empty length when the text fits within hoechstens at the slot's size, else
  // hoechstens itself. The slot's font stays set on the control.
  return vp.TextWidth(text.toStdString()) <= hoechstens ? Length() : hoechstens;
}

namespace {

// The characters of the text one by one in every pass, drawn or only measured.
TextGemessenMass gemessen(const QString& text, const Schriftslot& schrift, const QString& schriftname,
                          VSPrinter& vp, Length x, Length y, std::optional<Length> band, bool zeichnen,
                          std::optional<Colour> hintergrund) {
  const kesto::activex::SavedDrawingState gesichert(vp);
  TextGemessenMass mass;
  // A shadow colour adds one pass. The loop below runs p = 1 (the shadow, moved by the shadow
  // offsets) and then p = 0 (the text), so the text is drawn over its shadow.
  const int durchgaenge = *schrift.schattenFarbe != kKeine ? 1 : 0;
  const Length y1 = oben(schrift, y);
  // Whole points; sizes up to three digits, as the editor lets them be typed.
  std::int16_t groesse = ganzzahl16(*schrift.groesse);
  const Length abstand = *schrift.abstand;
  const Colour textfarbe =
      hintergrund ? LesbareFarbe(*schrift.schriftFarbe, *hintergrund) : *schrift.schriftFarbe;
  const Colour schattenfarbe = *schrift.schattenFarbe;
  const bool kontur = *schrift.kontur;
  // Characters are whole code points, so that no surrogate pair is split.
  const QList<uint> zeichen = text.toUcs4();

  vp.setFontName(schriftname.toStdString());

  Length versatz;
  if (band) {
    // Spacing falls only between characters: five characters with spacing 2 add 8.
    const Length zwischenraum = abstand * static_cast<double>(zeichen.size() - 1);
    groesse = gemessenEinpassen(text, groesse, zwischenraum, vp, *band);
    vp.setFontSize(groesse);
    messen(vp, text.toStdString());
    // Half of what the band leaves over puts the fitted text in the middle of the band.
    versatz = (*band - vp.TextWid() - zwischenraum) / 2;
  }
  mass.groesse = groesse;
  const Length x1 = x + versatz + *schrift.randKorrektur;

  for (int p = durchgaenge; p >= 0; --p) {
    const Length dx = *schrift.schattenHor * p;
    const Length dy = *schrift.schattenVer * p;
    const Colour farbe = p == 1 ? schattenfarbe : textfarbe;
    vp.setTextAlign(9);
    vp.setCurrentY(y1 + dy);
    vp.setTextColor(farbe);
    vp.setFontSize(groesse);
    bool erstes = true;
    for (const uint c : zeichen) {
      const std::string z = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1).toStdString();
      if (erstes)
        vp.setCurrentX(x1 + dx);
      else
        vp.setCurrentX(vp.CurrentX() + abstand);  // already behind the previous character
      erstes = false;
      // The outline is the same character drawn first in the shadow colour, 20 units left, 25
      // units up and a tenth larger (30 pt becomes 33 pt). Position and colour are then restored
      // so the real character covers it.
      if (kontur && zeichnen) {
        const Length merkeX = vp.CurrentX();
        vp.setCurrentX(merkeX - units(20));
        vp.setCurrentY(vp.CurrentY() - units(25));
        vp.setFontSize(groesse + ganzzahl16(groesse / 10.0));
        vp.setTextColor(schattenfarbe);
        vp.Text(z);
        vp.setCurrentX(merkeX);
        vp.setCurrentY(vp.CurrentY() + units(25));
        vp.setTextColor(farbe);
      }
      vp.setFontSize(groesse);
      if (zeichnen) vp.Text(z);
      vp.CalcText(z);
      // The height is overwritten for each character, so it ends as the last one's. The width sum
      // runs over every pass, so with a shadow each character counts twice.
      mass.hoehe = vp.TextHei();
      mass.breitenSumme += vp.TextWid();
    }
  }
  return mass;
}

}  // namespace

TextGemessenMass TextGemessenDrucken(const QString& text, const Schriftslot& schrift,
                                     const QString& schriftname, VSPrinter& vp, Length x, Length y,
                                     std::optional<Length> breite, std::optional<Colour> hintergrund) {
  return gemessen(text, schrift, schriftname, vp, x, y, breite, true, hintergrund);
}

TextGemessenMass TextGemessenMessen(const QString& text, const Schriftslot& schrift,
                                    const QString& schriftname, VSPrinter& vp, std::optional<Length> breite) {
  // Measures only: at the origin, with nothing drawn and no background to adjust the colour to.
  return gemessen(text, schrift, schriftname, vp, Length(), Length(), breite, false, std::nullopt);
}

std::int16_t GemessenGroesse(const QString& text, const Schriftslot& schrift, const QString& schriftname,
                             VSPrinter& vp, Length breite) {
  const kesto::activex::SavedDrawingState gesichert(vp);
  vp.setFontName(schriftname.toStdString());
  const Length zwischenraum = *schrift.abstand * static_cast<double>(text.toUcs4().size() - 1);
  // Uses the same spacing as gemessen, so the size returned is the one TextGemessenDrucken would
  // draw with for this band.
  return gemessenEinpassen(text, ganzzahl16(*schrift.groesse), zwischenraum, vp, breite);
}

Length TextGemessenOben(const Schriftslot& schrift, Length y) { return oben(schrift, y); }

}  // namespace vovida
