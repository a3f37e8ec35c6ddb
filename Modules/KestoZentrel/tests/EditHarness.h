// An editor host's side of colouring after edits: a document that keeps each line's start
// state and colours from its last colouring and, after a one-line edit, recolours as a host
// does, from the nearest line before the edit whose stored state it may resume at. Through
// the flat entry (the host holds the states) and through ColourLines (the source holds them).
#pragma once

#include "FlatColour.h"
#include "Harness.h"

#include <Parser/LineState.h>

#include <kestocom/KestoCOM.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kesto::zentrel::testing {

using Bytes = std::vector<std::uint8_t>;

struct HeldColours {
  std::vector<Bytes> states;   // each line's start state block
  std::vector<Bytes> colours;  // each line's attribute indexes, one per character
  bool operator==(const HeldColours&) const = default;
};

inline Bytes blockBytes(const std::uint8_t* block) {
  return block ? Bytes(block, block + blockSize(block)) : Bytes{};
}

inline bool resumable(const Bytes& state) { return !state.empty() && !isNullBlock(state.data()); }

// The flat entry over `lines` from `first` on, with the stored states of those lines (none
// when empty); the result replaces the colouring's lines from `first`. Answers the count.
inline std::int32_t colourFlatFrom(bool mac, const std::vector<std::u16string>& lines, std::size_t first,
                                   std::int32_t minLines, HeldColours& into, bool useStored) {
  std::vector<std::uint16_t> lengths;
  std::vector<const char16_t*> texts;
  std::vector<const std::uint8_t*> stored;
  for (std::size_t i = first; i < lines.size(); ++i) {
    lengths.push_back(static_cast<std::uint16_t>(lines[i].size()));
    texts.push_back(lines[i].data());
    stored.push_back(useStored && !into.states[i].empty() ? into.states[i].data() : nullptr);
  }
  std::int32_t count = 0;
  std::uint8_t** states = nullptr;
  std::uint8_t** attributes = nullptr;
  const auto n = static_cast<std::int32_t>(lengths.size());
  if (NewSyntaxColor(mac, n, minLines, lengths.data(), texts.data(), useStored ? stored.data() : nullptr,
                     &count, &states, &attributes) != 1)
    return -1;
  into.states.resize(lines.size());
  into.colours.resize(lines.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t at = first + static_cast<std::size_t>(i);
    into.states[at] = blockBytes(states[i]);
    into.colours[at].assign(attributes[i], attributes[i] + lines[at].size());
  }
  NewSyntaxColorFree(count, states, attributes);
  return count;
}

inline HeldColours wholeFlat(bool mac, const std::vector<std::u16string>& lines) {
  HeldColours c;
  colourFlatFrom(mac, lines, 0, static_cast<std::int32_t>(lines.size()), c, false);
  return c;
}

// After line `edited` changed: from the nearest line at or before it with a state to resume
// at, at least up to the edited line. Answers the lines coloured.
inline std::int32_t recolourFlat(bool mac, const std::vector<std::u16string>& lines, std::size_t edited,
                                 HeldColours& held) {
  std::size_t first = edited;
  while (first > 0 && !resumable(held.states[first])) --first;
  return colourFlatFrom(mac, lines, first, static_cast<std::int32_t>(edited - first + 1), held, true);
}

// Each line ends with its line end, so that a last line left empty is a line of the source.
inline std::u16string joined(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const auto& line : lines) text += line + u"\n";
  return text;
}

// ColourLines over a new source of `lines` that holds `seed`'s states (a host's source after
// an edit), lines first to first + count - 1 asked for; the colouring is read back from the
// source: every line the call coloured, the others as `seed` had them.
inline HeldColours colourThroughClass(bool mac, const std::vector<std::u16string>& lines,
                                      const HeldColours* seed, std::int32_t first, std::int32_t count,
                                      std::int32_t* done = nullptr) {
  const std::u16string text = joined(lines);
  ISourceScanner* source = nullptr;
  COM_CreateTextSource(u"edit", text.data(), text.size(), &source);
  const auto n = static_cast<std::int32_t>(lines.size());
  if (seed) {
    std::vector<const std::uint8_t*> states;
    for (const Bytes& s : seed->states) states.push_back(s.empty() ? nullptr : s.data());
    source->StoreLineStates(0, n, states.data());
  }
  IAllocator* allocator = newAllocator();
  std::int32_t start = 0, coloured = 0;
  colourLines(mac, allocator, allocator, source, 0, first, count, &start, &coloured);
  allocator->Release();
  HeldColours out =
      seed ? *seed : HeldColours{std::vector<Bytes>(lines.size()), std::vector<Bytes>(lines.size())};
  ITextSourceInfo* info = nullptr;
  source->QueryInterface(ITextSourceInfo::iid, reinterpret_cast<void**>(&info));
  for (std::int32_t line = 1; line <= n; ++line) {
    const std::uint8_t* state = nullptr;
    source->LineState(&state, line);
    out.states[static_cast<std::size_t>(line - 1)] = blockBytes(state);
    if (line < start || line >= start + coloured) continue;
    const std::uint16_t* words = nullptr;
    std::int32_t length = 0;
    info->LineAttributes(line, &words, &length);
    Bytes& colours = out.colours[static_cast<std::size_t>(line - 1)];
    colours.resize(static_cast<std::size_t>(length));
    attributesOf(words, colours.size(), colours.data());
  }
  info->Release();
  source->Release();
  if (done) *done = coloured;
  return out;
}

inline HeldColours wholeThroughClass(bool mac, const std::vector<std::u16string>& lines) {
  return colourThroughClass(mac, lines, nullptr, 1, static_cast<std::int32_t>(lines.size()));
}

}  // namespace kesto::zentrel::testing
