// The list control's queries: connecting, preparing, running into the ListView, reading
// cells back and adjusting columns.
#include <controls/list/KestoList.h>

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>

namespace kesto::controls {

using namespace automation;

namespace {

// Identifiers of the ListView's members: the first line is on the ListView itself, the second on
// its collections, the third on a header or item; kItem and kIndex share a value but apply to
// different objects.
constexpr DISPID kColumnHeaders = 2, kListItems = 7, kSelectedItem = 13;
constexpr DISPID kCount = 1, kClearAll = 3, kItem = 4, kAdd = 6, kAddItem = 2;
constexpr DISPID kAlignment = 1, kWidth = 8, kIndex = 4, kText = 10, kSubItems = 13;

// Every list error carries the help file; the "no result set" and "no column" errors pass
// 0xFFFFFFFF as help context, and the dynamic SQL failure passes 0.
DispatchException listError(std::uint16_t code, std::string text, std::uint32_t helpContext) {
  DispatchException e(code, std::move(text));
  e.helpFile = "KestoList.hlp";
  e.helpContext = helpContext;
  return e;
}

Variant get(const Dispatch& d, DISPID id) { return d.invoke(id, DISPATCH_PROPERTYGET, {}); }
Variant get(const Dispatch& d, DISPID id, Arg index) {
  return d.invoke(id, DISPATCH_PROPERTYGET, std::vector<Arg>{std::move(index)});
}
// Wraps the object a variant holds, so the next member call can be made on it.
Dispatch object(const Variant& v) { return Dispatch(v.dispatch()); }

// A number of a column with declared decimals, in the user's locale: every digit it holds
// (the shortest form that reads back, never rounded to the scale) and at least the scale's.
std::u16string scaledNumber(double value, int scale) {
  // In an English locale, 2.5 with scale 2 prints as "2.5", has one decimal and gets one zero,
  // giving "2.50"; 3 with scale 2 gets a point and two zeros, giving "3.00"; 1.2345 with scale 2
  // stays "1.2345". A German locale gives "2,50".
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // Infinity and NaN take the locale's own text, with no padding.
  if (!std::isfinite(value)) return locale.toString(value).toStdU16String();
  QString text = locale.toString(value, 'f', QLocale::FloatingPointShortest);
  const qsizetype point = text.indexOf(locale.decimalPoint());
  // The separator can be more than one character, so its full length is subtracted rather than
  // one.
  const qsizetype decimals = point < 0 ? 0 : text.size() - point - locale.decimalPoint().size();
  if (scale > 0 && point < 0) text += locale.decimalPoint();
  // The padding uses the locale's zero character.
  text += QString(std::max<qsizetype>(0, scale - decimals), locale.zeroDigit().front());
  return text.toStdU16String();
}

// Only doubles and floats are reformatted; every other value type reaches the ListView as the
// query gave it.
bool isReal(const Variant& value) { return value.vt() == VT_R8 || value.vt() == VT_R4; }

double realOf(const Variant& value) {
  return value.vt() == VT_R8 ? value.raw().dblVal : static_cast<double>(value.raw().fltVal);
}

}  // namespace

// Every member that needs column or parameter information raises the "no result set" error through
// here when nothing is prepared.
Query& CKestoListCtrl::preparedQuery() const {
  if (!query_) throw listError(kErrorNoResultSet, listString(ListString::NoResultSet), 0xFFFFFFFFu);
  return *query_;
}

BOOL CKestoListCtrl::connect(const std::u16string& connection) {
  // Each call builds a fresh database, replacing one set through Factory and dropping any prepared
  // query, even when opening then fails.
  replaceDatabase(backend().newDatabase());
  // An empty string passes null to open instead of an empty connection string.
  return database_->open(connection.empty() ? nullptr : &connection) != 0 ? TRUE : FALSE;
}

BOOL CKestoListCtrl::resultSet(const std::u16string& className, const std::u16string& queryName) {
  return prepare(false, className, queryName);
}

BOOL CKestoListCtrl::dynamicSql(const std::u16string& statement) { return prepare(true, statement, {}); }

BOOL CKestoListCtrl::prepare(bool dynamic, const std::u16string& a, const std::u16string& b) {
  const Dispatch lv = listViewDispatch();  // no window, no headers: nothing changes then
  // Without a database the control first connects with an empty string; if that fails, the call
  // returns false before anything else changes.
  if (!database_ && !connect(u"")) return FALSE;
  // The old query goes before the new one is made, so a failed prepare also leaves the control
  // with none.
  dropQuery();
  std::unique_ptr<Query> made = dynamic ? database_->dynamicSql(a) : database_->classQuery(a, b);
  if (!made->valid()) {
    // An invalid query is never kept: the control has no prepared query afterwards.
    if (dynamic) {
      // The library's reason, when it gave one, says what to mend.
      std::string text = listString(ListString::DynamicSqlFailed);
      const std::u16string why = made->failure();
      // The reason is trimmed and follows the fixed text after a colon.
      if (!why.empty()) text += ": " + QString::fromStdU16String(why).trimmed().toStdString();
      throw listError(kErrorDynamicSql, std::move(text), 0);
    }
    // A class query that fails is reported only by the false result.
    return FALSE;
  }
  query_ = std::move(made);
  showColumnHeaders();
  return TRUE;
}

// Headers are added for columns 1 up to the query's column count; then the ID column is hidden or
// restored and, with Autosize, every column is fitted to its header.
void CKestoListCtrl::showColumnHeaders() {
  const std::int16_t columns = query_->columnCount();
  const Dispatch headers = object(get(listViewDispatch(), kColumnHeaders));
  for (std::int16_t i = 1; i <= columns; ++i)
    headers.invoke(kAdd, DISPATCH_METHOD,
                   std::vector<Arg>{Arg::missing(), Arg::missing(), Arg(query_->columnHeader(i))});
  applyIdColumn();
  if (autosize_ && columns > 0) autosizeAll(columns);
}

BOOL CKestoListCtrl::run(std::span<const Variant> params) {
  // The prepared query is checked before the window, and both before any parameter is set.
  Query& query = preparedQuery();
  const Dispatch lv = listViewDispatch();
  // Argument k sets parameter k, counting from 0; arguments beyond ten are ignored.
  for (std::size_t k = 0; k < params.size() && k < 10; ++k) {
    if (params[k].vt() == VT_ERROR) break;  // an omitted argument ends the list
    query.setParam(static_cast<short>(k), params[k].raw());
  }
  query.execute();
  try {
    const Dispatch items = object(get(lv, kListItems));
    const std::int16_t columns = query.columnCount();
    // Scales are indexed by 1-based column number, with slot 0 unused, so 3 columns need 4 slots;
    // a scale below 0 leaves that column's reals unformatted.
    std::vector<int> scales(static_cast<std::size_t>(std::max<std::int16_t>(columns, 0)) + 1, -1);
    for (std::int16_t c = 1; c <= columns; ++c) scales[static_cast<std::size_t>(c)] = query.columnScale(c);
    // A 32-bit row number: long results are listed in full, in order.
    std::int32_t row = 0;
    while (query.next()) {
      ++row;
      // The ListView is refreshed once, when the row after MinToDisplay arrives: with the default
      // 50, on row 51; results with fewer rows get no refresh here.
      if (row == static_cast<std::int32_t>(minToDisplay_) + 1)
        lv.invoke(activex::DISPID_REFRESH, DISPATCH_METHOD, {});
      // With MaxToDisplay 3, rows 1 to 3 are listed and the fourth fetched row ends the loop; 0
      // and every negative value list all rows.
      if (maxToDisplay_ >= 1 && row > maxToDisplay_) break;
      Dispatch item;
      for (std::int16_t c = 1; c <= columns; ++c) {
        Variant value = query.getData(c);
        const int scale = scales[static_cast<std::size_t>(c)];
        if (scale >= 0 && isReal(value))
          value = Variant(std::u16string_view(scaledNumber(realOf(value), scale)));
        if (c == 1) {
          // The first column's value, formatted or raw, is added as a new item with the row number
          // as the first argument.
          item = object(items.invoke(kAddItem, DISPATCH_METHOD,
                                     std::vector<Arg>{Arg(row), Arg::missing(), Arg(std::move(value))}));
          continue;
        }
        std::u16string text;
        // Later columns are converted to text; a value that cannot be converted shows the
        // conversion-failure text instead.
        VARIANT converted;
        VariantInit(&converted);
        if (SUCCEEDED(VariantChangeType(&converted, value.get(), 0, VT_BSTR)))
          text = Variant::attach(converted).toString();
        else
          text = QString::fromStdString(listString(ListString::ConversionFailed)).toStdU16String();
        // When AddItem gave back no object, the item is looked up by its row number.
        if (!item) item = object(get(items, kItem, Arg(row)));
        // Sub-item numbers are one less than the column: column 2 writes sub-item 1.
        item.invoke(kSubItems, DISPATCH_PROPERTYPUT,
                    std::vector<Arg>{Arg(static_cast<std::int16_t>(c - 1)), Arg(std::move(text))});
      }
    }
  } catch (...) {
    // The rows listed so far stay; the server query does not stay open behind them.
    try {
      // On any failure the rows listed so far stay; the query is closed, any failure to close is
      // ignored, and the original error is raised again.
      query.close();
    } catch (const std::exception&) {}
    throw;
  }
  query.close();
  const std::int16_t columns = query.columnCount();
  // With Autosize, the columns are fitted to their headers again once the rows are in.
  if (autosize_ && columns > 0) autosizeAll(columns);
  return TRUE;
}

void CKestoListCtrl::clearData() {
  // Removes the rows only; the headers and the prepared query stay.
  object(get(listViewDispatch(), kListItems)).invoke(kClearAll, DISPATCH_METHOD, {});
}

// The headers, the rows and then the prepared query are removed; the database stays connected.
void CKestoListCtrl::clear() {
  object(get(listViewDispatch(), kColumnHeaders)).invoke(kClearAll, DISPATCH_METHOD, {});
  clearData();
  dropQuery();
}

std::u16string CKestoListCtrl::getData(std::int32_t index, std::int16_t column) {
  // The index selects the ListView item as run numbered it; column 1 reads its text and column n
  // reads sub-item n - 1.
  const Dispatch item = object(get(object(get(listViewDispatch(), kListItems)), kItem, Arg(index)));
  if (column == 1) return get(item, kText).toString();
  return get(item, kSubItems, Arg(static_cast<std::int16_t>(column - 1))).toString();
}

std::int32_t CKestoListCtrl::getSelectedIndex() {
  const Dispatch lv = listViewDispatch();
  // An empty list and a list with nothing selected both give 0.
  if (get(object(get(lv, kListItems)), kCount).toInt32() == 0) return 0;
  const Variant selected = get(lv, kSelectedItem);
  if (!selected.dispatch()) return 0;
  return get(object(selected), kIndex).toInt32();
}

std::int32_t CKestoListCtrl::getIndexCount() {
  return get(object(get(listViewDispatch(), kListItems)), kCount).toInt32();
}

void CKestoListCtrl::setAlignment(std::int32_t column, std::int32_t alignment) {
  // Only alignments 0 to 2 and columns from 2 up to the header count are applied; every other call
  // is ignored without an error, so column 1 keeps its alignment.
  if (alignment < 0 || alignment > 2 || column < 2) return;
  const Dispatch headers = object(get(listViewDispatch(), kColumnHeaders));
  if (column > get(headers, kCount).toInt32()) return;
  object(get(headers, kItem, Arg(column)))
      .invoke(kAlignment, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(alignment)});
}

