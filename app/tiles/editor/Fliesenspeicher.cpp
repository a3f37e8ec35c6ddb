/*
 * Keeps the tile records that the editor and the layout share, and stores each article's sign
 * values in the registry. Values go under an application name built from the sign type, with one
 * section per article number. The records and the map of left-off articles are function-local
 * statics, so every caller sees one copy until fliesendatenZuruecksetzen empties both.
 * FliesenLesen and FliesenSchreiben go through the settings library. FliesenArtikel and
 * FliesenArtikelLoeschen reach the same sections directly through the key that schluesselPfad
 * builds, turning section names back into article numbers as typed.
 */
#include <vovida/tiles/Fliesenspeicher.h>

#include <vovida/tiles_layout/Fliesendaten.h>
#include <vovida/warteschlange/Warteschlange.h>
#include <vovida/base/clsRegistry.h>

#include <registry/Settings.h>

namespace vovida {

Fliesendaten& fliesendaten() {
  static Fliesendaten daten;
  return daten;
}

// Records of articles the editor left open when it closed, keyed by the string the editor builds
// from the main article number.
std::map<QString, Fliesendaten>& verlasseneArtikel() {
  static std::map<QString, Fliesendaten> artikel;
  return artikel;
}

void fliesendatenZuruecksetzen() {
  fliesendaten() = Fliesendaten{};
  verlasseneArtikel().clear();
}

namespace {

// The current-user key that holds one subkey per article of the type; the trailing backslash lets
// a section name be appended directly, as FliesenArtikelLoeschen does.
QString schluesselPfad(const QString& typ) {
  return QStringLiteral("HKCU\\Software\\VB and VBA Program Settings\\") + FliesenAnwendung(typ) + u'\\';
}

// The reverse of Abschnittsname: %5C and %25 back to "\" and "%".
QString wieGetippt(const QString& abschnitt) {
  QString nr;
  for (qsizetype i = 0; i < abschnitt.size(); ++i) {
    // Near the end mid returns fewer than three characters, so no escape matches and the character
    // is copied; after a match, i += 2 and the loop's ++i step past all three. Example: "A%5cB%25"
    // gives "A\B%", because "%5C" matches in either case but "%25" only exactly.
    const QStringView rest = QStringView(abschnitt).mid(i, 3);
    if (rest.compare(u"%5C", Qt::CaseInsensitive) == 0) {
      nr += u'\\';
      i += 2;
    } else if (rest == u"%25") {
      nr += u'%';
      i += 2;
    } else {
      nr += abschnitt[i];
    }
  }
  return nr;
}

// A stored value name and the field number of the main article that d.haupt reads for it.
struct Hauptschluessel {
  const char* name;
  int feld;
};
constexpr Hauptschluessel kHauptschluessel[] = {
    {"Alias", 1},         {"Sortierung", 2}, {"Fliesetype", 3},  {"Abriebgruppe", 5},
    {"Verfügbarkeit", 6}, {"Größe", 7},      {"frostsicher", 8}, {"Regalnummer", 18},
};
constexpr Hauptschluessel kBestellschluessel[] = {
    {"TamselArtNr", 9}, {"Per", 12}, {"VKE", 14}, {"VPI", 15}, {"VRM", 16}, {"VPM", 17},
};
// Field order of a sub-row as PosText joins it with "|": eleven fields, with 9 placed before 4.
constexpr int kPosFelder[] = {1, 2, 3, 9, 4, 10, 11, 12, 13, 14, 16};

constexpr const char* kEinstellungen = "Einstellungen";
constexpr const char* kErklaerung = "Erklärung Hauptartikel Anzeigen";

}  // namespace

QString FliesenAnwendung(const QString& typ) { return QStringLiteral("Vovida\\") + typ; }

QString FliesenLesen(const QString& typ, const QString& artNr, const QString& schluessel,
                     const QString& vorgabe) {
  return QString::fromStdString(kesto::registry::GetSetting(FliesenAnwendung(typ).toStdString(),
                                                            Abschnittsname(artNr).toStdString(),
                                                            schluessel.toStdString(), vorgabe.toStdString()));
}

void FliesenSchreiben(const QString& typ, const QString& artNr, const QString& schluessel,
                      const QString& wert) {
  kesto::registry::SaveSetting(FliesenAnwendung(typ).toStdString(), Abschnittsname(artNr).toStdString(),
                               schluessel.toStdString(), wert.toStdString());
}

QStringList FliesenArtikel(const QString& typ) {
  clsRegistry registry;
  registry.setKey(schluesselPfad(typ));
  // A type that has no key yet has no stored articles.
  if (!registry.KeyExists()) return {};
  QStringList nummern;
  for (const QString& abschnitt : registry.regEnum()) nummern << wieGetippt(abschnitt);
  return nummern;
}

bool FliesenArtikelLoeschen(const QString& typ, const QString& artNr) {
  clsRegistry registry;
  registry.setKey(schluesselPfad(typ) + Abschnittsname(artNr) + u'\\');
  if (!registry.KeyExists()) return false;
  // True only when the key exists and delKey reports 0.
  return registry.delKey() == 0;
}

QString PosSchluessel(int zeile) { return QStringLiteral("Pos") + QString::number(zeile); }

QString PosText(const Fliesendaten& d, int zeile) {
  QStringList teile;
  for (const int feld : kPosFelder) teile << d.unter(zeile, feld);
  return teile.join(u'|');
}

void FliesenSpeichern(const Fliesendaten& d, const QString& artNr) {
  const QString& typ = d.Fliesentyp;
  auto schreiben = [&](const char* schluessel, const QString& wert) {
    FliesenSchreiben(typ, artNr, QString::fromUtf8(schluessel), wert);
  };
  // Four cases: a manual non-order sign writes the main keys and full Pos rows; a manual order
  // sign also writes the order keys; an automatic non-order sign writes only an empty "Default"
  // and Pos rows holding field 1. An automatic order sign runs both blocks, so its Pos rows end up
  // holding only field 1, because the second loop writes them last.
  if (d.istBestellung() || !d.Automatik) {
    for (const Hauptschluessel& s : kHauptschluessel) schreiben(s.name, d.haupt(s.feld));
    if (d.istBestellung())
      for (const Hauptschluessel& s : kBestellschluessel) schreiben(s.name, d.haupt(s.feld));
    for (int zeile = 1; zeile <= kUnterzeilen; ++zeile)
      FliesenSchreiben(typ, artNr, PosSchluessel(zeile), PosText(d, zeile));
  }
  if (d.Automatik) {
    schreiben("Default", QString());
    for (int zeile = 1; zeile <= kUnterzeilen; ++zeile)
      FliesenSchreiben(typ, artNr, PosSchluessel(zeile), d.unter(zeile, 1));
  }
}

bool HauptErklaerungLesen() {
  // An unset value reads as "1", so the explanation shows by default; any stored text other than
  // "0" counts as shown.
  return kesto::registry::GetSetting("Vovida", kEinstellungen, kErklaerung, "1") != "0";
}

void HauptErklaerungSchreiben(bool anzeigen) {
  kesto::registry::SaveSetting("Vovida", kEinstellungen, kErklaerung, anzeigen ? "1" : "0");
}

}  // namespace vovida
