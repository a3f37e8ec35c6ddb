// Turning an offset about a point: the sign layouts lay prices and frames out as if
// upright and then tilt them. Points are the page's (lengths), or plain millimetres.
#pragma once

#include <vovida/render/Feldwerte.h>

#include <cmath>
#include <compare>
#include <cstdint>

namespace vovida {

// Written out to the digits the layouts have always used, so that positions stay as
// they were.
inline constexpr double kPi = 3.14159265358979;

// An angle on the page, counter-clockwise. Degrees, radians and the control's tenths of a
// degree convert through named functions only, so that a bare number never passes for an
// angle of the wrong unit.
class Winkel {
 public:
  constexpr Winkel() = default;

  static constexpr Winkel ausGrad(double grad) { return Winkel(grad); }
  // A text's angle as the control holds it.
  static constexpr Winkel ausZehnteln(double zehntel) { return Winkel(zehntel / 10); }

  constexpr double grad() const { return grad_; }
  // As std::sin and std::cos take it.
  constexpr double bogen() const { return grad_ * kPi / 180; }
  // As the control takes a text's angle: whole tenths of a degree; beyond its 16 bits the
  // overflow error.
  std::int16_t zehntel() const { return ganzzahl16(grad_ * 10); }

  constexpr auto operator<=>(const Winkel&) const = default;

 private:
  constexpr explicit Winkel(double grad) : grad_(grad) {}
  double grad_ = 0;
};

constexpr Winkel grad(double g) { return Winkel::ausGrad(g); }

struct Punkt {
  double x = 0;
  double y = 0;
};

// p moved by (dx, dy) in a frame turned by winkel (counter-clockwise on the page, whose
// y runs downwards); the offsets are of the point's own kind.
template <class P>
P gedreht(P p, Winkel winkel, decltype(P::x) dx, decltype(P::y) dy) {
  const double w = winkel.bogen();
  return {p.x + dx * std::cos(w) + dy * std::sin(w), p.y - dx * std::sin(w) + dy * std::cos(w)};
}

}  // namespace vovida
