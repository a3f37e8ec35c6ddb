// A queue editor opened from the main window's option of its kind, logged in against the
// demo server, its printer a PDF file in the temp folder.
#pragma once

#include "MainWindowFixture.h"

#include "UserInput.h"

#include <vovida/windows/FMStart.h>
#include <vovida/signs/Schilder.h>
#include <vovida/warteschlange/Warteschlangenfenster.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <registry/Settings.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

namespace vovida::test {

struct Art {
  const char* code;
  const char* drucker;
};
inline void PrintTo(const Art& art, std::ostream* out) { *out << art.code; }

class QueueEditorTest : public MainWindowTest, public ::testing::WithParamInterface<Art> {
 protected:
  explicit QueueEditorTest(const char* datei) : datei_(datei) {}
  void SetUp() override {
    MainWindowTest::SetUp();
    SchilderEinrichten();
    pdf = std::filesystem::temp_directory_path() / ("vovida-" + datei_ + "-" + std::string(GetParam().code) +
                                                    "-" + std::to_string(::getpid()) + ".pdf");
    std::filesystem::remove(pdf);
    kesto::registry::SaveSetting("Vovida", "Drucker", GetParam().drucker, "PDF:" + pdf.string());
    logIn(GetParam().code);
    activate(start());
    click(*start().CBDaten);
    ASSERT_EQ(Warteschlangenfenster::geladene().size(), 1);
  }
  void TearDown() override {
    std::filesystem::remove(pdf);
    MainWindowTest::TearDown();
  }
  Warteschlangenfenster& editor() { return *Warteschlangenfenster::geladene().front(); }
  // The number typed into the editor's number box, and Enter.
  void eingeben(const char* nr) {
    Warteschlangenfenster& e = editor();
    replaceText(*e.ArtNr->lineEdit(), QString::fromLatin1(nr));
    pressKey(e, Qt::Key_Return);
  }
  std::filesystem::path pdf;

 private:
  std::string datei_;
};

}  // namespace vovida::test
