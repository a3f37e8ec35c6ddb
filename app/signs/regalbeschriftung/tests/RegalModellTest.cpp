// Generated action sequences through the shelf-label editor and the main window: the
// record and every printed PDF hold exactly the queue the model keeps.
#include "ShelfLabelFixture.h"

#include "QueueModel.h"
#include "SignCheck.h"
#include "UserInput.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

namespace vovida::test {
namespace {

class RegalModell : public ShelfLabelTest {
 protected:
  // The queue 100001, 100002, the server failing each way, and after each `drucken`: every
  // label printed, no message.
  void nachAusfallDruckenPruefen(const std::function<void(Warteschlangenfenster&)>& drucken) {
    Queueantrieb a = QueueantriebVon<frmRegalBesch>(start(), *printer, boxes);
    Warteschlangenfenster& e = a.editor();
    for (const char* nr : {"100001", "100002"}) {
      replaceText(*e.ArtNr->lineEdit(), QString::fromLatin1(nr));
      pressKey(e, Qt::Key_Return);
    }
    for (const Serverausfall ausfall : {Serverausfall::Angehalten, Serverausfall::Abgestuerzt}) {
      SCOPED_TRACE(::testing::PrintToString(ausfall));
      ASSERT_EQ(ServerausfallDurchspielen(ausfall), "");
      const std::size_t vorher = printer->printed.size();
      const std::size_t meldungen = boxes->shown().size();
      drucken(e);
      EXPECT_EQ(boxes->shown().size(), meldungen) << ::testing::PrintToString(boxTexts());
      ASSERT_GT(printer->printed.size(), vorher);
      std::string text;
      for (std::size_t i = vorher; i < printer->printed.size(); ++i)
        text += kesto::test::shownText(printer->printed[i].ops);
      EXPECT_NE(text.find("ArtNr.: 100001"), std::string::npos) << text;
      EXPECT_NE(text.find("ArtNr.: 100002"), std::string::npos) << text;
    }
  }
};

TEST_F(RegalModell, GeneratedActionSequencesKeepBoxesPreviewAndPrintInAgreement) {
  Queueantrieb a = QueueantriebVon<frmRegalBesch>(start(), *printer, boxes);
  a.anmelden = [this](const DemoUser& b, const char* filiale) { changeUser(b.login, b.password, filiale); };
  a.countdown = [this] { advanceTime(std::chrono::milliseconds(500)); };
  EXPECT_TRUE(QueueModellPruefen(a, 8));
}

// The server stopped (no answer, then continued) or killed and started again between two
// actions: the queue stays, and the next Druck prints every label, saying nothing else.
TEST_F(RegalModell, AfterTheServerCameBackDruckPrintsTheQueue) {
  nachAusfallDruckenPruefen([this](Warteschlangenfenster&) {
    activate(start());
    click(*start().Drucken);
  });
}

// The same with Ctrl+P in the editor.
TEST_F(RegalModell, AfterTheServerCameBackCtrlPPrintsTheQueue) {
  nachAusfallDruckenPruefen([](Warteschlangenfenster& e) {
    activate(e);
    pressKey(e, Qt::Key_P, Qt::ControlModifier);
  });
}

}  // namespace
}  // namespace vovida::test
