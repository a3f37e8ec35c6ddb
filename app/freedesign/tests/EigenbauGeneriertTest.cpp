// Generated free designs: sizes across the boxes' range, a German headline and a body of up to
// 55 words pasted in sizes from 10 to 24 pt, bold or not, none to three extra prices at their
// default place, the base price and the article line on and off. Every word shows on the
// sign, or the message that stopped the print names what does not fit; nothing lies over
// another, nothing leaves the sign; the sign shows the number of the article whose price it
// shows.
#include "EigenbauZeichnenFixture.h"

#include "GermanText.h"
#include "PrintCheck.h"
#include "SignCheck.h"

#include <vovida/render/Feldwerte.h>
#include <vovida/render/Textsatz.h>

#include <gmock/gmock.h>
#include <rapidcheck.h>

#include <activex/RichText.h>

namespace vovida::test {
namespace {

class EigenbauGeneriert : public EigenbauZeichnenTest {};

// Whether a message that stopped the run names something that holds text: the body ("Der
// Text"), the extra prices by number, the article line by its text, or a field by its name.
bool benannt(const std::string& meldung, const EigenbauModell& m, const std::string& koerper) {
  if (!koerper.empty() && meldung.starts_with("Der Text passt")) return true;
  if (meldung.find("Zusatzpreis") != std::string::npos)
    return m.zusatzZeigen[0] + m.zusatzZeigen[1] + m.zusatzZeigen[2] > 0;
  // The article line, which the page check knows by its text.
  if (m.artikelinfo && meldung.starts_with("„ArtNr.: " + m.ArtNr.Text.toStdString() + " Datum: "))
    return true;
  const std::pair<std::string, std::string> felder[] = {
      {"Überschrift", m.Ueberschrift.toStdString()},
      {"Preis", m.preisZeigen == 1 ? m.PreisEUR.toStdString() : ""}};
  return kesto::test::namesFieldWithText(meldung, felder);
}

TEST_F(EigenbauGeneriert, EveryWordShowsOrIsNamedAndNothingLeavesTheSign) {
  int fall = 0;
  EXPECT_TRUE(rc::check([&] {
    m.breite = QString::number(*rc::gen::inRange(40, 181));
    m.hoehe = QString::number(*rc::gen::inRange(60, 268));
    m.ueberschriftZeigen = 1;
    m.Ueberschrift = QString::fromStdString(*kesto::test::germanText(30));
    u.umfeld.grundpreis = *rc::gen::arbitrary<bool>();
    m.artikelinfo = *rc::gen::arbitrary<bool>() ? 1 : 0;
    const std::string text = *kesto::test::germanText(*rc::gen::inRange(0, 400));
    rtf.setRichText(
        QString::fromStdString("{\\rtf1\\ansi\\pard\\fs" + std::to_string(2 * *rc::gen::inRange(10, 25)) +
                               (*rc::gen::arbitrary<bool>() ? "\\b " : " ") +
                               kesto::activex::escapeRtfText(QString::fromStdString(text)) + "\\par}"));
    const int zusatz = *rc::gen::inRange(0, 4);
    for (int k = 0; k < 6; ++k) {
      m.zusatzZeigen[k] = k < zusatz ? 1 : 0;
      m.zusatzEUR[k] = k < zusatz ? QStringLiteral("12,90") : QString();
      m.zusatzPer[k] = k < zusatz ? QStringLiteral("Stk") : QString();
      m.zusatzInfo[k] = k < zusatz ? QString::fromStdString(*kesto::test::germanText(20)) : QString();
      m.zusatzX[k].clear();
      m.zusatzY[k].clear();
    }
    try {
      zeichnen();
    } catch (const Passfehler& e) {
      RC_LOG() << e.what() << "\n";
      RC_ASSERT(benannt(e.what(), m, text));
      return;
    }
    RC_ASSERT(vp.pages().size() == 1u);
    const kesto::test::Outline schild{zahlWert(m.randLinks), zahlWert(m.randOben), zahlWert(m.breite),
                                      zahlWert(m.hoehe)};
    std::vector<std::string> erwartet{text, m.Ueberschrift.toStdString()};
    if (m.artikelinfo) erwartet.push_back("ArtNr.: " + m.ArtNr.Text.toStdString());
    if (u.umfeld.grundpreis) erwartet.push_back(m.Grundpreis.toStdString());
    for (int k = 0; k < zusatz; ++k) erwartet.push_back(m.zusatzInfo[k].toStdString());
    RC_ASSERT(kesto::test::checkSignPage(seite().ops, {&schild, 1}, erwartet) == std::vector<std::string>{});
    if (fall++ == 0)
      RC_ASSERT(kesto::test::checkPrint(vp.pages(), {erwartet}, {{schild}}, "Eigenbau_generiert") ==
                std::vector<std::string>{});
  }));
}

// Found by the generated test: on a design of 40 x 60 mm the base-price line lay on the
// headline's letters.
TEST_F(EigenbauGeneriert, APriceThatReachesIntoTheHeadlineIsNamed) {
  m.breite = QStringLiteral("40");
  m.hoehe = QStringLiteral("60");
  m.ueberschriftZeigen = 1;
  m.Ueberschrift = QStringLiteral("100000");
  rtf.setRichText(QStringLiteral("{\\rtf1 }"));
  try {
    zeichnen();
  } catch (const Passfehler& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("„Preis“ und „Überschrift“ passen nicht übereinander"));
    return;
  }
  const kesto::test::Outline schild{zahlWert(m.randLinks), zahlWert(m.randOben), 40, 60};
  EXPECT_THAT(kesto::test::checkSignPage(seite().ops, {&schild, 1}, {}), ::testing::IsEmpty());
}

}  // namespace
}  // namespace vovida::test
