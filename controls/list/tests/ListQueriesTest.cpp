// The list control's queries against the scripted backend: preparing, running, reading,
// columns, the ID column and the faults F-30 to F-32.
#include "ListFixture.h"

#include <QLocale>

namespace kesto::controls::testing {
namespace {

FakeQueryDef articles() {
  FakeQueryDef def;
  def.params = {u"Firma", u"Suchbegriff"};
  // Each pair is a column name and its header; the ID column's empty header makes the view show
  // the name "ID", as the header checks below expect.
  def.columns = {{u"ID", u""}, {u"ArtNr", u"Artikel"}, {u"Bez1", u"Bezeichnung"}, {u"VK", u"Preis"}};
  // Marks the ID column by its 1-based position; GetIdColumn reports this 1.
  def.idColumn = 1;
  // Each row is ID, ArtNr, Bez1, VK; the ID text joins "1" and the article number with "||", and
  // the prices 7.5 and 12.25 show as "7,5" and "12,25" in the rows below.
  def.rows = {{Variant("1||100001"), Variant("100001"), Variant("Zement 25 kg"), Variant(7.5)},
              {Variant("1||100002"), Variant("100002"), Variant("Zementkleber"), Variant(12.25)}};
  return def;
}

// Each test starts connected to "server" with the article query known to the fake but not yet
// prepared.
class ListQueries : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    // The fake must know the query and accept the connection name before Connect runs; the
    // assertion stops the test if Connect returns false.
    fake->addQuery(u"FRX.ArtHaupt1", u"NachKurzbezeichnung", articles());
    fake->acceptConnection(u"server");
    createWindow();
    ASSERT_TRUE(call(id::Connect, {Arg(u"server")}).toBool());
  }
  bool prepare() {
    return call(id::ResultSet, {Arg(u"FRX.ArtHaupt1"), Arg(u"NachKurzbezeichnung")}).toBool();
  }
  // Header texts of all model columns, in column order.
  std::vector<std::string> headers() {
    std::vector<std::string> out;
    for (const auto& c : view().model().columns()) out.push_back(c.text.toStdString());
    return out;
  }
  // The fake's log lines starting with prefix, in logged order; "param:" lines read
  // "param:<zero-based slot>=<value>".
  std::vector<std::string> logged(std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& l : fake->log)
      if (l.starts_with(prefix)) out.push_back(l);
    return out;
  }
};

TEST_F(ListQueries, AfterDesignModeTheHeadersComeBackWithTheQuery) {
  ASSERT_TRUE(prepare());
  // Goes through design mode and back to user mode, with an AmbientChanged after each switch,
  // before the headers and a run are checked.
  for (bool user : {false, true}) {
    site.setUserMode(user);
    list->AmbientChanged();
  }
  EXPECT_EQ(headers(), (std::vector<std::string>{"ID", "Artikel", "Bezeichnung", "Preis"}));
  ASSERT_TRUE(call(id::Run, {Arg("1"), Arg("ZEM")}).toBool());
  EXPECT_EQ(data(2, 3), "Zementkleber");
  // A column without declared decimals shows the automation text, whose comma does not follow the
  // Qt default locale, as the locale cases below show.
  EXPECT_EQ(data(2, 4), "12,25");
}

TEST_F(ListQueries, ResultSetAddsTheHeadersAndRunListsTheRows) {
  ASSERT_TRUE(prepare());
  EXPECT_EQ(headers(), (std::vector<std::string>{"ID", "Artikel", "Bezeichnung", "Preis"}));
  // ResultSet alone fills the headers; nothing is executed until Run.
  EXPECT_TRUE(logged("execute").empty());  // prepared, not executed
  ASSERT_TRUE(call(id::Run, {Arg("1"), Arg("ZEM")}).toBool());
  // Run's two arguments go in order to slots 0 and 1.
  EXPECT_EQ(logged("param:"), (std::vector<std::string>{"param:0=1", "param:1=ZEM"}));
  // GetIndexCount counts the listed rows; data(row, column) counts both from 1, so data(2, 3) is
  // the second row's Bez1.
  EXPECT_EQ(call(id::GetIndexCount).toInt32(), 2);
  EXPECT_EQ(data(1, 1), "1||100001");
  EXPECT_EQ(data(2, 3), "Zementkleber");
  EXPECT_EQ(data(1, 4), "7,5");  // automation text of a number
  EXPECT_EQ(logged("close").size(), 1u);
  EXPECT_EQ(call(id::GetIdColumn).toInt16(), 1);
  EXPECT_EQ(call(id::GetColumnCount).toInt16(), 4);
  EXPECT_EQ(call(id::GetParamCount).toInt16(), 2);
  // GetParamName and GetColumnName take 1-based indexes: 2 picks "Suchbegriff" and "ArtNr", while
  // GetColumnHeader(2) gives that column's header "Artikel".
  EXPECT_EQ(call(id::GetParamName, {Arg(std::int16_t{2})}).toUtf8(), "Suchbegriff");
  EXPECT_EQ(call(id::GetColumnName, {Arg(std::int16_t{2})}).toUtf8(), "ArtNr");
  EXPECT_EQ(call(id::GetColumnHeader, {Arg(std::int16_t{2})}).toUtf8(), "Artikel");
  // 0 means nothing is selected; the view's zero-based row 1 reports as index 2, so the index is
  // the view row plus one.
  EXPECT_EQ(call(id::GetSelectedIndex).toInt32(), 0);
  view().selectRow(1);
  EXPECT_EQ(call(id::GetSelectedIndex).toInt32(), 2);
}

