/*
 * Draws a barcode for the text: the widget paints it into its own rectangle, while Picture renders
 * the same text at the size RenderSize set.
 */
#include "activex/Barcode.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace kesto::activex {

Barcode::Barcode(QWidget* parent) : QWidget(parent) {}

void Barcode::setText(const QString& text) {
  text_ = text;
  update();
}

bool Barcode::option(int number) const {
  const auto it = options_.find(number);
  // An option that was never set counts as off.
  return it != options_.end() && it->second;
}

void Barcode::RenderSize(int width, int height) {
  // Sizes below 1 become 1, so a render never gets a zero or negative extent.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  update();
}

QImage Barcode::Picture() const { return render(text_, width_, height_); }

void Barcode::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QString ean = Ean13(text_);
  // An empty result from Ean13 leaves the widget blank.
  if (!ean.isEmpty()) drawBarcode(ean, painter, QRectF(rect()));
}

}  // namespace kesto::activex
