#include <vovida/render/Textsatz.h>

#include <activex/Hyphenation.h>
#include <activex/RichText.h>
#include <activex/TextFit.h>

#include <QLocale>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace vovida {

using kesto::activex::FontSpec;
using kesto::activex::TextStyle;
using kesto::activex::units;

namespace {

constexpr double kSchritt = 0.25;  // points between the sizes tried
constexpr double kSpiel = 1.0;     // page units a line may exceed its box by rounding, as the page allows

// The fields at one size: their lines, or nothing where one is too wide or all too high.
std::optional<Gesetzt> setzen(const std::vector<QString>& texte, const FontSpec& schrift, double groesse,
                              const Satzraum& raum) {
  TextStyle stil;
  stil.font = schrift;
  stil.font.size = groesse;
  const bool umbrechen = raum.hoehe > Length();
  Gesetzt g;
  g.groesse = groesse;
  g.texte = texte;
  double hoehe = 0;
  for (const QString& text : texte) {
    // Without shrinking the box only wraps: what it gives is what the page will set.
    const kesto::activex::FittedText f = kesto::activex::fitText(text.toStdString(), stil, raum.breite,
                                                                 umbrechen ? units(1e9) : Length(), false);
    for (const auto& zeile : f.lines)
      if (zeile.width.units() > raum.breite.units() + kSpiel) return std::nullopt;
    const int zeilen = std::max<int>(1, static_cast<int>(f.lines.size()));
    g.zeilen.push_back(zeilen);
    g.zeilenabstand = f.lineSpacing;
    hoehe += zeilen * f.lineSpacing.units();
  }
  if (umbrechen && hoehe > raum.hoehe.units() + kSpiel) return std::nullopt;
  if (g.zeilenabstand == Length()) {
    const kesto::activex::FittedText f = kesto::activex::fitText("", stil, raum.breite, Length(), false);
    g.zeilenabstand = f.lineSpacing;
  }
  return g;
}

// The largest size on the grid from the floor up that fits; the size asked for first.
std::optional<Gesetzt> groessteGroesse(const std::vector<QString>& texte, const FontSpec& schrift,
                                       const Satzraum& raum) {
  if (auto g = setzen(texte, schrift, schrift.size, raum)) return g;
  const double boden = std::min(raum.boden, schrift.size);
  std::optional<Gesetzt> bester = setzen(texte, schrift, boden, raum);
  if (!bester) return std::nullopt;
  int lo = 0, hi = static_cast<int>(std::ceil((schrift.size - boden) / kSchritt));
  while (hi - lo > 1) {
    const int mitte = (lo + hi) / 2;
    if (auto g = setzen(texte, schrift, boden + mitte * kSchritt, raum)) {
      bester = std::move(g);
      lo = mitte;
    } else {
      hi = mitte;
    }
  }
  return bester;
}

// The bottom of the last field that shows something; the top where none does.
Length unterkante(std::span<const Satzfeld> felder, const Zeilenplan& plan) {
  Length unten = plan.oben.empty() ? Length() : plan.oben.front();
  for (std::size_t i = 0; i < felder.size(); ++i)
    if (!felder[i].text.trimmed().isEmpty()) unten = plan.oben[i] + plan.satz.hoehe(i);
  return unten;
}

QString punkte(double pt) { return QLocale(QLocale::German).toString(pt, 'g', 3); }

}  // namespace

Passfehler::Passfehler(const QString& meldung) : std::runtime_error(meldung.toStdString()) {}

std::optional<Gesetzt> TexteEinpassen(std::span<const Satzfeld> felder, const FontSpec& schrift,
                                      const Satzraum& raum) {
  std::vector<QString> texte;
  for (const Satzfeld& f : felder) texte.push_back(f.text);
  if (auto g = groessteGroesse(texte, schrift, raum)) return g;
  if (raum.hoehe <= Length()) return std::nullopt;
  // Smaller was not enough: long words break at their syllables, with a hyphen.
  for (QString& t : texte) t = kesto::activex::withSoftHyphens(t);
  return groessteGroesse(texte, schrift, raum);
}

