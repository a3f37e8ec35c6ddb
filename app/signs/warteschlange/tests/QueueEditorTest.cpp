/*
 * Tests the shared queue-editor behaviour of Warteschlangenfenster through PosterEditor and
 * LabelEditor. The areas covered are storing entries into the queue store and loading them back,
 * reading articles from the server, the two currency boxes, removing and sending, and clearing the
 * queue when an editor closes or the program ends. Every test first logs in with sign kind A4N.
 * Editors come from FormHolen, so repeated calls give the same window until it is unloaded or
 * closed. The helpers waehrung and speichern set the currency parameters in the Preisinfo window
 * and store one typed entry as a user would.
 */
#include "QueueEditors.h"

#include "UserInput.h"

#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/warteschlange/Warteschlange.h>

#include <gmock/gmock.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace vovida::test {
namespace {

using ::testing::ElementsAre;

class QueueEditor : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    registerSignKind(QStringLiteral("A4N"), {});
    logIn("A4N");
  }
  PosterEditor& poster() { return FormHolen<PosterEditor>(); }
  LabelEditor& etiketten() { return FormHolen<LabelEditor>(); }
  // Main currency and factor are typed texts in the Preisinfo window, so factors use a decimal
  // comma, as in "13,7603". The conversion cases below show the editors following them.
  void waehrung(const char* haupt, const char* faktor) {
    fensterliste().holen<Preisinfo>().WWSHW->setText(QString::fromUtf8(haupt));
    fensterliste().holen<Preisinfo>().Faktor->setText(QString::fromUtf8(faktor));
  }
  // Types the fields of an entry and stores it.
  void speichern(Warteschlangenfenster& e, const QString& nr, const QString& bez1) {
    // Order matters: Uebernehmen_Click stores under whatever the number box holds at that moment.
    e.setArtNrText(nr);
    e.Bez1->setText(bez1);
    e.Uebernehmen_Click();
  }
};

TEST_F(QueueEditor, StoreWritesTheEightKeysOnceListedAndNeverForAnEmptyNumber) {
  PosterEditor& e = poster();
  // An empty number on the poster editor neither joins the list nor writes anything. Posters do
  // not take the empty entry, unlike label editors.
  e.setArtNrText(QString());
  e.Uebernehmen_Click();
  EXPECT_EQ(e.ArtNr->count(), 0);
  EXPECT_EQ(e.saves, 0);

  e.setArtNrText(QStringLiteral("100021"));
  e.Bez1->setText(QStringLiteral("Außenputz"));
  e.Bez2->setText(QStringLiteral("Sack 25 kg"));
  e.Bez3->setText(QStringLiteral("weiß"));
  e.Grundpreis->setText(QStringLiteral("1 kg = 0,50"));
  e.PreisEUR->setText(QStringLiteral("12,50"));
  e.Ueberschrift->setText(QStringLiteral("AKTION!"));
  e.Per->setText(QStringLiteral("kg"));
  e.Preis_Info->setText(QStringLiteral("Statt 14,90"));
  e.Uebernehmen_Click();
  e.Bez1->setText(QStringLiteral("Außenputz fein"));
  // Storing the same number again rewrites its section; the list still holds it once.
  e.Uebernehmen_Click();  // rewritten, not listed twice

  EXPECT_EQ(e.Liste(), QStringList{QStringLiteral("100021")});
  EXPECT_EQ(e.saves, 2);
  // kPreis holds the text typed into PreisEUR, the main-currency box in this fixture (company 1
  // keeps its goods in EUR, see the server-read test).
  const std::pair<const char*, const char*> erwartet[] = {{kBezeichnung1, "Außenputz fein"},
                                                          {kBezeichnung2, "Sack 25 kg"},
                                                          {kBezeichnung3, "weiß"},
                                                          {kGrundpreis, "1 kg = 0,50"},
                                                          {kPreis, "12,50"},
                                                          {kUeberschrift, "AKTION!"},
                                                          {kPer, "kg"},
                                                          {kInfo, "Statt 14,90"}};
  // Each key is read back separately; the streamed key names the one that failed.
  for (const auto& [schluessel, wert] : erwartet)
    EXPECT_EQ(WarteschlangeLesen(QStringLiteral("100021"), schluessel), QString::fromUtf8(wert))
        << schluessel;
  EXPECT_THAT(queueSections(), ElementsAre(QStringLiteral("100021")));
}

