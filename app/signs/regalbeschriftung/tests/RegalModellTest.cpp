// Generated action sequences through the shelf-label editor and the main window: the
// record and every printed PDF hold exactly the queue the model keeps.
#include "ShelfLabelFixture.h"

#include "QueueModel.h"

#include <QTest>

namespace vovida::test {
namespace {

class RegalModell : public ShelfLabelTest {};

TEST_F(RegalModell, GeneratedActionSequencesKeepBoxesPreviewAndPrintInAgreement) {
  Queueantrieb a = QueueantriebVon<frmRegalBesch>(start(), *printer, boxes);
  EXPECT_TRUE(QueueModellPruefen(a, 8));
}

}  // namespace
}  // namespace vovida::test
