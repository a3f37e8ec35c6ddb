// German texts of real length for generated tests: words of the system's German word list
// (/usr/share/dict/ngerman, Debian package wngerman), compounds of them, words with "ß",
// quotes „…“, dashes "–", prices with "€", plain numbers and part numbers. Texts are UTF-8.
//
//   RC_GTEST_PROP(Sign, EveryWordShows, ()) { const std::string bez = *kesto::test::germanText(120); ... }
#pragma once

#include "GermanWords.h"

#include <rapidcheck.h>

#include <cstddef>
#include <string>

namespace kesto::test {

// One word as people type it on a sign: mostly a listed word, else a compound of two or
// three, a number ("42,5"), a part number ("100050", "CEM-II/A"), a price ("12,50 €").
rc::Gen<std::string> germanWord();

// Words joined by blanks, some in „…“ or joined by " – ", of any length up to maxChars
// characters (not bytes); a word is never cut. May be empty.
rc::Gen<std::string> germanText(std::size_t maxChars);

// Characters of a UTF-8 text.
std::size_t characters(const std::string& text);

}  // namespace kesto::test
