// The thin wrapper through which the parser talks to the outside scanner object: every
// failed call becomes a CQNComException, so parser code never tests return codes.
#pragma once

#include <Parser/Exceptions.h>
#include <Parser/TokenText.h>

#include <kestocom/ComponentInterfaces.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace kesto::zentrel {

class ScannerCheckpoint;

class Scanner {
 public:
  // Starts the object and takes its block interface; the object itself is borrowed.
  explicit Scanner(ISourceScanner* object);
  ~Scanner();
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // The object itself, for calls past this wrapper: a deferred checkpoint is taken first and
  // the object is given the place this wrapper stepped to. Whoever moves the object through
  // it calls reload() before using this wrapper again.
  ISourceScanner* object() { return settled(); }
  // Takes the object's place and view again after calls past this wrapper.
  void reload();

  // A checkpoint taken only when needed: while the scanner merely steps within its line,
  // its view and place are enough to go back. Any other call first saves `target` there.
  // False when the object offers no direct view: save at once then.
  bool deferCheckpoint(ScannerCheckpoint* target) {
    if (!direct_) return false;
    if (deferredTarget_) settle();
    deferHere(target);
    return true;
  }
  // The same while steppable, which the caller has asked.
  void deferHere(ScannerCheckpoint* target) {
    deferredPlace_ = at_;
    deferredTarget_ = target;
  }
  bool deferred(const ScannerCheckpoint* target) const { return deferredTarget_ == target; }
  // Back to the deferred place; the checkpoint stays deferred.
  void rewindDeferred() { at_ = deferredPlace_; }
  void dropDeferred() { deferredTarget_ = nullptr; }
  // Where the deferred checkpoint was taken, on the line this wrapper still stands on.
  std::int32_t deferredOffset() const { return static_cast<std::int32_t>(deferredPlace_.token->begin); }
  std::uint32_t deferredState() const { return deferredPlace_.state; }
  // A deferred checkpoint that outlives the steps it was deferred for (a look-ahead's, which
  // a parser checkpoint shares) waits apart, so that the scanner steps on and defers the next
  // one; most are given up before any call would need them. One waits at a time: parking
  // another saves the one before.
  void park() {
    if (parkedTarget_) settleParked();
    parkedTarget_ = std::exchange(deferredTarget_, nullptr);
    parkedPlace_ = deferredPlace_;
  }
  bool parked(const ScannerCheckpoint* target) const { return parkedTarget_ == target; }
  bool anyParked() const { return parkedTarget_ != nullptr; }
  // The parked checkpoint has moved to `target`, or is given up unsaved.
  void repark(ScannerCheckpoint* target) { parkedTarget_ = target; }
  void dropParked() { parkedTarget_ = nullptr; }
  // Deferred again, when nothing else is: its holder stands as before it was shared.
  void unpark() {
    if (deferredTarget_) return;
    deferredTarget_ = std::exchange(parkedTarget_, nullptr);
    deferredPlace_ = parkedPlace_;
  }
  // Saves what waits; most calls find nothing waiting.
  void settle() {
    if (parkedTarget_) settleParked();
    if (deferredTarget_) settleDeferred();
  }
  // A checkpoint of the object where this wrapper stands, and the way back to one.
  void save(ScannerCheckpoint& checkpoint);
  void restore(ScannerCheckpoint& checkpoint);

