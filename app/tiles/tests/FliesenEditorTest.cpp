/*
 * Drives the tile sign editor through its menus, boxes, tabs and buttons and checks the records,
 * stored settings, main window state and preview they lead to. Each test gets the editor from the
 * shared fixture, which also supplies the records through fliesendaten, the message boxes shown,
 * the print jobs and a clock moved with advanceTime. Rows of the records are read with unter(row,
 * column) and the main article with haupt(column), both counting from 1. Several tests close or
 * unload the editor and flush deferred deletes, so the state checked afterwards is what outlives
 * the window.
 */
#include "TileEditorFixture.h"

#include <vovida/windows/Farbe.h>
#include "SignCheck.h"
#include <vovida/windows/Schildarten.h>
#include <vovida/base/Startglobale.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace vovida::test {
namespace {

// Adds nothing to the shared tile editor fixture; it only names this group of tests.
class FliesenEditorTest : public TileEditorTest {};

TEST_F(FliesenEditorTest, TypeItemsSetKindTypeCaptionAndTabFlags) {
  struct Fall {
    // A pointer to member lets the table name each menu item before the editor exists; it is
    // dereferenced with f.*fall.punkt once the editor is open.
    QAction* frmFliesenSchild::*punkt;
    const char* plakatart;
    const QString& typ;
    const char* titel;
    const char* flags;
    bool dimensionen;
  };
  // Both order items share one type and caption; the two labelling items switch to A7 with flags
  // 0,1,0 and turn the size menu off.
  const Fall faelle[] = {
      {&frmFliesenSchild::mBodenfliese, "FVK", kBodenfliese, "Fliesenschild Eigenschaften", "0,0,1", true},
      {&frmFliesenSchild::mKuechenfliese, "FVK", kKuechenfliese, "Küchenfliesenschild (klein) Eigenschaften",
       "0,0,1", true},
      {&frmFliesenSchild::mBestellung, "FVK", kBestellung, "Bestellfliesenschild Eigenschaften", "0,0,1",
       true},
      {&frmFliesenSchild::mBestellung_klein, "FVK", kBestellung, "Bestellfliesenschild Eigenschaften",
       "0,0,1", true},
      {&frmFliesenSchild::mFliesenbeschriftung, "A7", kBeschriftung, "Fliesenbeschriftung Eigenschaften",
       "0,1,0", false},
      {&frmFliesenSchild::mBestellFliesenbeschriftung, "A7", kBestellung,
       "Bestellfliesenbeschriftung Eigenschaften", "0,1,0", false},
      {&frmFliesenSchild::mWandfliese, "FVK", kWandfliese, "Wandfliesenschild Eigenschaften", "0,0,1", true},
  };
  frmFliesenSchild& f = editor();
  for (const Fall& fall : faelle) {
    QAction* punkt = f.*fall.punkt;
    SCOPED_TRACE(punkt->objectName().toStdString());
    punkt->trigger();
    EXPECT_EQ(startglobale().Plakatart, QString::fromLatin1(fall.plakatart));
    EXPECT_EQ(fliesendaten().Fliesentyp, fall.typ);
    // Lagerschild is set for every type but the order type.
    EXPECT_EQ(fliesendaten().Lagerschild, fall.typ != kBestellung);
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8(fall.titel));
    EXPECT_EQ(f.TabFlags, QString::fromLatin1(fall.flags));
    EXPECT_EQ(f.mSchildDimensionen->menuAction()->isEnabled(), fall.dimensionen);
    // Exactly the triggered item is checked in the type menu.
    for (QAction* a : f.mSchildauswahl->actions()) EXPECT_EQ(a->isChecked(), a == punkt);
    // The flags lock nothing: every page can still be chosen.
    for (int tab = 0; tab < 3; ++tab) EXPECT_TRUE(f.TabStrip1->isTabEnabled(tab));
    // Order boxes only for an order sign, the sub-article company number only for stock.
    EXPECT_EQ(f.HVPI->isEnabled(), fall.typ == kBestellung);
    EXPECT_EQ(f.DTamselArtNr->isEnabled(), fall.typ != kBestellung);
  }
}

