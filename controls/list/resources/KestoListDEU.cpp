// libKestoListDEU.so: the list control's texts in German, loaded in a German locale.
#include <connect/ResourceTable.h>

namespace {

using kesto::connect::DialogText;
using kesto::connect::ResourceString;

constexpr ResourceString kStrings[] = {
    {1, "KestoList-Steuerelement"},
    {2, "KestoList-Eigenschaftenseite"},
    {200, "Allgemein"},
    {201, "Es ist keine Abfrage vorbereitet (ResultSet fehlt)."},
    {202, "Umwandlung in Text fehlgeschlagen"},
    {203, "Diese Spalte gibt es nicht"},
    {204, "Das dynamische SQL lässt sich nicht vorbereiten"},
};

// The property page (dialog 200).
constexpr DialogText kDialogTexts[] = {
    {200, 207, "Zeilen vor der ersten Anzeige"},
    {200, 208, "Höchstzahl Zeilen (-1 = keine Grenze)"},
    {200, 202, "Id ausblenden"},
    {200, 204, "Spaltenköpfe ausblenden"},
    {200, 203, "Auswahl ausblenden"},
    {200, 209, "Größe anpassen"},
};

}  // namespace

KESTO_RESOURCE_LIBRARY(kStrings, kDialogTexts)