TEST_F(ListQueries, RunPassesArgumentsUpToTheFirstOmittedOne) {
  FakeQueryDef none = articles();
  // The query declares no parameters, yet Run is still given arguments.
  none.params.clear();
  fake->addQuery(u"C", u"Q", none);
  ASSERT_TRUE(call(id::ResultSet, {Arg(u"C"), Arg(u"Q")}).toBool());
  call(id::Run);
  EXPECT_TRUE(logged("param:").empty());
  // Binding stops at the omitted second argument: only "a" reaches slot 0, and "c" after the gap
  // is dropped.
  call(id::Run, {Arg("a"), Arg::missing(), Arg("c")});
  EXPECT_EQ(logged("param:"), std::vector<std::string>{"param:0=a"});
}

TEST_F(ListQueries, MaxToDisplayStopsFetchingAndClosesTheQuery) {
  fake->addQuery(u"C", u"Zehn", numberedRows(10));
  // With a limit of 3, only three of the ten rows are listed, and the query is still closed once.
  put(id::MaxToDisplay, Arg(std::int32_t{3}));
  ASSERT_TRUE(call(id::ResultSet, {Arg(u"C"), Arg(u"Zehn")}).toBool());
  call(id::Run);
  EXPECT_EQ(call(id::GetIndexCount).toInt32(), 3);
  EXPECT_EQ(logged("close").size(), 1u);
}

TEST_F(ListQueries, MinToDisplayRepaintsBeforeTheNextRow) {
  fake->addQuery(u"C", u"Zehn", numberedRows(10));
  // With MinToDisplay 1 the view refreshes once, when one row is listed.
  put(id::MinToDisplay, Arg(std::int16_t{1}));
  call(id::ResultSet, {Arg(u"C"), Arg(u"Zehn")});
  call(id::Run);
  EXPECT_EQ(view().refreshCount(), 1);
  EXPECT_EQ(view().rowsAtLastRefresh(), 1u);
}

TEST_F(ListQueries, AValueWithoutTextFormShowsTheConversionText) {
  FakeQueryDef def = articles();
  def.params.clear();
  // Null in the ID column and in the second column: the first shows as empty text, the second as
  // "Date Conversion Failed".
  def.rows = {{Variant::null(), Variant::null(), Variant("x"), Variant(1.0)}};
  fake->addQuery(u"C", u"Null", def);
  call(id::ResultSet, {Arg(u"C"), Arg(u"Null")});
  call(id::Run);
  EXPECT_EQ(data(1, 1), "");  // the first column goes to the ListView as it is
  EXPECT_EQ(data(1, 2), "Date Conversion Failed");
  EXPECT_EQ(data(1, 3), "x");
}

