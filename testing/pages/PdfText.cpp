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
  const QString path = QString::fromStdString(file);
  const std::optional<QString> info = toolOutput(QStringLiteral("pdfinfo"), {path});
  if (!info) return {};
  const auto match =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
          .match(*info);
  if (!match.hasMatch()) return {};
  std::vector<std::string> pages;
  for (int s = 1, n = match.captured(1).toInt(); s <= n; ++s) {
    const QString number = QString::number(s);
    QStringList arguments{QStringLiteral("-f"), number, QStringLiteral("-l"), number, path,
                          QStringLiteral("-")};
    if (raw) arguments.prepend(QStringLiteral("-raw"));
    const std::optional<QString> text = toolOutput(QStringLiteral("pdftotext"), arguments);
    pages.push_back(text ? text->toStdString() : std::string());
  }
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
