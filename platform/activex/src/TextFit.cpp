#include "activex/TextFit.h"
#include "activex/Fonts.h"
#include "activex/Hyphenation.h"
#include "activex/Page.h"
#include "QtText.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kesto::activex {

namespace {

constexpr double sizeStep = 0.25;  // points between the sizes tried
constexpr double slack = 1.0;      // page units a line may exceed its box by rounding

struct Line {
  QString text;
  double width = 0;
};

// Where QTextLayout ends the lines of the text within the width, as (start, length); only
// the first line with `firstOnly`.
std::vector<std::pair<qsizetype, qsizetype>> layoutLines(const QString& text, const QFont& font, double width,
                                                         bool anywhere, bool firstOnly) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
  layout.setTextOption(option);
  std::vector<std::pair<qsizetype, qsizetype>> lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines.emplace_back(line.textStart(), std::max<qsizetype>(1, line.textLength()));
    if (firstOnly) break;
  }
  layout.endLayout();
  if (lines.empty()) lines.emplace_back(0, text.size());
  return lines;
}

// The lines of one paragraph wrapped within the width; a word wider than the width stays
// whole unless `anywhere` lets it break. A line is as wide as its advance, as boxes are
// measured and checked; QTextLayout also keeps the ink of a line's last letter inside the
// width (the "a" of "Anna" reaches past its advance), and so would break a text in a box of
// its own measure. Where one of its lines could take the next word by advance, the lines
// are set again one by one: laid out with the room that ink may take, and a line that then
// exceeds the width by its advance ends at the last break that does not, else where
// QTextLayout ends it within the width.
std::vector<Line> wrapParagraph(const QString& paragraph, const QFont& font, double width, bool anywhere) {
  const QFontMetricsF metrics(font);
  if (paragraph.isEmpty()) return {Line{}};
  const auto printed = [&](const QString& text, qsizetype start, qsizetype length) {
    const QString shown = printedLine(trimmedEnd(text.mid(start, length)));
    return Line{shown, metrics.horizontalAdvance(shown)};
  };
  const auto spans = layoutLines(paragraph, font, width, anywhere, false);
  bool tight = true;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
  for (std::size_t i = 0; tight && i + 1 < spans.size(); ++i) {
    breaks.setPosition(spans[i + 1].first);
    const qsizetype next = breaks.toNextBoundary();
    tight = next <= 0 || printed(paragraph, spans[i].first, next - spans[i].first).width > width + slack;
  }
  std::vector<Line> lines;
  if (tight) {
    for (const auto& [start, length] : spans) lines.push_back(printed(paragraph, start, length));
    return lines;
  }
  const double ink = std::max(0.0, -metrics.minRightBearing());
  for (qsizetype start = 0; start < paragraph.size();) {
    const QString rest = paragraph.mid(start);
    const qsizetype loose = layoutLines(rest, font, width + slack + ink, anywhere, true)[0].second;
    qsizetype length = loose;
    Line line = printed(rest, 0, loose);
    if (line.width > width + slack) {
      length = 0;
      QTextBoundaryFinder restBreaks(QTextBoundaryFinder::Line, rest);
      for (qsizetype p = restBreaks.toNextBoundary(); p > 0 && p < loose; p = restBreaks.toNextBoundary()) {
        const Line candidate = printed(rest, 0, p);
        if (candidate.width > width + slack) break;
        length = p;
        line = candidate;
      }
      if (length == 0) {
        length = layoutLines(rest, font, width, anywhere, true)[0].second;
        line = printed(rest, 0, length);
      }
    }
    lines.push_back(line);
    start += length;
  }
  return lines;
}

std::vector<Line> setLines(const std::vector<QString>& paragraphs, const QFont& font, double width, bool wrap,
                           bool anywhere) {
  const QFontMetricsF metrics(font);
  std::vector<Line> lines;
  for (const QString& paragraph : paragraphs) {
    if (!wrap) {
      lines.push_back({paragraph, metrics.horizontalAdvance(paragraph)});
      continue;
    }
    auto wrapped = wrapParagraph(paragraph, font, width, anywhere);
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
  }
  return lines;
}

bool fits(const std::vector<Line>& lines, const QFont& font, double width, double height) {
  for (const Line& line : lines)
    if (line.width > width + slack) return false;
  return height <= 0 ||
         QFontMetricsF(font).lineSpacing() * static_cast<double>(lines.size()) <= height + slack;
}

