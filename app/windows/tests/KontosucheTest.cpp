/*
 * Tests the supplier and customer account search windows (FMLnrsu, FMKnrsu) against the search
 * fixture's demo data. Each test fetches a window through the window list and runs its Form_Load.
 * It then sets the search term and filters, presses search and checks the grid rows, cell colours
 * and the message boxes the fixture records. The last two tests run the windows modally through
 * scripts queued in modalScript. Those scripts drive the shown window with real mouse and key
 * events and pick a row, so the dialog functions return the picked number.
 */
#include "SearchFixture.h"

#include <vovida/windows/FMKnrsu.h>
#include <vovida/windows/FMLnrsu.h>
#include <vovida/windows/Fensterliste.h>
#include <activex/MaskEdit.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace vovida::test {
namespace {

class KontosucheTest : public SearchTest {
 protected:
  // Gets the window from the window list and runs Form_Load on every call, so each test reads the
  // combo boxes, title and grid headers only after loading.
  template <class F>
  F& fenster() {
    F& f = fensterliste().holen<F>();
    f.Form_Load();
    return f;
  }
};

TEST_F(KontosucheTest, SupplierWindowLoadsAccountKindsAndColumns) {
  auto& f = fenster<FMLnrsu>();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Suche nach Lieferant"));
  ASSERT_EQ(f.SSKTOK->count(), 3);
  EXPECT_EQ(f.SSKTOK->itemText(1), QStringLiteral("2 | EU-Ausland"));
  EXPECT_EQ(f.SSKTOK->currentText(), QStringLiteral("1 | Inland"));
  EXPECT_EQ(f.LNRSULI->ColumnHeader(1), QStringLiteral("Lieferant.Nr."));
  EXPECT_EQ(f.LNRSULI->ColumnHeader(5), QStringLiteral("Straße"));
  const int breite = f.LNRSULI->WidthTwips();
  // Column widths are fractions of the grid width in twips, divided by 15 for pixels and rounded;
  // for a 9000-twip grid column 3 is lround(9000*0.30/15) = 180 px.
  EXPECT_EQ(f.LNRSULI->ColumnWidthPx(3), int(std::lround(breite * 0.30 / 15)));
  EXPECT_EQ(f.LNRSULI->ColumnWidthPx(5), int(std::lround(breite * 0.44 / 15)));
}

TEST_F(KontosucheTest, CustomerWindowStartsWithAnEmptyGroup) {
  auto& f = fenster<FMKnrsu>();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Suche nach Kunden"));
  EXPECT_EQ(f.KNRSULI->ColumnHeader(1), QStringLiteral("KundenNr."));
  ASSERT_EQ(f.SKGRP->count(), 6);  // the empty item and the five active groups
  EXPECT_EQ(f.SKGRP->currentText(), QString());
  EXPECT_EQ(f.SKGRP->itemText(1), QStringLiteral("01 | Privatkunden"));
}

TEST_F(KontosucheTest, EmptySearchTermIsRefused) {
  auto& f = fenster<FMLnrsu>();
  f.BUSuch_Click();
  // Pressing search with the term field untouched must give exactly one error box and leave the
  // grid empty.
  ASSERT_EQ(boxes->shown().size(), 1u);
  EXPECT_EQ(boxes->shown()[0].text, "Der Suchbegriff muss mindestens 1 Zeichen Lang sein");
  EXPECT_EQ(boxes->shown()[0].title, "Fehler: Suchbegriffseingabe");
  EXPECT_EQ(f.LNRSULI->Rows(), 0);
}

TEST_F(KontosucheTest, SupplierFilterSelectsTheCollectiveAccount) {
  auto& f = fenster<FMLnrsu>();
  f.SKBEZ->setText(QStringLiteral("b"));  // one character is enough
  // Each case pairs a text put into the account kind box with the remainder every hit must give;
  // supplier 700005 gives (700005-700001)%3 = 1, so only the "2 | EU-Ausland" case may list it. A
  // bare number works like the full item text, and an empty text yields only account-1 suppliers.
  struct Fall {
    const char* filter;
    int rest;  // suppliers 700001 + k belong to account 1 + k % 3
  };
  for (const Fall fall : {Fall{"2 | EU-Ausland", 1}, Fall{"", 0}, Fall{"3", 2}}) {
    SCOPED_TRACE(fall.filter);
    f.SSKTOK->setCurrentText(QString::fromUtf8(fall.filter));
    f.BUSuch_Click();
    const int n = f.LNRSULI->Rows();
    ASSERT_GT(n, 0);
    for (int r = 1; r <= n; ++r) {
      // The first field of row r is the supplier number.
      const int nr = row(*f.LNRSULI, r, 5).at(0).toInt();
      EXPECT_EQ((nr - 700001) % 3, fall.rest) << nr;
    }
  }
  // None of the three searches may show a box.
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(KontosucheTest, FilterThatIsNoNumberIsReportedAndKeepsTheRows) {
  auto& f = fenster<FMLnrsu>();
  f.SKBEZ->setText(QStringLiteral("B"));
  f.BUSuch_Click();
  const int vorher = f.LNRSULI->Rows();
  ASSERT_GT(vorher, 0);
  // A kind text whose leading part is no number must be reported with a box starting with the
  // operation name, and the grid keeps the rows of the earlier "B" search.
  f.SSKTOK->setCurrentText(QStringLiteral("abc | x"));
  f.SKBEZ->setText(QStringLiteral("F"));
  f.BUSuch_Click();
  ASSERT_EQ(boxTexts().size(), 1u);
  // rfind with position 0 is a starts-with check.
  EXPECT_EQ(boxTexts()[0].rfind("Vorgang: Suche Lieferantennummer.", 0), 0u) << boxTexts()[0];
  EXPECT_EQ(f.LNRSULI->Rows(), vorher);
}

TEST_F(KontosucheTest, RowsShowUmlautsAndAlternateColours) {
  auto& f = fenster<FMLnrsu>();
  f.SKBEZ->setText(QStringLiteral("BAUSTOFFWERKE"));
  f.BUSuch_Click();
  ASSERT_GE(f.LNRSULI->Rows(), 2);
  const QStringList erste = row(*f.LNRSULI, 1, 5);
  EXPECT_EQ(erste.at(0), QStringLiteral("700001"));
  EXPECT_EQ(erste.at(2), QStringLiteral("Baustoffwerke Müller"));
  EXPECT_EQ(erste.at(3), QStringLiteral("4020"));
  EXPECT_EQ(erste.at(4), QStringLiteral("Hauptstraße 1"));
  row(*f.LNRSULI, 2, 5);
  // Rows 1 and 2 carry different background colours, checked on one cell of each.
  EXPECT_EQ(f.LNRSULI->cellColour(1, 5), kesto::activex::Colour(0xB4FFFF));
  EXPECT_EQ(f.LNRSULI->cellColour(2, 1), kesto::activex::Colour(0xFFFFFF));
}

TEST_F(KontosucheTest, CustomerSearchStopsAtFiveHundredRows) {
  auto& f = fenster<FMKnrsu>();
  KundenSuche();  // no term: every customer matches
  // The grid stops at kMaxKontoTreffer rows while KundenTreffer holds one entry more, because row
  // r reads KundenTreffer[r]; the entry at index kMaxKontoTreffer must be a filled hit.
  EXPECT_EQ(f.KNRSULI->Rows(), FerrixSuGlobale::kMaxKontoTreffer);
  EXPECT_FALSE(ferrixSu().KundenTreffer.back().Nummer.isEmpty());
  EXPECT_EQ(ferrixSu().KundenTreffer.size(), std::size_t(FerrixSuGlobale::kMaxKontoTreffer + 1));
}

TEST_F(KontosucheTest, CustomerGroupSendsItsTwoCharacters) {
  auto& f = fenster<FMKnrsu>();
  f.SKGRP->setCurrentIndex(1);  // "01 | Privatkunden"
  KundenSuche();
  const int n = f.KNRSULI->Rows();
  ASSERT_GT(n, 0);
  for (int r = 1; r <= n; ++r)
    EXPECT_EQ((ferrixSu().KundenTreffer[std::size_t(r)].Nummer.toInt() - 800001) % 5, 0);
  // With the group still set, ZZZZ matches no one and the grid is emptied, unlike the rejected
  // filter case above.
  f.SKBEZ->setText(QStringLiteral("ZZZZ"));
  f.BUSuch_Click();
  EXPECT_EQ(f.KNRSULI->Rows(), 0);
}

// A person's click: the window may repaint between pressing and releasing the button.
void click(QWidget* knopf) {
  QTest::mousePress(knopf, Qt::LeftButton);
  // Three repaint rounds between press and release, so the button must still take the click after
  // the window repaints.
  for (int i = 0; i < 3; ++i) {
    knopf->window()->repaint();
    QCoreApplication::processEvents();
  }
  QTest::mouseRelease(knopf, Qt::LeftButton);
}

TEST_F(KontosucheTest, BothSearchButtonsSearchWhenClicked) {
  struct Fall {
    const char* begriff;
    std::function<QString()> dialog;
    const char* nummerBeginn;
  };
  // The customer case builds its own modal run: it clears the last result, unloads FMKnrsu so
  // Form_Load runs on a fresh window, shows it modally, unloads it and returns what the pick
  // stored.
  const Fall faelle[] = {
      {"baustoff", [] { return LieferantenSuchDialog(); }, "7000"},
      {"b",
       [] {
         ferrixSu().KundenSuchErgebnis.clear();
         fensterliste().entladen<FMKnrsu>();
         auto& k = fensterliste().holen<FMKnrsu>();
         k.Form_Load();
         ModalZeigen(k);
         fensterliste().entladen<FMKnrsu>();
         return ferrixSu().KundenSuchErgebnis;
       },
       "800"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.begriff);
    int zeilen = -1;
    // Runs once the dialog shows; both windows are reached through Kontosuche. It types the term
    // key by key, records the row count after the search, then clicks and double-clicks the first
    // cell, after which the dialog must return a number starting with nummerBeginn.
    modalScript.push_back([&](QWidget& w) {
      auto& f = dynamic_cast<Kontosuche&>(w);
      w.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
      QTest::keyClicks(f.SKBEZ, QString::fromUtf8(fall.begriff));
      click(f.BUSuch);
      zeilen = f.Liste->Rows();
      // Lets queued events settle before the cell's rectangle is read.
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
      const QRect zelle = f.Liste->visualRect(f.Liste->model()->index(0, 0));
      QTest::mouseClick(f.Liste->viewport(), Qt::LeftButton, {}, zelle.center());
      QTest::mouseDClick(f.Liste->viewport(), Qt::LeftButton, {}, zelle.center());
    });
    const QString nummer = fall.dialog();
    EXPECT_GT(zeilen, 0);
    EXPECT_TRUE(nummer.startsWith(QString::fromUtf8(fall.nummerBeginn))) << nummer.toStdString();
    EXPECT_TRUE(boxTexts().empty());
  }
}

// Picking row 2 through setCurRow and Liste_Pick must return that row's number and unload the
// window; the second call, closed without a pick, returns an empty string.
TEST_F(KontosucheTest, PickGivesTheNumberAndClosingGivesNothing) {
  QString zweite;
  modalScript.push_back([&](QWidget& w) {
    auto& f = dynamic_cast<FMLnrsu&>(w);
    f.SKBEZ->setText(QStringLiteral("BAUSTOFF"));
    f.BUSuch_Click();
    zweite = row(*f.LNRSULI, 2, 5).at(0);
    f.LNRSULI->setCurRow(2);
    f.Liste_Pick();
  });
  EXPECT_EQ(LieferantenSuchDialog(), zweite);
  EXPECT_TRUE(zweite.startsWith(QStringLiteral("7000")));
  EXPECT_FALSE(fensterliste().geladen<FMLnrsu>());
  EXPECT_EQ(LieferantenSuchDialog(), QString());
}

}  // namespace
}  // namespace vovida::test
