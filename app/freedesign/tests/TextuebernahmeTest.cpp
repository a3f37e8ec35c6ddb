/*
 * Checks TextUebernehmen, which writes three description lines into a QTextDocument body. Each
 * test builds a small document, runs it, then compares the paragraph texts and character formats.
 * The cases are a template whose first three paragraphs are replaced while later text stays, a
 * one-paragraph body growing to three, a paragraph whose text equals its font's name, and an empty
 * document that stays empty.
 */
#include <gtest/gtest.h>

#include <vovida/freedesign/Textuebernahme.h>

#include <QtTestApplication.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace vovida::test {
namespace {

// One entry per block in document order, text only, so formats are checked separately.
std::vector<QString> absaetze(const QTextDocument& d) {
  std::vector<QString> a;
  for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) a.push_back(b.text());
  return a;
}

class TextuebernahmeTest : public ::testing::Test {
 protected:
  // Creates the shared Qt application if it is missing, since documents with fonts need one.
  void SetUp() override { kesto::testing::ensureQtTestApplication(); }
};

TEST_F(TextuebernahmeTest, TemplatePlaceholdersCarryTheDescriptionLines) {
  QTextDocument d;
  d.setHtml(QStringLiteral("<p><b>ZEILE 1</b></p><p><i>zeile 2</i></p><p>Zeile 3</p><p>Fester Text</p>"));
  TextUebernehmen(d, QStringLiteral("Wandfliese Capri"), QStringLiteral("30 x 60 cm"),
                  QStringLiteral("weiß"));
  EXPECT_EQ(absaetze(d),
            (std::vector<QString>{QStringLiteral("Wandfliese Capri"), QStringLiteral("30 x 60 cm"),
                                  QStringLiteral("weiß"), QStringLiteral("Fester Text")}));
  // Each line keeps the format of the text it replaced.
  EXPECT_TRUE(d.begin().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
  EXPECT_TRUE(d.begin().next().begin().fragment().charFormat().fontItalic());
}

TEST_F(TextuebernahmeTest, OneLineBodyWithThreeDescriptionsGivesThreeParagraphs) {
  QTextDocument d;
  d.setPlainText(QStringLiteral("Beschreibung"));
  TextUebernehmen(d, QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei"));
  EXPECT_EQ(absaetze(d),
            (std::vector<QString>{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}));
}

TEST_F(TextuebernahmeTest, LineThatNamesAFontReplacesTextNotTheFontTable) {
  // The lines were once replaced in the raw RTF code, where "Arial" first matches the font table.
  QTextDocument d;
  QTextCursor c(&d);
  QTextCharFormat f;
  // The text and the font family are the same word, so a replacement in raw RTF code would hit the
  // font table first.
  f.setFontFamilies({QStringLiteral("Arial")});
  c.insertText(QStringLiteral("Arial"), f);
  c.insertBlock();
  c.insertText(QStringLiteral("b"), f);
  // Two paragraphs with an empty third line leave the document at two paragraphs.
  TextUebernehmen(d, QStringLiteral("Fliese"), QStringLiteral("Kleber"), QString());
  EXPECT_EQ(absaetze(d), (std::vector<QString>{QStringLiteral("Fliese"), QStringLiteral("Kleber")}));
  // The replaced paragraph keeps its font family.
  EXPECT_EQ(d.begin().begin().fragment().charFormat().fontFamilies().toStringList(),
            QStringList{QStringLiteral("Arial")});
}

TEST_F(TextuebernahmeTest, EmptyBodyGetsNothing) {
  QTextDocument d;
  TextUebernehmen(d, QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei"));
  // With no paragraph to replace, no lines are added.
  EXPECT_TRUE(d.isEmpty());
}

}  // namespace
}  // namespace vovida::test
