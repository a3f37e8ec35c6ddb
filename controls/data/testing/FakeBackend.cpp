/*
 * Scripts a query library for tests: FakeBackend keeps the registered query definitions,
 * FakeDatabase looks them up, and FakeQuery replays one definition row by row. Definitions are
 * keyed "class.query" for class queries and "sql:text" for dynamic SQL, so classQuery and
 * dynamicSql find what addQuery and addSql stored. The backend's log, live counters and
 * rowsFetched are updated by every database and query it made. Each database shares a bool with
 * its queries and clears it on destruction, so any later call on such a query throws
 * std::logic_error.
 */
#include "FakeBackend.h"

#include <automation/DispatchException.h>
#include <text/CodePage.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kesto::controls::testing {

using automation::ComPtr;
using automation::DispatchException;
using automation::Variant;

struct FakeBackend::State {
  std::map<std::u16string, FakeQueryDef> queries;  // "class.query" or "sql:text"
  FakeBackend* owner = nullptr;
};

namespace {

// Log entries are std::string, so UTF-16 names and SQL are converted before being appended.
std::string utf8(const std::u16string& s) { return text::utf16ToUtf8(s); }

class FakeQuery final : public Query {
 public:
  FakeQuery(FakeBackend& owner, FakeQueryDef def, std::shared_ptr<bool> dbAlive)
      : owner_(owner), def_(std::move(def)), dbAlive_(std::move(dbAlive)) {
    ++owner_.liveQueries;
    // Every one of the 16 slots starts as missing, so execute can tell which parameters were never
    // set.
    for (auto& p : params_) p = Variant::missing();
  }
  ~FakeQuery() override {
    --owner_.liveQueries;
    owner_.log.push_back("delete-query");
  }

  bool valid() const override { return def_.valid; }
  std::u16string failure() const override { return def_.failure; }
  int setParam(short slot, const VARIANT& value) override {
    use();
    const VARTYPE vt = value.vt;
    // Only these five types are stored. Any other type returns 0 and leaves the slot as it was.
    if (vt != VT_I2 && vt != VT_I4 && vt != VT_BSTR && vt != VT_R8 && vt != VT_BOOL) return 0;
    // at() checks the slot against the 16 entries. A negative short becomes a huge size_t and is
    // rejected the same way.
    params_.at(static_cast<std::size_t>(slot)) = Variant(value);
    owner_.log.push_back("param:" + std::to_string(slot) + "=" +
                         params_[static_cast<std::size_t>(slot)].toUtf8());
    return 1;
  }
  int execute() override {
    use();
    // Checks slots 0 through params.size()-1. With two declared parameters and slot 1 unset, it
    // throws "Parameter 2 missing".
    for (std::size_t i = 0; i < def_.params.size(); ++i)
      if (params_.at(i).isMissing())
        throw DispatchException(9991, "Parameter " + std::to_string(i + 1) + " missing");
    owner_.log.push_back("execute");
    open_ = true;
    // Resetting to 0 puts the cursor before the first row, so the next call to next() yields row
    // 1.
    row_ = 0;
    return 1;
  }
  int next() override {
    use();
    if (!open_) throw DispatchException(9991, "Query not open.  Run Execute.");
    // row_ counts the rows already fetched. With 3 rows, three calls return 1; the fourth returns
    // 0 and row_ stays 3.
    if (row_ >= def_.rows.size()) return 0;
    ++row_;
    ++owner_.rowsFetched;
    return 1;
  }
  Variant getData(short column) override {
    use();
    if (!open_) throw DispatchException(9991, "Query not open.  Run Execute.");
    // Columns are 1-based. Before the first next(), or for a column outside the definition, the
    // result is an empty Variant.
    if (row_ == 0 || column < 1 || static_cast<std::size_t>(column) > def_.columns.size()) return {};
    const auto& row = def_.rows[row_ - 1];
    // A row may be shorter than the column list; the columns it lacks read as empty Variants.
    return static_cast<std::size_t>(column) <= row.size() ? row[static_cast<std::size_t>(column) - 1]
                                                          : Variant();
  }
  short columnCount() override {
    use();
    return static_cast<short>(def_.columns.size());
  }
  short paramCount() override {
    use();
    return static_cast<short>(def_.params.size());
  }
  std::u16string columnName(short n) override {
    use();
    return n >= 1 && static_cast<std::size_t>(n) <= def_.columns.size()
               ? def_.columns[static_cast<std::size_t>(n) - 1].name
               : std::u16string();
  }
  std::u16string columnHeader(short n) override {
    use();
    if (n < 1 || static_cast<std::size_t>(n) > def_.columns.size()) return {};
    const FakeColumn& c = def_.columns[static_cast<std::size_t>(n) - 1];
    // An empty header falls back to the column name, so numberedRows' "ID" column is headed "ID".
    return c.header.empty() ? c.name : c.header;
  }
  int columnScale(short n) override {
    use();
    if (n < 1 || static_cast<std::size_t>(n) > def_.columns.size()) return -1;
    return def_.columns[static_cast<std::size_t>(n) - 1].scale;
  }
  std::u16string paramName(short n) override {
    use();
    return n >= 1 && static_cast<std::size_t>(n) <= def_.params.size()
               ? def_.params[static_cast<std::size_t>(n) - 1]
               : std::u16string();
  }
  int containsId() override {
    use();
    return def_.idColumn;
  }
  int close() override {
    use();
    // Only an open query logs "close", so closing twice leaves one entry; the result is 1 either
    // way.
    if (open_) owner_.log.push_back("close");
    open_ = false;
    return 1;
  }

