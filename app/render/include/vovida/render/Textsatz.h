// Texts that must show whole, every word: set smaller down to a readable floor, long words
// broken at their German syllables, or refused with a message that names the field and what
// to change. One routine for every sign kind, measured as the page sets its text boxes.
#pragma once

#include <vovida/render/Laenge.h>

#include <QString>

#include <activex/DrawState.h>
#include <activex/Page.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace vovida {

// A text that does not fit its sign even at its floor. The preview and Druck stop with it.
class Passfehler : public std::runtime_error {
 public:
  explicit Passfehler(const QString& meldung);
  QString meldung() const { return QString::fromUtf8(what()); }
};

// A field as the user knows it ("Bezeichnung 1") and its text.
struct Satzfeld {
  QString name;
  QString text;
};

struct Satzraum {
  Length breite;
  Length hoehe;  // for all lines of all fields; 0: every field on one line of its own
  double boden;  // the readable floor, points
  QString wo;    // where they must fit, for the message: "auf das Plakat"
};

// The fields at one size.
struct Gesetzt {
  double groesse = 0;          // points
  std::vector<QString> texte;  // with soft hyphens where a line may break inside a word
  std::vector<int> zeilen;     // lines of each field
  Length zeilenabstand;        // at that size
  Length hoehe(std::size_t feld) const { return zeilenabstand * zeilen[feld]; }
};

// The largest size, at most the font's and at least the floor, at which every field fits;
// first whole words, then broken at syllables. nullopt where none does.
std::optional<Gesetzt> TexteEinpassen(std::span<const Satzfeld> felder,
                                      const kesto::activex::FontSpec& schrift, const Satzraum& raum);
// The same, or the message naming the fields that do not fit.
Gesetzt TexteSetzen(std::span<const Satzfeld> felder, const kesto::activex::FontSpec& schrift,
                    const Satzraum& raum);

// The message for fields that do not fit even at the floor.
[[noreturn]] void passtNicht(std::span<const Satzfeld> felder, double boden, const QString& wo,
                             const QString& aendern = QString());

// Whether a rich text shows whole in its box, set smaller down to the floor of each of its
// sizes (half, not below 6 pt) and broken at syllables; a text without words always does.
bool RichTextPasst(const QString& rtf, Length breite, Length hoehe, const kesto::activex::TextStyle& stil);

// The last check of a layout on its finished pages: a text box that could keep its text only
// by cutting it, even at its floor (half its size, not below 6 pt), stops the run with a
// message naming the text and where (wo: "auf das Regaletikett").
// A cut text that is one of the fields' texts is named by its field ("Preisinfo").
void AbgeschnitteneTexteMelden(std::span<const kesto::activex::Page> seiten, const QString& wo,
                               std::span<const Satzfeld> felder = {});
// Whether one of the pages' text boxes would cut its text, as above.
bool TextAbgeschnitten(std::span<const kesto::activex::Page> seiten);

// Fields set below each other at y0, y0 + abstand, ...: on one line each where that holds at
// a size at or above the floor, one size for all; else wrapped at one size within `hoehe`,
// line under line; else the message. oben[i] is the top of field i, unten the bottom of the
// box of the last field with text, which may reach past the next spacing.
struct Zeilenplan {
  Gesetzt satz;
  std::vector<Length> oben;
  Length unten;
};
Zeilenplan ZeilenPlanen(std::span<const Satzfeld> felder, const kesto::activex::FontSpec& schrift, Length y0,
                        Length abstand, Length breite, Length hoehe, double boden, const QString& wo);

}  // namespace vovida
