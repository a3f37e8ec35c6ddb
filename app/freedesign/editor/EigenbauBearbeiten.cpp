// The free-design editor's handlers: loading with the name prompt, the design name,
// alignment buttons, sizes, orientation, prices in two currencies, headline texts and
// the element fonts.
#include <vovida/freedesign/EigenbauModell.h>

#include <vovida/windows/AOBStandard.h>
#include <vovida/base/Bilder.h>
#include <vovida/freedesign/EigenbauGlobale.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/FrmSchriftdef.h>
#include <vovida/text/NumberText.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/base/Startglobale.h>
#include <vovida/text/TextKonvertierung.h>

#include <QLabel>
#include <QLineEdit>

#include <services/InputBox.h>
#include <services/MessageBox.h>

#include <exception>

namespace vovida {

namespace {

// A box's number after filtering; 0 when it holds none.
double zahl(const QString& text) { return zahlAusText(ZahlFiltern(text)).value_or(0); }

// Filters the text and clamps it to the limit.
QString begrenzt(const QString& text, double grenze) {
  // Filtering comes first, so even a value under the limit comes back cleaned; only a parsable
  // value above the limit is replaced by the limit, and text with no number passes through
  // filtered.
  const QString gefiltert = ZahlFiltern(text);
  const std::optional<double> wert = zahlAusText(gefiltert);
  return wert && *wert > grenze ? zahlText(grenze) : gefiltert;
}

// The amount of a price box times (or divided by) the factor, as a price; nothing when
// the box is "-", or the amount or the factor is no usable number (factor 0 included).
std::optional<QString> umgerechnet(const QString& text, bool teilen) {
  // A lone "-" means no price, so the other currency's box is left untouched.
  const QString gefiltert = ZahlFiltern(text);
  if (gefiltert == u"-") return std::nullopt;
  const std::optional<double> betrag = zahlAusText(gefiltert);
  // The factor is read from the Preisinfo window's Faktor box at each call, so that window must be
  // reachable through the window list.
  const std::optional<double> faktor = zahlAusText(fensterliste().holen<Preisinfo>().Faktor->text());
  if (!betrag || !faktor || *faktor == 0) return std::nullopt;
  // Rounded to two places before formatting: amount 10 with factor 3 gives 30 when multiplying and
  // 3.33 when dividing.
  return PreisFormatieren(rundenGerade(teilen ? *betrag / *faktor : *betrag * *faktor, 2));
}

// Shared by the price's three alignment buttons and by each extra price's three. When the clicked
// flag is false, the other two flags become true and the alignment takes wert (1, 2 or 3). When it
// is true, only ersatz is set false and the alignment is left as it was. A false flag marks the
// active button, as in lesen and artikelLesenAusSpeicher.
void umschalten(bool& gedrueckt, bool& a, bool& b, std::int16_t& ausrichtung, std::int16_t wert,
                bool& ersatz) {
  if (!gedrueckt) {
    a = true;
    b = true;
    ausrichtung = wert;
  } else {
    ersatz = false;
  }
}

}  // namespace

// The editor's services by default: articles come from the server, an edit restarts the
// main window's preview countdown.
EigenbauModell::EigenbauModell() {
  // Each of the six extra prices starts at its default X and Y place.
  for (int n = 0; n < 6; ++n) {
    zusatzX[static_cast<std::size_t>(n)] = ZusatzpreisX(n);
    zusatzY[static_cast<std::size_t>(n)] = ZusatzpreisY(n);
  }
  // Both services are plain members that can be replaced after construction. Most handlers below
  // call neustart without checking it, so an empty std::function there would throw
  // bad_function_call.
  artikelLesen = [](const QString& nr, Artikeldaten& daten) { ArtikelLesen(nr, Hauptwaehrung(), daten); };
  neustart = [] { VorschauTimerNeustart(); };
}

// Returns false only when the name prompt is cancelled. Exceptions inside the try end loading but
// still return true, while ones from the template load or FileablageLesen propagate to the caller.
bool EigenbauModell::Laden() {
  textmarkeFarbe = 65280;
  // lesen can overwrite these star sizes from the stored draft.
  if (startglobale().NeuerStil) {
    sternBreite = QStringLiteral("0");
    sternHoehe = QStringLiteral("0");
  }
  // With no body the template step is skipped. With one, eigenbau.rtf is loaded from the
  // company-logo folder, with '@' in the parameter turned into a backslash, and the body is marked
  // as a template.
  if (RTF) {
    const QString logo = TextErsetzen(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FIRMENLOGO")),
                                      QStringLiteral("@"), QStringLiteral("\\"));
    RTF->LoadFile(PfadAbbilden(logo + QStringLiteral("\\eigenbau.rtf")));
    RTF->setVorlage(true);
  }
  FileablageLesen();
  try {
    DesignlisteFuellen();
    constexpr const char* kTitel = "Vovida Eigenbau Nahmenseingabe";
    // DesignlisteFuellen already set SpeicherName.Text to the first stored design, so the prompt
    // appears only when no design is stored.
    while (SpeicherName.Text.isEmpty()) {
      const std::optional<std::string> name = kesto::services::inputBox(
          "Geben Sie Einen Namen ein unter dem Ihr Vovida gespeichert werden soll!", kTitel);
      if (!name) return false;  // cancelled: the editor closes
      if (QString::fromStdString(*name).trimmed().isEmpty()) {
        // A blank name would be asked again without a word of why.
        kesto::services::messageBox(
            "Ohne Namen kann das Eigenbauplakat nicht gespeichert werden.\r\n"
            "Bitte geben Sie einen Namen ein!",
            kTitel, MB_OK | MB_ICONEXCLAMATION);
        continue;
      }
      SpeicherName.Text = QString::fromStdString(*name);
    }
    // lesen tells the user and returns when the name holds a slash, backslash or "..", so such a
    // name loads nothing.
    lesen(SpeicherName.Text);
  } catch (const std::exception&) {
    // Loading ends here; the window keeps what it reached.
  }
  return true;
}

// Orientation goes back to portrait. Only the folder setting is written here, not the design.
void EigenbauModell::Entladen() {
  O_Hoch = true;
  O_Quer = false;
  FileablageSchreiben();
}

void EigenbauModell::SpeicherName_KeyUp(int taste) {
  if (taste != 13 || SpeicherName.Text.isEmpty()) return;
  // The chosen design once, from the defaults when it has no entries yet.
  lesen(SpeicherName.Text);
}

// Saves the whole design and the current article, then restarts the preview countdown so the saved
// state is drawn.
void EigenbauModell::Uebernehmen_Click() {
  Speichern(SpeicherName.Text);
  neustart();
}

// at() checks n against the six slots before the unchecked [] uses below. A place left blank is
// refilled with its default, so a shown extra price always has a position.
void EigenbauModell::chk_PZ_Click(int n, bool an) {
  const auto i = static_cast<std::size_t>(n);
  zusatzZeigen.at(i) = an ? 1 : 0;
  if (zusatzX[i].trimmed().isEmpty()) zusatzX[i] = ZusatzpreisX(n);
  if (zusatzY[i].trimmed().isEmpty()) zusatzY[i] = ZusatzpreisY(n);
  neustart();
}

// Shows the first article left, or an empty number when none is left, and reads only its article
// data and body. The stored keys stay untouched.
void EigenbauModell::ArtikelAusListeEntfernen() {
  ArtNr.List.removeOne(ArtNr.Text);
  ArtNr.Text = ArtNr.List.value(0);
  lesen(SpeicherName.Text, ArtNr.Text, true);
  if (synchronisieren) synchronisieren();
}

void EigenbauModell::B_LB_Click() {
  // B_LB, B_Z and B_RB write 1, 2 and 3. The last argument is the flag cleared when the clicked
  // one is already true: B_RB for B_LB, and B_LB for the other two.
  umschalten(B_LB, B_Z, B_RB, eigenbauGlobale().EigenbauAusrichtung, 1, B_RB);
  neustart();
}

void EigenbauModell::B_Z_Click() {
  umschalten(B_Z, B_LB, B_RB, eigenbauGlobale().EigenbauAusrichtung, 2, B_LB);
  neustart();
}

void EigenbauModell::B_RB_Click() {
  umschalten(B_RB, B_LB, B_Z, eigenbauGlobale().EigenbauAusrichtung, 3, B_LB);
  neustart();
}

void EigenbauModell::b_LBZP_Click(int n) {
  const auto i = static_cast<std::size_t>(n);
  // Same scheme per extra price n, on its own alignment slot; at() checks n before the other
  // arrays are indexed.
  umschalten(b_LBZP.at(i), b_ZZP[i], b_RBZP[i], eigenbauGlobale().ZusatzpreisAusrichtung[i], 1, b_RBZP[i]);
  neustart();
}

void EigenbauModell::b_ZZP_Click(int n) {
  const auto i = static_cast<std::size_t>(n);
  umschalten(b_ZZP.at(i), b_LBZP[i], b_RBZP[i], eigenbauGlobale().ZusatzpreisAusrichtung[i], 2, b_LBZP[i]);
  neustart();
}

void EigenbauModell::b_RBZP_Click(int n) {
  const auto i = static_cast<std::size_t>(n);
  bool keiner = false;  // releasing the right button puts none down
  umschalten(b_RBZP.at(i), b_LBZP[i], b_ZZP[i], eigenbauGlobale().ZusatzpreisAusrichtung[i], 3, keiner);
  neustart();
}

void EigenbauModell::B_Change() {
  // The width is capped at the page width less the left margin taken twice. In portrait with
  // randLinks 15 the cap is 210 - 30 = 180, so "200" becomes "180". The body margins then follow,
  // because RTFRaender depends on the width.
  breite = begrenzt(breite, (O_Quer ? 297 : 210) - 2 * zahl(randLinks));
  if (rtfRaenderSetzen) rtfRaenderSetzen();
}

// Same rule for the height: in landscape with randOben 10 the cap is 210 - 20 = 190.
void EigenbauModell::H_Change() { hoehe = begrenzt(hoehe, (O_Quer ? 210 : 297) - 2 * zahl(randOben)); }

void EigenbauModell::t_BreiteTextmarke_Change() {
  textmarkeBreite = ZahlFiltern(textmarkeBreite);
  // Both sides are compared as numbers, with 0 for an empty box. A wider mark is cut to the design
  // width's text as typed.
  if (zahl(textmarkeBreite) > zahl(breite)) textmarkeBreite = breite;
}

void EigenbauModell::t_HoeheTextmarke_Change() {
  textmarkeHoehe = ZahlFiltern(textmarkeHoehe);
  if (zahl(textmarkeHoehe) > zahl(hoehe)) textmarkeHoehe = hoehe;
}

void EigenbauModell::t_SrLinks_Change() {
  randLinks = ZahlFiltern(randLinks);
  // Only the left margin moves the body margins, because RTFRaender uses the width, the left
  // margin and rahmenQuer but not the top margin.
  if (rtfRaenderSetzen) rtfRaenderSetzen();
}

void EigenbauModell::t_SrOben_Change() { randOben = ZahlFiltern(randOben); }

void EigenbauModell::t_EinrueckungLR_Change() {
  if (rtfRaenderSetzen) rtfRaenderSetzen();
}

void EigenbauModell::O_Hoch_Click() {
  O_Hoch = true;
  O_Quer = false;
  neustart();
}

void EigenbauModell::O_Quer_Click() {
  O_Hoch = false;
  O_Quer = true;
  neustart();
}

// Gives, in cm, the body's left indent and its right-hand remainder of the page. Example in
// portrait with randLinks 15, rahmenQuer 5 and breite 170: left is (15 + 5) / 10 = 2, right is 21
// - 17 - 1.5 - 1 = 1.5.
std::pair<double, double> EigenbauModell::RTFRaender() const {
  const double w = O_Quer ? 29.7 : 21;
  const double links = zahl(randLinks), lr = zahl(rahmenQuer);
  return {(links + lr) / 10, w - zahl(breite) / 10 - links / 10 - 2 * lr / 10};
}

void EigenbauModell::PreisDB_Change() {
  // Decimal points become commas first. The Preisinfo window then fills the other two boxes
  // through scratch QLineEdits, and only a box whose text changed has its value taken and its
  // handler run.
  PreisDB.replace(u'.', u',');
  QLineEdit db(PreisDB), ats(PreisATS), eur(PreisEUR);
  fensterliste().holen<Preisinfo>().Preis_Change(db, ats, eur);
  // Written boxes run their own change handlers.
  if (ats.text() != PreisATS) {
    PreisATS = ats.text();
    PreisATS_Change();
  }
  if (eur.text() != PreisEUR) {
    PreisEUR = eur.text();
    PreisEUR_Change();
  }
}

void EigenbauModell::PreisATS_Change() {
  // Only the main currency's box drives the other. In ATS mode the base-price text follows and EUR
  // becomes the ATS amount divided by the factor. The assignment to PreisEUR does not run
  // PreisEUR_Change.
  if (Hauptwaehrung() != u"ATS") return;
  grundpreisNachziehen(PreisATS);
  if (const auto eur = umgerechnet(PreisATS, true)) PreisEUR = *eur;
}

void EigenbauModell::PreisEUR_Change() {
  // In EUR mode the base-price text follows and ATS becomes the EUR amount times the factor; in
  // any other mode nothing changes.
  if (Hauptwaehrung() != u"EUR") return;
  grundpreisNachziehen(PreisEUR);
  if (const auto ats = umgerechnet(PreisEUR, false)) PreisATS = *ats;
}

void EigenbauModell::grundpreisNachziehen(const QString& preis) {
  // A price that holds no number leaves the base-price text unchanged.
  if (const std::optional<double> betrag = zahlAusText(ZahlFiltern(preis)))
    Grundpreis = GrundpreistextZumPreis(Grundpreis, *betrag);
}

void EigenbauModell::txt_PZ_EUR_Change(int n) {
  const auto i = static_cast<std::size_t>(n);
  // Converted only in EUR mode; a "-" or an unusable amount leaves the ATS box as it was.
  if (Hauptwaehrung() != u"EUR") return;
  if (const auto ats = umgerechnet(zusatzEUR.at(i), false)) zusatzATS[i] = *ats;
}

// Formats a price entry through a scratch QLineEdit; a lone "-" is returned as typed, unfiltered.
QString EigenbauModell::PreisEingabe(const QString& text) {
  const QString gefiltert = ZahlFiltern(text);
  if (gefiltert == u"-") return text;
  QLineEdit feld;
  QVariant wert = gefiltert;
  PreisFeldFormatieren(feld, wert);
  return feld.text();
}

// Every headline option ends here, so each one restarts the preview.
void EigenbauModell::ueberschriftSetzen(const QString& text) {
  Ueberschrift = text;
  neustart();
}

void EigenbauModell::RadioKein_Click() { ueberschriftSetzen(QStringLiteral(" ")); }
void EigenbauModell::RadioPreise1_Click() { ueberschriftSetzen(QStringLiteral("FÜR SEHENSWERTE PREISE!")); }
void EigenbauModell::RadionBestellung_Click() { ueberschriftSetzen(QStringLiteral("AUF BESTELLUNG!")); }
void EigenbauModell::RadioRest_Click() { ueberschriftSetzen(QStringLiteral("RESTPOSTEN!")); }
void EigenbauModell::RadioPreise_Click() { ueberschriftSetzen(QStringLiteral("SEHENSWERTE PREISE")); }
void EigenbauModell::RadioAktion_Click() { ueberschriftSetzen(QStringLiteral("AKTION!")); }
void EigenbauModell::RadioWerbung_Click() { ueberschriftSetzen(QStringLiteral("AUS UNSERER WERBUNG!")); }

void EigenbauModell::c_Werbetext_Click() {
  // A text mark needs the headline badge.
  if (ueberschriftZeigen == 0) textmarkeZeigen = 0;
  // The mark can be chosen only while the headline badge is shown.
  textmarkeWaehlbar = ueberschriftZeigen != 0;
}

void EigenbauModell::chk_Brisal_Click() {
  // marke 1 picks the headline with the exclamation mark; any other value picks the plain one.
  if (marke == 1) {
    RadioPreise1_Click();
  } else {
    RadioPreise_Click();
  }
}

// Narrows the global font-number range to the one slot while the font editor opens.
void EigenbauModell::SchriftdefBearbeiten(std::int16_t slot, QWidget* besitzer) {
  Startglobale& g = startglobale();
  g.SchriftNrVon = static_cast<std::uint8_t>(slot);
  g.SchriftNrBis = static_cast<std::uint8_t>(slot);
  try {
    if (fensterliste().geladen<FrmSchriftdef>()) fensterliste().entladen<FrmSchriftdef>();
  } catch (const std::exception&) {
    // The editor opens anew all the same.
  }
  // The editor takes the range when it loads, so it offers exactly this slot.
  SchriftartendefinitionZeigen(besitzer);
  // Restored once SchriftartendefinitionZeigen returns, so later opens see the full range 3 to 67.
  g.SchriftNrVon = 3;
  g.SchriftNrBis = 67;
}

}  // namespace vovida
