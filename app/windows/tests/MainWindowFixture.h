// A main window logged in against the demo server, with stand-in sign modules for the
// sign kinds the tests choose: each draws one page per article of its list, and a
// printer port that records the print jobs and answers the print dialog as told.
#pragma once

#include "WindowFixture.h"

#include <vovida/windows/FMStart.h>

#include <QStringList>

#include <activex/QtPrintPort.h>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace vovida::test {

class RecordingPrinter final : public kesto::activex::QtPrintPort {
 public:
  explicit RecordingPrinter(const kesto::activex::VSPrinter& vorschau) : preview_(vorschau) {}
  void print(std::span<const kesto::activex::Page> seiten, const std::string& printer) override;

  bool dialogAnswer = true;
  int dialogs = 0;
  bool printForReal = false;  // through Qt, e.g. into a PDF file
  // The preview's page numbers of each job; a printed page is known by its texts.
  std::vector<std::vector<int>> jobs;
  std::vector<kesto::activex::Page> printed;  // every page sent, in order

 protected:
  bool runDialog(QPrinter& printer) override;

 private:
  const kesto::activex::VSPrinter& preview_;
};

// Every active demo user: names with umlauts, ß and in capitals among them.
struct DemoUser {
  const char* login;
  const char* password;
  const char* name;
};
inline constexpr DemoUser kDemoUsers[] = {
    {"ADMIN", "admin", "Administrator"}, {"DEMO", "demo", "Demo Benutzer"},
    {"MAIER", "maier", "Maier Franz"},   {"MUELLER", "anna", "Müller Anna"},
    {"HUBER", "huber", "Huber Josef"},   {"GRUBER", "eva", "Gruber Eva"},
    {"WEISS", "karl", "Weiß Karl"},      {"BAUER", "sabine", "Bauer Sabine"},
    {"KOENIG", "peter", "König Peter"},  {"HOFER", "hofer", "HOFER-LANG MARIA"},
};

class MainWindowTest : public WindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  FMStart& start();
  // Registers a stand-in module for the code: its article list and its layout.
  void registerSignKind(const QString& code, const QStringList& artikel);
  // Logs in and runs the start-up with the kind saved as the one to start with.
  void logIn(const char* startKind = "A4N");
  // Datei > Login in the main window, the user's code and password typed into the login
  // window (the branch set in its server settings when given), "Anmelden".
  void changeUser(const char* user, const char* password, const char* branch = nullptr);

  int timesDrawn = 0;
  // The free design's choice of rows to print, as its dialog would answer.
  std::function<std::optional<std::vector<bool>>()> druckauswahl;
  std::vector<QString> shownArticles;
  std::unique_ptr<RecordingPrinter> printer;

 private:
  std::map<QString, QStringList> lists_;
};

}  // namespace vovida::test
