// The list with marks, the push toggle and the bar code, driven as a user does.
#include <QtTestApplication.h>

#include "activex/Barcode.h"
#include "BarcodeReader.h"
#include "activex/ColumnList.h"
#include "activex/PushToggle.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace kesto::activex;

namespace {}  // namespace

// Twelve digits get their check digit appended, while thirteen digits need the right one. Any
// other length, a letter or empty text gives no picture, and Text reads back what was set in every
// case.
TEST(BarcodeControl, TwelveDigitsGetTheirCheckDigitOnlyValidEan13GivesAPicture) {
  kesto::testing::ensureQtTestApplication();
  struct Case {
    const char* text;
    const char* ean;  // "" = no picture
  };
  const Case cases[] = {
      {"400638133393", "4006381333931"},   // check digit appended
      {"4006381333931", "4006381333931"},  // right check digit
      {"4006381333932", ""},               // wrong check digit
      {"2205001234562", "2205001234562"},
      {"220500123456", "2205001234562"},
      {"12345678", ""},  // other lengths
      {"40063813339311", ""},
      {"40063813339a", ""},
      {"", ""},
  };
  Barcode code;
  // All cases render at the same size, so the static render below is compared at 110 by 50.
  code.RenderSize(110, 50);
  for (const Case& f : cases) {
    SCOPED_TRACE(f.text);
    code.setText(QString::fromLatin1(f.text));
    EXPECT_EQ(code.Text(), QString::fromLatin1(f.text));  // read back as set
    const QImage picture = code.Picture();
    // An empty expected string marks a case with no picture.
    EXPECT_EQ(picture.isNull(), *f.ean == 0);
    if (!picture.isNull()) {
      // Reading the bars back shows that the picture encodes exactly the expected 13 digits.
      EXPECT_EQ(kesto::test::readEan(picture), QString::fromLatin1(f.ean));
    }
    // A layout without a control gets the very same picture.
    EXPECT_EQ(Barcode::render(QString::fromLatin1(f.text), 110, 50), picture);
  }
}

TEST(BarcodeControl, NaturalSizeIsTheSizeGivenInPixelsAt96Dpi) {
  kesto::testing::ensureQtTestApplication();
  Barcode code;
  // Each option index keeps its own flag: 7 reads back as set, and 3 stays unset.
  code.setOption(7, true);
  EXPECT_TRUE(code.option(7));
  EXPECT_FALSE(code.option(3));
  code.setText(QStringLiteral("2205001234562"));
  code.RenderSize(138, 79);
  const QImage picture = code.Picture();
  ASSERT_FALSE(picture.isNull());
  // Dots per metre divided by 1000 gives dots per millimetre, so this checks the printed size: 138
  // pixels at 96 DPI is about 36.5 mm.
  EXPECT_NEAR(picture.width() / (picture.dotsPerMeterX() / 1000.0), 138 * 25.4 / 96, 0.1);
  EXPECT_NEAR(picture.height() / (picture.dotsPerMeterY() / 1000.0), 79 * 25.4 / 96, 0.1);
  EXPECT_EQ(kesto::test::readEan(picture), QStringLiteral("2205001234562"));

  const QImage withoutControl = Barcode::render(QStringLiteral("2205001234562"), 138, 79);
  EXPECT_EQ(withoutControl, picture);
  EXPECT_EQ(withoutControl.dotsPerMeterX(), picture.dotsPerMeterX());
  EXPECT_EQ(withoutControl.dotsPerMeterY(), picture.dotsPerMeterY());
  // No size is no picture of no size: as the control, at least one pixel each way.
  code.RenderSize(0, -3);
  // A zero or negative size still gives a non-null picture, and it is the same one the control
  // gives.
  EXPECT_EQ(Barcode::render(QStringLiteral("2205001234562"), 0, -3), code.Picture());
  EXPECT_FALSE(code.Picture().isNull());
}

TEST(PushToggleControl, AClickFlipsTheStateThenRaisesClickSettingRaisesNothing) {
  kesto::testing::ensureQtTestApplication();
  PushToggle toggle(QStringLiteral("&Links"));
  toggle.resize(60, 24);
  toggle.show();
  std::vector<bool> stateAtClick;
  toggle.Click = [&] { stateAtClick.push_back(toggle.State()); };
  // State starts true while the button is not checked: State reads the opposite of isChecked.
  EXPECT_TRUE(toggle.State());
  EXPECT_FALSE(toggle.isChecked());

  // The Click handler already sees the flipped state, so the first click records false and the
  // second true.
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_FALSE(toggle.State());  // down
  EXPECT_TRUE(toggle.isChecked());
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_TRUE(toggle.State());
  EXPECT_EQ(stateAtClick, (std::vector<bool>{false, true}));

  // Setting the state checks the button but does not call Click.
  toggle.setState(false);
  EXPECT_TRUE(toggle.isChecked());
  EXPECT_EQ(stateAtClick.size(), 2u);
  QTest::keyClick(&toggle, Qt::Key_Space);  // the keyboard clicks as well
  EXPECT_TRUE(toggle.State());
  EXPECT_EQ(stateAtClick.size(), 3u);
}

