// The free-design tests: a main window logged in against the demo server, a fresh folder
// for the rich-text files, the template in the company-logo folder, and an editor state
// on the main window's rich-text body.
#pragma once

#include "MainWindowFixture.h"

#include <vovida/freedesign/EigenbauModell.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <set>

namespace vovida::test {

inline const QString kTemplate = QStringLiteral("{\\rtf1 VORLAGE}");

class FreeDesignTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every key below "Vovida\Eigenbau" as "path|value name", the path from the design on.
  static std::set<QString> storedValues();
  // The files of the rich-text folder.
  QStringList richTextFiles() const;
  QString richTextFolder() const { return folder_.path() + u'/'; }
  // The store-brand pictures on the main window: a red-framed header, a dark blue company sign.
  void setBrandPictures();
  // Saves a design with one article at the price whose first extra price sits at x.
  void saveDesign(const char* name, const char* article, const char* x, const char* price = "9,99");

  RtfCodeKoerper rtf;
  std::unique_ptr<EigenbauModell> model;

 private:
  QTemporaryDir folder_;
};

}  // namespace vovida::test
