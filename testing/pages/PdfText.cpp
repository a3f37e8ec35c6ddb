#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>

#include <optional>

namespace kesto::test {

namespace {

// The standard output of a poppler tool, or nothing when it fails.
std::optional<QString> toolOutput(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return std::nullopt;
  return QString::fromUtf8(process.readAllStandardOutput());
}

constexpr double kPointInMm = 25.4 / 72;

}  // namespace

std::vector<std::string> pdfPageTexts(const std::string& file, bool raw) {
  // One pdftotext for the whole file: it ends each page with a form feed, and each page's text
  // is what it gives for that page alone. A start of poppler per page costs more than the
  // reading.
  QStringList arguments{QString::fromStdString(file), QStringLiteral("-")};
  if (raw) arguments.prepend(QStringLiteral("-raw"));
  const std::optional<QString> text = toolOutput(QStringLiteral("pdftotext"), arguments);
  if (!text) return {};
  const std::string all = text->toStdString();
  std::vector<std::string> pages;
  for (std::size_t begin = 0, end; (end = all.find('\f', begin)) != std::string::npos; begin = end + 1)
    pages.push_back(all.substr(begin, end + 1 - begin));
  return pages;
}

std::vector<std::vector<PdfWord>> pdfWords(const std::string& file) {
  const std::optional<QString> html =
      toolOutput(QStringLiteral("pdftotext"),
                 {QStringLiteral("-bbox"), QString::fromStdString(file), QStringLiteral("-")});
  if (!html) return {};
  std::vector<std::vector<PdfWord>> pages;
  static const QRegularExpression element(
      QStringLiteral("<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                     "yMax=\"([-0-9.]+)\">(.*?)</word>"));
  for (auto it = element.globalMatch(*html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      pages.emplace_back();
      continue;
    }
    if (pages.empty()) continue;
    const QString text = QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText();
    pages.back().push_back({text.toStdString(), m.captured(1).toDouble() * kPointInMm,
                            m.captured(2).toDouble() * kPointInMm, m.captured(3).toDouble() * kPointInMm,
                            m.captured(4).toDouble() * kPointInMm});
  }
  return pages;
}

}  // namespace kesto::test