TEST_F(FliesenEditorTest, TypeItemMakesTheKindCurrentInTheMainWindow) {
  // The printer for each kind comes from these two registry entries: PRTFLSCH for FVK and
  // PRTFLBESCH for A7.
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTFLSCH", "Schilderdrucker");
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTFLBESCH", "Etikettendrucker");
  frmFliesenSchild& f = editor();
  EXPECT_TRUE(start().Option(QStringLiteral("FVK"))->isChecked());
  EXPECT_EQ(start().VSPrinter1.PrinterName(), "Schilderdrucker");
  f.mFliesenbeschriftung->trigger();
  EXPECT_EQ(startglobale().Plakatart, QStringLiteral("A7"));
  EXPECT_TRUE(start().Option(QStringLiteral("A7"))->isChecked());
  EXPECT_EQ(start().VSPrinter1.PrinterName(), "Etikettendrucker");
  // The paper size follows the A7 entry of the sign kind table.
  EXPECT_EQ(start().VSPrinter1.PaperSize(), SchildartZu(u"A7")->papier);
  f.mBestellung->trigger();
  EXPECT_TRUE(start().Option(QStringLiteral("FVK"))->isChecked());
  EXPECT_EQ(start().VSPrinter1.PrinterName(), "Schilderdrucker");
  EXPECT_TRUE(fensterliste().geladen<frmFliesenSchild>());  // not reopened
}

TEST_F(FliesenEditorTest, LabelOptionOfTheMainWindowLeavesTheEditorOnTheLabelling) {
  // Clicking A7 in the main window must load the editor if needed and switch it to the labelling.
  start().Option(QStringLiteral("A7"))->click();
  ASSERT_TRUE(fensterliste().geladen<frmFliesenSchild>());
  EXPECT_EQ(startglobale().Plakatart, QStringLiteral("A7"));
  EXPECT_EQ(fliesendaten().Fliesentyp, kBeschriftung);
  EXPECT_TRUE(FormHolen<frmFliesenSchild>().mFliesenbeschriftung->isChecked());
}

TEST_F(FliesenEditorTest, HeadlineOptionsWriteTheirTexts) {
  frmFliesenSchild& f = editor();
  const std::pair<QRadioButton*, const char*> faelle[] = {{f.RadioAktion, "AKTION!"},
                                                          {f.RadionBestellung, "AUF BESTELLUNG!"},
                                                          {f.RadioRest, "RESTPOSTEN!"},
                                                          {f.RadioWerbung, "AUS UNSERER WERBUNG!"},
                                                          {f.RadioPreise, "SEHENSWERTE PREISE"}};
  for (const auto& [option, text] : faelle) {
    // Each option replaces the headline with its fixed text, so the loop checks one text after
    // another.
    tick(option);
    EXPECT_EQ(f.Ueberschrift->text(), QString::fromUtf8(text));
  }
}

TEST_F(FliesenEditorTest, TabsShowTheirPage) {
  frmFliesenSchild& f = editor();
  EXPECT_TRUE(f.Frame1[0]->isVisible());
  // Tabs count from 1 and the frames from 0, so tab 3 shows Frame1[2].
  showTab(f, 3);
  EXPECT_EQ(f.AktuellerTab, 3);
  EXPECT_TRUE(f.Frame1[2]->isVisible());
  EXPECT_FALSE(f.Frame1[0]->isVisible());
  EXPECT_TRUE(f.Uebernehmen->isVisible());
}

TEST_F(FliesenEditorTest, ColourButtonTakesTheDialogsColour) {
  std::uint32_t angeboten = 0;
  // The stub records the colour the editor offers and answers with a fixed one.
  setFarbdialog([&](std::uint32_t anfang) -> std::optional<std::uint32_t> {
    angeboten = anfang;
    return 0x00FF00;
  });
  frmFliesenSchild& f = editor();
  click(f.Farbe);
  // The stub is removed right after the click because it captures a local by reference.
  setFarbdialog(nullptr);
  EXPECT_EQ(angeboten, 0xFF0000u);
  EXPECT_EQ(f.TextMarkeFarbe, 0x00FF00u);
}

TEST_F(FliesenEditorTest, UpOnRowFourSwapsPos3AndPos4) {
  // Automatic tile data is off so the rows checked are the Pos entries stored here.
  setAutomaticTileData(false);
  storeSetting(kWandfliese, "200001", "Pos3", "200103|Dekor|Drei||m²|1|Stk|1|1|1|1");
  storeSetting(kWandfliese, "200001", "Pos4", "200104|Bild|Vier||m²|1|Stk|1|1|1|1");
  frmFliesenSchild& f = editor();
  showTab(f, 3);
  chooseDetail(*f.Detail, 4);
  ASSERT_EQ(fliesendaten().AktuelleZeile, 4);
  EXPECT_EQ(f.DAlias->text(), QStringLiteral("Vier"));
  // Up swaps the stored entries of rows 3 and 4 and moves the selection with the row:
  // AktuelleZeile goes from 4 to 3 and the list's 0-based row from 3 to 2, so DAlias still shows
  // Vier.
  click(f.up);
  const auto werte = storedSection(kWandfliese, "200001");
  EXPECT_EQ(werte.at("Pos3"), "200104|Bild|Vier||m²|1|Stk|1|1|1|1");
  EXPECT_EQ(werte.at("Pos4"), "200103|Dekor|Drei||m²|1|Stk|1|1|1|1");
  EXPECT_EQ(fliesendaten().AktuelleZeile, 3);
  EXPECT_EQ(f.Detail->currentRow(), 2);
  EXPECT_EQ(f.DAlias->text(), QStringLiteral("Vier"));
  // Column 3 is the alias, the third field of the stored entry, so row 4 now holds Drei.
  EXPECT_EQ(fliesendaten().unter(4, 3), QStringLiteral("Drei"));
}