void CKestoListCtrl::setColumnWidth(std::int32_t column, float width) {
  // The negated test also rejects NaN; negative widths, column 0 and columns past the header count
  // are ignored.
  if (!(width >= 0.0f) || column < 1) return;
  const Dispatch headers = object(get(listViewDispatch(), kColumnHeaders));
  if (column > get(headers, kCount).toInt32()) return;
  object(get(headers, kItem, Arg(column))).invoke(kWidth, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(width)});
}

std::int16_t CKestoListCtrl::getColumnCount() { return preparedQuery().columnCount(); }
std::int16_t CKestoListCtrl::getParamCount() { return preparedQuery().paramCount(); }
std::u16string CKestoListCtrl::getColumnName(std::int16_t n) { return preparedQuery().columnName(n); }
std::u16string CKestoListCtrl::getParamName(std::int16_t n) { return preparedQuery().paramName(n); }
std::u16string CKestoListCtrl::getColumnHeader(std::int16_t n) { return preparedQuery().columnHeader(n); }

// idColumn_ keeps the column 0-based, so a containsId of 0 stores -1, which applyIdColumn and
// autosizeColumn treat as no ID column; without a query the result is 0 and idColumn_ is left as
// it was.
std::int16_t CKestoListCtrl::getIdColumn() {
  if (!query_) return 0;
  const int id = query_->containsId();
  idColumn_ = id - 1;
  return static_cast<std::int16_t>(id);
}

