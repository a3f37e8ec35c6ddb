/*
 * Checks that TextMessen, given a Slotschrift made from a slot and a font name or a plain
 * FontSpec, returns exactly the extent a box sized from its text gets from SchriftTextDrucken, for
 * several fonts and texts. It also checks that TextMessen rejects each font size that the
 * preview's setFontSize rejects.
 */
#include "PreviewFixture.h"

#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Textmass.h>

#include <activex/PreviewError.h>

#include <limits>

using namespace vovida;
using kesto::activex::FontSpec;
using kesto::activex::mm;
using kesto::activex::PreviewError;
using kesto::activex::TextBoxOp;

class TextmassTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    // Slot 5 with zero corrections, so only the measured extent matters.
    setSlot(5, {"E", "12", "255", "False", "0", "0", "0", "16711935", "0", "0"});
  }
};

// What a box measures from its text is what the measurer gives, for every font the signs use.
TEST_F(TextmassTest, MeasuresAsTheBoxOnThePage) {
  const QString texte[] = {QStringLiteral("Agfa 12"), QStringLiteral("Größe „Ü“ – 9,99 €"),
                           QStringLiteral("zwei\r\nZeilen")};
  for (const char* schrift : {"Arial", "Helvetica", "Kipp"})
    for (const QString& text : texte) {
      SCOPED_TRACE(std::string(schrift) + ": " + text.toStdString());
      // Width and height 0 let the box size itself from the text, which is what is compared.
      SchriftTextDrucken(text, mm(0), mm(0), mm(0), mm(0), Schriftdefinitionen().schrift(5),
                         QString::fromLatin1(schrift), vp);
      const TextBoxOp box = opsOf<TextBoxOp>().back();
      const Textausmass mass =
          TextMessen(text, Slotschrift(Schriftdefinitionen().schrift(5), QString::fromLatin1(schrift)));
      // Compared for exact equality, not within a tolerance.
      EXPECT_EQ(mass.breite, box.box.width);
      EXPECT_EQ(mass.hoehe, box.box.height);
      EXPECT_GT(mass.breite, mm(0));
    }
  // A line break adds height, and an empty text has zero width.
  EXPECT_GT(TextMessen(QStringLiteral("zwei\nZeilen"), {"Arial", 12, false}).hoehe,
            TextMessen(QStringLiteral("eine"), {"Arial", 12, false}).hoehe);
  EXPECT_EQ(TextMessen(QString(), {"Arial", 12, false}).breite, mm(0));
}

TEST_F(TextmassTest, RefusesTheSizesThePageRefuses) {
  // Zero, negative, 20000 and NaN each throw PreviewError from both TextMessen and setFontSize.
  for (const double groesse : {0.0, -3.0, 20000.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(groesse);
    EXPECT_THROW(TextMessen(QStringLiteral("x"), {"Arial", groesse, false}), PreviewError);
    EXPECT_THROW(vp.setFontSize(groesse), PreviewError);
  }
}