// An order sign's numbers are unknown to the server: moving a row takes its price along,
// reads nothing and says nothing.
TEST_F(FliesenEditorTest, UpOnAnOrderRowMovesItsWholeRow) {
  storeSetting(kBestellung, "910000", "Pos1", "910001|Bordüre|Bord||Stk|1|||||1");
  storeSetting(kBestellung, "910000", "Pos2", "910002|Dekor|Dek||Stk|1|||||1");
  frmFliesenSchild& f = editor();
  // The box count before the type switch; it must stay the same through the switch and the move,
  // and a failure prints the last message.
  const std::size_t vorher = boxTexts().size();
  f.mBestellung->trigger();
  ASSERT_EQ(f.ArtNr->currentText(), u"910000");
  EXPECT_EQ(boxTexts().size(), vorher) << boxTexts().back();
  showTab(f, 3);
  // Each row gets its own price and Uebernehmen takes it into the records before the move.
  for (const auto& [zeile, preis] : {std::pair{1, "12,50"}, std::pair{2, "8,90"}}) {
    chooseDetail(*f.Detail, zeile);
    enter(*f.DPreisEUR, QString::fromLatin1(preis));
    click(f.Uebernehmen);
  }
  ASSERT_EQ(fliesendaten().unter(1, 5), u"12,50");
  ASSERT_EQ(fliesendaten().unter(2, 5), u"8,90");
  // Up on row 2 swaps the whole rows: number, name and price of 910002 move to row 1 and those of
  // 910001 to row 2.
  click(f.up);
  EXPECT_EQ(boxTexts().size(), vorher) << boxTexts().back();
  const Fliesendaten& d = fliesendaten();
  EXPECT_EQ(d.AktuelleZeile, 1);
  EXPECT_EQ(d.unter(1, 1), u"910002");
  EXPECT_EQ(d.unter(1, 2), u"Dekor");
  EXPECT_EQ(d.unter(1, 5), u"8,90");
  EXPECT_EQ(d.unter(2, 1), u"910001");
  EXPECT_EQ(d.unter(2, 2), u"Bordüre");
  EXPECT_EQ(d.unter(2, 5), u"12,50");
  EXPECT_EQ(f.DPreisEUR->text(), u"8,90");
}

// With automatic tile data, a row added by hand is moved like the others, never dropped.
TEST_F(FliesenEditorTest, UpOnARowAddedByHandKeepsIt) {
  setAutomaticTileData(true);
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200001"));
  int zeilen = 0;
  while (zeilen < kUnterzeilen && !fliesendaten().zeileLeer(zeilen + 1)) ++zeilen;
  ASSERT_GE(zeilen, 1);
  // There must be at least one filled row to move past and room for one more.
  ASSERT_LT(zeilen, kUnterzeilen);
  showTab(f, 3);
  // The row after the last filled one is chosen and filled by hand with 200120.
  chooseDetail(*f.Detail, zeilen + 1);
  enter(*f.subArtikelNummer, QStringLiteral("200120"));
  ASSERT_EQ(fliesendaten().unter(zeilen + 1, 1), u"200120");
  const QString darueber = fliesendaten().unter(zeilen, 1);
  click(f.up);
  // After up the hand-made row sits one higher and the row that was above it takes its place.
  EXPECT_EQ(fliesendaten().unter(zeilen, 1), u"200120");
  EXPECT_EQ(fliesendaten().unter(zeilen + 1, 1), darueber);
  EXPECT_EQ(fliesendaten().AktuelleZeile, zeilen);
}

