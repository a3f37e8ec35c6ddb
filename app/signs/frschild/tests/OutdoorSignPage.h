// What the outdoor-sign tests look for on a page: the signs' cutting outlines and texts.
#pragma once

#include "PageOps.h"

#include <activex/Page.h>

#include <span>
#include <string>
#include <vector>

namespace vovida::test {

using Mm = kesto::test::MmBox<0.05>;  // figures to a tenth of a millimetre

// The dotted cutting outlines of a page.
inline std::vector<Mm> cuttingOutlines(std::span<const kesto::activex::DrawOp> ops) {
  std::vector<Mm> out;
  for (const kesto::activex::PolygonOp* p : kesto::test::opsOf<kesto::activex::PolygonOp>(ops))
    if (p->pen.style == kesto::activex::PenStyle::Dot) out.push_back(kesto::test::inMm(*p));
  return out;
}

using kesto::test::textBoxStarting;

}  // namespace vovida::test
