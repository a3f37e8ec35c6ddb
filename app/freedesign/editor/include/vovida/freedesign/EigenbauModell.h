// The free-design editor's state, a field for each control's value, and the store of the designs
// in the per-user settings store and in rich-text files: save, load, copy, delete design
// and delete article. The editor window shows this state; the layout draws the record
// filled from it (EigenbaudatenFuellen.h).
#pragma once

#include <vovida/artikel/ArtikelLesen.h>
#include <vovida/freedesign/Eigenbauentwurf.h>
#include <vovida/freedesign/Textkoerper.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace vovida {

// A combo box: its text and its list.
struct Namensliste {
  QString Text;
  QStringList List;
  // Appends the text unless an entry equals it exactly.
  void anhaengen(const QString& eintrag);
};

class EigenbauModell {
 public:
  EigenbauModell();

  // Design. Each field's editor box is named after it.
  Namensliste SpeicherName, UebernehmenName, ArtNr;
  // Sizes and margins in mm start as a new design's, as loading one without them gives.
  QString breite = QStringLiteral("95"), hoehe = QStringLiteral("120");  // B, H
  QString Ueberschrift;
  // Check boxes, 1 ticked: c_Werbetext, c_Preis, chk_Brisal (the store-brand layout),
  // c_Textmarke.
  int ueberschriftZeigen = 1, preisZeigen = 1, marke = 0, textmarkeZeigen = 1;
  std::int32_t textmarkeFarbe = 65280;  // TextMarkeFarbe
  // t_BreiteTextmarke, t_HoeheTextmarke; t_BreiteStern, t_HoeheStern (the price mark).
  QString textmarkeBreite, textmarkeHoehe, sternBreite, sternHoehe;
  int grundpreisZeile = 1, artikelinfo = 0;  // t_GrundpreisDatum, t_Artikelinfo
  // Push-button states of the main-price alignment: false is the button put down.
  bool B_LB = true, B_Z = false, B_RB = true;
  // Page margins t_SrOben, t_SrLinks; the inner frame's insets t_EinrueckungLR (across),
  // t_EinrueckungOU (down).
  QString randOben = QStringLiteral("15"), randLinks = QStringLiteral("15"), rahmenQuer = QStringLiteral("5"),
          rahmenHoch = QStringLiteral("5");
  QString t_Fileablage;
  bool O_Hoch = true, O_Quer = false;  // the design's page; applied when it is drawn
  bool textmarkeWaehlbar = true;       // c_Textmarke enabled
  bool imEditor = false;               // the editor has loaded a design into this state

  // Current article. DatenNr is the number whose data the fields hold; ArtNr.Text is the
  // entry as typed.
  QString DatenNr;
  QString Bez1, Bez2, Bez3, PreisDB, PreisATS, PreisEUR, Per, Grundpreis, Preis_Info;
  // The six extra prices: chk_PZ (1 shown), txt_PZ_Preisinfo, txt_PZ_Per, txt_PZ_ATS,
  // txt_PZ_EUR, and their places txt_PZ_X, txt_PZ_Y (mm).
  std::array<int, 6> zusatzZeigen{};
  std::array<QString, 6> zusatzInfo, zusatzPer, zusatzATS, zusatzEUR, zusatzX, zusatzY;
  std::array<bool, 6> b_LBZP{}, b_ZZP{}, b_RBZP{};

  // What the editor and the main window provide. RTF is the main window's rich-text
  // control; without one, nothing is saved to or loaded from files.
  Textkoerper* RTF = nullptr;
  std::function<void(const QString& nr, Artikeldaten& daten)> artikelLesen;
  std::function<void()> rtfRaenderSetzen;  // the editor's size and indents onto RTF
  std::function<void()> synchronisieren;   // the main window's page bar
  std::function<void()> neustart;          // the preview countdown after an edit

  // Writes the design (only its current article with nurArtikel); false when a value was
  // refused (and reported) and nothing was written.
  bool Speichern(const QString& name, bool nurArtikel = false);
  // Loads the design; without an article its article list is rebuilt and its first
  // article loaded; nurArtikel leaves the design's own settings untouched.
  void lesen(const QString& name, const std::optional<QString>& artikel = std::nullopt,
             bool nurArtikel = false);
  // Before another article is read: the entries and body of the one the fields hold
  // (DatenNr) saved as its own; false when a value was refused (and reported).
  bool ArtikelSichern();
  // The article of ArtNr from the server; with the template body its description goes
  // into the text. False when the loader refused the number (the fields stay).
  bool Read_Click();
  // The description lines into the body, then the article saved.
  void b_TextUebernehmen_Click();

  void Loeschen_Click();
  void ArtNrLoeschen_Click();
  void b_SchriftDefUebernehmen_Click();

  // Fills both name boxes from the store, the text of each the first name.
  void DesignlisteFuellen();
  // The folder setting into t_Fileablage / back into the store.
  void FileablageLesen();
  void FileablageSchreiben() const;

