/*
 * Tests German hyphenation and its use when text is fitted into boxes. hyphenationPoints finds
 * break positions, withSoftHyphens inserts soft hyphens there, and printedLine shows a line-final
 * soft hyphen as a hyphen. fitText and fitRichText break words that do not fit at a syllable. The
 * helpers compare only letters, so any wrapping of the same text passes the content check.
 */
#include <QtTestApplication.h>

#include "activex/Hyphenation.h"
#include "activex/TextFit.h"

#include <gmock/gmock.h>

#include <QString>

#include <algorithm>

using namespace kesto::activex;

namespace {

// Ends every line, the last included, with a newline, which letters() removes again.
QString joined(const std::vector<std::string>& lines) {
  QString out;
  for (const std::string& line : lines) {
    out += QString::fromStdString(line) + u'\n';
  }
  return out;
}

// The text without blanks, line ends and hyphens: what must survive any wrapping.
QString letters(QString text) {
  text.remove(QChar(softHyphen));
  text.remove(u'-');
  text.remove(u'\n');
  text.remove(u' ');
  return text;
}

}  // namespace

// A point is the index before which a break may go, so 5 lies between Wärme and dämm. No point
// lies one letter from either end of the word.
TEST(Hyphenation, GermanWordsBreakAtTheirSyllables) {
  const QString word = QStringLiteral("Wärmedämmverbundsystem");
  const std::vector<qsizetype> points = hyphenationPoints(word);
  // "Wär-me-dämm-ver-bund-sys-tem"
  EXPECT_THAT(points, ::testing::Contains(5));   // Wärme|dämm
  EXPECT_THAT(points, ::testing::Contains(9));   // dämm|ver
  EXPECT_THAT(points, ::testing::Contains(12));  // ver|bund
  EXPECT_THAT(points, ::testing::Not(::testing::Contains(1)));
  EXPECT_THAT(points, ::testing::Not(::testing::Contains(word.size() - 1)));
  // Upper case, "ß" and capitals at the start change nothing.
  EXPECT_EQ(hyphenationPoints(QStringLiteral("WÄRMEDÄMMVERBUNDSYSTEM")), points);
  EXPECT_FALSE(hyphenationPoints(QStringLiteral("Außenwandfarbe")).empty());
  // Short words, digits and characters beyond Latin-1 are left whole.
  EXPECT_TRUE(hyphenationPoints(QStringLiteral("Tür")).empty());
  EXPECT_TRUE(hyphenationPoints(QStringLiteral("EUR€Preis")).empty());
}

// Inserting soft hyphens changes nothing else in the text. The first word gets one, 12 and cm stay
// whole, and EPS after the hard hyphen gets none. printedLine shows a soft hyphen at the line end
// as a hyphen and drops those inside the line.
TEST(Hyphenation, SoftHyphensGoIntoLongWordsOnly) {
  const QString text = QStringLiteral("Stärke 12 cm, Komplettpaket-EPS");
  const QString hyphenated = withSoftHyphens(text);
  EXPECT_EQ(QString(hyphenated).remove(QChar(softHyphen)), text);
  EXPECT_TRUE(hyphenated.startsWith(QStringLiteral("Stär\u00ADke 12 cm, Kom")));
  EXPECT_TRUE(hyphenated.endsWith(QStringLiteral("-EPS")));
  EXPECT_EQ(printedLine(QStringLiteral("Wär\u00ADme\u00AD")), QStringLiteral("Wärme-"));
  EXPECT_EQ(printedLine(QStringLiteral("Wär\u00ADme")), QStringLiteral("Wärme"));
}

class HyphenatedBox : public ::testing::Test {
 protected:
  void SetUp() override { kesto::testing::ensureQtTestApplication(); }
};

