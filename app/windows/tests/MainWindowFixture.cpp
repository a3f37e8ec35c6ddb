#include "MainWindowFixture.h"

#include <vovida/windows/FMPass.h>
#include <vovida/windows/FMServer.h>
#include <vovida/windows/Fensterliste.h>
#include "UserInput.h"
#include <vovida/windows/Schildarten.h>
#include <vovida/windows/Schildfenster.h>

#include <registry/Settings.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace vovida::test {

namespace {

// Collects the texts of text and text-box ops in draw order; pages with the same list and op count
// count as the same page.
std::vector<std::string> texte(const kesto::activex::Page& seite) {
  std::vector<std::string> t;
  for (const kesto::activex::DrawOp& op : seite.ops) {
    if (const auto* text = std::get_if<kesto::activex::TextOp>(&op)) t.push_back(text->text);
    if (const auto* box = std::get_if<kesto::activex::TextBoxOp>(&op)) t.push_back(box->text);
  }
  return t;
}

}  // namespace

void RecordingPrinter::print(std::span<const kesto::activex::Page> seiten, const std::string& name) {
  std::vector<int> nummern;
  const auto vorschau = preview_.pages();
  for (const kesto::activex::Page& seite : seiten) {
    const auto gleich = std::find_if(vorschau.begin(), vorschau.end(), [&](const kesto::activex::Page& p) {
      return p.ops.size() == seite.ops.size() && texte(p) == texte(seite);
    });
    // The first matching preview page gives 1, the second 2; no match gives 0.
    nummern.push_back(gleich == vorschau.end() ? 0 : static_cast<int>(gleich - vorschau.begin()) + 1);
    printed.push_back(seite);
  }
  jobs.push_back(nummern);
  // Pages reach Qt only when printForReal is set.
  if (printForReal) QtPrintPort::print(seiten, name);
}

// Counts each dialog request and answers with dialogAnswer instead of showing a dialog.
bool RecordingPrinter::runDialog(QPrinter&) {
  ++dialogs;
  return dialogAnswer;
}

void MainWindowTest::SetUp() {
  WindowTest::SetUp();
  SchildfensterLeeren();
}

void MainWindowTest::TearDown() {
  // The port is reset to null before the printer object goes away, and only when FMStart is
  // loaded.
  if (fensterliste().geladen<FMStart>()) start().VSPrinter1.setPrintPort(nullptr);
  SchildfensterLeeren();
  WindowTest::TearDown();
}

FMStart& MainWindowTest::start() { return fensterliste().holen<FMStart>(); }

void MainWindowTest::registerSignKind(const QString& code, const QStringList& artikel) {
  lists_[code] = artikel;
  SchildartDienste dienste;
  // Reads lists_[code] at draw time, so a later registration of the same code changes what this
  // kind draws; three articles give three pages, each call counted in timesDrawn.
  dienste.zeichnen = [this, code](kesto::activex::VSPrinter& p) {
    ++timesDrawn;
    p.StartDoc();
    for (qsizetype i = 0; i < lists_[code].size(); ++i) {
      if (i > 0) p.NewPage();
      p.Text(lists_[code][i].toStdString());
    }
    p.EndDoc();
    return Zeichenergebnis{};
  };
  // What sets the real kinds apart: the posters print their queue together, the free
  // design asks for the rows to print and shows its text body.
  if (code.startsWith(u'A') && code.size() == 3)
    dienste.sammeldruck = [this, code] { return lists_[code].size() > 1; };
  if (code == u"EIGENBAU") {
    dienste.druckzeilen = [this]() -> std::optional<std::vector<bool>> {
      // Without a choice set, an empty row vector is returned, not nullopt.
      if (druckauswahl) return druckauswahl();
      return std::vector<bool>{};
    };
    dienste.textkoerperZeigen = true;
  }
  SchildartEintragen(code, dienste);
  Schildfenster fenster;
  fenster.ArtNr = [this, code] { return lists_[code]; };
  fenster.artikelZeigen = [this](const QString& nr) { shownArticles.push_back(nr); };
  SchildfensterEintragen(code, fenster);
}

void MainWindowTest::logIn(const char* startKind) {
  startServer();
  kesto::registry::SaveSetting("Vovida", "Einstellungen", "Plakatart", startKind);
  scriptLogin(QStringLiteral("DEMO"), QStringLiteral("demo"));
  start().Form_Load();
  // Made after Form_Load, with the start window's VSPrinter1 as the preview its jobs are matched
  // against.
  printer = std::make_unique<RecordingPrinter>(start().VSPrinter1);
  start().VSPrinter1.setPrintPort(printer.get());
}

void MainWindowTest::changeUser(const char* user, const char* password, const char* branch) {
  activate(start());
  auto* login = start().findChild<QAction*>(QStringLiteral("mLogin"));
  ASSERT_NE(login, nullptr);
  login->trigger();
  FMPass& pass = fensterliste().holen<FMPass>();
  ASSERT_TRUE(pass.isVisible());
  // The branch goes into the server window's field before the login is saved.
  if (branch) fensterliste().holen<FMServer>().BFIL->setText(QString::fromLatin1(branch));
  replaceText(*pass.BUSER, QString::fromLatin1(user));
  replaceText(*pass.BPASSWORT, QString::fromLatin1(password));
  click(*pass.BUSpeich);
  // The login window must have closed; on failure the recorded box texts are printed.
  ASSERT_FALSE(pass.isVisible()) << ::testing::PrintToString(boxTexts());
}

}  // namespace vovida::test
