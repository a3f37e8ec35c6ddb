// The query-lookup control: defaults, SetParam, persistence, pages, picture and FindId.
#include "QueryFixture.h"
#include "UserLocale.h"

#include <controls/query/QueryModule.h>

#include <activex/control/PropertyPageDialog.h>
#include <services/Locale.h>
#include <services/qt/QtTitle.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <filesystem>

namespace kesto::controls::testing {
namespace {

namespace id = query_dispid;

// Fixture that builds a fresh control on a site named "KestoQuery1" and reaches its properties and
// methods through dispatch ids.
class QueryControl : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    control = CKestoQueryCtrl::create();
    control->SetSite(&site);
    d = Dispatch(static_cast<IDispatch*>(control.get()));
  }
  void TearDown() override {
    // Drops the dispatch wrapper first, then the control, and only then the base fixture's state.
    d = Dispatch();
    control.reset();
    QueryTest::TearDown();
  }
  Variant get(DISPID m) { return d.invoke(m, DISPATCH_PROPERTYGET, {}); }
  // A property put passes the new value as its only argument.
  void put(DISPID m, Arg v) { d.invoke(m, DISPATCH_PROPERTYPUT, std::vector<Arg>{std::move(v)}); }
  void setParam(std::int16_t i, const char* v) {
    // SetParam takes a 16-bit index and a string value.
    d.invoke(id::SetParam, DISPATCH_METHOD, std::vector<Arg>{Arg(i), Arg(v)});
  }
  Variant findId() { return d.invoke(id::FindId, DISPATCH_METHOD, {}); }

  activex::SimpleSite site{true, u"KestoQuery1"};
  ComPtr<CKestoQueryCtrl> control;
  Dispatch d;
};

TEST_F(QueryControl, DefaultsOfANewControl) {
  EXPECT_TRUE(get(id::WaitForUserInput).toBool());
  EXPECT_TRUE(get(id::QuerySelection).toBool());
  EXPECT_EQ(get(id::Title).toUtf8(), "Query Lookup");
  EXPECT_EQ(get(id::MaxToDisplay).toInt32(), -1);
  EXPECT_FALSE(get(id::HideSelection).toBool());
  EXPECT_FALSE(get(id::HideId).toBool());
  EXPECT_FALSE(get(id::AutoResize).toBool());
  EXPECT_EQ(get(id::ClassName).toUtf8(), "");
  EXPECT_EQ(get(id::Factory).dispatch(), nullptr);
}

// The page in a German locale: German words from the German resource library, its whole
// title, and a number it cannot hold refused with what was typed under the field's label,
// the value before coming back.
TEST_F(QueryControl, PropertyPageIsGermanWholeAndRefusesTooManyDigits) {
  // ModuleLanguage switches the module's language for the rest of the scope.
  const ModuleLanguage german(kestoQueryModule(), "de_DE.UTF-8");
  activex::PropertyPageDialog pages(static_cast<IDispatch*>(control.get()), control->PropertyPages());
  pages.setWindowTitle(QStringLiteral("KestoQuery1 Eigenschaften"));
  pages.show();
  pages.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&pages));
  // The outer frame must be at least as wide as the window title needs, so the title is not cut.
  EXPECT_GE(pages.frameGeometry().width(), services::qt::titleWidth(pages.windowTitle()));
  EXPECT_EQ(pages.findChild<QTabWidget*>()->tabText(0), QStringLiteral("Allgemein"));
  QStringList shown;
  for (const QLabel* l : pages.findChildren<QLabel*>()) shown << l->text();
  for (const QAbstractButton* b : pages.findChildren<QAbstractButton*>()) shown << b->text();
  // None of these English words may appear in any label or button text on the German page.
  for (const char* english :
       {"Class", "Name", "Title", "Hide", "Wait", "Selection", "Resize", "Cancel", "Apply"})
    EXPECT_FALSE(shown.join(u'|').contains(QLatin1String(english)))
        << english << ": " << shown.join(u'|').toStdString();

  auto* max = pages.findChild<QLineEdit*>(QStringLiteral("item260"));
  ASSERT_NE(max, nullptr);
  ASSERT_EQ(max->text(), QStringLiteral("-1"));
  // Clicks and keys go to the window handle, like a real user's input. Ctrl+A selects the "-1" so
  // the digits replace it.
  QTest::mouseClick(pages.windowHandle(), Qt::LeftButton, {}, max->mapTo(&pages, max->rect().center()));
  QTest::keyClick(pages.windowHandle(), Qt::Key_A, Qt::ControlModifier);
  for (const char c : std::string("12345678901")) QTest::keyClick(pages.windowHandle(), c);
  // Eleven digits exceed 2147483647, which has ten, and the field still keeps all of them.
  EXPECT_EQ(max->text(), QStringLiteral("12345678901")) << "nothing typed is dropped";
  QAbstractButton* ok = nullptr;
  for (QAbstractButton* b : pages.findChildren<QAbstractButton*>())
    if (b->text() == u"OK") ok = b;
  ASSERT_NE(ok, nullptr);
  // OK must refuse the value: it names the field's label and the typed text, puts back -1, leaves
  // the property unchanged and keeps the page open.
  QTest::mouseClick(pages.windowHandle(), Qt::LeftButton, {}, ok->mapTo(&pages, ok->rect().center()));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{
                            "Höchstzahl Zeilen (-1 = keine Grenze): „12345678901“ ist keine ganze Zahl "
                            "von -1 bis 2147483647. Bitte eine Zahl in diesem Bereich eingeben."});
  EXPECT_EQ(max->text(), QStringLiteral("-1"));
  EXPECT_EQ(get(id::MaxToDisplay).toInt32(), -1);
  EXPECT_TRUE(pages.isVisible());
}

