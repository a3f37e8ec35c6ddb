#include "TextaufDruckformular.h"

#include "Feldwerte.h"
#include "LesbareFarbe.h"
#include "Schriftdefinitionen.h"

#include <algorithm>

namespace vovida {

using kesto::activex::Colour;
using kesto::activex::units;

namespace {

constexpr Colour kKeine = static_cast<Colour>(kKeineFarbe);

// Sets the position the control measures from, then measures.
void messen(VSPrinter& vp, const std::string& text) {
  vp.setCurrentX(units(0));
  vp.setCurrentY(units(50));
  vp.Measure(text);
}

// The whole-point size at which the text with its spacing fits the band: a headline wider
// than its band is set smaller rather than running past it.
std::int16_t gemessenEinpassen(const QString& text, std::int16_t groesse, double zwischenraum, VSPrinter& vp,
                               double breite) {
  const auto textbreite = [&] {
    vp.setFontSize(groesse);
    messen(vp, text.toStdString());
    return vp.TextWid().mm();
  };
  double tw = textbreite();
  while (groesse > 1 && tw + zwischenraum > breite) {
    groesse = static_cast<std::int16_t>(
        std::clamp<int>(static_cast<int>(groesse * (breite - zwischenraum) / tw), 1, groesse - 1));
    tw = textbreite();
  }
  return groesse;
}

// The slot's corrections are added in millimetres, as the font table holds them.
double oben(const Schriftslot& schrift, double y) { return y + schrift.topKorrektur->mm(); }

}  // namespace

void SchriftTextDrucken(const QString& text, Length xl, Length yl, Length breite, Length hoehe,
                        const Schriftslot& schrift, const QString& schriftname, VSPrinter& vp,
                        TextboxStil& stil) {
  if (stil.stiftbreite == 0) stil.stiftbreite = 1;
  if (stil.stiftstil == 0) stil.stiftstil = 5;
  if (*schrift.pinselFarbe == kKeine) stil.pinselstil = 1;
  if (*schrift.schattenFarbe == kKeine) stil.stiftstil = 5;

  const bool kontur = *schrift.kontur;
  const double links = xl.mm() + schrift.randKorrektur->mm();
  const double y = oben(schrift, yl.mm());

  vp.setTextAlign(stil.ausrichtung);
  vp.setFontName(schriftname.toStdString());
  vp.setFontSize(stil.groesse > 0 ? stil.groesse : *schrift.groesse);

  const std::string utf8 = text.toStdString();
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

  vp.TextBox(utf8, mm(links), mm(y), breite, hoehe, false, false, kontur);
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
  return vp.TextWidth(text.toStdString()) <= hoechstens ? Length() : hoechstens;
}

void TextGemessenDrucken(const QString& text, const Schriftslot& schrift, const QString& schriftname,
                         VSPrinter& vp, Length xl, Length yl, std::optional<Length> band, Length& hoehe,
                         Length& breitenSumme, bool nurMessen, std::optional<Colour> hintergrund) {
  const int durchgaenge = *schrift.schattenFarbe != kKeine ? 1 : 0;
  const double x = xl.mm();
  breitenSumme = Length();
  const double y1 = oben(schrift, yl.mm());
  // Whole points; sizes up to three digits, as the editor lets them be typed.
  std::int16_t groesse = ganzzahl16(*schrift.groesse);
  const double abstand = schrift.abstand->mm();
  const Colour textfarbe =
      hintergrund ? LesbareFarbe(*schrift.schriftFarbe, *hintergrund) : *schrift.schriftFarbe;
  const Colour schattenfarbe = *schrift.schattenFarbe;
  const bool kontur = *schrift.kontur;
  // Characters are whole code points, so that no surrogate pair is split.
  const QList<uint> zeichen = text.toUcs4();

  vp.setFontName(schriftname.toStdString());

  double versatz = 0;
  if (band) {
    const double zwischenraum = abstand * (zeichen.size() - 1);
    groesse = gemessenEinpassen(text, groesse, zwischenraum, vp, band->mm());
    vp.setFontSize(groesse);
    messen(vp, text.toStdString());
    versatz = (band->mm() - vp.TextWid().mm() - zwischenraum) / 2;
  }
  const double x1 = x + versatz + schrift.randKorrektur->mm();

  for (int p = durchgaenge; p >= 0; --p) {
    const double dx = schrift.schattenHor->mm() * p;
    const double dy = schrift.schattenVer->mm() * p;
    const Colour farbe = p == 1 ? schattenfarbe : textfarbe;
    vp.setTextAlign(9);
    vp.setCurrentY(mm(y1 + dy));
    vp.setTextColor(farbe);
    vp.setFontSize(groesse);
    bool erstes = true;
    for (const uint c : zeichen) {
      const std::string z = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1).toStdString();
      if (erstes)
        vp.setCurrentX(mm(x1 + dx));
      else
        vp.setCurrentX(vp.CurrentX() + mm(abstand));  // already behind the previous character
      erstes = false;
      if (kontur) {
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
      if (!nurMessen) vp.Text(z);
      vp.CalcText(z);
      hoehe = vp.TextHei();
      breitenSumme += vp.TextWid();
    }
  }
}

std::int16_t GemessenGroesse(const QString& text, const Schriftslot& schrift, const QString& schriftname,
                             VSPrinter& vp, Length breite) {
  vp.setFontName(schriftname.toStdString());
  const double zwischenraum = schrift.abstand->mm() * (text.toUcs4().size() - 1);
  return gemessenEinpassen(text, ganzzahl16(*schrift.groesse), zwischenraum, vp, breite.mm());
}

Length TextGemessenOben(const Schriftslot& schrift, Length y) { return mm(oben(schrift, y.mm())); }

}  // namespace vovida
