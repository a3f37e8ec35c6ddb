/*
 * Shows a modal dialog that lists the articles of the free design's article list and lets the user
 * tick which ones to print. Form_Load fills the list with every row ticked, and three buttons
 * clear, tick or invert the ticks. OK only hides the window with bestaetigt set, so
 * EigenbauDruckartikelWaehlen can still read the ticks after the modal show returns; it then
 * unloads the window. Abbrechen unloads it at once.
 */
#include <vovida/freedesign/frmEigenbauDruckartikel.h>

#include <vovida/freedesign/Druckartikel.h>
#include <vovida/freedesign/Eigenbau.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/Platzierung.h>
#include <vovida/windows/Tastatur.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <activex/ColumnList.h>

namespace vovida {

frmEigenbauDruckartikel::frmEigenbauDruckartikel() {
  setObjectName(QString::fromLatin1(kName));
  setWindowTitle(QStringLiteral("Auswahl der zu druckenden Artikel"));
  auto* spalte = new QVBoxLayout(this);
  lst_ArtNr = new kesto::activex::ColumnList;
  lst_ArtNr->setObjectName(QStringLiteral("lst_ArtNr"));
  // Column 1 holds the mark; the rows' texts begin with ";" for it.
  lst_ArtNr->setColumnHeaders({QString(), QStringLiteral("ArtikelNr"), QStringLiteral("Bezeichnung")});
  spalte->addWidget(lst_ArtNr, 1);
  auto* knoepfe = new QHBoxLayout;
  const char* texte[] = {"keinen Markieren", "Alle Markieren", "Umkehren"};
  for (int k = 0; k < 3; ++k) {
    auto* knopf = new QPushButton(QString::fromUtf8(texte[k]));
    knopf->setObjectName(QStringLiteral("cmd_Auswahl(%1)").arg(k));
    connect(knopf, &QPushButton::clicked, this, [this, k] { Ereignis([this, k] { cmd_Auswahl_Click(k); }); });
    cmd_Auswahl[static_cast<std::size_t>(k)] = knopf;
    knoepfe->addWidget(knopf);
  }
  knoepfe->addStretch(1);
  OKButton = new QPushButton(QStringLiteral("OK"));
  OKButton->setObjectName(QStringLiteral("OKButton"));
  CancelButton = new QPushButton(QStringLiteral("Abbrechen"));
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  connect(OKButton, &QPushButton::clicked, this, [this] { Ereignis([this] { OKButton_Click(); }); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { Ereignis([this] { CancelButton_Click(); }); });
  knoepfe->addWidget(OKButton);
  knoepfe->addWidget(CancelButton);
  spalte->addLayout(knoepfe);
  // Enter prints the rows ticked; Escape is Abbrechen, as on every other dialog.
  FensterTasten(*this, OKButton, [this] { CancelButton->click(); });
  resize(480, 320);
}

void frmEigenbauDruckartikel::Form_Load() {
  lst_ArtNr->Clear();
  const QStringList zeilen = DruckartikelZeilen(eigenbauModell().ArtNr.List);
  for (int i = 0; i < zeilen.size(); ++i) {
    lst_ArtNr->AddItem(zeilen[i]);
    // Every article starts ticked, so OK without changes prints them all.
    lst_ArtNr->setItemMark(i, 1);
  }
}

void frmEigenbauDruckartikel::cmd_Auswahl_Click(int index) {
  for (int i = 0; i < lst_ArtNr->ListCount(); ++i) {
    const std::int16_t mark = lst_ArtNr->ItemMark(i);
    // Inverting flips only marks 0 and 1 (1 - mark), and a row with any other mark keeps it.
    // Clearing and ticking overwrite every row.
    if (index == 0)
      lst_ArtNr->setItemMark(i, 0);
    else if (index == 1)
      lst_ArtNr->setItemMark(i, 1);
    else if (mark == 0 || mark == 1)
      lst_ArtNr->setItemMark(i, static_cast<std::int16_t>(1 - mark));
  }
}

void frmEigenbauDruckartikel::OKButton_Click() {
  // The window is hidden, not unloaded, so the list and this flag survive for the caller to read
  // after the modal show returns.
  bestaetigt = true;
  hide();
}

void frmEigenbauDruckartikel::CancelButton_Click() { fensterliste().entladen<frmEigenbauDruckartikel>(); }

std::optional<std::vector<bool>> EigenbauDruckartikelWaehlen() {
  FMStart& start = fensterliste().holen<FMStart>();
  frmEigenbauDruckartikel& fenster = FormHolen<frmEigenbauDruckartikel>();
  Zuordnen(fenster, &start);
  ModalZeigen(fenster);
  // Abbrechen unloads the window; closing it by its frame leaves it unconfirmed.
  if (!fensterliste().geladen<frmEigenbauDruckartikel>()) return std::nullopt;
  const frmEigenbauDruckartikel& gezeigt = fensterliste().holen<frmEigenbauDruckartikel>();
  std::optional<std::vector<bool>> zeilen;
  // Only a confirmed dialog gives a value: one entry per row in list order, true where the mark is
  // 1. For example, rows ticked, unticked, ticked give {true, false, true}. An unconfirmed window
  // leaves the result nullopt.
  if (gezeigt.bestaetigt) {
    zeilen.emplace();
    for (int r = 0; r < gezeigt.lst_ArtNr->ListCount(); ++r)
      zeilen->push_back(gezeigt.lst_ArtNr->ItemMark(r) == 1);
  }
  // The window is unloaded on both the confirmed and the unconfirmed path, so none stays loaded
  // after the choice.
  fensterliste().entladen<frmEigenbauDruckartikel>();
  return zeilen;
}

}  // namespace vovida
