// The sign kind "EIGENBAU" in the main window: the editor state the record is filled from
// (loaded with the first stored design on first use), the layout entry, and the page of
// the current article.
#pragma once

#include <vovida/freedesign/EigenbauModell.h>
#include <vovida/freedesign/EigenbaudatenFuellen.h>

namespace vovida {

// The editor state; the first use reads the folder setting and the design list and loads
// the first design.
EigenbauModell& eigenbauModell();
// The same state without loading a design: the editor window loads one itself.
EigenbauModell& eigenbauModellOhneLaden();
void eigenbauModellEntladen();  // writes the folder setting back

// The record's sources as the main window and the program stand.
EigenbauQuellen EigenbauQuellenLesen();

// The layout entry of the main window's refresh: the design drawn on vp.
Zeichenergebnis EigenbauVorschauZeichnen(kesto::activex::VSPrinter& vp);
// Turns the preview to the page of the current article: page i + 1 for the i-th entry
// of the list, when the preview has it. False when the article is not listed.
bool BlattAnzeigen(const EigenbauModell& m, kesto::activex::VSPrinter& vp);
void BlattAnzeigen();

// Before a print: a price of nothing or less on a page is asked about ("Nein" preselected);
// false prints nothing.
bool EigenbauPreiseFreigeben();

// Registers the sign kind's services with the main window.
void EigenbauEintragen();

}  // namespace vovida
