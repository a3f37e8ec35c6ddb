// The article line of a free design names the article whose data the sign shows.
#include "EigenbauZeichnenFixture.h"

#include "PageLayout.h"
#include "SignCheck.h"

#include <gmock/gmock.h>

namespace vovida::test {
namespace {

class EigenbauArtikelzeile : public EigenbauZeichnenTest {};

// 100021 is saved; 100050 was read into the fields and not saved yet: the sign shows
// 100050's price, so its line names 100050.
TEST_F(EigenbauArtikelzeile, AnArticleReadButNotSavedIsTheOneNamed) {
  m.artikelinfo = 1;
  m.ArtNr.Text = QStringLiteral("100050");
  m.DatenNr = QStringLiteral("100050");
  m.PreisEUR = QStringLiteral("12.345,67");
  zeichnen();
  ASSERT_EQ(vp.pages().size(), 1u);
  const std::string text = kesto::test::shownText(seite().ops);
  EXPECT_THAT(text, ::testing::HasSubstr("ArtNr.: 100050 Datum: 10.12.2026"));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("100021")));
}

}  // namespace
}  // namespace vovida::test
