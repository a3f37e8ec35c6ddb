/*
 * Implements the out-of-line half of the wrapper around the scanner object. The constructor starts
 * the object, requires its block interface and takes its view when one is offered. Every call to
 * the object goes through moving(): pending checkpoints are saved, the object is handed the place
 * kept here, and the view is read again afterwards. check() turns each failure into a
 * CQNComException that carries a site number and a file name. While the object is direct,
 * colourRest works on the view's line without any call.
 */
#include "Scanner.h"

#include <Parser/ScannerCheckpoint.h>

#include <algorithm>
#include <utility>

namespace kesto::zentrel {
namespace {

constexpr const char* kFile = "ztlScanner";

// On success the HRESULT is passed through unchanged, S_FALSE included, so that callers can still
// tell success codes apart.
HRESULT check(HRESULT hr, std::int32_t line, const char* file = kFile) {
  if (FAILED(hr)) throw CQNComException(hr, line, file);
  return hr;
}

}  // namespace

Scanner::Scanner(ISourceScanner* object) : object_(object) {
  if (!object_) throw CQNComException(E_POINTER, 37, kFile);
  check(object_->Start(1, 0), 37);
  check(object_->QueryInterface(IScannerBlocks::iid, reinterpret_cast<void**>(&blocks_)), 44);
  // The view belongs to the object, which outlives this wrapper; no reference is kept.
  IScannerView* view = nullptr;
  if (SUCCEEDED(object_->QueryInterface(IScannerView::iid, reinterpret_cast<void**>(&view))) && view) {
    view_ = view->View();
    view->Release();
  }
  // With no view, reload() only counts the call, and every position question then goes to the
  // object.
  reload();
}

// The object is left where this wrapper stepped to.
Scanner::~Scanner() {
  // Hands the object the place this wrapper stepped to, so that the next user of the object finds
  // it where parsing left off.
  if (view_) put(at_);
  if (blocks_) blocks_->Release();
}

void Scanner::reload() {
  // Counted here because every call ends in reload(), so colourStamp() changes after any call.
  ++asked_;
  if (!view_) return;
  const ScannerView& view = *view_;
  line_ = view.line;
  lineIndex_ = static_cast<std::uint32_t>(line_ - 1);
  text_ = view.text;
  length_ = view.length;
  direct_ = view.direct;
  tokens_ = view.tokens;
  own_ = {static_cast<std::uint16_t>(view.kind), static_cast<std::uint32_t>(view.offset)};
  objectToken_ = view.place->token;
  const ScannerPlace& place = *view.place;
  // While direct, the place points into the line's token array at the object's token index;
  // otherwise it points to own_, which holds the kind and offset the view reported.
  at_ = {direct_ ? tokens_ + place.token : &own_, place.markLine, place.markBegin, place.markEnd, view.state};
  words_ = view.words;
  wordCount_ = view.wordCount;
}

void Scanner::save(ScannerCheckpoint& checkpoint) {
  settled();
  checkpoint.save();
}

void Scanner::restore(ScannerCheckpoint& checkpoint) {
  settled();
  try {
    checkpoint.restore();
  } catch (...) {
    reload();
    throw;
  }
  reload();
}

HRESULT Scanner::seekLine(std::int32_t line) {
  return check(moving([&](ISourceScanner* o) { return o->SeekLine(line); }), 56);
}
HRESULT Scanner::askTokenBegin() {
  return check(moving([&](ISourceScanner* o) { return o->TokenBegin(); }), 67);
}
HRESULT Scanner::askTokenEnd() {
  return check(moving([&](ISourceScanner* o) { return o->TokenEnd(); }), 78);
}

std::int32_t Scanner::colourRest(std::uint32_t attribute) {
  // The same bound as colourToken: only attributes of this language are written straight into the
  // view's words.
  if (direct_ && attribute <= 0x3DFF) {
    // What the object does, without a call: the rest of the line takes the attribute and the
    // place goes to the line's end token (the raw region it is bracketed with for comments
    // changes nothing else).
    colourRestHere(attribute);
    const ScannerToken* end = at_.token;
    while (end->kind != 2) ++end;
    if (end != at_.token) {
      at_.token = end;
      at_.state = 0;
    }
    return 0;
  }
  std::int32_t result = 0;
  auto colour = [&](ISourceScanner* o) { return o->ColourRest(attribute, &result); };
  // Attribute 7 is the comment attribute, and comment colouring is bracketed by BeginRaw and
  // EndRaw.
  if (attribute == 7) {
    check(moving([](ISourceScanner* o) { return o->BeginRaw(); }), 46,
          "..\\..\\Include\\Parser\\parseScannerNoTokens");
    check(moving(colour), 95);
    check(moving([](ISourceScanner* o) { return o->EndRaw(); }), 54,
          "..\\..\\Include\\Parser\\parseScannerNoTokens");
  } else {
    check(moving(colour), 101);
  }
  return result;
}

std::uint32_t Scanner::askTokenKind() {
  std::uint32_t kind = 0;
  check(moving([&](ISourceScanner* o) { return o->TokenKind(&kind); }), 116);
  return kind;
}

std::int32_t Scanner::askLine() {
  std::int32_t line = 0;
  check(moving([&](ISourceScanner* o) { return o->Line(&line); }), 130);
  return line;
}

std::int32_t Scanner::askOffset() {
  std::int32_t offset = 0;
  check(moving([&](ISourceScanner* o) { return o->Offset(&offset); }), 144);
  return offset;
}

HRESULT Scanner::askColourToken(std::uint32_t attribute) {
  return check(moving([&](ISourceScanner* o) { return o->ColourToken(attribute); }), 173);
}

std::uint32_t Scanner::askAdvance() {
  std::uint32_t kind = 0;
  check(moving([&](ISourceScanner* o) { return o->Advance(&kind); }), 196);
  return kind;
}

TokenText Scanner::askTokenText() {
  TokenText text;
  check(moving([&](ISourceScanner* o) { return o->TokenText(&text.begin, &text.end); }), 217);
  // A null begin or a reversed range becomes an empty text at begin.
  if (!text.begin || text.end < text.begin) text.end = text.begin;
  return text;
}

char16_t Scanner::askCurrentChar() {
  std::uint16_t ch = 0;
  check(moving([&](ISourceScanner* o) { return o->CurrentChar(&ch); }), 231);
  return static_cast<char16_t>(ch);
}

std::uint32_t Scanner::askNextKind() {
  std::uint32_t kind = 0;
  check(moving([&](ISourceScanner* o) { return o->NextKind(&kind); }), 245);
  return kind;
}

std::uint32_t Scanner::askPositionState() {
  std::uint32_t state = 0;
  check(moving([&](ISourceScanner* o) { return o->PositionState(&state); }), 259);
  return state;
}

bool Scanner::askAtLineEnd() {
  std::int32_t atEnd = 0;
  check(moving([&](ISourceScanner* o) { return o->AtLineEnd(&atEnd); }), 273);
  return atEnd != 0;
}

const std::uint8_t* Scanner::lineState(std::int32_t line) {
  const std::uint8_t* state = nullptr;
  check(moving([&](ISourceScanner* o) { return o->LineState(&state, line); }), 286);
  return state;
}

HRESULT Scanner::storeLineStates(std::int32_t first, std::int32_t count, const std::uint8_t* const* states) {
  return check(moving([&](ISourceScanner* o) { return o->StoreLineStates(first, count, states); }), 311);
}

HRESULT Scanner::recover() {
  return check(moving([](ISourceScanner* o) { return o->Recover(); }), 324);
}

std::int32_t Scanner::blockOpen(std::uint8_t flag) {
  if (!blocks_) throw CQNComException(E_NOTIMPL, 347, kFile);
  check(settledBlocks()->Notify(0, flag, u""), 347);
  reload();
  blockOpenLine_ = line();
  blockOpenFlag_ = flag;
  return blockOpenLine_;
}

HRESULT Scanner::blockClose(std::uint8_t flag) {
  if (!blocks_) throw CQNComException(E_NOTIMPL, 390, kFile);
  if (line() == blockOpenLine_) flag = blockOpenFlag_;
  const HRESULT hr = settledBlocks()->Notify(1, flag, u"");
  // Reloads before checking, so that the cached place is current even when Notify fails.
  reload();
  return check(hr, 390);
}

std::u16string Scanner::sourceName() const {
  const char16_t* name = nullptr;
  if (FAILED(object_->SourceName(&name)) || !name) return {};
  return name;
}

// The target is cleared before its save, so that it no longer counts as pending.
void Scanner::settleDeferred() { saveAt(std::exchange(deferredTarget_, nullptr), deferredPlace_); }

void Scanner::settleParked() { saveAt(std::exchange(parkedTarget_, nullptr), parkedPlace_); }

// Only steps within the line came since `place`: the object goes back there for the save;
// the place here stays where it is.
void Scanner::saveAt(ScannerCheckpoint* target, const Place& place) {
  // Only the object goes back to `place`; at_ is unchanged, and the next settled() call puts the
  // object back there.
  put(place);
  target->save();
}

}  // namespace kesto::zentrel
