#include "LineTokenizer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace kesto::kestocom {
namespace {

constexpr std::uint16_t kNormal = 1, kTab = 2, kComment = 7;

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

constexpr std::uint16_t punctuationKind(char16_t c) {
  switch (c) {
    case u'.':
      return kDot;
    case u'^':
      return kCaret;
    case u'@':
      return kAt;
    case u'"':
      return kString;
    case u'(':
      return kLParen;
    case u'$':
      return kDollar;
    case u'%':
      return kPercent;
    case u'\'':
      return kApostrophe;
    case u'-':
      return kMinus;
    case u'+':
      return kPlus;
    case u')':
      return kRParen;
    case u',':
      return kComma;
    case u';':
      return kSemicolon;
    case u'*':
      return kStar;
    case u'/':
      return kSlash;
    case u'#':
      return kHash;
    case u'\\':
      return kBackslash;
    case u'_':
      return kUnderscore;
    case u'=':
      return kEquals;
    case u'<':
      return kLess;
    case u'>':
      return kGreater;
    case u'[':
      return kLBracket;
    case u']':
      return kRBracket;
    case u'&':
      return kAmpersand;
    case u'!':
      return kBang;
    case u'?':
      return kQuestion;
    case u':':
      return kColon;
    case u'|':
      return kBar;
    case u'{':
      return kLBrace;
    case u'}':
      return kRBrace;
    case u'~':
      return kTilde;
    default:
      return kOther;
  }
}

// The raw kind of each character as a token starts with it: letters and digits begin
// runs of their own kind, every other character is a token by itself. One table look
// for the ASCII characters, which are nearly all of them.
// `walk` is the same with blanks as kBlank, for a walk that stops at them.
struct CharKinds {
  std::uint8_t ascii[128];
  std::uint8_t walk[128];
  constexpr CharKinds() : ascii{}, walk{} {
    for (char16_t c = 0; c < 128; ++c) {
      std::uint16_t kind = punctuationKind(c);
      if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) kind = kName;
      if (c >= u'0' && c <= u'9') kind = kDigits;
      ascii[c] = static_cast<std::uint8_t>(kind);
      walk[c] = static_cast<std::uint8_t>(c == u' ' || c == u'\t' ? std::uint16_t{kBlank} : kind);
    }
  }
};
constexpr CharKinds kCharKinds;

std::uint16_t charKind(char16_t c) { return c < 128 ? kCharKinds.ascii[c] : std::uint16_t{kOther}; }
// The kind the walk in segment() sees: a blank as kBlank.
std::uint16_t walkKind(char16_t c) { return c < 128 ? kCharKinds.walk[c] : std::uint16_t{kOther}; }
bool isLetter(char16_t c) { return charKind(c) == kName; }
// The kinds whose tokens literalOrComment() takes: quotes, ";" and "/".
constexpr std::uint64_t kApart = 1ull << kString | 1ull << kSemicolon | 1ull << kSlash;
// What ends a step of the walk in segment(): those and a blank.
constexpr std::uint64_t kStops = kApart | 1ull << kBlank;
bool isDigit(char16_t c) { return charKind(c) == kDigits; }
// The same two tests without the table, for the runs that most characters belong to.
bool isAsciiLetter(char16_t c) { return static_cast<char16_t>((c | 0x20) - u'a') < 26; }
bool isAsciiDigit(char16_t c) { return static_cast<char16_t>(c - u'0') < 10; }

// Eight characters side by side, and the lanes of a compare: all ones where it holds.
using Eight = std::uint16_t __attribute__((vector_size(16)));
using EightMask = std::int16_t __attribute__((vector_size(16)));

Eight eightAt(const char16_t* s) {
  Eight c;
  std::memcpy(&c, s, sizeof c);
  return c;
}

// Bit i for lane i of `low`, bit 8 + i for lane i of `high`.
unsigned laneBits(EightMask low, EightMask high) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(__m128i(low), __m128i(high))));
#else
  unsigned bits = 0;
  for (unsigned i = 0; i < 8; ++i) bits |= (low[i] & 1u) << i | (high[i] & 1u) << (8 + i);
  return bits;