TEST_F(QueueEditor, AnEmptyNumberJoinsTheLabelListOnceAndWritesNothing) {
  LabelEditor& e = etiketten();
  // Two stores of the empty number give exactly one empty list item, and no section is ever
  // written for it.
  e.setArtNrText(QString());
  e.Uebernehmen_Click();
  e.Uebernehmen_Click();
  EXPECT_EQ(e.Liste(), QStringList{QString()});
  EXPECT_TRUE(queueSections().isEmpty());
}

TEST_F(QueueEditor, BackslashInANumberIsOneFlatSectionThatReadsBack) {
  // By the escaping rule "\" becomes %5C and "%" becomes %25, so "12\34" gives "12%5C34" and "50%"
  // gives "50%25". "a%5Cb" gives "a%255Cb", which therefore differs from "a\b", which gives
  // "a%5Cb".
  for (const char* nr : {"12\\34", "50%", "a%5Cb"})
    EXPECT_NE(Abschnittsname(QString::fromUtf8(nr)).contains(u'\\'), true) << nr;
  EXPECT_NE(Abschnittsname(QStringLiteral("a%5Cb")), Abschnittsname(QStringLiteral("a\\b")));

  PosterEditor& e = poster();
  speichern(e, QStringLiteral("12\\34"), QStringLiteral("Schrägstrich"));
  speichern(e, QStringLiteral("12"), QStringLiteral("Zwölf"));
  // The store shows the escaped name, while the list keeps the numbers as typed and in the order
  // they were stored.
  EXPECT_THAT(queueSections(), ElementsAre(QStringLiteral("12"), QStringLiteral("12%5C34")));
  // Bez1 is cleared first, so only the load can bring the text back.
  e.Bez1->clear();
  e.setArtNrText(QStringLiteral("12\\34"));
  e.lesen();
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Schrägstrich"));
  EXPECT_EQ(e.Liste(), (QStringList{QStringLiteral("12\\34"), QStringLiteral("12")}));
}

TEST_F(QueueEditor, LoadFillsTheBoxesOfTheMainCurrencyAndIgnoresZeroAndEmpty) {
  PosterEditor& e = poster();
  speichern(e, QStringLiteral("100001"), QStringLiteral("Zement"));
  e.Bez1->setText(QStringLiteral("getippt"));
  // "0" and an empty number are both skipped by lesen, so the typed text survives.
  for (const char* nr : {"0", ""}) {
    e.setArtNrText(QString::fromUtf8(nr));
    e.lesen();
    EXPECT_EQ(e.Bez1->text(), QStringLiteral("getippt")) << nr;
  }
  // A number without a section loads as all-empty fields rather than keeping the old ones.
  e.setArtNrText(QStringLiteral("100002"));  // not stored: every key reads ""
  e.lesen();
  EXPECT_EQ(e.Bez1->text(), QString());
  e.setArtNrText(QStringLiteral("100001"));
  e.lesen();
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Zement"));
}

TEST_F(QueueEditor, ReadFromTheServerStoresTheArticleAndAFailedReadChangesNothing) {
  PosterEditor& e = poster();
  // Form_Load enables only the main-currency box.
  e.Form_Load();
  EXPECT_TRUE(e.PreisEUR->isEnabled());  // company 1 keeps its goods in EUR
  EXPECT_FALSE(e.PreisATS->isEnabled());
  e.setArtNrText(QStringLiteral("100021"));
  e.Read_Click();
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Außenputz"));
  EXPECT_EQ(e.Bez2->text(), QStringLiteral("Sack 25 kg"));
  EXPECT_EQ(e.PreisEUR->text(), QStringLiteral("12,50"));
  // 12,5 × 13,7603 = 172,00375, so a whole amount shows as "172,-".
  EXPECT_EQ(e.PreisATS->text(), QStringLiteral("172,-"));  // 12,5 x 13,7603 = 172,00375
  // A successful read also stores the entry and lists its number.
  EXPECT_EQ(WarteschlangeLesen(QStringLiteral("100021"), kPreis), QStringLiteral("12,50"));
  EXPECT_EQ(e.Liste(), QStringList{QStringLiteral("100021")});

  const std::size_t vorher = boxes->shown().size();
  // The read fails and says so; the fields, the number box, the list and the stored section all
  // stay as they were.
  e.setArtNrText(QStringLiteral("100099"));  // listed in promotion WI, no article record
  e.Read_Click();
  EXPECT_GT(boxes->shown().size(), vorher);
  // The boxes keep the article before, and the entry its number: nothing is shown under
  // a number that was not found.
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Außenputz"));
  EXPECT_EQ(e.PreisEUR->text(), QStringLiteral("12,50"));
  EXPECT_EQ(e.ArtNrText(), QStringLiteral("100021"));
  EXPECT_EQ(e.Liste(), QStringList{QStringLiteral("100021")});
  EXPECT_EQ(WarteschlangeLesen(QStringLiteral("100021"), kBezeichnung1), QStringLiteral("Außenputz"));
  EXPECT_THAT(queueSections(), ElementsAre(QStringLiteral("100021")));
}

