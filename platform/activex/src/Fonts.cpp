/*
 * Maps the font names the model asks for onto installed families and builds the QFonts and
 * measurements that layout uses. A fixed table replaces some names with other families and can
 * force bold. Other names are matched case-insensitively against the installed families and
 * cached, with DejaVu Sans as the fallback. makeFont sets the size in model units, and the measure
 * functions return model units. Each entry point that touches fonts first checks that a
 * QGuiApplication exists.
 */
#include "activex/Fonts.h"
#include "activex/PreviewError.h"
#include "QtText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>

namespace kesto::activex {

namespace {

// Lowers byte by byte with std::tolower; in the default C locale only A–Z change, so multibyte
// UTF-8 names are compared as given.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

struct Substitute {
  std::string_view requested;  // lower case
  std::string_view family;
  bool bold;  // the face is always drawn bold
};

// Free families for the names the server's font slots use: metric-compatible ones for the
// office faces, and a condensed bold face for the narrow headline and price face "Kipp",
// so that a 160-point price fits the width of an A4 poster.
constexpr std::array<Substitute, 6> substitutes = {{
    {"arial", "Liberation Sans", false},
    {"helvetica", "Liberation Sans", false},
    {"times new roman", "Liberation Serif", false},
    {"courier", "Liberation Mono", false},
    {"courier new", "Liberation Mono", false},
    {"kipp", "Nimbus Sans Narrow", true},
}};

// An exact match on the lowered name in the six-entry table, or null.
const Substitute* substituteFor(const std::string& key) {
  for (const auto& s : substitutes)
    if (s.requested == key) return &s;
  return nullptr;
}

constexpr std::string_view fallbackFamily = "DejaVu Sans";

void requireGuiApplication() {
  // Qt aborts when fonts are touched without a GUI application; refuse instead.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw PreviewError(PreviewError::invalidCall, "Schriften sind ohne Qt-Anwendung nicht verfügbar");
}

// Returns the installed spelling of the first family whose lowered name matches, or "" when none
// does.
std::string installedFamily(const std::string& lowered) {
  for (const QString& family : QFontDatabase::families()) {
    const std::string name = family.toStdString();
    if (lowerAscii(name) == lowered) return name;
  }
  return {};
}

}  // namespace

std::string resolveFontFamily(std::string_view requested) {
  requireGuiApplication();
  const std::string key = lowerAscii(requested);
  // Table names skip both the cache and the installed check, so "Arial" gives Liberation Sans even
  // where Arial is installed.
  if (const Substitute* s = substituteFor(key)) return std::string(s->family);

  // The cache is shared by all threads under the mutex. A name is looked up once per process, so
  // families installed later are not seen.
  static std::mutex mutex;
  static std::map<std::string, std::string> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // An empty name skips the scan and falls back.
  std::string family = key.empty() ? std::string() : installedFamily(key);
  if (family.empty()) family = fallbackFamily;
  // Fallback answers are cached too, so an unknown name scans the families only once.
  cache.emplace(key, family);
  return family;
}

// Lets Qt substitute table names where a QFont gets one directly, for example from rich text.
void installFontSubstitutes() {
  requireGuiApplication();
  for (const auto& s : substitutes) {
    const QString family = QString::fromLatin1(s.family.data(), static_cast<qsizetype>(s.family.size()));
    QFont::insertSubstitution(
        QString::fromLatin1(s.requested.data(), static_cast<qsizetype>(s.requested.size())), family);
  }
}

QFont makeFont(const FontSpec& spec) {
  QFont font(toQString(resolveFontFamily(spec.name)));
  // Points times unitsPerPoint, rounded, with at least one pixel, so even a tiny size draws.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.size * unitsPerPoint))));
  const Substitute* s = substituteFor(lowerAscii(spec.name));
  // Bold if the spec asks for it or the table forces it.
  font.setBold(spec.bold || (s && s->bold));
  // Turning off hinting and forcing outlines keeps glyph widths in proportion to size rather than
  // snapped to a device grid.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::ForceOutline);
  return font;
}

// Splits at CR, LF or CRLF, and a CRLF pair counts once. "a\r\nb" gives {"a","b"}, "a\n" gives
// {"a",""}, and "" gives one empty line.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

TextExtent measureText(const FontSpec& spec, std::string_view text) {
  const QFontMetricsF metrics(makeFont(spec));
  const auto lines = splitLines(text);
  double width = 0;
  for (const auto& line : lines) width = std::max(width, metrics.horizontalAdvance(toQString(line)));
  // The width is that of the widest line; the height is the line spacing times the line count,
  // empty lines included.
  return {units(width), units(metrics.lineSpacing() * static_cast<double>(lines.size()))};
}

Length textAdvance(const FontSpec& spec, std::string_view text) {
  const QFontMetricsF metrics(makeFont(spec));
  // Measures the text as one line, without splitting.
  return units(metrics.horizontalAdvance(toQString(text)));
}

InkExtent measureInk(const FontSpec& spec, std::string_view text) {
  const QFontMetricsF metrics(makeFont(spec));
  const QString line = toQString(text);
  const double ascent = metrics.ascent();
  // Gives the ascent, the ink top and the ink bottom, all from the top of the line box. The
  // baseline lies at the ascent, and the bounding rectangles are relative to it.
  return {units(ascent), units(ascent + metrics.tightBoundingRect(line).top()),
          units(ascent + metrics.boundingRect(line).bottom())};
}

}  // namespace kesto::activex
