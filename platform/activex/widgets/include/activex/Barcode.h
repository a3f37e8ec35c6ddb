// The bar-code control (EAN-13 only): a text, a picture size (member 15) and the picture
// of the text set last (member 8). 12 digits get their check digit; 13 digits must carry
// the right one; anything else gives no picture, which draws nothing. A layout that has no
// control renders the same picture with barcodePicture() (activex/BarcodePicture.h).
#pragma once

#include "activex/BarcodePicture.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <map>

namespace kesto::activex {

class Barcode : public QWidget {
 public:
  explicit Barcode(QWidget* parent = nullptr);

  QString Text() const { return text_; }
  void setText(const QString& text);
  // Numbered options the hosts set (7 among them): kept, they change nothing here.
  void setOption(int number, bool value) { options_[number] = value; }
  bool option(int number) const;

  // Member 15: the picture's size in pixels at 96 dpi; its natural size on the page.
  void RenderSize(int width, int height);
  // Member 8: the picture of the current text, null when the text is no EAN-13.
  QImage Picture() const;

  // The picture of a text at width x height pixels at 96 dpi (its natural size on the
  // page), null when the text is no EAN-13. Sizes below 1 count as 1.
  static QImage render(const QString& text, int width, int height) {
    return barcodePicture(text, width, height);
  }

  // The 13 digits the text stands for, or "" when it is none.
  static QString Ean13(const QString& text) { return kesto::activex::Ean13(text); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  int width_ = 110;
  int height_ = 50;
  std::map<int, bool> options_;
};

}  // namespace kesto::activex