TEST_F(QueueEditor, EnterInTheNumberLoadsAListedArticleReadsAnotherAndRefusesABadLength) {
  PosterEditor& e = poster();
  e.Form_Load();
  speichern(e, QStringLiteral("100001"), QStringLiteral("aus der Warteschlange"));
  // Enter is pressed on the editor after replacing the number box's text, as a user would type it.
  const auto eingeben = [&](const char* text) {
    replaceText(*e.ArtNr->lineEdit(), QString::fromUtf8(text));
    pressKey(e, Qt::Key_Return);
  };
  // A listed number is loaded from the queue; the text proves no server read replaced it.
  eingeben("100001");
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("aus der Warteschlange"));  // no server read
  // An unlisted number is read from the server and appended to the list.
  eingeben("100003");
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Dispersionsfarbe weiß"));
  EXPECT_EQ(e.Liste(), (QStringList{QStringLiteral("100001"), QStringLiteral("100003")}));
  const std::size_t vorher = boxTexts().size();
  // Seven digits is no valid length: one message, no read, and the list stays at two.
  eingeben("1234567");
  // Reported once; no read of what is no article number.
  EXPECT_THAT(boxTexts(), ::testing::Contains(std::string("Art.-Nr/EAN kann nur 6,8 oder 13-stellig sein")));
  EXPECT_EQ(boxTexts().size(), vorher + 1);
  EXPECT_EQ(e.Liste().size(), 2);
}

TEST_F(QueueEditor, SearchLeftWithoutAChoiceKeepsTheBoxes) {
  PosterEditor& e = poster();
  e.Bez1->setText(QStringLiteral("getippt"));
  // The search opens the modal "FMArtsu"; closing it without a choice changes neither fields nor
  // list.
  QTest::mouseClick(e.Suchen, Qt::LeftButton);
  EXPECT_THAT(modalShown, ::testing::Contains(std::string("FMArtsu")));
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("getippt"));
  EXPECT_TRUE(e.Liste().isEmpty());
}

