/*
 * Holds a source's lines, either split from text it owns or viewed in the objects of a line
 * collection, and serves a token cursor over them. Lines are tokenized lazily and strictly in
 * order, so that each line knows whether a block comment runs into it from the line before. The
 * cursor pos_ (line, token index, mark and embedded section) moves through Advance, SeekLine and
 * the checkpoints, and after each move publish refreshes view_ so that it gives the same answers
 * as the query methods. An embedded section retokenizes the rest of the current line, and each
 * line entered after it, as embedded text until EndEmbedded retokenizes the rest by the line
 * grammar. Colouring writes one attribute word per character, and the destructor packs those words
 * as runs into each line object's run area.
 */
#include "SourceScanner.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace kesto::kestocom {
namespace {

// The length field's value for the null block; such a block is kept as just its 2 bytes.
constexpr std::uint16_t kNullLength = 0xFFFF;
constexpr std::size_t kMaxStateBytes = 1024;

// A start-state block is kept only when it is well formed: the null block, or a count of
// at most kMaxStateBytes context kinds 1 to 9, the last byte possibly the open comment's.
std::optional<std::vector<std::uint8_t>> validState(const std::uint8_t* block) {
  if (!block) return std::nullopt;
  std::uint16_t n;
  std::memcpy(&n, block, 2);
  // A block is a 2-byte native-order length n followed by n bytes. For example n = 3 with bytes
  // {2, 5, kStateCommentOpen}: the last byte is the comment marker, so only 2 and 5 are checked to
  // lie in 1 to 9, and 5 bytes are copied. A null pointer or an invalid block yields no state.
  if (n == kNullLength) return std::vector<std::uint8_t>(block, block + 2);
  if (n > kMaxStateBytes) return std::nullopt;
  // When n is 0 there are no kinds to check and only the 2 length bytes are copied.
  const std::size_t kinds = n > 0 && block[1 + n] == kStateCommentOpen ? n - 1u : n;
  for (std::size_t i = 0; i < kinds; ++i)
    if (block[2 + i] < 1 || block[2 + i] > 9) return std::nullopt;
  return std::vector<std::uint8_t>(block, block + 2 + n);
}

// Size of the first block of line memory, 64 KiB.
constexpr std::size_t kFirstLineBlock = 64 * 1024;

}  // namespace

SourceScanner::SourceScanner()
    : lineMemory_(&RetainedMemory::shared(), kFirstLineBlock), lines_(&RetainedMemory::shared()) {}

// Colour is written back only when some line came with a run area. Lines from adoptText have no
// object and are skipped.
SourceScanner::~SourceScanner() {
  if (!anyRuns_) return;
  for (auto& line : lines_)
    if (line.object) writeRuns(line);
}

void SourceScanner::resetLines(std::size_t count) {
  lines_.clear();
  lineMemory_.release();
  lines_.resize(std::max<std::size_t>(count, 1));
  realCount_ = count;
  anyRuns_ = false;
  tokenizedUpTo_ = 0;
  commentBeforeFirst_ = false;
  pos_ = Position{};
  checkpoints_.clear();
}

// The same answers as TokenKind, Line, Offset, PositionState and LineText, and the current
// line's tokens and words.
void SourceScanner::publish() {
  TokenizedLine& line = current();
  const SourceLine& source = lines_[pos_.line];
  const RawToken& t = line.tokens[pos_.place.token];
  const Section& section = pos_.section;
  const std::u16string_view text = source.text;
  // At depth 0 the section's close token reads as end-of-line, so the embedded language service
  // sees its text end there.
  view_.kind =
      section.active && t.kind == section.close && section.depth == 0 ? std::uint32_t{kEndOfLine} : t.kind;
  view_.line = static_cast<std::int32_t>(pos_.line + 1);
  view_.offset = static_cast<std::int32_t>(t.begin);
  // 0 away from a line's first token. At the first token it is 3 when the line was entered inside
  // an embedded section, 2 when a block comment runs into the line, and 1 otherwise, the same
  // answer PositionState gives.
  view_.state = pos_.place.token != 0 ? 0 : source.beganEmbedded ? 3 : line.beganInComment ? 2 : 1;
  view_.text = text.data();
  view_.length = static_cast<std::uint32_t>(text.size());
  view_.direct = !section.active;
  view_.tokens = line.tokens.data();
  view_.words = line.words.data();
  view_.wordCount = static_cast<std::uint32_t>(line.words.size());
  // The view points at the live place rather than a copy, so writes through it change pos_ itself.
  view_.place = &pos_.place;
}