#endif
}

// What the walk in segment() needs to know of up to 64 characters, bit i for the i-th:
// where letters and digits stand, and where the walk stops (a blank or a kApart kind).
struct CharBits {
  std::uint64_t letters = 0;
  std::uint64_t digits = 0;
  std::uint64_t stops = 0;

  void add(Eight c, std::size_t at) {
    const Eight lower = c | 0x20;
    const EightMask letter = (lower - u'a') < 26;
    const EightMask digit = (c - u'0') < 10;
    const EightMask stop = (c == u' ') | (c == u'\t') | (c == u'"') | (c == u';') | (c == u'/');
    const std::uint64_t pair = laneBits(letter, digit);
    letters |= (pair & 0xFF) << at;
    digits |= (pair >> 8) << at;
    stops |= std::uint64_t{laneBits(stop, EightMask{}) & 0xFF} << at;
  }
  void add(char16_t c, std::size_t at) {
    letters |= std::uint64_t{isAsciiLetter(c)} << at;
    digits |= std::uint64_t{isAsciiDigit(c)} << at;
    stops |= std::uint64_t{(kStops >> walkKind(c) & 1) != 0} << at;
  }
};

// The bits of `count` characters from `s`, count <= 64: eight at a time, a stretch of eight
// or more ending with the eight that end it, again in part; a shorter one one by one.
CharBits classify(const char16_t* s, std::size_t count) {
  CharBits bits;
  if (count < 8) {
    for (std::size_t i = 0; i < count; ++i) bits.add(s[i], i);
    return bits;
  }
  for (std::size_t i = 0; i + 8 <= count; i += 8) bits.add(eightAt(s + i), i);
  if (count % 8) bits.add(eightAt(s + count - 8), count - 8);
  return bits;
}

// Walks one line; `pos` is the next character to classify.
class Tokenizer {
 public:
  // Tokens go to `tokens`, room for `capacity`: a token a character of what is walked and
  // the end, as each token takes at least one character.
  Tokenizer(std::u16string_view text, TokenizedLine& out, RawToken* tokens, std::size_t capacity)
      : text_(text), out_(out), at_(tokens), capacity_(capacity) {}

  void run(bool inComment) {
    out_.beganInComment = inComment;
    if (inComment && !closeBlockComment(0)) return finish();
    const bool directive = pos_ == 0 && !text_.empty() && text_[0] == u'#';
    if (directive) {
      // Directive lines: every blank is plain white space.
      while (!done_ && pos_ < text_.size()) isBlank(text_[pos_]) ? blanks(kBlank) : item();
      return finish();
    }
    if (pos_ == 0 && !text_.empty() && (isLetter(text_[0]) || isDigit(text_[0]) || text_[0] == u'%')) label();
    if (!done_ && pos_ < text_.size() && isBlank(text_[pos_])) blanks(kLineStart);
    while (!done_ && pos_ < text_.size() && text_[pos_] == u'.') {
      emit(kDot, pos_);
      ++pos_;
      if (pos_ < text_.size() && isBlank(text_[pos_])) blanks(kLineStart);
    }
    commands(false);
    finish();
  }

  // Tokens from `from`, read as the rest of a command argument.
  void runArgumentRest(std::size_t from) {
    pos_ = from;
    commands(true);
    finish();
  }

  void runEmbedded(std::size_t from) {
    pos_ = from;
    while (pos_ < text_.size()) {
      const char16_t c = text_[pos_];
      const std::size_t b = pos_;
      if (isBlank(c)) {
        blanks(kBlank);
      } else if (const std::uint16_t kind = charKind(c); kind == kName || kind == kDigits) {
        run(kind);
      } else {
        emit(kind, b);
        ++pos_;
      }
    }
    finish();
  }

