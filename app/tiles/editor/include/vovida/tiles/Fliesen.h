// The tile signs: sale signs (sign kind "FVK") and tile labels ("A7"). One call at start-up
// registers their editor and layout with the main window.
#pragma once

#include <vovida/tiles_layout/FliesenschilderDrucken.h>

#include <optional>

namespace vovida {

// Fills in the main window's services for "FVK" and "A7". Safe to call again.
void FliesenEinrichten();

// The layout for the main window, drawn on vp: reads the records, the editor and the main
// window, and tells the rows the sign left off.
Zeichenergebnis FliesenschildVorschau(kesto::activex::VSPrinter& vp);
// Tells the sub-article rows a drawing left off in a message box by their numbers, once for
// the same sign, type, size and rows, so that the preview's redraws do not repeat it. A sign
// on which every row fit lets the next report show again; no sign drawn changes nothing.
void WeggelasseneZeilenMelden(const std::optional<WeggelasseneZeilen>& weggelassen);
void WeggelasseneZeilenVergessen();  // tests
Fliesenschilddaten FliesenschilddatenLesen();
// The layout parameters from the server.
Fliesenparameter FliesenparameterLesen();

class frmFliesenSchild;
// The editor keeps its values for the layout when it closes, so that the preview of the
// sign goes on without it; a fresh editor is loaded only when none was open yet.
void FliesenEditorwerteBehalten(const frmFliesenSchild& editor);
void FliesenEditorwerteVergessen();  // tests
// The article number the sheet prints: the open editor's, else the one it kept.
QString FliesenschildArtNr();

}  // namespace vovida
