// Loading the font table from the server parameters "FONTnnn" of group "PLAKAT", and the
// colour letters the stored slots use.
#pragma once

#include <vovida/render/Schriftdefinitionen.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace vovida {

// The table the program loads and the font editor edits. A sign's record takes a copy of it
// (SchriftdefinitionenStand) and draws from that alone.
Schrifttabelle& Schriftdefinitionen();
// The table as it stands now, for a record.
std::shared_ptr<const Schrifttabelle> SchriftdefinitionenStand();

// Loads slots 1 to 72 (alle) or 1 to 67 from the server into Schriftdefinitionen(), showing
// the progress in the start-up window's status bar and the hourglass meanwhile.
void SchriftenLaden(bool alle);

// The colour value of a colour letter; "A" reads the workstation's own colour stored
// under the key (application "Vovida", section "Farben").
std::int32_t FarbeAusKennung(const QString& kennung, const QString& schluessel);

}  // namespace vovida
