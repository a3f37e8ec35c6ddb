/*
 * One function-local static holds the free-design globals; resetting assigns a default-built
 * value.
 */
#include <vovida/freedesign/EigenbauGlobale.h>

namespace vovida {

EigenbauGlobale& eigenbauGlobale() {
  static EigenbauGlobale globale;
  return globale;
}

void eigenbauGlobaleZuruecksetzen() { eigenbauGlobale() = EigenbauGlobale{}; }

}  // namespace vovida
