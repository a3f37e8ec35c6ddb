/*
 * Shows a table whose row count the owner sets, while cell contents are fetched lazily one row at
 * a time. When painting meets a row missing from cells_, the model schedules requestRow through a
 * zero-delay timer. requestRow sets supplying_ and calls the owner's RowRequest, during which
 * setCellText and setCellBackColor store into that row and grow the column count as needed. The
 * row is then repainted and its column widths widened to fit. Rows and columns are 1-based in this
 * API and 0-based in Qt. Refresh drops the cache, and double-click or Enter calls Pick.
 */
#include "activex/VirtualList.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kesto::activex {

class VirtualListModel : public QAbstractTableModel {
 public:
  explicit VirtualListModel(VirtualList& list) : list_(list) {}

  // Counts are read straight from the list's fields, so resetRows must follow any change to them.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : list_.rows_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : list_.columns_; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    if (list_.cells_.find(row) == list_.cells_.end()) {
      // Never ask the owner while painting: the request runs once control is back.
      if (role == Qt::DisplayRole) list_.requestRowLater(row);
      return {};
    }
    if (role == Qt::DisplayRole) return list_.cellText(row, column);
    if (role == Qt::BackgroundRole) {
      const auto colour = list_.cellColour(row, column);
      if (!colour) return {};
      // The low byte is red, the next green, the third blue: 0xFF8000 gives red 0, green 128, blue
      // 255.
      return QColor(int(*colour & 0xFF), int((*colour >> 8) & 0xFF), int((*colour >> 16) & 0xFF));
    }
    return {};
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return list_.ColumnHeader(section + 1);
    return QAbstractTableModel::headerData(section, orientation, role);
  }

  void resetRows() {
    // Nothing changes between begin and end; the reset only makes views re-read the counts and
    // drop cached indexes.
    beginResetModel();
    endResetModel();
  }
  void rowChanged(int row) {
    // Rows outside the list, or a list without columns, would yield invalid indexes, so no signal
    // is sent.
    if (row < 1 || row > list_.rows_ || list_.columns_ == 0) return;
    emit dataChanged(index(row - 1, 0), index(row - 1, list_.columns_ - 1));
  }

 private:
  VirtualList& list_;
};

VirtualList::VirtualList() : model_(new VirtualListModel(*this)) {
  // Parented to the view, so it is deleted along with the view.
  model_->setParent(this);
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Whole rows are picked: Tab leaves the list instead of walking its cells unseen.
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { picked(); });
}

VirtualList::~VirtualList() = default;

int VirtualList::Rows() const { return rows_; }

// Example: 3.7 gives 3, -2 and NaN give 0, and 1e12 is capped at INT_MAX. The current row is
// clipped to the new count.
void VirtualList::setRows(double count) {
  double whole = std::trunc(count);
  if (!(whole > 0)) whole = 0;  // NaN and negatives offer no rows
  whole = std::min(whole, double(std::numeric_limits<int>::max()));
  rows_ = int(whole);
  current_ = std::min(current_, rows_);
  rebuild();
}

int VirtualList::CurRow() const { return current_; }

void VirtualList::setCurRow(int row) {
  current_ = std::clamp(row, 0, rows_);
  // Keeps currentChanged from overwriting current_ while the index is moved from here.
  rebuilding_ = true;
  if (current_ > 0 && columns_ > 0)
    setCurrentIndex(model_->index(current_ - 1, 0));
  else
    clearSelection();
  rebuilding_ = false;
}

// Every cached row and measured width is dropped, so visible rows are asked for again when next
// painted.
void VirtualList::Refresh() {
  cells_.clear();
  std::fill(contentWidths_.begin(), contentWidths_.end(), 0);
  rebuild();
}

void VirtualList::rebuild() {
  // A model reset clears Qt's current index; without the flag, currentChanged would set current_
  // to 0 before setCurRow restores it.
  rebuilding_ = true;
  model_->resetRows();
  for (int s = 1; s <= columns_; ++s) applyWidth(s);
  rebuilding_ = false;
  setCurRow(current_);
}

void VirtualList::applyWidth(int column) {
  const std::size_t i = std::size_t(column - 1);
  // The owner's width unless the header or a supplied cell needs more: a number must
  // never end in an ellipsis.
  const int needed = std::max(contentWidths_[i], horizontalHeader()->sectionSizeHint(column - 1));
  // Example: an owner width of 50 with content needing 80 gives 80, and 100 stays 100. An owner
  // width of 0 applies nothing.
  const int newWidth = widths_[i] > 0 ? std::max(widths_[i], needed) : 0;
  if (newWidth > 0 && newWidth != columnWidth(column - 1)) QTableView::setColumnWidth(column - 1, newWidth);
}

