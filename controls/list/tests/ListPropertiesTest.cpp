// The list control's properties, persistence, Factory, property pages and About box.
#include "ListFixture.h"
#include "UserLocale.h"

#include <controls/list/ListModule.h>

#include <tuple>

namespace kesto::controls::testing {
namespace {

// A new control starts with MinToDisplay 50, headers shown, selection hidden, no row limit, no
// Factory, and is not modified.
TEST_F(ListTest, DefaultsOfANewControl) {
  EXPECT_EQ(get(id::MinToDisplay).toInt16(), 50);
  EXPECT_TRUE(get(id::HideSelection).toBool());
  EXPECT_FALSE(get(id::HideColumnHeaders).toBool());
  EXPECT_EQ(get(id::MaxToDisplay).toInt32(), -1);
  EXPECT_FALSE(get(id::HideId).toBool());
  EXPECT_FALSE(get(id::Autosize).toBool());
  EXPECT_EQ(get(id::Factory).dispatch(), nullptr);  // no database yet
  EXPECT_FALSE(list->IsModified());
}

TEST_F(ListTest, MinToDisplayBelowOneBecomesOne) {
  struct Case {
    std::int16_t given, read;
  } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}};
  for (const Case& c : cases) {
    put(id::MinToDisplay, Arg(c.given));
    EXPECT_EQ(get(id::MinToDisplay).toInt16(), c.read) << c.given;
  }
  EXPECT_TRUE(list->IsModified());
}

TEST_F(ListTest, AutosizeIsSetWhileDesigningAndRefusedAtRunTime) {
  site.setUserMode(false);
  put(id::Autosize, Arg(true));
  site.setUserMode(true);
  // The ambient change makes the control read the site's new user mode.
  list->AmbientChanged();
  EXPECT_TRUE(get(id::Autosize).toBool());
  // At run time the put raises CTL_E_SETNOTSUPPORTEDATRUNTIME, and the value set while designing
  // stays.
  const Raised r = raised([&] { put(id::Autosize, Arg(false)); });
  EXPECT_EQ(r.scode, activex::CTL_E_SETNOTSUPPORTEDATRUNTIME);
  EXPECT_TRUE(get(id::Autosize).toBool());
}

TEST_F(ListTest, HideColumnHeadersSetWhileDesigningReachesTheListViewMadeLater) {
  site.setUserMode(false);
  createWindow();
  // In design mode onCreate returns before making a ListView.
  EXPECT_EQ(list->listView(), nullptr);  // design mode: no child
  put(id::HideColumnHeaders, Arg(true));
  put(id::HideSelection, Arg(false));
  site.setUserMode(true);
  // Switching to user mode gives the control its ListView, which then receives the settings stored
  // in design mode.
  list->AmbientChanged();
  ASSERT_NE(list->listView(), nullptr);
  EXPECT_TRUE(view().hideColumnHeaders());
  EXPECT_FALSE(view().hideSelection());
  // The full-row style, view kind 3 and label edit 1 come from onCreate.
  EXPECT_TRUE(view().fullRowSelect());
  EXPECT_EQ(view().viewKind(), 3);
  EXPECT_EQ(view().labelEdit(), 1);
}

TEST_F(ListTest, WithoutAWindowQueriesAreRefusedBeforeAnythingChanges) {
  fake->addQuery(u"C", u"Q", numberedRows(2));
  fake->acceptConnection(u"s");
  call(id::Connect, {Arg(u"s")});
  site.setUserMode(false);
  createWindow();  // design mode: no ListView
  // The query is refused at prepare's first step, listViewDispatch, so no query is kept and the
  // backend is never asked to prepare.
  const Raised r = raised([&] { call(id::ResultSet, {Arg(u"C"), Arg(u"Q")}); });
  EXPECT_EQ(r.description, "The list has no window: it lists rows only while its container runs");
  EXPECT_FALSE(list->hasQuery());
  EXPECT_EQ(std::count(fake->log.begin(), fake->log.end(), "prepare:C.Q"), 0);
}

