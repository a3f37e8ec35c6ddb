/*
 * Tests the field helpers of AOBStandard: selecting a box's text, formatting prices and
 * percentages, ZahlPruefen's digit and value limits, PreisPruefen's refusal of texts that are no
 * price or too large, and ArtikelNrErmitteln turning an entry into an article number. Most tests
 * build a FieldWindow and a MessageBoxRecorder, set the box text, call one helper and then compare
 * the box text, its focus and selection, and the recorded message boxes. The ArtikelNr fixture
 * hands ArtikelNrErmitteln a look-up that notes every EAN asked and answers with a fixed text.
 */
#include <vovida/windows/AOBStandard.h>
#include "ShellTestHelpers.h"

#include <QLineEdit>

#include <services/Program.h>

#include <stdexcept>

using namespace vovida;
using kesto::services::MessageBoxRequest;

namespace {

// Every message ZahlPruefen shows carries this title, whether a digit count or a value limit was
// broken.
const char* const kGrenzenTitel = "Fehler Wertgrenzen Überschritten!";

// With true as second argument TextMarkieren only selects; the default also gives the box the
// focus. The cursor sits at 2 first, so a whole-text selection afterwards comes from the call.
TEST(TextMarkieren, SelectsAllAndFocusesUnlessTold) {
  FieldWindow fenster;
  QLineEdit& feld = fenster.field();
  feld.setText(QStringLiteral("12,50"));
  feld.setCursorPosition(2);

  TextMarkieren(feld, true);
  EXPECT_EQ(feld.selectedText(), u"12,50");
  EXPECT_FALSE(feld.hasFocus());

  // Deselecting first shows that the default call selects the text again on its own.
  feld.deselect();
  TextMarkieren(feld);
  EXPECT_EQ(feld.selectedText(), u"12,50");
  EXPECT_TRUE(feld.hasFocus());
}

TEST(PreisFeldFormatieren, PricesAndPercentages) {
  kesto::testing::ensureQtTestApplication();
  QLineEdit feld;
  // Each case gives the value passed in, the text the box then shows and what is left in the
  // caller's variable. "7,5%" shows as "7,50%" while the variable loses its "%" and keeps "7,5".
  // The number 12.0 shows as "12,-" and stays a number.
  const struct {
    QVariant wert;
    const char* text;
    QVariant danach;  // the caller's value afterwards
  } faelle[] = {
      {QStringLiteral("7,5%"), "7,50%", QStringLiteral("7,5")},
      {QStringLiteral("16%"), "16%", QStringLiteral("16")},
      {QStringLiteral("12,5"), "12,50", QStringLiteral("12,5")},
      {12.0, "12,-", 12.0},
  };
  for (const auto& f : faelle) {
    QVariant wert = f.wert;
    PreisFeldFormatieren(feld, wert);
    EXPECT_EQ(feld.text(), QString::fromUtf8(f.text)) << f.wert.toString().toStdString();
    EXPECT_EQ(wert, f.danach);
  }
}

// One ZahlPruefen case. wertGrenzen true makes grenze1 the largest and grenze2 the smallest value;
// false makes them the digits allowed before and after the comma. meldungen lists the expected
// texts in the order shown.
struct Pruefung {
  const char* eingabe;
  double grenze1, grenze2;
  bool wertGrenzen;
  const char* feldDanach;
  std::vector<const char*> meldungen;
};

// Names a case in the test output. Value limits print as "[smallest, largest]", digit counts as
// "(after, before)", for example "150 in [0, 100]".
void PrintTo(const Pruefung& p, std::ostream* out) {
  *out << p.eingabe << (p.wertGrenzen ? " in [" : " digits (") << p.grenze2 << ", " << p.grenze1
       << (p.wertGrenzen ? "]" : ")");
}

class ZahlPruefenFall : public testing::TestWithParam<Pruefung> {};

// Each shown message must carry the limits title and MB_OK. The error flag ends up set exactly
// when a message was shown, and in that case the box holds the focus with all its text selected.
TEST_P(ZahlPruefenFall, ReportsEachViolation) {
  const Pruefung& p = GetParam();
  FieldWindow fenster;
  MessageBoxRecorder boxen;
  QLineEdit& feld = fenster.field();
  feld.setText(QString::fromUtf8(p.eingabe));
  bool fehler = false;

  ZahlPruefen(p.grenze1, p.grenze2, feld, p.wertGrenzen, fehler);

  EXPECT_EQ(feld.text(), QString::fromUtf8(p.feldDanach));
  const std::vector<MessageBoxRequest> gezeigt = boxen.shown();
  ASSERT_EQ(gezeigt.size(), p.meldungen.size());
  for (std::size_t i = 0; i < gezeigt.size(); ++i) {
    EXPECT_EQ(gezeigt[i].text, p.meldungen[i]);
    EXPECT_EQ(gezeigt[i].title, kGrenzenTitel);
    EXPECT_EQ(gezeigt[i].flags, MB_OK);
  }
  EXPECT_EQ(fehler, !p.meldungen.empty());
  if (fehler) {
    EXPECT_TRUE(feld.hasFocus());
    EXPECT_EQ(feld.selectedText(), feld.text());
  }
}

// "-123" breaks three digits before the comma because the sign counts as one of them. "1,230"
// passes two decimals while "1,234" fails, so a trailing zero is not counted. "9999,999" and the
// crossed limits of "5" each give two messages in a fixed order. "12a,5" goes back filtered, and
// texts that filter to no number are left as typed with no message.
INSTANTIATE_TEST_SUITE_P(
    Grenzen, ZahlPruefenFall,
    testing::Values(
        Pruefung{"1234",
                 3,
                 2,
                 false,
                 "1234",
                 {"Zu viele Vorkommastellen Eingegeben!\r\nMaximal Erlaubt sind : 3"}},
        Pruefung{"1,234",
                 3,
                 2,
                 false,
                 "1,234",
                 {"Zu viele Nachkommastellen Eingegeben!\r\nMaximal Erlaubt sind : 2"}},
        Pruefung{"123,45", 3, 2, false, "123,45", {}}, Pruefung{"1,230", 3, 2, false, "1,230", {}},
        Pruefung{"9999,999",
                 3,
                 2,
                 false,
                 "9999,999",
                 {"Zu viele Vorkommastellen Eingegeben!\r\nMaximal Erlaubt sind : 3",
                  "Zu viele Nachkommastellen Eingegeben!\r\nMaximal Erlaubt sind : 2"}},
        Pruefung{"-123",
                 3,
                 0,
                 false,
                 "-123",  // the sign is one of the characters
                 {"Zu viele Vorkommastellen Eingegeben!\r\nMaximal Erlaubt sind : 3"}},
        Pruefung{"150", 100, 0, true, "150", {"Wert zu groß eingegeben!\r\nGrößter erlaubter Wert : 100"}},
        Pruefung{"-5", 100, 0, true, "-5", {"Wert zu klein eingegeben!\r\nKleinster erlaubter Wert : 0"}},
        Pruefung{"100", 100, 0, true, "100", {}},
        Pruefung{"5",
                 1,
                 10,
                 true,
                 "5",  // crossed limits: both checks run
                 {"Wert zu groß eingegeben!\r\nGrößter erlaubter Wert : 1",
                  "Wert zu klein eingegeben!\r\nKleinster erlaubter Wert : 10"}},
        Pruefung{"1,5", 99, 0.5, true, "1,5", {}},
        Pruefung{
            "0,25", 99, 0.5, true, "0,25", {"Wert zu klein eingegeben!\r\nKleinster erlaubter Wert : 0,5"}},
        Pruefung{"12a,5", 100, 0, true, "12,5", {}},  // the filtered text goes back
        Pruefung{"150%",
                 100,
                 0,
                 true,
                 "150%",  // "%" is no part of the number
                 {"Wert zu groß eingegeben!\r\nGrößter erlaubter Wert : 100"}},
        Pruefung{"-,", 100, 0, true, "-,", {}},  // still no number: nothing to check
        Pruefung{"-", 100, 0, true, "-", {}},
        Pruefung{"x,", 100, 0, true, "x,", {}},  // filters to ",": left as typed
        Pruefung{"", 100, 1, true, "", {}},      // an empty box stays empty
        Pruefung{"", 13, 0, false, "", {}}));

// ZahlPruefen only ever sets the flag. A value that passes leaves a flag set by an earlier check
// as it was, and nothing is shown.
TEST(ZahlPruefen, NeverResetsTheErrorFlag) {
  FieldWindow fenster;
  MessageBoxRecorder boxen;
  fenster.field().setText(QStringLiteral("50"));
  bool fehler = true;
  ZahlPruefen(100, 0, fenster.field(), true, fehler);
  EXPECT_TRUE(fehler);
  EXPECT_TRUE(boxen.shown().empty());
}

// A price box gives back its last good price: what the program wrote into it or what a
// check took, never a refused text.
TEST(PreisPruefen, ARefusedTextGivesWayToTheLastGoodPrice) {
  // "3,-" is set before PreisfeldEinrichten, so only the texts set afterwards count. The program's
  // "12,50" becomes the last good price, while "abc" is no price and is not remembered.
  FieldWindow fenster;
  MessageBoxRecorder boxen;
  QLineEdit& feld = fenster.field();
  feld.setText(QStringLiteral("3,-"));
  PreisfeldEinrichten(feld);
  feld.setText(QStringLiteral("12,50"));  // the program's own
  feld.setText(QStringLiteral("abc"));    // no price: not remembered
  // The refusal quotes the text as typed and puts "12,50" back.
  EXPECT_FALSE(PreisPruefen(feld));
  EXPECT_EQ(feld.text(), u"12,50");
  ASSERT_EQ(boxen.shown().size(), 1u);
  EXPECT_EQ(boxen.shown()[0].text,
            "„abc“ ist kein Preis; bitte einen Preis wie 12,50 eingeben, mit höchstens 8 "
            "Stellen vor dem Komma und 2 danach.");
  EXPECT_EQ(boxen.shown()[0].title, "Fehler");
  // Typed and taken: the new last good price.
  feld.selectAll();
  // Selecting everything and inserting is the way a user types, so this goes through the same path
  // as a typed entry.
  feld.insert(QStringLiteral("7"));
  EXPECT_TRUE(PreisPruefen(feld));
  feld.selectAll();
  feld.insert(QStringLiteral("7,125"));
  // "7,125" has three decimals, one more than allowed, so the "7" taken just before comes back.
  EXPECT_FALSE(PreisPruefen(feld));
  EXPECT_EQ(feld.text(), u"7");
}

// What the price format "##,###,##0.00" cannot hold is refused, the field emptied.
TEST(PreisPruefen, RefusesWhatThePriceFormatCannotHold) {
  // Up to 99.999.999,99 and its negative fit, and so do an empty text and a percentage. Nine
  // digits before the comma are refused, with or without a sign. The box here was never set up
  // with PreisfeldEinrichten, and a refused text leaves it empty.
  const struct {
    const char* eingabe;
    bool passt;
  } faelle[] = {{"99999999,99", true},  {"-99999999", true},  {"", true},
                {"12,5%", true},        {"100000000", false}, {"99999999999999999999", false},
                {"-123456789,5", false}};
  // A fresh window and recorder per case, so each case counts its own messages from zero.
  for (const auto& f : faelle) {
    FieldWindow fenster;
    MessageBoxRecorder boxen;
    fenster.field().setText(QString::fromUtf8(f.eingabe));
    EXPECT_EQ(PreisPruefen(fenster.field()), f.passt) << f.eingabe;
    if (f.passt) {
      EXPECT_EQ(fenster.field().text().toStdString(), f.eingabe);
      EXPECT_TRUE(boxen.shown().empty()) << f.eingabe;
      continue;
    }
    EXPECT_TRUE(fenster.field().text().isEmpty()) << f.eingabe;
    ASSERT_EQ(boxen.shown().size(), 1u) << f.eingabe;
    EXPECT_EQ(boxen.shown()[0].text, std::string("Der Preis „") + f.eingabe +
                                         "“ ist zu groß für das Preisformat.\r\nGrößter erlaubter Preis: "
                                         "99.999.999,99. Bitte einen kleineren Preis eingeben.");
  }
}

// suche() gives a look-up that appends each EAN it is asked for to gefragt and answers antwort; an
// empty answer counts as not found. ermittle moves the focus away before the call, so a focus
// check afterwards shows that ArtikelNrErmitteln put it back, and it returns the box text the call
// left.
class ArtikelNr : public testing::Test {
 protected:
  FieldWindow fenster;
  MessageBoxRecorder boxen;
  QStringList gefragt;
  QString antwort;
  bool ergebnis = false;

