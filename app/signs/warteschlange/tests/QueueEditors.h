// Two minimal queue editors on the shared behaviour, as the sign editors will be: one
// like the poster editor, one that takes an empty entry into its list.
#pragma once

#include "MainWindowFixture.h"

#include <vovida/warteschlange/Warteschlangenfenster.h>

namespace vovida::test {

// Lays the window's controls out in one column, as an editor lays them out, so that clicks
// and keys reach them as they reach an editor's.
void layOutInColumn(QWidget& window);

class PosterEditor : public Warteschlangenfenster {
 public:
  static constexpr const char* kName = "PosterEditor";
  PosterEditor() { layOutInColumn(*this); }
  int saves = 0;

 protected:
  void nachSpeichern() override { ++saves; }
};

class LabelEditor : public Warteschlangenfenster {
 public:
  static constexpr const char* kName = "LabelEditor";
  LabelEditor() { layOutInColumn(*this); }

 protected:
  bool leereNummerAufnehmen() const override { return true; }
};

// The queue sections left in the store, as the registry lists them, sorted.
QStringList queueSections();

}  // namespace vovida::test