// Splits at LF, CR or CRLF, each counted once. u"a\r\nb\n" gives "a" and "b" with no empty line
// after the final break, while u"a\n\nb" gives "a", "" and "b". The line views point into
// ownedText_.
void SourceScanner::adoptText(std::u16string name, std::u16string text) {
  name_ = std::move(name);
  ownedText_ = std::move(text);
  std::vector<std::u16string_view> texts;
  std::u16string_view all(ownedText_);
  std::size_t b = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] != u'\n' && all[i] != u'\r') continue;
    texts.push_back(all.substr(b, i - b));
    if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
    b = i + 1;
  }
  if (b < all.size()) texts.push_back(all.substr(b));
  resetLines(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) lines_[i].text = texts[i];
  publish();
}

HRESULT SourceScanner::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IUnknown::iid || riid == ISourceScanner::iid)
    *object = static_cast<ISourceScanner*>(this);
  else if (riid == IScannerBlocks::iid)
    *object = static_cast<IScannerBlocks*>(this);
  else if (riid == IScannerView::iid)
    *object = static_cast<IScannerView*>(this);
  else if (riid == ITextSourceInfo::iid)
    *object = static_cast<ITextSourceInfo*>(this);
  else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // All four interfaces share the one count.
  addRef();
  return S_OK;
}

// The collection is read in pieces, once to check every line and once to take them, so
// that a bad collection leaves the lines as they were and no copy of it is made.
HRESULT SourceScanner::Init(ILineCollection* lines, std::int32_t, std::int32_t) {
  if (!lines) return E_POINTER;
  std::int32_t count = 0;
  // A failing Count or a negative count gives E_INVALIDARG.
  if (FAILED(lines->Count(&count)) || count < 0) return E_INVALIDARG;
  constexpr std::int32_t kPiece = 256;
  LineObject* piece[kPiece];
  // Each pass resets the collection and fetches up to 256 objects at a time; a short fetch fails
  // the whole pass. For example count 600 is fetched as 256, 256 and 88.
  auto eachLine = [&](auto take) -> HRESULT {
    lines->Reset();
    for (std::int32_t done = 0; done < count;) {
      const std::int32_t n = std::min(kPiece, count - done);
      std::int32_t fetched = 0;
      if (FAILED(lines->Next(n, piece, &fetched)) || fetched != n) return E_FAIL;
      for (std::int32_t i = 0; i < n; ++i) take(static_cast<std::size_t>(done + i), piece[i]);
      done += n;
    }
    return S_OK;
  };
  bool valid = true;
  // The first pass only checks that every object is non-null and that its end is not before its
  // begin.
  if (const HRESULT hr =
          eachLine([&](std::size_t, LineObject* o) { valid = valid && o && o->end >= o->begin; });
      FAILED(hr))
    return hr;
  if (!valid) return E_INVALIDARG;
  resetLines(static_cast<std::size_t>(count));
  // The second pass keeps a view of each object's text and the object itself, without copying the
  // text. If this pass fails, the lines are reset to none, so no partial take remains.
  const HRESULT hr = eachLine([&](std::size_t i, LineObject* o) {
    lines_[i].text = std::u16string_view(o->begin, static_cast<std::size_t>(o->end - o->begin));
    lines_[i].object = o;
    // Tells the destructor whether any run area needs writing.
    anyRuns_ = anyRuns_ || o->runs;
  });
  if (FAILED(hr)) resetLines(0);
  publish();
  return hr;
}

TokenizedLine& SourceScanner::tokenizeUpTo(std::size_t line) {
  while (tokenizedUpTo_ <= line) {
    SourceLine& l = lines_[tokenizedUpTo_];
    const bool inComment =
        tokenizedUpTo_ > 0 ? lines_[tokenizedUpTo_ - 1].tokens.endsInComment : commentBeforeFirst_;
    tokenizeLine(l.text, inComment, l.tokens, lineMemory_);
    ++tokenizedUpTo_;
  }
  return lines_[line].tokens;
}

