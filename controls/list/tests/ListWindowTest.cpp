// The list control in a real (offscreen) window: mouse and key events from the report view
// reach the host as the control's events; design mode paints the container's name.
#include "ListFixture.h"
#include "UserLocale.h"

#include <controls/list/ListModule.h>

#include <activex/control/PropertyPageDialog.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QImage>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <filesystem>

namespace kesto::controls::testing {
namespace {

// The control sits inside a shown host, and a sink records each event as its DISPID followed by
// each argument converted to VT_I4, separated by spaces.
class ListWindow : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    host = std::make_unique<QWidget>();
    host->resize(420, 260);
    host->show();
    site.setParentWidget(host.get());
    list->SetBounds(QRect(10, 10, 400, 240));
    auto sink = automation::FunctionSink::create([this](DISPID id, std::span<VARIANT* const> args) {
      std::string line = std::to_string(id);
      // A key-down of Return with no shift state is recorded as "-602 13 0".
      for (VARIANT* a : args) line += " " + Variant(*a).changedTo(VT_I4).toUtf8();
      events.push_back(line);
    });
    list->Advise(sink.get());
  }
  // Connects to "s" and prepares and runs a 30-row query, so the view has rows to click.
  void fill() {
    fake->addQuery(u"C", u"Q", numberedRows(30));
    fake->acceptConnection(u"s");
    call(id::Connect, {Arg(u"s")});
    call(id::ResultSet, {Arg(u"C"), Arg(u"Q")});
    call(id::Run);
  }
  // Writes grabbed images into the KESTO_SCREENSHOTS directory, creating it first.
  static void save(const QImage& image, const char* name) {
    std::filesystem::create_directories(KESTO_SCREENSHOTS);
    image.save(QString::fromStdString(std::string(KESTO_SCREENSHOTS) + "/" + name));
  }

  std::unique_ptr<QWidget> host;
  std::vector<std::string> events;
};

TEST_F(ListWindow, ClicksAndKeysRaiseTheControlsEvents) {
  createWindow();
  fill();
  QTreeView* view = list->listView()->view();
  ASSERT_NE(view, nullptr);
  // Waits until the host is exposed, so visualRect gives the laid-out position of the row.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  // Centre of the second row's second cell, in viewport coordinates.
  const QPoint second = view->visualRect(view->model()->index(1, 1)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
  // A click and then a double click: the selected index is 2 for the second row, and the standard
  // click (-600) and double-click (-601) events are recorded.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second);
  EXPECT_EQ(call(id::GetSelectedIndex).toInt32(), 2);
  EXPECT_NE(std::find(events.begin(), events.end(), "-600"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "-601"), events.end());

  events.clear();
  view->setFocus();
  // Return gives key-down (-602) and key-up (-604) with code 13 and shift state 0; Shift+A wraps A
  // (65) in Shift (16) with state 1, Ctrl+Down wraps 40 in Control (17) with state 2, and each
  // modifier's key-up carries state 0.
  QTest::keyClick(view, Qt::Key_Return);
  QTest::keyClick(view, Qt::Key_A, Qt::ShiftModifier);
  QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
  // The modifier keys arrive as keys of their own, as on the platform.
  EXPECT_EQ(events,
            (std::vector<std::string>{"-602 13 0", "-604 13 0", "-602 16 1", "-602 65 1", "-604 65 1",
                                      "-604 16 0", "-602 17 2", "-602 40 2", "-604 40 2", "-604 17 0"}));
  save(host->grab().toImage(), "kestolist-report.png");
}

TEST_F(ListWindow, AHostCanSwallowAKeyThroughTheByReferenceCode) {
  createWindow();
  fill();
  // The key-down's key code is passed by reference; the sink follows nested VT_BYREF|VT_VARIANT
  // levels to the innermost VARIANT and writes 0 through piVal.
  auto swallow = automation::FunctionSink::create([](DISPID id, std::span<VARIANT* const> args) {
    if (id == activex::DISPID_KEYDOWN) {
      VARIANT* v = args[0];
      while (v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
      *v->piVal = 0;
    }
  });
  // Advised besides the recording sink from SetUp.
  list->Advise(swallow.get());
  QTreeView* view = list->listView()->view();
  view->setFocus();
  // Row 0 is current, so a swallowed Down leaves the current row at 0.
  view->setCurrentIndex(view->model()->index(0, 0));
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(view->currentIndex().row(), 0);  // the key never reached the list
}

TEST_F(ListWindow, DesignModePaintsTheDisplayName) {
  site.setUserMode(false);
  // OLE colours are 0x00BBGGRR, so 0x00FFFF has red and green full and no blue: the RGB (255, 255,
  // 0) checked below.
  d.invoke(activex::DISPID_BACKCOLOR, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(std::int32_t{0x00FFFF})});
  createWindow();
  // Design mode creates no list view, only the control's own widget.
  EXPECT_EQ(list->listView(), nullptr);
  ASSERT_NE(list->Widget(), nullptr);
  const QImage image = list->Widget()->grab().toImage();
  save(image, "kestolist-design.png");
  const QColor back(255, 255, 0);
  int inked = 0;
  // Counts the pixels differing from the back colour in the top-left 60 x 14 area; the centre and
  // the bottom-right corner must stay back colour.
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 60; ++x)
      if (image.pixelColor(x, y) != back) ++inked;
  EXPECT_GT(inked, 20);  // the name at the top-left corner
  EXPECT_EQ(image.pixelColor(200, 150), back);
  EXPECT_EQ(image.pixelColor(399, 239), back);
}

}  // namespace
}  // namespace kesto::controls::testing