  HRESULT seekLine(std::int32_t line);
  // With a view the token's text is taken from the line without asking the object; the
  // mark is kept here and given to the object with the place, which colouring uses.
  HRESULT tokenBegin() {
    if (!view_) return askTokenBegin();
    markBegin();
    return S_OK;
  }
  HRESULT tokenEnd() {
    if (!view_) return askTokenEnd();
    markEnd();
    return S_OK;
  }
  // What the calls above and below do while the object offers a view, for a reader that has
  // asked once whether it does.
  void markBegin() {
    // The object's mark, set as its TokenBegin sets it, and the marked line's text.
    at_.markLine = lineIndex_;
    at_.markBegin = at_.markEnd = at_.token->begin;
    markText_ = text_;
  }
  void markEnd() {
    const bool sameLine = at_.markLine == lineIndex_;
    at_.markEnd = sameLine ? at_.token->begin : at_.markBegin;
  }
  // After markBegin() and steps within the same line only: the mark ends here, its text, and
  // its colouring, with no question of which line the mark is on.
  TokenText markToHere() {
    at_.markEnd = at_.token->begin;
    return {markText_ + at_.markBegin, markText_ + at_.markEnd};
  }
  // What markBegin() at `from`, a raw token of this line behind the current one, and
  // markToHere() do, in one: a read that marks nothing on its way sets its mark once.
  TokenText markFromHere(const ScannerToken* from) {
    at_.markLine = lineIndex_;
    at_.markBegin = from->begin;
    at_.markEnd = at_.token->begin;
    markText_ = text_;
    return {text_ + at_.markBegin, text_ + at_.markEnd};
  }
  const ScannerToken* tokenHere() const { return at_.token; }
  void colourToHere(std::uint32_t attribute) { colourWords(at_.markBegin, at_.token->begin, attribute); }
  TokenText marked() const {
    return {markText_ + at_.markBegin, markText_ + std::max(at_.markBegin, at_.markEnd)};
  }
  // colourToken() while a checkpoint is deferred: the view is there and the mark, set since,
  // is on this line.
  HRESULT colourMarkedHere(std::uint32_t attribute) {
    if (attribute > 0x3DFF) return askColourToken(attribute);
    colourWords(at_.markBegin, at_.token->begin, attribute);
    return S_OK;
  }
  // Whether the place kept here answers line() and offset(), without asking the object.
  bool answersPlace() const { return view_ != nullptr; }
  std::uint32_t kindHere() const { return at_.token->kind; }
  std::uint32_t placeState() const { return at_.state; }
  std::int32_t offsetHere() const { return static_cast<std::int32_t>(at_.token->begin); }
  std::int32_t lineHere() const { return line_; }
  std::int32_t colourRest(std::uint32_t attribute);
  // What colourRest() colours, from where the scanner stands, without moving it: only while
  // steppable, with an attribute of this language.
  void colourRestHere(std::uint32_t attribute) { colourWords(at_.token->begin, length_, attribute); }
  // The same without moving for the raw token here, and for the rest after it; the current
  // token is not the line's end.
  void colourTokenHere(std::uint32_t attribute) {
    colourWords(at_.token->begin, at_.token[1].begin, attribute);
  }
  void colourRestAfterHere(std::uint32_t attribute) { colourWords(at_.token[1].begin, length_, attribute); }
  // Grows with every colouring and every call to the object (which may colour or move it):
  // while it stands, what was coloured stays so.
  std::uint64_t colourStamp() const { return coloured_ + asked_; }
  // Position questions are answered from the place kept here when the object offers a view.
  std::uint32_t tokenKind() { return view_ ? kindHere() : askTokenKind(); }
  std::int32_t line() { return view_ ? line_ : askLine(); }
  std::int32_t offset() { return view_ ? offsetHere() : askOffset(); }
  HRESULT colourToken(std::uint32_t attribute) {
    if (!view_ || attribute > 0x3DFF) return askColourToken(attribute);
    // The object's colouring: the marked characters of this line up to the current token.
    if (at_.markLine != lineIndex_) return S_OK;
    colourWords(at_.markBegin, at_.token->begin, attribute);
    return S_OK;
  }
  // Steps within the line may be taken directly, and no checkpoint waits to be taken.
  bool steppable() const { return direct_ && !deferredTarget_; }
  // Whether the object lets this wrapper step at all (no embedded section is open).
  bool direct() const { return direct_; }
  // The kind of the raw token after the current one, which is not the line's end; only
  // while steppable.
  std::uint32_t kindAfter() const { return at_.token[1].kind; }
  // A step within a line moves the place kept here; anything else asks the object.
  std::uint32_t advance() {
    if (direct_ && at_.token->kind != 2) return step();
    return askAdvance();
  }
  // One step within the line: only while direct and not on the line's end token.
  std::uint32_t step() {
    ++at_.token;
    at_.state = 0;
    return at_.token->kind;
  }
  // Steps once, then on while `part` takes the kind stepped to: the place is stored once,
  // at the end. The line's end token must be one `part` refuses.
  template <typename Part>
  std::uint32_t stepOver(Part part) {
    const ScannerToken* t = at_.token + 1;
    while (part(t->kind)) ++t;
    at_.token = t;
    at_.state = 0;
    return t->kind;
  }
  // To a raw token further on this line, which the caller found walking the line's tokens.
  void stepTo(const ScannerToken* token) {
    at_.token = token;
    at_.state = 0;
  }
  TokenText tokenText() {
    if (!view_) return askTokenText();
    return marked();
  }
  char16_t currentChar() {
    if (!view_) return askCurrentChar();
    const std::uint32_t at = at_.token->begin;
    return at < length_ ? text_[at] : u'\0';
  }
  // Within the line the tokens answer: the token after the current one, none after the end.
  std::uint32_t nextKind() {
    if (!direct_) return askNextKind();
    const ScannerToken* t = at_.token;
    return t->kind == 2 ? 2u : t[1].kind;
  }
  std::uint32_t positionState() { return view_ ? at_.state : askPositionState(); }
  bool atLineEnd() { return view_ ? kindHere() == 2 : askAtLineEnd(); }
  const std::uint8_t* lineState(std::int32_t line);
  HRESULT storeLineStates(std::int32_t first, std::int32_t count, const std::uint8_t* const* states);
  HRESULT recover();
  std::int32_t blockOpen(std::uint8_t flag);
  HRESULT blockClose(std::uint8_t flag);
  std::u16string sourceName() const;

 private:
  HRESULT askTokenBegin();
  HRESULT askTokenEnd();
  TokenText askTokenText();
  HRESULT askColourToken(std::uint32_t attribute);
  std::uint32_t askAdvance();
  std::uint32_t askTokenKind();
  std::int32_t askLine();
  std::int32_t askOffset();
  char16_t askCurrentChar();
  std::uint32_t askPositionState();
  bool askAtLineEnd();
  std::uint32_t askNextKind();

