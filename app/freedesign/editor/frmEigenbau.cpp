/*
 * Runs the editor window of a free design, whose widgets mirror the EigenbauModell returned by
 * eigenbauModellOhneLaden(). verbinden wires each widget to write into the model and call the
 * model's handler through handeln, which runs the handler through Ereignis and then copies the
 * whole model back into the widgets with Anzeigen while the window is still loaded. Plain text
 * boxes write on each edit and restart the preview countdown. Size boxes and price boxes commit
 * only on Enter or on losing focus, and a refused value is put back. Before another article is
 * read, artikelVerlassen takes pending prices and secures the current article.
 */
#include <vovida/freedesign/frmEigenbau.h>

#include <vovida/windows/AOBStandard.h>
#include <vovida/base/Bilder.h>
#include <vovida/freedesign/Eigenbau.h>
#include <vovida/freedesign/EigenbauModell.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Farbe.h>
#include <vovida/windows/FerrixSu.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Platzierung.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/base/Startglobale.h>
#include <vovida/windows/Tastatur.h>
#include <vovida/text/TextKonvertierung.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>

#include <activex/PushToggle.h>
#include <activex/RTFText2.h>

namespace vovida {

namespace {

// Only a different text is set, so a box being typed in keeps its cursor; setText does not emit
// textEdited, so refreshing never writes back into the model.
void text(QLineEdit* feld, const QString& wert) {
  if (feld->text() != wert) feld->setText(wert);
}

void liste(QComboBox* box, const QStringList& eintraege, const QString& wert) {
  // Blocked so that refilling or setting the text fires no activated or currentTextChanged;
  // UebernehmenName's connection would otherwise echo the refresh back into the model.
  const QSignalBlocker sperre(box);
  QStringList jetzt;
  for (int i = 0; i < box->count(); ++i) jetzt << box->itemText(i);
  // The items are rebuilt only when the list differs, which keeps the open list and its selection
  // stable across refreshes.
  if (jetzt != eintraege) {
    box->clear();
    box->addItems(eintraege);
  }
  if (box->currentText() != wert) box->setEditText(wert);
}

void haken(QCheckBox* box, int wert) {
  const QSignalBlocker sperre(box);
  // Any value other than 1 shows unchecked.
  box->setChecked(wert == 1);
}

}  // namespace

frmEigenbau::frmEigenbau() {
  // The widgets must exist before the body wraps RTFText and before verbinden connects them.
  aufbauen();
  rtfTextKoerper_ = std::make_unique<RtfSteuerelementKoerper>(*RTFText);
  verbinden();
}

frmEigenbau::~frmEigenbau() = default;

EigenbauModell& frmEigenbau::modell() const { return eigenbauModellOhneLaden(); }

void frmEigenbau::handeln(const std::function<void()>& handler) {
  // Anzeigen is skipped when the handler unloaded the window, so no widget of a closed editor is
  // touched.
  Ereignis(handler);
  // The window may have gone with the handler.
  if (fensterliste().geladen<frmEigenbau>()) Anzeigen();
}

void frmEigenbau::textfeld(QLineEdit* feld, std::function<QString&()> wert, std::function<void()> aenderung) {
  // textEdited fires only on user edits, never on setText from Anzeigen.
  connect(feld, &QLineEdit::textEdited, this, [this, wert, aenderung](const QString& neu) {
    handeln([&] {
      wert() = neu;
      if (aenderung) aenderung();
      // What a box shows reaches the preview within the countdown, Enter or not.
      modell().neustart();
    });
  });
  // The filter catches Enter (tasteLoslassen) and focus loss for this box.
  feld->installEventFilter(this);
}

void frmEigenbau::massfeld(QLineEdit* feld, QString* wert, std::function<void()> aenderung) {
  connect(feld, &QLineEdit::editingFinished, this, [this, feld, wert, aenderung] {
    // Leaving a box without a change does nothing, so the preview does not restart.
    if (feld->text() == *wert) return;
    bool genommen = true;
    handeln([&] {
      *wert = feld->text();
      // The text goes into the model first; MassUebernehmen decides whether it stays, and a
      // refusal skips the change handler and the restart.
      genommen = modell().MassUebernehmen(wert);
      if (!genommen) return;
      if (aenderung) aenderung();
      modell().neustart();
    });
    // Runs after handeln's refresh, so the selection lands on the text the box shows again.
    if (!genommen) TextMarkieren(*feld);
  });
}

void frmEigenbau::knopf(QPushButton* k, std::function<void()> klick) {
  connect(k, &QPushButton::clicked, this, [this, klick] { handeln(klick); });
}

void frmEigenbau::verbinden() {
  EigenbauModell& m = modell();
  // feld makes an accessor to a QString member of the model; aufruf makes a thunk that calls a
  // parameterless model handler.
  auto feld = [&m](QString EigenbauModell::*wert) { return [&m, wert]() -> QString& { return m.*wert; }; };
  auto aufruf = [&m](void (EigenbauModell::*h)()) { return [&m, h] { (m.*h)(); }; };

  // Design name, save, delete, close, folder.
  KombifeldTasten(*SpeicherName, QEvent::KeyRelease, [this, &m](int taste) {
    // Only Enter in the name box is acted on.
    if (taste == kTasteEnter) handeln([&m] { m.SpeicherName_KeyUp(kTasteEnter); });
  });
  // Typing only updates the model's text, without handeln or a refresh, so the box is not
  // rewritten mid-typing.
  connect(SpeicherName->lineEdit(), &QLineEdit::textEdited, this,
          [&m](const QString& t) { m.SpeicherName.Text = t; });
  connect(SpeicherName, &QComboBox::activated, this, [this, &m](int i) {
    handeln([&] {
      // Set before the click handler so that it works on the chosen name.
      m.SpeicherName.Text = SpeicherName->itemText(i);
      m.SpeicherName_Click();
    });
  });
  knopf(Uebernehmen, aufruf(&EigenbauModell::Uebernehmen_Click));
  knopf(Loeschen, aufruf(&EigenbauModell::Loeschen_Click));
  knopf(pb_Abbrechen, [this] { pb_Abbrechen_Click(); });
  textfeld(t_Fileablage, feld(&EigenbauModell::t_Fileablage));
  connect(TabFeld, &QTabBar::currentChanged, this, [this] { handeln([this] { TabFeld_Click(); }); });

  // Article.
  KombifeldTasten(*ArtNr, QEvent::KeyRelease,
                  [this](int taste) { handeln([this, taste] { ArtNr_KeyUp(taste); }); });
  connect(ArtNr->lineEdit(), &QLineEdit::textEdited, this, [&m](const QString& t) { m.ArtNr.Text = t; });
  connect(ArtNr, &QComboBox::activated, this, [this, &m](int i) {
    handeln([&] {
      m.ArtNr.Text = ArtNr->itemText(i);
      ArtNr_Click();
    });
  });
  knopf(Read, [this] { Read_Click(); });
  knopf(Suchen, [this] { Suchen_Click(); });
  knopf(ArtNrLoeschen, aufruf(&EigenbauModell::ArtNrLoeschen_Click));
  textfeld(Bez1, feld(&EigenbauModell::Bez1));
  textfeld(Bez2, feld(&EigenbauModell::Bez2));
  textfeld(Bez3, feld(&EigenbauModell::Bez3));
  knopf(b_TextUebernehmen, aufruf(&EigenbauModell::b_TextUebernehmen_Click));

  // Prices.
  textfeld(PreisDB, feld(&EigenbauModell::PreisDB), aufruf(&EigenbauModell::PreisDB_Change));
  // A price box's text reaches the design only when it is taken: Enter, leaving the box, or
  // Druck (preisNehmen). Until then the design keeps the price taken before.
  for (QLineEdit* box : {PreisATS, PreisEUR}) {
    // Price boxes get no textEdited connection; the filter commits them on Enter or focus loss.
    box->installEventFilter(this);
    PreisfeldEinrichten(*box);
  }
  textfeld(Per, feld(&EigenbauModell::Per));
  textfeld(Grundpreis, feld(&EigenbauModell::Grundpreis));
  textfeld(Preis_Info, feld(&EigenbauModell::Preis_Info));
  textfeld(t_BreiteStern, feld(&EigenbauModell::sternBreite));
  textfeld(t_HoeheStern, feld(&EigenbauModell::sternHoehe));
  // Each toggle's state is copied into its model bool before that toggle's handler runs.
  const std::pair<kesto::activex::PushToggle*, std::pair<bool EigenbauModell::*, void (EigenbauModell::*)()>>
      tasten[] = {{B_LB, {&EigenbauModell::B_LB, &EigenbauModell::B_LB_Click}},
                  {B_Z, {&EigenbauModell::B_Z, &EigenbauModell::B_Z_Click}},
                  {B_RB, {&EigenbauModell::B_RB, &EigenbauModell::B_RB_Click}}};
  for (const auto& [taste, ziel] : tasten) {
    // Click is the toggle's own callback, not a Qt signal.
    taste->Click = [this, &m, taste, ziel] {
      handeln([&] {
        m.*ziel.first = taste->State();
        (m.*ziel.second)();
      });
    };
  }

  // Check boxes that only keep their value, and those with a handler.
  const std::pair<QCheckBox*, int EigenbauModell::*> werte[] = {
      {t_GrundpreisDatum, &EigenbauModell::grundpreisZeile},
      {t_Artikelinfo, &EigenbauModell::artikelinfo},
      {c_Preis, &EigenbauModell::preisZeigen},
      {c_Textmarke, &EigenbauModell::textmarkeZeigen},
      {c_Werbetext, &EigenbauModell::ueberschriftZeigen},
      {chk_Brisal, &EigenbauModell::marke}};
  // Checked stores 1, unchecked 0; only c_Werbetext and chk_Brisal call a handler afterwards.
  for (const auto& [box, wert] : werte) {
    connect(box, &QCheckBox::clicked, this, [this, &m, box, wert](bool an) {
      handeln([&] {
        m.*wert = an ? 1 : 0;
        if (box == c_Werbetext) m.c_Werbetext_Click();
        if (box == chk_Brisal) m.chk_Brisal_Click();
      });
    });
  }

  // Headline and text mark.
  textfeld(Ueberschrift, feld(&EigenbauModell::Ueberschrift));
  const std::pair<QRadioButton*, void (EigenbauModell::*)()> optionen[] = {
      {RadioKein, &EigenbauModell::RadioKein_Click},
      {RadioPreise1, &EigenbauModell::RadioPreise1_Click},
      {RadionBestellung, &EigenbauModell::RadionBestellung_Click},
      {RadioRest, &EigenbauModell::RadioRest_Click},
      {RadioPreise, &EigenbauModell::RadioPreise_Click},
      {RadioAktion, &EigenbauModell::RadioAktion_Click},
      {RadioWerbung, &EigenbauModell::RadioWerbung_Click}};
  for (const auto& [option, h] : optionen)
    connect(option, &QRadioButton::clicked, this, [this, a = aufruf(h)] { handeln(a); });
  textfeld(t_BreiteTextmarke, feld(&EigenbauModell::textmarkeBreite),
           aufruf(&EigenbauModell::t_BreiteTextmarke_Change));
  textfeld(t_HoeheTextmarke, feld(&EigenbauModell::textmarkeHoehe),
           aufruf(&EigenbauModell::t_HoeheTextmarke_Change));
  knopf(Farbe, [this] { Farbe_Click(); });

  // Element fonts.
  const std::pair<QPushButton*, std::int16_t> schriften[] = {{b_SchriftDefUeberschrift, 68},
                                                             {b_SchriftDefPreis, 69},
                                                             {b_SchriftDefGrundpreis, 70},
                                                             {b_SchriftDefInfo, 71},
                                                             {b_SchriftdefZusatzPreise, 72}};
  for (const auto& [k, slot] : schriften) {
    // Each button passes its slot number as it stands to SchriftdefBearbeiten, with this window as
    // parent.
    knopf(k, [this, slot = slot] { EigenbauModell::SchriftdefBearbeiten(slot, this); });
  }

  // Sizes and page.
  // Enter in or leaving a box of a size, margin or place: taken, or refused and put back.
  // Until then the design keeps the value taken before: the preview never draws a value
  // half typed or refused.
  const struct {
    QLineEdit* box;
    QString* wert;
    std::function<void()> aenderung;
  } masse[] = {{B, &m.breite, aufruf(&EigenbauModell::B_Change)},
               {H, &m.hoehe, aufruf(&EigenbauModell::H_Change)},
               {t_SrLinks, &m.randLinks, aufruf(&EigenbauModell::t_SrLinks_Change)},
               {t_SrOben, &m.randOben, aufruf(&EigenbauModell::t_SrOben_Change)},
               {t_EinrueckungLR, &m.rahmenQuer, aufruf(&EigenbauModell::t_EinrueckungLR_Change)},
               {t_EinrueckungOU, &m.rahmenHoch, {}}};
  for (const auto& f : masse) massfeld(f.box, f.wert, f.aenderung);
  for (std::size_t i = 0; i < 6; ++i) {
    // The places of the six extra prices go straight into the model arrays, with no handler of
    // their own.
    massfeld(txt_PZ_X[i], &m.zusatzX[i], {});
    massfeld(txt_PZ_Y[i], &m.zusatzY[i], {});
  }
  connect(O_Hoch, &QRadioButton::clicked, this,
          [this, a = aufruf(&EigenbauModell::O_Hoch_Click)] { handeln(a); });
  connect(O_Quer, &QRadioButton::clicked, this,
          [this, a = aufruf(&EigenbauModell::O_Quer_Click)] { handeln(a); });
  connect(UebernehmenName, &QComboBox::currentTextChanged, this,
          [&m](const QString& t) { m.UebernehmenName.Text = t; });
  knopf(b_SchriftDefUebernehmen, aufruf(&EigenbauModell::b_SchriftDefUebernehmen_Click));

  // Extra prices.
  for (int n = 0; n < 6; ++n) {
    const auto i = static_cast<std::size_t>(n);
    connect(chk_PZ[i], &QCheckBox::clicked, this,
            [this, &m, n](bool an) { handeln([&] { m.chk_PZ_Click(n, an); }); });
    auto element = [&m, i](std::array<QString, 6> EigenbauModell::*a) {
      // An accessor to element i of an array member of the model.
      return [&m, i, a]() -> QString& { return (m.*a)[i]; };
    };
    // The texts an extra price prints beside it.
    textfeld(txt_PZ_Preisinfo[i], element(&EigenbauModell::zusatzInfo));
    textfeld(txt_PZ_Per[i], element(&EigenbauModell::zusatzPer));
    textfeld(txt_PZ_ATS[i], element(&EigenbauModell::zusatzATS));
    // Euro amounts of extra prices commit like the main price boxes; the ATS boxes above write on
    // each edit.
    txt_PZ_EUR[i]->installEventFilter(this);
    PreisfeldEinrichten(*txt_PZ_EUR[i]);
    const std::pair<kesto::activex::PushToggle*,
                    std::pair<std::array<bool, 6> EigenbauModell::*, void (EigenbauModell::*)(int)>>
        zusatz[] = {{b_LBZP[i], {&EigenbauModell::b_LBZP, &EigenbauModell::b_LBZP_Click}},
                    {b_ZZP[i], {&EigenbauModell::b_ZZP, &EigenbauModell::b_ZZP_Click}},
                    {b_RBZP[i], {&EigenbauModell::b_RBZP, &EigenbauModell::b_RBZP_Click}}};
    for (const auto& [taste, ziel] : zusatz) {
      taste->Click = [this, &m, taste, ziel, n, i] {
        handeln([&] {
          (m.*ziel.first)[i] = taste->State();
          (m.*ziel.second)(n);
        });
      };
    }
  }
}

bool frmEigenbau::Form_Load() {
  EigenbauModell& m = modell();
  // Frames are indexed from 1 to 5; only the first shows at start, matching the first tab.
  for (int k = 1; k <= 5; ++k) Frame[k]->hide();
  Frame[1]->show();
  sichtbaresFrame_ = 1;
  // The currency in Preisinfo decides which price boxes can be edited: with "ATS" the ATS boxes,
  // otherwise the euro boxes.
  const bool schilling = fensterliste().holen<Preisinfo>().WWSHW->text() == u"ATS";
  PreisATS->setEnabled(schilling);
  PreisEUR->setEnabled(!schilling);
  for (QLineEdit* f : txt_PZ_ATS) f->setEnabled(schilling);
  for (QLineEdit* f : txt_PZ_EUR) f->setEnabled(!schilling);
  // The star size boxes are editable only in the old style.
  t_BreiteStern->setEnabled(!startglobale().NeuerStil);
  t_HoeheStern->setEnabled(!startglobale().NeuerStil);

  // The main window's body: this editor's toolbar and font; the template follows.
  kesto::activex::RTFText2& rtf = *fensterliste().holen<FMStart>().RTF;
  const QString logo = TextErsetzen(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FIRMENLOGO")),
                                    QStringLiteral("@"), QStringLiteral("\\"));
  rtf.setButtonList(kSchaltflaechen);
  rtf.setLeftMargin(0);
  rtf.setDisplayOption(0x68030021, 0);
  rtf.setDisplayOption(0x68030022, 0);
  rtf.setLanguageFile(PfadAbbilden(logo + QStringLiteral("\\rt20_de.lan")).toStdString());
  rtf.setDisplayOption(0x68030004, 1);
  rtf.setDisplayOption(0x68030029, 1);
  rtf.setEditState(false);
  rtf.setDefaultFontName("Helvetica");

  // The model calls back into this window to set the body's margins; Form_Unload clears this
  // again.
  m.rtfRaenderSetzen = [this] { RTFRaenderSetzen(); };
  // Opened again, the editor shows the design as it left it: the preview has drawn it
  // meanwhile, and nothing typed is dropped for the stored one.
  if (!m.imEditor && !m.Laden()) return false;
  m.imEditor = true;
  Anzeigen();
  // With tab 0 current and frame 1 shown this returns at once; otherwise it shows the matching
  // page.
  TabFeld_Click();
  return true;
}

void frmEigenbau::Form_Unload() {
  EigenbauModell& m = modell();
  m.Entladen();
  // Cleared after Entladen, so the model keeps no callback into an unloaded window.
  m.rtfRaenderSetzen = nullptr;
}

void frmEigenbau::closeEvent(QCloseEvent* ereignis) {
  ereignis->accept();
  // Unloading is queued through Ereignis rather than done inside the close event.
  Ereignis([] { fensterliste().entladen<frmEigenbau>(); });
}

void frmEigenbau::Anzeigen() {
  const EigenbauModell& m = modell();
  liste(SpeicherName, m.SpeicherName.List, m.SpeicherName.Text);
  liste(UebernehmenName, m.UebernehmenName.List, m.UebernehmenName.Text);
  liste(ArtNr, m.ArtNr.List, m.ArtNr.Text);
  const std::pair<QLineEdit*, const QString*> texte[] = {{t_Fileablage, &m.t_Fileablage},
                                                         {Bez1, &m.Bez1},
                                                         {Bez2, &m.Bez2},
                                                         {Bez3, &m.Bez3},
                                                         {PreisDB, &m.PreisDB},
                                                         {PreisATS, &m.PreisATS},
                                                         {PreisEUR, &m.PreisEUR},
                                                         {Per, &m.Per},
                                                         {Grundpreis, &m.Grundpreis},
                                                         {Preis_Info, &m.Preis_Info},
                                                         {t_BreiteStern, &m.sternBreite},
                                                         {t_HoeheStern, &m.sternHoehe},
                                                         {Ueberschrift, &m.Ueberschrift},
                                                         {t_BreiteTextmarke, &m.textmarkeBreite},
                                                         {t_HoeheTextmarke, &m.textmarkeHoehe},
                                                         {B, &m.breite},
                                                         {H, &m.hoehe},
                                                         {t_EinrueckungLR, &m.rahmenQuer},
                                                         {t_EinrueckungOU, &m.rahmenHoch},
                                                         {t_SrLinks, &m.randLinks},
                                                         {t_SrOben, &m.randOben}};
  // Every text box is brought up to the model; unchanged ones stay untouched.
  for (const auto& [f, w] : texte) text(f, *w);
  haken(c_Werbetext, m.ueberschriftZeigen);
  haken(c_Preis, m.preisZeigen);
  haken(c_Textmarke, m.textmarkeZeigen);
  c_Textmarke->setEnabled(m.textmarkeWaehlbar);
  haken(chk_Brisal, m.marke);
  haken(t_GrundpreisDatum, m.grundpreisZeile);
  haken(t_Artikelinfo, m.artikelinfo);
  B_LB->setState(m.B_LB);
  B_Z->setState(m.B_Z);
  B_RB->setState(m.B_RB);
  {
    // Both are blocked while set, so neither reports the other's change.
    const QSignalBlocker h(O_Hoch), q(O_Quer);
    O_Hoch->setChecked(m.O_Hoch);
    O_Quer->setChecked(m.O_Quer);
  }
  QPixmap farbe(12, 12);
  const auto c = static_cast<std::uint32_t>(m.textmarkeFarbe);
  // The color is held with red in the low byte, then green, then blue: 0x0000FF fills the icon
  // red, 0xFF0000 blue.
  farbe.fill(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  Farbe->setIcon(farbe);
  for (std::size_t i = 0; i < 6; ++i) {
    haken(chk_PZ[i], m.zusatzZeigen[i]);
    text(txt_PZ_Preisinfo[i], m.zusatzInfo[i]);
    text(txt_PZ_Per[i], m.zusatzPer[i]);
    text(txt_PZ_ATS[i], m.zusatzATS[i]);
    text(txt_PZ_EUR[i], m.zusatzEUR[i]);
    text(txt_PZ_X[i], m.zusatzX[i]);
    text(txt_PZ_Y[i], m.zusatzY[i]);
    b_LBZP[i]->setState(m.b_LBZP[i]);
    b_ZZP[i]->setState(m.b_ZZP[i]);
    b_RBZP[i]->setState(m.b_RBZP[i]);
  }
}

void frmEigenbau::TabFeld_Click() {
  // Tabs count from 0 and frames from 1, so tab 0 shows Frame[1].
  const int k = TabFeld->currentIndex() + 1;
  if (k == sichtbaresFrame_) return;
  Frame[k]->show();
  Frame[sichtbaresFrame_]->hide();
  sichtbaresFrame_ = k;
  // A taller page makes the window grow downwards: it stays whole on the screen, its
  // Speichern and Schließen in reach.
  if (isVisible()) {
    // The layout is activated first, so the window already has the new page's size when it is
    // moved into the available area.
    layout()->activate();
    ImVerfuegbarenBereich(*this);
  }
}

bool frmEigenbau::Read_Click() {
  EigenbauModell& m = modell();
  // True when the model accepted the read; otherwise the box and the model's text go back to
  // DatenNr.
  if (m.Read_Click()) return true;
  // A refused number gives way to the one whose data the fields hold: saved or printed,
  // that data never goes under the refused number.
  ArtikelNrZurueck(*ArtNr->lineEdit(), m.DatenNr);
  m.ArtNr.Text = m.DatenNr;
  return false;
}

bool frmEigenbau::ArtNr_Enter() {
  EigenbauModell& m = modell();
  QLineEdit& feld = *ArtNr->lineEdit();
  // A refused number only resets the model's text to DatenNr.
  if (!ArtikelNrAnnehmen(feld, m.DatenNr)) {
    m.ArtNr.Text = m.DatenNr;
    return false;
  }
  // Taken before artikelVerlassen, which puts the box back to DatenNr when it fails.
  const QString nr = feld.text();
  if (!artikelVerlassen()) return false;
  m.ArtNr.Text = nr;
  if (m.ArtNr.List.contains(nr)) {
    // A listed article: its own entries.
    m.lesen(m.SpeicherName.Text, nr, true);
    return true;
  }
  if (!Read_Click()) return false;
  // A new article of the design is one of its pages from now on.
  if (!m.ArtNr.List.contains(nr)) m.Speichern(m.SpeicherName.Text, true);
  m.neustart();
  return true;
}

bool frmEigenbau::artikelVerlassen() {
  EigenbauModell& m = modell();
  bool gesichert = true;
  // Enabled price boxes whose text differs from the model are committed in order, stopping at the
  // first refusal; disabled boxes of the other currency are skipped.
  for (const Preisbox& box : preisboxen())
    if (gesichert && box.feld->isEnabled() && box.feld->text() != *box.wert)
      gesichert = preisNehmen(box, false);
  // Only once the prices are taken is the article secured; either failure puts the number back.
  if (gesichert) gesichert = m.ArtikelSichern();
  if (gesichert) return true;
  ArtikelNrZurueck(*ArtNr->lineEdit(), m.DatenNr);
  m.ArtNr.Text = m.DatenNr;
  return false;
}

bool frmEigenbau::EingabeUebernehmen() {
  // The typed number and DatenNr go to GetippteNummerUebernehmen; when it calls back, ArtNr_Enter
  // runs through handeln and its answer decides.
  const bool nummer = GetippteNummerUebernehmen(ArtNr->lineEdit()->text(), modell().DatenNr, [this] {
    bool angenommen = false;
    handeln([&] { angenommen = ArtNr_Enter(); });
    return angenommen;
  });
  if (!nummer) return false;
  // Wherever the focus is: a box left by a click into another window may not have been told.
  for (const Preisbox& box : preisboxen())
    if (box.feld->isEnabled() && box.feld->text() != *box.wert && !preisNehmen(box, false)) return false;
  return true;
}

void frmEigenbau::ArtNr_KeyUp(int taste) {
  EigenbauModell& m = modell();
  QLineEdit& feld = *ArtNr->lineEdit();
  if (taste == kTasteEnter) {
    ArtNr_Enter();
  } else if (taste == kTastePos1) {
    // Pos1 opens the article search.
    const QString nr = ArtikelSuchDialog();
    if (nr.isEmpty()) return;  // a search left without a choice keeps the article
    feld.setText(nr);
    TextMarkieren(feld);
    m.ArtNr.Text = feld.text();
    ArtNr_Enter();
  }
}

void frmEigenbau::ArtNr_Click() {
  EigenbauModell& m = modell();
  QLineEdit& feld = *ArtNr->lineEdit();
  feld.setText(m.ArtNr.Text);
  bool fehler = false;
  // A number the check refuses is removed from the design's list instead of being read.
  ZahlPruefen(13, 0, feld, false, fehler);
  if (fehler) {
    m.ArtikelAusListeEntfernen();
    return;
  }
  // The chosen number takes the Enter path, then the sheet is shown.
  ArtNr_KeyUp(kTasteEnter);
  BlattAnzeigen();
}

void frmEigenbau::Farbe_Click() {
  EigenbauModell& m = modell();
  // A cancelled dialog leaves the color as it was.
  if (const auto farbe = FarbdialogZeigen(static_cast<std::uint32_t>(m.textmarkeFarbe)))
    m.textmarkeFarbe = static_cast<std::int32_t>(*farbe);
}

void frmEigenbau::pb_Abbrechen_Click() { fensterliste().entladen<frmEigenbau>(); }

void frmEigenbau::RTFRaenderSetzen() {
  // The model computes the margins; they are applied to the main window's body, which is then
  // redrawn.
  const auto [links, rechts] = modell().RTFRaender();
  kesto::activex::RTFText2& rtf = *fensterliste().holen<FMStart>().RTF;
  rtf.setLeftMargin(links);
  rtf.setRightMargin(rechts);
  rtf.setRefresh(true);
}

void frmEigenbau::BlattAnzeigen() { vovida::BlattAnzeigen(); }

bool frmEigenbau::eventFilter(QObject* objekt, QEvent* ereignis) {
  // The event is always passed on afterwards; this filter never consumes it.
  if (ereignis->type() == QEvent::KeyRelease)
    tasteLoslassen(objekt, Tastencode(static_cast<QKeyEvent*>(ereignis)->key()));
  else if (ereignis->type() == QEvent::FocusOut && isVisible() &&  // not while the editor closes
           !zurNummer(static_cast<QFocusEvent*>(ereignis)->reason()))
    preisBestaetigen(objekt, false);
  // The base filter decides, so Qt's own handling continues.
  return QWidget::eventFilter(objekt, ereignis);
}

bool frmEigenbau::zurNummer(Qt::FocusReason grund) const {
  // A list that opens over the box does not leave it.
  if (grund == Qt::PopupFocusReason) return true;
  // The number box's list is a window of its own, so the parents are walked.
  for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (w == ArtNr) return true;
  return false;
}

// Built afresh on each call with pointers into the model: the ATS box, the EUR box, then the six
// extra-price euro boxes.
std::vector<frmEigenbau::Preisbox> frmEigenbau::preisboxen() {
  EigenbauModell& m = modell();
  std::vector<Preisbox> boxen{{PreisATS, &m.PreisATS, [&m] { m.PreisATS_Change(); }},
                              {PreisEUR, &m.PreisEUR, [&m] { m.PreisEUR_Change(); }}};
  for (int n = 0; n < 6; ++n) {
    const auto i = static_cast<std::size_t>(n);
    boxen.push_back({txt_PZ_EUR[i], &m.zusatzEUR[i], [&m, n] { m.txt_PZ_EUR_Change(n); }});
  }
  return boxen;
}

bool frmEigenbau::preisNehmen(const Preisbox& box, bool markieren) {
  // The amount written back as a price; anything else is refused with a message, and the
  // box and the design have the last good price again.
  bool genommen = false;
  handeln([&] {
    // A refused amount puts the model's last good price back into the box and changes nothing
    // else.
    genommen = PreisPruefen(*box.feld);
    if (!genommen) {
      text(box.feld, *box.wert);
      return;
    }
    // The accepted amount is normalized by PreisEingabe; the model, its handler and the preview
    // change only when the result differs from the stored price.
    const QString neu = EigenbauModell::PreisEingabe(box.feld->text());
    if (neu != *box.wert) {
      *box.wert = neu;
      box.aenderung();
      modell().neustart();
    }
    // The box always ends up showing the stored form, even when nothing changed.
    text(box.feld, *box.wert);
    if (markieren) TextMarkieren(*box.feld);
  });
  return genommen;
}

bool frmEigenbau::preisBestaetigen(QObject* objekt, bool markieren) {
  for (const Preisbox& box : preisboxen()) {
    // True only when objekt is one of the price boxes, which tells tasteLoslassen that Enter was
    // handled.
    if (box.feld != objekt) continue;
    preisNehmen(box, markieren);
    return true;
  }
  return false;
}

void frmEigenbau::tasteLoslassen(QObject* objekt, int taste) {
  if (taste != kTasteEnter || preisBestaetigen(objekt, true)) return;
  // Enter in these two boxes restarts the preview at once instead of waiting for the countdown.
  if (objekt == Grundpreis || objekt == Ueberschrift) handeln([this] { modell().neustart(); });
}

void frmEigenbauZeigen() {
  FMStart& start = fensterliste().holen<FMStart>();
  // Form_Load runs only for a window that was not loaded yet; one already open is just shown and
  // raised.
  const bool neu = !fensterliste().geladen<frmEigenbau>();
  frmEigenbau& fenster = fensterliste().holen<frmEigenbau>();
  if (neu && !fenster.Form_Load()) {
    // The name prompt was cancelled: no design, no editor, and the kind chosen before.
    fensterliste().entladen<frmEigenbau>();
    start.VorherigeSchildartWaehlen();
    return;
  }
  // The window is assigned to the start window before it shows.
  Zuordnen(fenster, &start);
  fenster.show();
  fenster.raise();
}

}  // namespace vovida
