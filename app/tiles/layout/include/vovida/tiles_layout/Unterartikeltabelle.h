// The sub-article table of a tile sale sign: a white framed field below the main-article
// rows with a header and eleven rows (line text, alias, unit, price, currency, number,
// contents), notes above the rows, and each row's packaging figures in the strip right
// of the sign. When the rows up to the last filled one do not fit above the table's lower
// edge at their fonts' sizes, they are set smaller until they do; only rows that would
// need to be set smaller than can be read are left off.
#pragma once

#include <vovida/tiles_layout/FliesenschildMasse.h>

#include <QStringList>

namespace vovida {

struct Fliesendaten;
struct Fliesenschilddaten;

// Top of the table, of the header and of row i (1..11) on a sign of these measures.
Length TabellenOben(const Fliesenmasse& m);
Length TabellenZeile(const Fliesenmasse& m, int i);
// The table's lower edge, a gap above the sign's.
Length TabellenUnten(const Fliesenmasse& m);

// Draws the table; returns the numbers of the filled rows that did not fit and were left
// off. A sign too short for the header draws no table at all.
QStringList UnterartikeltabelleZeichnen(const Fliesenmasse& m, const Fliesendaten& d,
                                        const Fliesenschilddaten& u, kesto::activex::VSPrinter& vp);

}  // namespace vovida
