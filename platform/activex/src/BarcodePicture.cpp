#include "activex/BarcodePicture.h"

#include <QPainter>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kesto::activex {

namespace {

constexpr double kMmPerInch = 25.4;

int checkDigit(const QString& twelveDigits) {
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (twelveDigits[i].unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
  return (10 - sum % 10) % 10;
}

struct SymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

bool drawBarcode(const QString& ean, QPainter& painter, const QRectF& target) {
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) return false;
  symbol->symbology = BARCODE_EANX;
  // The twelve digits: zint appends the check digit we have already verified.
  const QByteArray data = ean.left(12).toLatin1();
  const auto encode = [&] {
    return ZBarcode_Encode_and_Buffer_Vector(symbol.get(),
                                             reinterpret_cast<const unsigned char*>(data.constData()),
                                             static_cast<int>(data.size()), 0) < ZINT_ERROR &&
           symbol->vector && symbol->vector->width > 0 && symbol->vector->height > 0;
  };
  if (!encode()) return false;
  // A rectangle flatter than the symbol gets shorter bars rather than squashed digits.
  const double fittedHeight = symbol->vector->width * target.height() / target.width();
  if (fittedHeight < symbol->vector->height) {
    const float shorter = static_cast<float>(symbol->vector->height - fittedHeight);
    symbol->height = std::max(5.0f, symbol->height - shorter);
    ZBarcode_Clear(symbol.get());
    if (!encode()) return false;
  }
  const zint_vector& v = *symbol->vector;
  const double sx = target.width() / v.width, sy = target.height() / v.height;
  painter.save();
  painter.fillRect(target, Qt::white);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  // Bars stretch with the rectangle; the digits keep their shape, set at the smaller scale
  // and centred where the symbol puts them, so that they stay readable in any rectangle.
  for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
    painter.drawRect(
        QRectF(target.left() + r->x * sx, target.top() + r->y * sy, r->width * sx, r->height * sy));
  painter.setPen(Qt::black);
  const double s = std::min(sx, sy);
  for (const zint_vector_string* t = v.strings; t; t = t->next) {
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(t->fsize * s))));
    painter.setFont(font);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(t->text), t->length);
    const double width = t->width > 0 ? t->width * sx : QFontMetricsF(font).horizontalAdvance(text);
    const double x = target.left() + t->x * sx;
    const double left = t->halign == 1 ? x : t->halign == 2 ? x - width : x - width / 2;
    // y is the text's baseline.
    const double baseline = target.top() + t->y * sy;
    painter.drawText(QRectF(left, baseline - t->fsize * s, width, t->fsize * s * 1.2),
                     Qt::AlignHCenter | Qt::AlignTop, text);
  }
  painter.restore();
  return true;
}

QString Ean13(const QString& text) {
  const QString t = text.trimmed();
  if (t.size() != 12 && t.size() != 13) return {};
  for (const QChar c : t)
    if (c < u'0' || c > u'9') return {};
  const QString withCheckDigit = t.left(12) + QString::number(checkDigit(t.left(12)));
  if (t.size() == 13 && t != withCheckDigit) return {};
  return withCheckDigit;
}

QImage barcodePicture(const QString& text, int width, int height) {
  const QString ean = Ean13(text);
  if (ean.isEmpty()) return {};
  const int pixelWidth = std::max(1, width);
  const int pixelHeight = std::max(1, height);
  // Finer than the pixel size, so that every module stays a clean bar in print; the
  // resolution keeps the natural size at the pixel size given.
  const int factor = std::max(4, static_cast<int>(std::ceil(3.0 * 113 / pixelWidth)));
  QImage image(pixelWidth * factor, pixelHeight * factor, QImage::Format_RGB32);
  const int dotsPerMeter = static_cast<int>(std::lround(96.0 * factor / kMmPerInch * 1000.0));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (!drawBarcode(ean, painter, QRectF(0, 0, image.width(), image.height()))) return {};
  return image;
}

}  // namespace kesto::activex
