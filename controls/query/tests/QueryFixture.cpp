/*
 * Fixture for the query control tests. SetUp installs the Qt test application, the fake backend
 * and the message box port, and registers the list class in-process; TearDown undoes these in
 * reverse order. The fake backend then answers a class's three article queries and the QueryInfo
 * catalogue, and the helpers read back shown message boxes and the backend's log.
 */
#include "QueryFixture.h"

#include <controls/list/ListModule.h>

#include <automation/Activation.h>

#include <QtTestApplication.h>

namespace kesto::controls::testing {

void QueryTest::SetUp() {
  kesto::testing::ensureQtTestApplication();
  setBackend(fake);
  services::setMessageBoxPort(boxes);
  // The cookie is kept so that TearDown can revoke exactly this registration.
  listCookie = registerKestoListInProcess();
}

void QueryTest::TearDown() {
  automation::revokeClassObject(listCookie);
  // Also resets a lookup runner a test may have installed, so it cannot leak into the next test.
  CKestoQueryCtrl::setLookupRunner(nullptr);
  services::setMessageBoxPort(nullptr);
  setBackend(nullptr);
}

void QueryTest::addArticleQueries(const std::u16string& cls) {
  FakeQueryDef byName = numberedRows(5);
  byName.params = {u"Firma", u"Suchbegriff"};
  fake->addQuery(cls, u"NachKurzbezeichnung", byName);
  FakeQueryDef byDept = numberedRows(3);
  byDept.params = {u"Firma", u"AbtNr"};
  fake->addQuery(cls, u"NachAbteilung", byDept);
  FakeQueryDef promo = numberedRows(2);
  promo.params = {u"Firma"};
  fake->addQuery(cls, u"Aktionsartikel", promo);
  // Catalogue names are listed in the order the queries were added above.
  setQueryInfo({Variant("NachKurzbezeichnung"), Variant("NachAbteilung"), Variant("Aktionsartikel")});
}

void QueryTest::setQueryInfo(std::vector<Variant> names) {
  FakeQueryDef info;
  info.params = {u"ClassName"};
  info.columns = {{u"Name", u""}, {u"ParamCount", u""}, {u"HasIdColumn", u""}};
  // Every row reports ParamCount 0 and HasIdColumn 1, whatever parameters the query itself
  // declares; NachAbteilung, for example, still shows 0.
  for (auto& n : names) info.rows.push_back({n, Variant(std::int32_t{0}), Variant(std::int32_t{1})});
  fake->addQuery(u"%CompiledQuery", u"QueryInfo", info);
}

std::vector<std::string> QueryTest::boxTexts() const {
  std::vector<std::string> out;
  for (const auto& b : boxes->shown()) out.push_back(b.text);
  return out;
}

std::vector<std::string> QueryTest::logged(std::string_view prefix) const {
  std::vector<std::string> out;
  // An empty prefix matches every entry, so logged("") returns the whole log.
  for (const auto& l : fake->log)
    if (l.starts_with(prefix)) out.push_back(l);
  return out;
}

LookupSettings QueryTest::settings() {
  LookupSettings s;
  // The fixture's factory is handed over as its IDispatch base.
  s.factory = ComPtr<IDispatch>(static_cast<IDispatch*>(factory.get()));
  s.className = u"FRX.ArtHaupt1";
  s.title = u"Query Lookup";
  return s;
}

}  // namespace kesto::controls::testing
