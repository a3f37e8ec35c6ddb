// libKestoQueryDEU.so: the query-lookup control's texts in German, loaded in a German
// locale.
#include <connect/ResourceTable.h>

namespace {

using kesto::connect::DialogText;
using kesto::connect::ResourceString;

// Strings are found by number alone: queryString asks the module for the number its QueryString
// value casts to, so each number here must stay in step with that enum, and with the English texts
// in ownQueryString that these translate.
constexpr ResourceString kStrings[] = {
    {1, "KestoQuery-Steuerelement"},
    {2, "KestoQuery-Eigenschaftenseite"},
    {200, "Allgemein"},
    {201, "Für diese Klasse sind keine Abfragen festgelegt"},
    {202, "Für diese Klasse sind keine Abfragen mit einer Objekt-ID-Spalte festgelegt"},
    {203, "Diese Abfrage hat mehr als 10 Parameter – nur 10 werden angezeigt"},
    {204, "Die Eigenschaft Factory muss gesetzt sein"},
    {205, "Die Klasse „%1“ gibt es nicht"},
    {206, "Objekt suchen"},
};

// Each entry is a dialog number, an item number and the text. Item 0 is the dialog's own title,
// which the lookup asks for through itemText(0, ...). The other item numbers are the ones the
// widgets carry as "item<number>" object names.
constexpr DialogText kDialogTexts[] = {
    // The property page (dialog 200).
    {200, 261, "Klassenname"},
    {200, 262, "Abfragename"},
    {200, 263, "Titel"},
    {200, 260, "Höchstzahl Zeilen (-1 = keine Grenze)"},
    {200, 273, "Größe anpassen"},
    {200, 274, "Id ausblenden"},
    {200, 275, "Auf Eingabe warten"},
    {200, 276, "Abfrage wählbar"},
    {200, 277, "Auswahl ausblenden"},
    // The Query Lookup (dialog 271).
    {271, 0, "Objekt suchen"},
    {271, 280, "Abfrage&name"},
    {271, 236, "Abfrageparameter"},
    {271, 240, "Argument"},
    {271, 241, "Argument"},
    {271, 242, "Argument"},
    {271, 243, "Argument"},
    {271, 244, "Argument"},
    {271, 245, "Argument"},
    {271, 246, "Argument"},
    {271, 247, "Argument"},
    {271, 248, "Argument9"},
    {271, 249, "Argument10"},
    {271, 257, "&Suchen"},
    {271, 2, "Abbrechen"},
    {271, 258, "Ü&bernehmen"},
};

}  // namespace

// Makes both tables the library's resources. Nothing else ties an entry to its widget or message,
// so a renumbered item in the code needs the same change here.
KESTO_RESOURCE_LIBRARY(kStrings, kDialogTexts)
