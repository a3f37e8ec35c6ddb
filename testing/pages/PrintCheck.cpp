#include "PrintCheck.h"

#include "PdfText.h"

#include <activex/Length.h>
#include <activex/Renderer.h>

#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace kesto::test {

namespace {

constexpr double kToleranz = 0.3;  // mm a word's box may reach past its frame by the reader's rounding

// What must survive any wrapping: the characters without blanks, line breaks, hyphens and
// soft hyphens.
QString zeichenfolge(const QString& text) {
  QString out;
  for (const QChar c : text)
    if (!c.isSpace() && c != u'-' && c != QChar(0x00AD) && c != QChar(0x2010)) out += c;
  return out;
}

bool innerhalb(const PdfWord& w, const Outline& r) {
  return w.x0 >= r.x - kToleranz && w.y0 >= r.y - kToleranz && w.x1 <= r.x + r.b + kToleranz &&
         w.y1 <= r.y + r.h + kToleranz;
}

std::string zahl(double v) {
  std::ostringstream out;
  out << std::round(v * 10) / 10;
  return out.str();
}

// The page as poppler paints it, at kDpi.
constexpr double kDpi = 100;
QImage seitenbild(const std::string& file, std::size_t seite, const QString& ordner) {
  const QString nr = QString::number(seite + 1);
  const QString praefix = ordner + QStringLiteral("/seite");
  QProcess prozess;
  prozess.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"), nr, QStringLiteral("-l"),
                 nr, QStringLiteral("-singlefile"), QString::fromStdString(file), praefix});
  if (!prozess.waitForFinished() || prozess.exitCode() != 0) return {};
  return QImage(praefix + QStringLiteral(".ppm"));
}

// Whether the page shows the word: its box holds letters, pixels that stand out from the
// ground they are printed on. A word clipped away or hidden under a band leaves its box plain.
bool sichtbar(const QImage& picture, const PdfWord& w) {
  const auto px = [](double mm) { return static_cast<int>(std::lround(mm / 25.4 * kDpi)); };
  const QRect r = QRect(QPoint(px(w.x0), px(w.y0)), QPoint(px(w.x1), px(w.y1))).intersected(picture.rect());
  if (r.isEmpty()) return false;
  std::map<QRgb, int> farben;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++farben[picture.pixel(x, y)];
  QRgb grund = 0;
  int meiste = 0;
  for (const auto& [farbe, n] : farben)
    if (n > meiste) {
      meiste = n;
      grund = farbe;
    }
  int abweichend = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb c = picture.pixel(x, y);
      if (std::abs(qRed(c) - qRed(grund)) + std::abs(qGreen(c) - qGreen(grund)) +
              std::abs(qBlue(c) - qBlue(grund)) >
          96)
        ++abweichend;
    }
  return abweichend >= 2;
}

}  // namespace

std::vector<std::string> missingTexts(const std::string& pageText, std::span<const std::string> expected) {
  const QString seite = zeichenfolge(QString::fromStdString(pageText));
  std::vector<std::string> fehlt;
  for (const std::string& e : expected) {
    const QString gesucht = zeichenfolge(QString::fromStdString(e));
    if (!gesucht.isEmpty() && !seite.contains(gesucht)) fehlt.push_back(e);
  }
  return fehlt;
}

std::vector<std::string> checkPrint(std::span<const activex::Page> pages,
                                    const std::vector<std::vector<std::string>>& expected,
                                    const std::vector<std::vector<Outline>>& frames, const std::string& name,
                                    const Grouping& group) {
  std::vector<std::string> befunde;
  QTemporaryDir ordner;
  std::string file = ordner.filePath(QStringLiteral("druck.pdf")).toStdString();
  if (const char* ablage = std::getenv("KESTO_PAGES_PNG"); ablage && *ablage) {
    std::string n = name;
    for (char& c : n)
      if (c == '/') c = '_';
    file = (std::filesystem::path(ablage) / (n + ".pdf")).string();
  }
  savePageImages(pages, name);
  activex::exportPdf(pages, file);
  const std::vector<std::string> texte = pdfPageTexts(file, true);
  const std::vector<std::vector<PdfWord>> woerter = pdfWords(file);
  if (texte.size() != pages.size() || woerter.size() != pages.size()) {
    befunde.push_back("Das PDF hat " + std::to_string(texte.size()) + " Seiten statt " +
                      std::to_string(pages.size()));
    return befunde;
  }
  for (std::size_t s = 0; s < pages.size(); ++s) {
    const std::string seite = "Seite " + std::to_string(s + 1) + ": ";
    if (s < expected.size())
      for (const std::string& f : missingTexts(texte[s], expected[s]))
        befunde.push_back(seite + "\"" + f + "\" fehlt im PDF");
    const activex::Page& p = pages[s];
    std::vector<Outline> felder = s < frames.size() ? frames[s] : std::vector<Outline>{};
    if (felder.empty()) felder.push_back({0, 0, p.width.mm(), p.height.mm()});
    const QImage picture = seitenbild(file, s, ordner.path());
    if (picture.isNull()) befunde.push_back(seite + "pdftoppm malt die Seite nicht");
    for (const PdfWord& w : woerter[s]) {
      if (!picture.isNull() && !sichtbar(picture, w))
        befunde.push_back(seite + "\"" + w.text + "\" steht im PDF, ist aber nicht zu sehen");
      bool drin = false;
      for (const Outline& r : felder) drin = drin || innerhalb(w, r);
      if (!drin)
        befunde.push_back(seite + "\"" + w.text + "\" (" + zahl(w.x0) + ", " + zahl(w.y0) + " bis " +
                          zahl(w.x1) + ", " + zahl(w.y1) + " mm) liegt außerhalb des Rahmens");
    }
    for (const std::string& b : checkLayout(p.ops, felder, group)) befunde.push_back(seite + b);
    for (const std::string& b : hiddenTexts(p.ops)) befunde.push_back(seite + b);
  }
  return befunde;
}

}  // namespace kesto::test