void VirtualList::measureContent(int row) {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  for (int s = 1; s <= columns_; ++s) {
    if (cellText(row, s).isEmpty()) continue;
    const int newWidth = itemDelegate()->sizeHint(option, model_->index(row - 1, s - 1)).width();
    int& widest = contentWidths_[std::size_t(s - 1)];
    // Widths only grow until Refresh, so one long cell keeps its column wide.
    if (newWidth <= widest) continue;
    widest = newWidth;
    applyWidth(s);
  }
}

void VirtualList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!rebuilding_) current_ = current.isValid() ? current.row() + 1 : 0;
}

void VirtualList::ensureColumn(int column) {
  // Any column outside 1..kMaxColumns throws and stores nothing.
  if (column < 1 || column > kMaxColumns) throw std::out_of_range("Spalte außerhalb der Liste");
  if (column <= columns_) return;
  columns_ = column;
  headers_.resize(std::size_t(columns_));
  widths_.resize(std::size_t(columns_), 0);
  contentWidths_.resize(std::size_t(columns_), 0);
  // The reset is what makes the new columns appear in the view.
  rebuild();
}

void VirtualList::setCellText(int column, const QString& text) {
  // Outside a row request, or for a row the list no longer offers, there is no cell.
  if (supplying_ == 0 || supplying_ > rows_) return;
  ensureColumn(column);
  Row& r = cells_[supplying_];
  if (r.texts.size() < std::size_t(column)) r.texts.resize(std::size_t(column));
  r.texts[std::size_t(column - 1)] = text;
}

void VirtualList::setCellBackColor(int column, Colour colour) {
  if (supplying_ == 0 || supplying_ > rows_) return;
  ensureColumn(column);
  Row& r = cells_[supplying_];
  if (r.colours.size() < std::size_t(column)) r.colours.resize(std::size_t(column));
  // Only the low 24 bits are kept, the three colour bytes.
  r.colours[std::size_t(column - 1)] = colour & 0xFFFFFFu;
}

void VirtualList::setColumnWidthPx(int column, int pixel) {
  ensureColumn(column);
  widths_[std::size_t(column - 1)] = std::max(pixel, 0);
  QTableView::setColumnWidth(column - 1, std::max(pixel, 0));
  applyWidth(column);
}

void VirtualList::setColumnHeader(int column, const QString& text) {
  ensureColumn(column);
  headers_[std::size_t(column - 1)] = text;
  model_->headerDataChanged(Qt::Horizontal, column - 1, column - 1);
}

QString VirtualList::ColumnHeader(int column) const {
  return column >= 1 && column <= columns_ ? headers_[std::size_t(column - 1)] : QString();
}

int VirtualList::ColumnWidthPx(int column) const {
  return column >= 1 && column <= columns_ ? widths_[std::size_t(column - 1)] : 0;
}

void VirtualList::requestRow(int row) {
  // A row already in the cache is never asked for again; Refresh is the only way to re-ask.
  if (row < 1 || row > rows_ || cells_.count(row) || !RowRequest) return;
  const int previous = supplying_;
  supplying_ = row;
  // Restores the previous supplying_ even if RowRequest throws, and also when requests nest.
  struct Restore {
    int& target;
    int value;
    ~Restore() { target = value; }
  } restore{supplying_, previous};
  RowRequest(row);
  // A row the owner left empty counts as supplied, so that painting does not ask again.
  if (row <= rows_) cells_.try_emplace(row);
  model_->rowChanged(row);
  if (row <= rows_) measureContent(row);
}

QString VirtualList::cellText(int row, int column) const {
  const auto it = cells_.find(row);
  if (it == cells_.end() || column < 1 || std::size_t(column) > it->second.texts.size()) return {};
  return it->second.texts[std::size_t(column - 1)];
}

std::optional<Colour> VirtualList::cellColour(int row, int column) const {
  const auto it = cells_.find(row);
  if (it == cells_.end() || column < 1 || std::size_t(column) > it->second.colours.size()) return {};
  return it->second.colours[std::size_t(column - 1)];
}

void VirtualList::requestRowLater(int row) {
  // Several paints of the same row before the timer fires queue only one request.
  if (std::find(pending_.begin(), pending_.end(), row) != pending_.end()) return;
  pending_.push_back(row);
  // With `this` as context, the call is dropped if the list is destroyed first.
  QTimer::singleShot(0, this, [this, row] {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), row), pending_.end());
    requestRow(row);
  });
}

void VirtualList::picked() {
  if (Pick) Pick();
}

void VirtualList::keyPressEvent(QKeyEvent* event) {
  // Return and Enter go to Pick and are not passed on to QTableView.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    picked();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace kesto::activex
