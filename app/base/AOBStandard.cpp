/*
 * Holds the input checks shared by editor boxes: filtering numbers and checking their limits,
 * recognising and formatting prices, a remembered last good value per box, and turning a typed
 * article number or EAN into an article number. The last good value is a dynamic property on the
 * QLineEdit: GutenWertNehmen writes it, GutenWertZurueck restores it, PreisfeldEinrichten sets up
 * the recording and PreisPruefen checks, restores and reports. The EAN look-up is one
 * function-static function object, set through setEanSuche and used by the one-argument
 * ArtikelNrErmitteln. Each refusal is reported in a message box before the field is handed back.
 */
#include "AOBStandard.h"

#include "KestoapiHilfen.h"
#include "NumberText.h"

#include <QLineEdit>

#include <services/MessageBox.h>
#include <services/Program.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vovida {

namespace {

const QString kGrenzenTitel = QStringLiteral("Fehler Wertgrenzen Überschritten!");

// Built on first use and empty until setEanSuche installs a look-up.
EanSuche& installierteEanSuche() {
  static EanSuche suche;
  return suche;
}

// True for whole values: 12.0 gives 1200 − 1200 = 0, while 12.5 gives 1250 − 1200 = 50.
bool istGanz(double wert) { return wert * 100 - std::floor(wert) * 100 == 0; }

std::optional<double> alsZahl(const QVariant& wert) {
  if (wert.typeId() == QMetaType::QString) return zahlAusText(wert.toString());
  bool ok = false;
  const double zahl = wert.toDouble(&ok);
  return ok ? std::optional<double>(zahl) : std::nullopt;
}

// An invalid value, a null value or an empty string counts as empty; a zero does not.
bool istLeer(const QVariant& wert) {
  return !wert.isValid() || wert.isNull() ||
         (wert.typeId() == QMetaType::QString && wert.toString().isEmpty());
}

// The value formatted with the pattern for whole or for other numbers; an empty value
// gives "" and a text that is no number stays as it is.
QString formatiert(const QVariant& wert, QStringView ganz, QStringView sonst) {
  if (istLeer(wert)) return QString();
  const std::optional<double> zahl = alsZahl(wert);
  if (!zahl) return wert.toString();
  return formatNumber(*zahl, istGanz(*zahl) ? ganz : sonst);
}

void melden(const QString& text, const QString& titel) {
  kesto::services::messageBox(text.toStdString(), titel.toStdString(), MB_OK);
}

// An empty view counts as a digit run, so ",50" passes istPreis even though its whole part is
// empty.
bool istZiffernfolge(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Reports under the limits title and selects the field's text; it only ever sets the caller's flag
// and never clears it.
void grenzeVerletzt(QLineEdit& feld, const QString& text, bool& fehler) {
  melden(text, kGrenzenTitel);
  TextMarkieren(feld);
  fehler = true;
}

}  // namespace

// Traced example: "-1a2,3,4%" becomes "-12,34%"; the letter and the second comma are dropped. A
// "%" that is not last, or a "-" that is not first, is dropped too.
QString ZahlFiltern(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("0");
  QString ergebnis;
  bool komma = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c >= u'0' && c <= u'9') {
      ergebnis += c;
    } else if (c == u',' && !komma) {
      ergebnis += c;
      komma = true;
    } else if ((c == u'%' && i == text.size() - 1) || (c == u'-' && i == 0)) {
      ergebnis += c;
    }
  }
  return ergebnis;
}

// Whole amounts end in "-" (2 gives "2,-") and others keep two decimals (0.5 gives "0,50").
QString PreisFormatieren(const QVariant& wert) { return formatiert(wert, u"##,###,##0.-", u"##,###,##0.00"); }

void PreisFeldFormatieren(QLineEdit& feld, QVariant& wert) {
  QString text = wert.toString();
  if (!text.endsWith(u'%')) {
    feld.setText(PreisFormatieren(wert));
    return;
  }
  // Removing the "%" changes the caller's value, so "15%" leaves the caller holding "15".
  text.chop(1);
  wert = text;
  feld.setText(formatiert(wert, u"##0\\%", u"##0.00\\%"));
}

