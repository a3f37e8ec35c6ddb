#include "GermanText.h"

#include <cstdlib>

namespace kesto::test {

namespace {

// A generated test repeats the same cases on every run, a bounded number of them, so that CI
// keeps to its time; RC_PARAMS set outside (another seed, more cases) wins.
[[maybe_unused]] const bool kFesterLauf = [] {
  ::setenv("RC_PARAMS", "seed=4812 max_success=4", 0);
  return true;
}();

std::vector<std::string> withSharpS() {
  std::vector<std::string> out;
  for (const std::string& w : germanWords())
    if (w.find("ß") != std::string::npos) out.push_back(w);
  return out;
}

// The second part of a compound starts small: "Fliesen" + "Kleber" = "Fliesenkleber".
std::string small(std::string word) {
  if (word.empty()) return word;
  const auto c = static_cast<unsigned char>(word[0]);
  if (c < 0x80) {
    word[0] = static_cast<char>(std::tolower(c));
  } else if (c == 0xC3 && word.size() > 1) {
    const auto d = static_cast<unsigned char>(word[1]);
    if (d == 0x84 || d == 0x96 || d == 0x9C) word[1] = static_cast<char>(d + 0x20);  // Ä Ö Ü
  }
  return word;
}

// By index: elementOf would copy the whole list into every generator it makes.
rc::Gen<std::string> drawnFrom(const std::vector<std::string>& words) {
  return rc::gen::map(rc::gen::inRange<std::size_t>(0, words.size()),
                      [&words](std::size_t i) { return words[i]; });
}

rc::Gen<std::string> listed() { return drawnFrom(germanWords()); }

rc::Gen<std::string> compound() {
  return rc::gen::exec([] {
    std::string word = *listed();
    const int parts = *rc::gen::inRange(2, 4);
    for (int i = 1; i < parts; ++i) word += small(*listed());
    return word;
  });
}

rc::Gen<std::string> number() {
  return rc::gen::exec([] {
    std::string n = std::to_string(*rc::gen::inRange(0, 100000));
    if (*rc::gen::arbitrary<bool>()) n += "," + std::to_string(*rc::gen::inRange(0, 100));
    return n;
  });
}

rc::Gen<std::string> partNumber() {
  return rc::gen::oneOf(
      rc::gen::map(rc::gen::inRange(100000, 1000000), [](int n) { return std::to_string(n); }),
      rc::gen::element<std::string>("CEM-II/A", "DN-110", "T123-456", "1000510", "4006381333931"));
}

rc::Gen<std::string> price() {
  return rc::gen::map(rc::gen::inRange(1, 1000000), [](int cent) {
    return std::to_string(cent / 100) + "," + (cent % 100 < 10 ? "0" : "") + std::to_string(cent % 100) +
           " €";
  });
}

rc::Gen<std::string> sharpS() {
  static const std::vector<std::string> words = withSharpS();
  return drawnFrom(words);
}

}  // namespace

std::size_t characters(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Full size from the first case on: the word list's whole range and texts of every length,
// not the small ones a generator starts with.
constexpr int kVolleGroesse = rc::kNominalSize;

rc::Gen<std::string> germanWord() {
  return rc::gen::resize(
      kVolleGroesse,
      rc::gen::weightedOneOf<std::string>(
          {{12, listed()}, {3, compound()}, {1, sharpS()}, {1, number()}, {1, partNumber()}, {1, price()}}));
}

rc::Gen<std::string> germanText(std::size_t maxChars) {
  return rc::gen::resize(kVolleGroesse, rc::gen::exec([maxChars] {
                           const std::size_t target = *rc::gen::inRange<std::size_t>(0, maxChars + 1);
                           std::string text;
                           while (true) {
                             std::string word = *germanWord();
                             switch (*rc::gen::inRange(0, 12)) {
                               case 0:
                                 word = "„" + word + "“";
                                 break;
                               case 1:
                                 word = "– " + word;
                                 break;
                               default:
                                 break;
                             }
                             const std::string next = text.empty() ? word : text + " " + word;
                             if (characters(next) > target) break;
                             text = next;
                           }
                           return text;
                         }));
}

}  // namespace kesto::test
