// The sign queue: one settings-store section per queued article number under the
// application "Vovida\Vovida", shared by the queue editors (poster, shelf label, outdoor
// sign), which hand their layouts the texts read from it. Keys that are missing read as "".
#pragma once

#include <vovida/schildsatz/Schildtexte.h>
#include <vovida/render/Schildumfeld.h>

#include <QString>
#include <QStringList>

namespace vovida {

inline constexpr const char* kWarteschlangeAnwendung = "Vovida\\Vovida";

// The section's keys, in the order the queue editors write them.
inline constexpr const char* kBezeichnung1 = "Bezeichnung1";
inline constexpr const char* kBezeichnung2 = "Bezeichnung2";
inline constexpr const char* kBezeichnung3 = "Bezeichnung3";
inline constexpr const char* kGrundpreis = "Grundpreis";
inline constexpr const char* kPreis = "Preis";
inline constexpr const char* kUeberschrift = "Ueberschrift";
inline constexpr const char* kPer = "Per";
inline constexpr const char* kInfo = "Info";
// The server's price the entry was read with, shown again when the entry is loaded.
inline constexpr const char* kPreisDB = "PreisDB";

// The section name of an article number: "\" would nest keys and "%" escapes it, so both
// are written as %5C and %25; the name reads back as typed.
QString Abschnittsname(const QString& artNr);

QString WarteschlangeLesen(const QString& artNr, const char* schluessel);
void WarteschlangeSchreiben(const QString& artNr, const char* schluessel, const QString& wert);

// Deletes, through the registry class, every section of the queue except those of the
// article numbers given (compared without regard to case), from the last to the first.
// With nothing to keep the whole queue key goes at once, as one subtree. Raises what the
// registry raises; sections not reached stay.
void WarteschlangeLeeren(const QStringList& behalten = {});

// The entry of the article number, for the layouts. Its stored price is the main
// currency's (WWSHW), set as HauptpreisSetzen sets it.
Schildtexte SchildtexteLesen(const QString& artNr, const Waehrungen& w);

// The section names in the store, as the registry lists them (escaped).
QStringList WarteschlangeAbschnitte();

}  // namespace vovida