TEST_F(ListTest, PersistenceRoundTripAndMissingKeysGiveTheDefaults) {
  put(id::MinToDisplay, Arg(std::int16_t{7}));
  put(id::MaxToDisplay, Arg(std::int32_t{3}));
  put(id::HideId, Arg(true));
  put(id::HideSelection, Arg(false));
  // BackColor is a stock property and goes through the same exchange.
  d.invoke(activex::DISPID_BACKCOLOR, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(std::int32_t{0x00FF00})});
  automation::PropertyBag bag;
  list->Save(bag);
  EXPECT_EQ(bag.version(), automation::makeVersion(1, 0));

  auto other = CKestoListCtrl::create();
  // Loading does not mark the control modified.
  other->Load(bag);
  EXPECT_EQ(other->minToDisplay(), 7);
  EXPECT_EQ(other->maxToDisplay(), 3);
  EXPECT_TRUE(other->hideId());
  EXPECT_FALSE(other->hideSelection());
  EXPECT_EQ(other->backColor(), 0x00FF00u);
  EXPECT_FALSE(other->IsModified());

  // A bag of an older version without the control's own keys.
  automation::PropertyBag old = automation::PropertyBag::fromJson(R"({"version": "0.9", "properties": {}})");
  // Every property comes back at its default, the background included.
  auto fresh = CKestoListCtrl::create();
  fresh->Load(old);
  EXPECT_EQ(fresh->minToDisplay(), 50);
  EXPECT_EQ(fresh->maxToDisplay(), -1);
  EXPECT_TRUE(fresh->hideSelection());
  EXPECT_FALSE(fresh->hideColumnHeaders());
  EXPECT_FALSE(fresh->autosize());
  EXPECT_EQ(fresh->backColor(), automation::systemColour(automation::COLOR_WINDOW));
}

// A file written elsewhere with a MinToDisplay below 1 loads as 1, as the property takes it.
TEST_F(ListTest, ANegativeMinToDisplayFromAFileIsRaisedToOne) {
  // Both -5 and 0 are raised to 1 by the loading branch of exchange.
  for (const char* value : {"-5", "0"}) {
    automation::PropertyBag bag = automation::PropertyBag::fromJson(
        std::string(R"({"version": "1.0", "properties": {"MinToDisplay": )") + value + "}}");
    auto other = CKestoListCtrl::create();
    other->Load(bag);
    EXPECT_EQ(other->minToDisplay(), 1) << value;
  }
}

TEST_F(ListTest, ADamagedBagChangesNothing) {
  auto source = CKestoListCtrl::create();
  Dispatch(static_cast<IDispatch*>(source.get()))
      .invoke(id::MinToDisplay, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(std::int16_t{7})});
  source->setBackColor(0x0000FF);
  automation::PropertyBag bag;
  source->Save(bag);
  // A value that is not a boolean spoils the bag.
  bag.set("HideColumnHeaders", "vielleicht");

  d.invoke(activex::DISPID_BACKCOLOR, DISPATCH_PROPERTYPUT, std::vector<Arg>{Arg(std::int32_t{0x00FF00})});
  const auto fontBefore = list->stockFont().desc();
  // Load throws and no value from the bag is applied: MinToDisplay stays 50, the back colour stays
  // green and the font is unchanged.
  EXPECT_THROW(list->Load(bag), std::runtime_error);
  EXPECT_EQ(list->minToDisplay(), 50);
  EXPECT_EQ(list->backColor(), 0x00FF00u);
  EXPECT_EQ(list->stockFont().desc(), fontBefore);
  // The modified flag from the earlier BackColor put survives the failed load.
  EXPECT_TRUE(list->IsModified());
}

TEST_F(ListTest, FactoryIsWrappedAndAForeignObjectRefused) {
  auto factory = FakeFactory::create();
  put(id::Factory, Arg(static_cast<IDispatch*>(factory.get())));
  // The getter hands back the same Factory object that was put.
  EXPECT_EQ(get(id::Factory).dispatch(), static_cast<IDispatch*>(factory.get()));
  EXPECT_TRUE(list->IsModified());

  // Some automation object that is not a Factory.
  auto stranger = automation::FunctionSink::create([](DISPID, std::span<VARIANT* const>) {});
  // wrapFactory refuses it before replaceDatabase runs, so the earlier Factory stays.
  const Raised r = raised([&] { put(id::Factory, Arg(static_cast<IDispatch*>(stranger.get()))); });
  EXPECT_EQ(r.description, "The object is not a Factory of KestoObject");
  EXPECT_EQ(get(id::Factory).dispatch(), static_cast<IDispatch*>(factory.get()));  // unchanged

  // A null Factory leaves the control with no database.
  put(id::Factory, Arg(static_cast<IDispatch*>(nullptr)));
  EXPECT_EQ(get(id::Factory).dispatch(), nullptr);
}

