// The ListView stand-in through its dispatch identifiers: collections, their errors, the
// two messages.
#include <activex/control/ListView.h>

#include <automation/Dispatch.h>

#include <gtest/gtest.h>

namespace kesto::activex {
namespace {

using automation::Arg;
using automation::Dispatch;
using automation::DispatchException;
using automation::Variant;

// Each test gets a new control from createListView, fetches its header and item collections
// through the control's dispatch interface, and adds three headers A, B and C.
class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lv = Dispatch(static_cast<IDispatch*>(control.get()));
    headers = Dispatch(lv.invoke(2, DISPATCH_PROPERTYGET, {}).dispatch());
    items = Dispatch(lv.invoke(7, DISPATCH_PROPERTYGET, {}).dispatch());
    for (const char16_t* h : {u"A", u"B", u"C"})
      headers.invoke(6, DISPATCH_METHOD, std::vector<Arg>{Arg::missing(), Arg::missing(), Arg(h)});
  }
  // A missing index appends the row; the returned dispatch is the new row itself.
  Dispatch add(Arg index, const char* text) {
    return Dispatch(
        items.invoke(2, DISPATCH_METHOD, std::vector<Arg>{std::move(index), Arg::missing(), Arg(text)})
            .dispatch());
  }
  Dispatch item(std::int32_t i) {
    return Dispatch(items.invoke(4, DISPATCH_PROPERTYGET, std::vector<Arg>{Arg(i)}).dispatch());
  }
  // Returns the DispatchException code a call raises, or 0 when it raises none, so expected
  // failures can be listed in a table.
  static std::uint16_t code(const std::function<void()>& call) {
    try {
      call();
    } catch (const DispatchException& e) {
      return e.code;
    }
    return 0;
  }

  automation::ComPtr<ListViewControl> control = createListView();
  Dispatch lv, headers, items;
};

TEST_F(ListViewTest, RowsGoWhereTheirIndexSaysAndKeepTheirIdentity) {
  Dispatch second = add(Arg::missing(), "zwei");
  // Index 1 puts "eins" before the row added first.
  add(Arg(std::int16_t{1}), "eins");
  EXPECT_EQ(items.invoke(1, DISPATCH_PROPERTYGET, {}).toInt32(), 2);
  EXPECT_EQ(item(1).invoke(10, DISPATCH_PROPERTYGET, {}).toUtf8(), "eins");
  // The row object taken before the insert now reports index 2, so a row object follows its row,
  // not a position.
  EXPECT_EQ(second.invoke(4, DISPATCH_PROPERTYGET, {}).toInt32(), 2);  // moved down by the insert
  second.invoke(13, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(std::int16_t{2}), Arg("c")});
  // The dispatch calls count rows from 1 and the model from 0, so dispatch row 2 is model row 1,
  // and further column 2 lands at further index 1.
  EXPECT_EQ(control->model().row(1).further.at(1).toStdString(), "c");
  // A further column that was never set reads as an empty string.
  EXPECT_EQ(item(2).invoke(13, DISPATCH_PROPERTYGET, std::vector<Arg>{Arg(std::int16_t{1})}).toUtf8(), "");
}

TEST_F(ListViewTest, NumbersOutsideTheListAreRefused) {
  // With a single row only row number 1 exists; 0 and 2 lie outside it.
  add(Arg::missing(), "eins");
  struct Case {
    const char* what;
    std::function<void()> call;
    std::uint16_t code;
  } cases[] = {
      {"row 0", [&] { item(0); }, kListViewIndexError},
      {"row 2", [&] { item(2); }, kListViewIndexError},
      {"insert at 3", [&] { add(Arg(std::int32_t{3}), "x"); }, kListViewIndexError},
      {"further column 3",
       [&] { item(1).invoke(13, DISPATCH_PROPERTYGET, std::vector<Arg>{Arg(std::int16_t{3})}); },
       kListViewIndexError},
      {"header 4", [&] { headers.invoke(4, DISPATCH_PROPERTYGET, std::vector<Arg>{Arg(std::int32_t{4})}); },
       kListViewIndexError},
      {"alignment 3",
       [&] {
         Dispatch(headers.invoke(4, DISPATCH_PROPERTYGET, std::vector<Arg>{Arg(std::int32_t{2})}).dispatch())
             .invoke(1, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(std::int32_t{3})});
       },
       380},
  };
  // Each case's name is printed with its failure, so the failing call can be told apart.
  for (const Case& c : cases) EXPECT_EQ(code(c.call), c.code) << c.what;
}

TEST_F(ListViewTest, MessagesSetFullRowSelectAndColumnWidths) {
  add(Arg::missing(), "ein recht langer Text");
  EXPECT_EQ(control->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT), 0);
  EXPECT_TRUE(control->fullRowSelect());
  // columns is a reference into the model, so it shows the widths that the later messages set.
  const auto& columns = control->model().columns();
  EXPECT_EQ(control->SendMessage(LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE), TRUE);
  const float byData = columns[0].width;
  EXPECT_GT(byData, control->fittingWidth(1, true));  // longer than header "B"
  EXPECT_EQ(control->SendMessage(LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE_USEHEADER), TRUE);
  EXPECT_GT(columns[1].width, 0.0f);
  // A fixed width is stored exactly as given.
  EXPECT_EQ(control->SendMessage(LVM_SETCOLUMNWIDTH, 2, 40), TRUE);
  EXPECT_EQ(columns[2].width, 40.0f);
  // With three headers, column 3 does not exist, so the message returns FALSE.
  EXPECT_EQ(control->SendMessage(LVM_SETCOLUMNWIDTH, 3, 40), FALSE);       // no such column
  EXPECT_EQ(lv.invoke(13, DISPATCH_PROPERTYGET, {}).dispatch(), nullptr);  // nothing selected
}

}  // namespace
}  // namespace kesto::activex
