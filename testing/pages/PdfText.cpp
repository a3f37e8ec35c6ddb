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
std::optional<QString> ausgabe(const QString& programm, const QStringList& argumente) {
  QProcess prozess;
  prozess.start(programm, argumente);
  if (!prozess.waitForFinished() || prozess.exitStatus() != QProcess::NormalExit || prozess.exitCode() != 0)
    return std::nullopt;
  return QString::fromUtf8(prozess.readAllStandardOutput());
}

constexpr double kPunktInMm = 25.4 / 72;

}  // namespace

std::vector<std::string> pdfPageTexts(const std::string& file, bool raw) {
  const QString pfad = QString::fromStdString(file);
  const std::optional<QString> info = ausgabe(QStringLiteral("pdfinfo"), {pfad});
  if (!info) return {};
  const auto treffer =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
          .match(*info);
  if (!treffer.hasMatch()) return {};
  std::vector<std::string> pages;
  for (int s = 1, n = treffer.captured(1).toInt(); s <= n; ++s) {
    const QString nr = QString::number(s);
    QStringList argumente{QStringLiteral("-f"), nr, QStringLiteral("-l"), nr, pfad, QStringLiteral("-")};
    if (raw) argumente.prepend(QStringLiteral("-raw"));
    const std::optional<QString> text = ausgabe(QStringLiteral("pdftotext"), argumente);
    pages.push_back(text ? text->toStdString() : std::string());
  }
  return pages;
}

std::vector<std::vector<PdfWord>> pdfWords(const std::string& file) {
  const std::optional<QString> html =
      ausgabe(QStringLiteral("pdftotext"),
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
    pages.back().push_back({text.toStdString(), m.captured(1).toDouble() * kPunktInMm,
                            m.captured(2).toDouble() * kPunktInMm, m.captured(3).toDouble() * kPunktInMm,
                            m.captured(4).toDouble() * kPunktInMm});
  }
  return pages;
}

}  // namespace kesto::test
