// The badge editor and layout against the demo server: a logged-in main window with the
// sign kind "PERS" registered, and helpers to load and mark names as a user does.
#pragma once

#include "MainWindowFixture.h"

#include <vovida/windows/Fensterliste.h>
#include <vovida/personalschild/frmPersonalschild.h>

#include <QStringList>

namespace vovida::test {

class BadgeTest : public MainWindowTest {
 protected:
  void SetUp() override;
  frmPersonalschild& editor() { return FormHolen<frmPersonalschild>(); }
  // Shows the editor, chooses the department whose item starts with number ("" for the
  // empty item) and clicks "Daten Laden".
  void loadNames(const QString& number);
  // The rows of the names list.
  QStringList names();
  // Ticks the check box of the row with a mouse click.
  void tickRow(int row);
  // Puts the names in the list directly, marked.
  void setNames(const QStringList& names);
  // Factory calls so far that named the text among their arguments (e.g. a parameter key).
  int callsNaming(const QString& text) const;
};

}  // namespace vovida::test
