// The font table: 72 font slots of 11 text fields that every sign text is drawn in, filled
// by the windows from the server parameters "FONTnnn" of group "PLAKAT" (Schriftenladen.h,
// which keeps the program's table). A record carries the table it was made with.
#pragma once

#include <vovida/render/Laenge.h>

#include <QString>

#include <activex/Colour.h>

#include <array>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <utility>

namespace vovida {

inline constexpr int kSchriftSlots = 72;
inline constexpr int kSchriftFelder = 11;
// The colour value that means "no colour".
inline constexpr std::int32_t kKeineFarbe = 16711935;

// A field of a slot as the layouts use it. A stored text that does not convert keeps its
// conversion error, naming slot and field, and raises it where a layout uses the field: a
// field that no layout reads stops nothing.
template <class T>
class Schriftwert {
 public:
  Schriftwert() = default;
  explicit Schriftwert(T wert) : wert_(std::move(wert)) {}
  explicit Schriftwert(std::exception_ptr fehler) : fehler_(std::move(fehler)) {}

  bool gueltig() const { return !fehler_; }
  const T& operator*() const {
    if (fehler_) std::rethrow_exception(fehler_);
    return wert_;
  }
  const T* operator->() const { return &**this; }

 private:
  T wert_{};
  std::exception_ptr fehler_;
};

// The ten "@"-separated price extras of a "P" slot, in their stored order: font sizes
// (points) and height corrections of the price's parts.
enum class Preiszusatz {
  Kommastellen,
  KommastellenHoehe,
  Waehrungskz,
  WaehrungskzHoehe,
  Nebenwaehrung,
  NebenwaehrungHoehe,
  Einheit,
  EinheitHoehe,
  Infotext,
  InfotextHoehe,
};
inline constexpr int kPreiszusaetze = 10;

// One slot, typed. Kinds: "E" a single line, "B" a text box, "P" a price (an "E" with extras).
struct Schriftslot {
  QString art;
  Schriftwert<double> groesse;  // points, as the printer's font size takes it
  Schriftwert<kesto::activex::Colour> schriftFarbe;
  Schriftwert<bool> kontur;                           // outline (E, P), frame round the box (B)
  Schriftwert<Length> abstand;                        // between characters (E, P), between lines (B)
  Schriftwert<Length> randKorrektur;                  // added to x
  Schriftwert<Length> topKorrektur;                   // added to y
  Schriftwert<kesto::activex::Colour> schattenFarbe;  // shadow and outline (E, P), pen (B)
  Schriftwert<Length> schattenHor;                    // E, P
  Schriftwert<kesto::activex::Colour> pinselFarbe;    // B: the box's fill, stored where E keeps schattenHor
  Schriftwert<Length> schattenVer;                    // E, P
  std::array<Schriftwert<double>, kPreiszusaetze> preisZusatz;  // P, by Preiszusatz

  const Schriftwert<double>& zusatz(Preiszusatz z) const { return preisZusatz[static_cast<std::size_t>(z)]; }
};

// The stored texts of a slot, fields 0 to 10.
using Schrifttexte = std::array<QString, kSchriftFelder>;

// Reads the slot's texts as the editor and the loader store them: numbers with a decimal
// comma, colours as decimal text, the flag as Boolean text, the extras joined by "@".
Schriftslot SchriftslotLesen(int slot, const Schrifttexte& texte);

// Slots 1 to 72 by fields 0 to 10: the stored texts, empty at start, and each slot read from
// them whenever one of its fields is set. A slot or field outside those bounds throws
// std::out_of_range.
class Schrifttabelle {
 public:
  Schrifttabelle();
  const QString& operator()(int slot, int feld) const;
  void setzen(int slot, int feld, const QString& text);
  const Schriftslot& schrift(int slot) const;
  void leeren();

  friend Schrifttabelle skaliert(const Schrifttabelle& tabelle, std::initializer_list<int> nummern,
                                 double faktor);

 private:
  std::array<Schrifttexte, kSchriftSlots> texte_;
  std::array<Schriftslot, kSchriftSlots> slots_;
};

// The slot set smaller or larger by faktor, keeping its look: its size, every correction in
// millimetres and, in a price slot, the extras. A field that is no number keeps its error.
Schriftslot skaliert(Schriftslot slot, double faktor);

// The table with the slots numbered scaled (as above), for drawing: its stored texts stay the
// original's.
Schrifttabelle skaliert(const Schrifttabelle& tabelle, std::initializer_list<int> nummern, double faktor);

}  // namespace vovida
