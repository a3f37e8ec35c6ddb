/*
 * Paints the pages that the printer model lays out, and turns user input into the model's user*
 * calls rather than changing the view itself. The model calls back through the view observer,
 * which resets the scroll ranges and repaints. The widget hands the model its viewport size and
 * DPI at construction and on every resize, so the layout matches the visible area. The destructor
 * clears the observer so the model stops calling this widget.
 */
#include "activex/PreviewWidget.h"
#include "activex/Renderer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kesto::activex {

namespace {

// Each notch multiplies the zoom by 1.1, so three notches take 100 to about 133.
constexpr double zoomStep = 1.1;  // per wheel notch
// The zoom is clamped after the step, so 950 zoomed in by one notch stops at 1000.
constexpr double smallestZoom = 10;
constexpr double largestZoom = 1000;
const QColor background(128, 128, 128);

}  // namespace

PreviewWidget::PreviewWidget(VSPrinter& printer, QWidget* parent)
    : QAbstractScrollArea(parent), printer_(printer) {
  setFocusPolicy(Qt::StrongFocus);
  printer_.setViewObserver([this] { modelChanged(); });
  syncViewport();
}

PreviewWidget::~PreviewWidget() { printer_.setViewObserver({}); }

void PreviewWidget::syncViewport() {
  printer_.setViewport({viewport()->width(), viewport()->height(), static_cast<double>(logicalDpiX())});
}

void PreviewWidget::modelChanged() {
  updateScrollBars(printer_.viewLayout());
  viewport()->update();
}

void PreviewWidget::updateScrollBars(const ViewLayout& layout) {
  // The scroll range covers only the content beyond the viewport, rounded up: content 1200.4 wide
  // in a 1000-pixel view scrolls from 0 to 201.
  const int excessX = std::max(0, static_cast<int>(std::ceil(layout.contentWidth)) - viewport()->width());
  const int excessY = std::max(0, static_cast<int>(std::ceil(layout.contentHeight)) - viewport()->height());
  horizontalScrollBar()->setRange(0, excessX);
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setRange(0, excessY);
  verticalScrollBar()->setPageStep(viewport()->height());
  // One arrow step is a tenth of the view height, and at least one pixel.
  verticalScrollBar()->setSingleStep(std::max(1, viewport()->height() / 10));
}

void PreviewWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The model gets the new size before the layout is read, so the scroll ranges come from the
  // layout for that size.
  syncViewport();
  updateScrollBars(printer_.viewLayout());
}

// Page positions are taken from the scroll bar values at paint time, so scrolling only needs a
// repaint.
void PreviewWidget::scrollContentsBy(int, int) { viewport()->update(); }

void PreviewWidget::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), background);
  const ViewLayout layout = printer_.viewLayout();
  // Content smaller than the view is centred; larger content scrolls.
  const double originX = layout.contentWidth < viewport()->width()
                             ? (viewport()->width() - layout.contentWidth) / 2
                             : -horizontalScrollBar()->value();
  const double originY = layout.contentHeight < viewport()->height()
                             ? (viewport()->height() - layout.contentHeight) / 2
                             : -verticalScrollBar()->value();
  const auto pages = printer_.pages();
  for (const PageSlot& slot : layout.placed) {
    const QRectF area(originX + slot.x, originY + slot.y, slot.width, slot.height);
    // A darker rectangle offset by 3 pixels gives each white sheet a shadow.
    painter.fillRect(area.translated(3, 3), QColor(80, 80, 80));
    painter.fillRect(area, Qt::white);
    painter.save();
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    // The page is drawn in its own units, scaled by pixelsPerUnit and clipped to its slot.
    painter.scale(layout.pixelsPerUnit, layout.pixelsPerUnit);
    try {
      renderPage(painter, pages[static_cast<std::size_t>(slot.page - 1)]);
    } catch (const std::exception&) {
      // A page that cannot be painted stays blank; the error showed when it was drawn.
    }
    painter.restore();
  }
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
  }
}

void PreviewWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void PreviewWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void PreviewWidget::turnPage(int delta) {
  // Pages turn by the number shown at once, and at least 1. With two pages side by side, Page Down
  // moves from page 3 to page 5.
  const int step = std::max(1, printer_.PagesShown());
  printer_.userShowPage(printer_.PreviewPage() + delta * step);
}

void PreviewWidget::wheelEvent(QWheelEvent* event) {
  // Only whole notches of 120 count; smaller deltas fall through to normal scrolling.
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  if (event->modifiers() & Qt::ControlModifier) {
    const double zoom = std::clamp(printer_.Zoom() * std::pow(zoomStep, notches), smallestZoom, largestZoom);
    printer_.userSetZoom(zoom);
    event->accept();
    return;
  }
  QScrollBar* bar = verticalScrollBar();
  // Only a wheel turn at the end of the scrolled range turns the page. Negative notches go
  // forward, positive ones go back. The bar then jumps to the opposite end, so reading continues
  // at the top of the next page or the bottom of the previous one.
  const bool atEnd = bar->value() >= bar->maximum();
  const bool atStart = bar->value() <= bar->minimum();
  if (notches < 0 && atEnd && printer_.PreviewPage() < printer_.PageCount()) {
    turnPage(1);
    bar->setValue(bar->minimum());
    event->accept();
  } else if (notches > 0 && atStart && printer_.PreviewPage() > 1) {
    turnPage(-1);
    bar->setValue(bar->maximum());
    event->accept();
  } else {
    QAbstractScrollArea::wheelEvent(event);
  }
}

void PreviewWidget::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageDown:
      turnPage(1);
      break;
    case Qt::Key_PageUp:
      turnPage(-1);
      break;
    case Qt::Key_Home:
      printer_.userShowPage(1);
      break;
    case Qt::Key_End:
      printer_.userShowPage(printer_.PageCount());
      break;
    default:
      // Other keys keep the scroll area's own handling, so the arrow keys still scroll.
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

}  // namespace kesto::activex