// At the floor: the lines that fit, the last of them ending in an ellipsis when text is left off.
std::vector<Line> cutToFit(const std::vector<QString>& paragraphs, const QFont& font, double width,
                           double height, bool wrap, bool& cut) {
  const QFontMetricsF metrics(font);
  std::vector<Line> lines = setLines(paragraphs, font, width, wrap, true);
  const auto elide = [&](const QString& text) {
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    return Line{shown, metrics.horizontalAdvance(shown)};
  };
  if (!wrap) {
    for (Line& line : lines)
      if (line.width > width + slack) {
        line = elide(line.text);
        cut = true;
      }
    return lines;
  }
  const auto room =
      static_cast<std::size_t>(std::max(1.0, std::floor((height + slack) / metrics.lineSpacing())));
  if (lines.size() <= room) return lines;
  cut = true;
  QString rest;
  for (std::size_t i = room - 1; i < lines.size(); ++i)
    rest += (rest.isEmpty() ? QString() : QStringLiteral(" ")) + lines[i].text;
  lines.resize(room);
  // The ellipsis must show even when the kept line fills the width on its own.
  Line last = elide(rest + QChar(0x2026));
  if (!last.text.endsWith(QChar(0x2026))) last = elide(rest);
  lines.back() = last;
  return lines;
}

}  // namespace

double floorSize(double size) { return std::max(size / 2, std::min(size, 6.0)); }

FittedText fitText(std::string_view text, const TextStyle& style, Length boxWidth, Length boxHeight,
                   bool shrink) {
  std::vector<QString> paragraphs;
  for (const std::string& line : splitLines(text)) paragraphs.push_back(toQString(line));
  const double width = boxWidth.units();
  const bool wrap = boxHeight.units() > 0;
  const bool free = width <= 0;

  FittedText out;
  out.font = style.font;
  QFont font = makeFont(out.font);
  std::vector<Line> lines = setLines(paragraphs, font, width, wrap && !free, false);
  const double lineHeight = QFontMetricsF(font).lineSpacing();
  const double height = wrap ? boxHeight.units() : 0;
  if (shrink && !free && !fits(lines, font, width, height)) {
    out.shrunk = true;
    const double lowest = floorSize(style.font.size);
    const auto sizeAt = [&](int k) { return lowest + k * sizeStep; };
    const auto fitsAt = [&](int k) {
      FontSpec trial = style.font;
      trial.size = sizeAt(k);
      const QFont f = makeFont(trial);
      return fits(setLines(paragraphs, f, width, wrap, false), f, width, height);
    };
    // Largest size on the grid that fits; the size asked for (the top of the grid) does not.
    const int steps = static_cast<int>(std::ceil((style.font.size - lowest) / sizeStep));
    bool found = steps > 0 && fitsAt(0);
    // Where smaller is not enough, long words break at their syllables, with a hyphen.
    if (!found && wrap && steps > 0) {
      std::vector<QString> hyphenated;
      for (const QString& paragraph : paragraphs) hyphenated.push_back(withSoftHyphens(paragraph));
      std::swap(paragraphs, hyphenated);
      found = fitsAt(0);
      if (!found) std::swap(paragraphs, hyphenated);
    }
    int lo = 0, hi = steps;
    while (found && hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      (fitsAt(mid) ? lo : hi) = mid;
    }
    out.font.size = sizeAt(lo);
    font = makeFont(out.font);
    lines = found ? setLines(paragraphs, font, width, wrap, false)
                  : cutToFit(paragraphs, font, width, height, wrap, out.cut);
  }

  const QFontMetricsF metrics(font);
  out.ascent = units(metrics.ascent());
  out.inkHeight = units(metrics.ascent() + metrics.descent());
  out.lineSpacing = units(metrics.lineSpacing());
  const double total = metrics.lineSpacing() * static_cast<double>(lines.size());
  // A one-line box is as high as a line at the size asked for.
  const double cell = wrap ? height : lineHeight;
  double top = 0;
  // A box lower than a line at the floor size holds its line from its top edge down, so
  // that it never reaches up over what lies above the box.
  if (!wrap || !shrink || total <= cell + slack) switch (style.vertical()) {
      case VAlign::Middle:
        top = (cell - total) / 2;
        break;
      case VAlign::Bottom:
        top = cell - total;
        break;
      default:
        break;
    }
  for (const Line& line : lines) {
    double left = 0;
    switch (style.horizontal()) {
      case HAlign::Centre:
        left = (width - line.width) / 2;
        break;
      case HAlign::Right:
        left = width - line.width;
        break;
      default:
        break;
    }
    out.lines.push_back({line.text.toStdString(), units(left), units(top), units(line.width)});
    top += metrics.lineSpacing();
  }
  return out;
}

FittedText fitText(const TextBoxOp& op) {
  // A framed box is a band: it keeps its size and clips what does not fit.
  return fitText(op.text, op.style, op.box.width, op.box.height, !op.frame);
}

}  // namespace kesto::activex
