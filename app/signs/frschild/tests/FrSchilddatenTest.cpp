// What the windows hand the layout: the record the editor and the main window fill, and
// the sheet the main window draws and prints from it.
#include "OutdoorSignFixture.h"

#include "UserInput.h"
#include "OutdoorSignPage.h"

#include <vovida/base/Kestoapi.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/base/Startglobale.h>
#include <vovida/warteschlange/Warteschlange.h>

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace vovida::test {
namespace {

using kesto::activex::DrawOp;
using kesto::activex::PictureOp;
using kesto::activex::TextBoxOp;
using kesto::test::opsOf;

// Fixture that adds access to the main window's printer, on which both the preview and Druck draw.
class FrSchilddaten_ : public OutdoorSignTest {
 protected:
  const kesto::activex::VSPrinter& vp() { return start().VSPrinter1; }
  // The drawing operations of page i. The page must already exist.
  std::span<const DrawOp> seite(int i) { return vp().pages()[i].ops; }
};

// Each control of the editor and each switch of the main window reaches the record.
TEST_F(FrSchilddaten_, TheRecordCarriesEachControlAndSwitch) {
  frmFrSchild& e = editor();
  Preisinfo& preise = fensterliste().holen<Preisinfo>();
  // Carries characters beyond ASCII, so the record must keep text unchanged.
  const QString text = QStringLiteral("Außenputz „weiß“ – 5 €, Maß");
  // One case per control: the name for the trace, the change to the control, and the check on the
  // freshly read record.
  struct Fall {
    const char* name;
    std::function<void()> setzen;
    std::function<bool(const FrSchilddaten&)> gilt;
  };
  // Falls back to a default sign when the record has none, so checks on an empty record are false
  // rather than out of range.
  const auto schild = [](const FrSchilddaten& d) {
    return d.schilder.empty() ? Schildtexte{} : d.schilder[0];
  };
  // The cases are never undone, so their effects add up. Each check must still be false when its
  // turn comes, which is why direction 2 is clicked before direction 1.
  const std::vector<Fall> faelle{
      {"ArtNr",
       [&] {
         e.setArtNrText(QStringLiteral("4711"));
         // Confirming stores the entry. From here on the record holds exactly this one sign.
         e.Uebernehmen_Click();
       },
       [&](auto& d) { return schild(d).artNr == u"4711"; }},
      {"Bez1", [&] { e.Bez1->setText(text); }, [&](auto& d) { return schild(d).bez1 == text; }},
      {"Bez2", [&] { e.Bez2->setText(text); }, [&](auto& d) { return schild(d).bez2 == text; }},
      {"Bez3", [&] { e.Bez3->setText(text); }, [&](auto& d) { return schild(d).bez3 == text; }},
      {"Grundpreis", [&] { e.Grundpreis->setText(text); },
       [&](auto& d) { return schild(d).grundpreis == text; }},
      {"PreisEUR", [&] { e.PreisEUR->setText(QStringLiteral("12,50")); },
       [&](auto& d) { return schild(d).preisEUR == u"12,50" && schild(d).preisATS == u"172,-"; }},
      {"Per", [&] { e.Per->setText(text); }, [&](auto& d) { return schild(d).per == text; }},
      {"Preis_Info", [&] { e.Preis_Info->setText(text); }, [&](auto& d) { return schild(d).info == text; }},
      {"B", [&] { e.B->setText(QStringLiteral("193")); }, [](auto& d) { return d.breite == mm(193); }},
      {"H", [&] { e.H->setText(QStringLiteral("88,5")); }, [](auto& d) { return d.hoehe == mm(88.5); }},
      {"ORichtung2", [&] { e.ORichtung[2]->click(); }, [&](auto& d) { return d.pfeil == e.BildBild[2]; }},
      {"ORichtung1", [&] { e.ORichtung[1]->click(); }, [&](auto& d) { return d.pfeil == e.BildBild[1]; }},
      {"start.Grundpreis", [&] { start().Grundpreis->setChecked(false); },
       [](auto& d) { return !d.umfeld.grundpreis; }},
      {"start.Raster", [&] { start().Raster->setChecked(true); }, [](auto& d) { return d.umfeld.raster; }},
      {"start.ZweiPreise", [&] { start().ZweiPreise->setChecked(false); },
       [](auto& d) { return !d.umfeld.waehrungen.zweiPreise; }},
      {"NeuerStil", [&] { startglobale().NeuerStil = false; }, [](auto& d) { return !d.umfeld.neuerStil; }},
      {"ETHW", [&] { preise.ETHW->setText(QStringLiteral("ATS")); },
       [](auto& d) { return d.umfeld.waehrungen.ETHW == u"ATS"; }},
  };
  // Each case reads the record again, before and after its change.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // A check that already holds would pass without the control doing anything, so the case stops
    // here.
    ASSERT_FALSE(f.gilt(FrSchilddatenLesen()));
    f.setzen();
    const FrSchilddaten d = FrSchilddatenLesen();
    EXPECT_TRUE(f.gilt(d));
    EXPECT_EQ(d.schilder.size(), 1u);
  }
  // A non-empty name keeps the next line from passing on two empty strings.
  EXPECT_FALSE(kestoapi().PersonalName.isEmpty());
  EXPECT_EQ(FrSchilddatenLesen().umfeld.personalName, kestoapi().PersonalName);
}

TEST_F(FrSchilddaten_, TheFieldsEntryDrawsFromTheBoxesTheOthersFromTheQueue) {
  // Entry 1 is stored and then typed over without confirming: the boxes, not the queue, give the
  // drawn text.
  storeEntry(QStringLiteral("1"), QStringLiteral("gespeichert 1"));
  editor().Bez1->setText(QStringLiteral("getippt"));
  draw();
  EXPECT_NE(textBoxStarting(seite(0), "getippt"), nullptr);
  EXPECT_EQ(textBoxStarting(seite(0), "gespeichert 1"), nullptr);

  // Entry 2 is now the one the boxes belong to.
  storeEntry(QStringLiteral("2"), QStringLiteral("gespeichert 2"));
  // Typed over the number, not confirmed: the fields are still entry 2's.
  editor().setArtNrText(QStringLiteral("1"));
  editor().Bez1->setText(QStringLiteral("getippt"));
  const FrSchilddaten d = FrSchilddatenLesen();
  ASSERT_EQ(d.schilder.size(), 2u);
  EXPECT_EQ(d.schilder[0].bez1, QStringLiteral("gespeichert 1"));
  EXPECT_EQ(d.schilder[1].bez1, QStringLiteral("getippt"));
  // The box shows 1, but the unconfirmed number does not move the fields to entry 1.
  EXPECT_EQ(d.schilder[1].artNr, QStringLiteral("2"));
  draw();
  EXPECT_NE(textBoxStarting(seite(0), "gespeichert 1"), nullptr);
  EXPECT_NE(textBoxStarting(seite(0), "getippt"), nullptr);
  EXPECT_EQ(textBoxStarting(seite(0), "gespeichert 2"), nullptr);
}

// The editor as it opens shows its placeholders, and the preview, like Druck, is empty.
TEST_F(FrSchilddaten_, TheEmptyEditorPreviewsNoSign) {
  // A freshly loaded editor holds only its placeholders.
  fensterliste().entladen<frmFrSchild>();
  draw();
  EXPECT_EQ(editor().Bez1->text(), QStringLiteral("Bezeichnung 1"));
  EXPECT_TRUE(FrSchilddatenLesen().schilder.empty());
  // Every page is checked, not only the first.
  for (const kesto::activex::Page& p : vp().pages()) EXPECT_TRUE(p.ops.empty());
}

TEST_F(FrSchilddaten_, StoredPricesAreShownInBothCurrencies) {
  struct Fall {
    const char* haupt;
    const char* faktor;
    const char* gespeichert;
    const char* ats;
    const char* eur;
  };
  // For example, ATS with factor 8 turns 100 into 100 / 8 = 12,50 euro. EUR with factor 13,7603
  // turns 12,50 into 172.004, shown whole as "172,-". An empty price gives 0 in both currencies.
  const Fall faelle[] = {
      {"ATS", "8", "100", "100,-", "12,50"},
      {"EUR", "13,7603", "12,50", "172,-", "12,50"},
      {"EUR", "13,7603", "", "0,-", "0,-"},
      {"EUR", "0", "12,50", "", "12,50"},  // no factor to convert with
  };
  // Two queued entries. The record's second sign is entry 2, whose price each case rewrites.
  for (const char* nr : {"1", "2"})
    WarteschlangeSchreiben(QString::fromUtf8(nr), kBezeichnung1, QStringLiteral("x"));
  editor().ArtNr->addItem(QStringLiteral("1"));
  editor().ArtNr->addItem(QStringLiteral("2"));
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.haupt) + " " + f.gespeichert);
    fensterliste().holen<Preisinfo>().WWSHW->setText(QString::fromUtf8(f.haupt));
    fensterliste().holen<Preisinfo>().Faktor->setText(QString::fromUtf8(f.faktor));
    WarteschlangeSchreiben(QStringLiteral("2"), kPreis, QString::fromUtf8(f.gespeichert));
    // at() fails the case if the record has fewer than two signs.
    const Schildtexte d = FrSchilddatenLesen().schilder.at(1);
    EXPECT_EQ(d.preisATS.toStdString(), f.ats);
    EXPECT_EQ(d.preisEUR.toStdString(), f.eur);
    EXPECT_EQ(d.artNr, QStringLiteral("2"));
  }
}

