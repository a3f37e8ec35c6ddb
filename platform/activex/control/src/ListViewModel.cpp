/*
 * Holds the ListView's rows as shared ListRow objects and its column headers in a flat Qt item
 * model. Cell text comes from the row's text in column 0 and from its further texts beyond.
 * Alignment and header text come from columns_. Every change sends the matching Qt begin/end or
 * changed signal, so an attached view stays in step. Because rows are shared pointers, a ListItem
 * keeps its row across inserts and finds its current index through indexOf.
 */
#include <activex/control/ListView.h>

namespace kesto::activex {

int ListViewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListViewModel::columnCount(const QModelIndex& parent) const {
  // A report without headers still shows its item texts.
  return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(columns_.size()));
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
  const auto column = static_cast<std::size_t>(index.column());
  if (role == Qt::DisplayRole) {
    const ListRow& r = *rows_[static_cast<std::size_t>(index.row())];
    if (column == 0) return r.text;
    // Cells past a row's stored further texts are empty.
    return column - 1 < r.further.size() ? r.further[column - 1] : QString();
  }
  if (role == Qt::TextAlignmentRole && column < columns_.size()) {
    // Alignment 0, 1 and 2 select left, right and centre, and the value indexes this array
    // directly; ColumnHeader.Alignment lets only 0 to 2 through.
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    return QVariant::fromValue(kAlign[columns_[column].alignment] | Qt::AlignVCenter);
  }
  return {};
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= columns_.size())
    return {};
  if (role == Qt::DisplayRole) return columns_[static_cast<std::size_t>(section)].text;
  return {};
}

long ListViewModel::indexOf(const ListRow* row, std::size_t hint) const {
  // The hint is tried first, so a row that has not moved is found without a scan. Otherwise a
  // linear search runs, and it gives -1 once the row is gone.
  if (hint < rows_.size() && rows_[hint].get() == row) return static_cast<long>(hint);
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].get() == row) return static_cast<long>(i);
  return -1;
}

void ListViewModel::addColumn(QString text) {
  const int at = static_cast<int>(columns_.size());
  if (at == 0) {  // the one implicit column becomes the first real one
    columns_.push_back({std::move(text)});
    // columnCount already reported one column, so only the header changes and no column is
    // inserted.
    emit headerDataChanged(Qt::Horizontal, 0, 0);
    return;
  }
  beginInsertColumns({}, at, at);
  columns_.push_back({std::move(text)});
  endInsertColumns();
}

void ListViewModel::clearColumns() {
  // A reset rather than a removal, since columnCount stays at 1 even with no headers.
  beginResetModel();
  columns_.clear();
  endResetModel();
}

void ListViewModel::setColumnWidth(std::size_t column, float width) {
  columns_.at(column).width = width;
  // The width is carried only by this header signal, on which the control reapplies widths to the
  // view.
  emit headerDataChanged(Qt::Horizontal, static_cast<int>(column), static_cast<int>(column));
}

void ListViewModel::setColumnAlignment(std::size_t column, int alignment) {
  columns_.at(column).alignment = alignment;
  // With no rows there are no cells to refresh.
  if (!rows_.empty())
    emit dataChanged(index(0, static_cast<int>(column)),
                     index(static_cast<int>(rows_.size()) - 1, static_cast<int>(column)));
}

std::shared_ptr<ListRow> ListViewModel::insertRow(std::size_t at, QString text) {
  auto row = std::make_shared<ListRow>();
  row->text = std::move(text);
  beginInsertRows({}, static_cast<int>(at), static_cast<int>(at));
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), row);
  endInsertRows();
  return row;
}

void ListViewModel::clearRows() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void ListViewModel::setFurther(std::size_t rowIndex, std::size_t further, QString text) {
  ListRow& r = *rows_.at(rowIndex);
  // further is 1-based. Setting subitem 3 on a row with one further text grows it to three and
  // leaves the second empty.
  if (r.further.size() < further) r.further.resize(further);
  r.further[further - 1] = std::move(text);
  // Subitem k is shown in column k, because column 0 holds the item text.
  const QModelIndex cell = index(static_cast<int>(rowIndex), static_cast<int>(further));
  emit dataChanged(cell, cell, {Qt::DisplayRole});
}

}  // namespace kesto::activex