 private:
  void use() const {
    if (!*dbAlive_) throw std::logic_error("query used after its database was deleted");
  }

  FakeBackend& owner_;
  FakeQueryDef def_;
  std::shared_ptr<bool> dbAlive_;
  std::array<Variant, 16> params_;
  bool open_ = false;
  std::size_t row_ = 0;
};

class FakeDatabase final : public Database {
 public:
  FakeDatabase(FakeBackend& owner, std::shared_ptr<FakeBackend::State> state, ComPtr<FakeFactory> factory,
               const std::vector<std::u16string>& accepted, bool dialogConnects)
      : owner_(owner),
        state_(std::move(state)),
        factory_(std::move(factory)),
        accepted_(accepted),
        dialogConnects_(dialogConnects) {
    ++owner_.liveDatabases;
  }
  ~FakeDatabase() override {
    *alive_ = false;
    --owner_.liveDatabases;
    owner_.log.push_back("delete-db");
  }
  int open(const std::u16string* connection) override {
    // A null connection text stands for the login dialog, answered by setDialogAnswer. Any other
    // text connects only if it was registered with acceptConnection.
    if (!connection) {
      owner_.log.push_back("open:dialog");
      return dialogConnects_ ? 1 : 0;
    }
    owner_.log.push_back("open:" + utf8(*connection));
    return std::find(accepted_.begin(), accepted_.end(), *connection) != accepted_.end() ? 1 : 0;
  }
  ComPtr<IDispatch> factory() override { return ComPtr<IDispatch>(factory_.get()); }
  std::unique_ptr<Query> classQuery(const std::u16string& cls, const std::u16string& name) override {
    owner_.log.push_back("prepare:" + utf8(cls) + "." + utf8(name));
    return make(cls + u"." + name);
  }
  std::unique_ptr<Query> dynamicSql(const std::u16string& sql) override {
    owner_.log.push_back("sql:" + utf8(sql));
    return make(u"sql:" + sql);
  }

 private:
  std::unique_ptr<Query> make(const std::u16string& key) {
    // An unknown key still yields a query: it is invalid and has an empty failure text, so callers
    // never get null.
    const auto it = state_->queries.find(key);
    FakeQueryDef def;
    if (it == state_->queries.end())
      def.valid = false;
    else
      def = it->second;
    // Each query gets this database's alive flag, which is how use() notices the database is gone.
    return std::make_unique<FakeQuery>(owner_, std::move(def), alive_);
  }

  FakeBackend& owner_;
  std::shared_ptr<FakeBackend::State> state_;
  ComPtr<FakeFactory> factory_;
  std::vector<std::u16string> accepted_;
  bool dialogConnects_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

FakeBackend::FakeBackend() : state_(std::make_shared<State>()) { state_->owner = this; }

void FakeBackend::addQuery(const std::u16string& cls, const std::u16string& name, FakeQueryDef def) {
  state_->queries[cls + u"." + name] = std::move(def);
}

void FakeBackend::addSql(const std::u16string& sql, FakeQueryDef def) {
  state_->queries[u"sql:" + sql] = std::move(def);
}

std::unique_ptr<Database> FakeBackend::newDatabase() {
  return std::make_unique<FakeDatabase>(*this, state_, FakeFactory::create(), accepted_, dialogConnects_);
}

std::unique_ptr<Database> FakeBackend::wrapFactory(IDispatch* factory) {
  void* mine = nullptr;
  // Only an object that answers FakeFactory::kIid is accepted. A null pointer, or any other
  // IDispatch, throws with E_INVALIDARG.
  if (!factory || FAILED(factory->QueryInterface(FakeFactory::kIid, &mine)))
    throw DispatchException(0, "The object is not a Factory of KestoObject", E_INVALIDARG);
  auto* f = static_cast<FakeFactory*>(mine);
  // QueryInterface returned an added reference in mine; attach takes that pointer into held.
  ComPtr<FakeFactory> held = ComPtr<FakeFactory>::attach(f);
  log.push_back("wrap");
  return std::make_unique<FakeDatabase>(*this, state_, held, accepted_, dialogConnects_);
}

FakeQueryDef numberedRows(long n) {
  FakeQueryDef def;
  // The ID column has an empty header, so its header reads "ID". The other two columns have German
  // headers.
  def.columns = {{u"ID", u""}, {u"Text", u"Bezeichnung"}, {u"Nr", u"Nummer"}};
  def.idColumn = 1;
  def.rows.reserve(static_cast<std::size_t>(n));
  // For n = 2 the rows are ("1||1", "Zeile 1", 1) and ("1||2", "Zeile 2", 2).
  for (long i = 1; i <= n; ++i)
    def.rows.push_back({Variant("1||" + std::to_string(i)), Variant("Zeile " + std::to_string(i)),
                        Variant(static_cast<std::int32_t>(i))});
  return def;
}

}  // namespace kesto::controls::testing
