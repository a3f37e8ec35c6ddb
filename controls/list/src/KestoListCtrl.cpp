// The list control object: properties, persistence, property page, events and window.
#include <controls/list/KestoList.h>

#include <automation/EventSink.h>

#include <QPainter>

#include <limits>

namespace kesto::controls {

using namespace automation;
using activex::ListViewControl;

namespace {

// The innermost 16-bit integer a by-reference argument points at, or null.
std::int16_t* int16Ref(VARIANT* v) {
  while (v && v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
  // Plain values and other types give null: only a 16-bit integer reached through references can
  // be handed on by reference, and the key relay in onCreate fires nothing without one.
  if (v && v->vt == (VT_BYREF | VT_I2)) return v->piVal;
  return nullptr;
}

// The low byte becomes red, the next green and the third blue, and the top byte is dropped:
// 0x0000FF gives (255, 0, 0) and 0x00FF00 gives (0, 255, 0).
QColor colourOf(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace

CKestoListCtrl::CKestoListCtrl() = default;

// The window is destroyed first; then the query is dropped before the database it was made with,
// the same order replaceDatabase keeps.
CKestoListCtrl::~CKestoListCtrl() {
  destroyWindow();
  dropQuery();
  database_.reset();
}

void CKestoListCtrl::setMinToDisplay(std::int16_t value) {
  // 0 and -5 both read back as 1; run refreshes the ListView once, on the row after this count, so
  // the smallest value still lets one row through before the refresh.
  minToDisplay_ = value < 1 ? 1 : value;
  setModifiedFlag();
}

void CKestoListCtrl::setHideSelection(BOOL value) {
  hideSelection_ = value;
  // With no window only the field changes; onCreate and a loading exchange send the stored value
  // to the ListView later.
  if (listView_) listViewDispatch().invoke(5, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(value != 0)});
  setModifiedFlag();
}

void CKestoListCtrl::setHideColumnHeaders(BOOL value) {
  hideColumnHeaders_ = value;
  if (listView_) {
    listViewDispatch().invoke(4, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(value != 0)});
    // Wherever the control writes the header setting to the ListView, it sends the full-row style
    // after it.
    sendFullRowStyle();
  }
  setModifiedFlag();
}

void CKestoListCtrl::setMaxToDisplay(std::int32_t value) {
  // There is no range check: run treats every value below 1 as no limit, and -1 is the persisted
  // default.
  maxToDisplay_ = value;
  setModifiedFlag();
}

void CKestoListCtrl::setHideId(BOOL value) {
  hideId_ = value;
  // Without a prepared query applyIdColumn returns at once, so the flag takes effect with the next
  // prepared query's headers.
  applyIdColumn();
  setModifiedFlag();
}

void CKestoListCtrl::setAutosize(BOOL value) {
  // In user mode this throws before the field changes, so Autosize can be set only while designing
  // or through a loaded property bag.
  if (userMode()) activex::throwSetNotSupportedAtRuntime();
  autosize_ = value;
  setModifiedFlag();
}

ComPtr<IDispatch> CKestoListCtrl::factory() const {
  // The database may also come from connect or from prepare's implicit connect, so this can return
  // a Factory that was never set here.
  return database_ ? database_->factory() : ComPtr<IDispatch>();
}

void CKestoListCtrl::setFactory(IDispatch* factory) {
  // A foreign object is refused before anything changes.
  std::unique_ptr<Database> next = factory ? backend().wrapFactory(factory) : nullptr;
  // A null factory leaves no database; the next ResultSet or DynamicSQL then connects with an
  // empty string.
  replaceDatabase(std::move(next));
  setModifiedFlag();
}

void CKestoListCtrl::replaceDatabase(std::unique_ptr<Database> db) {
  // A prepared query belongs to the database it was made with: it goes first.
  dropQuery();
  // The previous database is released here, after its query is gone.
  database_ = std::move(db);
}

void CKestoListCtrl::dropQuery() {
  // Does nothing when no query is prepared, so the destructor, replaceDatabase, prepare and clear
  // can all call it without checking.
  if (!query_) return;
  try {
    query_->close();
  } catch (const std::exception&) {
    // The query is discarded either way; a link that already failed cannot close it.
  }
  query_.reset();
}

// One routine serves both saving and loading; the defaults given here are what a bag without the
// key yields on load.
void CKestoListCtrl::exchange(PropExchange& px) {
  px.exchangeVersion(makeVersion(1, 0));
  exchangeStockProps(px);
  px.exchange("MinToDisplay", minToDisplay_);
  px.exchangeBool("HideSelection", hideSelection_, true);
  px.exchangeBool("HideColumnHeaders", hideColumnHeaders_, false);
  px.exchangeBool("HideId", hideId_, false);
  px.exchange("MaxToDisplay", maxToDisplay_, -1);
  // Back colour is a stock property reached through its getter and setter, so it passes through a
  // local and is written back only when loading.
  OLE_COLOR back = backColor();
  px.exchangeColour("BackColor", back, systemColour(COLOR_WINDOW));
  px.exchangeBool("Autosize", autosize_, false);
  if (px.loading()) {
    if (minToDisplay_ < 1) minToDisplay_ = 1;  // as when the property is set
    setBackColor(back);
    // A property bag loaded while the ListView exists bypasses the setters, so the two flags are
    // pushed here as the setters would push them.
    if (listView_) {
      listViewDispatch().invoke(5, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(hideSelection_ != 0)});
      listViewDispatch().invoke(4, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(hideColumnHeaders_ != 0)});
      sendFullRowStyle();
    }
  }
}

