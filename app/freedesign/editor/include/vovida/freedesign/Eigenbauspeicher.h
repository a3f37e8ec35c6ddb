// The store of a free design's own settings: the per-user settings store under
// EigenbauApp()\<name>. What is read is written back as it was read unless it was changed.
#pragma once

#include <vovida/freedesign/Eigenbauentwurf.h>

#include <QString>

namespace vovida {

// The design's settings, the defaults of a new design where it has none.
Eigenbauentwurf EntwurfLesen(const QString& name);
void EntwurfSchreiben(const QString& name, const Eigenbauentwurf& entwurf);

// A stored whole number; the default where the text is none.
int EinstellungGanz(const QString& text, int vorgabe);

}  // namespace vovida
