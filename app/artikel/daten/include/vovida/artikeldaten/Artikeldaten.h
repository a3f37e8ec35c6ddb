// The article record that every sign editor fills its boxes from: its fields alone, so that
// what only reads a record needs no server (the reader is vovida/artikel/ArtikelLesen.h).
#pragma once

#include <QString>

namespace vovida {

// Whether the record holds an article: not asked for yet, read, or refused by the server.
enum class Artikelstatus { Ungelesen, Ok, Fehler };

struct Artikeldaten {
  QString Bez1, Bez2, Bez3;  // the description lines
  QString Verkaufspreis;     // as the server gives it
  QString Einheit;           // display text of the unit "VRE"
  QString Grundpreistext;    // "25 kg (Grundpreis 1kg = 0,50 EUR)", "" without base-price data
  QString EAN;               // the company's own EAN ("TamselEAN")
  QString KC;
  QString VKE;  // display text of the unit "VKE"
  QString VPI, VRM, VPM, ATYP;
  Artikelstatus Status = Artikelstatus::Ungelesen;
};

}  // namespace vovida
