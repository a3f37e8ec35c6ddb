// Druck on a sheet whose text does not fit: the message that names the text is the one answer.
#include "MainWindowFixture.h"

#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/render/Textsatz.h>

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QPushButton>

namespace vovida::test {
namespace {

class FMStartPassfehler : public MainWindowTest {
 protected:
  // The texts on the preview's pages.
  std::vector<std::string> vorschautexte() {
    std::vector<std::string> texte;
    for (const kesto::activex::Page& seite : start().VSPrinter1.pages())
      for (const kesto::activex::DrawOp& op : seite.ops) {
        if (const auto* t = std::get_if<kesto::activex::TextOp>(&op)) texte.push_back(t->text);
        if (const auto* t = std::get_if<kesto::activex::TextBoxOp>(&op)) texte.push_back(t->text);
      }
    return texte;
  }
};

const char* const kPasstNicht =
    "Der Text passt auch verkleinert (auf die Hälfte, nicht unter 6 pt) nicht in sein Feld auf dem Schild.";

// The countdown redraws while the user types in an editor: a box popping up then would take
// the keys meant for the box being typed in. A failure of the countdown's drawing is said on
// the preview, in place of the part of the sign drawn before it, every time; the button and
// Druck say it in a box.
TEST_F(FMStartPassfehler, CountdownShowsTheFailureOnThePreviewWithoutABoxAndNoHalfSign) {
  registerSignKind(QStringLiteral("A4N"), {QStringLiteral("100021")});
  logIn();
  SchildartDienste zuLang;
  zuLang.zeichnen = [](kesto::activex::VSPrinter& vp) {
    vp.StartDoc();
    vp.Text("Überschrift allein");
    // Left behind by a price drawn at an angle and a rich-text field.
    vp.setTextAngle(-150);
    vp.setRichText(true);
    return Zeichenergebnis{.fehler = Passfehler(QString::fromUtf8(kPasstNicht))};
  };
  SchildartEintragen(QStringLiteral("A4N"), zuLang);
  start().AutoAktualisieren->setChecked(true);
  const std::vector<std::string> meldung{std::string("Fehler beim Zeichnen der Vorschau:\r\n") + kPasstNicht};
  const auto vorher = boxes->shown().size();
  for (int taste = 0; taste < 3; ++taste) {
    VorschauTimerNeustart();
    advanceTime(std::chrono::milliseconds(500));
    EXPECT_EQ(boxes->shown().size(), vorher);
    EXPECT_EQ(vorschautexte(), meldung);
    EXPECT_EQ(start().VSPrinter1.PageCount(), 1);
    EXPECT_FALSE(start().VSPrinter1.documentOpen());
    // The message stands plain and upright; the layout's text state is given back.
    const auto& ops = start().VSPrinter1.pages()[0].ops;
    ASSERT_EQ(ops.size(), 1u);
    const auto* box = std::get_if<kesto::activex::TextBoxOp>(&ops.front());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->style.angle, 0);
    EXPECT_FALSE(box->richText);
    EXPECT_EQ(start().VSPrinter1.TextAngle(), -150);
    EXPECT_TRUE(start().VSPrinter1.RichText());
  }
  start().Aktualisieren_Click();
  ASSERT_EQ(boxes->shown().size(), vorher + 1);
  EXPECT_EQ(boxes->shown().back().text, meldung[0]);
  EXPECT_EQ(vorschautexte(), meldung);
  start().Drucken->click();
  EXPECT_EQ(boxes->shown().size(), vorher + 2);
  EXPECT_EQ(printer->dialogs, 0);
  EXPECT_TRUE(printer->jobs.empty());
}

TEST_F(FMStartPassfehler, DruckOnATextThatDoesNotFitSaysSoOnce) {
  registerSignKind(QStringLiteral("A4N"), {QStringLiteral("100021")});
  logIn();
  SchildartDienste zuLang;
  zuLang.zeichnen = [](kesto::activex::VSPrinter& vp) {
    vp.StartDoc();
    return Zeichenergebnis{
        .fehler = Passfehler(QStringLiteral(
            "„Bezeichnung 1“ passt auch in 6 pt nicht auf das Plakat.\r\nBitte kürzen Sie den Text."))};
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
