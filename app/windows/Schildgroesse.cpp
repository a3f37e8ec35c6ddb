/*
 * Reads, checks and stores sign sizes, which the PLAKAT parameter group keeps as width and height
 * joined by "@", and checks number boxes against limits. SchildgroesseLesen splits a stored size
 * into two boxes. When either part is not a positive number, it falls back to a built-in size and
 * shows a message. SchildgroesseSpeichern checks both boxes before writing them back. MassAnnehmen
 * accepts a box only when its value lies in range; otherwise it restores the last accepted text
 * and reports the limits through MassImBereich.
 */
#include <vovida/windows/Schildgroesse.h>

#include <vovida/windows/AOBStandard.h>
#include <vovida/text/NumberText.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/text/TextKonvertierung.h>

#include <QLineEdit>

#include <services/MessageBox.h>

#include <array>
#include <utility>

namespace vovida {

namespace {

const QString kGruppe = QStringLiteral("PLAKAT");

// The sizes the program starts with where a stored one cannot be read.
constexpr std::array<std::pair<const char*, const char*>, 4> kVorgaben{{
    {"RBESCH-BH", "170@50"},
    {"PSCHILD-BH", "92@33"},
    {"FRSCH-BH", "170@62"},
    {"FBESCH-BH", "100@70"},
}};

// A key without a built-in size gives just the separator, so no width or height.
QString vorgabe(const QString& schluessel) {
  for (const auto& [name, wert] : kVorgaben)
    if (schluessel == QLatin1String(name)) return QString::fromLatin1(wert);
  return QStringLiteral("@");
}

// Blanks around the text are ignored; zero, negative or non-numeric text is no size.
bool istMass(const QString& text) {
  const std::optional<double> wert = zahlAusText(text.trimmed());
  return wert && *wert > 0;
}

// After the message the whole text is selected, so the next typing replaces it.
void ablehnen(QLineEdit& feld, const char* text) {
  kesto::services::messageBox(text, "Fehler Wertgrenzen Überschritten!", MB_OK | MB_ICONEXCLAMATION);
  feld.setFocus();
  feld.selectAll();
}

}  // namespace

std::optional<double> Boxwert(const QLineEdit& box) {
  QString text = ZahlFiltern(box.text());
  // A trailing percent sign is dropped before conversion; nullopt when no number remains.
  if (text.endsWith(u'%')) text.chop(1);
  return zahlAusText(text);
}

// ZahlPruefen signals a fault through fehler; only a box it passes is then checked for a readable
// number. True only when both checks pass.
bool MassGeprueft(QLineEdit& feld, int vorkomma, int nachkomma) {
  bool fehler = false;
  ZahlPruefen(vorkomma, nachkomma, feld, false, fehler);
  if (fehler) return false;
  if (Boxwert(feld)) return true;
  ablehnen(feld, "Keine gültige Zahl eingegeben!");
  return false;
}

std::optional<double> MassImBereich(const QString& text, const QString& feldname, double kleinst,
                                    double groesst) {
  const std::optional<double> wert = zahlAusText(text.trimmed());
  QString meldung;
  // Checks in this order: no number, below, above; both bounds count as allowed. Example: limits
  // 10 to 200 and input 5 give the "zu klein" message.
  if (!wert)
    meldung = QStringLiteral("%1: Keine gültige Zahl eingegeben!\r\nErlaubt sind Werte von %2 bis %3.")
                  .arg(feldname, zahlText(kleinst), zahlText(groesst));
  else if (*wert < kleinst)
    meldung = QStringLiteral("%1 zu klein eingegeben!\r\nErlaubt sind Werte von %2 bis %3.")
                  .arg(feldname, zahlText(kleinst), zahlText(groesst));
  else if (*wert > groesst)
    meldung = QStringLiteral("%1 zu groß eingegeben!\r\nErlaubt sind Werte von %2 bis %3.")
                  .arg(feldname, zahlText(kleinst), zahlText(groesst));
  // An empty message means the value lies in range, and it is returned.
  if (meldung.isEmpty()) return wert;
  kesto::services::messageBox(meldung.toStdString(), "Fehler Wertgrenzen Überschritten!",
                              MB_OK | MB_ICONEXCLAMATION);
  return std::nullopt;
}

bool MassAnnehmen(QLineEdit& feld, QString& genommen, const QString& feldname, double kleinst,
                  double groesst) {
  const QString eingabe = feld.text();
  // The text last accepted passes without a check, so leaving an unchanged box raises no message.
  if (eingabe == genommen) return true;
  const std::optional<double> wert = zahlAusText(eingabe.trimmed());
  // Example: with limits 10 to 200, "250" fails and the box shows the text last accepted again.
  if (wert && *wert >= kleinst && *wert <= groesst) {
    genommen = eingabe;
    return true;
  }
  // Back before the message: the focus leaving the box for it must not check it again.
  feld.setText(genommen);
  MassImBereich(eingabe, feldname, kleinst, groesst);
  TextMarkieren(feld);
  return false;
}

void SchildgroesseLesen(const QString& schluessel, QLineEdit& breite, QLineEdit& hoehe) {
  QString wert = ParameterText(kGruppe, schluessel);
  const auto teil = [](const QString& text, int nr) { return TeilString(text, QStringLiteral("@"), nr); };
  // An empty stored value is not checked and fills both boxes with its empty parts. For "170@abc"
  // the second part fails, and the built-in size is used instead.
  if (!wert.isEmpty() && !(istMass(teil(wert, 1)) && istMass(teil(wert, 2)))) {
    const QString ersatz = vorgabe(schluessel);
    kesto::services::messageBox(
        QStringLiteral("Die gespeicherte Größe \"%1\" (%2) ist keine gültige Zahl.\r\n"
                       "Es gilt die Vorgabe %3.")
            .arg(wert, schluessel, ersatz)
            .toStdString(),
        "Vovida", MB_OK | MB_ICONEXCLAMATION);
    wert = ersatz;
  }
  breite.setText(teil(wert, 1));
  hoehe.setText(teil(wert, 2));
}

bool SchildgroesseSpeichern(const QString& schluessel, QLineEdit& breite, QLineEdit& hoehe) {
  for (QLineEdit* feld : {&breite, &hoehe}) {
    // ZahlPruefen is given 3 digits before and 1 after the decimal point.
    if (!MassGeprueft(*feld, 3, 1)) return false;
    // Boxwert holds a value here, since MassGeprueft returned true only when it did.
    if (*Boxwert(*feld) <= 0) {
      ablehnen(*feld, "Die Größe muss größer als 0 sein!");
      return false;
    }
  }
  // Stores the box texts as typed, not the parsed numbers, e.g. "170" and "50" give "170@50".
  ParameterSchreiben(kGruppe, schluessel, breite.text() + u'@' + hoehe.text());
  return true;
}

}  // namespace vovida