  // The object's colouring of the characters [begin, end) of the view's line: the attribute
  // word (its language, this one when none, and its index) in each.
  void colourWords(std::uint32_t begin, std::uint32_t end, std::uint32_t attribute) {
    ++coloured_;
    const std::uint32_t language = (attribute >> 10) & 0xF;
    const auto word = static_cast<std::uint16_t>(((language ? language : 1) << 10) | (attribute & 0x1FF));
    end = std::min(end, wordCount_);
    if (end <= begin) return;
    // Most tokens are one character, asked first; the rest a few: four words a store, and the
    // last store ends with the span, overlapping the one before, so that no tail goes word by word.
    const std::uint32_t n = end - begin;
    if (n == 1) {
      words_[begin] = word;
    } else if (n >= 4) {
      const std::uint64_t four = word * 0x0001000100010001ull;
      for (std::uint32_t i = begin; i + 4 < end; i += 4) std::memcpy(words_ + i, &four, sizeof four);
      std::memcpy(words_ + end - 4, &four, sizeof four);
    } else {
      const std::uint32_t two = word * 0x00010001u;
      std::memcpy(words_ + begin, &two, sizeof two);
      std::memcpy(words_ + end - 2, &two, sizeof two);
    }
  }

  // The object's place: its token, whose kind and begin answer the view's questions, its
  // mark and its position state. While the object is direct the token is one of the line's;
  // otherwise it is own_, what the view said, and the object's index waits in objectToken_.
  struct Place {
    const ScannerToken* token;
    std::uint32_t markLine, markBegin, markEnd;
    std::uint32_t state;
  };

 public:
  // Where this wrapper stands and how many times it has coloured and asked the object: two
  // equal notes mean nothing has moved, coloured or asked in between.
  struct Note {
    Place at;
    std::int64_t line;
    std::uint64_t coloured, asked;
    // Compared as bytes: a few wide compares instead of one a field.
    bool operator==(const Note& other) const { return std::memcmp(this, &other, sizeof other) == 0; }
  };
  static_assert(std::has_unique_object_representations_v<Note>, "a note compares as bytes");
  Note note() const { return {at_, line_, coloured_, asked_}; }
  // Whether the mark's text is this line's, which marking it makes it.
  bool markedOnLine() const { return markText_ == text_; }
  void markOnLine() { markText_ = text_; }

 private:
  // The object takes `p` as its place, through its view.
  void put(const Place& p) {
    const auto token = p.token == &own_ ? objectToken_ : static_cast<std::uint32_t>(p.token - tokens_);
    *view_->place = {token, p.markLine, p.markBegin, p.markEnd};
    view_->kind = p.token->kind;
    view_->offset = static_cast<std::int32_t>(p.token->begin);
    view_->state = p.state;
  }
  // Every call to the object goes through here: a deferred checkpoint is taken and the
  // object stands where this wrapper stepped to.
  ISourceScanner* settled() {
    ++asked_;
    settle();
    if (view_) put(at_);
    return object_;
  }
  IScannerBlocks* settledBlocks() {
    settled();
    return blocks_;
  }
  // A call to the object that may move it: the object is settled first and read again after.
  template <typename Call>
  HRESULT moving(Call call) {
    const HRESULT hr = call(settled());
    reload();
    return hr;
  }

  void settleParked();
  void settleDeferred();
  void saveAt(ScannerCheckpoint* target, const Place& place);

  ISourceScanner* object_;
  IScannerBlocks* blocks_ = nullptr;
  ScannerView* view_ = nullptr;
  // While the object offers a view, its place lives here and the object is given it before
  // each call; what the view tells of the line is kept beside it.
  ScannerToken own_{0, 0};
  std::uint32_t objectToken_ = 0;
  Place at_{&own_, 0, 0, 0, 0};
  std::int32_t line_ = 0;
  std::uint32_t lineIndex_ = ~0u;  // line_ counted from 0, as the object's mark counts it
  const char16_t* text_ = nullptr;
  std::uint32_t length_ = 0;
  bool direct_ = false;
  const ScannerToken* tokens_ = nullptr;
  std::uint16_t* words_ = nullptr;
  std::uint32_t wordCount_ = 0;
  const char16_t* markText_ = nullptr;  // the text of the line the object's mark is on
  std::int32_t blockOpenLine_ = -1;
  std::uint8_t blockOpenFlag_ = 0;
  ScannerCheckpoint* deferredTarget_ = nullptr;
  Place deferredPlace_{&own_, 0, 0, 0, 0};
  ScannerCheckpoint* parkedTarget_ = nullptr;
  Place parkedPlace_{&own_, 0, 0, 0, 0};
  std::uint64_t coloured_ = 0;  // colourings through the view
  std::uint64_t asked_ = 0;     // calls to the object, which may colour or move it
};

}  // namespace kesto::zentrel