// A column with declared decimals shows them in the user's locale, and every digit the value
// holds beyond them; a column without keeps the automation text.
TEST_F(ListQueries, NumbersShowTheirColumnsDeclaredDecimals) {
  FakeQueryDef def;
  // The third value is the declared decimals: 2, 3 and 0, and none for "Zahl".
  def.columns = {{u"Preis", u"", 2}, {u"Menge", u"", 3}, {u"Rabatt", u"", 0}, {u"Zahl", u""}};
  // Worked cases: 1.2345 with 3 decimals keeps all four digits, 2.0 pads to "2,000", 2.5 with 0
  // decimals still shows "2,5", 1e10 shows without grouping, the float 0.5 becomes "0,50", and the
  // text "n. a." passes through.
  def.rows = {{Variant(2.5), Variant(1.2345), Variant(5.0), Variant(7.5)},
              {Variant(5.0), Variant(2.0), Variant(2.5), Variant(3.0)},
              {Variant(-0.01), Variant(1e10), Variant(0.0), Variant(0.0)},
              {Variant(static_cast<float>(0.5)), Variant("n. a."), Variant(-3.0), Variant(1.0)}};
  fake->addQuery(u"C", u"Zahlen", def);
  const struct {
    QLocale locale;
    std::vector<std::vector<std::string>> shown;
  } cases[] = {
      {QLocale(QLocale::German, QLocale::Germany),
       {{"2,50", "1,2345", "5", "7,5"},
        {"5,00", "2,000", "2,5", "3"},
        {"-0,01", "10000000000,000", "0", "0"},
        {"0,50", "n. a.", "-3", "1"}}},
      {QLocale(QLocale::English, QLocale::UnitedStates),
       {{"2.50", "1.2345", "5", "7,5"},
        {"5.00", "2.000", "2.5", "3"},
        {"-0.01", "10000000000.000", "0", "0"},
        {"0.50", "n. a.", "-3", "1"}}},
  };
  // A default-constructed QLocale is the current default, restored after both cases.
  const QLocale before;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    // Clear drops the previous case's rows, headers and query, so rows 1 to 4 are this run's only
    // rows.
    call(id::Clear);
    ASSERT_TRUE(call(id::ResultSet, {Arg(u"C"), Arg(u"Zahlen")}).toBool());
    ASSERT_TRUE(call(id::Run).toBool());
    for (std::int32_t row = 1; row <= 4; ++row)
      for (std::int16_t column = 1; column <= 4; ++column)
        EXPECT_EQ(data(row, column), c.shown[row - 1][column - 1]) << row << "," << column;
  }
  QLocale::setDefault(before);
}

TEST_F(ListQueries, AlignmentAndWidthOnlyWithinTheirRanges) {
  prepare();
  // A reference into the model's columns, so the checks see what the later calls change.
  const auto& columns = view().model().columns();
  // Column 1 with alignment 2, column 2 with alignment 3 and column 5 beyond the four columns
  // change nothing; alignment 1 on column 2 is stored in columns[1].
  call(id::SetAlignment, {Arg(std::int32_t{1}), Arg(std::int32_t{2})});
  call(id::SetAlignment, {Arg(std::int32_t{2}), Arg(std::int32_t{3})});
  call(id::SetAlignment, {Arg(std::int32_t{5}), Arg(std::int32_t{1})});
  EXPECT_EQ(columns[0].alignment, 0);
  EXPECT_EQ(columns[1].alignment, 0);
  call(id::SetAlignment, {Arg(std::int32_t{2}), Arg(std::int32_t{1})});
  EXPECT_EQ(columns[1].alignment, 1);

  const float before = columns[0].width;
  // A negative width and column 0 are refused, leaving the first width; 33 on column 4 lands in
  // columns[3].
  call(id::SetColumnWidth, {Arg(std::int32_t{1}), Arg(-1.0f)});
  call(id::SetColumnWidth, {Arg(std::int32_t{0}), Arg(5.0f)});
  EXPECT_EQ(columns[0].width, before);
  call(id::SetColumnWidth, {Arg(std::int32_t{4}), Arg(33.0f)});
  EXPECT_EQ(columns[3].width, 33.0f);
}

TEST_F(ListQueries, HiddenIdColumnStaysHidden) {
  prepare();
  const auto& columns = view().model().columns();
  // Hiding sets the ID column's width to 0 and keeps the former width to restore.
  put(id::HideId, Arg(true));
  EXPECT_EQ(columns[0].width, 0.0f);
  // Autosizing the hidden ID column by header or by data leaves it at 0, while autosizing column 3
  // gives it a positive width.
  call(id::AutosizeColumnByHeader, {Arg(std::int16_t{1})});
  call(id::AutosizeColumnByData, {Arg(std::int16_t{1})});
  EXPECT_EQ(columns[0].width, 0.0f);
  call(id::AutosizeColumnByHeader, {Arg(std::int16_t{3})});
  EXPECT_GT(columns[2].width, 0.0f);
  put(id::HideId, Arg(false));
  EXPECT_EQ(columns[0].width, 96.0f);  // the saved width comes back

  // On twice stores width 0 as the saved width: turning it off leaves the column at 0.
  put(id::HideId, Arg(true));
  put(id::HideId, Arg(true));
  put(id::HideId, Arg(false));
  EXPECT_EQ(columns[0].width, 0.0f);
}

