#include "RichTextBox.h"

#include "activex/Colour.h"
#include "activex/Fonts.h"
#include "activex/Hyphenation.h"
#include "activex/Length.h"
#include "activex/RichText.h"
#include "activex/TextFit.h"
#include "QtText.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace kesto::activex {

namespace {

// The document is laid out in pixels of this resolution and scaled to page units, so that
// line breaks do not depend on the output device.
constexpr double layoutDpi = 96;
constexpr double unitsPerLayoutPixel = unitsPerMm * 25.4 / layoutDpi;
constexpr double slackPixels = 0.5;  // a line may exceed its box by rounding
constexpr int scaleSteps = 40;       // sizes tried between the floor and the size asked

// Visits each laid-out line top-down in document order, with the top-left corner of its block
// in layout pixels, until visit returns false; returns whether it visited them all.
template <typename Visit>
bool eachLine(QTextDocument& document, Visit&& visit) {
  QAbstractTextDocumentLayout* layout = document.documentLayout();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* lines = block.layout();
    if (!lines) continue;
    const QPointF origin = layout->blockBoundingRect(block).topLeft();
    for (int i = 0; i < lines->lineCount(); ++i)
      if (!visit(block, lines->lineAt(i), origin)) return false;
  }
  return true;
}

// Visits each run of one format in document order.
template <typename Visit>
void eachFragment(QTextDocument& document, Visit&& visit) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) visit(it.fragment());
}

// A cursor that selects `length` characters from `position`.
QTextCursor selection(QTextDocument& document, int position, int length) {
  QTextCursor cursor(&document);
  cursor.setPosition(position);
  cursor.setPosition(position + length, QTextCursor::KeepAnchor);
  return cursor;
}

const QImage& layoutDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = static_cast<int>(layoutDpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
  }();
  return device;
}

// Font names of the code become the families that draw them, as for every other text.
void resolveFamilies(QTextDocument& document) {
  QFont base = document.defaultFont();
  base.setFamily(QString::fromStdString(resolveFontFamily(base.family().toStdString())));
  base.setHintingPreference(QFont::PreferNoHinting);
  document.setDefaultFont(base);
  eachFragment(document, [&](const QTextFragment& fragment) {
    const QStringList families = fragment.charFormat().fontFamilies().toStringList();
    if (families.isEmpty()) return;
    QTextCharFormat change;
    change.setFontFamilies({QString::fromStdString(resolveFontFamily(families.front().toStdString()))});
    selection(document, fragment.position(), fragment.length()).mergeCharFormat(change);
  });
}

// Every run's text with soft hyphens at its words' break points; runs keep their format.
void hyphenate(QTextDocument& document) {
  struct Run {
    int position, length;
    QString text;
    QTextCharFormat format;
  };
  std::vector<Run> runs;
  eachFragment(document, [&](const QTextFragment& f) {
    runs.push_back({f.position(), f.length(), f.text(), f.charFormat()});
  });
  // Last first, so that the positions of the runs before stay right.
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    const QString broken = withSoftHyphens(run->text);
    if (broken == run->text) continue;
    selection(document, run->position, run->length).insertText(broken, run->format);
  }
}

// A document of the code with its sizes as given, ready to be set at a scale.
class Setting {
 public:
  Setting(std::string_view rtf, const TextStyle& style, bool hyphens, bool anywhere, double width) {
    document_.documentLayout()->setPaintDevice(const_cast<QImage*>(&layoutDevice()));
    document_.setDocumentMargin(0);
    document_.setUseDesignMetrics(true);
    QFont font(toQString(style.font.name));
    font.setPointSizeF(style.font.size > 0 ? style.font.size : 12);
    document_.setDefaultFont(font);
    readRtf(rtf, document_);
    resolveFamilies(document_);
    if (hyphens) hyphenate(document_);
    QTextOption option = document_.defaultTextOption();
    option.setWrapMode(anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    document_.setDefaultTextOption(option);
    defaultSize_ = document_.defaultFont().pointSizeF();
    // The floor is where the first of the sizes in use reaches its own; the default size
    // is in use where a run has no size of its own, or where no run has any.
    floor_ = 0;
    bool defaultUsed = false;
    eachFragment(document_, [&](const QTextFragment& f) {
      const double size = f.charFormat().fontPointSize();
      if (size > 0) {
        sizes_.push_back({f.position(), f.length(), size});
        floor_ = std::max(floor_, floorScaleOf(size));
      } else {
        defaultUsed = true;
      }
    });
    if (defaultUsed || floor_ == 0) floor_ = std::max(floor_, floorScaleOf(defaultSize_));
    document_.setTextWidth(width);
  }

  double floorScale() const { return floor_; }
  QTextDocument& document() { return document_; }

  // The scale at which a run of `size` points reaches its floor as the layout sets it: fonts
  // there come in whole pixels, and a floor between two would round down below itself.
  static double floorScaleOf(double size) {
    const double pixelsPerPoint = layoutDpi / 72;
    // The tolerance keeps a floor already on a whole pixel where it is.
    const double pixels = std::ceil(floorSize(size) * pixelsPerPoint - 1e-9);
    return std::min(1.0, pixels / pixelsPerPoint / size);
  }

  void scale(double factor) {
    QFont base = document_.defaultFont();
    base.setPointSizeF(defaultSize_ * factor);
    document_.setDefaultFont(base);
    for (const Sized& s : sizes_) {
      QTextCharFormat change;
      change.setFontPointSize(s.size * factor);
      selection(document_, s.position, s.length).mergeCharFormat(change);
    }
    // Lays the text out afresh at the new sizes.
    document_.setTextWidth(document_.textWidth());
  }

  // Whether every line keeps to the width and all of them to the height.
  bool fits(double height) {
    QAbstractTextDocumentLayout* layout = document_.documentLayout();
    if (layout->documentSize().height() > height + slackPixels) return false;
    const double width = document_.textWidth();
    return eachLine(document_, [&](const QTextBlock&, const QTextLine& line, QPointF) {
      return line.naturalTextWidth() <= width + slackPixels;
    });
  }

 private:
  struct Sized {
    int position, length;
    double size;
  };
  QTextDocument document_;
  std::vector<Sized> sizes_;
  double defaultSize_ = 12;
  double floor_ = 0.5;
};

// The largest scale on the grid from the floor up to 1 at which the setting fits; none: 0.
double largestFit(Setting& setting, double height) {
  const double lowest = setting.floorScale();
  const auto at = [&](int k) { return lowest + (1 - lowest) * k / scaleSteps; };
  const auto fitsAt = [&](int k) {
    setting.scale(at(k));
    return setting.fits(height);
  };
  if (fitsAt(scaleSteps)) return 1;
  if (!fitsAt(0)) return 0;
  int lo = 0, hi = scaleSteps;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (fitsAt(mid) ? lo : hi) = mid;
  }
  return at(lo);
}

