// libKestoConnectTestDEU.so: a resource library for the tests of the lookup.
#include <connect/ResourceTable.h>

namespace {

constexpr kesto::connect::ResourceString kStrings[] = {{1, "Eins"}, {201, "Zweihunderteins"}};
constexpr kesto::connect::DialogText kDialogTexts[] = {{271, 0, "Titel"}, {271, 257, "&Suchen"}};

}  // namespace

KESTO_RESOURCE_LIBRARY(kStrings, kDialogTexts)