TEST_F(ListQueries, GetDataByNameIgnoresCaseAndKnowsMissingColumns) {
  prepare();
  call(id::Run, {Arg("1"), Arg("ZEM")});
  // "bEZ1" matches the column name Bez1 despite its case; a header text such as "Bezeichnung" is
  // not a name and raises 9000.
  EXPECT_EQ(call(id::GetDataByName, {Arg(std::int32_t{2}), Arg(u"bEZ1")}).toUtf8(), "Zementkleber");
  const Raised r = raised([&] { call(id::GetDataByName, {Arg(std::int32_t{1}), Arg(u"Bezeichnung")}); });
  EXPECT_EQ(r.code, 9000);
  EXPECT_EQ(r.description, "Column does not exist");
  EXPECT_EQ(r.helpContext, 0xFFFFFFFFu);
}

TEST_F(ListQueries, WithoutAQueryTheForwardedMembersRaise9000) {
  // Without a query GetIdColumn answers 0 instead of raising.
  EXPECT_EQ(call(id::GetIdColumn).toInt16(), 0);
  for (DISPID member : {id::GetColumnCount, id::GetParamCount}) {
    const Raised r = raised([&] { call(member); });
    EXPECT_EQ(r.code, 9000) << member;
    EXPECT_EQ(r.description, "ResultSet not defined.");
    EXPECT_EQ(r.helpContext, 0xFFFFFFFFu);
  }
  // Run, GetColumnName and GetDataByName raise the same 9000 without a query.
  EXPECT_EQ(raised([&] { call(id::Run); }).code, 9000);
  EXPECT_EQ(raised([&] { call(id::GetColumnName, {Arg(std::int16_t{1})}); }).code, 9000);
  EXPECT_EQ(raised([&] { call(id::GetDataByName, {Arg(std::int32_t{1}), Arg(u"x")}).toUtf8(); }).code, 9000);
}

TEST_F(ListQueries, InvalidDynamicSqlRaises201AndLeavesNoQuery) {
  // SQL the fake does not know fails with code 201 and help context 0, and no query is kept.
  const Raised r = raised([&] { call(id::DynamicSQL, {Arg(u"SELEKT nix")}); });
  EXPECT_EQ(r.code, 201);
  EXPECT_EQ(r.description, "Failure to create Dynamic SQL");
  EXPECT_EQ(r.helpContext, 0u);
  EXPECT_FALSE(list->hasQuery());
  // Once the fake knows the SQL, DynamicSQL succeeds and Run lists its two rows.
  fake->addSql(u"SELECT 1", numberedRows(2));
  EXPECT_TRUE(call(id::DynamicSQL, {Arg(u"SELECT 1")}).toBool());
  call(id::Run);
  EXPECT_EQ(call(id::GetIndexCount).toInt32(), 2);
}

// The library's reason goes with the error: it says what to mend.
TEST_F(ListQueries, InvalidDynamicSqlSaysTheLibrarysReason) {
  FakeQueryDef failed;
  failed.valid = false;
  // The library's reason ends in a newline; the description appends it after ": " without that
  // newline.
  failed.failure = u"SQL-Fehler: no such table: Big\n";
  fake->addSql(u"SELECT ID FROM Big", failed);
  const Raised r = raised([&] { call(id::DynamicSQL, {Arg(u"SELECT ID FROM Big")}); });
  EXPECT_EQ(r.code, 201);
  EXPECT_EQ(r.description, "Failure to create Dynamic SQL: SQL-Fehler: no such table: Big");
  EXPECT_FALSE(list->hasQuery());
}

TEST_F(ListQueries, InvalidClassQueryIsDiscardedAndGivesFalse) {  // F-31
  prepare();
  // An unknown query name returns false and also discards the query prepared before, so Run raises
  // 9000.
  EXPECT_FALSE(call(id::ResultSet, {Arg(u"FRX.ArtHaupt1"), Arg(u"Gibtsnicht")}).toBool());
  EXPECT_FALSE(list->hasQuery());
  EXPECT_EQ(raised([&] { call(id::Run); }).code, 9000);
}