// Traced examples: "1.234,50" splits into whole part "1.234" and decimals "50" and is accepted,
// while "12.50" fails because its second group has two digits.
bool istPreis(QStringView text) {
  text = text.trimmed();
  if (text.startsWith(u'-')) text = text.mid(1);
  if (text.endsWith(u'%')) text.chop(1);
  const qsizetype komma = text.indexOf(u',');
  const QStringView ganz = komma < 0 ? text : text.left(komma);
  if (komma >= 0) {
    const QStringView rest = text.mid(komma + 1);
    if (rest != u"-" && (rest.size() > 2 || !istZiffernfolge(rest))) return false;
    // A comma with nothing on either side, or with only a "-" after it, holds no amount.
    if (ganz.isEmpty() && (rest.isEmpty() || rest == u"-")) return false;
  } else if (ganz.isEmpty()) {
    return false;
  }
  if (!ganz.contains(u'.')) return istZiffernfolge(ganz);
  // Points only between groups of three: "1.234", never "12.50".
  const QList<QStringView> gruppen = ganz.split(u'.');
  for (qsizetype i = 0; i < gruppen.size(); ++i) {
    const QStringView g = gruppen[i];
    // The first group takes one to three digits and every later group exactly three.
    if (!istZiffernfolge(g) || g.isEmpty() || g.size() > 3 || (i > 0 && g.size() != 3)) return false;
  }
  return true;
}

namespace {

// The name of the dynamic property that holds the last good text.
const char* const kGuterWert = "letzterGuterWert";

// The amount of a price text, without its points; none for a percentage.
std::optional<double> betragVon(const QString& preis) {
  if (preis.trimmed().endsWith(u'%')) return std::nullopt;
  // Points are thousands separators: "1.234,50" is read as "1234,50".
  return zahlAusText(QString(preis).remove(u'.').trimmed());
}

}  // namespace

void GutenWertMerken(QLineEdit& feld, std::function<bool(const QString&)> gut) {
  if (gut(feld.text())) GutenWertNehmen(feld);
  // The initial text is taken at once when good; later writes are judged as they happen. Using the
  // field as the context object ends the connection together with the field.
  QObject::connect(&feld, &QLineEdit::textChanged, &feld, [&feld, gut = std::move(gut)](const QString& text) {
    // Typed text counts only once it is checked; the program's own writes count when good.
    if (!feld.isModified() && gut(text)) GutenWertNehmen(feld);
  });
}

// A field that never got the property reads back as "" in GuterWert, because an invalid QVariant
// converts to an empty string.
void GutenWertNehmen(QLineEdit& feld) { feld.setProperty(kGuterWert, feld.text()); }

void GutenWertZurueck(QLineEdit& feld) { feld.setText(GuterWert(feld)); }

QString GuterWert(const QLineEdit& feld) { return feld.property(kGuterWert).toString(); }

void PreisfeldEinrichten(QLineEdit& feld) {
  GutenWertMerken(feld, [](const QString& text) { return text.trimmed().isEmpty() || istPreis(text); });
}

bool PreisPruefen(QLineEdit& feld) {
  const QString eingabe = feld.text();
  const bool preis = eingabe.trimmed().isEmpty() || istPreis(eingabe);
  const std::optional<double> wert = preis ? betragVon(eingabe) : std::nullopt;
  // An empty or percentage text has no amount and passes; a price-shaped text passes only when its
  // magnitude is at most kGroessterPreis, so "123.456.789" is refused as too large.
  if (preis && (!wert || std::abs(*wert) <= kGroessterPreis)) {
    GutenWertNehmen(feld);
    return true;
  }
  // Back before the message: the focus leaving for the box must not check it again.
  GutenWertZurueck(feld);
  if (preis) {
    melden(QStringLiteral("Der Preis „") + eingabe +
               QStringLiteral("“ ist zu groß für das Preisformat.\r\nGrößter erlaubter Preis: ") +
               formatNumber(kGroessterPreis, u"##,###,##0.00") +
               QStringLiteral(". Bitte einen kleineren Preis eingeben."),
           kGrenzenTitel);
  } else {
    melden(QStringLiteral("„") + eingabe +
               QStringLiteral(
                   "“ ist kein Preis; bitte einen Preis wie 12,50 eingeben, mit höchstens 8 Stellen vor "
                   "dem Komma und 2 danach."),
           QStringLiteral("Fehler"));
  }
  TextMarkieren(feld);
  return false;
}

