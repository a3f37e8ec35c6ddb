/*
 * Writes a libhyphen dictionary chain into a compact byte form and reads it back into tables the
 * library can use. writeHyphenSnapshot follows nextlevel and writes the magic and the level count.
 * For each level it writes fixed header fields, a deduplicated string block, the states, and all
 * transitions in one flat stream. The HyphenSnapshot constructor reads the same order through
 * Reader, which bounds-checks each read and throws runtime_error naming the field. It then points
 * strings and transitions into storage each Level owns and relinks the levels into a chain.
 * writeLevel and the constructor must change together.
 */
#include "HyphenSnapshot.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace kesto::activex {

namespace {

// Numbers are little-endian, so the bytes do not depend on the compiler that wrote them.
// A level's header has fixed widths; its states and transitions, a few hundred thousand,
// use 7 bits a byte (the high bit marks that more follow), with state numbers offset by one
// for -1.
constexpr std::string_view magic{"KHYPHEN\x02", 8};
// Caps the level count, so a bad count cannot drive long reads.
constexpr std::uint32_t maxLevels = 8;
// The fewest bytes a state and a transition take.
constexpr std::size_t stateBytes = 4, transBytes = 2;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("Die Silbentrennungsdaten sind beschädigt: " + what + ".");
}

void put8(std::string& out, int v) { out.push_back(static_cast<char>(v)); }

// Takes int32 minimum up to uint32 maximum, so signed fields and unsigned sizes share one writer.
// Negatives are stored in two's complement, which int32 reads back.
void put32(std::string& out, std::int64_t v) {
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::uint32_t>::max())
    throw std::runtime_error("Die Silbentrennung hat einen Wert außerhalb von 32 Bit.");
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF));
}

void putVar(std::string& out, std::int64_t v) {
  if (v < 0 || v > std::numeric_limits<std::uint32_t>::max())
    throw std::runtime_error("Die Silbentrennung hat einen Wert außerhalb von 32 Bit.");
  auto u = static_cast<std::uint32_t>(v);
  // For example, 300 (0x12C) is written as 0xAC, then 0x02.
  for (; u >= 0x80; u >>= 7) out.push_back(static_cast<char>((u & 0x7F) | 0x80));
  out.push_back(static_cast<char>(u));
}

// Strings go into one block per level; a reference is its offset plus one, 0 for none.
// The German patterns give 78k states one of about 2,400 digit strings: each is kept once.
class Strings {
 public:
  std::uint32_t add(const char* s, std::size_t length) {
    // The offset plus one keeps 0 free for "none"; the first string gets 1.
    const std::size_t at = text.size() + 1;
    text.append(s, length);
    return static_cast<std::uint32_t>(at);
  }
  std::uint32_t add(const char* s) {
    if (!s) return 0;
    const auto [it, added] = seen_.try_emplace(s, 0);
    // The length includes the NUL, so the reader can use each string in place. Repeated strings
    // reuse the first offset through seen_, and null gives 0.
    if (added) it->second = add(s, std::strlen(s) + 1);
    return it->second;
  }
  std::string text;

 private:
  std::unordered_map<std::string, std::uint32_t> seen_;
};