  EanSuche suche() {
    return [this](const QString& ean) {
      gefragt << ean;
      return antwort;
    };
  }
  QString ermittle(const char* eingabe) {
    fenster.field().setText(QString::fromUtf8(eingabe));
    fenster.moveFocusAway();
    ergebnis = ArtikelNrErmitteln(fenster.field(), suche());
    return fenster.field().text();
  }
};

// Leading zeros and spaces go. The 8-digit "20001234" and the 13-digit "2000456000007" come out as
// 1234 and 4560 without the look-up ever being asked. ergebnis holds only the last call's result,
// the empty entry's, which also counts as success.
TEST_F(ArtikelNr, ArticleNumbersAndOwnEansNeedNoServer) {
  EXPECT_EQ(ermittle("000123"), u"123");
  EXPECT_EQ(ermittle(" 4711 "), u"4711");
  EXPECT_EQ(ermittle("20001234"), u"1234");
  EXPECT_EQ(ermittle("2000456000007"), u"4560");
  EXPECT_EQ(ermittle(""), u"");
  EXPECT_TRUE(ergebnis);
  EXPECT_TRUE(gefragt.isEmpty());
  EXPECT_TRUE(boxen.shown().empty());
}

// Read as a number, "12a45" would be article 12: what is no string of digits is refused
// with the entry as typed, before any look-up.
TEST_F(ArtikelNr, AnEntryWithAnythingButDigitsIsRefusedAsTyped) {
  // Each entry is refused quoting the entry, and the box keeps its trimmed text and the focus.
  // "-123" fails too, because the minus is no digit, and none of these reaches the look-up.
  for (const char* eingabe : {"12a45", "12ab", "1000 50", "20abcdef", "4006381a11999", "-123"}) {
    const std::size_t vorher = boxen.shown().size();
    EXPECT_EQ(ermittle(eingabe), QString::fromUtf8(eingabe).trimmed());
    EXPECT_FALSE(ergebnis) << eingabe;
    ASSERT_EQ(boxen.shown().size(), vorher + 1) << eingabe;
    EXPECT_EQ(boxen.shown().back().text,
              std::string("Die Eingabe „") + eingabe +
                  "“ ist keine Artikelnummer; bitte nur Ziffern eingeben, 1 bis 6 für eine "
                  "Artikelnummer, 8 oder 13 für eine EAN.");
    EXPECT_TRUE(fenster.field().hasFocus()) << eingabe;
  }
  EXPECT_TRUE(gefragt.isEmpty());
}

// Found by the generated typing: "000" read as article 0 filled the boxes with nothing
// and queued the number 0.
TEST_F(ArtikelNr, TheNumberZeroIsRefused) {
  // Zero in every spelling is refused with its own message, including the own 8-digit form
  // "20000000".
  for (const char* eingabe : {"0", "000", "20000000"}) {
    const std::size_t vorher = boxen.shown().size();
    EXPECT_EQ(ermittle(eingabe), QString::fromUtf8(eingabe));
    EXPECT_FALSE(ergebnis) << eingabe;
    ASSERT_EQ(boxen.shown().size(), vorher + 1) << eingabe;
    EXPECT_EQ(boxen.shown().back().text, std::string("Die Eingabe „") + eingabe +
                                             "“ ist keine Artikelnummer; die Nummer 0 gibt es nicht.");
  }
}

// This 13-digit EAN is asked for exactly once, and the answer "004711" is written without its
// leading zeros.
TEST_F(ArtikelNr, ForeignEansAreLookedUp) {
  antwort = QStringLiteral("004711");
  EXPECT_EQ(ermittle("4006381333931"), u"4711");
  EXPECT_TRUE(ergebnis);
  EXPECT_EQ(gefragt, QStringList{QStringLiteral("4006381333931")});
  EXPECT_TRUE(boxen.shown().empty());
}

// With antwort empty the look-up finds nothing. The text stays, "EAN nicht gefunden" is shown with
// the title "Fehler", and the box takes the focus.
TEST_F(ArtikelNr, UnknownEanKeepsTheTextAndReports) {
  EXPECT_EQ(ermittle("4006381333931"), u"4006381333931");
  EXPECT_FALSE(ergebnis);
  ASSERT_EQ(boxen.shown().size(), 1u);
  EXPECT_EQ(boxen.shown()[0].text, "EAN nicht gefunden");
  EXPECT_EQ(boxen.shown()[0].title, "Fehler");
  EXPECT_TRUE(fenster.field().hasFocus());
}

// An ordinary exception from the look-up ends as "not found", and the 8-digit entry stays in the
// box.
TEST_F(ArtikelNr, FailedLookUpCountsAsNotFound) {
  fenster.field().setText(QStringLiteral("40063813"));
  ArtikelNrErmitteln(fenster.field(),
                     [](const QString&) -> QString { throw std::runtime_error("Verbindung verloren"); });
  EXPECT_EQ(fenster.field().text(), u"40063813");
  ASSERT_EQ(boxen.shown().size(), 1u);
  EXPECT_EQ(boxen.shown()[0].text, "EAN nicht gefunden");
}

// Unlike the runtime_error above, ProgramEnded passes through ArtikelNrErmitteln, so a program end
// raised during a look-up still ends the program.
TEST_F(ArtikelNr, ProgramEndIsNotSwallowed) {
  fenster.field().setText(QStringLiteral("40063813"));
  EXPECT_THROW(ArtikelNrErmitteln(fenster.field(),
                                  [](const QString&) -> QString { throw kesto::services::ProgramEnded(0); }),
               kesto::services::ProgramEnded);
}

// A 7-, 9- and 14-digit entry each show one message with the focus kept, and none asks the
// look-up.
TEST_F(ArtikelNr, OtherLengthsAreRefused) {
  for (const char* eingabe : {"1234567", "123456789", "12345678901234"}) {
    EXPECT_EQ(ermittle(eingabe), QString::fromUtf8(eingabe));
    EXPECT_FALSE(ergebnis) << eingabe;
    EXPECT_TRUE(fenster.field().hasFocus()) << eingabe;
  }
  ASSERT_EQ(boxen.shown().size(), 3u);
  EXPECT_EQ(boxen.shown()[0].text, "Art.-Nr/EAN kann nur 6,8 oder 13-stellig sein");
  EXPECT_EQ(boxen.shown()[0].title, "Fehler");
  EXPECT_TRUE(gefragt.isEmpty());
}

// Called without a look-up, ArtikelNrErmitteln uses the one installed by setEanSuche and throws
// std::logic_error when none is installed. The last line removes it again, so later tests start
// without one.
TEST_F(ArtikelNr, UsesTheInstalledLookUp) {
  fenster.field().setText(QStringLiteral("40063813"));
  setEanSuche(nullptr);
  EXPECT_THROW(ArtikelNrErmitteln(fenster.field()), std::logic_error);
  antwort = QStringLiteral("815");
  setEanSuche(suche());
  ArtikelNrErmitteln(fenster.field());
  EXPECT_EQ(fenster.field().text(), u"815");
  setEanSuche(nullptr);
}

}  // namespace
