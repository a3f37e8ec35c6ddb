// Helpers the shell's tests share; the application comes from QtTestApplication.h.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <ostream>

#include <services/MessageBox.h>

#include <QtTestApplication.h>

class QLineEdit;

// A shown, active window holding one line edit, so that focus can be checked.
class FieldWindow {
 public:
  FieldWindow();
  ~FieldWindow();
  QLineEdit& field();
  // Moves the focus away from the field.
  void moveFocusAway();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// Installs a recording message box port for one test.
class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  std::vector<kesto::services::MessageBoxRequest> shown() const { return port_->shown(); }

 private:
  std::shared_ptr<kesto::services::ScriptedMessageBox> port_;
};

// Readable QString output in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
