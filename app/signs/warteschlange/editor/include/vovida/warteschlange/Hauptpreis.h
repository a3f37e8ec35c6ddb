// The prices a queue editor keeps from a price typed or stored in the main currency.
#pragma once

#include <vovida/schildsatz/Schildtexte.h>

namespace vovida {

// Sets both prices of the texts from a price of the main currency (WWSHW): that price
// formatted, and the other through the conversion factor, rounded to cents. A price that
// is no number (a percentage among them) is kept as given with the other empty, as is the
// other without a usable factor.
void HauptpreisSetzen(Schildtexte& texte, const QString& preis, const Waehrungen& w);

}  // namespace vovida