TEST_F(QueueEditor, RemovingKeepsTheSectionAndShowsTheFirstRemainingArticle) {
  PosterEditor& e = poster();
  for (const char* nr : {"1", "2", "3"})
    speichern(e, QString::fromUtf8(nr), QStringLiteral("Text ") + QString::fromUtf8(nr));
  e.setArtNrText(QStringLiteral("2"));
  // Removing "2" loads the first remaining entry, "1", into the fields.
  e.ArtikelLoeschen_Click();
  EXPECT_EQ(e.Liste(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
  EXPECT_EQ(e.ArtNrText(), QStringLiteral("1"));
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Text 1"));
  for (const char* nr : {"1", "3"}) {
    e.setArtNrText(QString::fromUtf8(nr));
    e.ArtikelLoeschen_Click();
  }
  EXPECT_TRUE(e.Liste().isEmpty());
  // With the list empty the number box is empty too.
  EXPECT_EQ(e.ArtNrText(), QString());
  // Removal only takes numbers off the list; the sections stay until an editor's close clears
  // them.
  EXPECT_THAT(queueSections(), ElementsAre(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")));
}

TEST_F(QueueEditor, CurrencyBoxesKeepInStepAndConvertNothingThatIsNoNumber) {
  struct Fall {
    const char* haupt;
    const char* faktor;
    const char* eingabe;  // typed into the box of the main currency
    const char* andere;   // the other box afterwards; "alt" = unchanged
  };
  // Worked cases: with EUR, 0,01 × 13,7603 = 0,137603 gives 0,14. With ATS, 1000 / 13,7603 =
  // 72,672… gives 72,67. "alt" means the other box keeps its text, which happens for any input
  // that is not a number, any percentage, and any factor of 0 or not a number.
  const Fall faelle[] = {
      {"EUR", "13,7603", "12,5", "172,-"},
      {"EUR", "13,7603", "0,01", "0,14"},
      {"ATS", "8", "100", "12,50"},
      {"ATS", "13,7603", "1000", "72,67"},
      {"EUR", "13,7603", "-", "alt"},
      {"EUR", "13,7603", "abc", "alt"},  // nothing left after filtering
      {"EUR", "13,7603", ",", "alt"},    // a lone comma is no number: the handler must not raise
      {"EUR", "13,7603", "15%", "alt"},
      {"ATS", "0", "100", "alt"},  // factor 0 would divide by zero: no conversion
      {"EUR", "x", "12", "alt"},
      {"ATS", "", "100", "alt"},
  };
  PosterEditor& e = poster();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.haupt) + " " + f.faktor + " " + f.eingabe);
    waehrung(f.haupt, f.faktor);
    const bool ats = QString::fromUtf8(f.haupt) == u"ATS";
    QLineEdit& haupt = ats ? *e.PreisATS : *e.PreisEUR;
    QLineEdit& andere = ats ? *e.PreisEUR : *e.PreisATS;
    // The main box is changed first, so "alt" is written after that change; from then on only the
    // typed input can alter the other box.
    haupt.setText(QStringLiteral("start"));
    andere.setText(QStringLiteral("alt"));
    // setText runs the change handler; EXPECT_NO_THROW covers inputs such as a lone comma, which
    // no conversion can take.
    EXPECT_NO_THROW(haupt.setText(QString::fromUtf8(f.eingabe)));
    EXPECT_EQ(andere.text(), QString::fromUtf8(f.andere));
  }
  // The other box converts nothing back.
  waehrung("EUR", "13,7603");
  e.PreisEUR->setText(QStringLiteral("1"));
  // Typing in the other box converts nothing back into the main box.
  e.PreisATS->setText(QStringLiteral("999"));
  EXPECT_EQ(e.PreisEUR->text(), QStringLiteral("1"));
  // None of the cases above raised a message.
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(QueueEditor, DatabasePriceGoesToTheMainCurrencyAndEnterFormatsTheBox) {
  PosterEditor& e = poster();
  waehrung("ATS", "13,7603");
  // The database price shows "99.9" as "99,9" and goes to the ATS main box as 99,90. 99,9 /
  // 13,7603 = 7,2599… gives 7,26 in the EUR box.
  e.PreisDB->setText(QStringLiteral("99.9"));
  EXPECT_EQ(e.PreisDB->text(), QStringLiteral("99,9"));
  EXPECT_EQ(e.PreisATS->text(), QStringLiteral("99,90"));
  EXPECT_EQ(e.PreisEUR->text(), QStringLiteral("7,26"));

  // The box is enabled so that the typed text and Enter reach it.
  e.PreisATS->setEnabled(true);
  // A letter makes it no price: refused, and the price before comes back.
  replaceText(*e.PreisATS, QStringLiteral("1234,5x"));
  pressKey(e, Qt::Key_Return);
  // The refused input is replaced by the last good price, 99,90.
  EXPECT_EQ(e.PreisATS->text(), QStringLiteral("99,90"));
  EXPECT_THAT(boxTexts().back(), ::testing::HasSubstr("„1234,5x“ ist kein Preis"));
  replaceText(*e.PreisATS, QStringLiteral("1234,5"));
  pressKey(e, Qt::Key_Return);
  // Enter formats the price with a thousands dot and two decimals, and selects the whole text.
  EXPECT_EQ(e.PreisATS->text(), QStringLiteral("1.234,50"));
  EXPECT_EQ(e.PreisATS->selectedText(), e.PreisATS->text());
}

TEST_F(QueueEditor, ClosingOneEditorKeepsTheSectionsAnotherLoadedEditorLists) {
  PosterEditor& a = poster();
  LabelEditor& b = etiketten();
  for (const char* nr : {"1", "2"}) speichern(a, QString::fromUtf8(nr), QStringLiteral("A"));
  for (const char* nr : {"2", "3"}) speichern(b, QString::fromUtf8(nr), QStringLiteral("B"));
  // Section "4" exists but is no longer listed, so no editor keeps it.
  speichern(a, QStringLiteral("4"), QStringLiteral("A"));
  a.setArtNrText(QStringLiteral("4"));
  a.ArtikelLoeschen_Click();  // removed from the list, section kept
  ASSERT_THAT(queueSections(), ElementsAre("1", "2", "3", "4"));

  a.close();
  EXPECT_FALSE(fensterliste().geladen<PosterEditor>());
  // Closing the poster editor deletes "1" and "4". "2" stays because the label editor lists it,
  // and it holds that editor's text "B", the last one stored.
  EXPECT_THAT(queueSections(), ElementsAre("2", "3"));
  EXPECT_EQ(WarteschlangeLesen(QStringLiteral("2"), kBezeichnung1), QStringLiteral("B"));

  QTest::mouseClick(b.pb_Abbrechen, Qt::LeftButton);
  EXPECT_FALSE(fensterliste().geladen<LabelEditor>());
  // With no other editor loaded, the last close leaves an empty store.
  EXPECT_TRUE(queueSections().isEmpty());
}

// However the program ends, the queued entries and each editor's list are there at the next
// start: "Beenden", or a server that stays away through the reconnect attempts.
TEST_F(QueueEditor, TheEndOfTheProgramKeepsTheQueueAndTheNextStartListsItAgain) {
  // Two ways the program can end: unloading every form as "Beenden" does, or losing the server
  // with the test clock running so the waits between reconnect attempts pass, followed by a
  // parameter request.
  const std::vector<std::pair<const char*, std::function<void()>>> enden = {
      {"Beenden", [] { AlleFormulareEntladen(); }},
      {"server lost",
       [this] {
         stopServer();
         testClock->running = true;  // the waits between the attempts
         ServerTrennen();
         ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("STYLE"));
       }},
  };
  for (const auto& [ende, beenden] : enden) {
    SCOPED_TRACE(ende);
    // The editors are fetched anew in each pass, since the previous pass ended or closed them.
    for (const char* nr : {"1", "2"}) speichern(poster(), QString::fromUtf8(nr), QStringLiteral("A"));
    speichern(etiketten(), QStringLiteral("3"), QStringLiteral("B"));
    EXPECT_THROW(beenden(), kesto::services::ProgramEnded);
    EXPECT_THAT(queueSections(), ElementsAre("1", "2", "3"));

    // After the reset, FormHolen opens fresh editors that load the stored lists.
    programmendeZuruecksetzen();
    EXPECT_EQ(poster().Liste(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(etiketten().Liste(), QStringList{QStringLiteral("3")});
    poster().setArtNrText(QStringLiteral("2"));
    poster().lesen();
    EXPECT_EQ(poster().Bez1->text(), QStringLiteral("A"));
    // Closing the editors still clears what they list.
    poster().close();
    // Closing the poster editor clears only "1" and "2". The label editor's close then removes
    // "3", so the next pass starts with an empty store.
    EXPECT_THAT(queueSections(), ElementsAre("3"));
    etiketten().close();
  }
}

TEST_F(QueueEditor, SendingReplacesTheTargetListAndClosingAfterItKeepsTheQueue) {
  PosterEditor& quelle = poster();
  LabelEditor& ziel = etiketten();
  // The target's own items are replaced, not merged with the sent list.
  for (const char* nr : {"9", "8", "7", "6"}) ziel.ArtNr->addItem(QString::fromUtf8(nr));
  for (const char* nr : {"1", "2"}) speichern(quelle, QString::fromUtf8(nr), QStringLiteral("Q"));
  quelle.setArtNrText(QStringLiteral("2"));
  // The headline argument is written into every sent article's section.
  quelle.SendenAn(ziel, QStringLiteral("AKTION!"));
  // Closing after a send keeps the queue, so both sections remain.
  quelle.GesendetSchliessen();

  EXPECT_EQ(ziel.Liste(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_EQ(ziel.ArtNrText(), QStringLiteral("2"));
  EXPECT_FALSE(fensterliste().geladen<PosterEditor>());
  EXPECT_THAT(queueSections(), ElementsAre("1", "2"));
  for (const char* nr : {"1", "2"})
    EXPECT_EQ(WarteschlangeLesen(QString::fromUtf8(nr), kUeberschrift), QStringLiteral("AKTION!"));
  // The target loads its current entry, "2", from the shared store.
  ziel.lesen();
  EXPECT_EQ(ziel.Bez1->text(), QStringLiteral("Q"));
}

TEST_F(QueueEditor, ListChoiceChecksTheNumberInDigitMode) {
  struct Fall {
    const char* text;
    bool gut;
    const char* box;  // start of the box text, "" = none
  };
  // Digit mode allows 13 digits before the comma and none after: 13 digits pass, 14 do not, and
  // "12,5" fails on its decimals.
  const Fall faelle[] = {
      {"100021", true, ""},
      {"1234567890123", true, ""},
      {"12345678901234", false, "Zu viele Vorkommastellen Eingegeben!"},
      {"12,5", false, "Zu viele Nachkommastellen Eingegeben!"},
  };
  PosterEditor& e = poster();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    const std::size_t vorher = boxes->shown().size();
    e.setArtNrText(QString::fromUtf8(f.text));
    EXPECT_EQ(e.ArtNrPruefen(), f.gut);
    const auto gezeigt = boxes->shown();
    // An empty expected text means no message box may appear.
    if (*f.box == 0) {
      EXPECT_EQ(gezeigt.size(), vorher);
    } else {
      ASSERT_EQ(gezeigt.size(), vorher + 1);
      EXPECT_THAT(gezeigt.back().text, ::testing::StartsWith(f.box));
      EXPECT_EQ(gezeigt.back().title, "Fehler Wertgrenzen Überschritten!");
    }
  }
}

TEST_F(QueueEditor, HeadlineTextsOfTheOptionButtons) {
  EXPECT_EQ(Standardtext("RadioPreise"), QStringLiteral("FÜR SEHENSWERTE PREISE."));
  EXPECT_EQ(Standardtext("RadionBestellung"), QStringLiteral("AUF BESTELLUNG!"));
  // An option name not in the table gives an empty headline.
  EXPECT_EQ(Standardtext("Radio"), QString());
  PosterEditor& e = poster();
  e.UeberschriftSetzen(Standardtext("RadioRest"));
  EXPECT_EQ(e.Ueberschrift->text(), QStringLiteral("RESTPOSTEN!"));
  // UeberschriftSetzen restarts the preview countdown, seen in the start window's BildAufbauen
  // being enabled.
  EXPECT_TRUE(start().BildAufbauen.Enabled());
}

}  // namespace
}  // namespace vovida::test

namespace vovida::test {
namespace {

// A price the format cannot hold, typed and confirmed with Enter: refused with one message,
// never shown as a grown number nor stored.
TEST_F(QueueEditor, APriceThePriceFormatCannotHoldIsRefused) {
  PosterEditor& e = poster();
  e.setArtNrText(QStringLiteral("100021"));
  const std::size_t vorher = boxTexts().size();
  // Twenty digits exceed what the price format holds.
  replaceText(*e.PreisEUR, QStringLiteral("99999999999999999999"));
  pressKey(e, Qt::Key_Return);
  ASSERT_EQ(boxTexts().size(), vorher + 1);
  EXPECT_THAT(boxTexts().back(), ::testing::HasSubstr("„99999999999999999999“ ist zu groß"));
  // The refused price is not put back; the box is left empty and keeps the focus for a new entry.
  EXPECT_TRUE(e.PreisEUR->text().isEmpty());
  EXPECT_TRUE(e.PreisEUR->hasFocus());
  replaceText(*e.PreisEUR, QStringLiteral("1234,5"));
  pressKey(e, Qt::Key_Return);
  EXPECT_EQ(e.PreisEUR->text(), QStringLiteral("1.234,50"));
  // The valid price that follows is accepted without a second message.
  EXPECT_EQ(boxTexts().size(), vorher + 1);
}

}  // namespace
}  // namespace vovida::test
