// Localized resource libraries: a shared library per module and language, next to the
// module, that hands out its table of texts.
#include <connect/Connect.h>
#include <connect/ResourceTable.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>

namespace kesto::connect {

namespace {

// What a handle points to: the library stays open for as long as the table, which lives inside it,
// is in use.
struct Loaded {
  void* library;
  const ResourceTable* table;
};

// A variable set to an empty string counts as unset, so LC_ALL and LC_MESSAGES both empty with
// LANG de_AT.UTF-8 give DEU.
std::string firstSet(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (const char* value = std::getenv(name); value && *value) return value;
  return {};
}

}  // namespace

std::string userLanguage() {
  const std::string locale = firstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
  // Cuts at the first '_', '.' or '@': de_DE.UTF-8 gives de and so DEU, while C.UTF-8 gives C,
  // which matches nothing.
  const std::string language = locale.substr(0, locale.find_first_of("_.@"));
  static constexpr struct {
    const char* code;
    const char* abbreviation;
  } known[] = {{"de", "DEU"}, {"en", "ENU"}, {"fr", "FRA"}, {"it", "ITA"},
               {"nl", "NLD"}, {"es", "ESP"}, {"pl", "PLK"}, {"cs", "CSY"}};
  for (const auto& k : known)
    if (language == k.code) return k.abbreviation;
  return {};
}

ResourceHandle GetLocalizedResources(std::string_view pattern, ModuleInstance module) {
  const std::string language = userLanguage();
  const std::size_t at = pattern.find("%s");
  if (language.empty() || at == std::string_view::npos || !module) return nullptr;
  // KestoConnectTest%s.DLL with DEU becomes KestoConnectTestDEU.DLL, loses its extension below,
  // and is looked for as libKestoConnectTestDEU.so.
  std::string name = std::string(pattern.substr(0, at)) + language + std::string(pattern.substr(at + 2));
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  Dl_info info{};
  // dladdr maps the module address to the file of the program or library that contains it, and the
  // resource library is sought in that file's folder.
  if (dladdr(module, &info) == 0 || !info.dli_fname) return nullptr;
  const std::filesystem::path file =
      std::filesystem::path(info.dli_fname).parent_path() / ("lib" + name + ".so");
  // RTLD_LOCAL keeps the library's symbols out of the global scope.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;  // no library for this language: a normal case
  const auto get = reinterpret_cast<ResourcesFunction>(dlsym(library, kKestoResourcesSymbol));
  const ResourceTable* table = get ? get() : nullptr;
  // A library without the symbol, or one that gives no table, is closed at once.
  if (!table) {
    dlclose(library);
    return nullptr;
  }
  return new Loaded{library, table};
}

// A null handle is ignored, and the library is closed only here.
void FreeLocalizedResources(ResourceHandle resources, ModuleInstance /*module*/) {
  auto* loaded = static_cast<Loaded*>(resources);
  if (!loaded) return;
  dlclose(loaded->library);
  delete loaded;
}

std::optional<std::string> LoadResourceString(ResourceHandle resources, unsigned id) {
  const auto* loaded = static_cast<const Loaded*>(resources);
  if (!loaded) return std::nullopt;
  const ResourceTable& t = *loaded->table;
  // A linear search in which the first entry with the id wins.
  for (std::size_t i = 0; i < t.stringCount; ++i)
    if (t.strings[i].id == id) return std::string(t.strings[i].text);
  return std::nullopt;
}

std::optional<std::string> LoadDialogText(ResourceHandle resources, unsigned dialog, unsigned item) {
  const auto* loaded = static_cast<const Loaded*>(resources);
  if (!loaded) return std::nullopt;
  const ResourceTable& t = *loaded->table;
  for (std::size_t i = 0; i < t.dialogTextCount; ++i)
    if (t.dialogTexts[i].dialog == dialog && t.dialogTexts[i].item == item)
      return std::string(t.dialogTexts[i].text);
  return std::nullopt;
}

}  // namespace kesto::connect
