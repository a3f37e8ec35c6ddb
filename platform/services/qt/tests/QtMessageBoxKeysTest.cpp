// Keys that arrive while a message box is open, sent as the window system sends them: to the
// top-level window, which is the box.
#include "QtTestApplication.h"

#include <gtest/gtest.h>

#include <services/MessageBox.h>
#include <services/qt/QtMessageBox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace kesto::services;
using namespace kesto::services::qt;

namespace {

QWindow* boxWindow() {
  QWidget* box = QApplication::activeModalWidget();
  return box ? box->windowHandle() : nullptr;
}

// The scanner and the person at the box, once it shows.
void atTheBox(std::function<void(QWindow* box)> act) {
  kesto::testing::whenModalShows([act = std::move(act)](QWidget& box) { act(box.windowHandle()); });
}

// What a scanner sends: the digits, then Return, with nothing between.
void scan(QWindow* window, const char* number) {
  for (const char* c = number; *c; ++c) QTest::keyClick(window, *c);
  QTest::keyClick(window, Qt::Key_Return);
}

// A number box as the editors have it: Enter on the key-up takes the number and selects it,
// so that the next one replaces it; "999999" is refused with a box of its own.
class NumberWindow : public QWidget {
 public:
  QLineEdit* number = new QLineEdit(this);
  QStringList taken;
  int refusals = 0;
  std::function<void()> whenRefused;

  NumberWindow() {
    (new QVBoxLayout(this))->addWidget(number);
    number->installEventFilter(this);
    show();
    activateWindow();
    QApplication::setActiveWindow(this);
    number->setFocus();
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == number && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
      if (number->text() == QStringLiteral("999999")) {
        ++refusals;
        if (whenRefused) kesto::testing::whenModalShows([this](QWidget&) { whenRefused(); });
        QtMessageBox().show({"Artikel nicht gefunden", "Fehler", MB_OK | MB_ICONSTOP});
      } else {
        taken << number->text();
      }
      number->selectAll();
      return true;
    }
    return QWidget::eventFilter(object, event);
  }
};

class KeysDuringBox : public testing::Test {
 protected:
  void SetUp() override {
    kesto::testing::ensureQtTestApplication();
    guard_ = std::make_unique<kesto::testing::ModalGuard>();
  }
  void TearDown() override { EXPECT_FALSE(guard_->fired()) << "a message box stayed open for two minutes"; }

  // Runs the event loop until the condition holds (a minute at most).
  static bool settle(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 60000); }

 private:
  std::unique_ptr<kesto::testing::ModalGuard> guard_;
};

struct Closing {
  const char* how;
  std::function<void(QWindow*)> close;
};

void PrintTo(const Closing& c, std::ostream* out) { *out << c.how; }

class ScanWhileBoxOpen : public KeysDuringBox, public testing::WithParamInterface<Closing> {};

// With a box open, the scanner sends 100004 Return 100005 Return: the box stays open for the
// person, who closes it as they close any box, and both numbers arrive after it, in order.
TEST_P(ScanWhileBoxOpen, BothNumbersReachTheNumberBoxAfterThePersonClosesTheBox) {
  NumberWindow w;
  bool stillOpen = false;
  atTheBox([&](QWindow* box) {
    scan(box, "100004");
    scan(box, "100005");
    stillOpen = boxWindow() == box;
    GetParam().close(box);
  });
  EXPECT_EQ(QtMessageBox().show({"Artikel nicht gefunden", "Fehler", MB_OK | MB_ICONSTOP}), IDOK);
  EXPECT_TRUE(stillOpen) << "a scan's Return closed the box";
  ASSERT_TRUE(settle([&] { return w.taken.size() == 2; })) << w.taken.join(u',').toStdString();
  EXPECT_EQ(w.taken, (QStringList{"100004", "100005"}));
  EXPECT_EQ(w.number->text(), QStringLiteral("100005"));
}

INSTANTIATE_TEST_SUITE_P(
    ByHand, ScanWhileBoxOpen,
    testing::Values(Closing{"Return", [](QWindow* box) { QTest::keyClick(box, Qt::Key_Return); }},
                    Closing{"Space", [](QWindow* box) { QTest::keyClick(box, Qt::Key_Space); }},
                    Closing{"Escape", [](QWindow* box) { QTest::keyClick(box, Qt::Key_Escape); }},
                    Closing{"Click", [](QWindow*) {
                              auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                              ASSERT_NE(box, nullptr);
                              QAbstractButton* ok = box->buttons().value(0);
                              ASSERT_NE(ok, nullptr);
                              QTest::mouseClick(box->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                                ok->mapTo(box, ok->rect().center()));
                            }}));

// A question answers with its preselected button when a person presses Return after a scan.
TEST_F(KeysDuringBox, AQuestionAnswersThePersonsReturnNotTheScans) {
  NumberWindow w;
  atTheBox([](QWindow* box) {
    scan(box, "100004");
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_EQ(QtMessageBox().show({"Preis 0 drucken?", "Frage", MB_YESNO | MB_DEFBUTTON2}), IDNO);
  ASSERT_TRUE(settle([&] { return w.taken.size() == 1; }));
  EXPECT_EQ(w.taken, QStringList{"100004"});
}

// Digits a person typed into the box by mistake and Return: the next Return closes it.
TEST_F(KeysDuringBox, TheBoxClosesOnTheReturnAfterTheOneThatEndedTypedDigits) {
  NumberWindow w;
  bool openAfterFirst = false;
  atTheBox([&](QWindow* box) {
    QTest::keyClick(box, '7');
    QTest::keyClick(box, Qt::Key_Return);
    openAfterFirst = boxWindow() == box;
    QTest::keyClick(box, Qt::Key_Return);
  });
  QtMessageBox().show({"Artikel nicht gefunden", "Fehler", MB_OK});
  EXPECT_TRUE(openAfterFirst);
  ASSERT_TRUE(settle([&] { return w.taken.size() == 1; }));
  EXPECT_EQ(w.taken, QStringList{"7"});
}

// A kept number that raises a box of its own: what was scanned after it waits for that box,
// and arrives once the person has closed it.
TEST_F(KeysDuringBox, AKeptNumberThatRaisesABoxLeavesTheRestForAfterThatBox) {
  NumberWindow w;
  bool secondOpenAfterScan = false;
  w.whenRefused = [&] {
    QWindow* box = boxWindow();
    ASSERT_NE(box, nullptr);
    secondOpenAfterScan = true;
    QTest::keyClick(box, Qt::Key_Return);
  };
  atTheBox([](QWindow* box) {
    scan(box, "999999");
    scan(box, "100005");
    QTest::keyClick(box, Qt::Key_Return);
  });
  QtMessageBox().show({"Artikel nicht gefunden", "Fehler", MB_OK});
  ASSERT_TRUE(settle([&] { return w.taken.size() == 1 && w.refusals == 1; }))
      << w.taken.join(u',').toStdString() << " refusals " << w.refusals;
  EXPECT_TRUE(secondOpenAfterScan);
  EXPECT_EQ(w.taken, QStringList{"100005"});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
