#pragma once

// Where a German word may break at the end of a line, by the German hyphenation patterns:
// a word that is wider than its line breaks there with a hyphen instead of between two
// arbitrary letters.
#include <QString>

#include <vector>

namespace kesto::activex {

// The soft hyphen (U+00AD): invisible unless a line breaks at it.
inline constexpr char16_t softHyphen = 0x00AD;

// Positions i (0 < i < word size) before which the word may break. Empty for a word the
// patterns do not cover (too short, characters beyond Latin-1, not only letters).
std::vector<qsizetype> hyphenationPoints(const QString& word);

// The text with a soft hyphen at every break point of every word of at least `minLetters`
// letters; everything else stays as it was.
QString withSoftHyphens(const QString& text, qsizetype minLetters = 6);

// A line of text as it is printed: the soft hyphens left out, one at its end shown as "-".
QString printedLine(const QString& line);

}  // namespace kesto::activex
