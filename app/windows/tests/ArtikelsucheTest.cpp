/*
 * Tests the article search window FMArtsu against the search fixture's server data. They cover the
 * filter lists and columns after loading, the subgroups that follow the main group, the mask on
 * the search term, and hits that page into FerrixSuGlobale as the list asks for rows. They also
 * cover the row colours, the end of the hit store, and ArtikelSuchDialog giving back the picked
 * article number. Modal windows run the scripts pushed onto modalScript, which receive the shown
 * window and must pick or hide it to end the dialog.
 */
#include "SearchFixture.h"

#include <vovida/windows/FMArtsu.h>
#include <vovida/windows/FMLnrsu.h>
#include <vovida/windows/Fensterliste.h>
#include <activex/MaskEdit.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

namespace vovida::test {
namespace {

class ArtikelsucheTest : public SearchTest {
 protected:
  // The window comes from fensterliste, and Form_Load runs only while SAKTIV is still empty, so a
  // test gets a loaded window whether or not one was already loaded.
  FMArtsu& fenster() {
    FMArtsu& f = fensterliste().holen<FMArtsu>();
    if (f.SAKTIV->count() == 0) f.Form_Load();
    return f;
  }
  // Selects the item that starts with the code.
  static void waehlen(QComboBox& box, const QString& code) {
    // Matches the code against ErstesWort of each item's text. A missing code fails the test
    // instead of leaving the old selection.
    for (int i = 0; i < box.count(); ++i)
      if (ErstesWort(box.itemText(i)) == code) {
        box.setCurrentIndex(i);
        return;
      }
    FAIL() << "no item " << code.toStdString();
  }
};

// Both group lists start with an empty entry, and SAKTIV starts on "J" of its four entries. SUGRP
// stays empty until a main group is chosen, and no search has run, so there are no hits.
TEST_F(ArtikelsucheTest, LoadingFillsFiltersAndColumns) {
  FMArtsu& f = fenster();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Suche nach Artikel"));
  ASSERT_GT(f.SHGRP->count(), 2);
  EXPECT_EQ(f.SHGRP->itemText(0), QString());
  EXPECT_EQ(f.SHGRP->itemText(1), QStringLiteral("1 Baustoffe"));
  EXPECT_EQ(f.SABTNR->itemText(0), QString());
  EXPECT_EQ(f.SABTNR->itemText(1), QStringLiteral("10 Baustoffe"));
  EXPECT_EQ(f.SAKTIV->currentText(), QStringLiteral("J"));
  EXPECT_EQ(f.SAKTIV->count(), 4);
  EXPECT_EQ(f.SGEL->currentText(), QString());
  EXPECT_EQ(f.SGEL->count(), 6);
  EXPECT_EQ(f.SUGRP->count(), 0);
  EXPECT_EQ(f.ARTSULI->ColumnHeader(2), QStringLiteral("Bezeichnung"));
  EXPECT_EQ(f.ARTSULI->ColumnWidthPx(2), 350);
  EXPECT_EQ(f.ARTSULI->ColumnWidthPx(3), 45);
  EXPECT_EQ(ferrixSu().Trefferanzahl, 0);
  EXPECT_TRUE(boxTexts().empty());
}

// Group 1 fills the subgroups, headed by an empty entry. Going back to the empty main group
// empties them again.
TEST_F(ArtikelsucheTest, MainGroupFillsOrEmptiesTheSubgroups) {
  FMArtsu& f = fenster();
  waehlen(*f.SHGRP, QStringLiteral("1"));
  f.SHGRP_Click();
  ASSERT_GT(f.SUGRP->count(), 1);
  EXPECT_EQ(f.SUGRP->itemText(0), QString());
  EXPECT_EQ(f.SUGRP->itemText(1), QStringLiteral("11 Zement & Mörtel"));
  f.SHGRP->setCurrentIndex(0);
  f.SHGRP_Click();
  EXPECT_EQ(f.SUGRP->count(), 0);
}

// setText alone runs the mask: upper case, "ß" as "SS", umlauts spelled out. Twelve umlauts would
// make 24 letters, yet 18 remain, so the term is cut there.
TEST_F(ArtikelsucheTest, SearchTermIsUpperCasedSpelledOutAndCut) {
  FMArtsu& f = fenster();
  f.SKBEZ->setText(QStringLiteral("straße über"));
  EXPECT_EQ(f.SKBEZ->text(), QStringLiteral("STRASSE UEBER"));
  f.SKBEZ->setText(QStringLiteral("äöüäöüäöüäöü"));
  EXPECT_EQ(f.SKBEZ->text(), QStringLiteral("AEOEUEAEOEUEAEOEUE"));
}

// The first page brings 4 hits and the list offers 6 rows. Reading row 5 loads the next page,
// giving 8 hits and 12 rows, while rows already loaded load nothing.
TEST_F(ArtikelsucheTest, ScrollingPagesThroughTheHits) {
  FMArtsu& f = fenster();
  f.SKBEZ->setText(QStringLiteral("holzschraube"));
  f.BUSuch_Click();
  const FerrixSuGlobale& g = ferrixSu();
  EXPECT_EQ(g.Trefferanzahl, 4);
  EXPECT_EQ(f.ARTSULI->Rows(), 6);  // more may follow
  EXPECT_EQ(row(*f.ARTSULI, 5, 3).at(1).left(12), QStringLiteral("Holzschraube"));
  EXPECT_EQ(g.Trefferanzahl, 8);
  EXPECT_EQ(f.ARTSULI->Rows(), 12);
  // Rows already loaded ask the server nothing.
  row(*f.ARTSULI, 2, 3);
  EXPECT_EQ(g.Trefferanzahl, 8);
  // Scroll on until the search is complete.
  while (f.ARTSULI->Rows() > g.Trefferanzahl) row(*f.ARTSULI, g.Trefferanzahl + 1, 3);
  EXPECT_GT(g.Trefferanzahl, 12);
  EXPECT_EQ(f.ARTSULI->Rows(), g.Trefferanzahl);
  EXPECT_EQ(f.ARTSULI->CurRow(), g.Trefferanzahl);
  for (int r = 1; r <= g.Trefferanzahl; ++r)
    EXPECT_TRUE(g.ArtikelTreffer[std::size_t(r)].Bezeichnung.startsWith(QStringLiteral("Holzschraube"))) << r;
  EXPECT_TRUE(boxTexts().empty());
}

// Column 0 shows the ArtNr and column 2 the AbtNr. Row 1 is 0xB4FFFF and row 2 is 0xFFFFFF across
// all three columns.
TEST_F(ArtikelsucheTest, RowsAlternatePaleYellowAndWhite) {
  FMArtsu& f = fenster();
  f.SKBEZ->setText(QStringLiteral("HOLZSCHRAUBE"));
  f.BUSuch_Click();
  const QStringList erste = row(*f.ARTSULI, 1, 3);
  EXPECT_EQ(erste.at(0), ferrixSu().ArtikelTreffer[1].ArtNr);
  EXPECT_EQ(erste.at(2), ferrixSu().ArtikelTreffer[1].AbtNr);
  row(*f.ARTSULI, 2, 3);
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(f.ARTSULI->cellColour(1, s), kesto::activex::Colour(0xB4FFFF));
    EXPECT_EQ(f.ARTSULI->cellColour(2, s), kesto::activex::Colour(0xFFFFFF));
  }
}

// How many hits a search ends with, and how the list looks on the way.
TEST_F(ArtikelsucheTest, SmallSearchesEndAsTheyShould) {
  // ersteZeilen is the row count after the first page and treffer the final hit count. CurRow must
  // equal treffer, 0 when nothing is found.
  struct Fall {
    const char* begriff;
    const char* aktiv;
    const char* gelistet;
    int ersteZeilen;  // rows offered after the first page
    int treffer;      // hits once complete
  };
  const Fall faelle[] = {
      {"QQQQ", "J", "", 0, 0},        // nothing: no rows, no current row
      {"RESTPOSTEN", "", "J", 2, 2},  // fewer than a page: complete at once
      {"LAMINAT", "J", "", 1, 1},     // one hit
      {"RESTPOSTEN", "J", "", 3, 3},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.begriff);
    FMArtsu& f = fenster();
    f.SKBEZ->setText(QString::fromUtf8(fall.begriff));
    f.SAKTIV->setCurrentText(QString::fromUtf8(fall.aktiv));
    f.SGEL->setCurrentText(QString::fromUtf8(fall.gelistet));
    f.BUSuch_Click();
    EXPECT_EQ(f.ARTSULI->Rows(), fall.ersteZeilen);
    EXPECT_EQ(ferrixSu().Trefferanzahl, fall.treffer);
    EXPECT_EQ(f.ARTSULI->CurRow(), fall.treffer);
  }
}