// The first line that does not lie whole above `height`: the top of its cell and where its
// text begins in the document. Lines lie top-down in document order.
struct FirstCut {
  double top;
  int position;
};
std::optional<FirstCut> firstLineBelow(QTextDocument& document, double height) {
  std::optional<FirstCut> cut;
  eachLine(document, [&](const QTextBlock& block, const QTextLine& line, QPointF origin) {
    if (origin.y() + line.y() + line.height() > height)
      cut = FirstCut{origin.y() + line.y(), block.position() + line.textStart()};
    return !cut;
  });
  return cut;
}

// Shows whole lines only: the line the box's edge would cut through its letters is left out,
// as are all below it, and their text is removed, so that what the paper does not show does
// not reach the file either, where search and copy would find it. Returns the height left.
double keepWholeLines(QTextDocument& document, double height) {
  const std::optional<FirstCut> cut = firstLineBelow(document, height);
  if (!cut) return height;
  QTextCursor cursor(&document);
  cursor.setPosition(cut->position);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  return cut->top;
}

struct Fitted {
  std::unique_ptr<Setting> setting;
  FittedRichText result;
  double clipHeight = 0;  // layout pixels
};

Fitted fit(std::string_view rtf, double width, double height, const TextStyle& style) {
  Fitted out;
  // Smaller first; long words break at their syllables only where that is not enough.
  for (const bool hyphens : {false, true}) {
    out.setting = std::make_unique<Setting>(rtf, style, hyphens, false, width);
    out.result.hyphenated = hyphens;
    if (const double scale = largestFit(*out.setting, height); scale > 0) {
      out.result.scale = scale;
      out.setting->scale(scale);
      out.clipHeight = height;
      return out;
    }
  }
  // Too much for the box even at the floor: whole lines down to its bottom.
  out.setting = std::make_unique<Setting>(rtf, style, true, true, width);
  out.result.scale = out.setting->floorScale();
  out.setting->scale(out.result.scale);
  out.clipHeight = keepWholeLines(out.setting->document(), height);
  out.result.cut = true;
  return out;
}

void collectLines(Fitted& f) {
  eachLine(f.setting->document(), [&](const QTextBlock& block, const QTextLine& line, QPointF origin) {
    if (origin.y() + line.y() + line.height() > f.clipHeight + slackPixels) return true;
    const QString text = printedLine(trimmedEnd(block.text().mid(line.textStart(), line.textLength())));
    if (text.trimmed().isEmpty()) return true;
    QRectF ink;
    for (const QGlyphRun& run : line.glyphRuns()) {
      const QRawFont font = run.rawFont();
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype g = 0; g < glyphs.size(); ++g) {
        const QRectF r = font.boundingRect(glyphs[g]);
        if (!r.isEmpty()) ink |= r.translated(positions[g]);
      }
    }
    if (ink.isEmpty()) return true;
    ink.translate(origin);
    f.result.lines.push_back({text.toStdString(), ink.left() * unitsPerLayoutPixel,
                              ink.top() * unitsPerLayoutPixel, ink.width() * unitsPerLayoutPixel,
                              ink.height() * unitsPerLayoutPixel});
    return true;
  });
}

}  // namespace

FittedRichText fitRichText(std::string_view rtf, Length width, Length height, const TextStyle& style) {
  if (!(height.units() > 0) || !(width.units() > 0)) return {};
  Fitted f = fit(rtf, width.units() / unitsPerLayoutPixel, height.units() / unitsPerLayoutPixel, style);
  collectLines(f);
  return f.result;
}

void drawRichTextBox(QPainter& painter, std::string_view rtf, const QRectF& box, const TextStyle& style) {
  if (!(box.height() > 0) || !(box.width() > 0)) return;
  const QSizeF size(box.width() / unitsPerLayoutPixel, box.height() / unitsPerLayoutPixel);
  Fitted f = fit(rtf, size.width(), size.height(), style);
  QTextDocument& document = f.setting->document();

  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(QPointF(0, 0), QSizeF(size.width(), f.clipHeight));
  const Rgb rgb = resolveColour(style.colour);
  context.palette.setColor(QPalette::Text, QColor(rgb.r, rgb.g, rgb.b));

  painter.save();
  painter.translate(box.topLeft());
  painter.scale(unitsPerLayoutPixel, unitsPerLayoutPixel);
  painter.setClipRect(context.clip, Qt::IntersectClip);
  document.documentLayout()->draw(&painter, context);
  painter.restore();
}

}  // namespace kesto::activex