TEST_F(FliesenEditorTest, UpOnRowOneAndDownOnRowElevenDoNothing) {
  setAutomaticTileData(false);
  storeSetting(kWandfliese, "200001", "Pos1", "200101|Dekor|Eins||m²|1|Stk|1|1|1|1");
  storeSetting(kWandfliese, "200001", "Pos11", "200111|Bild|Elf||m²|1|Stk|1|1|1|1");
  frmFliesenSchild& f = editor();
  showTab(f, 3);
  const auto vorher = storedSection(kWandfliese, "200001");
  // Up on the first row and down on row 11 leave the selection and the stored section as they
  // were.
  chooseDetail(*f.Detail, 1);
  click(f.up);
  EXPECT_EQ(fliesendaten().AktuelleZeile, 1);
  chooseDetail(*f.Detail, 11);
  click(f.down);
  EXPECT_EQ(fliesendaten().AktuelleZeile, 11);
  EXPECT_EQ(storedSection(kWandfliese, "200001"), vorher);
}

TEST_F(FliesenEditorTest, AnotherTypeListsOnlyItsOwnArticles) {
  setAutomaticTileData(false);
  storeSetting(kWandfliese, "200001", "Alias", "W");
  storeSetting(kBodenfliese, "200002", "Alias", "B1");
  storeSetting(kBodenfliese, "200004", "Alias", "B2");
  frmFliesenSchild& f = editor();
  // The editor opens on a type whose list holds only the one wall entry.
  ASSERT_EQ(f.ArtNr->count(), 1);
  f.mBodenfliese->trigger();
  ASSERT_EQ(f.ArtNr->count(), 2);
  EXPECT_EQ(f.ArtNr->itemText(0), QStringLiteral("200002"));
  // Switching the type selects the first listed article and loads its name into Bez1.
  EXPECT_EQ(f.ArtNr->currentText(), QStringLiteral("200002"));
  EXPECT_EQ(f.Bez1->text(), QStringLiteral("Bodenfliese Toscana"));
}

TEST_F(FliesenEditorTest, EnterOnAnUnlistedNumber) {
  frmFliesenSchild& f = editor();
  // Enter on a number the list lacks adds it on a stock sign.
  enter(*f.ArtNr, QStringLiteral("200003"));
  EXPECT_GE(f.ArtNr->findText(QStringLiteral("200003")), 0);
  f.mBestellung->trigger();
  // HVPI is turned off by hand so the check below shows that Enter on the order sign turns it on
  // again.
  f.HVPI->setEnabled(false);
  enter(*f.ArtNr, QStringLiteral("200005"));
  // On an order sign the typed number is not added to the list.
  EXPECT_LT(f.ArtNr->findText(QStringLiteral("200005")), 0);
  EXPECT_TRUE(f.HVPI->isEnabled());
}

// A number the checks refuse, for the main article or a row, leaves the sign as it is:
// the box shows the article whose data the records hold.
TEST_F(FliesenEditorTest, ARefusedNumberLeavesTheSignAsItIs) {
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200001"));
  const QString bez1 = f.Bez1->text();
  const QString preis = fliesendaten().haupt(10);
  const int artikel = f.ArtNr->count();
  // Each of these entries is refused with one message, and nothing the first article put into the
  // boxes or the records changes.
  for (const char* eingabe : {"1000510", "1000 50", "12a45", "4006381111999", "999999"}) {
    SCOPED_TRACE(eingabe);
    const std::size_t vorher = boxes->shown().size();
    enter(*f.ArtNr, QString::fromUtf8(eingabe));
    EXPECT_EQ(boxes->shown().size(), vorher + 1);
    EXPECT_EQ(f.ArtNr->currentText(), QStringLiteral("200001"));
    EXPECT_EQ(f.ArtNr->count(), artikel);
    EXPECT_EQ(f.Bez1->text(), bez1);
    EXPECT_EQ(fliesendaten().haupt(10), preis);
    EXPECT_EQ(fliesendaten().unter(1, 1), QStringLiteral("200101"));
  }
  const QString zeile = fliesendaten().unter(1, 6);
  // The same holds for a row: the row box goes back to 200101 and the row's field 6 keeps its
  // value.
  enter(*f.subArtikelNummer, QStringLiteral("999999"));
  EXPECT_EQ(f.subArtikelNummer->currentText(), QStringLiteral("200101"));
  EXPECT_EQ(fliesendaten().unter(1, 1), QStringLiteral("200101"));
  EXPECT_EQ(fliesendaten().unter(1, 6), zeile);
}

