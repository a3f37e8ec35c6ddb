/*
 * Tests case-insensitive comparison in three forms: UTF-16 folds ASCII and Latin-1 letters, narrow
 * strings fold ASCII only, and UTF-8 folds like UTF-16.
 */
#include <gtest/gtest.h>

#include "text/Compare.h"

using kesto::text::equalsNoCase;
using kesto::text::equalsNoCaseUtf8;

TEST(Compare, WideFoldsAsciiAndLatin1Letters) {
  EXPECT_TRUE(equalsNoCase(u"ÄRGER Über", u"ärger über"));
  EXPECT_TRUE(equalsNoCase(u"Bez1", u"BEZ1"));
  EXPECT_FALSE(equalsNoCase(u"×", u"÷"));  // U+00D7 and U+00F7 are no letters
  // No folding to two letters: lengths differ, so the texts differ.
  EXPECT_FALSE(equalsNoCase(u"ß", u"SS"));
  EXPECT_FALSE(equalsNoCase(u"Bez", u"Bez1"));
}

TEST(Compare, NarrowFoldsAsciiOnly) {
  EXPECT_TRUE(equalsNoCase(std::string_view("KestoObject"), std::string_view("kestoOBJECT")));
  // Bytes 0xC4 and 0xE4 differ like an ASCII case pair, but narrow text folds ASCII only.
  EXPECT_FALSE(equalsNoCase(std::string_view("\xC4"), std::string_view("\xE4")));
  // '@' and '`' also differ by 0x20 but are no letters.
  EXPECT_FALSE(equalsNoCase(std::string_view("@"), std::string_view("`")));
}

TEST(Compare, Utf8NamesFoldLikeWide) {
  EXPECT_TRUE(equalsNoCaseUtf8("Erklärung Hauptartikel", "ERKLÄRUNG hauptartikel"));
  EXPECT_FALSE(equalsNoCaseUtf8("Erklärung", "Erklarung"));
}