namespace kesto::controls::testing {
namespace {

TEST_F(ListWindow, PropertyPagesWriteWhatChangedAndReportWhatIsRefused) {
  createWindow();
  // The dialog is built from the control's own pages and writes through its IDispatch.
  activex::PropertyPageDialog pages(static_cast<IDispatch*>(list.get()), list->PropertyPages());
  pages.show();
  // Fields are found by the object name "item" plus their dialog item number.
  auto* min = pages.findChild<QLineEdit*>(QStringLiteral("item207"));
  auto* autosize = pages.findChild<QCheckBox*>(QStringLiteral("item209"));
  auto* hideId = pages.findChild<QCheckBox*>(QStringLiteral("item202"));
  ASSERT_TRUE(min && autosize && hideId);
  // 50 is the control's MinToDisplay before any change.
  EXPECT_EQ(min->text().toStdString(), "50");
  min->setText(QStringLiteral("20"));
  hideId->setChecked(true);
  autosize->setChecked(true);  // cannot be set while the form runs
  // apply gives false because Autosize is refused, yet MinToDisplay 20 and HideId are still
  // written; one message box reports the refused property.
  EXPECT_FALSE(pages.apply());
  EXPECT_EQ(list->minToDisplay(), 20);
  EXPECT_TRUE(list->hideId());
  EXPECT_FALSE(list->autosize());
  ASSERT_EQ(boxes->shown().size(), 1u);
  EXPECT_EQ(boxes->shown()[0].text, "Autosize: Set not supported at runtime.");
  save(pages.grab().toImage(), "kestolist-pages.png");
}

// What the property cannot hold, or what the control would change (MinToDisplay below 1
// becomes 1, MaxToDisplay below -1 means the same as -1), is refused, naming the field as
// the page labels it and the range it holds, in the user's language; the field keeps the
// focus and nothing is written.
TEST_F(ListWindow, PropertyPagesRefuseWhatTheControlCannotHoldAsTyped) {
  // Each entry holds a locale, the two field labels as the page shows them in it, and the refusal
  // text, where %1 is what was typed and %2 to %3 the range.
  struct Language {
    const char* locale;
    const char* min;
    const char* max;
    const char* notANumber;
  } languages[] = {
      {"C", "Rows before first display: ", "Maximum rows (-1 = no limit): ",
       "\"%1\" is not a whole number from %2 to %3."},
      {"de_DE.UTF-8", "Zeilen vor der ersten Anzeige: ", "Höchstzahl Zeilen (-1 = keine Grenze): ",
       "„%1“ ist keine ganze Zahl von %2 bis %3."},
  };
  createWindow();
  for (const Language& language : languages) {
    SCOPED_TRACE(language.locale);
    // Created before the pages, so the pages are built in this language.
    const ModuleLanguage texts(kestoListModule(), language.locale);
    activex::PropertyPageDialog pages(static_cast<IDispatch*>(list.get()), list->PropertyPages());
    pages.show();
    pages.activateWindow();
    // Waits until the dialog is active, so the keys sent to its window reach the focused field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pages));
    auto* max = pages.findChild<QLineEdit*>(QStringLiteral("item208"));
    auto* min = pages.findChild<QLineEdit*>(QStringLiteral("item207"));
    ASSERT_TRUE(max && min);
    // The expected start of the message; in "C", "-7" typed into the maximum field gives the
    // maximum label followed by "\"-7\" is not a whole number from -1 to 2147483647.".
    const auto refusal = [&](const char* label, const char* typed, const char* from, const char* to) {
      return label + QString::fromUtf8(language.notANumber).arg(typed, from, to).toStdString();
    };
    const struct {
      QLineEdit* field;
      const char* typed;
      std::string expected;
    } cases[] = {
        {max, "9999999999", refusal(language.max, "9999999999", "-1", "2147483647")},
        {max, "-7", refusal(language.max, "-7", "-1", "2147483647")},
        {max, "-3", refusal(language.max, "-3", "-1", "2147483647")},
        {min, "99999", refusal(language.min, "99999", "1", "32767")},
        {min, "abc", refusal(language.min, "abc", "1", "32767")},
        {min, "-5", refusal(language.min, "-5", "1", "32767")},
        {min, "0", refusal(language.min, "0", "1", "32767")},
    };
    for (const auto& k : cases) {
      SCOPED_TRACE(k.typed);
      const std::size_t before = boxes->shown().size();
      k.field->setFocus();
      // Ctrl+A selects the field's text, so the typed characters replace it.
      QTest::keyClick(pages.windowHandle(), Qt::Key_A, Qt::ControlModifier);
      for (const char c : std::string(k.typed)) QTest::keyClick(pages.windowHandle(), c);
      EXPECT_FALSE(pages.apply());
      ASSERT_EQ(boxes->shown().size(), before + 1);
      // rfind(expected, 0) == 0 checks only that the message begins with the expected text.
      EXPECT_EQ(boxes->shown().back().text.rfind(k.expected, 0), 0u) << boxes->shown().back().text;
      EXPECT_TRUE(k.field->hasFocus());
      EXPECT_EQ(list->maxToDisplay(), -1);
      EXPECT_EQ(list->minToDisplay(), 50);
      // The field gets back the control's value, so the next case starts from one that would be
      // taken.
      k.field->setText(k.field == max ? QStringLiteral("-1") : QStringLiteral("50"));
    }
    // What it holds is taken.
    max->setText(QStringLiteral("0"));
    // The lowest values each field takes, 0 and 1, are written; the control is then set back to -1
    // and 50 for the next language.
    min->setText(QStringLiteral("1"));
    EXPECT_TRUE(pages.apply());
    EXPECT_EQ(list->maxToDisplay(), 0);
    EXPECT_EQ(list->minToDisplay(), 1);
    list->setMaxToDisplay(-1);
    list->setMinToDisplay(50);
  }
}

// A page that offers more than the control holds as set: the value the control would make
// of it is not kept, and the field says what it would have become.
TEST_F(ListWindow, PropertyPagesRefuseAValueTheControlWouldChange) {
  const UserLocale english("C");
  createWindow();
  // A page with a single number field labelled "&Rows:"; the message names it "Rows" without the
  // ampersand and colon.
  activex::PropertyPage page{kClsidKestoListPropPage,
                             kKestoListPropPageProgId,
                             200,
                             "General",
                             {{207, activex::PropertyPageItem::Kind::NumberEdit, "&Rows:", u"MinToDisplay"}}};
  activex::PropertyPageDialog pages(static_cast<IDispatch*>(list.get()), {page});
  // The dialog is never shown; apply reads the field contents as set.
  pages.findChild<QLineEdit*>(QStringLiteral("item207"))->setText(QStringLiteral("-5"));
  EXPECT_FALSE(pages.apply());
  EXPECT_EQ(list->minToDisplay(), 50);
  ASSERT_FALSE(boxes->shown().empty());
  EXPECT_EQ(boxes->shown().back().text,
            "Rows: the control does not take \"-5\" as it is (it would make it \"1\").");
  // After the refusal the field shows the control's unchanged value, 50.
  EXPECT_EQ(pages.findChild<QLineEdit*>(QStringLiteral("item207"))->text(), QStringLiteral("50"));
}

}  // namespace
}  // namespace kesto::controls::testing
