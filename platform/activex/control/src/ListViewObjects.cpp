/*
 * Provides the ListView's automation collection and item objects: ColumnHeaders and ColumnHeader
 * over the model's columns, and ListItems and ListItem over its rows. Each holds the control and
 * reads the model through it, so it always sees the current contents. A header keeps a column
 * index that is checked on each call. An item keeps its shared row and a position hint. Indexes
 * are 1-based on the automation side and 0-based in the model. Failed conversions become Type
 * mismatch errors, and out-of-range indexes raise the ListView index error.
 */
#include "ListViewObjects.h"

namespace kesto::activex::listview {

using namespace automation;
using C = DispatchCall;

// Raised for every 1-based index outside its collection.
void indexOutOfBounds() { throw DispatchException(kListViewIndexError, "Index out of bounds"); }

long numberArgument(const Variant& v) {
  // A value that cannot become a 32-bit integer is reported as a type mismatch rather than the
  // conversion's own error.
  try {
    return v.toInt32();
  } catch (const ComError&) {
    throw DispatchException(0, "Type mismatch", DISP_E_TYPEMISMATCH);
  }
}

namespace {

// The ListView turns whatever it is given into text; nothing (empty, null) is no text.
QString textOf(const Variant& v) {
  // Empty, Null and missing arguments give empty text rather than an error.
  if (v.isEmpty() || v.isNull() || v.isMissing()) return {};
  try {
    return QString::fromStdU16String(v.toString());
  } catch (const ComError&) {
    throw DispatchException(0, "Type mismatch", DISP_E_TYPEMISMATCH);
  }
}

}  // namespace

const DispatchTable<ColumnHeaders>& ColumnHeaders::dispatchTable() {
  using T = ColumnHeaders;
  static const DispatchTable<T> table(
      "ListView",
      {
          member<T>(u"Count", 1, kGet, {}, VT_I4,
                    [](T& t, C& c) {
                      // Counts real headers only, so the model's implicit single column gives 0.
                      c.result() = Variant(static_cast<std::int32_t>(t.control().model().columns().size()));
                    }),
          member<T>(u"Clear", 3, kMethod, {}, VT_EMPTY, [](T& t, C&) { t.control().model().clearColumns(); }),
          member<T>(u"Item", 4, kGet, {in(VT_VARIANT)}, VT_DISPATCH,
                    [](T& t, C& c) {
                      // 1-based: with three headers, 1 to 3 are valid, and 3 refers to model
                      // column 2.
                      const long i = numberArgument(c.arg(0));
                      if (i < 1 || static_cast<std::size_t>(i) > t.control().model().columns().size())
                        indexOutOfBounds();
                      auto header = ColumnHeader::create(ComPtr<ListViewControl>(&t.control()),
                                                         static_cast<std::size_t>(i - 1));
                      c.result() = Variant(static_cast<IDispatch*>(header.get()));
                    }),
          member<T>(u"Add", 6, kMethod,
                    {optional(VT_VARIANT), optional(VT_VARIANT), optional(VT_VARIANT), optional(VT_VARIANT),
                     optional(VT_VARIANT), optional(VT_VARIANT)},
                    VT_DISPATCH,
                    [](T& t, C& c) {
                      auto& model = t.control().model();
                      // Of the six optional arguments only the third (text), fourth (width) and
                      // fifth (alignment) are read. A new header always goes at the end.
                      model.addColumn(c.given(2) ? textOf(c.arg(2)) : QString());
                      const std::size_t column = model.columns().size() - 1;
                      if (c.given(3)) model.setColumnWidth(column, static_cast<float>(c.arg(3).toDouble()));
                      // The alignment is reduced modulo 3 rather than refused, so 4 becomes 1
                      // (right).
                      if (c.given(4)) model.setColumnAlignment(column, numberArgument(c.arg(4)) % 3);
                      auto header = ColumnHeader::create(ComPtr<ListViewControl>(&t.control()), column);
                      c.result() = Variant(static_cast<IDispatch*>(header.get()));
                    }),
      });
  return table;
}

const DispatchTable<ColumnHeader>& ColumnHeader::dispatchTable() {
  using T = ColumnHeader;
  const auto check = [](T& t) {
    // A header keeps its column index, so after Clear or a shrink its calls raise the index error
    // instead of reading a different column.
    if (t.column() >= t.control().model().columns().size()) indexOutOfBounds();
  };
  static const DispatchTable<T> table(
      "ListView", {
                      member<T>(u"Alignment", 1, kPut, {in(VT_I4)}, VT_EMPTY,
                                [check](T& t, C& c) {
                                  check(t);
                                  const int a = c.arg(0).toInt32();
                                  // Only 0, 1 and 2 are accepted, matching the model's alignment
                                  // array.
                                  if (a < 0 || a > 2) throw DispatchException(380, "Invalid property value");
                                  t.control().model().setColumnAlignment(t.column(), a);
                                }),
                      member<T>(u"Width", 8, kGet, {}, VT_R4,
                                [check](T& t, C& c) {
                                  check(t);
                                  c.result() = Variant(t.control().model().columns()[t.column()].width);
                                }),
                      member<T>(u"Width", 8, kPut, {in(VT_R4)}, VT_EMPTY,
                                [check](T& t, C& c) {
                                  check(t);
                                  const double w = c.arg(0).toDouble();
                                  // Negative widths are refused here; autosizing is reached only
                                  // through SendMessage.
                                  if (w < 0) throw DispatchException(380, "Invalid property value");
                                  t.control().model().setColumnWidth(t.column(), static_cast<float>(w));
                                }),
                  });
  return table;
}

const DispatchTable<ListItems>& ListItems::dispatchTable() {
  using T = ListItems;
  static const DispatchTable<T> table(
      "ListView", {
                      member<T>(u"Count", 1, kGet, {}, VT_I4,
                                [](T& t, C& c) {
                                  c.result() = Variant(static_cast<std::int32_t>(t.control().model().rows()));
                                }),
                      member<T>(u"Add", 2, kMethod,
                                {optional(VT_VARIANT), optional(VT_VARIANT), optional(VT_VARIANT),
                                 optional(VT_VARIANT), optional(VT_VARIANT)},
                                VT_DISPATCH,
                                [](T& t, C& c) {
                                  auto& model = t.control().model();
                                  std::size_t at = model.rows();
                                  if (c.given(0)) {
                                    const long index = numberArgument(c.arg(0));
                                    // The index may be one past the end. With 4 rows, 5 appends
                                    // and 1 inserts first; leaving it out also appends.
                                    if (index < 1 || static_cast<std::size_t>(index) > model.rows() + 1)
                                      indexOutOfBounds();
                                    at = static_cast<std::size_t>(index - 1);
                                  }
                                  // Without a text argument the item's text is empty.
                                  auto row = model.insertRow(at, c.given(2) ? textOf(c.arg(2)) : QString());
                                  auto item =
                                      ListItem::create(ComPtr<ListViewControl>(&t.control()), row, at);
                                  c.result() = Variant(static_cast<IDispatch*>(item.get()));
                                }),
                      member<T>(u"Clear", 3, kMethod, {}, VT_EMPTY,
                                [](T& t, C&) {
                                  // The selection is cleared before the rows, so no stale index
                                  // survives in the view or in selected_.
                                  t.control().selectRow(-1);
                                  t.control().model().clearRows();
                                }),
                      member<T>(u"Item", 4, kGet, {in(VT_VARIANT)}, VT_DISPATCH,
                                [](T& t, C& c) {
                                  auto& model = t.control().model();
                                  const long i = numberArgument(c.arg(0));
                                  // Valid indexes run from 1 to Count; the item gets its row
                                  // pointer and its 0-based position as the hint.
                                  if (i < 1 || static_cast<std::size_t>(i) > model.rows()) indexOutOfBounds();
                                  const auto at = static_cast<std::size_t>(i - 1);
                                  auto item = ListItem::create(ComPtr<ListViewControl>(&t.control()),
                                                               model.rowPtr(at), at);
                                  c.result() = Variant(static_cast<IDispatch*>(item.get()));
                                }),
                  });
  return table;
}

std::size_t ListItem::position() {
  // The row is looked up on each call, so an item stays correct after rows are inserted before it.
  // Once its row is removed, every member raises an error.
  const long at = control_->model().indexOf(row_.get(), hint_);
  if (at < 0) throw DispatchException(35605, "Control has been deleted");
  // Storing the found index makes the next lookup a direct hit.
  hint_ = static_cast<std::size_t>(at);
  return hint_;
}

const DispatchTable<ListItem>& ListItem::dispatchTable() {
  using T = ListItem;
  static const DispatchTable<T> table(
      "ListView",
      {
          member<T>(u"Index", 4, kGet, {}, VT_I4,
                    [](T& t, C& c) { c.result() = Variant(static_cast<std::int32_t>(t.position() + 1)); }),
          member<T>(u"Text", 10, kGet, {}, VT_BSTR,
                    [](T& t, C& c) {
                      // Called only for its check that the row still exists.
                      t.position();
                      c.result() = Variant(std::u16string_view(t.row().text.toStdU16String()));
                    }),
          member<T>(u"SubItems", 13, kGet, {in(VT_I2)}, VT_BSTR,
                    [](T& t, C& c) {
                      const std::size_t at = t.position();
                      const long i = c.arg(0).toInt16();
                      // Valid subitems run from 1 to the column count minus one: with 4 headers 1
                      // to 3 are valid, and with 0 or 1 header none are.
                      if (i < 1 || static_cast<std::size_t>(i) >=
                                       std::max<std::size_t>(1, t.control().model().columns().size()))
                        indexOutOfBounds();
                      const ListRow& r = t.control().model().row(at);
                      const auto k = static_cast<std::size_t>(i);
                      c.result() = Variant(std::u16string_view(
                          k <= r.further.size() ? r.further[k - 1].toStdU16String() : std::u16string()));
                    }),
          member<T>(u"SubItems", 13, kPut, {in(VT_I2), in(VT_BSTR)}, VT_EMPTY,
                    [](T& t, C& c) {
                      const std::size_t at = t.position();
                      const long i = c.arg(0).toInt16();
                      if (i < 1 || static_cast<std::size_t>(i) >=
                                       std::max<std::size_t>(1, t.control().model().columns().size()))
                        indexOutOfBounds();
                      // setFurther grows the row's further texts as needed and notifies the view
                      // for that one cell.
                      t.control().model().setFurther(at, static_cast<std::size_t>(i),
                                                     QString::fromStdU16String(c.arg(1).toString()));
                    }),
      });
  return table;
}

}  // namespace kesto::activex::listview
