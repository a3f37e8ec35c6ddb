#include <vovida/freedesign/EigenbaudatenFuellen.h>

#include <vovida/base/Bilder.h>
#include <vovida/freedesign/EigenbauGlobale.h>
#include <vovida/freedesign_layout/EigenbauZeichnen.h>
#include <vovida/render/Feldwerte.h>
#include <vovida/text/NumberText.h>
#include <vovida/render/Schriftdefinitionen.h>

#include <exception>

namespace vovida {

namespace {

Length laenge(const QString& text) { return mm(zahlWert(text)); }

// An extra price's place as its box or the store holds it: empty is the default place.
Length stelle(const QString& wert, int n, bool x) {
  if (wert.trimmed().isEmpty()) return mm(x ? kZusatzpreisVorgabeX : ZusatzpreisVorgabeY(n));
  return laenge(wert);
}

// The prices and their lines of article a when the design lists several: its stored entries.
void preiseAusSpeicher(const EigenbauModell& m, Eigenbauseite& s, const QString& a) {
  const QString d = m.SpeicherName.Text;
  const QString app = EigenbauArtikelApp(d);
  s.preis = einstellungLesen(app, a, QStringLiteral("Preis"), QStringLiteral("0.000,-"));
  s.grundpreisText = einstellungLesen(app, a, QStringLiteral("Grundpreis"));
  s.info = einstellungLesen(app, a, QStringLiteral("Infotext"));
  s.per = einstellungLesen(app, a, QStringLiteral("per"));
  const QString zusatzApp = EigenbauZusatzApp(d, a);
  for (int k = 0; k < 6; ++k) {
    auto& z = s.zusatz[static_cast<std::size_t>(k)];
    const QString abschnitt = QStringLiteral("ZPreis") + QString::number(k);
    auto wert = [&](const char* schluessel, const QString& vorgabe = QString()) {
      return einstellungLesen(zusatzApp, abschnitt, QString::fromUtf8(schluessel), vorgabe);
    };
    z.gezeigt = wert("AnzeigeJN", QStringLiteral("0")).trimmed().toInt() == 1;
    if (!z.gezeigt) continue;
    z.preis = wert("Preis");
    z.info = wert("Information");
    z.per = wert("per");
    z.x = stelle(ZusatzpreisStelle(wert("X-Wert", ZusatzpreisX(k)), k, true), k, true);
    z.y = stelle(ZusatzpreisStelle(wert("Y-Wert", ZusatzpreisY(k)), k, false), k, false);
  }
}

// The body of article a when the design lists several: its file, else the template; the
// previous page's when there is nothing to load it with.
void koerperAusDatei(const EigenbauModell& m, const EigenbauQuellen& q, Eigenbauseite& s, const QString& a) {
  if (!q.RTFText) return;
  bool geladen = false;
  try {
    geladen = q.RTFText->LoadFile(m.Datei(m.SpeicherName.Text + a + QStringLiteral(".rtf"))) == 0;
  } catch (const std::exception&) {
    // A load that raises counts as a failed one: the template shows.
  }
  if (!geladen) {
    try {
      q.RTFText->LoadFile(PfadAbbilden(q.firmenlogo + QStringLiteral("\\eigenbau.rtf")));
    } catch (const std::exception&) {}
  }
  s.text = q.RTFText->RichText();
}

// The prices and their lines of the single article: the editor's boxes.
void preiseAusFenster(const EigenbauModell& m, Eigenbauseite& s) {
  s.preis = m.PreisEUR;
  s.grundpreisText = m.Grundpreis;
  s.info = m.Preis_Info;
  s.per = m.Per;
  for (std::size_t k = 0; k < 6; ++k) {
    auto& z = s.zusatz[k];
    z.gezeigt = m.zusatzZeigen[k] == 1;
    if (!z.gezeigt) continue;
    z.preis = m.zusatzEUR[k];
    z.info = m.zusatzInfo[k];
    z.per = m.zusatzPer[k];
  }
}

// The places of the single article's extra prices: the editor's boxes.
void stellenAusFenster(const EigenbauModell& m, Eigenbauseite& s) {
  for (std::size_t k = 0; k < 6; ++k) {
    auto& z = s.zusatz[k];
    if (!z.gezeigt) continue;
    z.x = stelle(m.zusatzX[k], static_cast<int>(k), true);
    z.y = stelle(m.zusatzY[k], static_cast<int>(k), false);
  }
}

// The page of the article whose data the editor's boxes and body hold draws them, saved or
// not: what the boxes show is what prints. Every other page draws its stored entries.
bool seiteAusFenster(const EigenbauModell& m, qsizetype i) {
  return m.ArtNr.List.size() == 1 || (!m.DatenNr.isEmpty() && m.ArtNr.List.value(i) == m.DatenNr);
}

// The prices of page i; its body is the caller's.
Eigenbauseite preiseLesen(const EigenbauModell& m, qsizetype i) {
  Eigenbauseite s;
  if (seiteAusFenster(m, i))
    preiseAusFenster(m, s);
  else
    preiseAusSpeicher(m, s, m.ArtNr.List.value(i));
  return s;
}

// The main price's alignment: the old style's from the editor's buttons.
std::int16_t preisAusrichtung(const EigenbauModell& m, bool neuerStil) {
  if (neuerStil) return eigenbauGlobale().EigenbauAusrichtung;
  if (!m.B_Z) return 2;
  return m.B_LB ? 3 : 1;
}

}  // namespace

Eigenbaudaten EigenbaudatenFuellen(const EigenbauModell& m, const EigenbauQuellen& q) {
  Eigenbaudaten d;
  d.umfeld = q.umfeld;
  d.kopfbild = q.SchildBild;
  d.firmenzeichen = q.SchildTamselBild;
  d.hoch = m.O_Hoch;
  d.quer = m.O_Quer;
  d.ueberschrift = m.Ueberschrift;
  d.ueberschriftZeigen = m.ueberschriftZeigen == 1;
  d.marke = m.marke == 1;
  d.textmarkeZeigen = m.textmarkeZeigen != 0;
  d.textmarkeFarbe = static_cast<kesto::activex::Colour>(m.textmarkeFarbe);
  d.preisZeigen = m.preisZeigen == 1;
  d.grundpreisZeile = m.grundpreisZeile > 0;
  d.artikelinfo = m.artikelinfo > 0;
  d.preisAusrichtung = preisAusrichtung(m, q.umfeld.neuerStil);
  d.zusatzAusrichtung = eigenbauGlobale().ZusatzpreisAusrichtung;

  const qsizetype n = m.ArtNr.List.size();
  if (n == 0) return d;  // nothing drawn, no size read
  d.links = laenge(m.randLinks);
  d.oben = laenge(m.randOben);
  d.breite = laenge(m.breite);
  d.hoehe = laenge(m.hoehe);
  d.rahmenQuer = laenge(m.rahmenQuer);
  d.rahmenHoch = laenge(m.rahmenHoch);
  d.textmarkeHoehe = laenge(m.textmarkeHoehe);
  if (d.ueberschriftZeigen && !d.marke) d.textmarkeBreite = laenge(m.textmarkeBreite);
  if (!q.umfeld.neuerStil) {
    d.sternBreite = laenge(m.sternBreite);
    d.sternHoehe = laenge(m.sternHoehe);
  }

  QString text;  // a page without a body of its own keeps the previous one
  for (qsizetype i = 0; i < n; ++i) {
    Eigenbauseite s = preiseLesen(m, i);
    // One listed article is drawn from the editor's fields: the number is the one whose data
    // they hold, not the one saved before another was read.
    s.artikelNr = n != 1 ? m.ArtNr.List.value(i) : m.DatenNr.isEmpty() ? m.ArtNr.Text : m.DatenNr;
    s.text = text;
    if (seiteAusFenster(m, i)) {
      stellenAusFenster(m, s);
      s.text = q.RTF ? q.RTF->RichText() : QString();
    } else {
      koerperAusDatei(m, q, s, m.ArtNr.List[i]);
    }
    text = s.text;
    d.seiten.push_back(std::move(s));
  }
  return d;
}

Zeichenergebnis EigenbauModellZeichnen(EigenbauModell& m, const EigenbauQuellen& q) {
  const Eigenbauergebnis ergebnis = EigenbauZeichnen(EigenbaudatenFuellen(m, q), *q.vp);
  if (ergebnis.stern) {
    // The boxes show what a person reads off a ruler; the layout keeps the measure.
    m.sternHoehe = zahlText(rundenGerade(ergebnis.stern->hoehe.mm(), 1));
    m.sternBreite = zahlText(rundenGerade(ergebnis.stern->breite.mm(), 1));
  }
  return ergebnis;
}

QStringList EigenbauGedrucktePreise(const EigenbauModell& m, qsizetype i) {
  const Eigenbauseite s = preiseLesen(m, i);
  QStringList preise;
  if (m.preisZeigen == 1) preise << s.preis;
  for (const Eigenbauzusatzpreis& z : s.zusatz)
    if (z.gezeigt) preise << z.preis;
  return preise;
}

}  // namespace vovida