void writeLevel(std::string& out, const HyphenDict& d) {
  // Each char is written as one byte; int8 reads it back sign-extended.
  for (const char m : {d.lhmin, d.rhmin, d.clhmin, d.crhmin}) put8(out, m);
  put32(out, d.utf8);
  // All MAX_NAME bytes of cset are copied, whatever lies after its NUL.
  out.append(d.cset, MAX_NAME);
  if (d.num_states < 1 || !d.states) throw std::runtime_error("Die Silbentrennung hat keine Zustände.");
  Strings strings;
  std::string states, trans;
  // The list holds nohyphenl + 1 strings one after the other.
  std::uint32_t nohyphen = 0;
  if (d.nohyphen) {
    std::size_t length = 0;
    // Walks nohyphenl + 1 NUL-terminated strings and sums their lengths with terminators, so the
    // list goes in as one undeduplicated block.
    for (int i = 0; i <= d.nohyphenl; ++i) length += std::strlen(d.nohyphen + length) + 1;
    nohyphen = strings.add(d.nohyphen, length);
  }
  std::int64_t transCount = 0;
  for (int i = 0; i < d.num_states; ++i) {
    const HyphenState& s = d.states[i];
    putVar(states, strings.add(s.match));
    const std::uint32_t repl = strings.add(s.repl);
    putVar(states, repl);
    // replindex and replcut are written only with a replacement, and the reader mirrors that.
    if (repl) {
      put8(states, s.replindex);
      put8(states, s.replcut);
    }
    // Adding one turns -1 (no fallback) into 0, because putVar rejects negatives.
    putVar(states, std::int64_t{s.fallback_state} + 1);
    putVar(states, s.num_trans);
    // Transitions go to a separate stream in state order; the reader recovers each state's slice
    // from num_trans.
    for (int t = 0; t < s.num_trans; ++t) {
      put8(trans, s.trans[t].ch);
      putVar(trans, std::int64_t{s.trans[t].new_state} + 1);
    }
    transCount += s.num_trans;
  }
  // The order of these fields is the order the constructor reads them in.
  put32(out, d.nohyphenl);
  put32(out, nohyphen);
  put32(out, static_cast<std::int64_t>(strings.text.size()));
  out += strings.text;
  put32(out, d.num_states);
  out += states;
  put32(out, transCount);
  out += trans;
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  std::string_view take(std::size_t n, const char* what) {
    if (rest_.size() < n) fail(std::string(what) + " fehlt");
    const std::string_view out = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return out;
  }
  // The signed char cast brings back negative values stored as single bytes.
  int int8(const char* what) { return static_cast<signed char>(take(1, what)[0]); }
  std::uint32_t uint32(const char* what) {
    const std::string_view b = take(4, what);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])) << (8 * i);
    return v;
  }
  std::int32_t int32(const char* what) { return static_cast<std::int32_t>(uint32(what)); }
  std::uint32_t var(const char* what) {
    std::uint64_t v = 0;
    // Reads at most five bytes. A fifth byte that still has the continuation bit, or a value over
    // 32 bits, fails.
    for (int shift = 0; shift < 35; shift += 7) {
      const auto b = static_cast<unsigned char>(take(1, what)[0]);
      v |= std::uint64_t{b & 0x7Fu} << shift;
      if (!(b & 0x80)) {
        if (v > std::numeric_limits<std::uint32_t>::max()) break;
        return static_cast<std::uint32_t>(v);
      }
    }
    fail(std::string(what) + " ist zu lang");
  }
  // A count of records of the given size that the remaining bytes can hold.
  std::size_t count(std::size_t recordBytes, const char* what) {
    const std::uint32_t n = uint32(what);
    // Dividing avoids overflow. With 10 bytes left and 4-byte records, any count above 2 fails.
    if (n > rest_.size() / recordBytes) fail(std::string(what) + " ist zu groß");
    return n;
  }
  bool empty() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace

std::string writeHyphenSnapshot(const HyphenDict& dict) {
  std::string levels;
  std::uint32_t count = 0;
  for (const HyphenDict* d = &dict; d; d = d->nextlevel) {
    if (++count > maxLevels) throw std::runtime_error("Die Silbentrennung hat zu viele Ebenen.");
    writeLevel(levels, *d);
  }
  std::string out(magic);
  put32(out, count);
  return out + levels;
}

