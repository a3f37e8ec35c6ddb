// Generated sequences of what a person does in the slip editor, checked against a model of
// what its boxes show: numbers typed (good, refused, unknown, EAN, several in a row) with
// Enter or left standing, German descriptions of any length, Abbrechen, the close box and the
// editor shown again, Datei > Login as each demo user at either branch, a number scanned while
// a message box is open, the server stopped or killed between two actions, Druck and Ctrl+P.
// After every step the preview, once its countdown has run, shows the model's descriptions;
// after every Druck the PDF,
// read back, holds every word of them, or a German message was shown and no PDF came.
#include "MainWindowFixture.h"
#include "UserInput.h"

#include "ActionSequences.h"
#include "AnmeldenSchritt.h"
#include "GermanText.h"
#include "MeldungOffen.h"
#include "PdfText.h"
#include "PrintCheck.h"
#include "SignCheck.h"

#include <vovida/ausfolgeschein/AusfolgescheinEditor.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/ausfolgeschein/frmAusfolgeschein.h>
#include "Serverausfall.h"

#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>
#include <rapidcheck.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <unistd.h>

#include <activex/Page.h>
#include <registry/Settings.h>

namespace vovida::test {
namespace scheinmodell {

struct Modell {
  QString artNr;                       // the article the slip shows; "" for none
  QString bez1, bez2;                  // what the description boxes show
  std::optional<QString> nummerOffen;  // typed in the number box, not taken
};

struct Editor {
  FMStart* start = nullptr;
  RecordingPrinter* drucker = nullptr;
  kesto::services::ScriptedMessageBox* boxen = nullptr;
  std::filesystem::path pdf;
  std::function<void(const DemoUser&, const char*)> anmelden;  // Datei > Login
  frmAusfolgeschein& f() const { return FormHolen<frmAusfolgeschein>(); }
  // The number of boxes shown so far; the texts from `ab` on go to the log.
  std::size_t meldungen(std::size_t ab = SIZE_MAX) const {
    const auto alle = boxen->shown();
    for (std::size_t i = ab; i < alle.size(); ++i) RC_LOG() << "Meldung: " << alle[i].text << "\n";
    return alle.size();
  }
};

using Befehl = rc::state::Command<Modell, Editor>;

// The article an entry reads, as the number box takes it: a known article's six digits or its
// in-house EAN. Known from the demo data, so that the model asks the server nothing it would
// answer with a message.
std::optional<Artikeldaten> artikelZu(const QString& eingabe) {
  QString nr = eingabe.trimmed();
  if (nr.size() == 13 && nr.startsWith(u"20")) nr = nr.mid(2, 6);
  if (nr != u"100001" && nr != u"100003") return std::nullopt;
  Artikeldaten a;
  ArtikelLesen(nr, Hauptwaehrung(), a);
  return a;
}

// Enter on a number; false when it was refused. The article the slip shows keeps what its
// boxes show; another one brings its own descriptions.
bool nummerNehmen(Modell& m, const QString& eingabe) {
  const std::optional<Artikeldaten> a = artikelZu(eingabe);
  if (!a) return false;
  const QString nr = eingabe.trimmed().size() == 13 ? eingabe.trimmed().mid(2, 6) : eingabe.trimmed();
  // The article shown, again: the boxes stay as they are.
  if (nr == m.artNr) return true;
  m.artNr = nr;
  m.bez1 = a->Bez1;
  m.bez2 = a->Bez2;
  return true;
}

// Types over the box's text; an empty text deletes it, as a person does with Del.
void ueberschreiben(QWidget& box, const QString& text) {
  replaceText(box, text);
  if (text.isEmpty()) pressKey(box, Qt::Key_Delete);
}

struct NummerTippen : Befehl {
  QString text =
      *rc::gen::element(QStringLiteral("100001"), QStringLiteral("100003"), QStringLiteral("100001"),
                        EANPruefziffer(QStringLiteral("201000030000"), false), QStringLiteral("999999"),
                        QStringLiteral("0100001"), QStringLiteral("12a45"), QString());
  bool enter = *rc::gen::arbitrary<bool>();
  void apply(Modell& m) const override {
    m.nummerOffen.reset();
    if (!enter)
      m.nummerOffen = text;
    else if (!text.trimmed().isEmpty())
      nummerNehmen(m, text);
  }
  void run(const Modell&, Editor& e) const override {
    const std::size_t n = e.meldungen();
    activate(e.f());
    ueberschreiben(*e.f().ArtNr, text);
    if (enter) pressKey(e.f(), Qt::Key_Return);
    const bool refused = enter && !text.trimmed().isEmpty() && !artikelZu(text);
    RC_ASSERT(e.meldungen(n) == n + (refused ? 1 : 0));
  }
  void show(std::ostream& os) const override {
    os << "Nummer \"" << text.toStdString() << "\"" << (enter ? " Enter" : "");
  }
};

// An unknown number raises a message box; while it is open the scanner sends a known number
// and Return, and the person closes the box with Return: the slip shows the scanned article.
struct ScanWaehrendMeldung : Befehl {
  QString scan = *rc::gen::element(QStringLiteral("100001"), QStringLiteral("100003"));
  void apply(Modell& m) const override {
    m.nummerOffen.reset();
    nummerNehmen(m, scan);
  }
  void run(const Modell&, Editor& e) const override {
    const std::size_t n = e.meldungen();
    activate(e.f());
    ueberschreiben(*e.f().ArtNr, QStringLiteral("999999"));
    scanWaehrendMeldung(scan.toStdString(), [&] { pressKey(e.f(), Qt::Key_Return); });
    RC_ASSERT(e.meldungen(n) == n);
    RC_ASSERT(e.f().ArtNr->text() == scan);
  }
  void show(std::ostream& os) const override {
    os << "Nummer 999999 Enter, Meldung offen, Scan " << scan.toStdString() << "⏎, Return";
  }
};

struct TextTippen : Befehl {
  bool erste = *rc::gen::arbitrary<bool>();
  QString text = QString::fromStdString(*kesto::test::germanText(*rc::gen::element(15, 40, 120)));
  bool enter = *rc::gen::arbitrary<bool>();
  void apply(Modell& m) const override { (erste ? m.bez1 : m.bez2) = text; }
  void run(const Modell&, Editor& e) const override {
    const std::size_t n = e.meldungen();
    activate(e.f());
    ueberschreiben(erste ? *e.f().Bez1 : *e.f().Bez2, text);
    if (enter) pressKey(e.f(), Qt::Key_Return);
    RC_ASSERT(e.meldungen() == n);
  }
  void show(std::ostream& os) const override {
    os << "Bezeichnung " << (erste ? 1 : 2) << " \"" << text.toStdString() << "\"" << (enter ? " Enter" : "");
  }
};

// Abbrechen closes the editor; the next one starts empty, as the slip does.
struct Abbrechen : Befehl {
  void apply(Modell& m) const override { m = Modell{}; }
  void run(const Modell&, Editor& e) const override {
    activate(e.f());
    test::click(*e.f().CancelButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RC_ASSERT(!fensterliste().geladen<frmAusfolgeschein>());
    // The bare editor's boxes hold their captions: emptied as a person empties them.
    activate(e.f());
    ueberschreiben(*e.f().Bez1, QString());
    ueberschreiben(*e.f().Bez2, QString());
  }
  void show(std::ostream& os) const override { os << "Abbrechen"; }
};

// The close box hides the editor as it is; shown again, it holds what it held.
struct Schliessfeld : Befehl {
  void apply(Modell&) const override {}
  void run(const Modell&, Editor& e) const override {
    const std::size_t n = e.meldungen();
    activate(e.f());
    e.f().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RC_ASSERT(!e.f().isVisible());
    activate(e.f());
    RC_ASSERT(e.meldungen(n) == n);
  }
  void show(std::ostream& os) const override { os << "Schließfeld, wieder zeigen"; }
};

using Anmelden = AnmeldenSchritt<Modell, Editor>;

bool zuLang(const Modell& m) { return m.bez1.size() > 30 || m.bez2.size() > 30; }

struct Drucken : Befehl {
  bool strgP = *rc::gen::arbitrary<bool>();
  void apply(Modell& m) const override {
    if (!m.nummerOffen) return;
    const QString getippt = *m.nummerOffen;
    m.nummerOffen.reset();
    if (getippt != m.artNr && !getippt.trimmed().isEmpty()) nummerNehmen(m, getippt);
  }
  void run(const Modell& m, Editor& e) const override {
    Modell nachher = m;
    bool refused = false;
    if (m.nummerOffen && *m.nummerOffen != m.artNr && !m.nummerOffen->trimmed().isEmpty())
      refused = !nummerNehmen(nachher, *m.nummerOffen);
    std::filesystem::remove(e.pdf);
    const std::size_t jobs = e.drucker->jobs.size();
    const std::size_t n = e.meldungen();
    activate(*e.start);
    if (strgP)
      pressKey(*e.start, Qt::Key_P, Qt::ControlModifier);
    else
      test::click(*e.start->Drucken);
    const std::size_t neu = e.meldungen(n) - n;
    const bool leer = nachher.artNr.isEmpty();
    if (refused || leer || (zuLang(nachher) && e.drucker->jobs.size() == jobs)) {
      RC_ASSERT(neu == 1u);
      RC_ASSERT(e.drucker->jobs.size() == jobs);
      RC_ASSERT(!std::filesystem::exists(e.pdf));
      const std::string text = e.boxen->shown().back().text;
      if (leer && !refused) RC_ASSERT(text == "Die Vorschau ist leer. Es gibt nichts zu drucken!");
      if (!leer && !refused) {
        // Every description too long is named at once.
        const std::pair<std::string, std::string> felder[] = {{"Bezeichnung 1", nachher.bez1.toStdString()},
                                                              {"Bezeichnung 2", nachher.bez2.toStdString()}};
        RC_ASSERT(kesto::test::namesFieldWithText(text, felder));
        // A line of 100 characters does not fit at any size the slip sets: named, each one.
        for (const auto& [name, inhalt] : felder)
          if (QString::fromStdString(inhalt).size() >= 100)
            RC_ASSERT(text.find("„" + name + "“") != std::string::npos);
      }
      RC_TAG("Druck: Meldung");
      return;
    }
    RC_TAG("Druck: PDF");
    RC_ASSERT(neu == 0u);
    RC_ASSERT(e.drucker->jobs.size() == jobs + 1);
    const std::vector<std::string> seiten = kesto::test::pdfPageTexts(e.pdf.string());
    RC_ASSERT(seiten.size() == 1u);
    const std::vector<std::string> texte{nachher.bez1.toStdString(), nachher.bez2.toStdString()};
    RC_ASSERT(kesto::test::missingTexts(seiten[0], texte) == std::vector<std::string>{});
  }
  void show(std::ostream& os) const override { os << (strgP ? "Strg+P" : "Druck"); }
};

class AusfolgescheinModell : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    logIn("AUSFOLGESCHEIN");
    AusfolgescheinEinrichten();
    pdf = std::filesystem::temp_directory_path() / ("vovida-schein-" + std::to_string(::getpid()) + ".pdf");
    kesto::registry::SaveSetting("Vovida", "Drucker", "PRTPLA4N", "PDF:" + pdf.string());
    start().VSPrinter1.setPrinterName("PDF:" + pdf.string());
    printer->printForReal = true;
  }
  void TearDown() override {
    std::filesystem::remove(pdf);
    MainWindowTest::TearDown();
  }
  Editor frisch() {
    if (fensterliste().geladen<frmAusfolgeschein>()) fensterliste().entladen<frmAusfolgeschein>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Editor e{&start(), printer.get(), boxes.get(), pdf,
             [this](const DemoUser& b, const char* filiale) { changeUser(b.login, b.password, filiale); }};
    Abbrechen{}.run(Modell{}, e);
    return e;
  }
  // The preview, once its countdown has run (nothing forced), shows the model's
  // descriptions, or says on the sheet which one is too long. What differs, "" when nothing.
  std::string vorschauFehler(const Modell& m) {
    const std::size_t n = boxes->shown().size();
    advanceTime(std::chrono::milliseconds(500));
    if (boxes->shown().size() != n) return "Meldung: " + boxes->shown().back().text;
    std::string texte, gezeigt;
    for (const auto& seite : start().VSPrinter1.pages()) {
      for (const auto* t : kesto::test::opsOf<kesto::activex::TextBoxOp>(seite.ops)) texte += t->text + '\n';
      gezeigt += kesto::test::shownText(seite.ops);
    }
    if (gezeigt.starts_with("Fehler beim Zeichnen der Vorschau")) return zuLang(m) ? "" : gezeigt;
    if (m.artNr.isEmpty()) return "";
    std::string fehler;
    for (const std::string& fehlt : kesto::test::missingTexts(
             texte, std::vector<std::string>{m.bez1.toStdString(), m.bez2.toStdString()}))
      fehler += "fehlt: " + fehlt + "\n";
    return fehler.empty() ? "" : fehler + "Vorschau:\n" + gezeigt;
  }
  std::filesystem::path pdf;
};

// Sequences a case: with the server failing in them and the preview drawn after every step,
// four keep the entry to its time on a sanitized build.
constexpr int kFolgen = 4;

TEST_F(AusfolgescheinModell, WhatTheBoxesShowIsWhatThePreviewShowsAndWhatPrints) {
  EXPECT_TRUE(rc::check([&] {
    kesto::test::checkActionSequences<Modell, NummerTippen, TextTippen, Abbrechen, Schliessfeld, Anmelden,
                                      Drucken, ScanWaehrendMeldung, ServerFaellt<Modell, Editor>>(
        [&](Modell&) { return frisch(); }, [&](const Modell& m) { RC_ASSERT(vorschauFehler(m) == ""); },
        kFolgen);
  }));
}

// Descriptions typed for the article the slip shows, then the same article scanned again, by
// its number and by its EAN, with Enter and left standing for Druck: the descriptions stay,
// in the preview and in the PDF.
TEST_F(AusfolgescheinModell, TheArticleShownScannedAgainKeepsItsTypedDescriptions) {
  Editor e = frisch();
  frmAusfolgeschein& f = e.f();
  activate(f);
  replaceText(*f.ArtNr, QStringLiteral("100001"));
  pressKey(f, Qt::Key_Return);
  replaceText(*f.Bez1, QStringLiteral("Zement AKTION"));
  replaceText(*f.Bez2, QStringLiteral("Nur diese Woche"));
  for (const QString& scan :
       {QStringLiteral("100001"), EANPruefziffer(QStringLiteral("201000010000"), false)}) {
    SCOPED_TRACE(scan.toStdString());
    activate(f);
    replaceText(*f.ArtNr, scan);
    pressKey(f, Qt::Key_Return);
    EXPECT_EQ(f.ArtNr->text().toStdString(), "100001");
    EXPECT_EQ(f.Bez1->text().toStdString(), "Zement AKTION");
    EXPECT_EQ(f.Bez2->text().toStdString(), "Nur diese Woche");
  }
  activate(f);
  replaceText(*f.ArtNr, EANPruefziffer(QStringLiteral("201000010000"), false));
  Modell m{QStringLiteral("100001"), QStringLiteral("Zement AKTION"), QStringLiteral("Nur diese Woche"), {}};
  EXPECT_EQ(vorschauFehler(m), "");
  activate(start());
  test::click(*start().Drucken);
  EXPECT_THAT(boxTexts(), ::testing::IsEmpty());
  const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string());
  ASSERT_EQ(seiten.size(), 1u);
  EXPECT_EQ(
      kesto::test::missingTexts(seiten[0], std::vector<std::string>{"Zement AKTION", "Nur diese Woche"}),
      std::vector<std::string>{})
      << seiten[0];
}

}  // namespace scheinmodell
}  // namespace vovida::test
