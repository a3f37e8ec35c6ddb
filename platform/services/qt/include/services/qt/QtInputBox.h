// Input boxes as a modal dialog over the active window: the prompt above a line edit,
// "OK" and "Abbrechen".
#pragma once

#include <services/InputBox.h>

#include <QPoint>

#include <map>
#include <string>

namespace kesto::services::qt {

class QtInputBox final : public InputBoxPort {
 public:
  // Closing the dialog without a button cancels.
  std::optional<std::string> show(const InputBoxRequest& request) override;

 private:
  // A box asked again, as after an answer that was refused, stands where the last one of
  // its title stood, not wherever the window active at that moment would put it.
  std::map<std::string, QPoint> positions_;
};

}  // namespace kesto::services::qt
