/*
 * Hands out places on pages in order, starting a new page when the current one is full, and closes
 * the document at the end.
 */
#include <vovida/render/Seitenfolge.h>

#include <algorithm>

namespace vovida {

Seitenfolge::Seitenfolge(kesto::activex::VSPrinter& vp, int jeSeite, int erster, Abbruch abbruch)
    : vp_(vp), jeSeite_(std::max(jeSeite, 1)), platz_(erster), abbruch_(abbruch) {
  vp_.StartDoc();
}

Seitenfolge::~Seitenfolge() {
  if (abbruch_ == Abbruch::offenLassen || !vp_.documentOpen()) return;
  try {
    vp_.EndDoc();
  } catch (...) {
    // The error that left the document open is the one the caller reports.
  }
}

// With jeSeite 4 and erster 3, calls give 3, then start a page and give 0, 1, 2, 3.
int Seitenfolge::naechster() {
  if (platz_ >= jeSeite_) {
    vp_.NewPage();
    platz_ = 0;
  }
  return platz_++;
}

// A clipped-text report thrown as Passfehler comes back as a value; other errors pass through.
std::optional<Passfehler> Seitenfolge::beenden(const QString& wo, std::span<const Satzfeld> felder) {
  vp_.EndDoc();
  try {
    AbgeschnitteneTexteMelden(vp_.pages(), wo, felder);
  } catch (const Passfehler& fehler) {
    return fehler;
  }
  return std::nullopt;
}

}  // namespace vovida
