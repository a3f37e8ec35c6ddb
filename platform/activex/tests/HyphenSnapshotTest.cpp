/*
 * Checks HyphenSnapshot, which rebuilds a libhyphen dictionary from the bytes that
 * writeHyphenSnapshot makes of a loaded one. Dictionaries loaded by the library, from the German
 * pattern file or from a small pattern text, are the reference. Each word is hyphenated by both,
 * and every output of hnj_hyphen_hyphenate3 is compared. Writing and reading must round-trip byte
 * for byte, and damaged or truncated bytes must be refused with a German error message.
 */
#include "HyphenSnapshot.h"

#include <gtest/gtest.h>

#include <hyphen.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <QString>
#include <QStringDecoder>

#include <GermanWords.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kesto::activex;

namespace {

using LoadedDict = std::unique_ptr<HyphenDict, void (*)(HyphenDict*)>;

// Takes ownership of a dictionary from the library's loader and frees it with hnj_hyphen_free. A
// null result throws, so callers never hold an empty one.
LoadedDict loaded(HyphenDict* dict) {
  if (!dict) throw std::runtime_error("the library cannot load the patterns");
  return {dict, hnj_hyphen_free};
}

LoadedDict loadFile(const char* path) {
#if defined(__SANITIZE_ADDRESS__)
  // The library's loader loses a few hundred bytes of the patterns once.
  const __lsan::ScopedDisabler lostOnLoad;
#endif
  return loaded(hnj_hyphen_load(path));
}

// fmemopen lets the library's file loader read the pattern text from memory in read-only mode. The
// FILE is closed when the function returns, after loading has finished.
LoadedDict loadText(const std::string& patterns) {
#if defined(__SANITIZE_ADDRESS__)
  const __lsan::ScopedDisabler lostOnLoad;
#endif
  std::unique_ptr<FILE, int (*)(FILE*)> file(
      fmemopen(const_cast<char*>(patterns.data()), patterns.size(), "r"), std::fclose);
  if (!file) throw std::runtime_error("fmemopen failed");
  return loaded(hnj_hyphen_load_file(file.get()));
}

// Everything the library tells about one word.
struct Breaks {
  int failed = 0;
  std::string hyphens;
  std::vector<std::string> rep;
  std::vector<int> pos, cut;
  bool operator==(const Breaks&) const = default;
};

// Runs hnj_hyphen_hyphenate3 with all four hyphen minimums at 2 and collects its result. The
// hyphen buffer has five bytes beyond the word, and only the first word.size() are kept. rep, pos
// and cut stay null unless the library allocates them. When it does, each holds one entry per
// letter, and the arrays and each rep string are freed here.
Breaks hyphenate(HyphenDict* dict, const std::string& word) {
  Breaks b;
  std::string hyphens(word.size() + 5, '\0');
  char** rep = nullptr;
  int* pos = nullptr;
  int* cut = nullptr;
  b.failed = hnj_hyphen_hyphenate3(dict, word.c_str(), static_cast<int>(word.size()), hyphens.data(), nullptr,
                                   &rep, &pos, &cut, 2, 2, 2, 2);
  b.hyphens = hyphens.substr(0, word.size());
  for (std::size_t i = 0; rep && i < word.size(); ++i) {
    b.rep.push_back(rep[i] ? rep[i] : "");
    b.pos.push_back(pos[i]);
    b.cut.push_back(cut[i]);
    std::free(rep[i]);
  }
  std::free(rep);
  std::free(pos);
  std::free(cut);
  return b;
}

// The patterns are Latin-1, lower case.
bool toPatternCase(const QString& word, std::string& out) {
  out.clear();
  for (const QChar c : word.toLower()) {
    if (c.unicode() > 0xFF) return false;
    out.push_back(static_cast<char>(c.unicode()));
  }
  return !out.empty();
}

// Every 50th word of the German word list, and compounds with "ß", umlauts, hyphens and
// apostrophes.
std::vector<std::string> germanWords() {
  std::vector<std::string> words;
  std::string latin;
  for (const char* w : {"Straßenbahnhaltestelle", "Größenverhältnisse", "Fußballweltmeisterschaft",
                        "Schifffahrt", "Donaudampfschifffahrtsgesellschaftskapitän", "Wärmedämmverbundsystem",
                        "Außenwandfarbe", "Rückenschmerzen", "Bäckerei", "Zucker", "Mehrzweck-Halle",
                        "Rock'n'Roll", "Kesto", "Öl", "Übermaßverbot", "Maßkrugstemmen"})
    if (toPatternCase(QString::fromUtf8(w), latin)) words.push_back(latin);
  const std::vector<std::string>& list = kesto::test::germanWords();
  for (std::size_t n = 0; n < list.size(); n += 50)
    if (toPatternCase(QString::fromStdString(list[n]), latin)) words.push_back(latin);
  return words;
}

// A small pattern set with all a snapshot holds: hyphen limits, a replacement, forbidden
// breaks and a second level.
const std::string smallPatterns =
    "ISO8859-1\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 3\nCOMPOUNDLEFTHYPHENMIN 2\nNOHYPHEN -,'\n"
    "1ba\nab1c\nc1k/k=k,1,2\n.ge1\n1-1\nNEXTLEVEL\n1na\nn1d\n";

}  // namespace