// The control's own page comes first, followed by the stock font and colour pages: three pages in
// all.
std::vector<activex::PropertyPage> CKestoListCtrl::PropertyPages() const {
  using K = activex::PropertyPageItem::Kind;
  using Range = std::pair<std::int64_t, std::int64_t>;
  // The ranges the control holds as set: MinToDisplay below 1 would become 1, and of the
  // values that mean "no limit" for MaxToDisplay the page offers -1.
  activex::PropertyPage own{
      kClsidKestoListPropPage,
      kKestoListPropPageProgId,
      static_cast<int>(kListPropPageDialog),
      listString(ListString::General),
      {{207, K::NumberEdit, listPageText(207, "Rows before first display"), u"MinToDisplay", Range{1, 32767}},
       {208, K::NumberEdit, listPageText(208, "Maximum rows (-1 = no limit)"), u"MaxToDisplay",
        Range{-1, std::numeric_limits<std::int32_t>::max()}},
       {202, K::Check, listPageText(202, "Hide Id"), u"HideId"},
       {204, K::Check, listPageText(204, "Hide Column Headers"), u"HideColumnHeaders"},
       {203, K::Check, listPageText(203, "Hide Selection"), u"HideSelection"},
       {209, K::Check, listPageText(209, "Autosize"), u"Autosize"}}};
  return {own, {activex::kStockFontPage, "", 0, "Font", {}}, {activex::kStockColourPage, "", 0, "Color", {}}};
}

Dispatch CKestoListCtrl::listViewDispatch() const {
  // Every ListView operation goes through here, so in design mode or before the window exists they
  // all fail with E_UNEXPECTED before changing anything.
  if (!listView_)
    throw DispatchException(0, "The list has no window: it lists rows only while its container runs",
                            E_UNEXPECTED);
  return Dispatch(static_cast<IDispatch*>(listView_.get()));
}

// Unlike listViewDispatch this does not check listView_; every caller reaches it only while the
// ListView exists.
void CKestoListCtrl::sendFullRowStyle() {
  listView_->SendMessage(activex::LVM_SETEXTENDEDLISTVIEWSTYLE, 0, activex::LVS_EX_FULLROWSELECT);
}