 private:
  // A token's characters run to the next token's begin.
  void emit(std::uint16_t kind, std::size_t b) {
    if (count_ == capacity_) overflow();
    at_[count_++] = {kind, static_cast<std::uint32_t>(b)};
  }
  [[noreturn, gnu::noinline]] static void overflow() { throw std::length_error("line tokens overflow"); }
  std::size_t blankRunEnd() const {
    std::size_t e = pos_;
    while (e < text_.size() && isBlank(text_[e])) ++e;
    return e;
  }
  void blanks(std::uint16_t kind) { blanksTo(kind, blankRunEnd()); }
  // The blank run from pos_ to `e`, already measured.
  void blanksTo(std::uint16_t kind, std::size_t e) {
    emit(kind, pos_);
    pos_ = e;
  }
  void colour(std::size_t b, std::size_t e, std::uint16_t attribute) {
    for (std::size_t i = b; i < e; ++i) out_.words[i] = attributeWord(attribute);
  }

  void label() {
    while (pos_ < text_.size() && (isLetter(text_[pos_]) || isDigit(text_[pos_]) || text_[pos_] == u'%'))
      item();
    if (pos_ < text_.size() && text_[pos_] == u'(') {
      int depth = 0;
      while (!done_ && pos_ < text_.size()) {
        char16_t c = text_[pos_];
        if (isBlank(c)) {
          blanks(kBlank);
          continue;
        }
        item();
        if (c == u'(') ++depth;
        if (c == u')' && --depth <= 0) break;
      }
    }
  }

  // Command words and their arguments, each segment ending at a blank outside literals.
  void commands(bool argument) {
    while (!done_ && pos_ < text_.size()) {
      std::size_t start = pos_;
      segment();
      if (done_ || pos_ >= text_.size()) break;
      const std::size_t runEnd = blankRunEnd();
      const bool brace = pos_ - start == 1 && (text_[start] == u'{' || text_[start] == u'}');
      if (runEnd >= text_.size()) {
        blanksTo(kBlank, runEnd);
      } else if (argument || brace || runEnd - pos_ > 1 || pos_ == start) {
        blanksTo(kCommandGap, runEnd);
        argument = false;
      } else {
        blanksTo(kBlank, runEnd);
        argument = true;
      }
    }
  }

  // The tokens from pos_ to the next blank outside literals, as item() takes them one by one.
  // Nearly every line is spent here. A character begins a token unless it continues a run
  // of letters or of digits: the walk takes the tokens up to the next stop from the bits of
  // a window of the line, so that it branches once a stretch rather than once a token, and
  // leaves literals and comments to literalOrComment().
  [[gnu::always_inline]] void segment() {
    const char16_t* const s = text_.data();
    const std::size_t n = text_.size();
    std::size_t pos = pos_;
    // Each token here takes at least one character: room for the rest of the line, checked
    // once, spares the walk a check a token.
    if (capacity_ - count_ < n - pos) overflow();
    RawToken* out = at_ + count_;
    // Where the walk sets out a token begins, whatever stands before it.
    std::uint64_t first = 1;
    while (pos < n) {
      if (pos >= windowEnd_) see(pos);
      const std::size_t at = pos - window_;
      const std::uint64_t ahead = ~std::uint64_t{0} << at;
      const std::uint64_t stops = stops_ & ahead;
      const std::uint64_t before = stops ? (stops & -stops) - 1 : ~std::uint64_t{0};
      const std::uint64_t tokens = ((starts_ & ahead) | first << at) & before;
      for (std::uint64_t begins = tokens; begins; begins &= begins - 1) {
        const std::size_t b = window_ + static_cast<std::size_t>(std::countr_zero(begins));
        // Field by field: the pair as one value costs a shift and a merge a token.
        out->kind = charKind(s[b]);
        out->begin = static_cast<std::uint32_t>(b);
        ++out;
      }
      first = 0;
      if (!stops) {
        pos = windowEnd_;
        continue;
      }
      pos = window_ + static_cast<std::size_t>(std::countr_zero(stops));
      const std::uint16_t kind = walkKind(s[pos]);
      if (kind == kBlank) break;
      pos_ = pos;
      count_ = static_cast<std::size_t>(out - at_);
      literalOrComment(kind);
      if (done_) return;
      pos = pos_;
      if (capacity_ - count_ < n - pos) overflow();
      out = at_ + count_;
      first = 1;
    }
    pos_ = pos;
    count_ = static_cast<std::size_t>(out - at_);
  }

