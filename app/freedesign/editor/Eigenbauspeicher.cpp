/*
 * Reads and writes a design's layout settings in the settings store, one key per field of
 * Eigenbauentwurf, in the section named after the design. EntwurfLesen asks a Leser for each key.
 * A key the store lacks yields the default-constructed design's field unchanged; a key it has
 * yields the converted value together with the text as stored. EntwurfSchreiben writes every field
 * back as text under EigenbauApp(), each through the formatter for its type. The three
 * price-alignment buttons travel as locale true/false texts joined by '|' and are read back in
 * either language.
 */
#include <vovida/freedesign/Eigenbauspeicher.h>

#include <vovida/freedesign/EigenbauModell.h>
#include <vovida/text/TextKonvertierung.h>

#include <services/Locale.h>

#include <optional>

namespace vovida {

namespace {

// The current locale's own words for true and false, so tastenText writes what that locale shows.
QString wahrText(bool wert) {
  const auto fakten = kesto::services::localeFacts();
  return QString::fromStdString(wert ? fakten.trueText : fakten.falseText);
}

// A stored boolean in either language.
bool wahrWert(const QString& text) {
  QString t = text.trimmed();
  // German "Wahr" and "Falsch" are turned into "True" and "False" first, so a value written under
  // a German locale compares like an English one; any other text, empty included, reads as false.
  t = TextErsetzen(t, QStringLiteral("Wahr"), QStringLiteral("True"), true);
  t = TextErsetzen(t, QStringLiteral("Falsch"), QStringLiteral("False"), true);
  return t.compare(u"True", Qt::CaseInsensitive) == 0;
}

// Older versions wrote some settings under this spelling; the store finds them either way.
QString appKlein() { return QStringLiteral("Vovida\\eigenbau"); }

// Reads a design's settings; a setting the store lacks is the default, written as a new
// value.
struct Leser {
  // app is the store's application name, name the section, which is the design's name.
  QString app, name;
  std::optional<QString> text(const char* schluessel) const {
    // Passed as the default so that getting it back marks the key as absent; a stored empty text
    // still counts as present.
    static const QString fehlt = QStringLiteral("\x01");
    const QString t = einstellungLesen(app, name, QString::fromUtf8(schluessel), fehlt);
    if (t == fehlt) return std::nullopt;
    return t;
  }
  template <typename T, typename Aus>
  Gespeichert<T> lesen(const char* schluessel, const Gespeichert<T>& vorgabe, Aus aus) const {
    // Absent gives the whole default back, its stored text included; present gives the converted
    // value and keeps the raw text beside it, and the converter receives the default's value to
    // fall back on.
    const std::optional<QString> t = text(schluessel);
    if (!t) return vorgabe;
    return {aus(*t, vorgabe.wert()), *t};
  }
  Gespeichert<Mass> mass(const char* schluessel, const Gespeichert<Mass>& vorgabe) const {
    // A measure keeps its text as stored; nothing is parsed here.
    return lesen(schluessel, vorgabe, [](const QString& t, const Mass&) { return Mass{t}; });
  }
  template <typename T>
  Gespeichert<T> zahl(const char* schluessel, const Gespeichert<T>& vorgabe) const {
    // Text that is no integer leaves the default's value but keeps the stored text, e.g. "abc"
    // with default 1 gives value 1 and text "abc".
    return lesen(schluessel, vorgabe,
                 [](const QString& t, T v) { return static_cast<T>(EinstellungGanz(t, v)); });
  }
};

QString ganzText(int wert) { return QString::number(wert); }
QString massText(const Mass& m) { return m.text; }
QString tastenText(const Preistasten& t) {
  // Three locale texts joined by '|', one for each alignment button in order.
  return wahrText(t[0]) + u'|' + wahrText(t[1]) + u'|' + wahrText(t[2]);
}

}  // namespace

// Whitespace is trimmed before parsing: " 12 " gives 12, while "", "1.5" or "x" give vorgabe.
int EinstellungGanz(const QString& text, int vorgabe) {
  bool ok = false;
  const int wert = text.trimmed().toInt(&ok);
  return ok ? wert : vorgabe;
}

Eigenbauentwurf EntwurfLesen(const QString& name) {
  // v is a default-constructed design whose fields supply each missing key's default.
  const Eigenbauentwurf v;
  Eigenbauentwurf e;
  const Leser l{EigenbauApp(), name};
  // The same section under the other spelling of the application; only the Artikelinfo and
  // PreisAusrichtung keys are looked up there.
  const Leser klein{appKlein(), name};
  e.breite = l.mass("Breite", v.breite);
  e.hoehe = l.mass("Höhe", v.hoehe);
  e.ueberschriftZeigen = l.zahl("Werbetext JN", v.ueberschriftZeigen);
  e.preisZeigen = l.zahl("Preis JN", v.preisZeigen);
  e.ueberschrift = l.lesen("Werbetext", v.ueberschrift, [](const QString& t, const QString&) { return t; });
  e.marke = l.zahl("Brisal", v.marke);
  e.textmarkeZeigen = l.zahl("Textmarke JN", v.textmarkeZeigen);
  e.textmarkeFarbe = l.zahl("Textmarke Farbe", v.textmarkeFarbe);
  e.textmarkeBreite = l.mass("Textmarke Breite", v.textmarkeBreite);
  e.textmarkeHoehe = l.mass("Textmarke Höhe", v.textmarkeHoehe);
  e.sternBreite = l.mass("Stern Breite", v.sternBreite);
  e.sternHoehe = l.mass("Stern Höhe", v.sternHoehe);
  e.grundpreisZeile = l.zahl("Grundpreis Datum", v.grundpreisZeile);
  e.artikelinfo = klein.zahl("Artikelinfo", v.artikelinfo);
  e.preisTasten = klein.lesen("PreisAusrichtung", v.preisTasten, [](const QString& t, const Preistasten&) {
    // Parts 1, 2 and 3 of the stored text split at '|', each parsed by wahrWert; a missing part
    // reads as false unless TeilString returns otherwise.
    return Preistasten{wahrWert(TeilString(t, QStringLiteral("|"), 1)),
                       wahrWert(TeilString(t, QStringLiteral("|"), 2)),
                       wahrWert(TeilString(t, QStringLiteral("|"), 3))};
  });
  e.randOben = l.mass("Einrückung Oben", v.randOben);
  e.randLinks = l.mass("Einrückung Links", v.randLinks);
  e.rahmenQuer = l.mass("Rahmen LR", v.rahmenQuer);
  e.rahmenHoch = l.mass("Rahmen OU", v.rahmenHoch);
  return e;
}

void EntwurfSchreiben(const QString& name, const Eigenbauentwurf& e) {
  // Every field is written, one call per key, with the same key names EntwurfLesen reads.
  const QString app = EigenbauApp();
  auto schreiben = [&](const char* schluessel, const QString& wert) {
    einstellungSchreiben(app, name, QString::fromUtf8(schluessel), wert);
  };
  schreiben("Breite", e.breite.text(massText));
  schreiben("Höhe", e.hoehe.text(massText));
  schreiben("Werbetext JN", e.ueberschriftZeigen.text(ganzText));
  schreiben("Preis JN", e.preisZeigen.text(ganzText));
  schreiben("Werbetext", e.ueberschrift.text([](const QString& t) { return t; }));
  schreiben("Brisal", e.marke.text(ganzText));
  schreiben("Textmarke JN", e.textmarkeZeigen.text(ganzText));
  schreiben("Textmarke Farbe", e.textmarkeFarbe.text(ganzText));
  schreiben("Textmarke Breite", e.textmarkeBreite.text(massText));
  schreiben("Textmarke Höhe", e.textmarkeHoehe.text(massText));
  schreiben("Stern Breite", e.sternBreite.text(massText));
  schreiben("Stern Höhe", e.sternHoehe.text(massText));
  schreiben("Grundpreis Datum", e.grundpreisZeile.text(ganzText));
  schreiben("Artikelinfo", e.artikelinfo.text(ganzText));
  schreiben("PreisAusrichtung", e.preisTasten.text(tastenText));
  schreiben("Einrückung Oben", e.randOben.text(massText));
  schreiben("Einrückung Links", e.randLinks.text(massText));
  schreiben("Rahmen LR", e.rahmenQuer.text(massText));
  schreiben("Rahmen OU", e.rahmenHoch.text(massText));
}

}  // namespace vovida
