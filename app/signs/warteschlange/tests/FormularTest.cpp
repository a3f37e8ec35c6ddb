/*
 * Tests how the window list loads forms, using Ladezaehler, a widget that counts its Form_Load
 * calls. FormHolen loads a window only once and returns the same one until it is unloaded, and
 * then a fresh one. A window opened with FormZeigen is visible and transient for its owner.
 */
#include "MainWindowFixture.h"

#include <vovida/windows/Fensterliste.h>

namespace vovida::test {
namespace {

class Ladezaehler : public QWidget {
 public:
  static constexpr const char* kName = "Ladezaehler";
  void Form_Load() { ++ladungen; }
  int ladungen = 0;
};

class FormularTest : public MainWindowTest {};

TEST_F(FormularTest, AClosedWindowIsLoadedOnceWhenReadAndAgainAfterItWasUnloaded) {
  Ladezaehler& erstes = FormHolen<Ladezaehler>();
  EXPECT_EQ(erstes.ladungen, 1);
  // The second FormHolen returns the same instance without loading it again.
  EXPECT_EQ(&FormHolen<Ladezaehler>(), &erstes);
  EXPECT_EQ(erstes.ladungen, 1);
  fensterliste().entladen<Ladezaehler>();
  EXPECT_EQ(FormHolen<Ladezaehler>().ladungen, 1);  // a fresh window, loaded once
}

TEST_F(FormularTest, ShownWindowStaysInFrontOfItsOwner) {
  registerSignKind(QStringLiteral("A4N"), {});
  logIn("A4N");
  start().show();
  Ladezaehler& f = FormZeigen<Ladezaehler>(&start());
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowHandle()->transientParent(), start().windowHandle());
  EXPECT_EQ(f.ladungen, 1);
}

}  // namespace
}  // namespace vovida::test
