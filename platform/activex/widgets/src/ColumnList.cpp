/*
 * Keeps each row as a top-level tree item whose column texts come from splitting at ";". The
 * column count only grows, widened by headers or by a row with more pieces. Each row carries a
 * check box in Qt column 0, which hosts call column 1. The row accessors go through rowItem, so an
 * index out of range reads as empty or is ignored.
 */
#include "activex/ColumnList.h"

#include <QHeaderView>

namespace kesto::activex {

ColumnList::ColumnList(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // NoEditTriggers keeps a double-click from opening an in-place editor, so it only raises Edit.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  setColumnCount(1);
  setHeaderHidden(true);
  connect(this, &QTreeWidget::itemClicked, this, [this] {
    if (Click) Click();
  });
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (Edit) Edit();
  });
}

void ColumnList::setColumnHeaders(const QStringList& headers) {
  // Columns are never removed here, so rows with more pieces than there are headers keep their
  // texts.
  if (headers.size() > columnCount()) setColumnCount(static_cast<int>(headers.size()));
  setHeaderLabels(headers);
  setHeaderHidden(headers.isEmpty());
}

QTreeWidgetItem* ColumnList::rowItem(int index) const {
  return index >= 0 && index < topLevelItemCount() ? topLevelItem(index) : nullptr;
}

void ColumnList::setColumns(QTreeWidgetItem& item, const QString& text) {
  const QStringList parts = text.split(u';');
  if (parts.size() > columnCount()) setColumnCount(static_cast<int>(parts.size()));
  // Columns beyond the pieces are blanked, so rewriting "a;b;c" with "x" leaves "x", "", "".
  for (int s = 0; s < columnCount(); ++s) item.setText(s, s < parts.size() ? parts[s] : QString());
}

void ColumnList::Clear() { clear(); }

void ColumnList::AddItem(const QString& text) {
  auto* item = new QTreeWidgetItem;
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // Every new row starts unmarked.
  item->setCheckState(0, Qt::Unchecked);
  setColumns(*item, text);
  addTopLevelItem(item);
}

int ColumnList::ListCount() const { return topLevelItemCount(); }

QString ColumnList::List(int index) const {
  const QTreeWidgetItem* item = rowItem(index);
  if (!item) return {};
  QStringList parts;
  for (int s = 0; s < columnCount(); ++s) parts << item->text(s);
  while (parts.size() > 1 && parts.back().isEmpty()) parts.removeLast();
  return parts.join(u';');
}

bool ColumnList::setList(int index, const QString& text) {
  QTreeWidgetItem* item = rowItem(index);
  if (!item) return false;
  setColumns(*item, text);
  return true;
}

QString ColumnList::ColumnText(int index, int column) const {
  const QTreeWidgetItem* item = rowItem(index);
  if (!item || column < 1 || column > columnCount()) return {};
  return item->text(column - 1);
}

std::int16_t ColumnList::ItemMark(int index) const {
  const QTreeWidgetItem* item = rowItem(index);
  return item && item->checkState(0) == Qt::Checked ? 1 : 0;
}

void ColumnList::setItemMark(int index, std::int16_t mark) {
  if (QTreeWidgetItem* item = rowItem(index)) item->setCheckState(0, mark != 0 ? Qt::Checked : Qt::Unchecked);
}

int ColumnList::ListIndex() const {
  const QTreeWidgetItem* item = currentItem();
  // A current item that is not selected counts as no selection, giving -1.
  return item && item->isSelected() ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

}  // namespace kesto::activex
