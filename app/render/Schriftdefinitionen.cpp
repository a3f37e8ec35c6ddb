/*
 * Holds the font definition table as texts per slot and field and keeps, for each slot, the values
 * read from them. Every read goes through wert, so a text that fails to convert stores its error
 * in that field instead of throwing. setzen replaces one text and rereads only that field;
 * skaliert gives copies with sizes and offsets multiplied.
 */
#include <vovida/render/Schriftdefinitionen.h>

#include <vovida/render/Feldwerte.h>
#include <vovida/text/TextKonvertierung.h>

#include <stdexcept>

namespace vovida {

namespace {

// Slots count from 1 and fields from 0; anything outside throws out_of_range, otherwise the
// zero-based index comes back.
std::size_t index(int wert, int erster, int letzter, const char* was) {
  if (wert < erster || wert > letzter)
    throw std::out_of_range(std::string("Schriftdefinitionen: ") + was + " " + std::to_string(wert));
  return static_cast<std::size_t>(wert - erster);
}

QString feldName(int slot, int feld) {
  return QStringLiteral("Schrift %1, Feld %2 der Schriftartendefinition").arg(slot).arg(feld);
}

// The field's value, or the error its text raised, kept for the layout that uses it.
template <class Lesen>
auto wert(Lesen lesen) -> Schriftwert<decltype(lesen())> {
  using T = decltype(lesen());
  try {
    return Schriftwert<T>(lesen());
  } catch (const std::exception&) {
    return Schriftwert<T>(std::current_exception());
  }
}

// Reads field feld of the texts into the slot; field 8 is a length for E and P, a colour for B.
void feldLesen(Schriftslot& s, int slot, int feld, const Schrifttexte& t) {
  const QString name = feldName(slot, feld);
  const QString& text = t[static_cast<std::size_t>(feld)];
  const auto laenge = [&] { return wert([&] { return mm(zahlWert(text, name)); }); };
  const auto farbe = [&] { return wert([&] { return farbWert(text, name); }); };
  // Fields with no case below are kept only as text.
  switch (feld) {
    case 0:
      s.art = text;
      break;
    case 1:
      s.groesse = wert([&] { return zahlWert(text, name); });
      break;
    case 2:
      s.schriftFarbe = farbe();
      break;
    case 3:
      s.kontur = wert([&] { return schalterWert(text, name); });
      break;
    case 4:
      s.abstand = laenge();
      break;
    case 5:
      s.randKorrektur = laenge();
      break;
    case 6:
      s.topKorrektur = laenge();
      break;
    case 7:
      s.schattenFarbe = farbe();
      break;
    case 8:
      // Both readings are kept, each with its own error, so a text that is a length but not a
      // colour fails only the colour.
      s.schattenHor = laenge();
      s.pinselFarbe = farbe();
      break;
    case 9:
      s.schattenVer = laenge();
      break;
    case 10:
      // Field 10 holds the price extras separated by @; part i+1 goes to entry i, each with its
      // own error.
      for (int i = 0; i < kPreiszusaetze; ++i) {
        s.preisZusatz[static_cast<std::size_t>(i)] = wert([&] {
          return zahlWert(TeilString(text, QStringLiteral("@"), i + 1),
                          name + QStringLiteral(", Teil %1").arg(i + 1));
        });
      }
      break;
  }
}

}  // namespace

Schriftslot SchriftslotLesen(int slot, const Schrifttexte& texte) {
  Schriftslot s;
  for (int feld = 0; feld < kSchriftFelder; ++feld) feldLesen(s, slot, feld, texte);
  return s;
}

Schrifttabelle::Schrifttabelle() { leeren(); }

const QString& Schrifttabelle::operator()(int slot, int feld) const {
  return texte_[index(slot, 1, kSchriftSlots, "slot")][index(feld, 0, kSchriftFelder - 1, "field")];
}

void Schrifttabelle::setzen(int slot, int feld, const QString& text) {
  const std::size_t s = index(slot, 1, kSchriftSlots, "slot");
  texte_[s][index(feld, 0, kSchriftFelder - 1, "field")] = text;
  // Only this field is reread, so the slot's other values stay as they were.
  feldLesen(slots_[s], slot, feld, texte_[s]);
}

const Schriftslot& Schrifttabelle::schrift(int slot) const {
  return slots_[index(slot, 1, kSchriftSlots, "slot")];
}

void Schrifttabelle::leeren() {
  texte_ = {};
  // Each slot is reread from an empty set of texts, so every field holds whatever an empty text
  // reads as.
  for (int slot = 1; slot <= kSchriftSlots; ++slot)
    slots_[static_cast<std::size_t>(slot - 1)] = SchriftslotLesen(slot, {});
}

namespace {

template <class T>
Schriftwert<T> mal(const Schriftwert<T>& wert, double faktor) {
  // A field that failed keeps its error, unscaled.
  return wert.gueltig() ? Schriftwert<T>(*wert * faktor) : wert;
}

}  // namespace

Schriftslot skaliert(Schriftslot s, double faktor) {
  s.groesse = mal(s.groesse, faktor);
  s.abstand = mal(s.abstand, faktor);
  s.randKorrektur = mal(s.randKorrektur, faktor);
  s.topKorrektur = mal(s.topKorrektur, faktor);
  // A text box keeps its brush colour where the others keep the horizontal shadow.
  if (s.art != u"B") {
    s.schattenHor = mal(s.schattenHor, faktor);
    s.schattenVer = mal(s.schattenVer, faktor);
  }
  // Only price slots scale their extras.
  if (s.art == u"P")
    for (Schriftwert<double>& z : s.preisZusatz) z = mal(z, faktor);
  return s;
}

Schrifttabelle skaliert(const Schrifttabelle& tabelle, std::initializer_list<int> nummern, double faktor) {
  // Only slots_ are scaled and the texts stay, so a later setzen on a field replaces its scaled
  // value with the one read from text.
  Schrifttabelle t = tabelle;
  for (const int slot : nummern) {
    const std::size_t i = index(slot, 1, kSchriftSlots, "slot");
    t.slots_[i] = skaliert(t.slots_[i], faktor);
  }
  return t;
}

}  // namespace vovida