// First, the snapshot built into the program must equal a snapshot written now from the installed
// pattern file. Then, for over 5000 words, both dictionaries must give equal Breaks. At most ten
// differing words are reported, but all of them are counted.
TEST(HyphenSnapshot, BreaksGermanWordsLikeTheLoadedPatterns) {
  const LoadedDict fresh = loadFile(KESTO_HYPHEN_DE);
  // The build's tables are those of the patterns installed now.
  ASSERT_EQ(writeHyphenSnapshot(*fresh), germanHyphenSnapshot());
  const HyphenSnapshot snapshot(germanHyphenSnapshot());
  const std::vector<std::string> words = germanWords();
  ASSERT_GT(words.size(), 5000u);
  int differing = 0;
  for (const std::string& word : words) {
    const Breaks expected = hyphenate(fresh.get(), word);
    if (hyphenate(snapshot.dict(), word) != expected && ++differing <= 10)
      ADD_FAILURE() << "breaks differ in " << QString::fromLatin1(word).toStdString();
  }
  EXPECT_EQ(differing, 0);
}

// The small patterns hold a NEXTLEVEL, so the loaded dictionary has a second level. Reading the
// bytes and writing them again must give the same bytes. zucker must hit the c1k/k=k,1,2
// replacement, so rep is filled.
TEST(HyphenSnapshot, ReadsBackAllItWrote) {
  const LoadedDict fresh = loadText(smallPatterns);
  ASSERT_NE(fresh->nextlevel, nullptr);
  const std::string bytes = writeHyphenSnapshot(*fresh);
  const HyphenSnapshot snapshot(bytes);
  EXPECT_EQ(writeHyphenSnapshot(*snapshot.dict()), bytes);
  for (const char* word : {"abcabc", "zucker", "genade", "ab-cabc", "banana"})
    EXPECT_EQ(hyphenate(snapshot.dict(), word), hyphenate(fresh.get(), word)) << word;
  EXPECT_FALSE(hyphenate(snapshot.dict(), "zucker").rep.empty());
}

// refused is true only for a runtime_error whose message starts with the German text, so no
// exception or another message counts as false. The test tries each proper prefix, one extra byte
// and a changed first byte.
TEST(HyphenSnapshot, RefusesDamagedBytes) {
  const LoadedDict fresh = loadText(smallPatterns);
  const std::string bytes = writeHyphenSnapshot(*fresh);
  const auto refused = [](const std::string& damaged) {
    try {
      const HyphenSnapshot snapshot(damaged);
    } catch (const std::runtime_error& e) {
      return std::string(e.what()).starts_with("Die Silbentrennungsdaten sind beschädigt");
    }
    return false;
  };
  for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_TRUE(refused(bytes.substr(0, n))) << "cut at " << n;
  EXPECT_TRUE(refused(bytes + '\0'));
  EXPECT_TRUE(refused("X" + bytes.substr(1)));
  // A transition or fallback to a state that does not exist.
  fresh->states[1].fallback_state = fresh->num_states;
  EXPECT_TRUE(refused(writeHyphenSnapshot(*fresh)));
  fresh->states[1].fallback_state = 0;
  fresh->states[0].trans[0].new_state = fresh->num_states;
  EXPECT_TRUE(refused(writeHyphenSnapshot(*fresh)));
  // A state number the format cannot hold is refused when written.
  fresh->states[0].trans[0].new_state = -2;
  EXPECT_THROW(writeHyphenSnapshot(*fresh), std::runtime_error);
}
