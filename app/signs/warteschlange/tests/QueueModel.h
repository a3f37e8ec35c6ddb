// Model-based tests of a queue editor: random sequences of what a shop employee does
// (numbers typed or scanned, good, refused, unknown, EANs, already queued; prices of every
// sort, taken over or not; German texts; Del; switching the kind; dialogs left with
// Abbrechen; Druck and Ctrl+P) through the real windows, keys and clicks to the top-level
// windows. The model is the queue and the entry the boxes hold; after every step the
// drawing record matches it, after every print the PDF read back holds exactly its
// entries, or a German message was shown and nothing printed.
#pragma once

#include "MainWindowFixture.h"
#include "UserInput.h"

#include <vovida/warteschlange/Warteschlangenfenster.h>

#include <QString>
#include <QPushButton>
#include <QStringList>

#include <functional>
#include <map>
#include <utility>

namespace vovida::test {

// What the model test drives: the kind's editor and main window, and how the kind differs.
struct Queueantrieb {
  QStringList unterarten;                          // kinds to switch between; empty where the kind has none
  std::function<Warteschlangenfenster&()> editor;  // shown, loaded fresh when closed
  std::function<void()> schliessen;                // unloads the editor, as closing it does
  FMStart* start = nullptr;
  RecordingPrinter* printer = nullptr;
  std::shared_ptr<kesto::services::ScriptedMessageBox> boxes;
  // Datei > Login as the user at the branch; none: the logins are left out.
  std::function<void(const DemoUser& benutzer, const char* filiale)> anmelden;
  // Lets the preview's countdown run out.
  std::function<void()> countdown;
};

// Runs, in each of RapidCheck's cases, `sequenzen` generated action sequences, each from a
// fresh editor; true when every one held. A failure is reported with the shrunk sequence.
bool QueueModellPruefen(Queueantrieb& antrieb, int sequenzen);

// The drive of a kind's editor window `Editor`: opened by the main window's button, as a
// user opens it, whenever it is closed or hidden.
template <typename Editor>
Queueantrieb QueueantriebVon(FMStart& start, RecordingPrinter& printer,
                             std::shared_ptr<kesto::services::ScriptedMessageBox> boxes,
                             QStringList unterarten = {}) {
  Queueantrieb a;
  a.unterarten = std::move(unterarten);
  a.editor = [&start]() -> Warteschlangenfenster& {
    // The program shows its main window right after loading it, which may open the editor
    // first; Ctrl+P, which the main window's menu owns, answers only while that menu is shown.
    if (!start.isVisible()) start.show();
    if (!fensterliste().geladen<Editor>() || !FormHolen<Editor>().isVisible()) {
      activate(start);
      click(*start.CBDaten);
    }
    return FormHolen<Editor>();
  };
  a.schliessen = [] { fensterliste().entladen<Editor>(); };
  a.start = &start;
  a.printer = &printer;
  a.boxes = std::move(boxes);
  return a;
}

}  // namespace vovida::test
