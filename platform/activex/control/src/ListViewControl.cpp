/*
 * Implements the ListView control's automation surface and its Qt view. Dispatch members set
 * fields such as header hiding, selection hiding, label editing and font, and applyToView pushes
 * those fields into the ReportView after each change. The view exists only between onCreate and
 * onDestroy. Every path therefore checks view_, and the selected row is kept in selected_ while
 * there is no view. Rows and columns live in model_, which the view displays. SendMessage handles
 * two list-view messages, and the raise methods fire the control's events.
 */
#include "ListViewObjects.h"
#include "ReportView.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

namespace kesto::activex {

using namespace automation;
using listview::ColumnHeaders;
using listview::ListItem;
using listview::ListItems;
using C = DispatchCall;

ListViewControl::ListViewControl() = default;
ListViewControl::~ListViewControl() { destroyWindow(); }

QTreeView* ListViewControl::view() const { return view_; }

ComPtr<ListViewControl> createListView() { return ListViewControl::create(); }

const DispatchTable<ListViewControl>& ListViewControl::dispatchTable() {
  using T = ListViewControl;
  // Gives the collection objects created below a ComPtr to the control rather than a bare
  // reference.
  const auto self = [](T& t) { return ComPtr<ListViewControl>(&t); };
  // Built once and shared by every instance; members reach instance state only through their T&
  // argument.
  static const DispatchTable<T> table = [self] {
    std::vector<Member<T>> members{
        member<T>(u"ColumnHeaders", 2, kGet, {}, VT_DISPATCH,
                  [self](T& t, C& c) {
                    c.result() = Variant(static_cast<IDispatch*>(ColumnHeaders::create(self(t)).get()));
                  }),
        member<T>(u"HideColumnHeaders", 4, kPut, {in(VT_BOOL)}, VT_EMPTY,
                  [](T& t, C& c) {
                    t.hideHeaders_ = c.arg(0).toBool();
                    t.applyToView();
                  }),
        member<T>(u"HideSelection", 5, kPut, {in(VT_BOOL)}, VT_EMPTY,
                  [](T& t, C& c) {
                    t.hideSelection_ = c.arg(0).toBool();
                    t.applyToView();
                  }),
        member<T>(u"ListItems", 7, kGet, {}, VT_DISPATCH,
                  [self](T& t, C& c) {
                    c.result() = Variant(static_cast<IDispatch*>(ListItems::create(self(t)).get()));
                  }),
        member<T>(u"LabelEdit", 8, kPut, {in(VT_I4)}, VT_EMPTY,
                  [](T& t, C& c) {
                    t.labelEdit_ = c.arg(0).toInt32();
                    t.applyToView();
                  }),
        member<T>(u"SelectedItem", 13, kGet, {}, VT_DISPATCH,
                  [self](T& t, C& c) {
                    const long row = t.selectedRow();
                    // With nothing selected the property is a null dispatch rather than an error.
                    if (row < 0) {
                      c.result() = Variant(static_cast<IDispatch*>(nullptr));
                      return;
                    }
                    const auto at = static_cast<std::size_t>(row);
                    // The item gets the row's shared pointer and its present index as a hint, so
                    // it can find its row again after inserts.
                    auto item = ListItem::create(self(t), t.model_.rowPtr(at), at);
                    c.result() = Variant(static_cast<IDispatch*>(item.get()));
                  }),
        member<T>(u"View", 18, kPut, {in(VT_I4)}, VT_EMPTY,
                  [](T& t, C& c) { t.view_kind_ = c.arg(0).toInt32(); }),
        member<T>(u"Font", DISPID_FONT, kPutRef, {in(VT_DISPATCH)}, VT_EMPTY,
                  [](T& t, C& c) {
                    t.font_ = readFont(c.arg(0).dispatch());
                    t.applyToView();
                  }),
        member<T>(u"Refresh", DISPID_REFRESH, kMethod, {}, VT_EMPTY,
                  [](T& t, C&) {
                    // Without a view only the counter and the recorded row total change.
                    ++t.refreshes_;
                    t.rowsAtRefresh_ = t.model_.rows();
                    if (t.view_) t.view_->repaintNow();
                  }),
    };
    // The stock colour members are appended after the ListView's own.
    for (auto& m : stockColourMembers<T>()) members.push_back(std::move(m));
    return DispatchTable<T>("ListView", std::move(members));
  }();
  return table;
}

LONG_PTR ListViewControl::SendMessage(UINT message, UINT_PTR wParam, LONG_PTR lParam) {
  if (message == LVM_SETEXTENDEDLISTVIEWSTYLE) {
    // Mask 0 means every style bit.
    const auto mask = wParam == 0 ? ~UINT_PTR{0} : wParam;
    // Only the full-row-select bit is honoured. For example, wParam 0 with lParam lacking that bit
    // turns full-row select off.
    if (mask & LVS_EX_FULLROWSELECT) fullRow_ = (lParam & LVS_EX_FULLROWSELECT) != 0;
    applyToView();
    return 0;
  }
  if (message == LVM_SETCOLUMNWIDTH) {
    // A column past the headers is refused: with three columns, column 3 gives FALSE.
    if (wParam >= model_.columns().size()) return FALSE;
    float width = static_cast<float>(lParam);
    // The two autosize values are measured from the texts, including the header for USEHEADER. Any
    // other negative width is refused.
    if (lParam == LVSCW_AUTOSIZE || lParam == LVSCW_AUTOSIZE_USEHEADER)
      width = fittingWidth(wParam, lParam == LVSCW_AUTOSIZE_USEHEADER);
    else if (lParam < 0)
      return FALSE;
    model_.setColumnWidth(wParam, width);
    return TRUE;
  }
  return 0;
}

float ListViewControl::fittingWidth(std::size_t column, bool withHeader) const {
  // Without a display the widths come from an average character width.
  std::optional<QFontMetrics> metrics;
  // Metrics need a QGuiApplication; under a plain QCoreApplication each character counts as 6
  // pixels.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) metrics.emplace(toQFont(font_));
  const auto measure = [&](const QString& text) {
    return metrics ? metrics->horizontalAdvance(text) : static_cast<int>(text.size()) * 6;
  };
  int widest = 0;
  for (std::size_t i = 0; i < model_.rows(); ++i) {
    const ListRow& r = model_.row(i);
    // Column 0 is the item text and column n is further[n-1]. A row with fewer subitems counts as
    // empty text there.
    const QString& text = column == 0                     ? r.text
                          : column - 1 < r.further.size() ? r.further[column - 1]
                                                          : QString();
    widest = std::max(widest, measure(text));
  }
  if (withHeader) widest = std::max(widest, measure(model_.columns()[column].text));
  // Adds 12 pixels of padding, so a widest text of 80 pixels gives a width of 92.
  return static_cast<float>(widest + 12);
}

long ListViewControl::selectedRow() const {
  if (view_) {
    // Only the first selected row is reported.
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
  }
  // Without a view the remembered row is used. It reads as -1 once rows have shrunk below it, and
  // also when it is already -1.
  return selected_ < static_cast<long>(model_.rows()) ? selected_ : -1;
}

void ListViewControl::selectRow(long row) {
  // Stored even when a view exists, so the value is there whenever no view does.
  selected_ = row;
  if (!view_) return;
  // Any row out of range, including the -1 sent by ListItems.Clear, clears the Qt selection
  // instead.
  if (row < 0 || row >= static_cast<long>(model_.rows())) {
    view_->selectionModel()->clearSelection();
    return;
  }
  view_->setCurrentIndex(model_.index(static_cast<int>(row), 0));
}

void ListViewControl::raiseClick() { events().fire(DISPID_CLICK); }
void ListViewControl::raiseDblClick() { events().fire(DISPID_DBLCLICK); }

// The key code goes into a VT_BYREF|VT_I2 variant pointing at keyCode, so a handler that changes
// it changes the caller's variable.
void ListViewControl::raiseKey(bool down, std::int16_t& keyCode, std::int16_t shift) {
  VARIANT ref;
  ref.vt = VT_BYREF | VT_I2;
  ref.piVal = &keyCode;
  Variant code(ref);
  events().fire(down ? DISPID_KEYDOWN : DISPID_KEYUP, std::vector<Arg>{byRef(code), Arg(shift)});
}

void ListViewControl::onCreate() {
  // Without a site and parent widget no view is made, and the control runs on its fields and model
  // alone.
  if (!site() || !site()->parentWidget()) return;
  view_ = new ReportView(*this, widget());
  view_->setModel(&model_);
  // Column widths live in the model's columns, so header changes, inserted columns and resets each
  // reapply them to the view.
  QObject::connect(&model_, &QAbstractItemModel::headerDataChanged, view_,
                   [this] { view_->applyColumnWidths(); });
  QObject::connect(&model_, &QAbstractItemModel::columnsInserted, view_,
                   [this] { view_->applyColumnWidths(); });
  QObject::connect(&model_, &QAbstractItemModel::modelReset, view_, [this] { view_->applyColumnWidths(); });
  applyToView();
  view_->setGeometry(0, 0, bounds().width(), bounds().height());
  view_->show();
}

void ListViewControl::onSize(int width, int height) {
  if (view_) view_->setGeometry(0, 0, width, height);
}

void ListViewControl::onDestroy() {
  if (view_) {
    // Keeps the selection across the view's removal so SelectedItem still answers afterwards.
    selected_ = selectedRow();
    // Detaches the model before the view is deleted.
    view_->setModel(nullptr);
    delete view_.data();
  }
}

void ListViewControl::onColoursChanged() { applyToView(); }

void ListViewControl::applyToView() {
  // Settings made before onCreate are applied there, since onCreate calls this once the view
  // exists.
  if (!view_) return;
  view_->applySettings(hideHeaders_, hideSelection_, fullRow_, labelEdit_, toQFont(font_),
                       translateColour(foreColor()), translateColour(backColor()));
}

}  // namespace kesto::activex
