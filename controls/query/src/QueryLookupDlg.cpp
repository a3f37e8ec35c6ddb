/*
 * Builds the lookup dialog's items in code, creates the list control through COM and wires its
 * events, then fills the query box from the class's compiled query information. Choosing a query
 * in OnSelChangeQueryName shows one label and edit per parameter, resizes the dialog to that
 * count, and gives the list the Factory and the class and query names. OnQuery then runs the list
 * with all ten argument variants, the unused ones missing. OnSelect reads the ID column of the
 * selected row into chosenId_ and accepts. Handlers run inside guarded, so an exception becomes a
 * message box and the dialog stays open.
 */
#include <controls/query/QueryLookupDlg.h>

#include <cstdio>

#include <controls/list/KestoList.h>

#include <automation/Activation.h>
#include <automation/EventSink.h>
#include <automation/Font.h>
#include <services/MessageBox.h>
#include <text/CodePage.h>

#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace kesto::controls {

using namespace automation;
namespace lid = list_dispid;

namespace {

QString q(const std::u16string& s) { return QString::fromStdU16String(s); }

// An item's text in the template, from the localized resource library when it has one.
QString itemText(unsigned id, const char* own) {
  return QString::fromStdString(queryDialogText(kQueryLookupDialog, id, own));
}

// The innermost 16-bit integer a by-reference argument points at, or null.
std::int16_t* int16Ref(VARIANT* v) {
  while (v && v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
  // Only a by-reference 16-bit integer is recognised. For example, a by-reference VARIANT pointing
  // at a by-reference I2 yields that I2's address, while a by-value I2 yields null.
  if (v && v->vt == (VT_BYREF | VT_I2)) return v->piVal;
  return nullptr;
}

// The virtual-key code for Return, compared with the first argument of the list's KeyDown event.
constexpr std::int16_t kVirtualKeyReturn = 0x0D;

template <class W>
W* item(W* widget, int id) {
  // Naming each widget "item<id>" (for example item205 for the query box) is how tests find the
  // items. The widget is returned so the call can wrap its construction.
  widget->setObjectName(QStringLiteral("item%1").arg(id));
  return widget;
}

// The list's stored state in the template.
PropertyBag initialListState() {
  // Fills a bag with the list's starting properties, which createList loads into the new control
  // before it gets a site. BackColor 0x00FFFFFF is white in the low-byte-red colour form.
  PropertyBag bag;
  PropExchange px(bag, false);
  px.exchangeVersion(makeVersion(1, 0));
  FontDesc font;
  font.name = u"MS Sans Serif";
  font.size = 82500;
  font.weight = 400;
  px.exchange("Font", font);
  OLE_COLOR fore = 0, back = 0x00FFFFFF;
  px.exchangeColour("ForeColor", fore);
  px.exchangeColour("BackColor", back);
  std::int16_t min = 50;
  std::int32_t max = -1;
  BOOL yes = TRUE, no = FALSE;
  px.exchange("MinToDisplay", min);
  px.exchangeBool("HideSelection", yes);
  px.exchangeBool("HideColumnHeaders", no);
  px.exchangeBool("HideId", no);
  px.exchange("MaxToDisplay", max);
  px.exchangeBool("Autosize", no);
  return bag;
}

}  // namespace

// The metrics are taken from the template before any widget exists, because buildItems already
// stacks the parameter rows by metrics_.rowPitch.
CQueryLookupDlg::CQueryLookupDlg(const LookupSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), metrics_(LookupMetrics::from(lookupTemplate())) {
  setObjectName(QStringLiteral("QueryLookup"));
  setWindowTitle(itemText(0, "Query Lookup"));
  // All ten arguments start out missing, so parameter slots the chosen query does not use reach
  // Run as missing values.
  for (auto& a : arguments_) a = Variant::missing();
  // Presets from SetParam become the edit texts. They turn into argument values only when a query
  // with at least that many parameters is chosen.
  for (std::size_t k = 0; k < 10; ++k)
    if (settings_.presetArguments[k]) argumentTexts_[k] = *settings_.presetArguments[k];
  buildItems();
  // If the list cannot be created, listControl_ is left empty, so usable() is false and
  // OnInitDialog never runs; findId then skips exec.
  try {
    createList();
  } catch (const ComError& e) {
    listControl_ = {};
    char code[16];
    // For example, REGDB_E_CLASSNOTREG is printed as 0x80040154, followed by ": class not
    // registered".
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(e.hr));
    const std::string why = e.hr == REGDB_E_CLASSNOTREG ? ": class not registered" : "";
    services::messageBox(std::string("The list control ") + kKestoListProgId +
                             " could not be created (error " + code + why + ")",
                         text::utf16ToUtf8(settings_.title), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  OnInitDialog();
}

// The event connection is removed and the control's window and site are dropped while the control
// is still held. Only then are the dispatch wrapper and the pointer released.
CQueryLookupDlg::~CQueryLookupDlg() {
  // WM_DESTROY: the list goes with the window, then the database.
  if (listControl_) {
    listControl_->Unadvise(listCookie_);
    listControl_->DestroyControlWindow();
    listControl_->SetSite(nullptr);
  }
  list_ = Dispatch();
  listControl_.reset();
  database_.reset();
}

// Every item gets a fixed pixel geometry. The group, the label of row 248 and the Select button
// take their rectangles from the template, and the other rows are placed by their distance from
// row 248.
void CQueryLookupDlg::buildItems() {
  const LookupTemplate& t = lookupTemplate();
  resize(t.dialog.size());
  queryLabel_ = item(new QLabel(itemText(280, "Query &Name"), this), 280);
  queryLabel_->setGeometry(10, 12, 80, 20);
  queryBox_ = item(new QComboBox(this), 205);
  queryBox_->setGeometry(95, 10, 255, 22);
  queryLabel_->setBuddy(queryBox_);
  group_ = item(new QGroupBox(itemText(236, "Query Parameters"), this), 236);
  group_->setGeometry(t.group);
  for (int i = 0; i < 10; ++i) {
    const QString text =
        itemText(static_cast<unsigned>(240 + i), i < 8 ? "Argument" : (i == 8 ? "Argument9" : "Argument10"));
    labels_[i] = item(new QLabel(text, this), 240 + i);
    // Rows are stacked relative to label 248. For example, i = 0 sits 8 row pitches above it, i =
    // 8 is at it, and i = 9 is one pitch below.
    labels_[i]->setGeometry(t.label248.left(), t.label248.top() - (8 - i) * metrics_.rowPitch, 120, 20);
    edits_[i] = item(new QLineEdit(this), 260 + i);
    edits_[i]->setGeometry(145, labels_[i]->y() - 1, 195, 22);
    edits_[i]->setText(q(argumentTexts_[i]));
    // textEdited fires only on user edits and not on the setText above, so presets do not call
    // OnChangeArgument.
    connect(edits_[i], &QLineEdit::textEdited, this,
            [this, i] { guarded([&] { OnChangeArgument(i + 1); }); });
  }
  queryButton_ = item(new QPushButton(itemText(257, "&Query"), this), 257);
  queryButton_->setGeometry(365, 10, 85, 24);
  // Query is the default button, so Return in an argument edit runs the query.
  queryButton_->setDefault(true);
  cancelButton_ = item(new QPushButton(itemText(2, "Cancel"), this), 2);
  cancelButton_->setGeometry(365, 40, 85, 24);
  selectButton_ = item(new QPushButton(itemText(258, "&Select"), this), 258);
  selectButton_->setGeometry(t.select);
  // activated fires only on user choices. OnInitDialog calls the handler itself for the initial
  // selection.
  connect(queryBox_, &QComboBox::activated, this, [this] { guarded([&] { OnSelChangeQueryName(); }); });
  connect(queryButton_, &QPushButton::clicked, this, [this] { guarded([&] { OnQuery(); }); });
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(selectButton_, &QPushButton::clicked, this, [this] { guarded([&] { OnSelect(); }); });
}

// Creates the list in-process and requires its control interface, throwing ComError otherwise. It
// then loads the template state, sites the list in this dialog and creates its window as item 270.
void CQueryLookupDlg::createList() {
  ComPtr<IDispatch> made;
  const HRESULT hr =
      CoCreateInstance(kClsidKestoList, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, made.putVoid());
  if (FAILED(hr)) throw ComError(hr, "KestoList cannot be created");
  listControl_ = made.as<activex::IControl>();
  if (!listControl_) throw ComError(E_NOINTERFACE, "KestoList is not a control");
  list_ = Dispatch(made);
  PropertyBag state = initialListState();
  listControl_->Load(state);
  listSite_ = std::make_unique<activex::SimpleSite>(true, u"KestoList", this);
  listControl_->SetSite(listSite_.get());
  listControl_->SetBounds(lookupTemplate().list);
  listControl_->CreateControlWindow(270);
  // The sink answers only DblClick and KeyDown; all other list events are ignored.
  auto sink = FunctionSink::create([this](DISPID id, std::span<VARIANT* const> args) {
    if (id == activex::DISPID_DBLCLICK) guarded([&] { OnSelect(); });
    // Return on a row of the list takes it, as a double click does; without a row it
    // goes on to the default button.
    if (id == activex::DISPID_KEYDOWN && args.size() == 2) {
      std::int16_t* code = int16Ref(args[0]);
      // Only Return with the event's second argument at 0 counts. selecting_ keeps a Return
      // arriving during OnSelect from starting another select.
      if (code && *code == kVirtualKeyReturn && Variant(*args[1]).toInt16() == 0 && !selecting_) {
        bool rowSelected = false;
        // The selected index is 1-based, so a value of 0 or less means no row. In that case the
        // key is left alone and the dialog's default button gets it.
        guarded([&] { rowSelected = listCall(lid::GetSelectedIndex).toInt32() > 0; });
        if (!rowSelected) return;
        *code = 0;  // the list took the key
        selecting_ = true;
        guarded([&] { OnSelect(); });
        selecting_ = false;
      }
    }
  });
  // The cookie is kept so the destructor can disconnect the sink.
  listCookie_ = listControl_->Advise(sink.get());
}

// A DispatchException shows its description and any other std::exception shows what(). Anything
// not derived from std::exception passes through.
template <class F>
void CQueryLookupDlg::guarded(F&& handler) {
  try {
    handler();
  } catch (const DispatchException& e) {
    services::messageBox(e.description, text::utf16ToUtf8(settings_.title), MB_OK | MB_ICONEXCLAMATION);
  } catch (const std::exception& e) {
    services::messageBox(e.what(), text::utf16ToUtf8(settings_.title), MB_OK | MB_ICONEXCLAMATION);
  }
}

Variant CQueryLookupDlg::listCall(DISPID id, std::vector<Arg> args) {
  return list_.invoke(id, DISPATCH_METHOD, args);
}

void CQueryLookupDlg::listPut(DISPID id, Arg value) {
  list_.invoke(id, DISPATCH_PROPERTYPUT, std::vector<Arg>{std::move(value)});
}

// The list properties and the font are set first, then the query box is filled. An empty box means
// listQueries has already shown a box and queued the reject, so nothing else is set up.
void CQueryLookupDlg::OnInitDialog() {
  setWindowTitle(q(settings_.title));
  listPut(lid::HideSelection, Arg(settings_.hideSelection));
  listPut(lid::MaxToDisplay, Arg(settings_.maxToDisplay));
  copyFontToList();
  listQueries();
  if (queryBox_->count() == 0) return;  // the box is shown and the dialog cancels
  // With QuerySelection off, the box is hidden but keeps its entries, so the preset query name can
  // still select one.
  if (!settings_.querySelection) {
    queryBox_->setEnabled(false);
    queryBox_->hide();
    queryLabel_->hide();
  }
  // If the name is not found, or is empty, the first query in sorted order is taken.
  int found = queryBox_->findText(q(settings_.queryName), Qt::MatchFixedString);  // any case
  queryBox_->setCurrentIndex(found >= 0 ? found : 0);
  listPut(lid::HideId, Arg(settings_.hideId));
  guarded([&] { OnSelChangeQueryName(); });
  // Keeps the list's position and sets its size to the metrics' width and height, each minus one
  // pixel.
  if (listControl_) {
    const QRect r = listControl_->Bounds();
    listControl_->SetBounds(QRect(r.topLeft(), QSize(metrics_.listWidth - 1, metrics_.listHeight - 1)));
  }
}

// Copies the dialog's font into the list's font object one property at a time. The charset is
// always set to 0.
void CQueryLookupDlg::copyFontToList() {
  const QFont f = font();
  const Dispatch listFont(list_.invoke(activex::DISPID_FONT, DISPATCH_PROPERTYGET, {}).dispatch());
  const auto set = [&](DISPID id, Arg v) {
    listFont.invoke(id, DISPATCH_PROPERTYPUT, std::vector<Arg>{std::move(v)});
  };
  set(kFontItalic, Arg(f.italic()));
  set(kFontStrikethrough, Arg(f.strikeOut()));
  set(kFontUnderline, Arg(f.underline()));
  set(kFontCharset, Arg(std::int16_t{0}));
  set(kFontWeight, Arg(static_cast<std::int16_t>(f.weight())));
  // The size is a CY in points scaled by 10000. For example, 13 pixels at 96 dpi gives 13 × 720000
  // / 96 = 97500, which is 9.75 pt. A dpi of 0 or less falls back to 96.
  const int pixels = QFontInfo(f).pixelSize();
  const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
  set(kFontSize, Arg(CY{static_cast<std::int64_t>(pixels) * 720000 / dpi}));
  set(kFontName, Arg(f.family().toStdU16String()));
}

// Any exception from the call, including one from a Factory without this method, is answered with
// 0.
int CQueryLookupDlg::lastServerError() const {
  try {
    return Dispatch(settings_.factory).call("GetLastErrorNumber").toInt32();
  } catch (const std::exception&) {
    return 0;  // a Factory that cannot say
  }
}

// Reads the class's query names from column 1 of the QueryInfo query of %CompiledQuery, with the
// class name as parameter 0. Each name is inserted into the box in case-insensitive sorted order;
// duplicates are kept.
void CQueryLookupDlg::listQueries() {
  int rowsRead = 0, added = 0;
  bool classMissing = false;
  try {
    database_ = backend().wrapFactory(settings_.factory.get());
    std::unique_ptr<Query> infos = database_->classQuery(u"%CompiledQuery", u"QueryInfo");
    infos->setParam(0, Variant(std::u16string_view(settings_.className)).raw());
    infos->execute();
    while (infos->next()) {
      ++rowsRead;
      const Variant value = infos->getData(1);
      VARIANT text;
      VariantInit(&text);
      // A name without a text form, or an empty one, is no query to offer.
      if (FAILED(VariantChangeType(&text, value.get(), 0, VT_BSTR))) continue;
      const QString name = QString::fromStdU16String(Variant::attach(text).toString());
      if (name.isEmpty()) continue;
      int at = 0;
      while (at < queryBox_->count() && queryBox_->itemText(at).compare(name, Qt::CaseInsensitive) <= 0) ++at;
      queryBox_->insertItem(at, name);
      ++added;
    }
  } catch (const std::exception&) {
    // Listing what it can is all the dialog does here; what failed is not shown, unless
    // it is that the class does not exist: then that is what the user has to mend.
    if (rowsRead == 0) classMissing = lastServerError() == kServerUnknownClass;
  }
  if (added == 0) {
    std::string text = queryString(rowsRead == 0 ? QueryString::NoQueries : QueryString::NoIdQueries);
    if (classMissing)
      text = QString::fromStdString(queryString(QueryString::NoSuchClass))
                 .arg(QString::fromStdU16String(settings_.className))
                 .toStdString();
    services::messageBox(text, text::utf16ToUtf8(settings_.title), MB_OK | MB_ICONEXCLAMATION);
    // The reject is queued so it reaches the modal loop that findId's exec starts after the
    // constructor returns. A direct reject here would come before that loop exists.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
  }
}

// Query stays disabled while the dialog is rearranged and is enabled again once the list has its
// new place.
void CQueryLookupDlg::OnSelChangeQueryName() {
  queryButton_->setEnabled(false);
  const QString text = queryBox_->currentText();
  if (text.isEmpty()) return;
  settings_.queryName = text.toStdU16String();
  {
    // This query object exists only to read the parameter count and names. It is released at the
    // end of the block, before the list is reconfigured.
    std::unique_ptr<Query> rs = database_->classQuery(settings_.className, settings_.queryName);
    int count = rs->paramCount();
    // With 12 parameters, for example, one box is shown and 10 rows appear, while Run is still
    // given exactly ten arguments.
    if (count > 10) {
      services::messageBox(queryString(QueryString::TooManyParams), text::utf16ToUtf8(settings_.title),
                           MB_OK | MB_ICONEXCLAMATION);
      count = 10;
    }
    count_ = std::max(count, 0);
    if (count_ > 0) {
      group_->resize(metrics_.groupWidth, metrics_.groupHeightFor(count_));
      group_->show();
      for (int i = 1; i <= count_; ++i) {
        names_[i - 1] = rs->paramName(static_cast<short>(i));
        // Values are rebuilt from the kept texts, so text typed for an earlier query carries over
        // to the same row of the next.
        arguments_[i - 1] = Variant(std::u16string_view(argumentTexts_[i - 1]));
        labels_[i - 1]->setText(q(names_[i - 1]));
        labels_[i - 1]->show();
        edits_[i - 1]->show();
      }
      // Brings all ten kept texts, hidden rows included, in line with what the edits hold.
      for (int i = 0; i < 10; ++i) argumentTexts_[i] = edits_[i]->text().toStdU16String();
    } else {
      group_->hide();
    }
  }
  // Rows beyond the count are hidden and their arguments reset to missing; their edit texts stay.
  for (int i = count_ + 1; i <= 10; ++i) {
    labels_[i - 1]->hide();
    edits_[i - 1]->hide();
    names_[i - 1].clear();
    arguments_[i - 1] = Variant::missing();
  }
  heightNow_ = metrics_.dialogHeightFor(count_);
  // Clearing the minimum first lets the dialog shrink when the new query has fewer parameters.
  setMinimumSize(0, 0);
  resize(metrics_.dialogWidth, heightNow_);
  setMinimumSize(metrics_.dialogWidth, heightNow_);  // the frame stops at the laid-out size
  clientWidth_ = width();
  clientHeight_ = height();
  listCall(lid::Clear);
  // The list is placed below the rows for count_ and spans the current client width.
  listControl_->SetBounds(metrics_.listRectFor(count_, clientWidth_));
  update();
  queryButton_->setEnabled(true);

  ComPtr<IDispatch> factory = settings_.factory;
  // The Factory is handed to the list again on every query change. ResultSet then prepares the
  // class and query, which OnQuery's Run needs.
  list_.invoke(lid::Factory, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(factory.get())});
  listCall(lid::Clear);
  listCall(lid::ResultSet,
           {Arg(std::u16string_view(settings_.className)), Arg(std::u16string_view(settings_.queryName))});
  autoResizeColumns();
  // Without runAtOnce, Select stays disabled until a Query returns rows.
  if (settings_.runAtOnce)
    OnQuery();
  else
    selectButton_->setEnabled(false);
}

// Only when AutoResize is set, each column from 1 to GetColumnCount is sized by its header.
void CQueryLookupDlg::autoResizeColumns() {
  if (!settings_.autoResize) return;
  const std::int16_t columns = listCall(lid::GetColumnCount).toInt16();
  for (std::int16_t c = 1; c <= columns; ++c) listCall(lid::AutosizeColumnByHeader, {Arg(c)});
}

// Every Run receives all ten arguments, with the unused ones missing. Select is enabled only when
// GetIndexCount is nonzero.
void CQueryLookupDlg::OnQuery() {
  listCall(lid::ClearData);
  std::vector<Arg> args;
  for (const Variant& a : arguments_) args.emplace_back(a);
  listCall(lid::Run, std::move(args));
  autoResizeColumns();
  selectButton_->setEnabled(listCall(lid::GetIndexCount).toInt32() != 0);
}

// k is 1-based, coming from edit 260 + k - 1. All ten texts are re-read so argumentTexts_ matches
// every edit.
void CQueryLookupDlg::OnChangeArgument(int k) {
  for (int i = 0; i < 10; ++i) argumentTexts_[i] = edits_[i]->text().toStdU16String();
  arguments_[k - 1].clear();
  arguments_[k - 1] = Variant(std::u16string_view(argumentTexts_[k - 1]));
}

// Both the row and the ID column are 1-based. A query without an ID column, where GetIdColumn
// returns 0, also ends without an ID, and findId returns an empty Bstr.
void CQueryLookupDlg::OnSelect() {
  const std::int32_t row = listCall(lid::GetSelectedIndex).toInt32();
  const std::int16_t column = listCall(lid::GetIdColumn).toInt16();
  // No selected row: the dialog ends as chosen, without an ID.
  if (row > 0 && column > 0) {
    const Variant id = listCall(lid::GetData, {Arg(row), Arg(column)});
    chosenId_ = id.toString();
  }
  accept();
}

void CQueryLookupDlg::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  const int w = e->size().width(), h = e->size().height();
  // The null check covers resize events that arrive before buildItems has made the buttons.
  if (queryButton_)
    for (QPushButton* b : {queryButton_, cancelButton_, selectButton_})
      b->move(metrics_.buttonX(w, b->width()), b->y());
  // clientHeight_ stays 0 until a query has been laid out, so the list is resized only after
  // OnSelChangeQueryName. Its new size is derived from the height recorded there.
  if (listControl_ && clientHeight_ > 0) {
    const QRect r = listControl_->Bounds();
    listControl_->SetBounds(QRect(r.topLeft(), metrics_.listSizeOnResize(w, h, clientHeight_)));
  }
}

}  // namespace kesto::controls
