// Generated sequences of what a person does in the tile editor, checked against a model of
// its record: numbers typed (good, refused, unknown, EAN) with Enter or left standing, prices
// typed (good, refused, negative, zero, empty) with Enter or left standing, German alias
// texts, a sub-article's alias and price typed and left unsaved for another main article and
// back, another article chosen in the number list, Speichern, sign-type switches, Datei >
// Login as each demo user at either branch, the editor closed (Abbrechen or its close box)
// and opened again, a number scanned while a message box is open, the server stopped or
// killed between two actions, Druck and Ctrl+P answered either way. After every step the
// preview, once its countdown has run, shows the model's article, alias, prices and creator;
// after every Druck the PDF, read back, holds them, or a German message was shown and no PDF
// came.
#include "TileEditorFixture.h"

#include "ActionSequences.h"
#include "AnmeldenSchritt.h"
#include "GermanText.h"
#include "MeldungOffen.h"
#include "PdfText.h"
#include "PrintCheck.h"
#include "SignCheck.h"

#include <vovida/windows/AOBStandard.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/text/NumberText.h>
#include <vovida/windows/PlakatGlobal.h>
#include "Serverausfall.h"

#include <QAction>
#include <QPushButton>

#include <gmock/gmock.h>
#include <rapidcheck.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <unistd.h>

#include <registry/Settings.h>