void ZahlPruefen(double grenze1, double grenze2, QLineEdit& feld, bool wertGrenzen, bool& fehler) {
  // An empty box holds no number: ZahlFiltern's "0" is for calculating, never for the box.
  if (feld.text().isEmpty()) return;
  const QString gefiltert = ZahlFiltern(feld.text());
  // A filtered text holding nothing, only a sign or only a comma has no number to check.
  if (gefiltert.isEmpty() || gefiltert == u"-" || gefiltert == u",") return;
  // Compared first: change handlers call this, and an equal write would call them again.
  if (feld.text() != gefiltert) feld.setText(gefiltert);

  // A trailing "%" is no part of the number; a text that is still no number ("-,",
  // "%") has nothing to check.
  QStringView ohneProzent = gefiltert;
  if (ohneProzent.endsWith(u'%')) ohneProzent.chop(1);
  const std::optional<double> wert = zahlAusText(ohneProzent);
  if (!wert) return;

  if (wertGrenzen) {
    // The two limits are checked independently, so a value breaking both gets two messages; the
    // return below skips the digit-count checks.
    if (*wert > grenze1) {
      grenzeVerletzt(
          feld, QStringLiteral("Wert zu groß eingegeben!\r\nGrößter erlaubter Wert : ") + zahlText(grenze1),
          fehler);
    }
    if (*wert < grenze2) {
      grenzeVerletzt(
          feld,
          QStringLiteral("Wert zu klein eingegeben!\r\nKleinster erlaubter Wert : ") + zahlText(grenze2),
          fehler);
    }
    return;
  }
  // The digits before the comma are counted as the length of the text of the rounded value,
  // compared against grenze1.
  if (zahlText(rundenGerade(*wert)).size() > grenze1) {
    grenzeVerletzt(
        feld,
        QStringLiteral("Zu viele Vorkommastellen Eingegeben!\r\nMaximal Erlaubt sind : ") + zahlText(grenze1),
        fehler);
  }
  // A value that changes when rounded to grenze2 decimals has more decimals than allowed; the
  // limit is cut to an int first.
  if (rundenGerade(*wert, static_cast<int>(grenze2)) != *wert) {
    grenzeVerletzt(feld,
                   QStringLiteral("Zu viele Nachkommastellen Eingegeben!\r\nMaximal Erlaubt sind : ") +
                       zahlText(grenze2),
                   fehler);
  }
}

// Replaces the look-up used by the one-argument ArtikelNrErmitteln.
void setEanSuche(EanSuche suche) { installierteEanSuche() = std::move(suche); }

bool ArtikelNrErmitteln(QLineEdit& feld) { return ArtikelNrErmitteln(feld, installierteEanSuche()); }

// Sorts the entry by length: empty is accepted unchanged, one to six digits are the number itself,
// 8 or 13 digits are an EAN, and any other length is refused. An own EAN "2000012300005" gives
// characters 3 to 8, "000123".
bool ArtikelNrErmitteln(QLineEdit& feld, const EanSuche& suche) {
  const QString text = feld.text().trimmed();
  const qsizetype laenge = text.size();
  QString artikelNr;
  if (laenge == 0) {
    return true;
  } else if (!istZiffernfolge(text)) {
    // Read as a number, "12a45" would become article 12: a number nobody typed.
    melden(QStringLiteral("Die Eingabe „") + text +
               QStringLiteral(
                   "“ ist keine Artikelnummer; bitte nur Ziffern eingeben, 1 bis 6 für eine Artikelnummer, "
                   "8 oder 13 für eine EAN."),
           QStringLiteral("Fehler"));
    feld.setFocus();
    return false;
  } else if (laenge <= 6) {
    artikelNr = text;
  } else if (laenge == 8 || laenge == 13) {
    if (text.startsWith(u"20")) {
      // The company's own EANs carry the article number in places 3 to 8.
      artikelNr = text.mid(2, 6);
    } else {
      // A missing look-up is a programming error, so it throws instead of reporting "not found".
      if (!suche) throw std::logic_error("ArtikelNrErmitteln: no EAN look-up installed");
      try {
        artikelNr = suche(text);
      } catch (const kesto::services::ProgramEnded&) {
        throw;
      } catch (const std::exception&) {
        artikelNr.clear();  // a failed look-up reads as "not found"
      }
      if (artikelNr.isEmpty()) {
        melden(QStringLiteral("EAN nicht gefunden"), QStringLiteral("Fehler"));
        feld.setFocus();
        return false;
      }
    }
  } else {
    melden(QStringLiteral("Art.-Nr/EAN kann nur 6,8 oder 13-stellig sein"), QStringLiteral("Fehler"));
    feld.setFocus();
    return false;
  }
  // "000", or an own EAN of zeros: no article has the number 0.
  if (Val(artikelNr) == 0) {
    melden(QStringLiteral("Die Eingabe „") + text +
               QStringLiteral("“ ist keine Artikelnummer; die Nummer 0 gibt es nicht."),
           QStringLiteral("Fehler"));
    feld.setFocus();
    return false;
  }
  // The accepted number is written back as the value Val reads, formatted by zahlText.
  feld.setText(zahlText(Val(artikelNr)));
  return true;
}

}  // namespace vovida
