/*
 * Stores the main-article and sub-article record fields as strings and gives 1-based,
 * range-checked access to them. Every accessor goes through pruefen, so a bad row or field number
 * throws std::out_of_range instead of reaching outside the arrays. The sub-rows live in one flat
 * array that the clear, swap and detail-text helpers reach only through unter.
 */
#include <vovida/tiles_layout/Fliesendaten.h>

#include <stdexcept>
#include <utility>
#include <string>

namespace vovida {

namespace {

// The message names what was checked and its range, for example "Fliesenfeld 0 nicht in 1..N" for
// field 0.
void pruefen(int wert, int bis, const char* was) {
  if (wert < 1 || wert > bis)
    throw std::out_of_range(std::string(was) + " " + std::to_string(wert) + " nicht in 1.." +
                            std::to_string(bis));
}

// The row varies fastest: row 1 field 1 is index 0, and row 2 field 3 is index 1 + 2 *
// kUnterzeilen.
std::size_t unterIndex(int zeile, int feld) {
  pruefen(zeile, kUnterzeilen, "Fliesenzeile");
  pruefen(feld, kUnterfelder, "Fliesenfeld");
  return static_cast<std::size_t>((zeile - 1) + kUnterzeilen * (feld - 1));
}

}  // namespace

QString& Fliesendaten::haupt(int feld) {
  pruefen(feld, kHauptfelder, "Hauptfeld");
  return haupt_[static_cast<std::size_t>(feld - 1)];
}

const QString& Fliesendaten::haupt(int feld) const {
  pruefen(feld, kHauptfelder, "Hauptfeld");
  return haupt_[static_cast<std::size_t>(feld - 1)];
}

QString& Fliesendaten::unter(int zeile, int feld) { return unter_[unterIndex(zeile, feld)]; }

const QString& Fliesendaten::unter(int zeile, int feld) const { return unter_[unterIndex(zeile, feld)]; }

int Fliesendaten::aktuelleZeile() {
  // An out-of-range current row is reset to 1 and stored, so later reads see 1 as well.
  if (AktuelleZeile < 1 || AktuelleZeile > kUnterzeilen) AktuelleZeile = 1;
  return AktuelleZeile;
}

void Fliesendaten::typSetzen(const QString& typ) {
  Fliesentyp = typ;
  Lagerschild = typ != kBestellung;
}

void Fliesendaten::allesLeeren() {
  for (QString& feld : haupt_) feld.clear();
  // Main field 11 starts at "0" rather than empty.
  haupt(11) = QStringLiteral("0");
  for (int zeile = 1; zeile <= kUnterzeilen; ++zeile) zeileLeeren(zeile);
}

void Fliesendaten::zeileLeeren(int zeile) {
  // The loop stops before field kUnterfelder, so the last field keeps its value; field 6 is then
  // set to "0".
  for (int f = 1; f < kUnterfelder; ++f) unter(zeile, f).clear();
  unter(zeile, 6) = QStringLiteral("0");
}

void Fliesendaten::zeilenTauschen(int a, int b) {
  // Swaps every field up to and including the last.
  for (int f = 1; f <= kUnterfelder; ++f) std::swap(unter(a, f), unter(b, f));
}

QString DetailZeile(const Fliesendaten& d, int zeile) {
  // Label and field pairs in print order: field 9 comes between 3 and 4, and fields 5 to 8 and 15
  // do not appear.
  static const std::pair<const char*, int> teile[] = {
      {"ArtNr : ", 1}, {" Art : ", 2},  {" Bez : ", 3},  {" Tamsel : ", 9}, {" per : ", 4},  {" Best : ", 10},
      {" VKE : ", 11}, {" VPI : ", 12}, {" VRM : ", 13}, {" VPM : ", 14},   {" Info : ", 16}};
  QString zeilentext;
  for (const auto& [beschriftung, feld] : teile)
    zeilentext += QString::fromLatin1(beschriftung) + d.unter(zeile, feld);
  return zeilentext;
}

}  // namespace vovida
