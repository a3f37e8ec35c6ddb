// The query-lookup control: settings, persistence, property page, picture and FindId.
#include <controls/query/KestoQuery.h>
#include <controls/query/QueryLookupDlg.h>
#include <controls/query/QueryModule.h>

#include <automation/DispatchException.h>
#include <services/MessageBox.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <limits>

namespace kesto::controls {

using namespace automation;

// These are the built-in English texts, handed to the module as the default for each string
// number. An enum value not listed here yields an empty string.
std::string ownQueryString(QueryString id) {
  switch (id) {
    case QueryString::Control:
      return "KestoQuery Control";
    case QueryString::PropPage:
      return "KestoQuery Property Page";
    case QueryString::General:
      return "General";
    case QueryString::NoQueries:
      return "The Class has no queries defined for it";
    case QueryString::NoIdQueries:
      return "The Class has no queries defined for it that contain an object ID column";
    case QueryString::TooManyParams:
      return "This Query has more than 10 parameters - only 10 displayed";
    case QueryString::NeedFactory:
      return "Factory is a required property";
    case QueryString::NoSuchClass:
      return "The Class %1 does not exist";
    case QueryString::DefaultTitle:
      return "Query Lookup";
  }
  return {};
}

// Looks up the string numbered by the enum value in the module's resources, passing the English
// text along as the default.
std::string queryString(QueryString id) {
  return kestoQueryModule().string(static_cast<unsigned>(id), ownQueryString(id));
}

std::string queryDialogText(unsigned dialog, unsigned item, std::string_view own) {
  return kestoQueryModule().dialogText(dialog, item, own);
}

std::u16string defaultTitle() {
  return QString::fromStdString(queryString(QueryString::DefaultTitle)).toStdU16String();
}

// The coordinates assume a 32-pixel square: a grey fill, a frame at 0..31, a white sheet with four
// lines at y = 9, 13, 17 and 21, then an antialiased navy lens centred at (20, 17) with its
// handle.
QImage queryPicture() {
  // A magnifying glass over a list: the lookup.
  QImage image(kPictureSize, kPictureSize, QImage::Format_ARGB32);
  image.fill(QColor(0xC0, 0xC0, 0xC0));
  QPainter p(&image);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawRect(0, 0, 31, 31);
  p.fillRect(4, 5, 18, 20, Qt::white);
  p.setPen(Qt::black);
  for (int y = 9; y <= 21; y += 4) p.drawLine(7, y, 18, y);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x00, 0x00, 0x80), 2.5));
  p.drawEllipse(QPointF(20, 17), 6, 6);
  p.drawLine(QPointF(24.5, 21.5), QPointF(29, 27));
  return image;
}

namespace {
// A process-wide hook that replaces the modal dialog in findId. It stays empty until
// setLookupRunner stores a function.
CKestoQueryCtrl::LookupRunner& runnerSlot() {
  static CKestoQueryCtrl::LookupRunner runner;
  return runner;
}
}  // namespace

void CKestoQueryCtrl::setLookupRunner(LookupRunner runner) { runnerSlot() = std::move(runner); }

// Stores or restores the properties under version 1.0 in this fixed order; the third argument of
// each is that property's default. The default Title is the localized DefaultTitle string.
void CKestoQueryCtrl::exchange(PropExchange& px) {
  px.exchangeVersion(makeVersion(1, 0));
  exchangeStockProps(px);
  px.exchangeBool("WaitForUserInput", waitForUserInput_, true);
  px.exchangeBool("QuerySelection", querySelection_, true);
  px.exchange("Title", title_, defaultTitle());
  px.exchange("ClassName", className_);
  px.exchange("QueryName", queryName_);
  px.exchangeBool("AutoResize", autoResize_, false);
  px.exchangeBool("HideId", hideId_, false);
  px.exchangeBool("HideSelection", hideSelection_, false);
  px.exchange("MaxToDisplay", maxToDisplay_, -1);
}