HRESULT SourceScanner::OpenCommentAtStart(std::int32_t open) {
  // Allowed only at the very first token, with no section and no checkpoints, because a new start
  // state for the first line changes the tokens of every later line.
  if (pos_.line != 0 || pos_.place.token != 0 || pos_.section.active || !checkpoints_.empty())
    return E_UNEXPECTED;
  if (commentBeforeFirst_ == (open != 0)) return S_OK;
  commentBeforeFirst_ = open != 0;
  // Only the first line has been read into tokens: the lines are read again from it.
  lineMemory_.release();
  for (std::size_t i = 0; i < tokenizedUpTo_; ++i) lines_[i].tokens = TokenizedLine{};
  tokenizedUpTo_ = 0;
  publish();
  return S_OK;
}

// Lines are numbered from 1. The cursor is reset wholesale, so an open embedded section is
// dropped, the mark goes to the start of the target line, and raw mode is cleared.
HRESULT SourceScanner::SeekLine(std::int32_t line) {
  if (line < 1 || static_cast<std::size_t>(line) > lines_.size()) return E_INVALIDARG;
  pos_ = Position{};
  pos_.line = static_cast<std::size_t>(line - 1);
  pos_.place.markLine = static_cast<std::uint32_t>(line - 1);
  raw_ = false;
  publish();
  return S_OK;
}

// Inside an embedded section the other language service reads on from where it is.
HRESULT SourceScanner::Start(std::int32_t, std::int32_t) { return pos_.section.active ? S_OK : SeekLine(1); }

// Gives the first character of the current token, or 0 when the token begins at the line's end, as
// the end-of-line token does.
HRESULT SourceScanner::CurrentChar(std::uint16_t* ch) {
  if (!ch) return E_POINTER;
  const RawToken& t = token();
  *ch = t.begin < lines_[pos_.line].text.size() ? static_cast<std::uint16_t>(lines_[pos_.line].text[t.begin])
                                                : std::uint16_t{0};
  return S_OK;
}

HRESULT SourceScanner::TokenKind(std::uint32_t* kind) {
  if (!kind) return E_POINTER;
  *kind = kindHere();
  return S_OK;
}

// There are three cases. At a close of depth 0 the cursor stays. On any other token it steps
// forward, counting nested opens and closes inside a section. At end-of-line it moves to the next
// line's first token, and inside a section that whole line is retokenized as embedded text and
// marked so its state reads 3. At the last line's end nothing moves, and *kind is the published
// kind.
HRESULT SourceScanner::Advance(std::uint32_t* kind) {
  if (!kind) return E_POINTER;
  Section& section = pos_.section;
  const std::uint32_t here = token().kind;
  if (section.active && here == section.close && section.depth == 0) {
    // The section's end stays put until the section is ended.
  } else if (here != kEndOfLine) {
    if (section.active && here == section.open)
      ++section.depth;
    else if (section.active && here == section.close)
      --section.depth;
    ++pos_.place.token;
  } else if (pos_.line + 1 < lines_.size()) {
    ++pos_.line;
    pos_.place.token = 0;
    if (section.active) {
      SourceLine& line = lines_[pos_.line];
      retokenizeEmbedded(line.text, 0, tokenized(pos_.line), lineMemory_);
      line.beganEmbedded = true;
    }
  }
  publish();
  *kind = view_.kind;
  return S_OK;
}

// Peeks without moving. It uses the depth the cursor would have after stepping over the current
// token: if the current token is an open at depth 0, a close right after it is at depth 1 and is
// reported as a close, not as end-of-line.
HRESULT SourceScanner::NextKind(std::uint32_t* kind) {
  if (!kind) return E_POINTER;
  const auto& tokens = current().tokens;
  if (atSectionEnd() || pos_.place.token + 1 >= tokens.size()) {
    *kind = kEndOfLine;
    return S_OK;
  }
  const RawToken& next = tokens[pos_.place.token + 1];
  const Section& section = pos_.section;
  const std::uint32_t depth = section.depth + (token().kind == section.open ? 1 : 0) -
                              (token().kind == section.close && section.depth > 0 ? 1 : 0);
  *kind = section.active && next.kind == section.close && depth == 0 ? std::uint32_t{kEndOfLine} : next.kind;
  return S_OK;
}