  // Editor handlers (each after the control has taken the user's input).
  // Form_Load from the folder setting on: false when the user cancelled the name prompt,
  // and the editor is then unloaded.
  bool Laden();
  void Entladen();  // Form_Unload: writes the folder setting
  void SpeicherName_KeyUp(int taste);
  void SpeicherName_Click() { SpeicherName_KeyUp(13); }
  void Uebernehmen_Click();
  void ArtikelAusListeEntfernen();
  // Ticking gives a price without a place its default place.
  void chk_PZ_Click(int n, bool an);
  // The push buttons: called after the click flipped the button's state.
  void B_LB_Click();
  void B_Z_Click();
  void B_RB_Click();
  void b_LBZP_Click(int n);
  void b_ZZP_Click(int n);
  void b_RBZP_Click(int n);
  // Sizes, clamped to the page of the design's orientation.
  void B_Change();
  void H_Change();
  void t_BreiteTextmarke_Change();
  void t_HoeheTextmarke_Change();
  void t_SrLinks_Change();
  void t_SrOben_Change();
  void t_EinrueckungLR_Change();
  void O_Hoch_Click();
  void O_Quer_Click();
  // The boxes of sizes, margins and extra-price places whose value must be a number in a
  // range: Enter in or leaving one takes its value, or refuses it with a message naming
  // the box and puts back the value taken before (false). MasseGueltig checks them all
  // before a save; MasseGenommen takes what the boxes hold as loaded.
  bool MassUebernehmen(const QString* feld);
  bool MasseGueltig();
  void MasseGenommen();
  // Left and right margin of the body in cm, for the rich-text control.
  std::pair<double, double> RTFRaender() const;
  // Prices in the two currencies.
  void PreisDB_Change();
  void PreisATS_Change();
  void PreisEUR_Change();
  // The base price in the base-price text follows the sale price in the main currency.
  void grundpreisNachziehen(const QString& preis);
  void txt_PZ_EUR_Change(int n);
  // Enter in a price box: the text written back as a price.
  static QString PreisEingabe(const QString& text);
  // Headline.
  void RadioKein_Click();
  void RadioPreise1_Click();
  void RadionBestellung_Click();
  void RadioRest_Click();
  void RadioPreise_Click();
  void RadioAktion_Click();
  void RadioWerbung_Click();
  void c_Werbetext_Click();
  void chk_Brisal_Click();
  // Opens the font editor on one element's slot.
  static void SchriftdefBearbeiten(std::int16_t slot, QWidget* besitzer = nullptr);

  // The rich-text file of a name in the folder of t_Fileablage, joined with one separator.
  QString Datei(const QString& name) const;

 private:
  void artikelSchreiben(const QString& name, const QString& artikel);
  void artikelLesenAusSpeicher(const QString& name, const QString& artikel);
  void textLaden(const QString& name, const QString& artikel);
  // The design's own settings into the fields, and back: a field left as read keeps the
  // text the store held.
  void entwurfZeigen();
  Eigenbauentwurf entwurf() const;
  // The fields of ArtNr from the server; false when the loader refused the number.
  bool artikelVomServer();
  // The prices and their lines saved with the article, over what the server gave.
  void preiseAusSpeicher(const QString& name, const QString& artikel);
  void ueberschriftSetzen(const QString& text);
  bool baumLoeschen(const QString& name);  // false when the store refused a key

  std::vector<std::pair<const QString*, QString>> genommen_;  // box, value taken
  Eigenbauentwurf entwurf_;                                   // as last read
};

// Where extra price n (0 to 5) sits until the user places it: x 50 mm, y 10 n + 5 mm.
QString ZusatzpreisX(int n);
QString ZusatzpreisY(int n);
// A stored place of extra price n: as stored when it is a number or empty, else the
// default place (x or y).
QString ZusatzpreisStelle(const QString& gespeichert, int n, bool x);

// Design names and article numbers that would nest keys or leave the folder ("\", "/",
// ".."): false after a German message.
bool EigenbauNameGueltig(const QString& name);

// The settings-store application names of the free design.
QString EigenbauApp();                                              // "Vovida\Eigenbau"
QString EigenbauDesignApp(const QString& name);                     // ...\N
QString EigenbauArtikelApp(const QString& name);                    // ...\N\Artikel
QString EigenbauZusatzApp(const QString& name, const QString& nr);  // ...\N\Artikel\A
// The registry key (ending "\") of a settings-store application.
QString EigenbauSchluessel(const QString& app);

// Reading and writing one settings-store text.
QString einstellungLesen(const QString& app, const QString& abschnitt, const QString& schluessel,
                         const QString& vorgabe = QString());
void einstellungSchreiben(const QString& app, const QString& abschnitt, const QString& schluessel,
                          const QString& wert);

}  // namespace vovida