  // Classifies the window of up to 64 characters from `from`; a run may go on from the
  // window before.
  [[gnu::noinline]] void see(std::size_t from) {
    const std::size_t count = std::min<std::size_t>(64, text_.size() - from);
    const CharBits bits = classify(text_.data() + from, count);
    const char16_t last = from ? text_[from - 1] : u' ';
    const std::uint64_t letterRuns = bits.letters & (bits.letters << 1 | isAsciiLetter(last));
    const std::uint64_t digitRuns = bits.digits & (bits.digits << 1 | isAsciiDigit(last));
    const std::uint64_t inside = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    starts_ = ~(letterRuns | digitRuns) & inside;
    stops_ = bits.stops;
    window_ = from;
    windowEnd_ = from + count;
  }

  // One token at pos_ (never a blank, except inside literals).
  void item() {
    const std::size_t b = pos_;
    const std::uint16_t kind = charKind(text_[b]);
    if (kind == kName || kind == kDigits) return run(kind);
    if (kApart >> kind & 1) return literalOrComment(kind);
    emit(kind, b);
    ++pos_;
  }

  [[gnu::noinline]] void literalOrComment(std::uint16_t kind) {
    const std::size_t b = pos_;
    const bool slashPair = kind == kSlash && b + 1 < text_.size();
    if (kind == kString) return stringLiteral();
    if (kind == kSemicolon) {
      emit(kSemicolon, b);
      return restAsText(b + 1);
    }
    if (slashPair && text_[b + 1] == u'/') {
      emit(kSlash, b);
      emit(kSlash, b + 1);
      return restAsText(b + 2);
    }
    if (slashPair && text_[b + 1] == u'*') {
      emit(kSlash, b);
      emit(kStar, b + 1);
      pos_ = b + 2;
      if (!closeBlockComment(b)) done_ = true;
      return;
    }
    emit(kind, b);
    ++pos_;
  }

  // A run of letters or of digits from pos_.
  void run(std::uint16_t kind) {
    const std::size_t b = pos_;
    const std::size_t n = text_.size();
    do ++pos_;
    while (pos_ < n && charKind(text_[pos_]) == kind);
    emit(kind, b);
  }

  void stringLiteral() {
    emit(kString, pos_);
    ++pos_;
    while (pos_ < text_.size()) {
      if (text_[pos_] == u'"') {
        emit(kString, pos_);
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == u'"') {
          emit(kString, pos_);
          ++pos_;
          continue;
        }
        return;
      }
      std::size_t b = pos_;
      while (pos_ < text_.size() && text_[pos_] != u'"') ++pos_;
      emit(kOther, b);
    }
  }

  void restAsText(std::size_t from) {
    if (from < text_.size()) emit(kOther, from);
    pos_ = text_.size();
    done_ = true;
  }

  // Inside a block comment: text runs, then "*" "/" at its end. Answers whether it closed;
  // a comment carried in from an earlier line (from == 0 at the start) is coloured here.
  bool closeBlockComment(std::size_t from) {
    const bool carried = out_.beganInComment && count_ == 0 && pos_ == 0;
    std::size_t b = pos_;
    while (pos_ < text_.size()) {
      if (text_[pos_] == u'*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'/') {
        if (carried) {
          colour(0, pos_ + 2, kComment);
        } else {
          if (pos_ > b) emit(kOther, b);
          emit(kStar, pos_);
          emit(kSlash, pos_ + 1);
        }
        pos_ += 2;
        return true;
      }
      ++pos_;
    }
    if (carried)
      colour(0, text_.size(), kComment);
    else if (pos_ > b)
      emit(kOther, b);
    out_.endsInComment = true;
    (void)from;
    return false;
  }

  void finish() {
    emit(kEndOfLine, text_.size());
    out_.tokens = {at_, count_};
  }

  std::u16string_view text_;
  TokenizedLine& out_;
  RawToken* at_;
  std::size_t capacity_;
  std::size_t count_ = 0;  // tokens written
  std::size_t pos_ = 0;
  bool done_ = false;
  // The window of the line see() classified last: characters [window_, windowEnd_), bit i
  // of starts_ set where the token at window_ + i begins, of stops_ where the walk stops.
  std::size_t window_ = 0;
  std::size_t windowEnd_ = 0;
  std::uint64_t starts_ = 0;
  std::uint64_t stops_ = 0;
};

