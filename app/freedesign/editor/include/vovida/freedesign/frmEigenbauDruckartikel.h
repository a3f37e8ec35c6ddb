// The choice of the articles of a free design to print: one row per article of the
// design in page order, each ticked when the window loads. OK (or Enter) hides the window
// and keeps the ticks; Abbrechen (or Escape) unloads it.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QPushButton;

namespace kesto::activex {
class ColumnList;
}

namespace vovida {

class frmEigenbauDruckartikel : public QWidget {
 public:
  static constexpr const char* kName = "frmEigenbauDruckartikel";
  frmEigenbauDruckartikel();

  kesto::activex::ColumnList* lst_ArtNr;
  std::array<QPushButton*, 3> cmd_Auswahl{};  // none, all, invert
  QPushButton* OKButton;
  QPushButton* CancelButton;
  bool bestaetigt = false;  // OK was clicked

  // Lists the design's articles with the first description line from the server.
  void Form_Load();
  void cmd_Auswahl_Click(int index);
  void OKButton_Click();
  void CancelButton_Click();
};

// Shows the choice modally and gives the tick of each row, row 0 first; the window is
// unloaded afterwards. nullopt when the choice was cancelled or closed without OK.
std::optional<std::vector<bool>> EigenbauDruckartikelWaehlen();

}  // namespace vovida