// Describes the single property page. Each row ties a page item number to its kind, a localized
// label and the property it edits. MaxToDisplay is bounded to -1 through INT32_MAX.
std::vector<activex::PropertyPage> CKestoQueryCtrl::PropertyPages() const {
  using K = activex::PropertyPageItem::Kind;
  using Range = std::pair<std::int64_t, std::int64_t>;
  const auto label = [](unsigned item, std::string_view own) {
    return queryDialogText(kQueryPropPageDialog, item, own);
  };
  return {{kClsidKestoQueryPropPage,
           "KESTOQUERY.KestoQueryPropPage.1",
           static_cast<int>(kQueryPropPageDialog),
           queryString(QueryString::General),
           {{261, K::Edit, label(261, "Class Name"), u"ClassName"},
            {262, K::Edit, label(262, "Query Name"), u"QueryName"},
            {263, K::Edit, label(263, "Title"), u"Title"},
            // Of the values that mean "no limit" the page offers -1.
            {260, K::NumberEdit, label(260, "Maximum rows (-1 = no limit)"), u"MaxToDisplay",
             Range{-1, std::numeric_limits<std::int32_t>::max()}},
            {273, K::Check, label(273, "Auto Resize"), u"AutoResize"},
            {274, K::Check, label(274, "Hide Id"), u"HideId"},
            {275, K::Check, label(275, "Wait For User Input"), u"WaitForUserInput"},
            {276, K::Check, label(276, "Query Selection"), u"QuerySelection"},
            {277, K::Check, label(277, "Hide Selection"), u"HideSelection"}}}};
}

// Indices are 1-based, so SetParam(1, ...) fills slot 0; an index outside 1..10 is ignored. given_
// marks which slots were set, and findId passes only those as presets.
void CKestoQueryCtrl::setParam(std::int16_t index, const std::u16string& value) {
  if (index < 1 || index > 10) return;
  params_[static_cast<std::size_t>(index - 1)] = value;
  given_[static_cast<std::size_t>(index - 1)] = true;
}

void CKestoQueryCtrl::setFactory(IDispatch* factory) {
  factory_ = ComPtr<IDispatch>(factory);
  setModifiedFlag();
}

// Returns an empty Bstr when there is no Factory, when the list control could not be made, when
// the dialog is cancelled, or when the chosen row has no ID.
Bstr CKestoQueryCtrl::findId() {
  if (!factory_) {
    services::messageBox(queryString(QueryString::NeedFactory), queryString(QueryString::Control),
                         MB_OK | MB_ICONEXCLAMATION);
    return Bstr();
  }
  LookupSettings s;
  // The dialog borrows the Factory: this reference keeps it alive while the dialog runs,
  // whatever the host does to the property meanwhile.
  s.factory = factory_;
  s.className = className_;
  s.queryName = queryName_;
  s.title = title_;
  // With WaitForUserInput false, the dialog runs the query as soon as a query is selected.
  s.runAtOnce = !waitForUserInput_;
  s.querySelection = querySelection_ != 0;
  s.autoResize = autoResize_ != 0;
  s.hideId = hideId_ != 0;
  s.hideSelection = hideSelection_ != 0;
  s.maxToDisplay = maxToDisplay_;
  for (std::size_t k = 0; k < 10; ++k)
    if (given_[k]) s.presetArguments[k] = params_[k];

  std::optional<std::u16string> chosen;
  // A runner installed through setLookupRunner takes precedence. Otherwise a modal dialog is
  // shown, and that needs a QApplication rather than a plain core application.
  if (runnerSlot()) {
    chosen = runnerSlot()(s);
  } else {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
      throw DispatchException(0, "The query lookup needs a window system (no QApplication)", E_UNEXPECTED);
    QWidget* parent = site() ? site()->parentWidget() : nullptr;
    // The dialog is parented to the host's top-level window when the control has a site with a
    // parent widget.
    CQueryLookupDlg dialog(s, parent ? parent->window() : nullptr);
    // exec is skipped when the list control failed, because the constructor has already shown a
    // box explaining why.
    if (dialog.usable() && dialog.exec() == QDialog::Accepted) chosen = dialog.chosenId();
  }
  return chosen ? Bstr(*chosen) : Bstr();
}

// The control keeps a fixed kPictureSize square; any other size the host asks for is reset,
// keeping the top-left corner.
void CKestoQueryCtrl::onSize(int width, int height) {
  if (width != kPictureSize || height != kPictureSize)
    setBounds(QRect(bounds().topLeft(), QSize(kPictureSize, kPictureSize)));
}

void CKestoQueryCtrl::onDraw(QPainter& painter, const QRect& bounds) {
  // The picture is built once, on the first draw. Drawing into a rectangle of another size snaps
  // the control's bounds back to the picture's size.
  static const QImage picture = queryPicture();
  painter.drawImage(bounds.topLeft(), picture);
  if (bounds.size() != picture.size()) setBounds(QRect(this->bounds().topLeft(), picture.size()));
}

}  // namespace kesto::controls
