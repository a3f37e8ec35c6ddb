// Generated action sequences through the outdoor-sign editor and the main window: the
// record and every printed PDF hold exactly the queue the model keeps.
#include "OutdoorSignFixture.h"

#include "QueueModel.h"

#include <QTest>

namespace vovida::test {
namespace {

class FrSchildModell : public OutdoorSignTest {};

TEST_F(FrSchildModell, GeneratedActionSequencesKeepBoxesPreviewAndPrintInAgreement) {
  Queueantrieb a = QueueantriebVon<frmFrSchild>(start(), *printer, boxes);
  a.anmelden = [this](const DemoUser& b, const char* filiale) { changeUser(b.login, b.password, filiale); };
  a.countdown = [this] { advanceTime(std::chrono::milliseconds(500)); };
  EXPECT_TRUE(QueueModellPruefen(a, 8));
}

}  // namespace
}  // namespace vovida::test
