// Routines made up from a fixed seed: labels with formal lists, commands with the common
// functions, globals, indirection, extrinsic calls, dot blocks and comments, in the mix of
// an application's code. The same seed gives the same routines on every build, so the
// benchmark and the colouring digest read the same corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::zentrel::testing {

class RoutineGenerator {
 public:
  // Seeds the xorshift state from the seed by an odd multiplier and an offset, so seed 0 starts at
  // 1 rather than at zero, where the xorshift would stay at zero forever.
  explicit RoutineGenerator(std::uint64_t seed) : state_(seed * 2654435761u + 1) {}

  // A routine of about `lines` lines, headed by its name.
  std::vector<std::u16string> routine(int lines) {
    std::vector<std::u16string> out;
    out.push_back(join({name(kLabels), u" ; ", words(3)}));
    // The current dot-block depth, held between 0 and 3; each level prefixes ". " after the
    // leading blank, so depth 2 gives " . . ".
    int dots = 0;
    while (static_cast<int>(out.size()) < lines) {
      // About one line in twelve is a new label, which ends every open dot block.
      if (below(12) == 0) {
        out.push_back(label());
        dots = 0;
        continue;
      }
      std::u16string line = u" ";
      for (int d = 0; d < dots; ++d) line += u". ";
      // About one in six of the rest is a comment at the current depth.
      if (below(6) == 0) {
        out.push_back(join({line, u"; ", words(1 + static_cast<int>(below(6)))}));
        continue;
      }
      line += commands();
      // A DO without arguments opens a dot block on the next line.
      if (dots < 3 && below(10) == 0) {
        line += u" D";
        ++dots;
      } else if (dots > 0 && below(4) == 0) {
        --dots;
      }
      out.push_back(line);
    }
    out.push_back(u" Q");
    return out;
  }

 private:
  // The tables hold ASCII only, since ascii() widens each char on its own.
  static constexpr const char* kLocals[] = {"X",   "Y",   "I",   "J",   "N",     "ART", "PREIS", "MENGE",
                                            "TXT", "REC", "%ZT", "POS", "ZEILE", "OK",  "ERR",   "K1"};
  static constexpr const char* kGlobals[] = {"ART", "PREIS", "LAGER", "KUNDE", "%ZLOG", "TMP", "IDX"};
  static constexpr const char* kLabels[] = {"START", "INIT",  "LESEN", "SCHREIB", "PRUEF", "DRUCK",
                                            "ENDE",  "ZEILE", "SUCHE", "LISTE",   "FEHL",  "ETIKETT"};
  static constexpr const char* kWords[] = {"Preis", "Artikel", "Etikett", "Regal", "Menge", "Summe",
                                           "Kunde", "Lager",   "pruefen", "lesen", "neu",   "alt"};

  template <std::size_t N>
  const char* pick(const char* const (&from)[N]) {
    return from[below(N)];
  }
  // Xorshift64 with shifts 13, 7 and 17; any nonzero state stays nonzero.
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Modulo reduction; n is a nonzero constant or table size at every call.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