// Column names match without regard to case and the first match wins; when none matches, the error
// uses the "no result set" code with the "no column" text.
std::u16string CKestoListCtrl::getDataByName(std::int32_t index, const std::u16string& columnName) {
  Query& query = preparedQuery();
  const QString wanted = QString::fromStdU16String(columnName);
  const std::int16_t columns = query.columnCount();
  for (std::int16_t i = 1; i <= columns; ++i)
    if (QString::fromStdU16String(query.columnName(i)).compare(wanted, Qt::CaseInsensitive) == 0)
      return getData(index, i);
  throw listError(kErrorNoResultSet, listString(ListString::NoColumn), 0xFFFFFFFFu);
}

void CKestoListCtrl::autosizeColumnByHeader(std::int16_t column) {
  autosizeColumn(column, activex::LVSCW_AUTOSIZE_USEHEADER);
}

void CKestoListCtrl::autosizeColumnByData(std::int16_t column) {
  autosizeColumn(column, activex::LVSCW_AUTOSIZE);
}

void CKestoListCtrl::autosizeAll(std::int16_t columns) {
  for (std::int16_t i = 1; i <= columns; ++i) autosizeColumnByHeader(i);
}

// The column is 1-based; a hidden ID column, column 0 and columns past the query's count are
// ignored, and nothing happens without a prepared query.
void CKestoListCtrl::autosizeColumn(std::int16_t column, activex::LONG_PTR how) {
  if (!query_) return;
  const int c = column - 1;
  if (hideId_ && c == idColumn_) return;  // a hidden ID column stays hidden
  if (c < 0 || c > query_->columnCount() - 1) return;
  // Called only so that a missing window raises here, before listView_ is used.
  listViewDispatch();
  listView_->SendMessage(activex::LVM_SETCOLUMNWIDTH, static_cast<activex::UINT_PTR>(c), how);
}

// Hiding stores the column's current width and sets it to 0; showing it again restores the stored
// width unless that width is 0. A column 80 wide is hidden at width 0 and comes back at 80.
void CKestoListCtrl::applyIdColumn() {
  if (!query_) return;
  idColumn_ = query_->containsId() - 1;
  if (idColumn_ < 0) return;
  const Dispatch header =
      object(get(object(get(listViewDispatch(), kColumnHeaders)), kItem, Arg(idColumn_ + 1)));
  if (hideId_) {
    savedIdWidth_ = static_cast<float>(get(header, kWidth).toDouble());
    header.invoke(kWidth, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(0.0f)});
  } else if (savedIdWidth_ != 0.0f) {
    header.invoke(kWidth, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(savedIdWidth_)});
  }
  // Reached only with a prepared query that has an ID column, including when called from
  // showColumnHeaders.
  setModifiedFlag();
}

}  // namespace kesto::controls
