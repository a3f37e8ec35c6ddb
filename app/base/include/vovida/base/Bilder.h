// Picture files named by server parameters: Windows paths mapped to this machine, and
// the picture formats the application loads.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace vovida {

// A Windows path as this machine's path: a drive letter or UNC prefix is replaced by the
// folder the settings store maps it to (application "Vovida", section "Pfade", key e.g.
// "T:" or "\\server\share"), "\" becomes "/", and each name is matched without regard to
// case against what exists.
QString PfadAbbilden(const QString& windowsPfad);

// BMP, GIF, JPEG, PNG and ICO files load; metafiles and anything else do not (nullopt).
std::optional<QImage> BildLaden(const QString& windowsPfad);

// The file dialog's filter of the picture editors: only what BildLaden loads is offered.
inline constexpr const char* kBildfilter =
    "Alle Bilddateien|*.bmp;*.dib;*.gif;*.jpg;*.jpeg;*.png;*.ico;*.cur|Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|"
    "GIF-Bilder (*.gif)|*.gif|JPEG-Bilder (*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG-Bilder (*.png)|*.png|"
    "Symbole (*.ico;*.cur)|*.ico;*.cur|Alle Dateien|*.*";

// The picture editors' "Öffnen": the file dialog with kBildfilter, opened at `vorschlag`, and
// the chosen picture; nullopt when cancelled. A chosen file that does not load (a metafile,
// say, picked under "Alle Dateien") is told with its name instead of being passed over.
std::optional<QImage> BildWaehlen(const QString& vorschlag = {});

}  // namespace vovida