// Another language gets the control's own words; a negative MaxToDisplay other than -1 is
// refused under the field's label, and the label says what -1 means.
TEST_F(QueryControl, PropertyPageOfAnEnglishHostKeepsTheControlsWords) {
  const ModuleLanguage english(kestoQueryModule(), "en_US.UTF-8");
  const auto pages = control->PropertyPages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].caption, "General");
  EXPECT_EQ(pages[0].items[0].label, "Class Name");
  EXPECT_EQ(pages[0].items[3].label, "Maximum rows (-1 = no limit)");
  activex::PropertyPageDialog dialog(static_cast<IDispatch*>(control.get()), pages);
  auto* max = dialog.findChild<QLineEdit*>(QStringLiteral("item260"));
  ASSERT_NE(max, nullptr);
  // Of the negative numbers, only -1 is allowed, so -7 makes apply() return false.
  max->setText(QStringLiteral("-7"));
  EXPECT_FALSE(dialog.apply());
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>{"Maximum rows (-1 = no limit): \"-7\" is not a whole number from -1 "
                                     "to 2147483647. Please enter a number in this range."});
  EXPECT_EQ(get(id::MaxToDisplay).toInt32(), -1);
}

// A new control in a German locale: its title is German.
TEST(QueryStrings, GermanDefaultTitleAndStringsInAGermanLocale) {
  // Under the German locale, a new control's default Title and its strings are German.
  const ModuleLanguage german(kestoQueryModule(), "de_DE.UTF-8");
  auto control = CKestoQueryCtrl::create();
  EXPECT_EQ(Dispatch(static_cast<IDispatch*>(control.get())).get("Title").toUtf8(), "Objekt suchen");
  EXPECT_EQ(queryString(QueryString::NeedFactory), "Die Eigenschaft Factory muss gesetzt sein");
  EXPECT_EQ(queryString(QueryString::NoSuchClass), "Die Klasse „%1“ gibt es nicht");
}