// A word wider than its box at the smallest size breaks at a syllable, with a hyphen,
// instead of between two arbitrary letters or being cut.
TEST_F(HyphenatedBox, PlainBoxBreaksALongWordWithAHyphen) {
  TextStyle style;
  style.font = {"Helvetica", 24, false};
  const std::string text = "Wärmedämmverbundsystem-Komplettpaket";
  // 30 mm is too narrow for the word at 24 pt, yet fitText must fit all of it without cutting.
  // Every line must stay within the width plus 0.05 mm, and every line but the last must end in a
  // hyphen.
  const FittedText f = fitText(text, style, mm(30), mm(40));
  EXPECT_FALSE(f.cut);
  std::vector<std::string> lines;
  for (const FittedLine& l : f.lines) {
    lines.push_back(l.text);
    EXPECT_LE((l.left + l.width).mm(), 30.05) << l.text;
  }
  ASSERT_GE(lines.size(), 3u);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(lines[i].ends_with("-")) << lines[i];
  EXPECT_EQ(letters(joined(lines)), letters(QString::fromStdString(text)));
}

// The free design's body: headline, three description lines and the template's line, in a
// box too small for them at their sizes. All of it shows, set smaller.
TEST_F(HyphenatedBox, RichBoxSetsSmallerUntilAllOfItShows) {
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\pard\\qc\\f0\\fs40\\b "
      "W\\'e4rmed\\'e4mmverbundsystem-Komplettpaket EPS"
      "\\b0\\par\\fs28 Fassadend\\'e4mmplatte WLG 035, St\\'e4rke 12 cm\\par Kantenschutz, Armierungsgewebe, "
      "D\\'fcbelset\\par\\fs20 Solange der Vorrat reicht.\\par}";
  TextStyle style;
  style.font = {"Helvetica", 12, false};
  const double width = 93, height = 45;
  // A scale below 1 means the text was set smaller. Lines must stay inside the 93 x 45 mm box and
  // must not overlap, each top at or below the previous bottom, all within 1 unit.
  const FittedRichText f = fitRichText(rtf, mm(width), mm(height), style);
  EXPECT_FALSE(f.cut);
  EXPECT_LT(f.scale, 1);
  std::vector<std::string> lines;
  for (const RichLine& l : f.lines) {
    lines.push_back(l.text);
    EXPECT_GE(l.left, -1) << l.text;
    EXPECT_LE(l.left + l.width, mm(width).units() + 1) << l.text;
    EXPECT_LE(l.top + l.height, mm(height).units() + 1) << l.text;
  }
  for (std::size_t i = 1; i < f.lines.size(); ++i)
    EXPECT_GE(f.lines[i].top, f.lines[i - 1].top + f.lines[i - 1].height - 1) << f.lines[i].text;
  EXPECT_EQ(letters(joined(lines)), letters(QStringLiteral("Wärmedämmverbundsystem-Komplettpaket EPS"
                                                           "Fassadendämmplatte WLG 035, Stärke 12 cm"
                                                           "Kantenschutz, Armierungsgewebe, Dübelset"
                                                           "Solange der Vorrat reicht.")));
}

// At 36 pt the word is wider than 40 mm even at the smallest size fitRichText will use. It must
// therefore be hyphenated across at least two lines, with every line but the last ending in a
// hyphen.
TEST_F(HyphenatedBox, RichBoxBreaksAWordWiderThanItAtTheFloor) {
  TextStyle style;
  style.font = {"Helvetica", 12, false};
  const FittedRichText f =
      fitRichText("{\\rtf1\\fs72 W\\'e4rmed\\'e4mmverbundsystem\\par}", mm(40), mm(100), style);
  EXPECT_TRUE(f.hyphenated);
  EXPECT_FALSE(f.cut);
  ASSERT_GE(f.lines.size(), 2u);
  std::vector<std::string> lines;
  for (const RichLine& l : f.lines) {
    lines.push_back(l.text);
    EXPECT_LE(l.left + l.width, mm(40).units() + 1) << l.text;
  }
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(lines[i].ends_with("-")) << lines[i];
  EXPECT_EQ(letters(joined(lines)), QStringLiteral("Wärmedämmverbundsystem"));
}
