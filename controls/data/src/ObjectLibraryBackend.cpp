// The seam over the object library's exported classes d_Database and d_ResultSet.
#include <controls/data/QuerySource.h>

#include <kestoobject/Guids.h>
#include <kestoobject/KestoObject.h>

#include <automation/DispatchException.h>
#include <text/CodePage.h>

#include <mutex>

namespace kesto::controls {

using automation::Bstr;
using automation::ComPtr;
using automation::DispatchException;
using automation::Variant;

namespace {

// Converts to the ANSI code page the library expects; callers keep the result in a local so its
// c_str stays valid through the library call.
std::string ansi(const std::u16string& text) { return text::toNarrow(text, text::CodePage::Ansi); }

// Takes ownership of a BSTR the library returned, copies its text out, and lets Bstr free it at
// the end of the scope.
std::u16string taken(BSTR owned) {
  const Bstr b = Bstr::attach(owned);
  return std::u16string(b.view());
}

class LibraryQuery final : public Query {
 public:
  explicit LibraryQuery(std::unique_ptr<d_ResultSet> rs) : rs_(std::move(rs)) {
    // The library's last error is the next request's to empty: taken at once.
    if (!rs_->valid) failure_ = text::toWide(rs_->GetLastError(), text::CodePage::Ansi);
  }
  // The library's valid flag is compared with zero; any nonzero value counts as valid.
  bool valid() const override { return rs_->valid != 0; }
  std::u16string failure() const override { return failure_; }
  int setParam(short slot, const VARIANT& value) override { return rs_->SetParam(slot, value); }
  int execute() override { return rs_->Execute(); }
  int next() override { return rs_->Next(); }
  Variant getData(short column) override {
    VARIANT v = rs_->GetData(column);
    return Variant::attach(v);
  }
  short columnCount() override { return rs_->GetColumnCount(); }
  short paramCount() override { return rs_->GetParamCount(); }
  std::u16string columnName(short n) override { return taken(rs_->GetColumnName(n)); }
  std::u16string columnHeader(short n) override { return taken(rs_->GetColumnHeader(n)); }
  int columnScale(short n) override { return rs_->GetColumnScale(n); }
  std::u16string paramName(short n) override { return taken(rs_->GetParamName(n)); }
  int containsId() override { return rs_->ContainsID(); }
  int close() override { return rs_->Close(); }

 private:
  std::unique_ptr<d_ResultSet> rs_;
  std::u16string failure_;
};

class LibraryDatabase final : public Database {
 public:
  explicit LibraryDatabase(std::unique_ptr<d_Database> db) : db_(std::move(db)) {}
  int open(const std::u16string* connection) override {
    // A null connect text reaches the library as nullptr, which per the interface opens the
    // connection dialog.
    if (!connection) return db_->Open(nullptr);
    const std::string text = ansi(*connection);
    return db_->Open(text.c_str());
  }
  // attach takes over the reference GetFactoryIDispatch returns without adding one, so the caller
  // gets the new reference the interface promises.
  ComPtr<IDispatch> factory() override { return ComPtr<IDispatch>::attach(db_->GetFactoryIDispatch()); }
  std::unique_ptr<Query> classQuery(const std::u16string& className,
                                    const std::u16string& queryName) override {
    const std::string c = ansi(className), q = ansi(queryName);
    // The result set is built on the raw pointer db_.get(); the database itself stays owned by
    // this object.
    return std::make_unique<LibraryQuery>(std::make_unique<d_ResultSet>(db_.get(), c.c_str(), q.c_str()));
  }
  std::unique_ptr<Query> dynamicSql(const std::u16string& statement) override {
    const std::string s = ansi(statement);
    return std::make_unique<LibraryQuery>(std::make_unique<d_ResultSet>(db_.get(), s.c_str()));
  }

 private:
  std::unique_ptr<d_Database> db_;
};

class LibraryBackend final : public Backend {
 public:
  std::unique_ptr<Database> newDatabase() override {
    return std::make_unique<LibraryDatabase>(std::make_unique<d_Database>());
  }
  std::unique_ptr<Database> wrapFactory(IDispatch* factory) override {
    void* native = nullptr;
    // A null pointer, a failed QueryInterface and a null native object all end in the same
    // E_INVALIDARG exception.
    if (!factory || FAILED(factory->QueryInterface(object::kIidNativeObject, &native)) || !native)
      throw DispatchException(0, "The object is not a Factory of KestoObject", E_INVALIDARG);
    auto db = std::make_unique<d_Database>(native);
    factory->Release();  // the reference QueryInterface added; the database holds its own
    // A native object that yields no factory is refused the same way, after the reference is
    // already released.
    if (!db->factory())
      throw DispatchException(0, "The object is not a Factory of KestoObject", E_INVALIDARG);
    return std::make_unique<LibraryDatabase>(std::move(db));
  }
};

// Function-local statics, built on first use; the mutex serialises every read and write of the
// installed backend.
std::mutex& slotMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<Backend>& slot() {
  static std::shared_ptr<Backend> installed;
  return installed;
}

}  // namespace

Backend& backend() {
  std::lock_guard lock(slotMutex());
  // Fills an empty slot with the library backend, so after setBackend(nullptr) the next call
  // brings the object library back.
  if (!slot()) slot() = std::make_shared<LibraryBackend>();
  return *slot();
}

void setBackend(std::shared_ptr<Backend> replacement) {
  std::lock_guard lock(slotMutex());
  // Replaces the installed backend; a null replacement is accepted and resolved lazily by
  // backend().
  slot() = std::move(replacement);
}

}  // namespace kesto::controls
