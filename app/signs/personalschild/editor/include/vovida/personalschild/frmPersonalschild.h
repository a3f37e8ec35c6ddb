// The staff-badge editor: a department's staff names from the server, the names to print
// marked, each confirmable in a small dialog, the badge count and the badge size. Each run
// reads the controls into its badge record; nothing is kept in the settings store.
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kesto::activex {
class ColumnList;
}

namespace vovida {

// Name case: the first character and every one after a blank upper-cased, all others
// lower-cased ("MAIER-HUBER ANNA" gives "Maier-huber Anna").
QString Namensschreibweise(const QString& text);

class frmPersonalschild : public QWidget {
 public:
  static constexpr const char* kName = "frmPersonalschild";

  frmPersonalschild();
  ~frmPersonalschild() override;

  QComboBox* Abteilung;
  QPushButton* Personalberechnung;
  kesto::activex::ColumnList* Namen;
  QLineEdit* Etikettenanzahl;
  QLineEdit* B;
  QLineEdit* H;
  QPushButton* Save;

  // Departments from the server, the badge size of "PSCHILD-BH", the company logo. A
  // logo that cannot be loaded does not stop the window from opening.
  void Form_Load();
  // The staff of the chosen department (all for the empty item), in name case.
  void Personalberechnung_Click();
  // Each marked row in turn in the confirmation dialog, which is told its row.
  void Namen_Edit();
  void B_Change();
  void H_Change();
  void Etikettenanzahl_Change();
  // Writes B@H as "PSCHILD-BH" for every user of the firm, without asking; only sizes the
  // sheet holds.
  void Save_Click();
  // Enter in or leaving a size box: a size the sheet holds is taken, anything else refused
  // and the size before comes back. True when the box holds a size taken.
  bool MassBestaetigen(QLineEdit& feld);
  // The sizes taken, as the badges are drawn.
  const QString& Breite() const { return breite_; }
  const QString& Hoehe() const { return hoehe_; }

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  QString breite_, hoehe_;
};

}  // namespace vovida
