/*
 * Reads an article record from the server in two guarded passes: first the article object's
 * descriptions, units and codes, then the sale price, base price and "KC" through two server
 * classes. Each pass runs inside serverFehlerAbfangen, and a failure sends a message that depends
 * on whether the server answered, sets Status to Fehler and returns, so fields written before the
 * failure stay in the record. Only when both passes succeed is the base-price text built and
 * Status set to Ok. GrundpreistextZumPreis parses that same text again to work out the base price
 * at another sale price.
 */
#include <vovida/artikel/ArtikelLesen.h>

#include <vovida/base/Fehlertexte.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/text/NumberText.h>
#include <vovida/text/Preistext.h>
#include <vovida/base/ServerFehler.h>
#include <vovida/base/ServerZugriff.h>

#include <QRegularExpression>

namespace vovida {

namespace {

// An article or a value is unknown only when the server could say so.
bool serverAntwortete(const ServerFehler& fehler) {
  // An error counts as the server's own answer only while the connection is up and the description
  // is not an unreachable-server one; otherwise the messages speak of reachability rather than of
  // an unknown article.
  return !VerbindungAbgerissen() && !ServerNichtErreichbar(fehler.Description());
}

QString text(const kesto::automation::Variant& wert) { return alsQVariant(wert).toString(); }

}  // namespace

QString ArtikelUnbekanntText(const QString& artikelNr) {
  return QStringLiteral("Die Artikelnummer ") + artikelNr +
         QStringLiteral(
             " ist nicht bekannt; bitte die Nummer prüfen oder den Artikel mit „Suchen“ auswählen.");
}

void ArtikelLesen(const QString& artikelNr, const QString& waehrung, Artikeldaten& d) {
  // Both cases return before any server access, so the record keeps every field and its Status
  // (Ungelesen for a fresh record).
  if (artikelNr == u"0" || artikelNr.isEmpty()) return;
  const KestoapiGlobale& g = kestoapi();
  Serverarbeit arbeit(true);
  // The object key joins the company and the article number with "||".
  const QString id = g.Firma + QStringLiteral("||") + artikelNr;

  // These values are kept outside the first pass because the base-price text is built from them
  // only after the price pass has succeeded.
  QString vre, gpvme, gpvke, gpe;
  // A property that cannot be read is reported like an unknown article.
  const bool gelesen = serverFehlerAbfangen(
      [&] {
        ServerObjekt artikel(ObjektOeffnen(QStringLiteral("FRX.ArtHaupt1"), id));
        d.Bez1 = Anzeigeform(*artikel, "Bez1", "Bez1LogicalToOdbc");
        d.Bez2 = Anzeigeform(*artikel, "Bez2", "Bez2LogicalToOdbc");
        d.Bez3 = Anzeigeform(*artikel, "Bez3", "Bez3LogicalToOdbc");
        vre = Eigenschaft(*artikel, "VRE");
        gpvme = Eigenschaft(*artikel, "GPVME");
        gpvke = Anzeigeform(*artikel, "GPVKE", "GPVKELogicalToOdbc");
        gpe = Anzeigeform(*artikel, "GPE", "GPELogicalToOdbc");
        d.EAN = text(artikel->get("TamselEAN"));
        d.VKE = Anzeigeform(*artikel, "VKE", "VKELogicalToOdbc");
        d.VPI = text(artikel->get("VPI"));
        d.VRM = text(artikel->get("VRM"));
        d.VPM = text(artikel->get("VPM"));
        d.ATYP = text(artikel->get("ATYP"));
        return true;
      },
      [&](const ServerFehler& fehler) {
        if (serverAntwortete(fehler))
          ZugriffsfehlerMelden(
              fehler,
              QStringLiteral("Angeforderte Artikelnummer (") + artikelNr + QStringLiteral(") nicht bekannt!"),
              ArtikelUnbekanntText(artikelNr));
        else
          ZugriffsfehlerMelden(fehler, QStringLiteral("Artikelnummer (") + artikelNr +
                                           QStringLiteral(") lesen: Server nicht erreichbar"));
        return false;
      });
  // Returning here skips the price pass entirely, so Verkaufspreis, Einheit and KC keep whatever
  // the caller's record held.
  if (!gelesen) {
    d.Status = Artikelstatus::Fehler;
    return;
  }
  // The unit code becomes its display text only once the first pass has succeeded.
  d.VKE = EinheitText(d.VKE);

  // schritt names the value being read, so a failure message can say which one the server did not
  // give; it moves to "KC" once both price calls are done.
  QString schritt = QStringLiteral("Verkaufspreis");
  QString grundpreis;
  const bool preise = serverFehlerAbfangen(
      [&] {
        {
          // The inner block ends this object's lifetime before GUI.Vovida is opened.
          ServerObjekt windows(KlasseOeffnen(QStringLiteral("FRX.Windows")));
          d.Verkaufspreis = text(windows->call("INKvkpreis", alsVariant(g.Firma), alsVariant(artikelNr)));
          grundpreis = PreisFormatieren(
              alsQVariant(windows->call("Grundpreis", alsVariant(g.Firma), alsVariant(artikelNr))));
        }
        // Set inside the second pass, so a price failure leaves the caller's Einheit unchanged.
        d.Einheit = EinheitText(vre);
        schritt = QStringLiteral("KC");
        ServerObjekt vovida(KlasseOeffnen(QStringLiteral("GUI.Vovida")));
        d.KC = text(vovida->call("KC", alsVariant(g.Firma), alsVariant(artikelNr)));
        return true;
      },
      [&](const ServerFehler& fehler) {
        ZugriffsfehlerMelden(
            fehler, serverAntwortete(fehler)
                        ? QStringLiteral("Zu Angeforderter Artikelnummer (") + artikelNr +
                              QStringLiteral(") ist Feldwert ") + schritt + QStringLiteral(" nicht bekannt!")
                        : QStringLiteral("Feldwert ") + schritt + QStringLiteral(" zu Artikelnummer (") +
                              artikelNr + QStringLiteral(") lesen: Server nicht erreichbar"));
        return false;
      });
  if (!preise) {
    d.Status = Artikelstatus::Fehler;
    return;
  }
  // If any of the three parts is missing, the text is empty. With all parts, "25", "kg", "kg",
  // base price "0,50" and currency "EUR" give "25 kg (Grundpreis 1kg = 0,50 EUR)".
  if (gpvme.isEmpty() || gpvke.isEmpty() || gpe.isEmpty())
    d.Grundpreistext = QString();
  else
    d.Grundpreistext = gpvme + u' ' + gpvke + QStringLiteral(" (Grundpreis 1") + gpe + QStringLiteral(" = ") +
                       grundpreis + u' ' + waehrung + u')';
  d.Status = Artikelstatus::Ok;
}

QString GrundpreistextZumPreis(const QString& text, double preis) {
  // The form ArtikelLesen writes: content, its unit, the base unit, the base price, currency.
  static const QRegularExpression form(QStringLiteral(R"(^(\S+) (\S+) \(Grundpreis 1(\S+) = (\S+) \S+\)$)"));
  const QRegularExpressionMatch teile = form.match(text);
  // When the content unit and the base unit differ ("ml" against "l"), no division is tried and
  // the text comes back unchanged.
  if (!teile.hasMatch() || teile.captured(2) != teile.captured(3)) return text;
  const std::optional<double> menge = zahlAusText(teile.captured(1));
  // A content that zahlAusText cannot read, or one of zero or less, would divide by zero or flip
  // the sign, so the text stays as it is.
  if (!menge || *menge <= 0) return text;
  // Only the span of the fourth capture is replaced, so the content, units and currency keep their
  // exact characters.
  return text.left(teile.capturedStart(4)) + PreisFormatieren(preis / *menge) +
         text.mid(teile.capturedEnd(4));
}

}  // namespace vovida