class ColumnListControl : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each row starts with ";", so its first column, under the empty header, holds no text.
    list.setColumnHeaders({QString(), QStringLiteral("Artikel"), QStringLiteral("Bezeichnung")});
    list.AddItem(QStringLiteral(";100021;Zement 25 kg"));
    list.AddItem(QStringLiteral(";100022;Kalk"));
    list.AddItem(QStringLiteral(";100023"));
    list.resize(400, 200);
    list.show();
    QApplication::processEvents();
  }
  // Inside the cell of a column counted from 1.
  QPoint cell(int row, int column) const {
    // Twenty pixels to the right of the column's start, at the vertical centre of the row.
    return {list.header()->sectionPosition(column - 1) + 20,
            list.visualItemRect(list.topLevelItem(row)).center().y()};
  }
  QPoint checkBox(int row) const {
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualItemRect(list.topLevelItem(row));
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    // The check box is found through the style in use, so a click lands on the box whatever style
    // draws the list.
    return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list).center();
  }
  // Members are built in declaration order, so this comma expression sets up the application
  // before the ColumnList member exists.
  bool app_ = (kesto::testing::ensureQtTestApplication(), true);  // before the list
  ColumnList list;
};

TEST_F(ColumnListControl, RowsSplitAtSemicolonsAndAreReadAndWrittenByIndex) {
  EXPECT_EQ(list.ListCount(), 3);
  // Rows count from 0 and columns from 1. The third row has only two fields, so its third column
  // is empty.
  EXPECT_EQ(list.ColumnText(0, 2), QStringLiteral("100021"));
  EXPECT_EQ(list.ColumnText(0, 3), QStringLiteral("Zement 25 kg"));
  EXPECT_EQ(list.ColumnText(2, 3), QString());
  EXPECT_EQ(list.ColumnText(3, 1), QString());  // no such row
  EXPECT_EQ(list.ColumnText(0, 0), QString());  // columns count from 1
  EXPECT_EQ(list.List(1), QStringLiteral(";100022;Kalk"));
  EXPECT_EQ(list.List(2), QStringLiteral(";100023"));
  // setList replaces the whole row and returns false for a row that does not exist.
  EXPECT_TRUE(list.setList(1, QStringLiteral("x;100099;Gips")));
  EXPECT_EQ(list.ColumnText(1, 1), QStringLiteral("x"));
  EXPECT_EQ(list.List(1), QStringLiteral("x;100099;Gips"));
  EXPECT_FALSE(list.setList(7, QStringLiteral("a")));
  EXPECT_EQ(list.List(-1), QString());
  list.Clear();
  EXPECT_EQ(list.ListCount(), 0);
  // Clearing also leaves no row selected.
  EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(ColumnListControl, MouseTicksTheMarkOnTheBoxAndSelectsTheRowOnItsText) {
  int clicks = 0, edits = 0;
  list.Click = [&] { ++clicks; };
  list.Edit = [&] { ++edits; };
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.ItemMark(1), 0);

  // A click on the box toggles the mark of that row only, and raises Click.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, checkBox(1));
  EXPECT_EQ(list.ItemMark(1), 1);
  EXPECT_EQ(list.ItemMark(0), 0);
  EXPECT_EQ(clicks, 1);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, checkBox(1));
  EXPECT_EQ(list.ItemMark(1), 0);

  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell(2, 2));
  EXPECT_EQ(list.ListIndex(), 2);
  EXPECT_EQ(list.ItemMark(2), 0);  // a click beside the box selects only
  // Each of the three clicks so far raised Click, whether it landed on the box or beside it.
  EXPECT_EQ(clicks, 3);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell(0, 2));
  // The double click follows a single click on the same cell, and raises Edit once.
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell(0, 2));
  EXPECT_EQ(edits, 1);

  list.setItemMark(2, 1);
  EXPECT_EQ(list.ItemMark(2), 1);
  // A row that does not exist is ignored when set and reads as unmarked.
  list.setItemMark(9, 1);  // no such row: nothing
  EXPECT_EQ(list.ItemMark(9), 0);
}
