/*
 * Drives the sign-size window of the tile editor through its menu and checks what it loads,
 * refuses, warns about and stores. Each test calls oeffnen, which queues a step for the modal
 * window and then triggers the menu item, so every check on the window's boxes runs inside that
 * step while the window is open, and checks on stored values run after it returns. Stored values
 * are read back through setParameter from the PLAKAT parameter section: FSCHILD-BH holds four
 * sizes joined with @, FSCHILD-B1 and FSCHILD-B2 the column widths each followed by @, and
 * FSCHILD-B3 the spacing.
 */
#include "TileEditorFixture.h"

#include "TileLayoutFixture.h"
#include <vovida/tiles/frmFliesenSchildDimensionen.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace vovida::test {
namespace {

// Adds helpers for opening the window and filling its boxes to the shared tile editor fixture.
class FliesenDimensionenTest : public TileEditorTest {
 protected:
  // Opens the window from the editor's menu and runs schritt on it while it is shown.
  void oeffnen(const std::function<void(frmFlliesenSchildDimensionen&)>& schritt) {
    // The step must be queued before the trigger so it is waiting when the window comes up;
    // showing the window first lets the typed keys reach its boxes.
    modalScript.push_back([schritt](QWidget& fenster) {
      auto& d = dynamic_cast<frmFlliesenSchildDimensionen&>(fenster);
      d.show();
      schritt(d);
      d.hide();
    });
    editor().mBearbeiten->trigger();
    // As an ASSERT inside a helper, a failure here returns only from oeffnen, not from the calling
    // test.
    ASSERT_EQ(modalShown.back(), frmFlliesenSchildDimensionen::kName);
  }
  // Reads back the stored PLAKAT parameter text for the given key.
  static QString setParameter(const char* schluessel) {
    return ParameterText(QStringLiteral("PLAKAT"), QString::fromLatin1(schluessel));
  }
  // Selecting everything first makes the typed text replace the box's content instead of adding to
  // it; no Enter is sent, so callers that need the box's check press it themselves.
  static void setzen(QLineEdit& box, const QString& text) {
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, text);
  }
  // Fills the spacing, the four main-article widths and the seven sub-article widths, in that
  // order.
  static void spalten(frmFlliesenSchildDimensionen& d, const char* abstand, std::array<const char*, 4> hf,
                      std::array<const char*, 7> zf) {
    setzen(*d.Abstand, QString::fromLatin1(abstand));
    for (std::size_t i = 0; i < hf.size(); ++i) setzen(*d.HF[i], QString::fromLatin1(hf[i]));
    for (std::size_t i = 0; i < zf.size(); ++i) setzen(*d.ZF[i], QString::fromLatin1(zf[i]));
  }
};

// Checks the values shown on opening: the stored percentages and the millimetre boxes worked out
// from the large sign's width of 170.
TEST_F(FliesenDimensionenTest, LoadShowsMillimetresOfTheSignWidth) {
  oeffnen([](frmFlliesenSchildDimensionen& d) {
    EXPECT_EQ(d.BGrosz->text(), QStringLiteral("170"));
    EXPECT_EQ(d.HKlein->text(), QStringLiteral("120"));
    EXPECT_EQ(d.HF[1]->text(), QStringLiteral("30"));
    // 30 % of 170 mm, as the layout prints the column.
    EXPECT_EQ(d.HGA[1]->text(), QStringLiteral("51"));
    EXPECT_EQ(d.ZGA[1]->text(), QStringLiteral("44,2"));
    EXPECT_EQ(d.AbstandG->text(), QStringLiteral("1,7"));
    EXPECT_EQ(d.Hauptartikel->text(), QStringLiteral("Spaltenbreiten Hauptartikel = 100 %"));
    EXPECT_EQ(d.Zusatzartikel->text(), QStringLiteral("Spaltenbreiten Zusatzartikel = 98 %"));
  });
}

TEST_F(FliesenDimensionenTest, SaveWarnsOnSumsOtherThanHundredButSaves) {
  struct Fall {
    const char* hf4;
    const char* zf7;
    std::vector<std::string> warnungen;
  };
  const std::string haupt =
      "Achtung: Hauptartikelspalten füllen nicht die Ganze Seitenbreite\r\nSeitenbreite = 5 * Abstand + "
      "Felder";
  const std::string zusatz =
      "Achtung: Zusatzartikelspalten füllen nicht die Ganze Seitenbreite\r\nSeitenbreite = 6 * Abstand + "
      "Felder";
  // With spacing 2 the main sum is 5 * 2 + 20 + 20 + 25 + 25 = 100 and the sub sum 6 * 2 + 5 * 12
  // + 14 + 14 = 100, so the first case warns of nothing; 24 makes the main sum 99, and 26 with 15
  // make both sums 101, so both warnings follow in that order.
  const Fall faelle[] = {{"25", "14", {}}, {"24", "14", {haupt}}, {"26", "15", {haupt, zusatz}}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.hf4);
    // The count before each case lets the test pick out only the boxes that case showed.
    const std::size_t vorher = boxes->shown().size();
    oeffnen([&](frmFlliesenSchildDimensionen& d) {
      spalten(d, "2", {"20", "20", "25", fall.hf4}, {"12", "12", "12", "12", "12", "14", fall.zf7});
      click(d.Speichern);
    });
    const auto gezeigt = boxes->shown();
    ASSERT_EQ(gezeigt.size(), vorher + fall.warnungen.size());
    for (std::size_t i = 0; i < fall.warnungen.size(); ++i) {
      EXPECT_EQ(gezeigt[vorher + i].text, fall.warnungen[i]);
      EXPECT_EQ(gezeigt[vorher + i].title, "Warnung");
    }
    // The widths are stored even after a warning, each one followed by @.
    EXPECT_EQ(setParameter("FSCHILD-B1"), QStringLiteral("20@20@25@") + QString::fromLatin1(fall.hf4) + u'@');
    EXPECT_EQ(setParameter("FSCHILD-B2"),
              QStringLiteral("12@12@12@12@12@14@") + QString::fromLatin1(fall.zf7) + u'@');
    EXPECT_EQ(setParameter("FSCHILD-B3"), QStringLiteral("2"));
  }
}

