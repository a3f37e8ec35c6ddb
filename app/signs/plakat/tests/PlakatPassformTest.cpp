// Poster texts longer than their lines: every word on the sheet, the three description lines
// at one size, set smaller and wrapped down to a readable floor, or a message that names the
// field; the footer lines below the descriptions.
#include "PosterFixture.h"

#include "PdfText.h"
#include "PrintCheck.h"
#include "SignCheck.h"
#include <vovida/plakat_layout/Plakat.h>
#include <vovida/render/Textsatz.h>

#include <activex/TextFit.h>

#include <gmock/gmock.h>

#include <QTemporaryDir>

#include <activex/Renderer.h>

namespace vovida::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// This text is too long for a description line at its full size, so it has to be set smaller or
// wrapped.
const QString kLang = QStringLiteral(
    "Akku-Bohrschrauber 18 V im Zubehörkoffer mit zwei Akkus, Schnellladegerät und Bitsatz – Qualität "
    "geprüft");

class PlakatPassform : public PosterTest {
 protected:
  // The size each description line is set at on the page.
  std::vector<double> zeilengroessen(const Schildtexte& t) {
    // For each of the three description texts it collects every matching text box on the first
    // page and takes the size fitText settles on. A text found twice adds two sizes, which the
    // size check of 3 then catches.
    std::vector<double> g;
    for (const QString& text : {t.bez1, t.bez2, t.bez3})
      for (const auto* op : kesto::test::textBoxes(pages()[0].ops, text.toStdString()))
        g.push_back(kesto::activex::fitText(*op).font.size);
    return g;
  }
  // Returns the message of a Passfehler thrown by the draw, or an empty string when the poster
  // draws. Other exceptions pass through.
  std::string fehler(const Plakatdaten& d) {
    try {
      draw(d);
    } catch (const Passfehler& e) {
      return e.what();
    }
    return {};
  }
};

TEST_F(PlakatPassform, ALongDescriptionKeepsEveryWordInsideTheFrame) {
  setUpPosters("A4N");
  Schildtexte t = article("100050");
  t.bez1 = kLang;
  Plakatdaten d = posterData("A4N", {t});
  d.umfeld.grundpreis = true;
  draw(d);
  const kesto::activex::Box r = PlakatrahmenZu(PlakatseiteZu(QStringLiteral("A4N")));
  // The allowed areas are the frame widened by 0.2 mm on every side and the strip above it across
  // the 210 mm sheet.
  const std::vector<kesto::test::Outline> felder{
      {r.left.mm() - 0.2, r.top.mm() - 0.2, r.width.mm() + 0.4, r.height.mm() + 0.4},
      {0, 0, 210, r.top.mm()}};
  EXPECT_THAT(kesto::test::checkPrint(pages(),
                                      {{kLang.toStdString(), t.bez2.toStdString(), t.bez3.toStdString(),
                                        t.grundpreis.toStdString(), "ArtNr.: 100050"}},
                                      {felder}, "Plakat_lange_Bezeichnung"),
              IsEmpty());
}

TEST_F(PlakatPassform, TheThreeDescriptionLinesShareOneSize) {
  setUpPosters("A4N");
  // The check is done once with the record's own first line and once with a longer one. The three
  // lines must share one size either way.
  for (const bool lang : {false, true}) {
    Schildtexte t = article("100050");
    if (lang) t.bez1 = QStringLiteral("Akku-Bohrschrauber 18 V im Zubehörkoffer, kompakt");
    draw(posterData("A4N", {t}));
    const std::vector<double> g = zeilengroessen(t);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_DOUBLE_EQ(g[0], g[1]);
    EXPECT_DOUBLE_EQ(g[1], g[2]);
  }
}

// The base-price line and the article line begin below the third line's box, not inside it.
TEST_F(PlakatPassform, FooterLinesKeepBelowTheThirdLine) {
  setUpPosters("A4N");
  Schildtexte t = article("100050");
  t.bez3 = QStringLiteral("Gürtelclip");  // short: set at the slot's full size
  Plakatdaten d = posterData("A4N", {t});
  d.umfeld.grundpreis = true;
  draw(d);
  QTemporaryDir ordner;
  const std::string pdf = ordner.filePath(QStringLiteral("p.pdf")).toStdString();
  kesto::activex::exportPdf(pages(), pdf);
  const auto woerter = kesto::test::pdfWords(pdf);
  ASSERT_EQ(woerter.size(), 1u);
  double drittOben = 0, drittUnten = 0, grundOben = 1e9;
  for (const kesto::test::PdfWord& w : woerter[0])
    if (w.text == "Gürtelclip") drittOben = w.y0, drittUnten = w.y1;
  const QStringList grundpreis = t.grundpreis.split(u' ', Qt::SkipEmptyParts);
  for (const kesto::test::PdfWord& w : woerter[0])
    if (w.y0 > drittOben && grundpreis.contains(QString::fromStdString(w.text)))
      grundOben = std::min(grundOben, w.y0);
  // A bottom above 0 shows the third line's word was found in the PDF.
  ASSERT_GT(drittUnten, 0);
  EXPECT_LE(drittUnten, grundOben);
}

// Found by the generated test (seed 1): on the old style the headline's descenders ("g")
// reached 0.1 mm into the first description line.
TEST_F(PlakatPassform, AHeadlinesDescendersKeepClearOfTheFirstLine) {
  setUpPosters("A4N");
  Schildtexte t = article("100051");
  t.bez1 = QStringLiteral("aufkommenden 15596,41");
  t.bez2 = QStringLiteral(
      "Jahresbeitrags Eingangsraums 89034,25 563307 Versorgungsempfängers sympathischster 82130");
  t.bez3 = QStringLiteral("verletzliches");
  t.ueberschrift = QStringLiteral("zurückgelieferte");
  t.info = QStringLiteral("Boson");
  Plakatdaten d = posterData("A4N", {t});
  d.umfeld.neuerStil = false;
  d.umfeld.waehrungen.zweiPreise = true;
  draw(d);
  // The whole sheet is the only allowed area. The first two lines and the headline must each show
  // and must not overlap.
  const kesto::test::Outline blatt{0, 0, 210, 297};
  const std::vector<std::string> texte{t.bez1.toStdString(), t.bez2.toStdString(),
                                       t.ueberschrift.toStdString()};
  EXPECT_THAT(kesto::test::checkSignPage(pages()[0].ops, {&blatt, 1}, texte), IsEmpty());
}

TEST_F(PlakatPassform, WhatDoesNotFitAtTheFloorStopsWithAMessageNamingTheField) {
  setUpPosters("A4N");
  const Schildtexte demo = article("100050");
  struct Fall {
    const char* name;
    void (*setzen)(Schildtexte&);
    const char* genannt;
  } faelle[] = {
      {"Überschrift", [](Schildtexte& t) { t.ueberschrift = QString(140, u'W'); }, "„Überschrift“"},
      {"Bezeichnung", [](Schildtexte& t) { t.bez1 = kLang + u' ' + kLang + u' ' + kLang; },
       "„Bezeichnung 1“"},
      {"ein Wort", [](Schildtexte& t) { t.bez2 = QString(60, u'M'); }, "„Bezeichnung 2“"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Schildtexte t = demo;
    f.setzen(t);
    const std::string meldung = fehler(posterData("A4N", {t}));
    EXPECT_THAT(meldung, HasSubstr(f.genannt));
    EXPECT_THAT(meldung, HasSubstr("Bitte kürzen Sie"));
  }
}

}  // namespace
}  // namespace vovida::test