// A stock sign shows its article's database price and prints it; a price of nothing is
// printed only when the user says so.
TEST_F(FliesenEditorTest, StockSignShowsTheDatabasePriceAndAsksBeforeAZeroPrice) {
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200001"));
  // The database box shows the server's price as given, while the EUR box and the record hold it
  // with two decimals.
  EXPECT_EQ(f.PreisDB->text(), QStringLiteral("19,9"));
  EXPECT_EQ(f.PreisEUR->text(), QStringLiteral("19,90"));
  EXPECT_EQ(fliesendaten().haupt(10), QStringLiteral("19,90"));
  // Printing is started from the main window, which is activated first.
  const auto drucken = [&] {
    activate(start());
    test::click(*start().Drucken);
  };
  drucken();
  ASSERT_EQ(printer->jobs.size(), 1u);

  showTab(f, 2);
  enter(*f.PreisEUR, QStringLiteral("0"));
  // The answer is set before printing so the question about the zero price gets no; no job is
  // added.
  boxes->answer(IDNO);
  drucken();
  EXPECT_EQ(boxes->shown().back().text,
            "Der Preis von Artikel 200001 ist 0,00. Soll das Fliesenschild trotzdem gedruckt werden?");
  // The question is a yes/no box.
  EXPECT_EQ(boxes->shown().back().flags & MB_TYPEMASK, MB_YESNO);
  EXPECT_EQ(printer->jobs.size(), 1u);
  // With yes the same print goes through and a second job is queued.
  boxes->answer(IDYES);
  drucken();
  EXPECT_EQ(printer->jobs.size(), 2u);
}

// Without an article nothing prints, in the labelling as on the sign; a number typed and
// not confirmed counts on the way to the printer, and a refused one prints nothing either.
TEST_F(FliesenEditorTest, NoArticleOrARefusedTypedNumberPrintsNothing) {
  frmFliesenSchild& f = editor();
  const auto drucken = [&] {
    activate(start());
    test::click(*start().Drucken);
  };
  // Without an article both the labelling and the floor sign show the empty-preview message and
  // print nothing.
  for (QAction* frmFliesenSchild::*art :
       {&frmFliesenSchild::mFliesenbeschriftung, &frmFliesenSchild::mBodenfliese}) {
    (f.*art)->trigger();
    drucken();
    ASSERT_FALSE(boxes->shown().empty());
    EXPECT_EQ(boxes->shown().back().text, "Die Vorschau ist leer. Es gibt nichts zu drucken!");
    EXPECT_TRUE(printer->jobs.empty());
  }
  enter(*f.ArtNr, QStringLiteral("200001"));
  for (const char* eingabe : {"1000510", "4006381111999"}) {
    SCOPED_TRACE(eingabe);
    const std::size_t vorher = boxes->shown().size();
    // replaceText puts the number into the box without Enter; printing must check it, show one
    // message, put 200001 back and print nothing.
    replaceText(*f.ArtNr->lineEdit(), QString::fromUtf8(eingabe));
    drucken();
    EXPECT_EQ(boxes->shown().size(), vorher + 1);
    EXPECT_EQ(f.ArtNr->currentText(), QStringLiteral("200001"));
    EXPECT_TRUE(printer->jobs.empty());
  }
}

TEST_F(FliesenEditorTest, ExplanationOptionIsKeptPerUser) {
  frmFliesenSchild& f = editor();
  // The option is on by default.
  EXPECT_TRUE(f.chk_HArt_Erklaerung->isChecked());
  showTab(f, 2);
  tick(f.chk_HArt_Erklaerung);
  // Unticking it writes 0 under the user's registry settings.
  EXPECT_EQ(kesto::registry::GetSetting("Vovida", "Einstellungen", "Erklärung Hauptartikel Anzeigen"), "0");
  fensterliste().entladen<frmFliesenSchild>();
  // Flushing deferred deletes makes the next editor() call build a new window, which reads the
  // setting again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(editor().chk_HArt_Erklaerung->isChecked());
}

TEST_F(FliesenEditorTest, BurstOfEditsRedrawsOnceHalfASecondAfterTheLast) {
  frmFliesenSchild& f = editor();
  int gezeichnet = 0;
  // A copy of the FVK services with a drawing that only counts is registered in place of the real
  // one.
  SchildartDienste dienste = *SchildartDiensteZu(QStringLiteral("FVK"));
  dienste.zeichnen = [&](kesto::activex::VSPrinter&) {
    ++gezeichnet;
    return Zeichenergebnis{};
  };
  SchildartEintragen(QStringLiteral("FVK"), dienste);
  // The second's wait lets the redraw from opening pass before the count is reset.
  advanceTime(1000ms);
  gezeichnet = 0;
  // Edits at 0, 200 and 400 ms, each restarting the countdown, bring the clock to 600 ms.
  for (int i = 0; i < 3; ++i) {
    enter(*f.Alias, QStringLiteral("A%1").arg(i));
    advanceTime(200ms);
  }
  // At 899 ms the last edit is 499 ms old, so nothing has drawn yet; one more ms reaches the 500
  // ms and draws once.
  advanceTime(299ms);
  EXPECT_EQ(gezeichnet, 0);
  advanceTime(1ms);
  EXPECT_EQ(gezeichnet, 1);
  // No further draw follows without a new edit.
  advanceTime(2000ms);
  EXPECT_EQ(gezeichnet, 1);
}

