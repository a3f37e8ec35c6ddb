/*
 * Implements a module's single control class. A request for the class's own identifier builds a
 * fresh class factory from the stored creator, and serveClassObject answers the shared library's
 * class-object request with it. start and end bracket the module's life by loading and freeing the
 * localized resource handle kept in resources_. string and dialogText read through that handle,
 * and when it lacks an entry they fall back to the caller's own text.
 */
#include <activex/control/ClassFactory.h>
#include <activex/control/Control.h>
#include <activex/control/ControlModule.h>

#include <connect/Connect.h>

namespace kesto::activex {

using automation::ComPtr;

ControlModule::ControlModule(ControlClass cls, std::string resourcePattern, Creator create)
    : class_(std::move(cls)), pattern_(std::move(resourcePattern)), create_(std::move(create)) {}

ComPtr<IClassFactory> ControlModule::classObject(REFCLSID clsid) const {
  // Any other identifier gets no factory, which serveClassObject reports as
  // CLASS_E_CLASSNOTAVAILABLE.
  if (clsid != class_.cls.clsid) return nullptr;
  auto made = ClassFactory::create(create_);
  return ComPtr<IClassFactory>(made.get());
}

DWORD ControlModule::registerInProcess() const {
  return automation::registerClassObject(class_.cls.clsid, classObject(class_.cls.clsid));
}

void ControlModule::start(const void* module) {
  useQtMessageBoxesInQtApplications();
  loadResources(module);
}

void ControlModule::end(const void* module) { freeResources(module); }

void ControlModule::loadResources(const void* module) {
  // Freeing first lets loadResources run again without keeping the earlier library.
  freeResources(module);
  resources_ = connect::GetLocalizedResources(pattern_, module);
}

void ControlModule::freeResources(const void* module) {
  connect::FreeLocalizedResources(resources_, module);
  resources_ = nullptr;
}

std::string ControlModule::string(unsigned id, std::string_view own) const {
  // An id missing from the localized library gives back the module's own text.
  return connect::LoadResourceString(resources_, id).value_or(std::string(own));
}

std::string ControlModule::dialogText(unsigned dialog, unsigned item, std::string_view own) const {
  return connect::LoadDialogText(resources_, dialog, item).value_or(std::string(own));
}

HRESULT serveClassObject(const ControlModule& module, REFCLSID clsid, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const auto factory = module.classObject(clsid);
  if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
  return factory->QueryInterface(riid, object);
}

}  // namespace kesto::activex
