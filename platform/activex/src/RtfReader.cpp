// Reader of rich-text code into a QTextDocument. Tolerant: unknown control words and
// destinations are skipped; broken code is read as far as it goes and reported.
#include "activex/RichText.h"

#include <text/CodePage.h>

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

namespace kesto::activex {

namespace {

// Deeper nesting than any real document; beyond it groups are skipped whole.
constexpr int maxDepth = 256;
// Bullet text sits in the margin: never closer to the left edge than this (twips).
constexpr int minBulletIndent = 360;
// Caps a numeric parameter while its digits accumulate, so parameter * 10 cannot overflow long;
// "\fs99999999" reads as 1,000,000 and is then clamped by the fs handling.
constexpr long maxParameter = 1'000'000;

// Where characters of the current group go: into text runs, nowhere, into the font name being
// collected, or into the colour table.
enum class Destination { Text, Skip, FontTable, ColourTable };

// Compared as a whole with == to decide whether a character continues the last run or starts a new
// one; halfPoints 24 is 12 pt.
struct CharState {
  int font = -1;  // -1: the document's default
  int halfPoints = 24;
  bool bold = false, italic = false, underline = false, strike = false;
  int colour = 0;  // 0: automatic
  bool operator==(const CharState&) const = default;
};

struct ParaState {
  Qt::Alignment align = Qt::AlignLeft;
  int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;  // twips
  bool bullet = false;
};

struct State {
  CharState ch;
  ParaState para;
  int uc = 1;
  Destination dest = Destination::Text;
};

struct Run {
  QString text;
  CharState ch;
};

struct Paragraph {
  ParaState para;
  std::vector<Run> runs;
};

class RtfReader {
 public:
  // utf8_ is decided once for the whole input: when it all validates as UTF-8, raw high bytes are
  // decoded as UTF-8, otherwise one by one through the code page.
  explicit RtfReader(std::string_view in) : in_(in), utf8_(text::isValidUtf8(in)) {}

  // Scans byte by byte until the outermost group closes or broken_ is set; the document is built
  // from what was read even when false is returned.
  bool read(QTextDocument& document) {
    // The opening brace of "{\rtf" is the first group.
    while (pos_ < in_.size() && !broken_) {
      const char c = in_[pos_++];
      if (c == '{')
        openGroup();
      else if (c == '}') {
        if (!closeGroup()) break;
      } else if (c == '\\')
        control();
      else if (c != '\r' && c != '\n' && c != '\0')
        rawByte(static_cast<unsigned char>(c));
    }
    // Unclosed groups at the end of input count as broken code.
    if (depth_ != 0) broken_ = true;
    // Text after the last \par becomes a final paragraph, but only if it produced runs.
    if (!current_.runs.empty()) finishParagraph();
    build(document);
    return !broken_;
  }

 private:
  State& state() { return stack_.back(); }

  void openGroup() {
    pendingSkip_ = 0;
    ++depth_;
    // depth_ has already been raised, so read's final depth check also sees the overflow; broken_
    // stops the read loop.
    if (depth_ > maxDepth) {
      broken_ = true;
      return;
    }
    stack_.push_back(stack_.empty() ? State{} : stack_.back());
  }

  // False when the outermost group has closed: whatever follows is no part of the text.
  bool closeGroup() {
    pendingSkip_ = 0;
    if (depth_ <= 0) {
      broken_ = true;
      return false;
    }
    // A font entry whose group closes without a ";" is still recorded.
    if (state().dest == Destination::FontTable && fontNumber_ >= 0) endFontName();
    --depth_;
    stack_.pop_back();
    // Reaching depth 0 makes read break, ignoring anything after the final brace.
    return depth_ > 0;
  }

  // Nothing outside the first group is text: characters and control words there are dropped.
  bool inGroup() const { return !stack_.empty(); }

  void control() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    // A letter after the backslash starts a control word; any other character is a one-character
    // control symbol consumed here.
    if (std::isalpha(static_cast<unsigned char>(c))) {
      controlWord();
      return;
    }
    ++pos_;
    switch (c) {
      case '\\':
      case '{':
      case '}':
        character(static_cast<unsigned char>(c));
        break;
      case '~':
        character(0xA0);
        break;
      case '_':
        character(0x2011);
        break;
      case '\t':
        character('\t');
        break;
      case '\r':
      case '\n':
        paragraphEnd();
        break;  // "\" before a line end means \par
      case '\'':
        hexByte();
        break;
      case '*':
        starred_ = true;
        break;
      default:
        break;  // \- and other symbols carry no text
    }
  }