// The direction is the program's, not the entry's: the one chosen last goes on every sign.
TEST_F(FrSchilddaten_, UpChosenLastShowsOnEverySignWhateverEachStored) {
  startglobale().NeuerStil = true;
  frmFrSchild& e = editor();
  e.show();
  // The direction clicked before storing each entry; entries 1 to 3 store 2, 0 and 2.
  const int gespeichert[] = {2, 0, 2};
  for (int i = 0; i < 3; ++i) {
    QTest::mouseClick(e.ORichtung[gespeichert[i]], Qt::LeftButton);
    storeEntry(QString::number(i + 1), QStringLiteral("A"));
  }
  e.setArtNrText(QStringLiteral("1"));
  e.lesen();  // loads direction 2
  QTest::mouseClick(e.ORichtung[1], Qt::LeftButton);
  EXPECT_EQ(FrSchilddatenLesen().pfeil, e.BildBild[1]);
  draw();
  const auto bilder = opsOf<PictureOp>(seite(0));
  // One picture per sign on the page.
  ASSERT_EQ(bilder.size(), 3u);
  for (const PictureOp* b : bilder) EXPECT_EQ(b->image, e.BildBild[1]);
}

// A height the sheet cannot hold never reaches the layout: the sheet keeps the height
// taken before, and drawing has nothing to report.
TEST_F(FrSchilddaten_, ABadHeightInTheBoxIsNeverDrawn) {
  // Choosing this kind makes Aktualisieren_Click draw it.
  start().SchildartWaehlen(QStringLiteral("FRSCHILD"));
  // A text that is no number, and a number the sheet refuses.
  for (const char* h : {"x", "0,4"}) {
    SCOPED_TRACE(h);
    editor().H->setText(QString::fromUtf8(h));
    EXPECT_EQ(FrSchilddatenLesen().hoehe, mmAusText(u"62"));
    // The number of message boxes shown so far. An unchanged count means nothing was reported.
    const std::size_t vorher = boxes->shown().size();
    // Turned on first, so that finding it off afterwards shows the refresh went through.
    start().BildAufbauen.setEnabled(true);
    start().Aktualisieren_Click();
    EXPECT_EQ(boxes->shown().size(), vorher);
    EXPECT_FALSE(start().BildAufbauen.Enabled());
    EXPECT_GE(vp().PageCount(), 1);
  }
}