HyphenSnapshot::HyphenSnapshot(std::string_view bytes) {
  Reader in(bytes);
  if (in.take(magic.size(), "die Kennung") != magic) fail("die Kennung fehlt");
  const std::uint32_t count = in.uint32("die Zahl der Ebenen");
  // Zero levels are rejected, since dict() reads the front level.
  if (count < 1 || count > maxLevels) fail("die Zahl der Ebenen ist falsch");
  for (std::uint32_t l = 0; l < count; ++l) {
    auto level = std::make_unique<Level>();
    level->dict = std::make_unique<HyphenDict>();
    HyphenDict& d = *level->dict;
    d.lhmin = static_cast<char>(in.int8("lhmin"));
    d.rhmin = static_cast<char>(in.int8("rhmin"));
    d.clhmin = static_cast<char>(in.int8("clhmin"));
    d.crhmin = static_cast<char>(in.int8("crhmin"));
    d.utf8 = in.int32("utf8");
    const std::string_view cset = in.take(MAX_NAME, "der Zeichensatz");
    std::memcpy(d.cset, cset.data(), MAX_NAME);
    // Forces a terminator, whatever the bytes held.
    d.cset[MAX_NAME - 1] = '\0';
    d.nohyphenl = in.int32("die Zahl der Trennverbote");
    const std::uint32_t nohyphen = in.uint32("die Trennverbote");
    // One-byte records make this count a byte length.
    level->text = std::string(in.take(in.count(1, "der Textblock"), "der Textblock"));
    std::string& text = level->text;
    // Ending in NUL means a string starting at any offset inside the block stops inside it. An
    // empty block is allowed, but any nonzero reference into it then fails.
    if (!text.empty() && text.back() != '\0') fail("der Textblock endet nicht mit NUL");
    // Offsets are checked against the block, which ends in NUL: every string ends inside it.
    const auto string = [&](std::uint32_t ref, const char* what) -> char* {
      if (ref == 0) return nullptr;
      // Valid references run from 1 to the block size.
      if (ref > text.size()) fail(std::string(what) + " liegt außerhalb des Textblocks");
      return text.data() + (ref - 1);
    };
    d.nohyphen = string(nohyphen, "die Trennverbote");
    if (d.nohyphen) {
      if (d.nohyphenl < 0) fail("die Zahl der Trennverbote ist negativ");
      // Checks that each of the nohyphenl + 1 strings starts inside the block.
      std::size_t at = nohyphen - 1;
      for (int i = 0; i <= d.nohyphenl; ++i) {
        if (at >= text.size()) fail("die Trennverbote reichen über den Textblock");
        at += std::strlen(text.data() + at) + 1;
      }
    }
    const std::size_t stateCount = in.count(stateBytes, "die Zahl der Zustände");
    // At least one state is required.
    if (stateCount < 1) fail("die Zustände fehlen");
    // Stored plus one, so that -1 fits.
    const auto state = [&](std::uint32_t s, const char* what) {
      // Stored values 0..stateCount map to -1..stateCount-1.
      if (s > stateCount) fail(std::string(what) + " zeigt ins Leere");
      return static_cast<int>(s) - 1;
    };
    level->states.resize(stateCount);
    std::vector<std::size_t> firstTrans(stateCount);
    std::size_t transSum = 0;
    for (std::size_t i = 0; i < stateCount; ++i) {
      HyphenState& s = level->states[i];
      s.match = string(in.var("ein Muster"), "ein Muster");
      s.repl = string(in.var("ein Ersatz"), "ein Ersatz");
      if (s.repl) {
        s.replindex = static_cast<signed char>(in.int8("replindex"));
        s.replcut = static_cast<signed char>(in.int8("replcut"));
      }
      s.fallback_state = state(in.var("ein Rückfall"), "ein Rückfall");
      const std::uint32_t numTrans = in.var("die Zahl der Übergänge");
      // A state may have at most 256 transitions, one per byte value.
      if (numTrans > std::numeric_limits<std::uint8_t>::max() + 1u)
        fail("ein Zustand hat zu viele Übergänge");
      s.num_trans = static_cast<int>(numTrans);
      // Records where each state's slice starts in the flat transition array.
      firstTrans[i] = transSum;
      transSum += static_cast<std::size_t>(s.num_trans);
    }
    const std::size_t transCount = in.count(transBytes, "die Zahl aller Übergänge");
    // The sums must agree, so every slice lies inside trans.
    if (transCount != transSum) fail("die Zahl der Übergänge passt nicht zu den Zuständen");
    level->trans.resize(transCount);
    for (HyphenTrans& t : level->trans) {
      t.ch = static_cast<char>(in.int8("ein Übergang"));
      t.new_state = state(in.var("ein Übergang"), "ein Übergang");
    }
    for (std::size_t i = 0; i < stateCount; ++i)
      level->states[i].trans = level->states[i].num_trans ? level->trans.data() + firstTrans[i] : nullptr;
    d.num_states = static_cast<int>(stateCount);
    d.states = level->states.data();
    // Each HyphenDict lives in its own unique_ptr, so its address stays fixed while levels_ grows;
    // the previous level's nextlevel points to it.
    if (!levels_.empty()) levels_.back()->dict->nextlevel = &d;
    levels_.push_back(std::move(level));
  }
  // Bytes left after the last level are rejected.
  if (!in.empty()) fail("nach der letzten Ebene folgen weitere Bytes");
}

}  // namespace kesto::activex
