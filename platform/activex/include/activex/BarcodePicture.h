// The EAN-13 bar code as a picture (zint), for the control and for a layout that has no
// control. 12 digits get their check digit; 13 digits must carry the right one; anything
// else gives no picture.
#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRectF;

namespace kesto::activex {

// The 13 digits the text stands for, or "" when it is none.
QString Ean13(const QString& text);

// The picture of a text at width x height pixels at 96 dpi (its natural size on the page),
// null when the text is no EAN-13. Sizes below 1 count as 1.
QImage barcodePicture(const QString& text, int width, int height);

// Draws the 13 digits' symbol into the rectangle, bars black on white; false when zint
// refuses them.
bool drawBarcode(const QString& ean, QPainter& painter, const QRectF& target);

}  // namespace kesto::activex
