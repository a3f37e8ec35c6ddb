// The user's locale pinned for a test (LC_ALL, which wins over LC_MESSAGES and LANG), and
// a module's localized resources loaded for it; both undone at the end of the scope.
#pragma once

#include <activex/control/ControlModule.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kesto::controls::testing {

class UserLocale {
 public:
  explicit UserLocale(const char* locale) {
    if (const char* old = std::getenv("LC_ALL")) old_ = old;
    ::setenv("LC_ALL", locale, 1);
  }
  ~UserLocale() {
    if (old_)
      ::setenv("LC_ALL", old_->c_str(), 1);
    else
      ::unsetenv("LC_ALL");
  }
  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;

 private:
  std::optional<std::string> old_;
};

// The module's resources for the pinned locale, found next to this test program, as the
// module's start finds them next to its library.
class ModuleLanguage {
 public:
  ModuleLanguage(activex::ControlModule& module, const char* locale) : module_(module), locale_(locale) {
    module_.loadResources(here());
  }
  ~ModuleLanguage() { module_.freeResources(here()); }
  ModuleLanguage(const ModuleLanguage&) = delete;
  ModuleLanguage& operator=(const ModuleLanguage&) = delete;

 private:
  static const void* here() { return reinterpret_cast<const void*>(&here); }
  activex::ControlModule& module_;
  UserLocale locale_;
};

}  // namespace kesto::controls::testing
