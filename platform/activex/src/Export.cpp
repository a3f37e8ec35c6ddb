/*
 * Turns laid-out pages into images, paged paint devices, PNG files and PDF files, always drawing
 * through renderPage. scaleToDevice maps model units to device pixels: images use the dpi asked
 * for, and paged devices use their logical dpi. paintPages sets each page's own paper size and
 * orientation before drawing it, so pages of different formats can share one device. Errors are
 * thrown as PreviewError.
 */
#include "activex/PreviewError.h"
#include "activex/Renderer.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace kesto::activex {

namespace {

// Used through the writer's logical dpi, so one millimetre is 1200/25.4 device pixels.
constexpr int pdfResolution = 1200;

QPageLayout layoutOf(const Page& page) {
  const auto paper = paperDimensions(page.paperSize);
  const QPageSize size(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter);
  const auto orientation =
      page.orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  // Zero margins put the painter's origin on the paper corner.
  return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void scaleToDevice(QPainter& painter, double dpi) {
  // At 254 dpi one millimetre is 10 pixels; dividing that by unitsPerMm gives the pixels per model
  // unit.
  const double pixelsPerUnit = dpi / 25.4 / unitsPerMm;
  painter.scale(pixelsPerUnit, pixelsPerUnit);
}

}  // namespace

QImage renderPageImage(const Page& page, double dpi) {
  // Writing the test as !(dpi > 0) also rejects NaN.
  if (!(dpi > 0) || dpi > 2400) throw PreviewError(PreviewError::invalidValue, "Ungültige Auflösung");
  // The size is rounded up, so a 210 mm wide page at 96 dpi gives 793.7, which becomes 794 pixels.
  const int width = static_cast<int>(std::ceil(page.width.mm() / 25.4 * dpi));
  const int height = static_cast<int>(std::ceil(page.height.mm() / 25.4 * dpi));
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // QImage is null when it cannot allocate or the size is invalid.
  if (image.isNull()) throw PreviewError(PreviewError::invalidValue, "Bild zu groß");
  // Stores the resolution in the image, for example 300 dpi gives 11811 dots per metre.
  const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  // Fills the image white, so the page has a white ground rather than undefined pixels.
  image.fill(Qt::white);
  QPainter painter(&image);
  scaleToDevice(painter, dpi);
  renderPage(painter, page);
  return image;
}

void paintPages(QPagedPaintDevice& device, std::span<const Page> pages) {
  if (pages.empty()) return;
  // The first layout must be set before begin, which opens the first page.
  device.setPageLayout(layoutOf(pages.front()));
  QPainter painter;
  if (!painter.begin(&device)) throw PreviewError(PreviewError::invalidCall, "Ausgabegerät nicht bereit");
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) {
      // Later pages switch the layout before newPage, so the new page takes that page's format.
      device.setPageLayout(layoutOf(pages[i]));
      device.newPage();
    }
    // save and restore keep the scale from building up from page to page.
    painter.save();
    scaleToDevice(painter, device.logicalDpiX());
    renderPage(painter, pages[i]);
    painter.restore();
  }
  painter.end();
}

void exportPng(std::span<const Page> pages, const std::filesystem::path& folder, double dpi) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const auto file = folder / ("page-" + std::to_string(i + 1) + ".png");
    if (!renderPageImage(pages[i], dpi).save(QString::fromStdString(file.string()), "PNG"))
      throw PreviewError(PreviewError::invalidCall, "Kann " + file.string() + " nicht schreiben");
  }
}

void exportPdf(std::span<const Page> pages, const std::filesystem::path& file) {
  // paintPages does nothing for an empty list, but an empty PDF export is an error.
  if (pages.empty()) throw PreviewError(PreviewError::invalidCall, "Keine Seiten zum Ausgeben");
  QPdfWriter writer(QString::fromStdString(file.string()));
  writer.setResolution(pdfResolution);
  writer.setCreator(QStringLiteral("Vovida"));
  paintPages(writer, pages);
}

}  // namespace kesto::activex
