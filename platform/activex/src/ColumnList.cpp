/*
 * A read-only, single-selection list widget built on QTreeWidget. Each row holds
 * semicolon-separated text spread over columns, plus a check box in the first column. AddItem and
 * setList both split text on ';' through spaltenSetzen and widen the column count when a row needs
 * more. List joins a row back into one string. Every row access goes through zeile, which gives
 * null for an index out of range, so the accessors then return empty, 0, -1 or false. Clicks and
 * double clicks reach the Click and Edit callbacks only when those are set.
 */
#include "activex/ColumnList.h"

#include <QHeaderView>

namespace kesto::activex {

ColumnList::ColumnList(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  setColumnCount(1);
  setHeaderHidden(true);
  // An unset Click is skipped, so a click with no handler does nothing.
  connect(this, &QTreeWidget::itemClicked, this, [this] {
    if (Click) Click();
  });
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (Edit) Edit();
  });
}

void ColumnList::setColumnHeaders(const QStringList& koepfe) {
  // The column count only grows here. Three labels on a five-column list leave the last two
  // columns unlabelled.
  if (koepfe.size() > columnCount()) setColumnCount(static_cast<int>(koepfe.size()));
  setHeaderLabels(koepfe);
  // An empty label list hides the header again.
  setHeaderHidden(koepfe.isEmpty());
}

QTreeWidgetItem* ColumnList::zeile(int index) const {
  return index >= 0 && index < topLevelItemCount() ? topLevelItem(index) : nullptr;
}

void ColumnList::spaltenSetzen(QTreeWidgetItem& eintrag, const QString& text) {
  const QStringList teile = text.split(u';');
  if (teile.size() > columnCount()) setColumnCount(static_cast<int>(teile.size()));
  // Columns past the last part are blanked, so a wider row's old text does not remain. For
  // example, "a;b" on three columns gives "a", "b", "". More parts than columns first widen every
  // row.
  for (int s = 0; s < columnCount(); ++s) eintrag.setText(s, s < teile.size() ? teile[s] : QString());
}

void ColumnList::Clear() { clear(); }

void ColumnList::AddItem(const QString& text) {
  auto* eintrag = new QTreeWidgetItem;
  // Each row starts with an unchecked box in column 0; ItemMark and setItemMark read and set it.
  eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
  eintrag->setCheckState(0, Qt::Unchecked);
  spaltenSetzen(*eintrag, text);
  addTopLevelItem(eintrag);
}

int ColumnList::ListCount() const { return topLevelItemCount(); }

QString ColumnList::List(int index) const {
  const QTreeWidgetItem* eintrag = zeile(index);
  if (!eintrag) return {};
  QStringList teile;
  // Trailing empty columns are dropped after this, but at least one part is kept. So "a;b" on
  // three columns reads back as "a;b", and a blank row reads back as "".
  for (int s = 0; s < columnCount(); ++s) teile << eintrag->text(s);
  while (teile.size() > 1 && teile.back().isEmpty()) teile.removeLast();
  return teile.join(u';');
}

bool ColumnList::setList(int index, const QString& text) {
  QTreeWidgetItem* eintrag = zeile(index);
  if (!eintrag) return false;
  spaltenSetzen(*eintrag, text);
  return true;
}

QString ColumnList::ColumnText(int index, int spalte) const {
  const QTreeWidgetItem* eintrag = zeile(index);
  // spalte counts from 1: spalte 1 reads column 0, while 0 or anything past the column count gives
  // "".
  if (!eintrag || spalte < 1 || spalte > columnCount()) return {};
  return eintrag->text(spalte - 1);
}

std::int16_t ColumnList::ItemMark(int index) const {
  const QTreeWidgetItem* eintrag = zeile(index);
  // Gives 1 only for a checked box; an unchecked box or a missing row gives 0.
  return eintrag && eintrag->checkState(0) == Qt::Checked ? 1 : 0;
}

void ColumnList::setItemMark(int index, std::int16_t mark) {
  // Any nonzero mark checks the box; an index out of range is ignored.
  if (QTreeWidgetItem* eintrag = zeile(index)) eintrag->setCheckState(0, mark != 0 ? Qt::Checked : Qt::Unchecked);
}

int ColumnList::ListIndex() const {
  const QTreeWidgetItem* eintrag = currentItem();
  // A current row that is not selected gives -1, so a row that only has focus does not count as
  // chosen.
  return eintrag && eintrag->isSelected() ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(eintrag)) : -1;
}

}  // namespace kesto::activex