// What tells two sheets apart: their drawing, texts and pictures.
bool gleichesBlatt(const kesto::activex::Page& a, const kesto::activex::Page& b) {
  // Sheets are compared by operation count and by the images and texts in order; positions are not
  // compared.
  if (a.ops.size() != b.ops.size()) return false;
  const auto bilderA = opsOf<PictureOp>(a.ops), bilderB = opsOf<PictureOp>(b.ops);
  const auto texteA = opsOf<TextBoxOp>(a.ops), texteB = opsOf<TextBoxOp>(b.ops);
  return std::equal(bilderA.begin(), bilderA.end(), bilderB.begin(), bilderB.end(),
                    [](const PictureOp* x, const PictureOp* y) { return x->image == y->image; }) &&
         std::equal(texteA.begin(), texteA.end(), texteB.begin(), texteB.end(),
                    [](const TextBoxOp* x, const TextBoxOp* y) { return x->text == y->text; });
}

// A switch of the sheet clicked just before Druck is on the page that is sent, though the
// countdown has not redrawn the preview yet.
TEST_F(FrSchilddaten_, DruckSendsTheSheetOfTheSwitchJustClicked) {
  fensterliste().holen<Preisinfo>().ETHW->setText(QStringLiteral("EUR"));
  frmFrSchild& e = editor();
  e.show();
  start().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&start()));
  e.setArtNrText(QStringLiteral("100008"));
  e.Read_Click();
  struct Fall {
    const char* name;
    bool neuerStil;  // the arrow belongs to the new style, the second price to the old
    std::function<QWidget*()> schalter;
  };
  // Each switch paired with the style under which it appears on the sheet.
  const std::vector<Fall> faelle{{"Pfeilrichtung", true, [&] { return e.ORichtung[2]; }},
                                 {"ZweiPreise", false, [&] { return start().ZweiPreise; }},
                                 {"Grundpreis", true, [&] { return start().Grundpreis; }},
                                 {"Raster", true, [&] { return start().Raster; }}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    startglobale().NeuerStil = f.neuerStil;
    start().Aktualisieren_Click();
    // The preview as it stood before the click.
    const kesto::activex::Page vorher = vp().pages().back();
    QWidget* schalter = f.schalter();
    activate(*schalter->window());
    // Clicks 6 pixels from the left edge, vertically centred.
    click(*schalter, QPoint(6, schalter->height() / 2));
    // Cleared so that only the page sent by Druck is counted.
    printer->printed.clear();
    click(*start().Drucken);
    ASSERT_EQ(printer->printed.size(), 1u);
    // Different from the old preview: the click reached the printed page.
    EXPECT_FALSE(gleichesBlatt(printer->printed[0], vorher));
    draw();
    // Redrawing the preview yields the very page that was printed.
    EXPECT_TRUE(gleichesBlatt(printer->printed[0], vp().pages().back()));
  }
}

}  // namespace
}  // namespace vovida::test