// Tokens of `text` from `from` on, made by `fill`, replace those from that offset. The first
// time, the line moves to a piece of `memory` with room for a token a character and the end,
// which every later time reuses: a line retokenized again and again takes no more.
template <class Fill>
void retokenize(std::u16string_view text, std::uint32_t from, TokenizedLine& line, LineArena& memory,
                Fill fill) {
  const std::size_t at = std::min<std::size_t>(from, text.size());
  std::size_t kept = line.tokens.size();
  while (kept > 0 && line.tokens[kept - 1].begin >= at) --kept;
  const std::size_t room = text.size() + 1;
  if (line.tokenRoom < room) {
    RawToken* const tokens = memory.take<RawToken>(room);
    std::copy_n(line.tokens.begin(), kept, tokens);
    line.tokens = {tokens, kept};
    line.tokenRoom = room;
  }
  TokenizedLine rest;  // the rest colours no words: it never begins in a carried comment
  Tokenizer tokenizer(text, rest, line.tokens.data() + kept, room - kept);
  fill(tokenizer, at);
  line.tokens = {line.tokens.data(), kept + rest.tokens.size()};
}

// Every character's word: normal, a tab's its own. Eight at a time, the line's bulk; a line
// of eight or more ends with the eight that end it, again in part.
void fillWords(std::u16string_view text, std::uint16_t* words) {
  constexpr std::uint16_t w = attributeWord(kNormal);
  constexpr Eight kNormals = {w, w, w, w, w, w, w, w};
  static_assert(attributeWord(kTab) == attributeWord(kNormal) + 1);
  const std::size_t n = text.size();
  auto fillEight = [&](std::size_t i) {
    const Eight eight =
        kNormals - static_cast<Eight>(eightAt(text.data() + i) == u'\t');  // a tab compares as -1
    std::memcpy(words + i, &eight, sizeof eight);
  };
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) fillEight(i);
    if (n % 8) fillEight(n - 8);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) words[i] = attributeWord(text[i] == u'\t' ? kTab : kNormal);
}

}  // namespace

void retokenizeEmbedded(std::u16string_view text, std::uint32_t from, TokenizedLine& line,
                        LineArena& memory) {
  retokenize(text, from, line, memory, [](Tokenizer& t, std::size_t at) { t.runEmbedded(at); });
}

void retokenizeArgumentRest(std::u16string_view text, std::uint32_t from, TokenizedLine& line,
                            LineArena& memory) {
  retokenize(text, from, line, memory, [](Tokenizer& t, std::size_t at) { t.runArgumentRest(at); });
}

// One piece of memory a line: its words, then room for a token a character and the end, of
// which what the tokens leave goes back.
void tokenizeLine(std::u16string_view text, bool inComment, TokenizedLine& out, LineArena& memory) {
  const std::size_t n = text.size();
  out.words = {memory.take<std::uint16_t>(n), n};
  RawToken* const tokens = memory.take<RawToken>(n + 1);
  fillWords(text, out.words.data());
  out.beganInComment = false;
  out.endsInComment = false;
  Tokenizer(text, out, tokens, n + 1).run(inComment);
  out.tokenRoom = out.tokens.size();
  memory.giveBack(tokens + out.tokens.size());
}

}  // namespace kesto::kestocom