HRESULT SourceScanner::BeginEmbedded(const char16_t*, std::uint32_t openKind, std::uint32_t closeKind) {
  if (pos_.section.active) return E_UNEXPECTED;
  // Sections do not nest, and open and close must differ with neither being end-of-line, since
  // end-of-line already marks the section's end. The rest of the line from the current token is
  // retokenized as embedded text, and the depth starts at 0.
  if (openKind == closeKind || openKind == kEndOfLine || closeKind == kEndOfLine) return E_INVALIDARG;
  retokenizeEmbedded(lines_[pos_.line].text, token().begin, current(), lineMemory_);
  pos_.section = Section{true, openKind, closeKind, 0};
  raw_ = false;
  publish();
  return S_OK;
}

HRESULT SourceScanner::EndEmbedded(const char16_t*) {
  // The section is cleared first, and then the line is re-read from the current token to its end
  // by the line grammar, so the commands after the section tokenize as usual.
  if (!pos_.section.active) return E_UNEXPECTED;
  pos_.section = Section{};
  retokenizeArgumentRest(lines_[pos_.line].text, token().begin, current(), lineMemory_);
  publish();
  return S_OK;
}

HRESULT SourceScanner::StateHere(const std::uint8_t** state) {
  return LineState(state, static_cast<std::int32_t>(pos_.line + 1));
}

HRESULT SourceScanner::SourceName(const char16_t** name) {
  if (!name) return E_POINTER;
  *name = name_.c_str();
  return S_OK;
}

// A line out of range is not an error, and neither is a line with no stored state: both give a
// null state with S_OK.
HRESULT SourceScanner::LineState(const std::uint8_t** state, std::int32_t line) {
  if (!state) return E_POINTER;
  *state = nullptr;
  if (line < 1 || static_cast<std::size_t>(line) > lines_.size()) return S_OK;
  const auto& s = lines_[static_cast<std::size_t>(line - 1)].state;
  if (s) *state = s->data();
  return S_OK;
}

HRESULT SourceScanner::StoreLineStates(std::int32_t first, std::int32_t count,
                                       const std::uint8_t* const* states) {
  // first is 0-based, unlike the line numbers elsewhere, and states[i] goes to line first + i. On
  // 5 lines, first = 2 with count = 3 fits and first = 3 with count = 3 fails. An invalid block
  // clears that line's state instead of failing the call.
  if (first < 0 || count < 0 || (count > 0 && !states)) return E_INVALIDARG;
  if (static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > lines_.size()) return E_INVALIDARG;
  for (std::int32_t i = 0; i < count; ++i)
    lines_[static_cast<std::size_t>(first + i)].state = validState(states[i]);
  return S_OK;
}

void SourceScanner::colour(std::size_t line, std::uint32_t begin, std::uint32_t end,
                           std::uint32_t attribute) {
  auto& words = tokenized(line).words;
  // Bits 10 to 13 give the language, with 0 meaning this scanner's own, and bits 0 to 8 give the
  // attribute. For example 0x0805 gives language 2 and attribute 5, word 0x0805, while 0x0005
  // gives word 0x0405 for language 1. The range is clipped to the line's length.
  const std::uint16_t language = (attribute >> 10) & 0xF;
  const std::uint16_t word = attributeWord(attribute & 0x1FF, language ? language : kLanguageSelf);
  end = std::min<std::uint32_t>(end, static_cast<std::uint32_t>(words.size()));
  for (std::uint32_t i = begin; i < end; ++i) words[i] = word;
}

