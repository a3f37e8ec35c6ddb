/*
 * Tests Seitenfolge, which hands out places on sheets holding a fixed number of signs and adds
 * preview pages as they fill. naechster returns the place on the current page. beenden ends the
 * document and returns a Passfehler when a text on the pages was cut, otherwise nothing. The
 * Abbruch mode chooses whether an exception thrown while drawing leaves the document open or ends
 * it once.
 */
#include "PreviewFixture.h"

#include <vovida/render/Seitenfolge.h>

#include <gmock/gmock.h>

#include <stdexcept>
#include <vector>

using namespace vovida;
using kesto::activex::mm;
using kesto::activex::PreviewEvent;
using kesto::activex::VSPrinter;

namespace {

// The page (1-based) and place of each of n signs in one run.
std::vector<std::pair<int, int>> plaetze(VSPrinter& vp, int jeSeite, int erster, int n) {
  std::vector<std::pair<int, int>> p;
  Seitenfolge folge(vp, jeSeite, erster);
  for (int i = 0; i < n; ++i) {
    const int platz = folge.naechster();
    // PageCount is read after naechster, so it is the page the place was given on.
    p.emplace_back(vp.PageCount(), platz);
  }
  // Nothing is drawn here, so no text can be cut and beenden must report no error.
  EXPECT_FALSE(folge.beenden(QStringLiteral("auf das Schild")).has_value());
  return p;
}

}  // namespace

using SeitenfolgeTest = PreviewTest;

TEST_F(SeitenfolgeTest, SignsFillEachSheetBeforeTheNextPage) {
  using P = std::vector<std::pair<int, int>>;
  const struct {
    int jeSeite, erster, n;
    P soll;
  } faelle[] = {
      {1, 0, 3, P{{1, 0}, {2, 0}, {3, 0}}},
      {3, 0, 4, P{{1, 0}, {1, 1}, {1, 2}, {2, 0}}},
      {3, 2, 3, P{{1, 2}, {2, 0}, {2, 1}}},  // a partly used sheet
      {2, 5, 2, P{{2, 0}, {2, 1}}},          // a start past the sheet begins a page
      {0, 0, 2, P{{1, 0}, {2, 0}}},          // no grid is one sign a sheet
      {2, 0, 0, P{}},
  };
  // The same vp serves every case; after the previous case's beenden ended the document, each case
  // starts again on page 1.
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.jeSeite << "/" << f.erster << "/" << f.n);
    EXPECT_EQ(plaetze(vp, f.jeSeite, f.erster, f.n), f.soll);
    // With no signs, the count stays at the one page of the fixture's document.
    EXPECT_EQ(vp.PageCount(), f.soll.empty() ? 1 : f.soll.back().first);
    EXPECT_FALSE(vp.documentOpen());
  }
}

TEST_F(SeitenfolgeTest, ACutTextComesBackAsTheErrorWithThePagesKept) {
  Seitenfolge folge(vp);
  folge.naechster();
  // A text in a 3 x 1 mm box does not fit, so beenden must return it as the error.
  vp.TextBox("Unverkäuflich", mm(10), mm(10), mm(3), mm(1));
  const std::optional<Passfehler> fehler = folge.beenden(QStringLiteral("auf das Schild"));
  ASSERT_TRUE(fehler.has_value());
  EXPECT_THAT(fehler->meldung().toStdString(), testing::HasSubstr("auf das Schild"));
  EXPECT_FALSE(vp.documentOpen());
  EXPECT_EQ(vp.PageCount(), 1);
  // The cut box remains the only op on the kept page.
  EXPECT_EQ(vp.pages()[0].ops.size(), 1u);
}

TEST_F(SeitenfolgeTest, ADrawingErrorLeavesTheDocumentOpenOrEndsItOnce) {
  for (const auto abbruch : {Seitenfolge::Abbruch::offenLassen, Seitenfolge::Abbruch::beenden}) {
    const bool beenden = abbruch == Seitenfolge::Abbruch::beenden;
    SCOPED_TRACE(beenden);
    int beendet = 0;
    // Counts DocumentEnded events, so the beenden mode can be checked to end the document exactly
    // once.
    vp.setEventHandler([&](PreviewEvent e, double) { beendet += e == PreviewEvent::DocumentEnded; });
    const auto zeichnen = [&] {
      Seitenfolge folge(vp, 2, 0, abbruch);
      folge.naechster();
      // With two places a sheet, the third naechster starts page 2 before the throw.
      folge.naechster();
      folge.naechster();
      throw std::runtime_error("Artikel fehlt");
    };
    EXPECT_THROW(zeichnen(), std::runtime_error);
    EXPECT_EQ(vp.documentOpen(), !beenden);
    EXPECT_EQ(vp.PageCount(), 2);
    EXPECT_EQ(beendet, beenden ? 1 : 0);
  }
}