TEST_F(QueryControl, WithoutFactoryFindIdShows204AndGivesNull) {
  const Variant r = findId();
  // Without a Factory, FindId gives a BSTR that is null instead of empty and shows an exclamation
  // box.
  EXPECT_EQ(r.vt(), VT_BSTR);
  EXPECT_EQ(r.raw().bstrVal, nullptr);
  ASSERT_EQ(boxes->shown().size(), 1u);
  EXPECT_EQ(boxes->shown()[0].text, "Factory is a required property");
  EXPECT_EQ(boxes->shown()[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(QueryControl, SettingsAndParametersReachTheDialogAndParametersStay) {
  put(id::Factory, Arg(static_cast<IDispatch*>(factory.get())));
  put(id::ClassName, Arg("FRX.ArtHaupt1"));
  put(id::QueryName, Arg("NachAbteilung"));
  put(id::WaitForUserInput, Arg(false));
  put(id::MaxToDisplay, Arg(std::int32_t{7}));
  // SetParam indices 1 to 10 fill presetArguments 0 to 9. Indices 0 and 11 are ignored.
  setParam(1, "1");
  setParam(3, "drei");
  setParam(0, "nie");
  setParam(11, "nie");
  std::vector<LookupSettings> seen;
  long factoryRefsDuringDialog = 0;
  // The runner replaces the dialog, receives the settings FindId built, and returns the id.
  CKestoQueryCtrl::setLookupRunner([&](const LookupSettings& s) -> std::optional<std::u16string> {
    seen.push_back(s);
    // F-34: the host drops its Factory while the dialog runs; the dialog's stays usable.
    put(id::Factory, Arg(static_cast<IDispatch*>(nullptr)));
    factory->AddRef();
    // Release after AddRef returns the count as it was before the probe, so the references held
    // during the lookup can be read.
    factoryRefsDuringDialog = static_cast<long>(factory->Release());
    return seen.size() == 1 ? std::optional<std::u16string>(u"1||100001") : std::nullopt;
  });
  EXPECT_EQ(findId().toUtf8(), "1||100001");
  EXPECT_GE(factoryRefsDuringDialog, 2);  // the test's and FindId's own
  put(id::Factory, Arg(static_cast<IDispatch*>(factory.get())));
  // On the second call the runner returns no id, and FindId gives a null BSTR.
  EXPECT_EQ(findId().raw().bstrVal, nullptr);
  ASSERT_EQ(seen.size(), 2u);
  const LookupSettings& s = seen[1];
  EXPECT_EQ(s.className, u"FRX.ArtHaupt1");
  EXPECT_EQ(s.queryName, u"NachAbteilung");
  // WaitForUserInput false arrives as runAtOnce.
  EXPECT_TRUE(s.runAtOnce);
  EXPECT_EQ(s.maxToDisplay, 7);
  EXPECT_EQ(s.presetArguments[0], std::optional<std::u16string>(u"1"));
  EXPECT_FALSE(s.presetArguments[1]);
  EXPECT_EQ(s.presetArguments[2], std::optional<std::u16string>(u"drei"));  // still given
  EXPECT_FALSE(s.presetArguments[9]);
}

// Title and HideId survive a Save and Load. A bag holding only a version loads the defaults.
TEST_F(QueryControl, PersistenceOrderDefaultsAndPage) {
  put(id::Title, Arg("Artikel suchen"));
  put(id::HideId, Arg(true));
  automation::PropertyBag bag;
  control->Save(bag);
  auto other = CKestoQueryCtrl::create();
  other->Load(bag);
  const Dispatch o(static_cast<IDispatch*>(other.get()));
  EXPECT_EQ(o.get("Title").toUtf8(), "Artikel suchen");
  EXPECT_TRUE(o.get("HideId").toBool());

  automation::PropertyBag empty = automation::PropertyBag::fromJson(R"({"version": "1.0"})");
  auto fresh = CKestoQueryCtrl::create();
  fresh->Load(empty);
  const Dispatch f(static_cast<IDispatch*>(fresh.get()));
  EXPECT_EQ(f.get("Title").toUtf8(), "Query Lookup");
  EXPECT_TRUE(f.get("WaitForUserInput").toBool());
  EXPECT_EQ(f.get("MaxToDisplay").toInt32(), -1);

  const auto pages = control->PropertyPages();
  ASSERT_EQ(pages.size(), 1u);
  std::vector<int> ids;
  for (const auto& i : pages[0].items) ids.push_back(i.id);
  // The MaxToDisplay field 260 comes fourth, which is why the English test finds its label at
  // items[3].
  EXPECT_EQ(ids, (std::vector<int>{261, 262, 263, 260, 273, 274, 275, 276, 277}));
}

// In the default language every string id gives its English text, and %1 stays in place for the
// caller to fill.
TEST(QueryStrings, TheStringTable) {
  const std::pair<QueryString, const char*> table[] = {
      {QueryString::Control, "KestoQuery Control"},
      {QueryString::PropPage, "KestoQuery Property Page"},
      {QueryString::General, "General"},
      {QueryString::NoQueries, "The Class has no queries defined for it"},
      {QueryString::NoIdQueries, "The Class has no queries defined for it that contain an object ID column"},
      {QueryString::TooManyParams, "This Query has more than 10 parameters - only 10 displayed"},
      {QueryString::NeedFactory, "Factory is a required property"},
      {QueryString::NoSuchClass, "The Class %1 does not exist"},
      {QueryString::DefaultTitle, "Query Lookup"}};
  for (const auto& [id, text] : table) EXPECT_EQ(queryString(id), text);
}

// After the ignored indices 0 and 11, every preset argument is still empty.
TEST_F(QueryControl, SetParamOutsideOneToTenChangesNothingAndAboutBox) {
  setParam(0, "x");
  setParam(11, "x");
  std::optional<LookupSettings> seen;
  put(id::Factory, Arg(static_cast<IDispatch*>(factory.get())));
  CKestoQueryCtrl::setLookupRunner([&](const LookupSettings& s) -> std::optional<std::u16string> {
    seen = s;
    return std::nullopt;
  });
  findId();
  ASSERT_TRUE(seen);
  for (const auto& a : seen->presetArguments) EXPECT_FALSE(a);
  // The About box's title is made from the control's name.
  d.invoke(activex::DISPID_ABOUTBOX, DISPATCH_METHOD, {});
  EXPECT_EQ(boxes->shown().back().title, "About KestoQuery Control");
}

TEST_F(QueryControl, AlwaysA32By32Picture) {
  QWidget host;
  host.resize(200, 200);
  site.setParentWidget(&host);
  // Whatever bounds are asked for, before or after the window exists, the control keeps a size of
  // 32 × 32.
  control->SetBounds(QRect(5, 5, 120, 80));
  control->CreateControlWindow(1);
  host.show();
  EXPECT_EQ(control->Bounds(), QRect(5, 5, 32, 32));
  control->SetBounds(QRect(5, 5, 64, 10));
  EXPECT_EQ(control->Bounds().size(), QSize(32, 32));
  ASSERT_NE(control->Widget(), nullptr);
  const QImage shown = control->Widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(shown.size(), QSize(32, 32));
  // The rendered control must equal queryPicture() pixel for pixel once both are in ARGB32.
  EXPECT_EQ(shown, queryPicture());
  std::filesystem::create_directories(KESTO_SCREENSHOTS);
  shown.scaled(128, 128).save(QString::fromStdString(std::string(KESTO_SCREENSHOTS) + "/kestoquery.png"));
}

}  // namespace
}  // namespace kesto::controls::testing
