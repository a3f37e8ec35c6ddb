/*
 * Builds two texts for tile signs: the packaging sentence, which compares the sale quantity with
 * the price quantity, and the price with an optional second currency amount converted by a factor.
 */
#include <vovida/tiles_layout/FliesenschildTexte.h>

#include <vovida/text/NumberText.h>
#include <vovida/text/Preistext.h>

#include <optional>

namespace vovida {

QString Verpackungserklaerung(const QString& vke, const QString& vpi, const QString& vrm, const QString& vpm,
                              const QString& per) {
  const std::optional<double> inhalt = zahlAusText(vpi);
  const std::optional<double> menge = zahlAusText(vrm);
  const std::optional<double> preismenge = zahlAusText(vpm);
  // Returns an empty text when any of the three quantities is not a number, or when the sale and
  // price quantities are equal.
  if (!inhalt || !menge || !preismenge || *menge == *preismenge) return {};
  const QString q = zahlText(rundenGerade(*inhalt * *menge, 2));
  const QString kurz = vpm + u' ' + vke + QStringLiteral(" entspricht ") + vrm + u' ' + per;
  // The long form also names the package content whenever it differs from the price quantity or
  // the content times quantity differs from the sale quantity.
  if (vpi != vpm || q != vrm)
    return kurz + QStringLiteral(" die Verpackung zu ") + vpi + u' ' + vke + QStringLiteral(" entspricht ") +
           q + u' ' + per + u'.';
  return kurz + u'.';
}

Fliesenpreis FliesenpreisBerechnen(const QString& preis, const Waehrungen& w) {
  const bool euro = w.ETHW == u"EUR";
  Fliesenpreis p;
  p.preis = preis;
  p.zeichen = euro ? w.NW : w.HW;
  const std::optional<double> betrag = zahlAusText(ZahlFiltern(preis));
  const std::optional<double> faktor = zahlAusText(w.Faktor);
  // A zero factor only blocks the non-euro case, which divides by it; three blanks stand in for an
  // absent second price.
  if (!w.zweiPreise || !betrag || !faktor || (!euro && *faktor == 0)) {
    p.zweitpreis = QStringLiteral("   ");
    return p;
  }
  p.zweitpreis = PreisFormatieren(rundenGerade(euro ? *betrag * *faktor : *betrag / *faktor, 2));
  p.zweitzeichen = euro ? w.HW : w.NW;
  return p;
}

}  // namespace vovida