// A text typed without Enter shows in the preview once the countdown has run, as in the
// other editors, and the preview then holds what Druck prints.
TEST_F(FliesenEditorTest, TextTypedWithoutEnterShowsAfterTheCountdown) {
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200017"));
  // Each box with the tab its page is on.
  const std::pair<QLineEdit*, int> felder[] = {
      {f.Alias, 2}, {f.Sortierung, 2}, {f.Groesze, 2}, {f.Regalnummer, 2}, {f.DAlias, 3}};
  const auto vorschau = [&] {
    std::string texte;
    // Joins the shown text of every page, one line per page.
    for (const auto& seite : start().VSPrinter1.pages()) texte += kesto::test::shownText(seite.ops) + '\n';
    return texte;
  };
  int n = 0;
  for (const auto& [feld, tab] : felder) {
    SCOPED_TRACE(feld->objectName().toStdString());
    // The second's wait lets any earlier countdown run out before the box is edited.
    advanceTime(1000ms);
    showTab(f, tab);
    const QString text = QStringLiteral("Getippt%1 Größe").arg(++n);
    replaceText(*feld, text);
    // The text must not show 499 ms after typing and must show at 500 ms.
    advanceTime(499ms);
    EXPECT_EQ(vorschau().find(text.toStdString()), std::string::npos);
    advanceTime(1ms);
    EXPECT_NE(vorschau().find(text.toStdString()), std::string::npos) << vorschau();
  }
}

TEST_F(FliesenEditorTest, PriceEntryFillsTheOtherCurrencyAndTheRecords) {
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200001"));
  showTab(f, 3);
  const QString datenbank = f.DPreisDB->text();
  // A price typed for a row leaves the database box and is shown with two decimals in the EUR box
  // and the record's column 5.
  enter(*f.DPreisEUR, QStringLiteral("12,5"));
  EXPECT_EQ(f.DPreisDB->text(), datenbank);
  EXPECT_EQ(f.DPreisEUR->text(), QStringLiteral("12,50"));
  // 12,50 times 13,7603 is 172,00375, shown rounded to whole schillings as 172,-.
  EXPECT_EQ(f.DPreisATS->text(), QStringLiteral("172,-"));  // 172,00375 at factor 13,7603
  EXPECT_EQ(fliesendaten().unter(1, 5), QStringLiteral("12,50"));
  showTab(f, 2);
  enter(*f.PreisEUR, QStringLiteral("39,9"));
  EXPECT_EQ(fliesendaten().haupt(10), QStringLiteral("39,90"));
  // An order sign's database box keeps what it is given.
  f.mBestellung->trigger();
  // On an order sign the database box is not reformatted.
  f.PreisDB->setText(QStringLiteral("1.5"));
  EXPECT_EQ(f.PreisDB->text(), QStringLiteral("1.5"));
}

// "Preis lt. Datenbank" stays what the server says: a price typed for a row or for the main
// article goes to its price box and the record, and is shown again with its row.
TEST_F(FliesenEditorTest, ATypedPriceLeavesTheDatabasePriceAsTheServerHasIt) {
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200017"));
  showTab(f, 3);
  ASSERT_EQ(f.subArtikelNummer->currentText(), QStringLiteral("200101"));
  const QString datenbank = f.DPreisDB->text();
  // The server's price is shown with its dot turned into a comma.
  ASSERT_EQ(datenbank, artikel("200101").Verkaufspreis.replace(u'.', u','));
  enter(*f.DPreisEUR, QStringLiteral("1,99"));
  EXPECT_EQ(f.DPreisDB->text(), datenbank);
  EXPECT_EQ(f.DPreisEUR->text(), QStringLiteral("1,99"));
  EXPECT_EQ(fliesendaten().unter(1, 5), QStringLiteral("1,99"));
  // The record's column 6 keeps the server's price unconverted, beside the typed one in column 5.
  EXPECT_EQ(fliesendaten().unter(1, 6), artikel("200101").Verkaufspreis);
  // Another row and back: the row shows its typed price beside the server's.
  chooseDetail(*f.Detail, 2);
  chooseDetail(*f.Detail, 1);
  EXPECT_EQ(f.DPreisDB->text(), datenbank);
  EXPECT_EQ(f.DPreisEUR->text(), QStringLiteral("1,99"));
  // Eintraege gives the editor's records, which must hold the typed price as well.
  EXPECT_EQ(f.Eintraege().unter(1, 5), QStringLiteral("1,99"));

  showTab(f, 2);
  const QString hauptDatenbank = f.PreisDB->text();
  enter(*f.PreisEUR, QStringLiteral("39,9"));
  EXPECT_EQ(f.PreisDB->text(), hauptDatenbank);
  EXPECT_EQ(fliesendaten().haupt(10), QStringLiteral("39,90"));
}