  void hexByte() {
    int value = 0;
    for (int i = 0; i < 2; ++i) {
      if (pos_ >= in_.size() || !std::isxdigit(static_cast<unsigned char>(in_[pos_]))) return;
      const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(in_[pos_++])));
      value = value * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
    }
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    character(text::toWideChar(static_cast<unsigned char>(value)));
  }

  void rawByte(unsigned char byte) {
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    if (byte < 0x80 || !utf8_) {
      character(byte < 0x80 ? byte : text::toWideChar(byte));
      return;
    }
    // A whole UTF-8 sequence: the input was checked to be valid.
    std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    // Keeps the decoded span inside the input: for a lead byte at the last position, size - pos_ +
    // 1 is 1.
    length = std::min(length, in_.size() - pos_ + 1);
    const QString decoded = QString::fromUtf8(in_.data() + pos_ - 1, static_cast<qsizetype>(length));
    // Skips the continuation bytes just decoded; the lead byte was already consumed.
    pos_ += length - 1;
    for (QChar ch : decoded) character(ch.unicode());
  }

  // Reads at most 32 letters, an optional minus, then digits; a single space after it is a
  // delimiter and consumed.
  void controlWord() {
    const std::size_t start = pos_;
    while (pos_ < in_.size() && pos_ - start < 32 && std::isalpha(static_cast<unsigned char>(in_[pos_])))
      ++pos_;
    const std::string word(in_.substr(start, pos_ - start));
    bool negative = false;
    if (pos_ < in_.size() && in_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    bool hasParameter = false;
    long parameter = 0;
    while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
      hasParameter = true;
      parameter = std::min(maxParameter, parameter * 10 + (in_[pos_++] - '0'));
    }
    if (negative) parameter = -parameter;
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    // Control words before the first group are ignored.
    if (!inGroup()) return;
    // A "\*" applies only to the control word right after it.
    const bool starred = std::exchange(starred_, false);
    if (pendingSkip_ > 0 && word != "u") {
      --pendingSkip_;
      return;
    }
    apply(word, hasParameter ? std::optional<long>(parameter) : std::nullopt, starred);
  }

  static int toInt(long v) { return static_cast<int>(v); }

  void apply(const std::string& word, std::optional<long> parameter, bool starred) {
    State& s = state();
    // Without a parameter the value is 1, so "\b" turns bold on and "\b0" off.
    const long n = parameter.value_or(1);
    // Nested groups copy Skip from their parent, so a skipped destination drops everything below
    // it.
    if (s.dest == Destination::Skip) return;
    // "{\*\word" marks a destination a reader may skip; the bullet group is the one we read.
    if (starred && !(s.dest == Destination::Text && word == "pn")) {
      s.dest = Destination::Skip;
      return;
    }
    if (word == "bin") {  // binary data: skip it, never read past the end
      // Jumps over n bytes of binary data, clamped to what remains of the input.
      pos_ += static_cast<std::size_t>(std::clamp<long>(n, 0, static_cast<long>(in_.size() - pos_)));
      return;
    }
    // Only \f (the entry's number) matters here; the name arrives through character(). panose and
    // falt groups are skipped so their text does not join the name.
    if (s.dest == Destination::FontTable) {
      if (word == "f")
        fontNumber_ = toInt(n);
      else if (word == "panose" || word == "falt")
        s.dest = Destination::Skip;
      return;
    }
    if (s.dest == Destination::ColourTable) {
      if (word == "red")
        colour_.setRed(std::clamp(toInt(n), 0, 255));
      else if (word == "green")
        colour_.setGreen(std::clamp(toInt(n), 0, 255));
      else if (word == "blue")
        colour_.setBlue(std::clamp(toInt(n), 0, 255));
      // Any control word marks the entry as explicit; an entry that is just ";" stays the
      // automatic colour.
      colourSet_ = true;
      return;
    }
    if (word == "pn") {
      // A bullet definition group: its paragraph is a list item (our texts know no
      // numbered lists, so every such group counts as bullets).
      if (stack_.size() >= 2) stack_[stack_.size() - 2].para.bullet = true;
      s.dest = Destination::Skip;
    } else if (word == "fonttbl") {
      s.dest = Destination::FontTable;
      fontNumber_ = -1;
    } else if (word == "colortbl") {
      s.dest = Destination::ColourTable;
    } else if (isSkippedDestination(word)) {
      s.dest = Destination::Skip;
    } else if (word == "par") {
      paragraphEnd();
    } else if (word == "line") {
      character(0x2028);
    } else if (word == "tab") {
      character('\t');
    } else if (word == "u") {
      if (n >= -32768 && n <= 65535) character(static_cast<char16_t>(n < 0 ? n + 65536 : n));
      pendingSkip_ = s.uc;
    } else if (word == "uc") {
      // uc clamped to 0..10 so a huge value cannot swallow the following text.
      s.uc = std::clamp(toInt(n), 0, 10);
    } else if (word == "deff") {
      defaultFont_ = toInt(n);
    } else if (word == "pard") {
      s.para = ParaState{};
    } else if (word == "plain") {
      s.ch = CharState{};
    } else if (word == "f") {
      s.ch.font = toInt(n);
    } else if (word == "fs") {
      // 2..3276 half-points is 1 to 1638 pt.
      s.ch.halfPoints = std::clamp(toInt(n), 2, 3276);
    } else if (word == "b") {
      s.ch.bold = n != 0;
    } else if (word == "i") {
      s.ch.italic = n != 0;
    } else if (word == "ul") {
      s.ch.underline = n != 0;
    } else if (word == "ulnone") {
      s.ch.underline = false;
    } else if (word == "strike") {
      s.ch.strike = n != 0;
    } else if (word == "cf") {
      // A negative index falls back to 0, the automatic colour.
      s.ch.colour = std::max(0, toInt(n));
    } else if (word == "ql") {
      s.para.align = Qt::AlignLeft;
    } else if (word == "qc") {
      s.para.align = Qt::AlignHCenter;
    } else if (word == "qr") {
      s.para.align = Qt::AlignRight;
    } else if (word == "qj") {
      s.para.align = Qt::AlignJustify;
    } else if (word == "li") {
      s.para.li = toInt(n);
    } else if (word == "ri") {
      s.para.ri = toInt(n);
    } else if (word == "fi") {
      s.para.fi = toInt(n);
    } else if (word == "sb") {
      s.para.sb = toInt(n);
    } else if (word == "sa") {
      s.para.sa = toInt(n);
    } else if (word == "ls") {
      s.para.bullet = true;
    }
  }

  // Destinations whose content is never text; their whole group is dropped.
  static bool isSkippedDestination(const std::string& word) {
    static const char* const names[] = {"stylesheet",   "info",      "pict",
                                        "header",       "footer",    "headerl",
                                        "headerr",      "footerl",   "footerr",
                                        "object",       "listtable", "listoverridetable",
                                        "pntext",       "listtext",  "field",
                                        "fldinst",      "generator", "xmlnstbl",
                                        "rsidtbl",      "themedata", "colorschememapping",
                                        "latentstyles", "datastore", "revtbl",
                                        "filetbl",      "footnote"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return word == n; });
  }

  void character(char16_t c) {
    // Characters before the first group are dropped.
    if (!inGroup()) return;
    State& s = state();
    switch (s.dest) {
      case Destination::Text: {
        // Control characters and the document's own markers are no text; a paragraph
        // separator inside a run is a line break.
        if ((c < 0x20 && c != '\t') || (c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFC || c >= 0xFFFE) return;
        // Only \par ends a paragraph; a literal paragraph separator becomes a line break within
        // it.
        if (c == 0x2029) c = 0x2028;
        auto& runs = current_.runs;
        if (runs.empty() || !(runs.back().ch == s.ch)) runs.push_back({QString(), s.ch});
        runs.back().text += QChar(c);
        // The paragraph takes the formatting in force at its latest character; paragraphEnd sets
        // it once more.
        current_.para = s.para;
        break;
      }
      case Destination::FontTable:
        // ";" ends a font entry; text before any \f is not collected.
        if (c == ';')
          endFontName();
        else if (fontNumber_ >= 0)
          fontName_ += QChar(c);
        break;
      case Destination::ColourTable:
        // Each ";" appends one entry, so indices match \cf numbers; the next colour starts again
        // from black and unset.
        if (c == ';') {
          colours_.push_back(colourSet_ ? std::optional<QColor>(colour_) : std::nullopt);
          colour_ = QColor(0, 0, 0);
          colourSet_ = false;
        }
        break;
      case Destination::Skip:
        break;
    }
  }

  void endFontName() {
    // The first definition of a font number wins; later duplicates are dropped.
    if (fontNumber_ >= 0 && !fonts_.contains(fontNumber_)) fonts_[fontNumber_] = fontName_.trimmed();
    fontName_.clear();
    fontNumber_ = -1;
  }

  void paragraphEnd() {
    // A \par inside a skipped or table destination is ignored. Empty paragraphs are kept, so blank
    // lines survive.
    if (!inGroup() || state().dest != Destination::Text) return;
    current_.para = state().para;
    finishParagraph();
  }

  void finishParagraph() {
    paragraphs_.push_back(std::move(current_));
    current_ = Paragraph{};
  }

  QTextCharFormat charFormat(const CharState& ch) const {
    QTextCharFormat f;
    // A run without \f uses \deff. Its family is set only when it differs from the default font,
    // so such runs follow the document's default font set in build.
    const int font = ch.font >= 0 ? ch.font : defaultFont_;
    if (auto it = fonts_.find(font); it != fonts_.end() && !it->second.isEmpty() && font != defaultFont_)
      f.setFontFamilies(QStringList{it->second});
    f.setFontPointSize(ch.halfPoints / 2.0);
    f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(ch.italic);
    f.setFontUnderline(ch.underline);
    f.setFontStrikeOut(ch.strike);
    // Entry 0 of the table is the automatic colour (an empty entry).
    if (ch.colour > 0 && ch.colour < static_cast<int>(colours_.size()) && colours_[ch.colour])
      f.setForeground(*colours_[ch.colour]);
    return f;
  }

  // Twips are divided by twipsPerPixel. A bullet paragraph gets at least 360 twips of left margin
  // and no first-line indent: li 0 becomes 360.
  static QTextBlockFormat blockFormat(const ParaState& p) {
    QTextBlockFormat f;
    f.setAlignment(p.align);
    const int li = p.bullet ? std::max(p.li, minBulletIndent) : p.li;
    f.setLeftMargin(li / twipsPerPixel);
    f.setRightMargin(p.ri / twipsPerPixel);
    f.setTextIndent(p.bullet ? 0 : p.fi / twipsPerPixel);
    f.setTopMargin(p.sb / twipsPerPixel);
    f.setBottomMargin(p.sa / twipsPerPixel);
    return f;
  }

  // Replaces the document's content with the collected paragraphs, default font first.
  void build(QTextDocument& document) const {
    document.clear();
    if (auto it = fonts_.find(defaultFont_); it != fonts_.end() && !it->second.isEmpty()) {
      QFont font = document.defaultFont();
      font.setFamilies({it->second});
      document.setDefaultFont(font);
    }
    QTextCursor cursor(&document);
    QTextList* list = nullptr;
    bool first = true;
    for (const Paragraph& paragraph : paragraphs_) {
      const QTextBlockFormat format = blockFormat(paragraph.para);
      // The block's own character format comes from its first run, so an empty line keeps a size;
      // with no runs the defaults (12 pt) apply.
      const QTextCharFormat start =
          paragraph.runs.empty() ? charFormat(CharState{}) : charFormat(paragraph.runs.front().ch);
      // The first paragraph reuses the block a cleared document already has, so no empty block
      // leads the text.
      if (first)
        cursor.setBlockFormat(format), cursor.setBlockCharFormat(start);
      else
        cursor.insertBlock(format, start);
      first = false;
      // Consecutive bullet paragraphs share one list; any paragraph without a bullet ends it, and
      // the next bullet starts a new list.
      if (paragraph.para.bullet) {
        if (list)
          list->add(cursor.block());
        else {
          QTextListFormat bullets;
          bullets.setStyle(QTextListFormat::ListDisc);
          bullets.setIndent(0);
          list = cursor.createList(bullets);
        }
      } else {
        list = nullptr;
      }
      for (const Run& run : paragraph.runs) cursor.insertText(run.text, charFormat(run.ch));
    }
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  bool utf8_;
  bool broken_ = false;
  int depth_ = 0;
  bool starred_ = false;
  int pendingSkip_ = 0;
  std::vector<State> stack_;

  std::map<int, QString> fonts_;
  int defaultFont_ = 0;
  int fontNumber_ = -1;
  QString fontName_;
  std::vector<std::optional<QColor>> colours_;
  QColor colour_{0, 0, 0};
  bool colourSet_ = false;

  std::vector<Paragraph> paragraphs_;
  Paragraph current_;
};

// Drops a UTF-8 byte order mark and leading whitespace.
std::string_view trimmedStart(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  return text;
}

}  // namespace

bool isRtf(std::string_view text) { return trimmedStart(text).starts_with("{\\rtf"); }

// Code that does not start with "{\rtf" is taken as plain text, UTF-8 when valid, else through the
// code page, and is always reported as read.
bool readRtf(std::string_view rtf, QTextDocument& document) {
  if (!isRtf(rtf)) {
    const QString plain = text::isValidUtf8(rtf)
                              ? QString::fromUtf8(rtf.data(), static_cast<qsizetype>(rtf.size()))
                              : QString::fromStdU16String(text::toWide(rtf));
    document.setPlainText(plain);
    return true;
  }
  // The reader gets the trimmed input, so the "{" it first meets is the opening brace.
  return RtfReader(trimmedStart(rtf)).read(document);
}

}  // namespace kesto::activex
