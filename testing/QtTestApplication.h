// The one QApplication of a test binary (offscreen unless a platform is chosen).
#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace kesto::testing {

// Creates the application on first use; later calls do nothing.
void ensureQtTestApplication();

// Runs act on the modal window (a message box) once it shows, from the event loop that
// shows it: each look is one step of that loop, never a wait on the clock.
void whenModalShows(std::function<void(QWidget& modal)> act);

// While it lives: modal windows still open after the limit (a fault left a box that no key
// closes) are closed, so that the test fails where it would hang; fired() tells.
class ModalGuard {
 public:
  explicit ModalGuard(std::chrono::milliseconds limit = std::chrono::minutes(2));
  ~ModalGuard();
  bool fired() const { return *fired_; }

 private:
  std::shared_ptr<bool> fired_ = std::make_shared<bool>(false);
  std::unique_ptr<QTimer> timer_;
};

}  // namespace kesto::testing
