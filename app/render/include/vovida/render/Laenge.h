// Lengths on the page as the drawing routines take them: positions and sizes are handed
// over as `Length`, written mm(x) where a layout works in millimetres.
#pragma once

#include <vovida/text/NumberText.h>

#include <QStringView>

#include <activex/Length.h>

#include <optional>

namespace vovida {

using kesto::activex::Length;
using kesto::activex::mm;

// The A4 sheet, upright, that every sign kind is laid out on.
inline constexpr Length kA4Breite = mm(210);
inline constexpr Length kA4Hoehe = mm(297);

// A size box's text in millimetres (a German number); none where it is no number.
inline std::optional<Length> mmAusText(QStringView text) {
  const std::optional<double> wert = zahlAusText(text);
  if (!wert) return std::nullopt;
  return mm(*wert);
}

}  // namespace vovida
