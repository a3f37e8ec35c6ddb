// Druck on a sheet whose text does not fit: the message that names the text is the one answer.
#include "MainWindowFixture.h"

#include "Schildarten.h"
#include "Textsatz.h"

#include <gmock/gmock.h>

#include <QPushButton>

namespace vovida::test {
namespace {

class FMStartPassfehler : public MainWindowTest {};

TEST_F(FMStartPassfehler, DruckOnATextThatDoesNotFitSaysSoOnce) {
  registerSignKind(QStringLiteral("A4N"), {QStringLiteral("100021")});
  logIn();
  SchildartDienste zuLang;
  zuLang.zeichnen = [this] {
    start().VSPrinter1.StartDoc();
    throw Passfehler(QStringLiteral(
        "„Bezeichnung 1“ passt auch in 6 pt nicht auf das Plakat.\r\nBitte kürzen Sie den Text."));
  };
  SchildartEintragen(QStringLiteral("A4N"), zuLang);
  const auto vorher = boxes->shown().size();
  start().Drucken->click();
  EXPECT_EQ(printer->dialogs, 0);
  EXPECT_TRUE(printer->jobs.empty());
  const auto alle = boxes->shown();
  ASSERT_EQ(alle.size(), vorher + 1);
  EXPECT_THAT(alle.back().text, ::testing::HasSubstr("„Bezeichnung 1“ passt auch in 6 pt nicht"));
}

}  // namespace
}  // namespace vovida::test