// Four hits exactly fill one page, so the list still offers 6 rows. Reading row 5 fetches an empty
// page, gives empty cells and trims the list to the 4 hits.
TEST_F(ArtikelsucheTest, ExactlyOnePageOffersMoreRowsUntilTheEmptyPage) {
  FMArtsu& f = fenster();
  f.SKBEZ->setText(QStringLiteral("HOLZSCHRAUBE GR."));  // sizes "Gr. 1" to "Gr. 4"
  f.BUSuch_Click();
  ASSERT_EQ(ferrixSu().Trefferanzahl, 4);
  EXPECT_EQ(f.ARTSULI->Rows(), 6);
  EXPECT_EQ(row(*f.ARTSULI, 5, 3), QStringList({QString(), QString(), QString()}));
  EXPECT_EQ(f.ARTSULI->Rows(), 4);
  EXPECT_EQ(f.ARTSULI->CurRow(), 4);
}

// A cell read through the model beyond the loaded hits is empty and loads nothing at once. The
// next page arrives only once processEvents runs, and the same cell then shows hit 5's name.
TEST_F(ArtikelsucheTest, PaintingAsksForRowsOnlyOnceControlIsBack) {
  FMArtsu& f = fenster();
  f.SKBEZ->setText(QStringLiteral("HOLZSCHRAUBE"));
  f.BUSuch_Click();
  const QModelIndex zelle = f.ARTSULI->model()->index(4, 1);  // row 5, beyond the loaded hits
  EXPECT_EQ(f.ARTSULI->model()->data(zelle).toString(), QString());
  EXPECT_EQ(ferrixSu().Trefferanzahl, 4);
  QCoreApplication::processEvents();
  EXPECT_EQ(ferrixSu().Trefferanzahl, 8);
  EXPECT_EQ(f.ARTSULI->model()->data(zelle).toString(), ferrixSu().ArtikelTreffer[5].Bezeichnung);
}

