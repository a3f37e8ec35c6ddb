#include "services/qt/QtInputBox.h"

#include <QApplication>
#include <QInputDialog>

namespace kesto::services::qt {

std::optional<std::string> QtInputBox::show(const InputBoxRequest& request) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setObjectName(QStringLiteral("InputBox"));
  dialog.setWindowTitle(QString::fromStdString(request.title));
  dialog.setLabelText(QString::fromStdString(request.prompt));
  dialog.setTextValue(QString::fromStdString(request.defaultText));
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
  if (const auto stelle = stellen_.find(request.title); stelle != stellen_.end()) dialog.move(stelle->second);
  const bool ok = dialog.exec() == QDialog::Accepted;
  stellen_[request.title] = dialog.pos();
  if (!ok) return std::nullopt;
  return dialog.textValue().toStdString();
}

}  // namespace kesto::services::qt
