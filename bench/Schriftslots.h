// Font slots for the drawing benchmarks, field by field as the settings store them.
#pragma once

#include <vovida/render/Schriftdefinitionen.h>

#include <QString>

#include <initializer_list>

namespace vovida::bench {

// The benchmarks' own font table: the program's lives with its editors.
inline Schrifttabelle& Schriftdefinitionen() {
  static Schrifttabelle tabelle;
  return tabelle;
}

inline void slotSetzen(int slot, std::initializer_list<const char*> felder) {
  int feld = 0;
  for (const char* text : felder) Schriftdefinitionen().setzen(slot, feld++, QString::fromUtf8(text));
}

}  // namespace vovida::bench
