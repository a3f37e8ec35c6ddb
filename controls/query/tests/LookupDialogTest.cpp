// The Query Lookup dialog on screen (offscreen): queries, argument rows, running, choosing
// a row, errors in its handlers, and its size limits.
#include "QueryFixture.h"

#include <controls/list/KestoList.h>

#include <activex/control/ListView.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>

namespace kesto::controls::testing {
namespace {

namespace lid = list_dispid;

// Fixture for the Query Lookup dialog tests, with helpers that reach the dialog's widgets by their
// object names "item" plus a number, such as combo 205, group 236, labels 240 to 249 and edits 260
// to 269.
class LookupDialog : public QueryTest {
 protected:
  template <class W>
  static W* item(QWidget& dlg, int id) {
    // Qt's findChild returns null when no child has that name, and the callers use the result
    // without checking it.
    return dlg.findChild<W*>(QStringLiteral("item%1").arg(id));
  }
  // Reads combo 205's entries in the order the dialog placed them, which lets a test check the
  // sorting.
  static std::vector<std::string> entries(QWidget& dlg) {
    std::vector<std::string> out;
    auto* box = item<QComboBox>(dlg, 205);
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
  }
  static int visibleRows(QWidget& dlg) {
    int n = 0;
    // isVisibleTo tells whether the edit would be shown once the dialog is, so the count also
    // works before show(). Ten rows always exist, and hidden ones are simply not counted.
    for (int i = 0; i < 10; ++i) n += item<QLineEdit>(dlg, 260 + i)->isVisibleTo(&dlg) ? 1 : 0;
    return n;
  }
  static Variant listCall(CQueryLookupDlg& dlg, DISPID id) {
    // Calls a method of the dialog's list through its dispatch interface with no arguments, for
    // example GetIndexCount to get the number of rows.
    return Dispatch(dlg.list()).invoke(id, DISPATCH_METHOD, {});
  }
  static QTreeView* listView(QWidget& dlg) { return dlg.findChild<QTreeView*>(QStringLiteral("ListView")); }
  // Every shown argument row lies inside the frame of "Query Parameters", below its title.
  static void expectRowsInsideTheGroup(QWidget& dlg) {
    auto* group = item<QGroupBox>(dlg, 236);
    ASSERT_EQ(group->title().toStdString(), "Query Parameters");
    // contentsRect is in the group's own coordinates. Translating it by the group's position moves
    // it into the parent's coordinates, where the edits' and labels' geometry is given.
    const QRect inside = group->contentsRect().translated(group->pos());
    for (int i = 0; i < 10; ++i) {
      auto* edit = item<QLineEdit>(dlg, 260 + i);
      if (!edit->isVisibleTo(&dlg)) continue;
      EXPECT_TRUE(inside.contains(edit->geometry())) << i;
      // Label 240 + i belongs to edit 260 + i, so both must lie inside the frame.
      EXPECT_TRUE(inside.contains(item<QLabel>(dlg, 240 + i)->geometry())) << i;
    }
  }
};

// The name "nachabteilung" differs from "NachAbteilung" only in case and still selects it. The
// list is sorted, and that query's two parameters give two rows, the second labelled "AbtNr".
TEST_F(LookupDialog, QueriesSortedAndTheNamedOneSelectedWithItsArgumentRows) {
  addArticleQueries();
  LookupSettings s = settings();
  s.queryName = u"nachabteilung";
  CQueryLookupDlg dlg(s);
  dlg.show();
  EXPECT_EQ(entries(dlg),
            (std::vector<std::string>{"Aktionsartikel", "NachAbteilung", "NachKurzbezeichnung"}));
  EXPECT_EQ(item<QComboBox>(dlg, 205)->currentText().toStdString(), "NachAbteilung");
  EXPECT_EQ(visibleRows(dlg), 2);
  EXPECT_EQ(item<QLabel>(dlg, 241)->text().toStdString(), "AbtNr");
  expectRowsInsideTheGroup(dlg);
  EXPECT_TRUE(item<QGroupBox>(dlg, 236)->isVisible());
  EXPECT_FALSE(item<QPushButton>(dlg, 258)->isEnabled());  // nothing run yet
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Query Lookup");
  std::filesystem::create_directories(KESTO_SCREENSHOTS);
  dlg.grab().save(QString::fromStdString(std::string(KESTO_SCREENSHOTS) + "/query-lookup.png"));

  // A name that matches no query falls back to the first sorted entry.
  s.queryName = u"Gibtsnicht";
  CQueryLookupDlg first(s);
  EXPECT_EQ(item<QComboBox>(first, 205)->currentText().toStdString(), "Aktionsartikel");
}

// With runAtOnce the constructor runs the query before show(), using the presets, and Select (258)
// becomes enabled.
TEST_F(LookupDialog, RunAtOnceFillsTheListWithThePresetArguments) {
  addArticleQueries();
  LookupSettings s = settings();
  s.queryName = u"NachAbteilung";
  s.runAtOnce = true;
  s.presetArguments[0] = u"1";
  s.presetArguments[1] = u"10";
  CQueryLookupDlg dlg(s);
  // Index 0 appears twice in the log: first for the class name, then for the first argument.
  EXPECT_EQ(logged("param:"), (std::vector<std::string>{"param:0=FRX.ArtHaupt1", "param:0=1", "param:1=10"}));
  EXPECT_EQ(listCall(dlg, lid::GetIndexCount).toInt32(), 3);
  EXPECT_TRUE(item<QPushButton>(dlg, 258)->isEnabled());
  EXPECT_EQ(item<QLineEdit>(dlg, 261)->text().toStdString(), "10");
}

// A query with twelve parameters warns once and shows only ten rows. Running it passes ten
// arguments, and the fake's failure is reported in a box while the dialog stays open.
TEST_F(LookupDialog, TwelveParametersShowTenRowsAndRunsErrorIsShownInABox) {
  FakeQueryDef twelve = numberedRows(1);
  // Names the parameters Wert1 to Wert12, so label 249, the tenth row, reads "Wert10".
  for (int i = 1; i <= 12; ++i) twelve.params.push_back(u"Wert" + QString::number(i).toStdU16String());
  fake->addQuery(u"FRX.ArtHaupt1", u"Zwoelf", twelve);
  setQueryInfo({Variant("Zwoelf")});
  CQueryLookupDlg dlg(settings());
  dlg.show();
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>{"This Query has more than 10 parameters - only 10 displayed"});
  EXPECT_EQ(visibleRows(dlg), 10);
  EXPECT_EQ(item<QLabel>(dlg, 249)->text().toStdString(), "Wert10");
  expectRowsInsideTheGroup(dlg);
  // Types the digit i into row i, so each of the ten rows holds a value.
  for (int i = 0; i < 10; ++i) QTest::keyClicks(item<QLineEdit>(dlg, 260 + i), QString::number(i));
  QTest::mouseClick(item<QPushButton>(dlg, 257), Qt::LeftButton);
  EXPECT_EQ(logged("param:").size(), 11u);  // the class name, then ten arguments
  ASSERT_EQ(boxes->shown().size(), 2u);
  // The first box is the ten-parameter warning, and the second is the error from running the
  // query.
  EXPECT_EQ(boxes->shown()[1].text, "Parameter 11 missing");
  EXPECT_TRUE(dlg.isVisible());  // still usable
  // Button 2 closes the dialog with Rejected.
  QTest::mouseClick(item<QPushButton>(dlg, 2), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

// A query without parameters hides the group. Running it passes only the class name, and
// numberedRows(2) gives the list two rows.
TEST_F(LookupDialog, NoParametersHideTheGroupAndRunGetsNone) {
  FakeQueryDef none = numberedRows(2);
  fake->addQuery(u"FRX.ArtHaupt1", u"Alle", none);
  setQueryInfo({Variant("Alle")});
  CQueryLookupDlg dlg(settings());
  dlg.show();
  EXPECT_FALSE(item<QGroupBox>(dlg, 236)->isVisible());
  EXPECT_EQ(visibleRows(dlg), 0);
  QTest::mouseClick(item<QPushButton>(dlg, 257), Qt::LeftButton);
  EXPECT_EQ(logged("param:"), std::vector<std::string>{"param:0=FRX.ArtHaupt1"});
  EXPECT_EQ(listCall(dlg, lid::GetIndexCount).toInt32(), 2);
}

TEST_F(LookupDialog, AnEditedArgumentIsPassed) {
  addArticleQueries();
  LookupSettings s = settings();
  s.queryName = u"Aktionsartikel";
  s.presetArguments[0] = u"9";
  CQueryLookupDlg dlg(s);
  dlg.show();
  QLineEdit* edit = item<QLineEdit>(dlg, 260);
  // selectAll makes the typed "1" replace the preset "9" instead of being appended to it.
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("1"));
  QTest::mouseClick(item<QPushButton>(dlg, 257), Qt::LeftButton);
  EXPECT_EQ(logged("param:").back(), "param:0=1");
}

// With querySelection off, the combo and its label 280 are hidden, but the named query's two
// argument rows still show.
TEST_F(LookupDialog, WithoutQuerySelectionTheBoxAndItsLabelAreHidden) {
  addArticleQueries();
  LookupSettings s = settings();
  s.querySelection = false;
  s.queryName = u"NachKurzbezeichnung";
  CQueryLookupDlg dlg(s);
  dlg.show();
  EXPECT_FALSE(item<QComboBox>(dlg, 205)->isVisible());
  EXPECT_FALSE(item<QLabel>(dlg, 280)->isVisible());
  EXPECT_EQ(visibleRows(dlg), 2);
}

TEST_F(LookupDialog, TheFrameStopsAtTheLaidOutSize) {
  addArticleQueries();
  LookupSettings s = settings();
  s.queryName = u"NachAbteilung";
  CQueryLookupDlg dlg(s);
  dlg.show();
  // The laid out height depends on the parameter count, here 2.
  const int height = dlg.metrics().dialogHeightFor(2);
  EXPECT_EQ(dlg.size(), QSize(460, height));
  // A smaller size is refused and the dialog keeps its laid out size.
  dlg.resize(200, 100);
  EXPECT_EQ(dlg.size(), QSize(460, height));
  dlg.resize(600, height + 100);
  // Buttons keep to the right edge, the list grows with the frame.
  EXPECT_EQ(item<QPushButton>(dlg, 258)->x(), 600 - 85 - 10);
  // The list is 600 - 2 × 10 = 580 wide, and its laid out height of 145 grows by the 100 added to
  // the dialog.
  EXPECT_EQ(dlg.findChild<QWidget*>(QStringLiteral("item270"))->size(), QSize(580, 145 + 100));
}

// With no queries at all, exec() ends Rejected without an id and shows the NoQueries text.
TEST_F(LookupDialog, NoQueriesGive201AndNamelessRowsGive202) {
  setQueryInfo({});
  {
    CQueryLookupDlg dlg(settings());
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_FALSE(dlg.chosenId());
  }
  // One entry is null and one is an empty string, so no query has a usable name and the second
  // message is shown.
  setQueryInfo({Variant::null(), Variant("")});
  {
    CQueryLookupDlg dlg(settings());
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  }
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                            "The Class has no queries defined for it",
                            "The Class has no queries defined for it that contain an object ID column"}));
}

