// The tile signs: sale signs (sign kind "FVK") and tile labels ("A7"). One call at start-up
// registers their editor and layout with the main window.
#pragma once

#include "FliesenschilderDrucken.h"

namespace vovida {

// Fills in the main window's services for "FVK" and "A7". Safe to call again.
void FliesenEinrichten();

// The layout for the main window: reads the records, the editor and the main window.
void FliesenschilderDrucken();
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
