/*
 * Seeds the parameter rows of both demo companies into FRX.ParAnwPar under the groups "PLAKAT" and
 * "EURO". These are fixed poster settings, rows for each font slot and the currency settings.
 * Every row goes through add, which maps a Param onto the table's five columns. The folder
 * parameters are built from the seed options' demo folder, so they point at the folders
 * writeDemoFiles fills. Both companies get the same keys and differ only in the values chosen by
 * the main flag.
 */
#include <cstdio>
#include <string>

#include "FontSlots.h"
#include "SeedWriter.h"
#include "SlipFiles.h"

namespace kesto::server::demo {

namespace {

// value and description are strings so that computed folder paths and joined font descriptions
// fit; key stays a pointer and must outlive the add call it is passed to.
struct Param {
  const char* key;
  std::string value;  // display text
  std::string description;
};

// Windows paths in parameters use "@" for "\": "/opt/x" is stored as "@opt@x".
std::string atPath(std::string path) {
  // Every slash is replaced, a leading one too, so an absolute path starts with "@".
  for (char& c : path)
    if (c == '/') c = '@';
  return path;
}

// Writes one row; firma and group are the same for a whole batch of calls, only the Param changes.
void add(SeedWriter& w, const std::string& firma, const char* group, const Param& p) {
  w.add("FRX.ParAnwPar", {{"Firma", t(firma)},
                          {"Gruppe", t(group)},
                          {"Schluessel", t(p.key)},
                          {"Parameter", t(p.value)},
                          {"Beschreibung", t(p.description)}});
}

// main selects the first company's values for STYLE, FLIESEN, ENDDAT and WWSHW; all other values
// are the same for both companies.
void seedCompany(SeedWriter& w, const std::string& firma, bool main) {
  // The same "bilder" folder that writeDemoFiles hands to writeSlipFiles for the logo and template
  // files.
  const std::string pictures = atPath(w.options().demoFolder + "/bilder");
  const Param plakat[] = {
      {"GRUNDPREIS", "1", "Grundpreisauszeichnung 0/1"},
      {"DOPPEL", "1", "Doppelte Preisauszeichnung 0/1"},
      {"WKZ", "öS@X", "Währungskennzeichen HW@NW"},
      {"FONT_HW", "Kipp", "Preisschrift Hauptwährung"},
      {"FONT_NW", "Helvetica", "Preisschrift Nebenwährung"},
      {"FONT_PKZHW", "Kipp", "Preisschrift Währungszeichen"},
      {"FONT_PER", "Helvetica", "Schrift Personalschild"},
      {"FONT_INFO", "Arial", "Schrift Information"},
      {"FIRMENLOGO", pictures, "Ordner Firmenlogo"},
      {"STYLE", main ? "neu" : "alt", "Layoutstil neu/alt"},
      {"MENUE", "E@E@E@E@E@E@E@E@E@E@E@E", "Menüschalter (A = gesperrt)"},
      {"PRTPLA4N", "Standard", "Drucker Plakat A4 normal"},
      {"PRTPLA3N", "Standard", "Drucker Plakat A3 normal"},
      {"PRTPLA4F", "Standard", "Drucker Plakat A4 farbig"},
      {"PRTPLA3F", "Standard", "Drucker Plakat A3 farbig"},
      {"PRTREGAL", "Standard", "Drucker Regalschild"},
      {"PRTPERSON", "Standard", "Drucker Personalschild"},
      {"PRTFLSCH", "Standard", "Drucker Fliesenschild"},
      {"PRTFLBESCH", "Standard", "Drucker Fliesenbeschriftung"},
      {"PRTGARTENS", "Standard", "Drucker Freigeländeschild"},
      {"PLAKAT-H", "10", "Abstand unten mm"},
      {"RBESCH-BH", "170@50", "Regalschild B@H"},
      {"PSCHILD-BH", "92@33", "Personalschild B@H"},
      {"FRSCH-BH", "170@62", "Freigeländeschild B@H"},
      {"FBESCH-BH", "100@70", "Fliesenbeschriftung B@H"},
      {"FSCHILD-BH", "170@240@170@120", "Fliesenschild groß@klein"},
      {"FSCHILD-B1", "20@30@20@25@", "Spalten Hauptartikel %"},
      {"FSCHILD-B2", "12@26@12@12@6@12@12@", "Spalten Zusatzartikel %"},
      {"FSCHILD-B3", "1", "Spaltenabstand %"},
      {"F-LOGO-QZM", "0,3", "Logo Höhe/Breite"},
      {"AUSFOLGE", atPath(w.options().demoFolder + "/" + kSlipPictureFolder), "Bilder Ausfolgeschein"},
      {"FLIESEN", main ? "A" : "", "Fliesendaten automatisch (A)"},
      {"RTF", atPath(w.options().demoFolder + "/" + kFreeDesignFolder), "Ablage Eigenbau"},
  };
  for (const auto& p : plakat) add(w, firma, "PLAKAT", p);

  // Keys are numbered from 1 in the order fontSlots returns the slots, so the first slot gets
  // "FONT001".
  int slot = 0;
  for (const auto& f : fontSlots()) {
    char key[16];
    // %03d pads to three digits; the 16-byte buffer still holds the key if the number needs more
    // digits.
    std::snprintf(key, sizeof key, "FONT%03d", ++slot);
    // The description puts the kind letter and a space before the slot text, e.g. kind 'P' and
    // text "Preis" give "P Preis".
    add(w, firma, "PLAKAT", {key, f.value, std::string(1, f.kind) + " " + f.text});
    // Only slots with extras get the second row "FONTnnn_PZ"; pz lives to the end of this block,
    // so its c_str stays valid through add.
    if (f.extras) {
      const std::string pz = std::string(key) + "_PZ";
      add(w, firma, "PLAKAT", {pz.c_str(), f.extras, "Preiszusätze"});
    }
  }

  const Param euro[] = {
      {"ENDDAT", main ? "1301231" : "1011231", "Ende Doppelauszeichnung"},
      {"ETHW", "EUR", "Währung Haupt"},
      {"ETNW", "ATS", "Währung Neben"},
      {"KASSAHW", "EUR", "Kassenwährung"},
      {"WWSHW", main ? "EUR" : "ATS", "Warenwirtschaftswährung"},
      {"EURFWC", "ATS", "Fremdwährung"},
      {"EURFAKT", "13.7603", "Umrechnungsfaktor"},
  };
  for (const auto& p : euro) add(w, firma, "EURO", p);
}

}  // namespace

// Company "1" is seeded with the main values first, then company "2" with the other set.
void seedParameters(SeedWriter& w) {
  seedCompany(w, "1", true);
  seedCompany(w, "2", false);
}

}  // namespace kesto::server::demo
