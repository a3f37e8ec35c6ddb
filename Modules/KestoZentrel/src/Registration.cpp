// Self-registration of the server: each class's keys, its "lang" names and its component
// category, written through the component library's registry and category objects.
#include "ComClasses.h"
#include "Released.h"

#include <automation/OleString.h>
#include <kestocom/KestoCOM.h>
#include <text/CodePage.h>

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace kesto::zentrel {
namespace {

// Every string written to the registry is UTF-16, so names and paths kept as UTF-8 pass through
// this conversion first.
std::u16string wide(std::string_view utf8) { return kesto::text::utf8ToUtf16(utf8); }

// The absolute path of this library, so that a host loads exactly the registered file.
std::u16string modulePath() {
  // dladdr on the address of this very function finds the shared object that contains it; the
  // answer is empty when it cannot, and writeClassRegistration then fails with E_FAIL.
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void*>(&modulePath), &info) || !info.dli_fname) return {};
  char resolved[PATH_MAX];
  // When realpath fails, the name dladdr gave is used as it stands, even if it is relative.
  if (!realpath(info.dli_fname, resolved)) return wide(info.dli_fname);
  return wide(resolved);
}

// Splits on commas and drops empty pieces: "a,,b" gives b=0,e=1 → "a"; b=2,e=2 → nothing; b=3,e=4
// → "b"; then b=5 ends the loop. An empty string gives no names.
std::vector<std::u16string> splitNames(std::u16string_view names) {
  std::vector<std::u16string> parts;
  for (std::size_t b = 0; b <= names.size();) {
    std::size_t e = names.find(u',', b);
    if (e == std::u16string_view::npos) e = names.size();
    if (e > b) parts.emplace_back(names.substr(b, e - b));
    b = e + 1;
  }
  return parts;
}

// Runs the steps in order and answers the first failure; no step runs after one fails.
class Steps {
 public:
  // A failure already held is never overwritten, so result() is the earliest failing HRESULT of
  // the chain; returning *this lets results be chained as step(a)(b)(c).
  Steps& operator()(HRESULT hr) {
    if (SUCCEEDED(result_) && FAILED(hr)) result_ = hr;
    return *this;
  }
  bool ok() const { return SUCCEEDED(result_); }
  HRESULT result() const { return result_; }

 private:
  HRESULT result_ = S_OK;
};

// Writes `value` as the default (unnamed) value of subkey `key` and closes it, leaving the editor
// back on the parent key; when CreateKey fails, nothing else is called.
HRESULT setDefault(IRegistryEditor* editor, const char16_t* key, const std::u16string& value) {
  Steps step;
  step(editor->CreateKey(key, 1));
  if (step.ok()) step(editor->SetValue(u"", value.c_str()))(editor->CloseKey());
  return step.result();
}

// With `add`, writes CLSID\{clsid} with its subkeys, the class's names under Moniker\lang and
// progId\CLSID. Each CreateKey is paired with a CloseKey, so every block ends back at the root it
// began from.
HRESULT writeClassRegistration(const ClassEntry& entry, bool add) {
  Released<IRegistryEditor> editor;
  Steps step;
  step(COM_CreateInstance(CLSID_RegistryEditor, nullptr, IRegistryEditor::iid,
                          reinterpret_cast<void**>(&editor.p)));
  if (!step.ok()) return step.result();
  const std::u16string clsid = wide(kesto::automation::formatGuid(*entry.clsid));
  const std::u16string progId = entry.progId;
  const std::u16string text = u"Kesto Zentrel";
  step(editor.p->OpenRoot(1, u""));
  if (add) {
    const std::u16string module = modulePath();
    if (module.empty()) return E_FAIL;
    step(editor.p->CreateKey(u"CLSID", 1))(editor.p->CreateKey(clsid.c_str(), 1));
    if (step.ok()) {
      step(editor.p->SetValue(u"", progId.c_str()))(setDefault(editor.p, u"InprocServer32", module))(
          setDefault(editor.p, u"ProgID", progId))(setDefault(editor.p, u"DisplayName", text))(
          setDefault(editor.p, u"Description", text))(editor.p->CloseKey())(editor.p->CloseKey());
    }
    // Each name becomes a value under Moniker\lang whose data is the class's CLSID text.
    step(editor.p->CreateKey(u"Moniker", 1))(editor.p->CreateKey(u"lang", 1));
    for (const auto& name : splitNames(entry.monikerNames))
      step(editor.p->SetValue(name.c_str(), clsid.c_str()));
    step(editor.p->CloseKey())(editor.p->CloseKey());
    step(editor.p->CreateKey(progId.c_str(), 1));
    step(setDefault(editor.p, u"CLSID", clsid))(editor.p->CloseKey());
    return step.result();
  }
  if (SUCCEEDED(editor.p->OpenKey(u"CLSID"))) {
    step(editor.p->DeleteKeyTree(clsid.c_str()))(editor.p->CloseKey());
  }
  // The OpenKey calls above are never closed, which is why OpenRoot is called again before the
  // ProgID tree is deleted.
  if (SUCCEEDED(editor.p->OpenKey(u"Moniker")) && SUCCEEDED(editor.p->OpenKey(u"lang"))) {
    // A name that another class has taken over stays with that class.
    for (const auto& name : splitNames(entry.monikerNames)) {
      BSTR data = nullptr;
      // A value is deleted only when QueryValue answers exactly S_OK and its data equals this
      // class's CLSID; the string is freed on every pass, null included.
      if (editor.p->QueryValue(name.c_str(), &data) == S_OK && std::u16string_view(data) == clsid)
        step(editor.p->DeleteValue(name.c_str()));
      SysFreeString(data);
    }
  }
  step(editor.p->OpenRoot(1, u""))(editor.p->DeleteKeyTree(progId.c_str()));
  return step.result();
}

// The registrar is created on the first class that lists categories and is then reused through
// `registrar` by the later ones; a null or empty null-terminated list returns S_OK without
// creating it.
HRESULT registerCategories(const ClassEntry& entry, bool add, Released<ICategoryRegistrar>& registrar) {
  if (!entry.categories || !entry.categories[0]) return S_OK;
  if (!registrar.p) {
    const HRESULT hr = COM_CreateInstance(CLSID_CategoryRegistrar, nullptr, ICategoryRegistrar::iid,
                                          reinterpret_cast<void**>(&registrar.p));
    if (FAILED(hr)) return hr;
  }
  Steps step;
  for (const GUID* const* c = entry.categories; *c; ++c)
    step(add ? registrar.p->RegisterCategory(**c, *entry.clsid)
             : registrar.p->UnregisterCategory(**c, *entry.clsid));
  return step.result();
}

// Every class and category is tried; the first failure is the answer.
HRESULT registerServer(bool add) {
  // The object map ends at an entry whose clsid is null. Each class has both its keys and its
  // categories written, even when an earlier one failed, and any exception becomes E_UNEXPECTED.
  try {
    Steps step;
    Released<ICategoryRegistrar> registrar;
    for (const ClassEntry* entry = objectMap(); entry->clsid; ++entry) {
      const HRESULT written = writeClassRegistration(*entry, add);
      const HRESULT categories = registerCategories(*entry, add, registrar);
      step(written)(categories);
    }
    return step.result();
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace
}  // namespace kesto::zentrel

ZENTREL_COM_API HRESULT DllRegisterServer() { return kesto::zentrel::registerServer(true); }
ZENTREL_COM_API HRESULT DllUnregisterServer() { return kesto::zentrel::registerServer(false); }