  template <std::size_t N>
  std::u16string name(const char* const (&from)[N]) {
    return ascii(pick(from));
  }
  static std::u16string ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }
  // Braces evaluate their items in order, so the draws of a line come left to right.
  static std::u16string join(std::initializer_list<std::u16string> parts) {
    std::u16string out;
    for (const auto& part : parts) out += part;
    return out;
  }
  // 0 to 999, in decimal.
  std::u16string number() { return ascii(std::to_string(below(1000))); }
  std::u16string words(int n) {
    std::u16string out;
    for (int i = 0; i < n; ++i) {
      if (i) out += u' ';
      out += name(kWords);
    }
    return out;
  }
  // One string in three holds doubled quotes, as in "Preis""x""", which M reads as one string with
  // embedded quotes.
  std::u16string string() {
    const std::u16string word = name(kWords);
    return join({u"\"", word, below(3) == 0 ? u"\"\"x\"\"" : u"", u"\""});
  }

  // For example LESEN417(X,ART) ; Regal neu; the formal list comes half the time and its two names
  // may be the same.
  std::u16string label() {
    std::u16string out = join({name(kLabels), number()});
    if (below(2)) out += join({u"(", name(kLocals), u",", name(kLocals), u")"});
    return join({out, u" ; ", words(2)});
  }
  std::u16string local() {
    std::u16string out = name(kLocals);
    if (below(3) == 0) out += join({u"(", atom(), u")"});
    return out;
  }
  std::u16string global() {
    std::u16string out = join({u"^", name(kGlobals), u"(", atom()});
    if (below(2)) out += join({u",", atom()});
    return out + u")";
  }
  // Number and string a quarter each, an unsubscripted local name half the time.
  std::u16string atom() {
    switch (below(4)) {
      case 0:
        return number();
      case 1:
        return string();
      default:
        return name(kLocals);
    }
  }
  // Cases 0 to 11 come one time in fourteen each; the default, a plain atom, two times in
  // fourteen.
  std::u16string element() {
    switch (below(14)) {
      case 0:
        return global();
      case 1:
        return join({u"$P(", local(), u",", string(), u",", number(), u")"});
      case 2:
        return join({u"$G(", global(), u")"});
      case 3:
        return join({u"$O(", global(), u")"});
      case 4:
        return join({u"$E(", local(), u",1,", number(), u")"});
      case 5:
        return join({u"$L(", local(), u")"});
      case 6:
        return join({u"$$", name(kLabels), u"^", name(kGlobals), u"(", atom(), u",.", name(kLocals), u")"});
      case 7:
        return join({u"$S(", local(), u"=1:", string(), u",1:", number(), u")"});
      case 8:
        return join({u"@", name(kLocals)});
      case 9:
        return join({number(), u".", number()});
      case 10:
        return join({u"(", local(), u"+", number(), u")"});
      default:
        return atom();
    }
  }
  std::u16string expression() {
    static constexpr const char16_t* kOperators[] = {u"+", u"-", u"*",  u"_", u"=",
                                                     u">", u"<", u"'=", u"&", u"!"};
    // below(4) / 2 is 0 or 1, so an expression has at most one operator, with even odds.
    std::u16string out = element();
    for (std::size_t n = below(4) / 2; n > 0; --n) out += join({kOperators[below(10)], element()});
    return out;
  }
  std::u16string command() {
    switch (below(16)) {
      case 0:
      case 1:
      case 2: {
        std::u16string out = join({u"S ", local(), u"=", expression()});
        if (below(2)) out += join({u",", global(), u"=", expression()});
        return out;
      }
      case 3:
        return join({u"I ", local(), u"=", atom()});
      case 4:
        return join({u"I ", expression()});
      case 5:
        return join({u"W !,", string(), u",", expression()});
      case 6:
        return join({u"D ", name(kLabels), u"^", name(kGlobals), u"(", atom(), u",.", name(kLocals), u")"});
      case 7:
        return join({u"D ", name(kLabels), below(2) ? join({u":", local(), u">1"}) : u""});
      case 8:
        return join({u"F I=1:1:", number(), u" S ", local(), u"=", expression()});
      case 9:
        // The trailing blank and the blank commands() puts before a following command make the two
        // spaces an argumentless command needs; at the end of a line the blank stays.
        return join({u"Q:", local(), u"=\"\" "});  // no argument: two spaces before the next
      case 10:
        return join({u"K ", local(), u",", global()});
      case 11:
        return join({u"N ", name(kLocals), u",", name(kLocals)});
      case 12:
        return join({u"S ", name(kLocals), u"=$O(", global(), u") Q:", name(kLocals), u"=\"\" "});
      case 13:
        return join({u"I ", local(), u"?1N.N W ", local()});
      case 14:
        return join({u"E  W ", string()});
      default:
        return join({u"S @", name(kLocals), u"=", expression()});
    }
  }
  std::u16string commands() {
    // As with expressions, at most two commands, and a trailing comment one time in six.
    std::u16string out = command();
    for (std::size_t n = below(4) / 2; n > 0; --n) out += join({u" ", command()});
    if (below(6) == 0) out += join({u" ; ", words(2)});
    return out;
  }

  std::uint64_t state_;
};

// The corpus of the benchmark and of the digest: `count` routines of 20 to 400 lines.
inline std::vector<std::vector<std::u16string>> generatedRoutines(int count, std::uint64_t seed = 1) {
  // One generator serves all routines, so each routine depends on those before it and a larger
  // count only adds routines at the end.
  RoutineGenerator generator(seed);
  std::vector<std::vector<std::u16string>> out;
  // Lengths run 20, 117, 214 and on; 97 and 381 share no factor, so the first 381 routines take
  // each length from 20 to 400 once.
  for (int i = 0; i < count; ++i) out.push_back(generator.routine(20 + (i * 97) % 381));
  return out;
}

}  // namespace kesto::zentrel::testing
