// Splits one line into raw tokens and classifies its blanks by the line grammar: the
// blank run after the label (and in the dot prefix) is a line-start separator, a single
// blank between a command word and its argument is white space, and blanks between
// commands (or after an argumentless command) are a command separator.
#pragma once

#include <kestocom/ComponentInterfaces.h>
#include <kestocom/TokenKinds.h>

#include <cstdint>
#include <memory_resource>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kesto::kestocom {

using RawToken = ScannerToken;

constexpr std::uint16_t kLanguageSelf = 1;
constexpr std::uint16_t attributeWord(std::uint16_t attribute, std::uint16_t language = kLanguageSelf) {
  return static_cast<std::uint16_t>((language << 10) | attribute);
}

// A pool allocator whose vectors leave the elements a resize adds unset: the tokenizer writes
// every one of them at once, and setting each first costs a loop turn a character.
template <class T>
struct LineAllocator : std::pmr::polymorphic_allocator<T> {
  static_assert(std::is_trivially_copyable_v<T>);
  using std::pmr::polymorphic_allocator<T>::polymorphic_allocator;
  LineAllocator() noexcept = default;
  template <class U>
  LineAllocator(const LineAllocator<U>& other) noexcept
      : std::pmr::polymorphic_allocator<T>(other.resource()) {}
  template <class U>
  struct rebind {
    using other = LineAllocator<U>;
  };
  LineAllocator select_on_container_copy_construction() const { return {}; }
  using std::pmr::polymorphic_allocator<T>::construct;
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
};
template <class T>
using LineVector = std::vector<T, LineAllocator<T>>;

// Its memory comes from `memory`: a scanner gives all its lines one pool, freed at once.
struct TokenizedLine {
  explicit TokenizedLine(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
      : tokens(memory), words(memory) {}

  LineVector<RawToken> tokens;      // always ends with one end-of-line token
  LineVector<std::uint16_t> words;  // attribute word per character
  bool beganInComment = false;      // a block comment from an earlier line runs into it
  bool endsInComment = false;       // a block comment is still open at its end
};

// Tokenizes `text`; `inComment` says whether a block comment is open at its start.
void tokenizeLine(std::u16string_view text, bool inComment, TokenizedLine& out);
// The same, splitting the line in `scratch`, which a caller of many lines keeps.
void tokenizeLine(std::u16string_view text, bool inComment, TokenizedLine& out,
                  std::vector<RawToken>& scratch);

// Replaces the tokens from `from` (a character offset) to the end of the line.
// Embedded text: blanks are white space, no comments, quotes are single tokens.
void retokenizeEmbedded(std::u16string_view text, std::uint32_t from, LineVector<RawToken>& tokens);
// The rest of a command's argument and the commands after it, by the line grammar.
void retokenizeArgumentRest(std::u16string_view text, std::uint32_t from, LineVector<RawToken>& tokens);

}  // namespace kesto::kestocom