namespace vovida::test {
namespace fliesenmodell {

// The record as the boxes should show it, and what is typed and not yet taken.
struct Modell {
  QString typ = kWandfliese;
  QString artNr;                       // the article of the records; "" for none
  std::optional<double> preis = 0;     // the main price taken; nullopt: empty
  std::optional<QString> nummerOffen;  // typed in the number box, not taken
  std::optional<QString> preisOffen;   // typed in the price box, which still has the focus
  std::optional<QString> alias;        // typed and shown; nullopt: as the server gave it
  // The first sub-article's alias and price typed (with Enter, not saved); nullopt: as loaded.
  std::optional<QString> unterAlias, unterPreis;
  std::map<QString, std::set<QString>> gespeichert;  // per type, the articles kept by Speichern
  QStringList liste;  // the number list: the type's saved articles and those taken since
  // Per type and number, what the boxes of a main article left for another showed.
  struct Stand {
    std::optional<double> preis;
    std::optional<QString> alias, unterAlias, unterPreis;
  };
  std::map<std::pair<QString, QString>, Stand> verlassen;
  QString benutzer;  // the name of the user logged in
};

// The main article with sub-articles (200101 first).
const QString kMitUnterartikeln = QStringLiteral("200017");

// What the editor answers, fixed by the demo server.
struct Artikelkatalog {
  static std::optional<double> preisVon(const QString& nr) {
    Artikeldaten a;
    ArtikelLesen(nr, Hauptwaehrung(), a);
    if (a.Status != Artikelstatus::Ok) return std::nullopt;
    return zahlAusText(QString(a.Verkaufspreis).replace(u'.', u','));
  }
};

// The number an entry stands for, when it is one the editor takes: a known article's six
// digits, or its in-house EAN. Known from the demo data, so that the model asks the server
// nothing it would answer with a message.
std::optional<QString> artikelZu(const QString& eingabe) {
  QString nr = eingabe.trimmed();
  if (nr.size() == 13 && nr.startsWith(u"20")) nr = nr.mid(2, 6);
  static const QStringList bekannt{QStringLiteral("200001"), QStringLiteral("200002"),
                                   QStringLiteral("200004"), kMitUnterartikeln};
  if (!bekannt.contains(nr)) return std::nullopt;
  return nr;
}

// A price text as the box takes it; nullopt when it is refused.
std::optional<std::optional<double>> preisZu(const QString& eingabe) {
  if (eingabe.trimmed().isEmpty()) return std::optional<double>{};
  if (!istPreis(eingabe)) return std::nullopt;
  const std::optional<double> wert = zahlAusText(QString(eingabe).remove(u'.'));
  if (!wert || std::abs(*wert) > 99999999.99) return std::nullopt;
  return std::optional<double>{*wert};
}

struct Editor {
  frmFliesenSchild* f = nullptr;
  MainWindowTest* test = nullptr;
  FMStart* start = nullptr;
  RecordingPrinter* drucker = nullptr;
  kesto::services::ScriptedMessageBox* boxen = nullptr;
  std::filesystem::path pdf;
  std::function<void(const DemoUser&, const char*)> anmelden;  // Datei > Login
  // The number of boxes shown so far; the texts from `ab` on go to the log. The note that
  // 200017 has more sub-articles than a sign shows comes with each read of it, and is not
  // counted.
  std::size_t meldungen(std::size_t ab = SIZE_MAX) const {
    const auto alle = boxen->shown();
    std::size_t n = 0;
    for (std::size_t i = 0; i < alle.size(); ++i) {
      if (i >= ab) RC_LOG() << "Meldung: " << alle[i].text << "\n";
      if (alle[i].text.find("Zusatzartikel; ein Fliesenschild zeigt höchstens") == std::string::npos) ++n;
    }
    return n;
  }
};

using Befehl = rc::state::Command<Modell, Editor>;

// A price refused on leaving its box keeps the focus there, so that the next keys go into it:
// what a person clicking elsewhere then meets is the price box's own behaviour, not this
// model's. Those steps wait until the price typed is one the box takes, or Druck.
void preisboxVerlaesslich(const Modell& m) {
  // Decided first: the macro's captured || would not stop at the first operand.
  const bool verlaesslich = !m.preisOffen || preisZu(*m.preisOffen).has_value();
  RC_PRE(verlaesslich);
}

// Leaving the price box takes what is typed there, as Enter does; true when it was refused.
bool preisboxVerlassen(Modell& m) {
  if (!m.preisOffen) return false;
  const auto p = preisZu(*m.preisOffen);
  m.preisOffen.reset();
  if (!p) return true;
  m.preis = *p;
  return false;
}

// Enter on a number (or its take-over before a print); false when it was refused. The
// article left keeps what its boxes show, a typed price taken as Druck takes it (refused:
// the article stays); one left before comes back as it was left.
bool nummerNehmen(Modell& m, const QString& eingabe) {
  const std::optional<QString> nr = artikelZu(eingabe);
  if (!nr) return false;
  if (!m.artNr.isEmpty()) {
    if (preisboxVerlassen(m)) return false;
    m.verlassen[{m.typ, m.artNr}] = {m.preis, m.alias, m.unterAlias, m.unterPreis};
  }
  m.artNr = *nr;
  if (!m.liste.contains(*nr)) m.liste << *nr;
  if (const auto it = m.verlassen.find({m.typ, *nr}); it != m.verlassen.end()) {
    const Modell::Stand& s = it->second;
    std::tie(m.preis, m.alias, m.unterAlias, m.unterPreis) =
        std::tie(s.preis, s.alias, s.unterAlias, s.unterPreis);
  } else {
    m.preis = Artikelkatalog::preisVon(*nr);
    m.alias.reset();
    m.unterAlias.reset();
    m.unterPreis.reset();
  }
  m.preisOffen.reset();  // the loaded price writes over the box
  return true;
}

QString nummerErzeugen() {
  return *rc::gen::element(QStringLiteral("200001"), QStringLiteral("200002"), QStringLiteral("200004"),
                           kMitUnterartikeln, kMitUnterartikeln,
                           EANPruefziffer(QStringLiteral("202000040000"), false), QStringLiteral("999999"),
                           QStringLiteral("12a45"), QStringLiteral("1000510"), QString());
}

QString preisErzeugen() {
  return *rc::gen::element(QStringLiteral("12,50"), QStringLiteral("1.234,50"), QStringLiteral("abc"),
                           QStringLiteral("12,345"), QStringLiteral("-5"), QStringLiteral("0"), QString());
}

// Types over the box's text; an empty text deletes it, as a person does with Del.
void ueberschreiben(QWidget& box, const QString& text) {
  replaceText(box, text);
  if (text.isEmpty()) pressKey(box, Qt::Key_Delete);
}

void zeigeHauptartikel(frmFliesenSchild& f) {
  activate(f);
  test::click(*f.TabStrip1, f.TabStrip1->tabRect(1).center());
}

struct NummerTippen : Befehl {
  void checkPreconditions(const Modell& m) const override { preisboxVerlaesslich(m); }
  QString text = nummerErzeugen();
  bool enter = *rc::gen::arbitrary<bool>();
  void apply(Modell& m) const override {
    preisboxVerlassen(m);
    m.nummerOffen.reset();
    if (!enter)
      m.nummerOffen = text;
    else if (!text.trimmed().isEmpty())
      nummerNehmen(m, text);
  }
  void run(const Modell& m, Editor& e) const override {
    Modell vorher = m;
    const bool preisRefused = preisboxVerlassen(vorher);
    const std::size_t n = e.meldungen();
    zeigeHauptartikel(*e.f);
    ueberschreiben(*e.f->ArtNr->lineEdit(), text);
    if (enter) pressKey(*e.f, Qt::Key_Return);
    const bool refused = enter && !text.trimmed().isEmpty() && !artikelZu(text);
    RC_ASSERT(e.meldungen(n) == n + (refused ? 1 : 0) + (preisRefused ? 1 : 0));
  }
  void show(std::ostream& os) const override {
    os << "Nummer \"" << text.toStdString() << "\"" << (enter ? " Enter" : "");
  }
};

struct PreisTippen : Befehl {
  QString text = preisErzeugen();
  bool enter = *rc::gen::arbitrary<bool>();
  void apply(Modell& m) const override {
    // Typing over the box's text keeps the focus in it: nothing is taken on the way.
    m.preisOffen = text;
    if (enter) preisboxVerlassen(m);
  }
  void run(const Modell&, Editor& e) const override {
    const std::size_t n = e.meldungen();
    zeigeHauptartikel(*e.f);
    ueberschreiben(*e.f->PreisEUR, text);
    if (enter) pressKey(*e.f, Qt::Key_Return);
    const bool refused = enter && !preisZu(text);
    RC_ASSERT(e.meldungen(n) == n + (refused ? 1 : 0));
  }
  void show(std::ostream& os) const override {
    os << "Preis \"" << text.toStdString() << "\"" << (enter ? " Enter" : "");
  }
};

struct AliasTippen : Befehl {
  void checkPreconditions(const Modell& m) const override { preisboxVerlaesslich(m); }
  QString text = QString::fromStdString(*kesto::test::germanText(*rc::gen::element(12, 60)));
  void apply(Modell& m) const override {
    preisboxVerlassen(m);
    m.alias = text;
  }
  void run(const Modell& m, Editor& e) const override {
    Modell vorher = m;
    const bool preisRefused = preisboxVerlassen(vorher);
    const std::size_t n = e.meldungen();
    zeigeHauptartikel(*e.f);
    ueberschreiben(*e.f->Alias, text);
    pressKey(*e.f, Qt::Key_Return);
    RC_ASSERT(e.meldungen(n) == n + (preisRefused ? 1 : 0));
  }
  void show(std::ostream& os) const override { os << "Alias \"" << text.toStdString() << "\" Enter"; }
};

struct Speichern : Befehl {
  void checkPreconditions(const Modell& m) const override { preisboxVerlaesslich(m); }
  void apply(Modell& m) const override {
    preisboxVerlassen(m);
    if (m.nummerOffen) {
      const QString getippt = *m.nummerOffen;
      m.nummerOffen.reset();
      if (getippt != m.artNr && !getippt.trimmed().isEmpty() && !nummerNehmen(m, getippt)) return;
    }
    if (!m.artNr.isEmpty()) m.gespeichert[m.typ].insert(m.artNr);
  }
  void run(const Modell& m, Editor& e) const override {
    Modell nachher = m;
    const bool preisRefused = preisboxVerlassen(nachher);
    const bool nummerRefused = m.nummerOffen && *m.nummerOffen != m.artNr &&
                               !m.nummerOffen->trimmed().isEmpty() && !artikelZu(*m.nummerOffen);
    const std::size_t n = e.meldungen();
    activate(*e.f);
    test::click(*e.f->Uebernehmen);
    RC_ASSERT(e.meldungen(n) == n + (preisRefused ? 1 : 0) + (nummerRefused ? 1 : 0));
  }
  void show(std::ostream& os) const override { os << "Speichern"; }
};

// A type chosen: the boxes emptied, the type's first saved article taken.
void typBeginnen(Modell& m, const QString& typ) {
  m.typ = typ;
  m.nummerOffen.reset();
  m.preisOffen.reset();
  m.alias.reset();
  m.unterAlias.reset();
  m.unterPreis.reset();
  m.artNr.clear();
  m.preis = 0;
  m.liste = QStringList(m.gespeichert[m.typ].begin(), m.gespeichert[m.typ].end());
  if (const auto& liste = m.gespeichert[m.typ]; !liste.empty()) nummerNehmen(m, *liste.begin());
}

// The main article with sub-articles taken (typed with Enter, unless it is the one shown),
// and its first sub-article's alias and price typed on their page, the price with Enter,
// nothing saved: another main article and back must show them again.
struct UnterzeileTippen : Befehl {
  QString alias = QString::fromStdString(*kesto::test::germanText(*rc::gen::element(8, 16)));
  QString preis = *rc::gen::element(QStringLiteral("1,99"), QStringLiteral("3,45"), QStringLiteral("12,50"));
  void checkPreconditions(const Modell& m) const override { preisboxVerlaesslich(m); }
  void apply(Modell& m) const override {
    preisboxVerlassen(m);
    if (m.artNr != kMitUnterartikeln) {
      m.nummerOffen.reset();
      nummerNehmen(m, kMitUnterartikeln);
    }
    m.unterAlias = alias;
    m.unterPreis = preis;
  }
  void run(const Modell& m, Editor& e) const override {
    const std::size_t n = e.meldungen();
    if (m.artNr != kMitUnterartikeln) {
      zeigeHauptartikel(*e.f);
      ueberschreiben(*e.f->ArtNr->lineEdit(), kMitUnterartikeln);
      pressKey(*e.f, Qt::Key_Return);
    }
    activate(*e.f);
    test::click(*e.f->TabStrip1, e.f->TabStrip1->tabRect(2).center());
    RC_ASSERT(e.f->subArtikelNummer->currentText() == QStringLiteral("200101"));
    ueberschreiben(*e.f->DAlias, alias);
    ueberschreiben(*e.f->DPreisEUR, preis);
    pressKey(*e.f, Qt::Key_Return);
    RC_ASSERT(e.meldungen(n) == n);
  }
  void show(std::ostream& os) const override {
    os << "200017, Unterartikel Alias \"" << alias.toStdString() << "\", Preis " << preis.toStdString()
       << " Enter";
  }
};

// The number box taken over by an article chosen or scanned: the price box left first.
void nummerboxUebernehmen(Modell& m, const QString& nr) {
  preisboxVerlassen(m);
  m.nummerOffen.reset();
  nummerNehmen(m, nr);
}

// Another article chosen in the number list, what the boxes show not saved: the article
// left keeps it, and one left before comes back as it was left.
struct AusDerListe : Befehl {
  QString nr = *rc::gen::element(QStringLiteral("200001"), QStringLiteral("200002"), QStringLiteral("200004"),
                                 kMitUnterartikeln);
  void checkPreconditions(const Modell& m) const override {
    preisboxVerlaesslich(m);
    RC_PRE(m.liste.contains(nr) && nr != m.artNr);
  }
  void apply(Modell& m) const override { nummerboxUebernehmen(m, nr); }
  void run(const Modell&, Editor& e) const override {
    const std::size_t n = e.meldungen();
    zeigeHauptartikel(*e.f);
    chooseItem(*e.f->ArtNr, nr);
    RC_ASSERT(e.meldungen(n) == n);
    RC_ASSERT(e.f->ArtNr->currentText() == nr);
  }
  void show(std::ostream& os) const override { os << "Aus der Liste " << nr.toStdString(); }
};

// An unknown number raises the box "Fehler"; while it is open the scanner sends a known
// number and Return, and the person closes the box with Return: the scanned number is taken
// after the box, as Enter on it.
struct ScanWaehrendMeldung : Befehl {
  QString scan = *rc::gen::element(QStringLiteral("200001"), QStringLiteral("200004"), kMitUnterartikeln);
  void checkPreconditions(const Modell& m) const override { preisboxVerlaesslich(m); }
  void apply(Modell& m) const override { nummerboxUebernehmen(m, scan); }
  void run(const Modell&, Editor& e) const override {
    const std::size_t n = e.meldungen();
    zeigeHauptartikel(*e.f);
    ueberschreiben(*e.f->ArtNr->lineEdit(), QStringLiteral("999999"));
    scanWaehrendMeldung(scan.toStdString(), [&] { pressKey(*e.f, Qt::Key_Return); });
    RC_ASSERT(e.meldungen(n) == n);
    RC_ASSERT(e.f->ArtNr->currentText() == scan);
  }
  void show(std::ostream& os) const override {
    os << "Nummer 999999 Enter, Meldung offen, Scan " << scan.toStdString() << "⏎, Return";
  }
};

// Datei > Login: the editor stays as it is, the creator follows; not with a price typed.
struct Anmelden : AnmeldenSchritt<Modell, Editor> {
  void checkPreconditions(const Modell& m) const override { RC_PRE(!m.preisOffen); }
};

// The editor closed and opened again. Its close box only hides it, as it is; Abbrechen
// unloads it, keeping what its boxes showed under the article, and it opens again on the
// Wandfliese sign.
struct SchliessenOeffnen : Befehl {
  bool schliessfeld = *rc::gen::arbitrary<bool>();
  // A price typed stays in the hidden box; Abbrechen takes the focus, and the price with it.
  void checkPreconditions(const Modell& m) const override {
    if (schliessfeld)
      RC_PRE(!m.preisOffen);
    else
      preisboxVerlaesslich(m);
  }
  void apply(Modell& m) const override {
    if (schliessfeld) return;
    preisboxVerlassen(m);
    if (!m.artNr.isEmpty()) m.verlassen[{m.typ, m.artNr}] = {m.preis, m.alias, m.unterAlias, m.unterPreis};
    typBeginnen(m, kWandfliese);
  }
  void run(const Modell&, Editor& e) const override {
    const std::size_t n = e.meldungen();
    activate(*e.f);
    if (schliessfeld)
      e.f->close();
    else
      test::click(*e.f->ctPush1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RC_ASSERT(fensterliste().geladen<frmFliesenSchild>() == schliessfeld);
    e.f = &FormZeigen<frmFliesenSchild>(e.start);
    RC_ASSERT(e.meldungen(n) == n);
  }
  void show(std::ostream& os) const override {
    os << (schliessfeld ? "Schließfeld" : "Abbrechen") << ", wieder öffnen";
  }
};

struct TypWechseln : Befehl {
  int typ = *rc::gen::inRange(0, 2);
  void apply(Modell& m) const override {
    static const QString typen[] = {kWandfliese, kBodenfliese};
    typBeginnen(m, typen[typ]);
  }
  void run(const Modell&, Editor& e) const override {
    QAction* punkte[] = {e.f->mWandfliese, e.f->mBodenfliese};
    const std::size_t n = e.meldungen();
    punkte[typ]->trigger();
    RC_ASSERT(e.meldungen() == n);
  }
  void show(std::ostream& os) const override {
    os << "Schildauswahl " << (typ == 0 ? "Wandfliese" : "Bodenfliese");
  }
};

// The integer part of a price as the sign sets it: "1.234" of 1234,50.
std::string ganzeEuro(double preis) {
  return formatNumber(std::floor(std::abs(preis)), u"#,##0").toStdString();
}

struct Drucken : Befehl {
  bool strgP = *rc::gen::arbitrary<bool>();
  bool jaGewaehlt = *rc::gen::arbitrary<bool>();
  void apply(Modell& m) const override {
    if (m.nummerOffen) {
      const QString getippt = *m.nummerOffen;
      m.nummerOffen.reset();
      if (getippt != m.artNr && !getippt.trimmed().isEmpty() && !nummerNehmen(m, getippt)) return;
    }
    preisboxVerlassen(m);
  }
  void run(const Modell& m, Editor& e) const override {
    Modell nachher = m;
    bool refused = false;
    if (m.nummerOffen) {
      const QString getippt = *m.nummerOffen;
      nachher.nummerOffen.reset();
      refused = getippt != m.artNr && !getippt.trimmed().isEmpty() && !nummerNehmen(nachher, getippt);
    }
    if (!refused) refused = preisboxVerlassen(nachher);
    const bool leer = nachher.artNr.isEmpty();
    const bool langerAlias = nachher.alias && nachher.alias->size() > 20;
    // A long alias may stop the print before the question: then no answer may stay queued.
    const bool ja = jaGewaehlt && !langerAlias;
    const bool frage = !refused && !leer && (!nachher.preis || *nachher.preis <= 0);
    const bool druckt = !refused && !leer && (!frage || ja);

    std::filesystem::remove(e.pdf);
    const std::size_t jobs = e.drucker->jobs.size();
    const std::size_t n = e.meldungen();
    if (frage) e.boxen->answer(ja ? IDYES : IDNO);
    activate(*e.start);
    if (strgP)
      pressKey(*e.start, Qt::Key_P, Qt::ControlModifier);
    else
      test::click(*e.start->Drucken);
    const std::size_t neu = e.meldungen() - n;
    if (!druckt || (langerAlias && e.drucker->jobs.size() == jobs)) {
      // A German message says why, and no PDF came.
      RC_ASSERT(neu >= 1u);
      RC_ASSERT(e.drucker->jobs.size() == jobs);
      RC_ASSERT(!std::filesystem::exists(e.pdf));
      if (refused) RC_ASSERT(neu == 1u);
      if (leer && !refused)
        RC_ASSERT(e.boxen->shown().back().text == "Die Vorschau ist leer. Es gibt nichts zu drucken!");
      if (frage && !ja)
        RC_ASSERT(e.boxen->shown().back().text.find("Soll das Fliesenschild trotzdem") != std::string::npos);
      RC_TAG("Druck: Meldung");
      return;
    }
    RC_TAG("Druck: PDF");
    RC_ASSERT(e.drucker->jobs.size() == jobs + 1);
    RC_ASSERT(neu == (frage ? 1u : 0u));
    // Raw: the turned price label reads as one line.
    const std::vector<std::string> seiten = kesto::test::pdfPageTexts(e.pdf.string(), true);
    RC_ASSERT(seiten.size() == 1u);
    RC_LOG() << seiten[0] << "\n";
    RC_ASSERT(seiten[0].find(nachher.artNr.toStdString()) != std::string::npos);
    if (nachher.preis && *nachher.preis > 0)
      RC_ASSERT(seiten[0].find(ganzeEuro(*nachher.preis)) != std::string::npos);
    if (nachher.alias)
      RC_ASSERT(kesto::test::missingTexts(seiten[0], std::vector<std::string>{nachher.alias->toStdString()})
                    .empty());
    if (nachher.artNr == kMitUnterartikeln && nachher.unterAlias)
      RC_ASSERT(
          kesto::test::missingTexts(seiten[0], std::vector<std::string>{nachher.unterAlias->toStdString()})
              .empty());
    if (nachher.artNr == kMitUnterartikeln && nachher.unterPreis)
      RC_ASSERT(seiten[0].find(nachher.unterPreis->toStdString()) != std::string::npos);
    RC_ASSERT(kesto::test::missingTexts(
                  seiten[0], std::vector<std::string>{"Erstellt durch " + nachher.benutzer.toStdString()})
                  .empty());
  }
  void show(std::ostream& os) const override {
    os << (strgP ? "Strg+P" : "Druck") << (jaGewaehlt ? " (Ja)" : " (Nein)");
  }
};

class FliesenModell : public TileEditorTest {
 protected:
  void SetUp() override {
    TileEditorTest::SetUp();
    pdf = std::filesystem::temp_directory_path() / ("vovida-fliesen-" + std::to_string(::getpid()) + ".pdf");
    kesto::registry::SaveSetting("Vovida", "Drucker", "PRTFLSCH", "PDF:" + pdf.string());
    printer->printForReal = true;
  }
  void TearDown() override {
    std::filesystem::remove(pdf);
    TileEditorTest::TearDown();
  }
  // A fresh editor, no memory kept, the Wandfliese sign.
  Editor frisch(Modell& m) {
    if (fensterliste().geladen<frmFliesenSchild>()) fensterliste().entladen<frmFliesenSchild>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& typ : {kWandfliese, kBodenfliese})
      for (const QString& nr : FliesenArtikel(typ)) FliesenArtikelLoeschen(typ, nr);
    fliesendatenZuruecksetzen();
    FliesenEditorwerteVergessen();
    Editor e{&editor(),
             this,
             &start(),
             printer.get(),
             boxes.get(),
             pdf,
             [this](const DemoUser& b, const char* filiale) { changeUser(b.login, b.password, filiale); }};
    start().VSPrinter1.setPrinterName("PDF:" + pdf.string());
    m.benutzer = kestoapi().PersonalName;
    return e;
  }
  // The preview, once its countdown has run (nothing forced), shows the model's record.
  void vorschauPruefen(const Modell& m) {
    const std::size_t n = zaehlen();
    advanceTime(std::chrono::milliseconds(500));
    // The countdown asks nothing: a text too long is said on the sheet.
    RC_ASSERT(zaehlen() == n);
    std::string texte, gezeigt;
    for (const auto& seite : start().VSPrinter1.pages()) {
      for (const auto* t : opsOf<kesto::activex::TextBoxOp>(seite.ops)) texte += t->text + '\n';
      gezeigt += kesto::test::shownText(seite.ops);
    }
    RC_LOG() << "Vorschau:\n" << gezeigt << "\n";
    if (gezeigt.starts_with("Fehler beim Zeichnen der Vorschau")) {
      // Only a long alias may stop the preview, and the message names it.
      RC_ASSERT(m.alias.value_or(QString()).size() > 20);
      return;
    }
    // Without a number in its box there is no sign: the sheet is empty, as Druck says.
    if (editor().ArtNr->currentText().trimmed().isEmpty()) {
      RC_ASSERT(texte.empty());
    } else if (!m.artNr.isEmpty()) {
      std::vector<std::string> erwartet{m.artNr.toStdString(), "Erstellt durch " + m.benutzer.toStdString()};
      if (m.alias) erwartet.push_back(m.alias->toStdString());
      if (m.artNr == kMitUnterartikeln && m.unterAlias) erwartet.push_back(m.unterAlias->toStdString());
      RC_ASSERT(kesto::test::missingTexts(texte, erwartet) == std::vector<std::string>{});
      // The prices as the sheet sets them.
      if (m.preis && *m.preis > 0) RC_ASSERT(gezeigt.find(ganzeEuro(*m.preis)) != std::string::npos);
      if (m.artNr == kMitUnterartikeln && m.unterPreis)
        RC_ASSERT(gezeigt.find(m.unterPreis->toStdString()) != std::string::npos);
    }
    if (m.artNr == kMitUnterartikeln && m.unterPreis) RC_ASSERT(fliesendaten().unter(1, 5) == *m.unterPreis);
    // Empty and 0,00 print alike.
    const double preis = zahlAusText(ZahlFiltern(fliesendaten().haupt(10))).value_or(0);
    RC_ASSERT(std::abs(preis - m.preis.value_or(0)) < 0.005);
  }
  // The boxes shown so far, as the steps count them.
  std::size_t zaehlen() const {
    Editor e;
    e.boxen = boxes.get();
    return e.meldungen();
  }
  std::filesystem::path pdf;
};

// Sequences a case: with the server failing in them and the preview drawn after every step,
// four keep the entry to its time on a sanitized build.
constexpr int kFolgen = 4;

TEST_F(FliesenModell, WhatTheBoxesTakeIsWhatThePreviewShowsAndWhatPrints) {
  EXPECT_TRUE(rc::check([&] {
    kesto::test::checkActionSequences<Modell, NummerTippen, PreisTippen, AliasTippen, UnterzeileTippen,
                                      Speichern, TypWechseln, Anmelden, SchliessenOeffnen, Drucken,
                                      ScanWaehrendMeldung, AusDerListe, ServerFaellt<Modell, Editor>>(
        [&](Modell& m) { return frisch(m); }, [&](const Modell& m) { vorschauPruefen(m); }, kFolgen);
  }));
}

// A working day's moves around one main article: its sub-article's alias and price typed and
// not saved, another main article, another user (a name with an umlaut) at the other branch,
// the editor closed and opened again, the article typed again: the edits come back, and the
// preview and the PDF show them with the new user as the creator.
TEST_F(FliesenModell, SubArticleEditsOutlastAnotherArticleUserAndTheEditorClosed) {
  Modell m;
  Editor e = frisch(m);
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, kMitUnterartikeln);
  showTab(f, 3);
  ASSERT_EQ(f.subArtikelNummer->currentText(), QStringLiteral("200101"));
  replaceText(*f.DAlias, QStringLiteral("Weiß glänzend"));
  replaceText(*f.DPreisEUR, QStringLiteral("3,45"));
  enter(*f.ArtNr, QStringLiteral("200001"));
  changeUser("MUELLER", "anna", "1");
  activate(f);
  click(f.ctPush1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(fensterliste().geladen<frmFliesenSchild>());
  frmFliesenSchild& wieder = editor();
  enter(*wieder.ArtNr, kMitUnterartikeln);
  showTab(wieder, 3);
  EXPECT_EQ(wieder.DAlias->text(), QStringLiteral("Weiß glänzend"));
  EXPECT_EQ(wieder.DPreisEUR->text(), QStringLiteral("3,45"));
  EXPECT_EQ(fliesendaten().unter(1, 5), QStringLiteral("3,45"));

  start().Aktualisieren_Click();
  std::string texte;
  for (const auto& seite : start().VSPrinter1.pages())
    for (const auto* t : opsOf<kesto::activex::TextBoxOp>(seite.ops)) texte += t->text + '\n';
  const std::vector<std::string> erwartet{"Weiß glänzend", "Erstellt durch Müller Anna"};
  EXPECT_EQ(kesto::test::missingTexts(texte, erwartet), std::vector<std::string>{}) << texte;
  activate(start());
  test::click(*start().Drucken);
  const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string(), true);
  ASSERT_EQ(seiten.size(), 1u) << ::testing::PrintToString(boxTexts());
  EXPECT_EQ(kesto::test::missingTexts(seiten[0], erwartet), std::vector<std::string>{}) << seiten[0];
  EXPECT_NE(seiten[0].find("3,45"), std::string::npos) << seiten[0];
  EXPECT_NE(seiten[0].find("200017"), std::string::npos) << seiten[0];
}

}  // namespace fliesenmodell
}  // namespace vovida::test
