/*
 * Provides a shown, active window whose line edit tests can focus and leave, and a message-box
 * port that records each request for the length of one test.
 */
#include "ShellTestHelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

struct FieldWindow::Parts {
  QWidget window;
  QLineEdit* field = nullptr;
  QPushButton* other = nullptr;
};

FieldWindow::FieldWindow() {
  kesto::testing::ensureQtTestApplication();
  parts_ = std::make_unique<Parts>();
  // The layout on the window reparents the edit and the button to it, so the window deletes them
  // and Parts keeps plain pointers.
  auto* layout = new QVBoxLayout(&parts_->window);
  parts_->field = new QLineEdit;
  parts_->other = new QPushButton(QStringLiteral("anderes"));
  layout->addWidget(parts_->field);
  layout->addWidget(parts_->other);
  parts_->window.show();
  QApplication::setActiveWindow(&parts_->window);
  moveFocusAway();
}

FieldWindow::~FieldWindow() = default;

QLineEdit& FieldWindow::field() { return *parts_->field; }

void FieldWindow::moveFocusAway() {
  parts_->other->setFocus();
  // Processing events lets the focus change land before a test checks it.
  QApplication::processEvents();
}

MessageBoxRecorder::MessageBoxRecorder() : port_(std::make_shared<kesto::services::ScriptedMessageBox>()) {
  kesto::services::setMessageBoxPort(port_);
}

MessageBoxRecorder::~MessageBoxRecorder() { kesto::services::setMessageBoxPort(nullptr); }
