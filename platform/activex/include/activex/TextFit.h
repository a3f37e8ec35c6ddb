#pragma once

#include "activex/DrawState.h"
#include "activex/Length.h"

#include <string>
#include <string_view>
#include <vector>

namespace kesto::activex {

struct TextBoxOp;

// One line of a text box as it is drawn, placed in the box's own (unturned) frame.
struct FittedLine {
  std::string text;  // UTF-8
  Length left, top;  // of the line's cell, from the box's top-left corner
  Length width;      // advance of the text
};

struct FittedText {
  FontSpec font;     // the size the text is set at
  Length ascent;     // baseline below a line's top
  Length inkHeight;  // ascent + descent: how far a line's glyphs reach down
  Length lineSpacing;
  std::vector<FittedLine> lines;
  bool shrunk = false;  // set smaller than asked
  bool cut = false;     // text left off and marked with an ellipsis
};

// How a plain text box sets its text: it keeps the text inside the box. A box with a height
// wraps its lines at word boundaries within the width; what still does not fit is set smaller,
// down to a floor (half the size, never below 6 points unless asked for less), and what does
// not fit at the floor is cut with an ellipsis. A box of height 0 holds one line per text line
// and only shrinks and cuts. A box of width 0 takes its text as it is, and so does every box
// without `shrink` apart from wrapping.
FittedText fitText(std::string_view text, const TextStyle& style, Length width, Length height,
                   bool shrink = true);
FittedText fitText(const TextBoxOp& op);

// The smallest size a box sets its text at when it was asked for `size` points.
double floorSize(double size);

// One line of a rich-text box as it is drawn: its text and the box round its letters' ink,
// in page units from the box's top-left corner.
struct RichLine {
  std::string text;  // UTF-8, a hyphen where a word breaks
  double left = 0, top = 0, width = 0, height = 0;
};

struct FittedRichText {
  double scale = 1;         // of every size the code gives
  bool hyphenated = false;  // long words break at their syllables
  bool cut = false;         // whole lines left off below the box
  std::vector<RichLine> lines;
};

// How a rich-text box sets its code so that all of it shows: first smaller, every size in
// proportion down to the floor of each, then with long words broken at their syllables
// (German hyphenation), and only at the floor with both lines the box cannot hold left off,
// whole. A word never breaks between two letters without a hyphen unless it has no break
// point at all.
FittedRichText fitRichText(std::string_view rtf, Length width, Length height, const TextStyle& style);

}  // namespace kesto::activex
