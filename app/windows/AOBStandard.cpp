#include <vovida/windows/AOBStandard.h>

#include <vovida/base/KestoapiHilfen.h>
#include <vovida/text/NumberText.h>

#include <QLineEdit>

#include <services/MessageBox.h>
#include <services/Program.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vovida {

namespace {

const QString kGrenzenTitel = QStringLiteral("Fehler Wertgrenzen Überschritten!");
const char* const kGuterWert = "letzterGuterWert";

void melden(const QString& text, const QString& titel) {
  kesto::services::messageBox(text.toStdString(), titel.toStdString(), MB_OK);
}

void grenzeVerletzt(QLineEdit& feld, const QString& text, bool& fehler) {
  melden(text, kGrenzenTitel);
  TextMarkieren(feld);
  fehler = true;
}

// The amount of a price text, without its points; none for a percentage.
std::optional<double> betragVon(const QString& preis) {
  if (preis.trimmed().endsWith(u'%')) return std::nullopt;
  return zahlAusText(QString(preis).remove(u'.').trimmed());
}

}  // namespace

void TextMarkieren(QLineEdit& feld, bool ohneFokus) {
  feld.setSelection(0, static_cast<int>(feld.text().size()));
  if (!ohneFokus) feld.setFocus();
}

void PreisFeldFormatieren(QLineEdit& feld, QVariant& wert) {
  QString text = wert.toString();
  if (!text.endsWith(u'%')) {
    feld.setText(PreisFormatieren(wert));
    return;
  }
  text.chop(1);
  wert = text;
  feld.setText(ProzentFormatieren(wert));
}

void GutenWertMerken(QLineEdit& feld, std::function<bool(const QString&)> gut) {
  if (gut(feld.text())) GutenWertNehmen(feld);
  QObject::connect(&feld, &QLineEdit::textChanged, &feld, [&feld, gut = std::move(gut)](const QString& text) {
    // Typed text counts only once it is checked; the program's own writes count when good.
    if (!feld.isModified() && gut(text)) GutenWertNehmen(feld);
  });
}

void GutenWertNehmen(QLineEdit& feld) { feld.setProperty(kGuterWert, feld.text()); }

void GutenWertZurueck(QLineEdit& feld) { feld.setText(GuterWert(feld)); }

QString GuterWert(const QLineEdit& feld) { return feld.property(kGuterWert).toString(); }

void PreisfeldEinrichten(QLineEdit& feld) {
  GutenWertMerken(feld, [](const QString& text) { return text.trimmed().isEmpty() || istPreis(text); });
}

bool PreisGueltig(const QString& eingabe) {
  if (!eingabe.trimmed().isEmpty() && !istPreis(eingabe)) return false;
  const std::optional<double> wert = betragVon(eingabe);
  return !wert || std::abs(*wert) <= kGroessterPreis;
}

QString PreisZumDruck(const QLineEdit& feld) {
  return PreisGueltig(feld.text()) ? feld.text() : GuterWert(feld);
}

bool PreisPruefen(QLineEdit& feld) {
  const QString eingabe = feld.text();
  const bool preis = eingabe.trimmed().isEmpty() || istPreis(eingabe);
  if (PreisGueltig(eingabe)) {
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
  if (zahlText(rundenGerade(*wert)).size() > grenze1) {
    grenzeVerletzt(
        feld,
        QStringLiteral("Zu viele Vorkommastellen Eingegeben!\r\nMaximal Erlaubt sind : ") + zahlText(grenze1),
        fehler);
  }
  if (rundenGerade(*wert, static_cast<int>(grenze2)) != *wert) {
    grenzeVerletzt(feld,
                   QStringLiteral("Zu viele Nachkommastellen Eingegeben!\r\nMaximal Erlaubt sind : ") +
                       zahlText(grenze2),
                   fehler);
  }
}

bool ArtikelNrErmitteln(QLineEdit& feld) { return ArtikelNrErmitteln(feld, installierteEanSuche()); }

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
  feld.setText(zahlText(Val(artikelNr)));
  return true;
}

}  // namespace vovida