// A box refuses what is no number or lies outside its range, naming itself and the range;
// the value it had comes back, and a save writes that value, never the refused one.
TEST_F(FliesenDimensionenTest, ABoxRefusesWhatItCannotTakeAndItsValueComesBack) {
  // The width list is read before the window opens so the save at the end can be compared with it.
  const QString b1 = setParameter("FSCHILD-B1");
  oeffnen([this](frmFlliesenSchildDimensionen& d) {
    const struct {
      QLineEdit* box;
      const char* eingabe;
      const char* meldung;
    } faelle[] = {
        {d.BGrosz, "abc",
         "Breite großes Schild: Keine gültige Zahl eingegeben!\r\nErlaubt sind Werte von 1 bis 999,99."},
        {d.BGrosz, "0", "Breite großes Schild zu klein eingegeben!\r\nErlaubt sind Werte von 1 bis 999,99."},
        {d.HKlein, "99999",
         "Höhe kleines Schild zu groß eingegeben!\r\nErlaubt sind Werte von 1 bis 999,99."},
        {d.Abstand, "x", "Abstand: Keine gültige Zahl eingegeben!\r\nErlaubt sind Werte von 0 bis 99,99."},
        {d.HF[2], "-",
         "Spalte 3 Hauptartikel: Keine gültige Zahl eingegeben!\r\nErlaubt sind Werte von 0 bis 99,99."},
    };
    for (const auto& fall : faelle) {
      SCOPED_TRACE(fall.eingabe);
      // The text before the refused entry is what the box must show again after the message.
      const QString vorher = fall.box->text();
      const std::size_t gezeigt = boxTexts().size();
      setzen(*fall.box, QString::fromUtf8(fall.eingabe));
      // Return makes the box check its text; exactly one message must follow.
      test::pressKey(*fall.box, Qt::Key_Return);
      ASSERT_EQ(boxTexts().size(), gezeigt + 1);
      EXPECT_EQ(boxTexts().back(), fall.meldung);
      EXPECT_EQ(fall.box->text(), vorher);
    }
    // A refused text left in a box without Return: the save must still write the last accepted
    // value, so FSCHILD-B1 stays as read at the start.
    setzen(*d.HF[2], QStringLiteral("-"));
    click(d.Speichern);
  });
  // Both size boxes were refused above, so the sizes stay as loaded.
  EXPECT_EQ(setParameter("FSCHILD-BH"), QStringLiteral("170@240@170@120"));
  EXPECT_EQ(setParameter("FSCHILD-B1"), b1);
}

TEST_F(FliesenDimensionenTest, CloseWritesNothingAndSavedValuesReachTheServer) {
  oeffnen([](frmFlliesenSchildDimensionen& d) {
    setzen(*d.BGrosz, QStringLiteral("180"));
    // ctPush1 closes the window without saving.
    click(d.ctPush1);
  });
  EXPECT_EQ(setParameter("FSCHILD-BH"), QStringLiteral("170@240@170@120"));
  oeffnen([](frmFlliesenSchildDimensionen& d) {
    setzen(*d.BGrosz, QStringLiteral("180"));
    setzen(*d.HKlein, QStringLiteral("110"));
    click(d.Speichern);
  });
  // BGrosz is the first and HKlein the fourth value of the list: 170@240@170@120 becomes
  // 180@240@170@110.
  EXPECT_EQ(setParameter("FSCHILD-BH"), QStringLiteral("180@240@170@110"));
  // The next opening reads them back from the server.
  oeffnen([](frmFlliesenSchildDimensionen& d) { EXPECT_EQ(d.BGrosz->text(), QStringLiteral("180")); });
}

TEST_F(FliesenDimensionenTest, SavedSizeReachesTheNextDrawing) {
  enter(*editor().ArtNr, QStringLiteral("200004"));  // a sign to draw
  // Waiting first lets the redraw for the new number pass, so the drawing checked below is the one
  // the save starts.
  advanceTime(std::chrono::milliseconds(1000));
  oeffnen([](frmFlliesenSchildDimensionen& d) {
    setzen(*d.BGrosz, QStringLiteral("150"));
    click(d.Speichern);
  });
  // The save restarts the countdown; the redraw reads the sizes from the server.
  advanceTime(std::chrono::milliseconds(500));
  ASSERT_FALSE(start().VSPrinter1.pages().empty());
  const auto& ops = start().VSPrinter1.pages()[0].ops;
  bool rahmen = false;
  // One of the polygons must end in 150 and 240: the saved width and the unchanged second value of
  // FSCHILD-BH.
  for (const auto* p : opsOf<kesto::activex::PolygonOp>(ops))
    rahmen = rahmen || inMm(*p) == Mm{7, 15, 150, 240};
  EXPECT_TRUE(rahmen);
}

}  // namespace
}  // namespace vovida::test