// The new search clears the old hits. Slot 2 is empty because LAMINAT has one hit, although
// HOLZSCHRAUBE had filled it.
TEST_F(ArtikelsucheTest, NewSearchForgetsTheHitsOfTheLastOne) {
  FMArtsu& f = fenster();
  f.SKBEZ->setText(QStringLiteral("HOLZSCHRAUBE"));
  f.BUSuch_Click();
  row(*f.ARTSULI, 5, 3);
  f.SKBEZ->setText(QStringLiteral("LAMINAT"));
  f.BUSuch_Click();
  EXPECT_EQ(ferrixSu().Trefferanzahl, 1);
  EXPECT_TRUE(ferrixSu().ArtikelTreffer[2].ArtNr.isEmpty());
}

// What the user sees in a row of the shown list.
QStringList angezeigt(VirtualList& liste, int zeile) {
  QStringList zellen;
  for (int s = 0; s < liste.model()->columnCount(); ++s)
    zellen << liste.model()->data(liste.model()->index(zeile - 1, s)).toString();
  return zellen;
}

// Types and clicks as a user would, then runs the event loop five times so the deferred row loads
// are done before the checks.
void suchenMitMaus(FMArtsu& f, const QString& begriff) {
  f.SKBEZ->clear();
  QTest::keyClicks(f.SKBEZ, begriff);
  QTest::mouseClick(f.BUSuch, Qt::LeftButton);
  // The list asks for the rows it shows once control is back.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// In one shown dialog, a three-hit search is followed by a paged one, and the list must show only
// the second search's rows. The number column is wider than its text plus 6 pixels. A click and a
// double-click on row 1 pick it, and the dialog returns that number, hit 1's ArtNr.
TEST_F(ArtikelsucheTest, SecondSearchShowsAndGivesOnlyItsOwnRows) {
  QString gezeigt, gewaehlt;
  modalScript.push_back([&](QWidget& w) {
    auto& f = dynamic_cast<FMArtsu&>(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    suchenMitMaus(f, QStringLiteral("restposten"));  // three hits, complete at once
    ASSERT_EQ(ferrixSu().Trefferanzahl, 3);
    EXPECT_EQ(angezeigt(*f.ARTSULI, 1).at(1), ferrixSu().ArtikelTreffer[1].Bezeichnung);
    suchenMitMaus(f, QStringLiteral("holzschraube"));  // full pages, loaded as the list shows them
    ASSERT_GE(ferrixSu().Trefferanzahl, 4);
    for (int r = 1; r <= 3; ++r)
      EXPECT_TRUE(angezeigt(*f.ARTSULI, r).at(1).startsWith(QStringLiteral("Holzschraube"))) << r;
    // The article number column shows the whole number.
    const QString nummer = angezeigt(*f.ARTSULI, 1).at(0);
    EXPECT_GT(f.ARTSULI->columnWidth(0), f.ARTSULI->fontMetrics().horizontalAdvance(nummer) + 6);
    gezeigt = nummer;
    const QRect zelle = f.ARTSULI->visualRect(f.ARTSULI->model()->index(0, 1));
    QTest::mouseClick(f.ARTSULI->viewport(), Qt::LeftButton, {}, zelle.center());
    QTest::mouseDClick(f.ARTSULI->viewport(), Qt::LeftButton, {}, zelle.center());
    gewaehlt = ferrixSu().ArtikelSuchErgebnis;
  });
  EXPECT_EQ(ArtikelSuchDialog(), gewaehlt);
  EXPECT_FALSE(gezeigt.isEmpty());
  EXPECT_EQ(gewaehlt, gezeigt);
  EXPECT_EQ(gewaehlt, ferrixSu().ArtikelTreffer[1].ArtNr);
}

// The hit count is set two below the store's size before searching again. Of the next full page
// only two hits fit, so hits and rows both stop at kMaxArtikelTreffer and the last slot is filled.
TEST_F(ArtikelsucheTest, FullStoreEndsTheSearch) {
  FMArtsu& f = fenster();
  f.SKBEZ->setText(QStringLiteral("HOLZSCHRAUBE"));
  f.BUSuch_Click();
  FerrixSuGlobale& g = ferrixSu();
  g.Trefferanzahl = FerrixSuGlobale::kMaxArtikelTreffer - 2;
  ArtikelSucheAusfuehren();  // a full page, of which two fit
  EXPECT_EQ(g.Trefferanzahl, FerrixSuGlobale::kMaxArtikelTreffer);
  EXPECT_EQ(f.ARTSULI->Rows(), FerrixSuGlobale::kMaxArtikelTreffer);
  EXPECT_FALSE(g.ArtikelTreffer.back().ArtNr.isEmpty());
}

// A term full of quotes and commas runs without a message and finds nothing, so it is not split
// into further request fields.
TEST_F(ArtikelsucheTest, QuotesInTheSearchTermReachTheServerAsText) {
  FMArtsu& f = fenster();
  f.SKBEZ->setText(QStringLiteral("ZE\",\"\",\"\""));
  f.BUSuch_Click();
  EXPECT_TRUE(boxTexts().empty());
  EXPECT_EQ(ferrixSu().Trefferanzahl, 0);
}

// Picking row 3 ends the dialog with hit 3's ArtNr and unloads the window.
TEST_F(ArtikelsucheTest, PickedRowIsTheDialogsResult) {
  QString gewaehlt;
  modalScript.push_back([&](QWidget& w) {
    auto& f = dynamic_cast<FMArtsu&>(w);
    f.SKBEZ->setText(QStringLiteral("HOLZSCHRAUBE"));
    f.BUSuch_Click();
    gewaehlt = ferrixSu().ArtikelTreffer[3].ArtNr;
    f.ARTSULI->setCurRow(3);
    f.ARTSULI_Pick();
  });
  EXPECT_EQ(ArtikelSuchDialog(), gewaehlt);
  EXPECT_FALSE(gewaehlt.isEmpty());
  // Because the pick unloaded the window, the next dialog shows a fresh one with an empty term and
  // no hits, and hiding it returns an empty result.
  EXPECT_FALSE(fensterliste().geladen<FMArtsu>());
  // Closed without a pick: nothing chosen, and the next dialog starts afresh.
  modalScript.push_back([](QWidget& w) {
    auto& f = dynamic_cast<FMArtsu&>(w);
    EXPECT_EQ(f.SKBEZ->text(), QString());
    EXPECT_EQ(ferrixSu().Trefferanzahl, 0);
    w.hide();
  });
  EXPECT_EQ(ArtikelSuchDialog(), QString());
}

// The name field's mask upper-cases and cuts the server's name.
TEST_F(ArtikelsucheTest, SupplierNumberShowsTheName) {
  // Enter (13) in SLNR looks up the supplier, and LBEZ shows the name upper-cased and cut by its
  // mask. An unknown number empties the name.
  FMArtsu& f = fenster();
  f.SLNR->setText(QStringLiteral("700001"));
  f.SLNR_KeyUp(13, 0);
  EXPECT_EQ(f.LBEZ->text(), QStringLiteral("BAUSTOFFWERKE MÜLL"));
  f.SLNR->setText(QStringLiteral("799999"));
  f.SLNR_KeyUp(13, 0);
  EXPECT_EQ(f.LBEZ->text(), QString());
}

// Home (36) opens the supplier search FMLnrsu, whose script searches and picks row 1, filling
// number and name. Suchen_Click opens it a second time, and closing that one without a choice
// empties the number but leaves the name. modalShown records both openings.
TEST_F(ArtikelsucheTest, HomeOpensTheSupplierSearch) {
  FMArtsu& f = fenster();
  modalScript.push_back([](QWidget& w) {
    auto& l = dynamic_cast<FMLnrsu&>(w);
    l.SKBEZ->setText(QStringLiteral("BAUSTOFF"));
    l.BUSuch_Click();
    l.LNRSULI->setCurRow(1);
    l.Liste_Pick();
  });
  f.SLNR_KeyUp(36, 0);
  EXPECT_EQ(f.SLNR->text(), QStringLiteral("700001"));
  EXPECT_EQ(f.LBEZ->text(), QStringLiteral("BAUSTOFFWERKE MÜLL"));
  // Closed without a choice: the number goes, the name stays.
  modalScript.push_back([](QWidget& w) { w.hide(); });
  f.Suchen_Click();
  EXPECT_EQ(f.SLNR->text(), QString());
  EXPECT_EQ(f.LBEZ->text(), QStringLiteral("BAUSTOFFWERKE MÜLL"));
  EXPECT_EQ(modalShown, (std::vector<std::string>{"FMLnrsu", "FMLnrsu"}));
}

}  // namespace
}  // namespace vovida::test