HRESULT SourceScanner::ColourRest(std::uint32_t attribute, std::int32_t* result) {
  // 0x3DFF is the largest attribute accepted.
  if (attribute > 0x3DFF) return E_INVALIDARG;
  const std::uint32_t begin = token().begin;
  // Inside an embedded section the rest ends at the section's close.
  if (pos_.section.active) {
    std::uint32_t kind = kindHere();
    while (kind != kEndOfLine) Advance(&kind);
  } else {
    // Outside a section the line's one end-of-line token is its last.
    pos_.place.token = static_cast<std::uint32_t>(current().tokens.size() - 1);
    publish();
  }
  const std::uint32_t end =
      atSectionEnd() ? token().begin : static_cast<std::uint32_t>(lines_[pos_.line].text.size());
  colour(pos_.line, begin, end, attribute);
  if (result) *result = 0;
  return S_OK;
}

HRESULT SourceScanner::LineCount(std::int32_t* count) {
  if (!count) return E_POINTER;
  *count = static_cast<std::int32_t>(realCount_);
  return S_OK;
}

HRESULT SourceScanner::ColourToken(std::uint32_t attribute) {
  if (attribute > 0x3DFF) return E_INVALIDARG;
  // A mark left on an earlier line colours nothing: tokens never span lines.
  if (pos_.place.markLine == pos_.line) colour(pos_.line, pos_.place.markBegin, token().begin, attribute);
  return S_OK;
}

HRESULT SourceScanner::Line(std::int32_t* line) {
  if (!line) return E_POINTER;
  *line = static_cast<std::int32_t>(pos_.line + 1);
  return S_OK;
}

HRESULT SourceScanner::Offset(std::int32_t* offset) {
  if (!offset) return E_POINTER;
  *offset = static_cast<std::int32_t>(token().begin);
  return S_OK;
}

HRESULT SourceScanner::LineText(const char16_t** text) {
  if (!text) return E_POINTER;
  *text = lines_[pos_.line].text.data();
  return S_OK;
}

HRESULT SourceScanner::TokenBegin() {
  // Sets an empty mark at the current token's start; TokenEnd later extends it to wherever the
  // cursor then stands on the same line.
  pos_.place.markLine = static_cast<std::uint32_t>(pos_.line);
  pos_.place.markBegin = pos_.place.markEnd = token().begin;
  return S_OK;
}

HRESULT SourceScanner::TokenEnd() {
  // If the cursor has moved to another line, the mark collapses to empty.
  pos_.place.markEnd = pos_.place.markLine == pos_.line ? token().begin : pos_.place.markBegin;
  return S_OK;
}

HRESULT SourceScanner::TokenText(const char16_t** begin, const char16_t** end) {
  if (!begin || !end) return E_POINTER;
  const char16_t* base = lines_[pos_.place.markLine].text.data();
  *begin = base + pos_.place.markBegin;
  *end = base + std::max(pos_.place.markBegin, pos_.place.markEnd);
  return S_OK;
}

HRESULT SourceScanner::SaveCheckpoint(std::uint32_t* handle) {
  if (!handle) return E_POINTER;
  *handle = nextHandle_++;
  // Field by field: the place was just written in 32-bit pieces (through the view), and a
  // wide copy of it would wait for those stores.
  Checkpoint& c = checkpoints_.emplace_back();
  c.handle = *handle;
  c.position.line = pos_.line;
  c.position.place.token = pos_.place.token;
  c.position.place.markLine = pos_.place.markLine;
  c.position.place.markBegin = pos_.place.markBegin;
  c.position.place.markEnd = pos_.place.markEnd;
  c.position.raw = raw_;
  c.position.section = pos_.section;
  return S_OK;
}

HRESULT SourceScanner::RestoreCheckpoint(std::uint32_t handle) {
  // The newest match is found first. Restoring keeps the checkpoint, so it can be restored again;
  // an unknown handle gives E_INVALIDARG.
  for (auto it = checkpoints_.rbegin(); it != checkpoints_.rend(); ++it)
    if (it->handle == handle) {
      pos_ = it->position;
      raw_ = it->position.raw;
      publish();
      return S_OK;
    }
  return E_INVALIDARG;
}

HRESULT SourceScanner::ReleaseCheckpoint(std::uint32_t handle) {
  for (auto it = checkpoints_.rbegin(); it != checkpoints_.rend(); ++it)
    if (it->handle == handle) {
      // std::next(it).base() turns the reverse iterator into the forward iterator of the same
      // element. Releasing an unknown handle is not an error.
      checkpoints_.erase(std::next(it).base());
      return S_OK;
    }
  return S_OK;
}

