/*
 * Draws the badge sheets on the main window's printer. PersonalschilderDrucken walks the ticked
 * names of the editor's list and prints each name as many times as the count box says. It keeps a
 * running cell counter that starts at the start cell in personalschildGlobale and turns to a new
 * page when the rows run out. PersonalschildZeichnen draws one badge in a given column and row:
 * its outline, its name, and the logo when there is one. The logo proportion is stored in the
 * shared globals at the start of each run, before any badge reads it. PersonalschildEinrichten
 * registers all this as the sign kind "PERS".
 */
#include "Personalschild.h"

#include "FMStart.h"
#include "Fensterliste.h"
#include "Firmenlogo.h"
#include "NumberText.h"
#include "RuntimeError.h"
#include "Schildarten.h"
#include "TextaufDruckformular.h"
#include "Zeichnen.h"
#include "frmPersonalschild.h"

#include <QCheckBox>
#include <QLineEdit>

#include <activex/ColumnList.h>
#include <activex/VSPrinter.h>

#include <algorithm>
#include <optional>

namespace vovida {

namespace {

using kesto::activex::mm;

// The sheet and badge geometry, millimetres.
constexpr double kSpaltenabstand = 5.2;
// Vertical gap between badge rows; kSpaltenabstand is the gap between columns.
constexpr double kZeilenabstand = 1.7;
// Left and top margins of the first badge on the sheet.
constexpr double kLinks = 10;
constexpr double kOben = 7.5;
constexpr double kLogoRand = 7;  // from the left and right badge edges
constexpr double kEinheit = 2.5;  // logo from the badge top, spacing around the name
constexpr std::int16_t kNamensschrift = 35;
// The badge count box takes two digits; a larger text is never a real count.
constexpr double kHoechsteAnzahl = 99;

// The editor's size box as a number; anything else is the conversion error that ends
// the run.
double masz(const QLineEdit& feld) {
  const std::optional<double> zahl = zahlAusText(feld.text());
  if (!zahl) typenUnvertraeglich(QStringLiteral("Personalschild"));
  return *zahl;
}

}  // namespace

// A function-local static: it is created on the first call, and every caller shares the start cell
// and the logo proportion it holds.
PersonalschildGlobale& personalschildGlobale() {
  static PersonalschildGlobale g;
  return g;
}

void PersonalschilderDrucken() {
  FMStart& start = fensterliste().holen<FMStart>();
  frmPersonalschild& editor = FormHolen<frmPersonalschild>();
  PersonalschildGlobale& g = personalschildGlobale();
  kesto::activex::VSPrinter& vp = start.VSPrinter1;

  vp.StartDoc();
  // Once per run: every badge of the run has the same proportion.
  g.logoVerhaeltnis = LogoVerhaeltnis();
  // Counts the badge cells that come before the start cell. With two badges per row and start cell
  // 1,1 it starts at 0, and the first three badges raise it to 1, 2, 3, giving sheet rows 1, 1, 2.
  int zaehler = (g.PersonalschildStartZeile - 1) * kSchilderJeZeile + g.PersonalschildStartSpalte - 1;
  // One before the start column, because it is raised before each badge and wraps to 1 after the
  // last column.
  int spalte = g.PersonalschildStartSpalte - 1;
  for (int zeile = 0; zeile < editor.Namen->ListCount(); ++zeile) {
    // Only ticked rows are printed.
    if (editor.Namen->ItemMark(zeile) == 0) continue;
    // The count is capped at 99. A count of 0 or less prints none of this name.
    const double anzahl = std::min(Val(editor.Etikettenanzahl->text()), kHoechsteAnzahl);
    const QString name = editor.Namen->List(zeile);
    for (int kopie = 1; kopie <= anzahl; ++kopie) {
      ++zaehler;
      int blattZeile = (zaehler + 1) / kSchilderJeZeile;
      // Past the last row of a sheet: the counter and the row go back to 1 on a new page. The
      // column keeps its own wrap.
      if (blattZeile > kZeilenJeBlatt) {
        zaehler = 1;
        blattZeile = 1;
        vp.NewPage();
      }
      if (++spalte > kSchilderJeZeile) spalte = 1;
      PersonalschildZeichnen(static_cast<std::int16_t>(spalte), static_cast<std::int16_t>(blattZeile), name);
    }
  }
  // The grid covers the whole A4 sheet at 10 mm. The last argument is 1 only when the main
  // window's Raster switch is ticked.
  RasterZeichnen(mm(210), mm(297), vp, mm(10), start.Raster->isChecked() ? 1 : 0);
  vp.EndDoc();
}

void PersonalschildZeichnen(std::int16_t spalte, std::int16_t zeile, const QString& name) {
  FMStart& start = fensterliste().holen<FMStart>();
  frmPersonalschild& editor = FormHolen<frmPersonalschild>();
  kesto::activex::VSPrinter& vp = start.VSPrinter1;
  const double b = masz(*editor.B);
  const double h = masz(*editor.H);

  // Cell origin in millimetres. For example, with b = 90 the second column starts at 10 + 95.2 =
  // 105.2 mm.
  const double x = kLinks + (spalte - 1) * (b + kSpaltenabstand);
  const double y = kOben + (zeile - 1) * (h + kZeilenabstand);
  PolygonZeichnen(mm(x), mm(y), mm(b), mm(h), vp, kSchwarz, 0, 0, kSchwarz, 1);

  // The logo spans the badge width less 7 mm on each side, and its height follows the run's
  // proportion. For example, b = 90 and a proportion of 0.25 give a logo of 76 × 19 mm.
  const double logoBreite = b - 2 * kLogoRand;
  const double logoHoehe = logoBreite * personalschildGlobale().logoVerhaeltnis;

  TextboxStil stil{7, 5, 0, 0};
  // The name box starts 2.5 mm above the logo's space plus 5 mm below it.
  SchriftTextDrucken(name, mm(x), mm(y + kEinheit + logoHoehe + 2 * kEinheit), mm(b),
                     mm((h - 2 * kEinheit) - logoHoehe), kNamensschrift, QStringLiteral("Helvetica"), vp, stil);

  // The logo is skipped when its height is not positive or no picture is loaded. The name is drawn
  // either way.
  if (logoHoehe > 0 && !start.LogoBild.isNull())
    vp.DrawPicture(start.LogoBild, mm(x + kLogoRand), mm(y + kEinheit), mm(logoBreite), mm(logoHoehe));
}

void PersonalschildEinrichten() {
  SchildartDienste dienste;
  // Each time the kind is chosen, printing restarts at the first row and column.
  dienste.vorAuswahl = [] {
    personalschildGlobale().PersonalschildStartZeile = 1;
    personalschildGlobale().PersonalschildStartSpalte = 1;
  };
  dienste.editorZeigen = [] { FormZeigen<frmPersonalschild>(&fensterliste().holen<FMStart>()); };
  dienste.zeichnen = [] { PersonalschilderDrucken(); };
  SchildartEintragen(QStringLiteral("PERS"), std::move(dienste));
}

}  // namespace vovida
