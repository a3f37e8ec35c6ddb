#include "activex/Hyphenation.h"

#include "HyphenSnapshot.h"

#include <cstdlib>
#include <string>

namespace kesto::activex {

namespace {

// The break distances Duden allows: two letters at either end of a word and of each part
// of a compound.
constexpr int minLeft = 2, minRight = 2;

// Read once from the tables the build wrote; lookups only read them, so threads share them.
HyphenDict* german() {
  static const HyphenSnapshot dictionary(germanHyphenSnapshot());
  return dictionary.dict();
}

bool isWordLetter(QChar c) { return c.isLetter(); }

}  // namespace

std::vector<qsizetype> hyphenationPoints(const QString& word) {
  const qsizetype n = word.size();
  if (n < minLeft + minRight) return {};
  // The patterns are written in lower-case Latin-1.
  std::string latin;
  latin.reserve(static_cast<std::size_t>(n));
  for (const QChar c : word.toLower()) {
    if (!isWordLetter(c) || c.unicode() > 0xFF) return {};
    latin.push_back(static_cast<char>(c.unicode()));
  }
  std::string hyphens(latin.size() + 5, '\0');
  char** rep = nullptr;
  int* pos = nullptr;
  int* cut = nullptr;
  const int failed =
      hnj_hyphen_hyphenate3(german(), latin.data(), static_cast<int>(latin.size()), hyphens.data(), nullptr,
                            &rep, &pos, &cut, minLeft, minRight, minLeft, minRight);
  std::vector<qsizetype> out;
  if (!failed)
    for (qsizetype i = 0; i + 1 < n; ++i)
      // An odd digit after letter i allows a break behind it; a break that changes the
      // spelling around it (old German "ck" to "k-k") is not taken.
      if ((hyphens[static_cast<std::size_t>(i)] & 1) && !(rep && rep[i])) out.push_back(i + 1);
  if (rep) {
    for (qsizetype i = 0; i < n; ++i) std::free(rep[i]);
    std::free(rep);
  }
  std::free(pos);
  std::free(cut);
  return out;
}

QString withSoftHyphens(const QString& text, qsizetype minLetters) {
  QString out;
  out.reserve(text.size() + text.size() / 4);
  qsizetype i = 0;
  while (i < text.size()) {
    if (!isWordLetter(text[i])) {
      out += text[i++];
      continue;
    }
    qsizetype end = i;
    while (end < text.size() && isWordLetter(text[end])) ++end;
    const QString word = text.mid(i, end - i);
    qsizetype from = 0;
    if (word.size() >= minLetters)
      for (const qsizetype p : hyphenationPoints(word)) {
        out += word.mid(from, p - from);
        out += QChar(softHyphen);
        from = p;
      }
    out += word.mid(from);
    i = end;
  }
  return out;
}

QString printedLine(const QString& line) {
  QString out = line;
  const bool broken = out.endsWith(QChar(softHyphen));
  out.remove(QChar(softHyphen));
  if (broken) out += u'-';
  return out;
}

}  // namespace kesto::activex
