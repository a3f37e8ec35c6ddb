// An empty queue: the preview shows no sign made of the editor's opening texts.
#include "OutdoorSignFixture.h"
#include "OutdoorSignPage.h"

#include "SignCheck.h"

#include <gmock/gmock.h>

namespace vovida::test {
namespace {

class FrSchildLeer : public OutdoorSignTest {};

TEST_F(FrSchildLeer, AnEmptyQueueDrawsNoPlaceholderSign) {
  editor();  // opens with "Bezeichnung 1" ... "0.000,-" in its boxes
  ASSERT_TRUE(editor().Liste().isEmpty());
  draw();
  const auto& vp = start().VSPrinter1;
  for (const auto& seite : vp.pages()) {
    EXPECT_THAT(cuttingOutlines(seite.ops), ::testing::IsEmpty());
    EXPECT_EQ(kesto::test::shownText(seite.ops), "");
  }
  // With a number typed the boxes are the sign.
  editor().setArtNrText(QStringLiteral("100001"));
  draw();
  ASSERT_EQ(vp.pages().size(), 1u);
  EXPECT_THAT(kesto::test::shownText(vp.pages()[0].ops), ::testing::HasSubstr("ArtNr.: 100001"));
}

}  // namespace
}  // namespace vovida::test
