/*
 * A small modal dialog that corrects one name in the badge editor's list. Bestaetigen remembers
 * the row, copies that row's name into the line edit and shows the dialog over the editor. OK
 * writes the edited text back into the remembered row and hides the dialog; Cancel only hides it.
 * Both buttons run their handlers through Ereignis, as the editor's controls do.
 */
#include <vovida/personalschild/frmNamenbestaetigung.h>

#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/Platzierung.h>
#include <vovida/windows/Tastatur.h>
#include <vovida/personalschild/frmPersonalschild.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <activex/ColumnList.h>

namespace vovida {

frmNamenbestaetigung::frmNamenbestaetigung() {
  setObjectName(QString::fromLatin1(kName));
  setWindowTitle(QStringLiteral("Personalschild Namensbestätigung"));
  auto* spalte = new QVBoxLayout(this);
  Namen = new QLineEdit;
  Namen->setObjectName(QStringLiteral("Namen"));
  Namen->setMinimumWidth(260);
  spalte->addWidget(Namen);
  auto* knoepfe = new QHBoxLayout;
  OKButton = new QPushButton(QStringLiteral("OK"));
  OKButton->setObjectName(QStringLiteral("OKButton"));
  CancelButton = new QPushButton(QStringLiteral("Abbrechen"));
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  knoepfe->addStretch(1);
  knoepfe->addWidget(OKButton);
  knoepfe->addWidget(CancelButton);
  spalte->addLayout(knoepfe);
  connect(OKButton, &QPushButton::clicked, this, [this] { Ereignis([this] { OKButton_Click(); }); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { Ereignis([this] { CancelButton_Click(); }); });
  DialogTasten(*this, *Namen, *OKButton, *CancelButton);
}

void frmNamenbestaetigung::Bestaetigen(int zeile) {
  frmPersonalschild& editor = FormHolen<frmPersonalschild>();
  // The row is kept for OKButton_Click. The editor's list must keep its rows unchanged while the
  // dialog is open.
  zeile_ = zeile;
  Namen->setText(editor.Namen->List(zeile));
  Zuordnen(*this, &editor);
  ModalZeigen(*this);
}

void frmNamenbestaetigung::OKButton_Click() {
  // Writes into the row remembered by Bestaetigen, not into the current selection.
  FormHolen<frmPersonalschild>().Namen->setList(zeile_, Namen->text());
  hide();
}

void frmNamenbestaetigung::CancelButton_Click() { hide(); }

}  // namespace vovida
