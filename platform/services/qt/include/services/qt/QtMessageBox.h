// Message boxes as QMessageBox, with the German button texts of the platform.
#pragma once

#include <services/MessageBox.h>

#include <QString>

namespace kesto::services::qt {

class QtMessageBox final : public MessageBoxPort {
 public:
  // Modal over the active window; closing the box without a button answers Cancel where
  // the box has it, else its only button, else its default button.
  // Keys typed while the box is open that are no key of the box (characters, and the
  // Return that ends them, as a scanner sends them) are kept and reach the control with the
  // focus once the box has closed, as if typed just after it.
  int show(const MessageBoxRequest& request) override;
};

// True while keys typed during a box still wait to be delivered.
bool keysKeptForAfterBoxes();

// The German text of a button (IDOK ...).
QString buttonText(int button);

}  // namespace kesto::services::qt