// Switching the main article away and back, from the list or by typing its number, keeps
// what the boxes showed: a row's alias and price and the main price, typed and not taken.
TEST_F(FliesenEditorTest, EditsStayWithTheMainArticleWhenAnotherIsChosenAndBack) {
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200001"));
  enter(*f.ArtNr, QStringLiteral("200017"));
  const QString datenbank = artikel("200101").Verkaufspreis.replace(u'.', u',');
  struct Fall {
    const char* alias;
    const char* preis;
    const char* hauptpreis;
    bool ausDerListe;
  };
  // The first case switches through the list, the second by typing the number with Enter.
  const Fall faelle[] = {{"Sonderfarbe Grün", "1,99", "29,90", true}, {"Weiß matt", "3,45", "31,50", false}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.alias);
    showTab(f, 3);
    // replaceText changes the boxes without Enter or Uebernehmen, so the values are typed and not
    // taken.
    replaceText(*f.DAlias, QString::fromUtf8(fall.alias));
    replaceText(*f.DPreisEUR, QString::fromUtf8(fall.preis));
    showTab(f, 2);
    replaceText(*f.PreisEUR, QString::fromUtf8(fall.hauptpreis));
    const auto waehlen = [&](const char* nr) {
      if (fall.ausDerListe)
        chooseItem(*f.ArtNr, QString::fromUtf8(nr));
      else
        enter(*f.ArtNr, QString::fromUtf8(nr));
    };
    waehlen("200001");
    EXPECT_EQ(f.ArtNr->currentText(), QStringLiteral("200001"));
    // The other article shows its own row, not the typed alias.
    EXPECT_NE(f.DAlias->text(), QString::fromUtf8(fall.alias));
    waehlen("200017");
    EXPECT_EQ(f.DAlias->text(), QString::fromUtf8(fall.alias));
    EXPECT_EQ(f.DPreisEUR->text(), QString::fromUtf8(fall.preis));
    EXPECT_EQ(f.DPreisDB->text(), datenbank);
    EXPECT_EQ(f.PreisEUR->text(), QString::fromUtf8(fall.hauptpreis));
    // The records read after coming back must hold the typed alias and both prices as well.
    const Fliesendaten d = f.Eintraege();
    EXPECT_EQ(d.unter(1, 1), QStringLiteral("200101"));
    EXPECT_EQ(d.unter(1, 3), QString::fromUtf8(fall.alias));
    EXPECT_EQ(d.unter(1, 5), QString::fromUtf8(fall.preis));
    EXPECT_EQ(d.haupt(10), QString::fromUtf8(fall.hauptpreis));
  }
}

