// A drawing made off the preview, on a sheet of its own, to learn where it lands: a price
// label's outline and extent, the boxes of lines. Nothing of it reaches the page, and the
// preview's document and drawing state stay as they are.
#pragma once

#include <activex/Page.h>
#include <activex/VSPrinter.h>

#include <functional>
#include <vector>

namespace vovida {

// What zeichnen draws on the sheet, in order.
std::vector<kesto::activex::DrawOp> Probezeichnen(
    const std::function<void(kesto::activex::VSPrinter&)>& zeichnen);

}  // namespace vovida