void passtNicht(std::span<const Satzfeld> felder, double boden, const QString& wo, const QString& aendern) {
  QStringList namen;
  for (const Satzfeld& f : felder)
    if (!f.text.trimmed().isEmpty()) namen << QStringLiteral("„%1“").arg(f.name);
  if (namen.isEmpty())
    for (const Satzfeld& f : felder) namen << QStringLiteral("„%1“").arg(f.name);
  const QString wer = namen.size() == 1
                          ? namen[0] + QStringLiteral(" passt")
                          : namen.mid(0, namen.size() - 1).join(QStringLiteral(", ")) +
                                QStringLiteral(" und ") + namen.back() + QStringLiteral(" passen");
  throw Passfehler(QStringLiteral("%1 auch in %2 pt nicht %3.\r\n%4")
                       .arg(wer, punkte(boden), wo,
                            aendern.isEmpty() ? QStringLiteral("Bitte kürzen Sie den Text.") : aendern));
}

Gesetzt TexteSetzen(std::span<const Satzfeld> felder, const FontSpec& schrift, const Satzraum& raum) {
  if (auto g = TexteEinpassen(felder, schrift, raum)) return *g;
  // Named are the fields that do not fit on their own; where each would, all of them.
  std::vector<Satzfeld> zuLang;
  for (const Satzfeld& f : felder)
    if (!TexteEinpassen({&f, 1}, schrift, raum)) zuLang.push_back(f);
  passtNicht(zuLang.empty() ? felder : std::span<const Satzfeld>(zuLang), std::min(raum.boden, schrift.size),
             raum.wo);
}

bool RichTextPasst(const QString& rtf, Length breite, Length hoehe, const TextStyle& stil) {
  QTextDocument dokument;
  kesto::activex::readRtf(rtf.toStdString(), dokument);
  if (dokument.toPlainText().trimmed().isEmpty()) return true;
  if (hoehe <= Length()) return false;
  return !kesto::activex::fitRichText(rtf.toStdString(), breite, hoehe, stil).cut;
}

namespace {

// The first text box of the pages that would cut its text: its op and the size it is cut at.
std::optional<std::pair<const kesto::activex::TextBoxOp*, double>> ersterSchnitt(
    std::span<const kesto::activex::Page> seiten) {
  for (const kesto::activex::Page& seite : seiten)
    for (const kesto::activex::DrawOp& op : seite.ops) {
      const auto* box = std::get_if<kesto::activex::TextBoxOp>(&op);
      if (!box) continue;
      if (box->richText) {
        if (kesto::activex::fitRichText(box->text, box->box.width, box->box.height, box->style).cut)
          return std::pair{box, 0.0};
        continue;
      }
      const kesto::activex::FittedText f = kesto::activex::fitText(*box);
      if (f.cut) return std::pair{box, f.font.size};
    }
  return std::nullopt;
}

}  // namespace

bool TextAbgeschnitten(std::span<const kesto::activex::Page> seiten) {
  return ersterSchnitt(seiten).has_value();
}

void AbgeschnitteneTexteMelden(std::span<const kesto::activex::Page> seiten, const QString& wo,
                               std::span<const Satzfeld> felder) {
  const auto schnitt = ersterSchnitt(seiten);
  if (!schnitt) return;
  if (schnitt->first->richText)
    throw Passfehler(
        QStringLiteral("Der Text passt auch verkleinert (auf die Hälfte, nicht unter 6 pt) nicht %1."
                       "\r\nBitte kürzen Sie den Text.")
            .arg(wo));
  const QString text = QString::fromStdString(schnitt->first->text).simplified();
  for (const Satzfeld& f : felder)
    if (f.text.simplified() == text) passtNicht({&f, 1}, schnitt->second, wo);
  const Satzfeld feld{text, {}};
  passtNicht({&feld, 1}, schnitt->second, wo);
}

Zeilenplan ZeilenPlanen(std::span<const Satzfeld> felder, const FontSpec& schrift, Length y0, Length abstand,
                        Length breite, Length hoehe, double boden, const QString& wo) {
  Zeilenplan plan;
  // One line each, at the given spacing.
  if (auto g = TexteEinpassen(felder, schrift, {breite, Length(), boden, wo})) {
    Length y = y0;
    for (std::size_t i = 0; i < felder.size(); ++i, y += abstand) plan.oben.push_back(y);
    plan.satz = *g;
    plan.unten = unterkante(felder, plan);
    if (plan.unten - y0 <= hoehe + mm(0.05)) return plan;
    plan.oben.clear();
  }
  plan.satz = TexteSetzen(felder, schrift, {breite, hoehe, boden, wo});
  Length y = y0;
  for (std::size_t i = 0; i < felder.size(); ++i) {
    plan.oben.push_back(y);
    y += plan.satz.hoehe(i);
  }
  plan.unten = unterkante(felder, plan);
  return plan;
}

}  // namespace vovida
