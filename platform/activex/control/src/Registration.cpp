/*
 * Registers and unregisters an in-process control for self-registration. The type library goes in
 * first, then the server class, then the keys under its CLSID in the classes root that mark the
 * class as a control. Each failure is mapped to its SELFREG_E code.
 */
#include <activex/control/Registration.h>

#include <registry/Registry.h>

namespace kesto::activex {

using registry::Hive;

HRESULT registerControl(const ControlClass& control, const std::filesystem::path& library) {
  // The absolute path is stored, so the registration does not depend on the working directory of
  // the registering process.
  const std::filesystem::path path = std::filesystem::absolute(library);
  if (FAILED(automation::registerTypeLib(control.typeLib, control.typeLibName, path)))
    return SELFREG_E_TYPELIB;
  if (FAILED(automation::registerInprocServer(control.cls, path))) return SELFREG_E_CLASS;
  // A registry error among these keys returns SELFREG_E_CLASS but leaves the type library, the
  // server and any keys already written in place.
  try {
    const std::string key = "CLSID\\" + automation::formatGuid(control.cls.clsid);
    registry::setValue(Hive::ClassesRoot, key + "\\InprocServer32", "ThreadingModel",
                       std::string("Apartment"));
    registry::createKey(Hive::ClassesRoot, key + "\\Control");
    registry::createKey(Hive::ClassesRoot, key + "\\Insertable");
    registry::createKey(Hive::ClassesRoot, control.cls.progId + "\\Insertable");
    registry::setValue(Hive::ClassesRoot, key + "\\MiscStatus", "", std::string("0"));
    // The numeric status goes under subkey "1" as decimal text; the parent's default value is "0".
    registry::setValue(Hive::ClassesRoot, key + "\\MiscStatus\\1", "", std::to_string(control.miscStatus));
    registry::setValue(Hive::ClassesRoot, key + "\\ToolboxBitmap32", "",
                       path.string() + ", " + std::to_string(control.toolboxBitmap));
    registry::setValue(Hive::ClassesRoot, key + "\\TypeLib", "", automation::formatGuid(control.typeLib));
    registry::setValue(Hive::ClassesRoot, key + "\\Version", "", control.version);
  } catch (const registry::RegistryError&) {
    return SELFREG_E_CLASS;
  }
  return S_OK;
}

HRESULT unregisterControl(const ControlClass& control) {
  // Only the type library and the server class are unregistered here, in that order; a failed type
  // library step stops before the class.
  if (FAILED(automation::unregisterTypeLib(control.typeLib))) return SELFREG_E_TYPELIB;
  if (FAILED(automation::unregisterInprocServer(control.cls))) return SELFREG_E_CLASS;
  return S_OK;
}

}  // namespace kesto::activex
