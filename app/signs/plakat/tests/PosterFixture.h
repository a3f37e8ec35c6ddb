// The poster tests' main window: logged in against the demo server as a company with the
// poster kinds registered, today fixed, and the drawn ops read in millimetres. The layout
// tests draw from a record built here; the editor and main-window tests use the windows.
#pragma once

#include "MainWindowFixture.h"

#include <vovida/plakat_layout/Plakat.h>
#include "PageOps.h"
#include <vovida/plakat/frmPlakat.h>

#include <span>
#include <utility>

namespace vovida::test {

// The headline options in the order the first selected one wins, with their A4 font slots.
inline constexpr std::pair<const char*, int> kKopfslots[] = {{"RadioPreise", 7},
                                                             {"RadionBestellung", 60},
                                                             {"RadioAktion", 3},
                                                             {"RadioRest", 11},
                                                             {"RadioWerbung", 15}};

class PosterTest : public MainWindowTest {
 protected:
  void TearDown() override;
  // Logs in as the company with the code as the start kind, the poster kinds registered.
  void setUpPosters(const char* startKind = "A4N", const char* company = "1");
  frmPlakat& editor() { return FormHolen<frmPlakat>(); }
  // Stores an entry in the queue as the editor does.
  void storeEntry(const QString& nr, const QString& bez1, const QString& price);
  std::span<const kesto::activex::Page> pages();
  // Font size of a font slot of the logged-in company.
  double fontSize(int slot) const;

  // A record of the kind with the editor's defaults, two pictures of their own, the logged-in
  // company's currencies and styles, and the signs given.
  Plakatdaten posterData(const char* startKind, std::vector<Schildtexte> schilder);
  // The texts of a demo article as the editor reads them from the server.
  Schildtexte article(const char* nr);
  // Draws the record on the main window's preview.
  void draw(const Plakatdaten& d);
};

}  // namespace vovida::test
