/*
 * Draws through a callback onto a fresh printer document, closes it and returns its last page's
 * drawing operations.
 */
#include <vovida/render/Probeblatt.h>

namespace vovida {

std::vector<kesto::activex::DrawOp> Probezeichnen(
    const std::function<void(kesto::activex::VSPrinter&)>& zeichnen) {
  kesto::activex::VSPrinter blatt;
  blatt.StartDoc();
  zeichnen(blatt);
  blatt.EndDoc();
  return blatt.pages().back().ops;
}

}  // namespace vovida
