// What the tile layout tests share: a main window logged in against the demo server,
// the records and the layout's surroundings, and the recorded page read with boxes
// compared to a hundredth of a millimetre.
#pragma once

#include "MainWindowFixture.h"

#include <vovida/tiles_layout/Fliesendaten.h>
#include <vovida/tiles/Fliesenspeicher.h>
#include <vovida/tiles/Fliesen.h>
#include "PageOps.h"

#include <optional>
#include <span>

namespace vovida::test {

using Mm = kesto::test::MmBox<0.005>;
using kesto::test::inMm;
using kesto::test::opsOf;
using kesto::test::textBoxes;

// Nothing drawn below the sign's frame (the first polygon of the page), neither on the sign
// nor in the strip beside it.
void expectNothingBelowSign(std::span<const kesto::activex::DrawOp> ops);

// The tile signs set up on a main window, with the records, the editor's kept values and
// the rows told as left off forgotten before and after; no one logged in yet.
class TileSignsTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

class TileLayoutTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The surroundings as the main window gives them, for the kind, after login.
  Fliesenschilddaten surroundings(const char* kind);
  // Draws with the records and u; the recorded ops of the one page. What the layout left off
  // stays in leftOff.
  std::span<const kesto::activex::DrawOp> drawSign(Fliesenschilddaten u);
  std::optional<WeggelasseneZeilen> leftOff;
  Fliesendaten& tileData() { return fliesendaten(); }
  // Sets a server parameter of group "PLAKAT".
  void setParameter(const char* key, const char* value);
};

}  // namespace vovida::test
