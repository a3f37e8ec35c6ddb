// Writer of a QTextDocument as rich-text code that the reader beside it, and the word
// processors our users keep their templates in, read back.
#include "activex/RichText.h"

#include <text/CodePage.h>
#include <text/RtfEscape.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <cmath>
#include <cstdio>
#include <vector>

namespace kesto::activex {

namespace {

// The bullet hangs this far (twips) left of the text, as word processors write it.
constexpr int bulletHang = 360;

// Converts pixels to twips, rounded to the nearest whole twip.
int twips(double pixels) { return static_cast<int>(std::lround(pixels * twipsPerPixel)); }

// The first family named by the format, or fallback when it names none or an empty one.
QString familyOf(const QTextCharFormat& format, const QString& fallback) {
  const QStringList families = format.fontFamilies().toStringList();
  return families.isEmpty() || families.front().isEmpty() ? fallback : families.front();
}

// Font 0 is always the document's default family, which \deff0 in the header points at; other
// families are appended in order of first use, so their indices never change.
class Tables {
 public:
  explicit Tables(const QString& defaultFamily) { fonts_.push_back(defaultFamily); }

  int font(const QString& family) {
    const auto at = fonts_.indexOf(family);
    if (at >= 0) return static_cast<int>(at);
    fonts_.push_back(family);
    return static_cast<int>(fonts_.size() - 1);
  }

  // 0 for the automatic colour.
  int colour(const QTextCharFormat& format) {
    if (!format.hasProperty(QTextFormat::ForegroundBrush)) return 0;
    const QRgb rgb = format.foreground().color().rgb();
    // Identical colours share one entry.
    for (std::size_t i = 0; i < colours_.size(); ++i)
      if (colours_[i] == rgb) return static_cast<int>(i + 1);
    colours_.push_back(rgb);
    return static_cast<int>(colours_.size());
  }

  std::string header() const {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i)
      out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 " + escapeRtfText(fonts_[i]) + ";}";
    out += "}\r\n{\\colortbl ;";
    for (QRgb rgb : colours_)
      out += "\\red" + std::to_string(qRed(rgb)) + "\\green" + std::to_string(qGreen(rgb)) + "\\blue" +
             std::to_string(qBlue(rgb)) + ";";
    out += "}\r\n\\viewkind4\\uc1\r\n";
    return out;
  }

 private:
  QStringList fonts_;
  std::vector<QRgb> colours_;
};

std::string paragraphStart(const QTextBlock& block) {
  const QTextBlockFormat f = block.blockFormat();
  std::string out = "\\pard";
  // Only horizontal flags are kept, so a vertical alignment cannot change the chosen \q word.
  const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
  if (align & Qt::AlignHCenter)
    out += "\\qc";
  else if (align & Qt::AlignRight)
    out += "\\qr";
  else if (align & Qt::AlignJustify)
    out += "\\qj";
  else
    out += "\\ql";
  // A list block gets a negative first-line indent that hangs the bullet, a \pntext for readers
  // that show it as text, and a "\*\pn" group that the reader here turns back into a bullet.
  const bool bullet = block.textList() != nullptr;
  out += "\\li" + std::to_string(twips(f.leftMargin())) + "\\ri" + std::to_string(twips(f.rightMargin()));
  out += "\\fi" + std::to_string(bullet ? -bulletHang : twips(f.textIndent()));
  if (f.topMargin() != 0) out += "\\sb" + std::to_string(twips(f.topMargin()));
  if (f.bottomMargin() != 0) out += "\\sa" + std::to_string(twips(f.bottomMargin()));
  out += " ";
  if (bullet) out += "{\\pntext\\f0\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'b7}}";
  return out;
}

// Each fragment is its own group, so its formatting cannot leak into the next. Size is written in
// half-points: 10.5 pt becomes \fs21.
std::string run(const QString& text, const QTextCharFormat& f, Tables& tables, const QString& defaultFamily,
                double defaultPoints) {
  // A format without a point size takes the document default.
  const double points = f.fontPointSize() > 0 ? f.fontPointSize() : defaultPoints;
  std::string out = "{\\f" + std::to_string(tables.font(familyOf(f, defaultFamily))) + "\\fs" +
                    std::to_string(std::lround(points * 2));
  if (f.fontWeight() >= QFont::Bold) out += "\\b";
  if (f.fontItalic()) out += "\\i";
  if (f.fontUnderline()) out += "\\ul";
  if (f.fontStrikeOut()) out += "\\strike";
  if (const int colour = tables.colour(f)) out += "\\cf" + std::to_string(colour);
  return out + " " + escapeRtfText(text) + "}";
}

}  // namespace

std::string escapeRtfText(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    unsigned char byte = 0;
    // Escapes supplied by text::rtfEscape take precedence over every other rule below.
    if (const char* escape = text::rtfEscape(c)) {
      out += escape;
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == 0x2028 || c == 0x2029 || c == '\n') {
      out += "\\line ";
    } else if (c == 0xA0) {
      out += "\\~";
    } else if (c < 0x80) {
      // Printable ASCII is written as is; other controls below 0x20 are dropped.
      if (c >= 0x20) out += static_cast<char>(c);
    } else if (text::toNarrowChar(c, text::CodePage::Ansi, byte)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", byte);
      out += hex;
    } else {
      const int signedUnit = c > 0x7FFF ? static_cast<int>(c) - 0x10000 : static_cast<int>(c);
      out += "\\u" + std::to_string(signedUnit) + "?";
    }
  }
  return out;
}

std::string writeRtf(const QTextDocument& document) {
  const QFont defaultFont = document.defaultFont();
  const QString defaultFamily = defaultFont.family();
  // 12 pt when the default font has no point size.
  const double defaultPoints = defaultFont.pointSizeF() > 0 ? defaultFont.pointSizeF() : 12;
  Tables tables(defaultFamily);
  std::string body;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    body += paragraphStart(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid())
        body += run(fragment.text(), fragment.charFormat(), tables, defaultFamily, defaultPoints);
    }
    // Every block ends with \par, so the reader gets one paragraph per block.
    body += "\\par\r\n";
  }
  // The header is built last because writing the body is what fills the font and colour tables.
  return tables.header() + body + "}\r\n";
}

}  // namespace kesto::activex
