#include <vovida/freedesign/Eigenbau.h>

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/windows/Schildfenster.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/text/TextKonvertierung.h>
#include <vovida/windows/VPNavBar.h>
#include <vovida/freedesign/frmEigenbau.h>
#include <vovida/freedesign/frmEigenbauDruckartikel.h>

#include <QLabel>

#include <memory>

namespace vovida {

namespace {

// The main window's rich-text control as the open design's body: the control of the main
// window as it is at each use, so that a main window loaded afresh serves with its own
// and none that has gone is reached.
class Hauptfensterkoerper final : public Textkoerper {
 public:
  QString RichText() const override { return koerper().RichText(); }
  void setRichText(const QString& code) override { koerper().setRichText(code); }
  void SaveFile(const QString& pfad) override { koerper().SaveFile(pfad); }
  int LoadFile(const QString& pfad) override { return koerper().LoadFile(pfad); }
  bool Vorlage() const override { return koerper().Vorlage(); }
  void setVorlage(bool an) override { koerper().setVorlage(an); }
  QTextDocument* Dokument() override { return koerper().Dokument(); }
  void geaendert() override { koerper().geaendert(); }

 private:
  static RtfSteuerelementKoerper koerper() {
    return RtfSteuerelementKoerper(*fensterliste().holen<FMStart>().RTF);
  }
};

struct Zustand {
  std::unique_ptr<EigenbauModell> modell;
  bool geladen = false;  // a design was loaded into the state
  // The body of the open design: the main window's rich-text control, or code alone
  // without a main window.
  Hauptfensterkoerper rtf;
  RtfCodeKoerper rtfCode;
  RtfCodeKoerper rtfText;  // bodies of listed articles while the editor is closed
};

Zustand& zustand() {
  static Zustand z;
  return z;
}

}  // namespace

EigenbauModell& eigenbauModellOhneLaden() {
  Zustand& z = zustand();
  if (!z.modell) {
    z.modell = std::make_unique<EigenbauModell>();
    EigenbauModell& m = *z.modell;
    m.RTF = &z.rtfCode;
    if (fensterliste().geladen<FMStart>()) {
      m.RTF = &z.rtf;
      m.synchronisieren = [] { fensterliste().holen<FMStart>().VPNav->Synchronize(); };
    }
  }
  return *z.modell;
}

EigenbauModell& eigenbauModell() {
  Zustand& z = zustand();
  EigenbauModell& m = eigenbauModellOhneLaden();
  if (!z.geladen) {
    z.geladen = true;
    // The editor loads its design itself; without it the first stored design is drawn.
    if (!fensterliste().geladen<frmEigenbau>()) {
      m.FileablageLesen();
      m.DesignlisteFuellen();
      m.lesen(m.SpeicherName.Text);
    }
  }
  return m;
}

void eigenbauModellEntladen() {
  Zustand& z = zustand();
  if (fensterliste().geladen<frmEigenbau>()) fensterliste().entladen<frmEigenbau>();
  if (!z.modell) return;
  z.modell->FileablageSchreiben();
  z.modell.reset();
  z.geladen = false;
}

EigenbauQuellen EigenbauQuellenLesen() {
  FMStart& start = fensterliste().holen<FMStart>();
  EigenbauQuellen u;
  u.vp = &start.VSPrinter1;
  u.RTF = eigenbauModellOhneLaden().RTF;
  u.RTFText = fensterliste().geladen<frmEigenbau>() ? &fensterliste().holen<frmEigenbau>().RTFTextKoerper()
                                                    : &zustand().rtfText;
  u.SchildBild = start.SchildBild;
  u.SchildTamselBild = start.SchildTamselBild;
  u.umfeld = SchildumfeldLesen();
  u.firmenlogo = TextErsetzen(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FIRMENLOGO")),
                              QStringLiteral("@"), QStringLiteral("\\"));
  return u;
}

Zeichenergebnis EigenbauVorschauZeichnen(kesto::activex::VSPrinter& vp) {
  EigenbauModell& m = eigenbauModell();
  EigenbauQuellen q = EigenbauQuellenLesen();
  q.vp = &vp;
  return EigenbauModellZeichnen(m, q);
}

bool BlattAnzeigen(const EigenbauModell& m, kesto::activex::VSPrinter& vp) {
  const qsizetype i = m.ArtNr.List.indexOf(m.ArtNr.Text);
  if (i < 0) return false;
  if (vp.PageCount() >= i + 1) vp.setPreviewPage(static_cast<int>(i) + 1);
  return true;
}

void BlattAnzeigen() {
  FMStart& start = fensterliste().holen<FMStart>();
  if (BlattAnzeigen(eigenbauModell(), start.VSPrinter1)) start.VPNav->Synchronize();
}

bool EigenbauPreiseFreigeben() {
  const EigenbauModell& m = eigenbauModell();
  Preispruefung pruefung;
  for (qsizetype i = 0; i < m.ArtNr.List.size(); ++i)
    for (const QString& preis : EigenbauGedrucktePreise(m, i)) pruefung.pruefen(m.ArtNr.List[i], preis);
  // An article with several such prices is named once.
  pruefung.ohnePreis.removeDuplicates();
  pruefung.negativ.removeDuplicates();
  return PreiseFreigeben(pruefung, QStringLiteral("Eigenbauplakat"));
}

void EigenbauEintragen() {
  SchildartDienste dienste;
  dienste.editorZeigen = [] { frmEigenbauZeigen(); };
  dienste.zeichnen = [](kesto::activex::VSPrinter& vp) { return EigenbauVorschauZeichnen(vp); };
  dienste.blattAnzeigen = [] { BlattAnzeigen(); };
  dienste.druckFreigabe = [] { return EigenbauPreiseFreigeben(); };
  // Each article is a page of its own: the print asks which of them.
  dienste.druckzeilen = [] { return EigenbauDruckartikelWaehlen(); };
  dienste.textkoerperZeigen = true;
  dienste.eingabeUebernehmen = [] {
    return !fensterliste().geladen<frmEigenbau>() || fensterliste().holen<frmEigenbau>().EingabeUebernehmen();
  };
  SchildartEintragen(QStringLiteral("EIGENBAU"), dienste);
  Schildfenster fenster;
  fenster.ArtNr = [] { return eigenbauModell().ArtNr.List; };
  fenster.artikelZeigen = [](const QString& nr) {
    // As Enter in the article box: the article left keeps what the fields show.
    EigenbauModell& m = eigenbauModell();
    const bool offen = fensterliste().geladen<frmEigenbau>();
    if (!(offen ? fensterliste().holen<frmEigenbau>().artikelVerlassen() : m.ArtikelSichern())) return;
    m.ArtNr.Text = nr;
    m.lesen(m.SpeicherName.Text, nr, true);
    if (fensterliste().geladen<frmEigenbau>()) fensterliste().holen<frmEigenbau>().Anzeigen();
  };
  SchildfensterEintragen(QStringLiteral("EIGENBAU"), fenster);
}

}  // namespace vovida
