/*
 * Holds the list control's module, built once on first use, with its class and library
 * identifiers, names, status bits and a creator that makes a CKestoListCtrl and returns it as
 * IUnknown.
 */
#include <controls/list/KestoList.h>
#include <controls/list/ListModule.h>

namespace kesto::controls {

activex::ControlModule& kestoListModule() {
  static activex::ControlModule module(
      {{kClsidKestoList, kKestoListProgId, ownListString(ListString::Control)},
       kLibidKestoList,
       "KestoList ActiveX Control module",
       "1.0",
       kKestoListMiscStatus,
       1},
      "KestoList%s.DLL", [] {
        auto control = CKestoListCtrl::create();
        return automation::ComPtr<IUnknown>(static_cast<IDispatch*>(control.get()));
      });
  return module;
}

}  // namespace kesto::controls