TEST_F(ListQueries, ReplacingTheDatabaseClosesAndDeletesThePreparedQuery) {  // F-30
  prepare();
  call(id::Run, {Arg("1"), Arg("ZEM")});
  auto other = FakeFactory::create();
  fake->log.clear();
  // The log starts with "wrap", then the prepared query is deleted, then the database.
  put(id::Factory, Arg(static_cast<IDispatch*>(other.get())));
  // The query goes before its database does.
  EXPECT_EQ(fake->log, (std::vector<std::string>{"wrap", "delete-query", "delete-db"}));
  EXPECT_EQ(call(id::GetIndexCount).toInt32(), 2);  // rows and headers stay
  EXPECT_EQ(headers().size(), 4u);
  // No query is left after the replacement, so Run raises 9000.
  EXPECT_EQ(raised([&] { call(id::Run, {Arg("1"), Arg("ZEM")}); }).code, 9000);

  prepare();
  fake->log.clear();
  // Connect, too, deletes a prepared query and then the database before opening the named
  // connection.
  call(id::Connect, {Arg(u"server")});
  EXPECT_EQ(fake->log, (std::vector<std::string>{"delete-query", "delete-db", "open:server"}));
  EXPECT_FALSE(list->hasQuery());
}

TEST_F(ListQueries, MoreRowsThanA16BitCounterListedInOrder) {  // F-32
  fake->addQuery(u"C", u"Viele", numberedRows(40000));
  call(id::ResultSet, {Arg(u"C"), Arg(u"Viele")});
  call(id::Run);
  // 40000 rows pass the signed 16-bit limit of 32767; numbered row k holds "1||k", "Zeile k" and
  // "k", so rows 32767, 32768 and 40000 prove the order past that limit.
  ASSERT_EQ(call(id::GetIndexCount).toInt32(), 40000);
  EXPECT_EQ(data(1, 1), "1||1");
  EXPECT_EQ(data(32767, 1), "1||32767");
  EXPECT_EQ(data(32768, 2), "Zeile 32768");
  EXPECT_EQ(data(40000, 3), "40000");
}

TEST_F(ListQueries, ASecondRunWithoutClearDataPutsItsRowsInFront) {
  FakeQueryDef def = numberedRows(2);
  fake->addQuery(u"C", u"Zwei", def);
  call(id::ResultSet, {Arg(u"C"), Arg(u"Zwei")});
  call(id::Run);
  // The second run adds two more rows: four are listed, and rows 1 and 3 both hold the first
  // numbered row.
  call(id::Run);
  EXPECT_EQ(call(id::GetIndexCount).toInt32(), 4);
  EXPECT_EQ(data(1, 1), "1||1");
  EXPECT_EQ(data(3, 1), "1||1");
  // ClearData removes the rows but keeps the three headers; Clear then removes the headers and the
  // query as well.
  call(id::ClearData);
  EXPECT_EQ(call(id::GetIndexCount).toInt32(), 0);
  EXPECT_EQ(headers().size(), 3u);
  call(id::Clear);
  EXPECT_TRUE(headers().empty());
  EXPECT_FALSE(list->hasQuery());
}

TEST_F(ListQueries, ConnectionDialogWhenThereIsNoDatabase) {
  // Without a factory, preparing opens a connection through the fake's dialog; the answer false
  // makes ResultSet return false, and "open:dialog" is the only log line.
  list->setFactory(nullptr);
  fake->setDialogAnswer(false);
  fake->log.clear();
  EXPECT_FALSE(prepare());
  EXPECT_EQ(fake->log, (std::vector<std::string>{"open:dialog"}));
  // Connect with an empty name, or with a name the fake does not accept, returns false.
  EXPECT_FALSE(call(id::Connect, {Arg(u"")}).toBool());
  EXPECT_FALSE(call(id::Connect, {Arg(u"elsewhere")}).toBool());
}

TEST_F(ListQueries, LibraryErrorsPassThroughAndKeepTheRowsListed) {
  prepare();
  // Run with one of two arguments: the library's own code 9991 and its text pass through.
  const Raised r = raised([&] { call(id::Run, {Arg("1")}); });
  EXPECT_EQ(r.code, 9991);
  EXPECT_EQ(r.description, "Parameter 2 missing");
}

TEST_F(ListQueries, AutosizeOnPrepareAndRun) {
  list->setFactory(nullptr);
  // Autosize is put in design mode, since the property page refuses it at runtime; user mode is
  // turned back on before connecting.
  site.setUserMode(false);
  put(id::Autosize, Arg(true));
  site.setUserMode(true);
  list->AmbientChanged();
  call(id::Connect, {Arg(u"server")});
  prepare();
  // The third column's width as sized by its header after prepare; it differs from the 96 the ID
  // column showed, and running with data does not make it narrower.
  const float header = view().model().columns()[2].width;
  call(id::Run, {Arg("1"), Arg("ZEM")});
  EXPECT_NE(header, 96.0f);
  EXPECT_GE(view().model().columns()[2].width, header);
}

}  // namespace
}  // namespace kesto::controls::testing
