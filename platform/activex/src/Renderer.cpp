/*
 * Draws a page's list of drawing operations with a QPainter in model units, leaving the device
 * scale to the caller. renderPage visits each op variant with OpPainter. OpPainter turns the
 * model's colours, pens, brushes and geometry into their Qt forms and draws them. Text ops are
 * turned about their anchor. Text boxes go either to the rich-text path or to fitText, which picks
 * the font and the line positions.
 */
#include "activex/Renderer.h"
#include "activex/Fonts.h"
#include "activex/TextFit.h"
#include "QtText.h"
#include "RichTextBox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <numbers>

namespace kesto::activex {

namespace {

// Model colours become RGB through resolveColour, so the alpha is always opaque.
QColor toQColor(Colour c) {
  const Rgb rgb = resolveColour(c);
  return QColor(rgb.r, rgb.g, rgb.b);
}

QPointF toQPoint(const Point& p) { return {p.x.units(), p.y.units()}; }

QRectF toQRect(const Box& b) { return {b.left.units(), b.top.units(), b.width.units(), b.height.units()}; }

QPen toQPen(const Pen& pen) {
  // A None style gives no outline, whatever the width.
  if (pen.style == PenStyle::None) return QPen(Qt::NoPen);
  QPen q(toQColor(pen.colour));
  q.setWidthF(pen.width.units());  // 0 is Qt's cosmetic hairline
  // Round caps and joins apply to every style, dashed ones included.
  q.setCapStyle(Qt::RoundCap);
  q.setJoinStyle(Qt::RoundJoin);
  switch (pen.style) {
    case PenStyle::Dash:
      q.setStyle(Qt::DashLine);
      break;
    case PenStyle::Dot:
      q.setStyle(Qt::DotLine);
      break;
    case PenStyle::DashDot:
      q.setStyle(Qt::DashDotLine);
      break;
    case PenStyle::DashDotDot:
      q.setStyle(Qt::DashDotDotLine);
      break;
    // Solid and any unlisted style draw a solid line.
    default:
      q.setStyle(Qt::SolidLine);
      break;
  }
  return q;
}

QBrush toQBrush(const Brush& brush) {
  const QColor colour = toQColor(brush.colour);
  switch (brush.style) {
    case BrushStyle::None:
      return QBrush(Qt::NoBrush);
    case BrushStyle::Horizontal:
      return QBrush(colour, Qt::HorPattern);
    case BrushStyle::Vertical:
      return QBrush(colour, Qt::VerPattern);
    case BrushStyle::ForwardDiagonal:
      return QBrush(colour, Qt::FDiagPattern);
    case BrushStyle::BackwardDiagonal:
      return QBrush(colour, Qt::BDiagPattern);
    case BrushStyle::Cross:
      return QBrush(colour, Qt::CrossPattern);
    case BrushStyle::DiagonalCross:
      return QBrush(colour, Qt::DiagCrossPattern);
    // Solid and any unlisted style fill solid.
    default:
      return QBrush(colour, Qt::SolidPattern);
  }
}

// Everything drawn in a turned frame is drawn about its anchor.
void turnAbout(QPainter& p, const Point& anchor, const TextStyle& style) {
  p.translate(toQPoint(anchor));
  // Qt turns clockwise with y pointing down, so the negated angle turns positive degrees
  // counter-clockwise on the page.
  p.rotate(-style.degrees());
}

struct OpPainter {
  QPainter& p;

  void operator()(const TextOp& op) const {
    const QFont font = makeFont(op.style.font);
    p.save();
    turnAbout(p, op.at, op.style);
    p.setFont(font);
    p.setPen(toQColor(op.style.colour));
    // drawText places the baseline; setting it at the ascent makes op.at the text's top-left
    // corner.
    p.drawText(QPointF(0, QFontMetricsF(font).ascent()), toQString(op.text));
    p.restore();
  }

  void operator()(const TextBoxOp& op) const {
    const QFont font = makeFont(op.style.font);
    // A zero height means one line high, and the frame then uses the font's line spacing.
    const bool oneLine = op.box.height.units() == 0;
    const double height = oneLine ? QFontMetricsF(font).lineSpacing() : op.box.height.units();
    const QRectF box(0, 0, op.box.width.units(), height);
    p.save();
    turnAbout(p, {op.box.left, op.box.top}, op.style);
    if (op.frame) {
      p.setPen(toQPen(op.pen));
      p.setBrush(toQBrush(op.brush));
      p.drawRect(box);
    }
    if (op.richText) {
      // Rich text gets the given height, so a zero-height rich box draws only its frame.
      drawRichTextBox(p, op.text, QRectF(0, 0, op.box.width.units(), op.box.height.units()), op.style);
      p.restore();
      return;
    }
    // A framed box of a given height is a band: its text stays inside it.
    if (op.frame && !oneLine) p.setClipRect(box, Qt::IntersectClip);
    const FittedText fitted = fitText(op);
    // Uses the font fitText chose, which may differ from the style's font.
    p.setFont(makeFont(fitted.font));
    p.setPen(toQColor(op.style.colour));
    for (const FittedLine& line : fitted.lines)
      p.drawText(QPointF(line.left.units(), (line.top + fitted.ascent).units()), toQString(line.text));
    p.restore();
  }

  void operator()(const LineOp& op) const {
    p.setPen(toQPen(op.pen));
    p.drawLine(toQPoint(op.from), toQPoint(op.to));
  }

  void operator()(const RectangleOp& op) const {
    p.setPen(toQPen(op.pen));
    p.setBrush(toQBrush(op.brush));
    p.drawRect(toQRect(op.box));
  }

  void operator()(const EllipseOp& op) const {
    p.setPen(toQPen(op.pen));
    p.setBrush(toQBrush(op.brush));
    p.drawEllipse(toQRect(op.box));
  }

  void operator()(const ArcOp& op) const {
    const double r = op.radius.units();
    const QRectF bounds(op.centre.x.units() - r, op.centre.y.units() - r, 2 * r, 2 * r);
    // The model gives start and sweep in radians, and QPainterPath wants degrees.
    constexpr double toDegrees = 180 / std::numbers::pi;
    QPainterPath path;
    // arcMoveTo puts the path's start on the arc, so no line is drawn to it from the origin.
    path.arcMoveTo(bounds, op.start * toDegrees);
    path.arcTo(bounds, op.start * toDegrees, op.sweep * toDegrees);
    p.setPen(toQPen(op.pen));
    // No brush, so the open arc is not filled as a chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }

  void operator()(const PolygonOp& op) const {
    QPolygonF polygon;
    for (const Point& point : op.points) polygon << toQPoint(point);
    p.setPen(toQPen(op.pen));
    p.setBrush(toQBrush(op.brush));
    p.drawPolygon(polygon);
  }

  // drawnBox shrinks and centres the box when the aspect ratio is kept; the image is then scaled
  // into it.
  void operator()(const PictureOp& op) const { p.drawImage(toQRect(drawnBox(op)), op.image); }
};

}  // namespace

void renderPage(QPainter& painter, const Page& page) {
  // save and restore keep the hints and the pens and brushes the ops set from reaching the
  // caller's painter.
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  const OpPainter opPainter{painter};
  // Ops are drawn in list order, so later ones cover earlier ones.
  for (const DrawOp& op : page.ops) std::visit(opPainter, op);
  painter.restore();
}

}  // namespace kesto::activex
