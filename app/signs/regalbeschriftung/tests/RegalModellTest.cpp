// Generated action sequences through the shelf-label editor and the main window: the
// record and every printed PDF hold exactly the queue the model keeps.
#include "ShelfLabelFixture.h"

#include "QueueModel.h"

#include <QTest>

namespace vovida::test {
namespace {

class RegalModell : public ShelfLabelTest {};

TEST_F(RegalModell, GeneratedActionSequencesKeepBoxesPreviewAndPrintInAgreement) {
  Queueantrieb a;
  a.editor = [this]() -> Warteschlangenfenster& {
    if (!fensterliste().geladen<frmRegalBesch>() || !editor().isVisible())
      QTest::mouseClick(start().CBDaten, Qt::LeftButton);
    return editor();
  };
  a.schliessen = [] { fensterliste().entladen<frmRegalBesch>(); };
  a.start = &start();
  a.printer = printer.get();
  a.boxes = boxes;
  EXPECT_TRUE(QueueModellPruefen(a, 8));
}

}  // namespace
}  // namespace vovida::test
