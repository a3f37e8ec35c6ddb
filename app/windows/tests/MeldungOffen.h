// Keys that arrive while a message box of the program is open, for the editors' generated
// sequences: the next box the program shows is a real one on the screen, and while it is
// open the scanner sends a number and Return, then the person closes the box with Return.
// The number must reach the number box after the box, never vanish into it.
#pragma once

#include "QtTestApplication.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <rapidcheck.h>
#include <services/MessageBox.h>
#include <services/qt/QtMessageBox.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace vovida::test {

// Shows the program's next box for real, `waehrend` running once it shows; the boxes after
// it go to the port that was set before.
class EchteMeldung final : public kesto::services::MessageBoxPort {
 public:
  EchteMeldung(std::shared_ptr<kesto::services::MessageBoxPort> danach,
               std::function<void(QWidget&)> waehrend)
      : danach_(std::move(danach)), waehrend_(std::move(waehrend)) {}
  int show(const kesto::services::MessageBoxRequest& r) override {
    if (!waehrend_) return danach_->show(r);
    ++gezeigt;
    kesto::testing::whenModalShows([f = std::exchange(waehrend_, {})](QWidget& box) { f(box); });
    const kesto::testing::ModalGuard waechter;
    const int antwort = kesto::services::qt::QtMessageBox().show(r);
    haengengeblieben = haengengeblieben || waechter.fired();
    return antwort;
  }
  int gezeigt = 0;
  bool haengengeblieben = false;

 private:
  std::shared_ptr<kesto::services::MessageBoxPort> danach_;
  std::function<void(QWidget&)> waehrend_;
};

// Runs `ausloesen` (which makes the program show a box) with the box shown for real; while
// it is open `scan` is sent as a scanner sends it, digits and Return, and then Return closes
// the box. Returns once the keys kept for after the box have reached the editor.
inline void scanWaehrendMeldung(const std::string& scan, const std::function<void()>& ausloesen) {
  const auto vorher = kesto::services::messageBoxPort();
  bool offen = false;
  auto echt = std::make_shared<EchteMeldung>(vorher, [&scan, &offen](QWidget& box) {
    for (const char c : scan) QTest::keyClick(box.windowHandle(), c);
    QTest::keyClick(box.windowHandle(), Qt::Key_Return);
    offen = QApplication::activeModalWidget() == &box;
    QTest::keyClick(box.windowHandle(), Qt::Key_Return);
  });
  kesto::services::setMessageBoxPort(echt);
  ausloesen();
  kesto::services::setMessageBoxPort(vorher);
  RC_ASSERT(echt->gezeigt == 1);
  RC_ASSERT(!echt->haengengeblieben);
  RC_ASSERT(offen);
  // The kept keys arrive once the editor is active again (a minute at most).
  RC_ASSERT(QTest::qWaitFor([] { return !kesto::services::qt::keysKeptForAfterBoxes(); }, 60000));
}

}  // namespace vovida::test