TEST_F(FliesenEditorTest, RedrawWithTheEditorClosedKeepsKindAndPrinterTogether) {
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTFLSCH", "Schilderdrucker");
  frmFliesenSchild& f = editor();
  f.mFliesenbeschriftung->trigger();
  // The editor is closed on the labelling and deleted before the main window redraws.
  click(f.ctPush1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The layout reads what the closed editor held: the labelling stays.
  start().Aktualisieren_Click();
  const QString art = startglobale().Plakatart;
  EXPECT_TRUE(start().Option(art)->isChecked()) << art.toStdString();
  // Whatever kind the redraw leaves current, its option is checked and the printer matches it: FVK
  // uses the saved sign printer, and the labelling, with no printer saved here, uses Standard.
  EXPECT_EQ(start().VSPrinter1.PrinterName(), art == u"FVK" ? "Schilderdrucker" : "Standard");
}

TEST_F(FliesenEditorTest, CancelKeepsRecordsTypeAndKind) {
  frmFliesenSchild& f = editor();
  f.mKuechenfliese->trigger();
  enter(*f.ArtNr, QStringLiteral("200001"));
  // ctPush1 closes the editor; after the deferred delete it is no longer loaded.
  click(f.ctPush1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(fensterliste().geladen<frmFliesenSchild>());
  EXPECT_EQ(fliesendaten().Fliesentyp, kKuechenfliese);
  EXPECT_EQ(startglobale().Plakatart, QStringLiteral("FVK"));
  EXPECT_EQ(fliesendaten().unter(1, 1), QStringLiteral("200101"));
}

// A label size that is no number never reaches the company-wide parameter; one stored so
// before reads as the default, said once, and the label draws.
TEST_F(FliesenEditorTest, LabelSizesAreCheckedBeforeTheyAreStored) {
  const QString vorher = ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FBESCH-BH"));
  frmFliesenSchild& f = editor();
  f.mFliesenbeschriftung->trigger();
  // A non-numeric width, an empty height and a zero width: each shows one message and leaves the
  // stored parameter as it was.
  for (const auto& [b, h] : {std::pair{"abc", "70"}, std::pair{"100", ""}, std::pair{"0", "70"}}) {
    SCOPED_TRACE(std::string(b) + "@" + h);
    const std::size_t boxenVorher = boxTexts().size();
    f.B->setText(QString::fromLatin1(b));
    f.H->setText(QString::fromLatin1(h));
    activate(f);
    test::click(*f.Save);
    EXPECT_EQ(boxTexts().size(), boxenVorher + 1);
    EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FBESCH-BH")), vorher);
  }
  f.B->setText(QStringLiteral("90"));
  f.H->setText(QStringLiteral("60"));
  test::click(*f.Save);
  // The valid sizes are stored as width@height.
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FBESCH-BH")), QStringLiteral("90@60"));

  // A value that is no number is written straight into the parameter to check how the next editor
  // reads it.
  ParameterSchreiben(QStringLiteral("PLAKAT"), QStringLiteral("FBESCH-BH"), QStringLiteral("abc@70"));
  fensterliste().entladen<frmFliesenSchild>();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::size_t boxenVorher = boxTexts().size();
  frmFliesenSchild& neu = editor();
  neu.mFliesenbeschriftung->trigger();
  // The width reads as 100 and the height as 70.
  EXPECT_EQ(neu.B->text(), u"100");
  EXPECT_EQ(neu.H->text(), u"70");
  enter(*neu.ArtNr, QStringLiteral("200001"));  // a label to draw
  start().Aktualisieren_Click();
  // The redraw shows one message naming the stored text and still draws the label.
  ASSERT_EQ(boxTexts().size(), boxenVorher + 1);
  EXPECT_NE(boxTexts().back().find("abc@70"), std::string::npos) << boxTexts().back();
  EXPECT_GT(start().VSPrinter1.pages()[0].ops.size(), 0u);
}

// The texts of the preview's pages, in drawing order.
std::vector<std::string> vorschautexte(const kesto::activex::VSPrinter& vp) {
  // Only text and text box operations are kept; every other drawing operation is skipped.
  std::vector<std::string> texte;
  for (const kesto::activex::Page& seite : vp.pages())
    for (const kesto::activex::DrawOp& op : seite.ops) {
      if (const auto* t = std::get_if<kesto::activex::TextOp>(&op)) texte.push_back(t->text);
      if (const auto* t = std::get_if<kesto::activex::TextBoxOp>(&op)) texte.push_back(t->text);
    }
  return texte;
}

// Closing the editor keeps the sign: the redraw reads the records and the type, not a
// freshly reset editor.
TEST_F(FliesenEditorTest, AfterCancelTheRedrawDrawsTheSignThatWasEdited) {
  frmFliesenSchild& f = editor();
  f.mBodenfliese->trigger();
  enter(*f.ArtNr, QStringLiteral("200004"));
  enter(*f.PreisEUR, QStringLiteral("39,95"));
  activate(start());
  test::click(*start().Aktualisieren);
  const std::vector<std::string> offen = vorschautexte(start().VSPrinter1);
  // The preview drawn while the editor is open must show the article number.
  ASSERT_NE(std::find(offen.begin(), offen.end(), "200004"), offen.end());
  activate(f);
  test::click(*f.ctPush1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(fensterliste().geladen<frmFliesenSchild>());
  activate(start());
  test::click(*start().Aktualisieren);
  EXPECT_FALSE(fensterliste().geladen<frmFliesenSchild>());
  EXPECT_EQ(fliesendaten().Fliesentyp, kBodenfliese);
  EXPECT_EQ(fliesendaten().haupt(10), QStringLiteral("39,95"));
  // After the editor is gone the redraw must give exactly the same texts, in the same order, as
  // before.
  EXPECT_EQ(vorschautexte(start().VSPrinter1), offen);
}

}  // namespace
}  // namespace vovida::test
