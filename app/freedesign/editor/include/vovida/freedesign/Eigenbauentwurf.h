// A free design's own settings as the store keeps them, typed: sizes as lengths, switches
// and colours as numbers, the price buttons as bools. No window, no store, no server. Each value keeps the text it was read as: a
// design the user did not change is written back exactly as it was read, even where the
// text was no valid value ("abc", or "12.5" from an older version).
#pragma once

#include <vovida/render/Laenge.h>

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace vovida {

// A stored value: what it is, and the text it was read as with what that text gave.
template <typename T>
class Gespeichert {
 public:
  Gespeichert() = default;
  explicit Gespeichert(T wert) : wert_(std::move(wert)) {}
  // Read from the store: `wert` is what `text` gives, or the default where it gives nothing.
  Gespeichert(T wert, QString text) : wert_(wert), gelesen_(std::move(text)), ausText_(std::move(wert)) {}

  const T& wert() const { return wert_; }
  void setzen(T wert) { wert_ = std::move(wert); }
  // The text to store: as read while the value is the one it gave, else `neu` of the value.
  template <typename Text>
  QString text(Text neu) const {
    if (gelesen_ && wert_ == ausText_) return *gelesen_;
    return neu(wert_);
  }

 private:
  T wert_{};
  std::optional<QString> gelesen_;
  T ausText_{};
};

// A size in mm: its length, none where the text is no number. The editor shows it as text.
struct Mass {
  QString text;
  std::optional<Length> laenge() const { return mmAusText(text.trimmed()); }
  bool operator==(const Mass&) const = default;
};

// The three push buttons of the main price's alignment (left, centre, right): false is the
// button put down.
using Preistasten = std::array<bool, 3>;

struct Eigenbauentwurf {
  Gespeichert<Mass> breite{Mass{QStringLiteral("95")}}, hoehe{Mass{QStringLiteral("120")}};
  // Switches as the store keeps them: 1 is ticked; each field reads its own way.
  Gespeichert<int> ueberschriftZeigen{1}, preisZeigen{1};
  Gespeichert<QString> ueberschrift{QStringLiteral("SEHENSWERTE PREISE")};
  Gespeichert<int> marke{0}, textmarkeZeigen{1};
  Gespeichert<std::int32_t> textmarkeFarbe{65280};
  Gespeichert<Mass> textmarkeBreite{Mass{QStringLiteral("75")}}, textmarkeHoehe{Mass{QStringLiteral("25")}};
  Gespeichert<Mass> sternBreite{Mass{QStringLiteral("75")}}, sternHoehe{Mass{QStringLiteral("25")}};
  Gespeichert<int> grundpreisZeile{1}, artikelinfo{0};
  Gespeichert<Preistasten> preisTasten{Preistasten{true, false, true}};
  // Page margins and the inner frame's insets.
  Gespeichert<Mass> randOben{Mass{QStringLiteral("15")}}, randLinks{Mass{QStringLiteral("15")}};
  Gespeichert<Mass> rahmenQuer{Mass{QStringLiteral("5")}}, rahmenHoch{Mass{QStringLiteral("5")}};
};

}  // namespace vovida
