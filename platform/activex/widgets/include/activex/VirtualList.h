// A list that holds no data of its own: it is told how many rows it offers, asks its
// owner for the cells of a row when that row is first needed, and reports when the user
// picks the current row. Rows and columns count from 1.
#pragma once

#include "activex/Colour.h"

#include <QTableView>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kesto::activex {

class VirtualListModel;

class VirtualList : public QTableView {
 public:
  static constexpr int kMaxColumns = 32;
  VirtualList();
  ~VirtualList() override;

  // Row count: a real number is accepted and cut to a whole one; below 0 counts as 0.
  int Rows() const;
  void setRows(double count);
  // The row the user is on, 0 when none.
  int CurRow() const;
  void setCurRow(int row);
  // Drops the supplied cells; visible rows are asked for again.
  void Refresh();

  // Only while a row is being supplied: the cells of that row.
  void setCellText(int column, const QString& text);
  void setCellBackColor(int column, Colour colour);

  // The highest column given a header or width is the number of columns. A column is
  // shown at least as wide as its header and the supplied cells need.
  void setColumnWidthPx(int column, int pixel);
  void setColumnHeader(int column, const QString& text);
  QString ColumnHeader(int column) const;
  int ColumnWidthPx(int column) const;
  // The list's width in twips (15 per pixel).
  int WidthTwips() const { return width() * 15; }

  // Events: the owner supplies a row; the user chose the current row.
  std::function<void(int row)> RowRequest;
  std::function<void()> Pick;

  // Supplies the row now (the owner's RowRequest runs) unless it is already supplied.
  void requestRow(int row);
  // A supplied cell; empty text and no colour for a row not supplied.
  QString cellText(int row, int column) const;
  std::optional<Colour> cellColour(int row, int column) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  friend class VirtualListModel;
  struct Row {
    std::vector<QString> texts;
    std::vector<std::optional<Colour>> colours;
  };
  void ensureColumn(int column);
  void requestRowLater(int row);
  void picked();
  // Rebuilds the view after the rows or columns changed, keeping the current row.
  void rebuild();
  void applyWidth(int column);
  void measureContent(int row);

  VirtualListModel* model_;
  int rows_ = 0;
  int columns_ = 0;
  int current_ = 0;
  std::vector<QString> headers_;
  std::vector<int> widths_;
  std::vector<int> contentWidths_;  // widest supplied cell per column since the last Refresh
  std::map<int, Row> cells_;
  int supplying_ = 0;  // row being supplied, 0 outside a request
  std::vector<int> pending_;
  bool rebuilding_ = false;
};

}  // namespace kesto::activex