TEST_F(ListTest, PropertyPagesAndAboutBox) {
  const auto pages = list->PropertyPages();
  // The control's own page plus the stock font and colour pages.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].progId, "KESTOLIST.KestoListPropPage.1");
  EXPECT_EQ(pages[0].dialogId, 200);
  EXPECT_EQ(pages[0].caption, "General");  // no localized resources loaded
  std::vector<std::pair<int, std::u16string>> items;
  for (const auto& item : pages[0].items) items.emplace_back(item.id, item.property);
  EXPECT_EQ(items, (std::vector<std::pair<int, std::u16string>>{{207, u"MinToDisplay"},
                                                                {208, u"MaxToDisplay"},
                                                                {202, u"HideId"},
                                                                {204, u"HideColumnHeaders"},
                                                                {203, u"HideSelection"},
                                                                {209, u"Autosize"}}));
  EXPECT_EQ(pages[1].clsid, activex::kStockFontPage);
  EXPECT_EQ(pages[2].clsid, activex::kStockColourPage);

  // The stock AboutBox member shows one message box through the scripted port.
  call(activex::DISPID_ABOUTBOX);
  ASSERT_EQ(boxes->shown().size(), 1u);
  EXPECT_EQ(boxes->shown()[0].title, "About Kesto List Control");
}

TEST(ListStrings, TheStringTable) {
  const std::pair<ListString, const char*> table[] = {
      {ListString::Control, "KestoList Control"},
      {ListString::PropPage, "KestoList Property Page"},
      {ListString::General, "General"},
      {ListString::NoResultSet, "ResultSet not defined."},
      {ListString::ConversionFailed, "Date Conversion Failed"},
      {ListString::NoColumn, "Column does not exist"},
      {ListString::DynamicSqlFailed, "Failure to create Dynamic SQL"}};
  // With no language library loaded, every text is the module's own English one.
  for (const auto& [id, text] : table) EXPECT_EQ(listString(id), text);
}

// In a German locale the module's resource library gives the strings and the page's texts;
// in any other the module's own (English) ones stay.
TEST(ListStrings, GermanFromTheResourceLibraryInAGermanLocaleOnly) {
  // Each case gives a locale, the page caption, the first item's label and the start of the "no
  // result set" message.
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "Allgemein", "Zeilen vor der ersten Anzeige", "Es ist keine Abfrage vorbereitet"},
      {"de_AT", "Allgemein", "Zeilen vor der ersten Anzeige", "Es ist keine Abfrage vorbereitet"},
      {"en_US.UTF-8", "General", "Rows before first display", "ResultSet not defined."},
      {"fr_FR.UTF-8", "General", "Rows before first display", "ResultSet not defined."},
      {"C", "General", "Rows before first display", "ResultSet not defined."},
  };
  for (const auto& [locale, general, rows, noResultSet] : cases) {
    SCOPED_TRACE(locale);
    // The module language lasts for this scope; once it ends the English texts return, as the
    // check after the loop shows.
    const ModuleLanguage texts(kestoListModule(), locale);
    EXPECT_EQ(listString(ListString::General), general);
    // The message is compared by prefix only.
    EXPECT_EQ(listString(ListString::NoResultSet).rfind(noResultSet, 0), 0u)
        << listString(ListString::NoResultSet);
    auto control = CKestoListCtrl::create();
    const auto pages = control->PropertyPages();
    EXPECT_EQ(pages[0].caption, general);
    EXPECT_EQ(pages[0].items[0].label, rows);
    // The MaxToDisplay label explains -1 in every language.
    EXPECT_NE(pages[0].items[1].label.find("-1"), std::string::npos) << "says what -1 means";
  }
  EXPECT_EQ(listString(ListString::General), "General");  // the library went with the scope
}

TEST_F(ListTest, NamesResolveForLateBinding) {
  // Identifiers are looked up by name as a late-binding host does; case does not matter, and
  // AboutBox resolves to its stock identifier.
  EXPECT_EQ(d.idOf("ResultSet"), 14);
  EXPECT_EQ(d.idOf("dynamicsql"), 27);
  EXPECT_EQ(d.idOf("GetIdColumn"), 26);
  EXPECT_EQ(d.idOf("AboutBox"), -552);
}

}  // namespace
}  // namespace kesto::controls::testing