HRESULT SourceScanner::PositionState(std::uint32_t* state) {
  if (!state) return E_POINTER;
  const TokenizedLine& line = current();
  if (pos_.place.token != 0)
    *state = 0;
  else if (lines_[pos_.line].beganEmbedded)
    *state = 3;
  else
    *state = line.beganInComment ? 2 : 1;
  return S_OK;
}

HRESULT SourceScanner::AtLineEnd(std::int32_t* atEnd) {
  if (!atEnd) return E_POINTER;
  *atEnd = kindHere() == kEndOfLine ? 1 : 0;
  return S_OK;
}

HRESULT SourceScanner::Notify(std::int32_t action, std::int32_t, const char16_t*) {
  // Only actions 0 and 1 are accepted, and each one is only counted for BlockEventCount.
  if (action != 0 && action != 1) return E_INVALIDARG;
  ++blockEvents_;
  return S_OK;
}

HRESULT SourceScanner::LineAttributes(std::int32_t line, const std::uint16_t** words, std::int32_t* count) {
  if (!words || !count) return E_POINTER;
  // Line numbers start at 1 and are bounded by the real count, so the placeholder line kept for
  // empty text is refused.
  if (line < 1 || static_cast<std::size_t>(line) > realCount_) return E_INVALIDARG;
  const auto& w = tokenized(static_cast<std::size_t>(line - 1)).words;
  *words = w.data();
  *count = static_cast<std::int32_t>(w.size());
  return S_OK;
}

HRESULT SourceScanner::RecoverCount(std::int32_t* count) {
  return count ? (*count = recovers_, S_OK) : E_POINTER;
}
HRESULT SourceScanner::ErrorCount(std::int32_t* count) {
  return count ? (*count = errors_, S_OK) : E_POINTER;
}
HRESULT SourceScanner::BlockEventCount(std::int32_t* count) {
  return count ? (*count = blockEvents_, S_OK) : E_POINTER;
}

// Runs: one word for a single character, a marker word and a count for longer runs, so
// the words written never exceed the line length (the run area's capacity).
void SourceScanner::writeRuns(SourceLine& line) {
  // Lines without an object or without a run area are skipped.
  if (!line.object || !line.object->runs) return;
  // The line's index is found from its address in lines_.
  const auto& words = tokenized(static_cast<std::size_t>(&line - lines_.data())).words;
  std::uint32_t header;
  // The run area is preceded by a header, a 32-bit word 8 bytes before it. Its low 16 bits are
  // read as the capacity and, on return, replaced by the number of words written; its high 16 bits
  // are kept.
  std::memcpy(&header, reinterpret_cast<const char*>(line.object->runs) - 8, 4);
  const std::size_t capacity = std::min<std::size_t>(header & 0xFFFF, words.size());
  const std::uint16_t* w = words.data();
  const std::size_t count = words.size();
  std::uint16_t* runs = line.object->runs;
  std::size_t out = 0;
  for (std::size_t i = 0; i < count && out < capacity;) {
    const std::uint16_t word = w[i];
    // A run is capped at 0xFFFF characters so its count fits in one word. For example the words
    // {5, 5, 5, 7} become 0x8005, 3, 7, which is three words.
    const std::size_t limit = std::min(count, i + 0xFFFF);
    std::size_t j = i + 1;
    while (j < limit && w[j] == word) ++j;
    const std::size_t n = j - i;
    if (n == 1) {
      runs[out++] = word;
    } else {
      // A run that no longer fits in the remaining capacity ends the writing.
      if (out + 2 > capacity) break;
      runs[out++] = static_cast<std::uint16_t>(0x8000 | word);
      runs[out++] = static_cast<std::uint16_t>(n);
    }
    i = j;
  }
  header = (header & 0xFFFF0000u) | static_cast<std::uint32_t>(out);
  std::memcpy(reinterpret_cast<char*>(line.object->runs) - 8, &header, 4);
}

}  // namespace kesto::kestocom