void CKestoListCtrl::onCreate() {
  // In design mode no child is made; a later switch to user mode that creates the window again
  // comes back through here.
  if (!userMode()) return;  // design mode: the control paints itself
  listView_ = activex::createListView();
  childSite_ = std::make_unique<activex::SimpleSite>(true, u"ListView", widget());
  listView_->SetSite(childSite_.get());
  // A placeholder size until onSize gives the control's real extent.
  listView_->SetBounds(QRect(0, 0, 100, 100));
  listView_->CreateControlWindow(kListViewChildId);
  // The ListView's events are the control's events.
  auto relay = FunctionSink::create([this](DISPID id, std::span<VARIANT* const> args) {
    // The key code is passed on as a reference to the ListView's own variable, so a handler that
    // changes KeyCode changes the value the ListView gets back.
    if (id == activex::DISPID_KEYDOWN || id == activex::DISPID_KEYUP) {
      std::int16_t* code = args.empty() ? nullptr : int16Ref(args[0]);
      if (!code) return;
      VARIANT ref;
      ref.vt = VT_BYREF | VT_I2;
      ref.piVal = code;
      Variant keyCode(ref);
      // A missing second argument is sent as shift 0.
      const std::int16_t shift = args.size() > 1 ? Variant(*args[1]).toInt16() : 0;
      events().fire(id, std::vector<Arg>{byRef(keyCode), Arg(shift)});
    } else if (id == activex::DISPID_CLICK || id == activex::DISPID_DBLCLICK) {
      // Other ListView events are not relayed.
      events().fire(id);
    }
  });
  // The cookie is kept for the Unadvise in onDestroy.
  listViewCookie_ = listView_->Advise(relay.get());

  const Dispatch lv = listViewDispatch();
  // The ListView properties at 18 and 8 are set to 3 and 1; the tests read them back as the view
  // kind and label edit.
  lv.invoke(18, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(std::int32_t{3})});
  lv.invoke(8, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(std::int32_t{1})});
  // The font is put by reference, as onFontChanged does again whenever the stock font changes.
  lv.invoke(activex::DISPID_FONT, DISPATCH_PROPERTYPUTREF, std::vector<Arg>{Arg(stockFontDispatch())});
  lv.invoke(activex::DISPID_FORECOLOR, DISPATCH_PROPERTYPUT,
            std::vector<Arg>{Arg(static_cast<std::int32_t>(foreColor()))});
  lv.invoke(activex::DISPID_BACKCOLOR, DISPATCH_PROPERTYPUT,
            std::vector<Arg>{Arg(static_cast<std::int32_t>(backColor()))});
  // Settings stored while there was no window, such as those made in design mode, reach the new
  // ListView here.
  lv.invoke(5, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(hideSelection_ != 0)});
  lv.invoke(4, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(hideColumnHeaders_ != 0)});
  sendFullRowStyle();
  // A window made anew (after design mode) shows the query that stayed prepared.
  if (query_) showColumnHeaders();
}

void CKestoListCtrl::onSize(int width, int height) {
  // In design mode there is no child to move; onDraw paints into the bounds it is given.
  if (userMode() && listView_) listView_->SetBounds(QRect(0, 0, width, height));
}

void CKestoListCtrl::onDraw(QPainter& painter, const QRect& bounds) {
  if (userMode()) {
    // In user mode, before the ListView exists, the control shows a white area.
    if (!listView_) painter.fillRect(bounds, Qt::white);
    return;  // the ListView paints itself
  }
  // translateColour resolves the OLE colour to a value that colourOf reads as blue, green and red
  // bytes.
  painter.fillRect(bounds, colourOf(translateColour(backColor())));
  painter.setFont(activex::toQFont(stockFont().desc()));
  painter.setPen(colourOf(translateColour(foreColor())));
  // Design mode shows the control's display name at the top left, in the stock font and fore
  // colour.
  painter.drawText(bounds, Qt::AlignLeft | Qt::AlignTop, QString::fromStdU16String(displayName()));
}

void CKestoListCtrl::onDestroy() {
  if (!listView_) return;
  // The relay is unadvised before the window goes, and the site is detached before the ListView
  // and then the site are released; the prepared query stays, so onCreate can list its headers
  // again.
  listView_->Unadvise(listViewCookie_);
  listView_->DestroyControlWindow();
  listView_->SetSite(nullptr);
  listView_.reset();
  childSite_.reset();
}

void CKestoListCtrl::onColoursChanged() {
  // Without a window the colours live only in the stock properties, and onCreate sends them later.
  if (!listView_) return;
  const Dispatch lv = listViewDispatch();
  lv.invoke(activex::DISPID_FORECOLOR, DISPATCH_PROPERTYPUT,
            std::vector<Arg>{Arg(static_cast<std::int32_t>(foreColor()))});
  lv.invoke(activex::DISPID_BACKCOLOR, DISPATCH_PROPERTYPUT,
            std::vector<Arg>{Arg(static_cast<std::int32_t>(backColor()))});
}

void CKestoListCtrl::onFontChanged() {
  // The flag is set even without a window; in design mode the repaint shows the name in the new
  // font.
  setModifiedFlag();
  if (listView_)
    listViewDispatch().invoke(activex::DISPID_FONT, DISPATCH_PROPERTYPUTREF,
                              std::vector<Arg>{Arg(stockFontDispatch())});
  invalidate();
}

}  // namespace kesto::controls