// Select with no row chosen still accepts, but gives no id and shows no box.
TEST_F(LookupDialog, SelectWithoutARowEndsWithoutIdAndADoubleClickChoosesTheRow) {  // F-33
  addArticleQueries();
  LookupSettings s = settings();
  s.queryName = u"NachKurzbezeichnung";
  s.runAtOnce = true;
  s.presetArguments = {u"1", u"Z"};
  {
    CQueryLookupDlg dlg(s);
    dlg.show();
    QTest::mouseClick(item<QPushButton>(dlg, 258), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.chosenId());
    EXPECT_TRUE(boxes->shown().empty());
  }
  CQueryLookupDlg dlg(s);
  dlg.show();
  // The view must be exposed before visualRect gives coordinates that a click can use.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QTreeView* view = listView(dlg);
  ASSERT_NE(view, nullptr);
  // Index (1, 1) is the second row. The single click selects it, and the double click chooses it
  // and ends the dialog with that row's id.
  const QPoint second = view->visualRect(view->model()->index(1, 1)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.chosenId(), std::optional<std::u16string>(u"1||2"));
}

// FindId runs the dialog modally. The zero timer fires inside the modal event loop and drives the
// dialog found as the active modal widget.
TEST_F(LookupDialog, FindIdRunsTheDialogModally) {
  addArticleQueries();
  auto control = CKestoQueryCtrl::create();
  const Dispatch d(static_cast<IDispatch*>(control.get()));
  d.put("Factory", Arg(static_cast<IDispatch*>(factory.get())));
  d.put("ClassName", Arg("FRX.ArtHaupt1"));
  d.put("QueryName", Arg("Aktionsartikel"));
  // WaitForUserInput false makes the lookup run at once, so the list already has rows when the
  // timer fires. SetParam index 1 fills the first argument.
  d.put("WaitForUserInput", Arg(false));
  d.call("SetParam", Arg(std::int16_t{1}), Arg("1"));
  bool driven = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A failed ASSERT inside the lambda only leaves the lambda, and the driven flag then shows
    // that the timer never got to the end.
    ASSERT_NE(dlg, nullptr);
    QTreeView* view = listView(*dlg);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(0, 0)).center());
    QTest::mouseClick(item<QPushButton>(*dlg, 258), Qt::LeftButton);
    driven = true;
  });
  EXPECT_EQ(d.call("FindId").toUtf8(), "1||1");
  EXPECT_TRUE(driven);
}

}  // namespace
}  // namespace kesto::controls::testing
