// The free design's record as the editor fills it: the article whose data the boxes hold
// from the boxes and the main window's body, every other listed article from the store and
// its rich-text file; and the run that draws it and keeps what it measured.
#pragma once

#include <vovida/freedesign/EigenbauModell.h>
#include <vovida/freedesign_layout/Eigenbaudaten.h>
#include <vovida/render/Schildumfeld.h>
#include <vovida/freedesign/Textkoerper.h>

#include <QImage>
#include <QString>
#include <QStringList>

#include <activex/VSPrinter.h>

namespace vovida {

// Where the record's parts come from besides the editor's state: the preview drawn on, the
// bodies and pictures of the main window, and the environment every sign kind shares.
struct EigenbauQuellen {
  kesto::activex::VSPrinter* vp = nullptr;  // the main window's preview
  Textkoerper* RTF = nullptr;               // the main window's body: a single article
  Textkoerper* RTFText = nullptr;           // loads the bodies of several articles
  QImage SchildBild, SchildTamselBild;
  Schildumfeld umfeld;
  QString firmenlogo;  // server folder of the company logo, "\" separated
};

// The record of every listed article. A size that is no number raises the conversion
// error, as the layout would have met it.
Eigenbaudaten EigenbaudatenFuellen(const EigenbauModell& m, const EigenbauQuellen& q);

// Draws the editor's design on q.vp; the new style's measure of the price mark goes into
// the star boxes, also when the run stops where something could not be placed.
Zeichenergebnis EigenbauModellZeichnen(EigenbauModell& m, const EigenbauQuellen& q);

// The prices page i prints, as their boxes or the store hold them: the main price when it
// is shown, then each ticked extra price.
QStringList EigenbauGedrucktePreise(const EigenbauModell& m, qsizetype i);

}  // namespace vovida
