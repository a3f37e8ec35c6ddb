// libKestoObject.so: the in-process server's entry points and its class objects.
#include <kestoobject/BinaryStream.h>
#include <kestoobject/CharStream.h>
#include <kestoobject/Factory.h>
#include <kestoobject/Guids.h>
#include <kestoobject/ModuleState.h>
#include <kestoobject/Registration.h>
#include <kestoobject/Syslist.h>

#include <automation/Activation.h>
#include <automation/ComObject.h>

#include <array>

// Gives the entry points default visibility, so the dynamic linker can find them in the shared
// object by name.
#define KESTO_EXPORT __attribute__((visibility("default")))

namespace kesto::object {
namespace {

using automation::ClassRegistration;
using automation::ComObject;
using automation::ComPtr;

using Creator = IDispatch* (*)();

// Each creator hands over one reference through detach; CreateInstance queries the requested
// interface and then releases that reference, so the caller ends up holding exactly one.
IDispatch* newFactory() { return Factory::create().detach(); }
IDispatch* newSyslist() { return CSyslist::createEmpty().detach(); }
// Streams made by ProgID are local buffers: no Factory, no server stream.
IDispatch* newBinaryStream() { return CreateStreamObject(true, nullptr, 0); }
IDispatch* newCharStream() { return CreateStreamObject(false, nullptr, 0); }

// One served class: what registration writes for it, and the function that makes a new instance of
// it.
struct ServedClass {
  ClassRegistration registration;
  Creator create;
};

// Built once on first use; DllGetClassObject searches it by CLSID and registrations() copies its
// entries, so a class added here is served and registered together.
const std::array<ServedClass, 4>& servedClasses() {
  static const std::array<ServedClass, 4> classes{{
      {{kClsidFactory, std::string(Factory::kProgId), "KestoObject Factory"}, &newFactory},
      {{kClsidSyslist, "KestoObject.syslist", "KestoObject syslist"}, &newSyslist},
      {{kClsidBinaryStream, std::string(CBinaryStream::kProgId), "KestoObject BinaryStream"},
       &newBinaryStream},
      {{kClsidCharStream, std::string(CCharStream::kProgId), "KestoObject CharStream"}, &newCharStream},
  }};
  return classes;
}

class ClassObject final : public ComObject<ClassObject, IClassFactory> {
 public:
  explicit ClassObject(Creator create) : create_(create) {}

  // Exceptions are turned into HRESULTs because none may cross the COM boundary. If QueryInterface
  // fails, the Release below drops the only reference and the new object is freed.
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    try {
      IDispatch* made = create_();
      const HRESULT hr = made->QueryInterface(riid, object);
      made->Release();
      return hr;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (...) {
      return E_FAIL;
    }
  }
  // Adjusts the module lock count that DllCanUnloadNow checks, so a locked server stays loaded
  // with no objects alive.
  HRESULT LockServer(BOOL lock) override {
    if (lock)
      automation::lockModule();
    else
      automation::unlockModule();
    return S_OK;
  }

 private:
  Creator create_;
};

std::vector<ClassRegistration> registrations() {
  std::vector<ClassRegistration> out;
  for (const auto& c : servedClasses()) out.push_back(c.registration);
  return out;
}

// Any function address inside this library locates the shared object on disk; registration records
// that path.
std::filesystem::path thisLibrary() {
  return automation::modulePath(reinterpret_cast<const void*>(&newFactory));
}

// Run by the loader at load and at unload, outside any COM call.
__attribute__((constructor)) void moduleLoaded() { ModuleStart(); }
__attribute__((destructor)) void moduleUnloaded() { ModuleEnd(); }

}  // namespace
}  // namespace kesto::object

using namespace kesto::object;

extern "C" {

// A new class object is made for each request; its creating reference goes when the smart pointer
// leaves scope, leaving the one QueryInterface added.
KESTO_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const auto& c : servedClasses()) {
    if (c.registration.clsid != clsid) continue;
    auto classObject = ClassObject::create(c.create);
    return classObject->QueryInterface(riid, object);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

// Unloading is allowed only when no lock is held.
KESTO_EXPORT HRESULT DllCanUnloadNow() { return kesto::automation::moduleLockCount() == 0 ? S_OK : S_FALSE; }

KESTO_EXPORT HRESULT DllRegisterServer() { return RegisterServer(registrations(), thisLibrary()); }

KESTO_EXPORT HRESULT DllUnregisterServer() { return UnregisterServer(registrations()); }
}
