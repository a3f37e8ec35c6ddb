/*
 * Tests the colour chooser Farbe and the font definition editor FrmSchriftdef. FarbeTest builds
 * one chooser whose slot text comes from the fixture's slot field, so a test can change the slot
 * between calls; the chooser's own colour is stored in the registry per slot number and role.
 * SchriftdefTest logs in against the demo server and loads the main window before each test. It
 * then drives the editor's slot list, navigation, saving and "1 Mal", and checks the server
 * parameters under PLAKAT, the program's font table and the preview. A last test checks that a
 * sign's environment keeps a snapshot of the font table.
 */
#include "WindowFixture.h"

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Farbe.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/FrmSchriftdef.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/Schildumfeld.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/base/Startglobale.h>
#include <vovida/text/TextKonvertierung.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <registry/Settings.h>

#include <memory>
#include <optional>

namespace vovida::test {
namespace {

// The colour chooser on its own, its slot field a plain text.
class FarbeTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The slot lambda captures this, so assigning slot later changes the key the chooser uses.
    eigen = std::make_unique<Farbe>(QStringLiteral("PinselFarbe"), [this] { return slot; });
  }
  void TearDown() override {
    eigen.reset();
    // Removes the dialog hook a test set so it cannot reach later tests.
    setFarbdialog(nullptr);
    WindowTest::TearDown();
  }
  QString slot = QStringLiteral("012");
  std::unique_ptr<Farbe> eigen;
  Farbe& farbe() { return *eigen; }
  // Returns "-" when no own colour is stored for this slot and role.
  std::string eigene() { return kesto::registry::GetSetting("Vovida", "Farben", "12_PinselFarbe", "-"); }
};

TEST_F(FarbeTest, NewControlIsBlack) {
  EXPECT_EQ(farbe().farbe(), 0u);
  EXPECT_FALSE(farbe().S->State());
  EXPECT_TRUE(farbe().Transparenz());
  EXPECT_EQ(farbe().Name(), QStringLiteral("PinselFarbe"));
}

TEST_F(FarbeTest, FixedColoursPressTheirButton) {
  // The test counts a pressed button as State() false; each fixed value must press its button and
  // read back unchanged.
  const std::pair<std::uint32_t, Taste * Farbe::*> faelle[] = {{255, &Farbe::R},      {65280, &Farbe::G},
                                                               {16711680, &Farbe::B}, {0, &Farbe::S},
                                                               {16777215, &Farbe::W}, {16711935, &Farbe::N}};
  farbe().setTransparenz(false);  // N is pressed all the same
  for (const auto& [wert, taste] : faelle) {
    farbe().setFarbe(wert);
    EXPECT_FALSE((farbe().*taste)->State()) << wert;
    EXPECT_EQ(farbe().farbe(), wert);
  }
}

TEST_F(FarbeTest, UnknownColourKeepsThePreviousButton) {
  farbe().setFarbe(255);
  // 1234 is neither a fixed colour nor the stored own colour, so 255 stays.
  farbe().setFarbe(1234);
  EXPECT_EQ(farbe().farbe(), 255u);
}

TEST_F(FarbeTest, OwnColourIsKeptPerSlotAndRole) {
  // The slot text 012 gives 12 in the key: the slot is read as a number.
  EXPECT_EQ(farbe().Schluessel(), QStringLiteral("12_PinselFarbe"));
  // Unset, the own colour reads light grey.
  farbe().setFarbe(12632256);
  EXPECT_FALSE(farbe().A->State());
  kesto::registry::SaveSetting("Vovida", "Farben", "12_PinselFarbe", "4242");
  farbe().setFarbe(255);
  // 4242 now equals the stored own colour, so A is pressed and 4242 read back.
  farbe().setFarbe(4242);
  EXPECT_FALSE(farbe().A->State());
  EXPECT_EQ(farbe().farbe(), 4242u);
  // A stored text or slot that is no number gives no colour and presses nothing.
  slot = QStringLiteral("abc");
  // Slot abc is no number, so the chooser reads 0.
  EXPECT_EQ(farbe().farbe(), 0u);
}

TEST_F(FarbeTest, DialogColourIsStoredAndCancelStoresNothing) {
  std::optional<std::uint32_t> antwort = 777u;
  std::uint32_t angeboten = 0;
  // The hook receives the start colour offered and returns the choice, or nullopt for cancel.
  setFarbdialog([&](std::uint32_t anfang) {
    angeboten = anfang;
    return antwort;
  });
  farbe().setFarbe(255);
  farbe().A->click();
  EXPECT_EQ(eigene(), "777");
  // With nothing stored the dialog is offered the light grey default; the next offer below is the
  // stored 777.
  EXPECT_EQ(angeboten, 12632256u);
  EXPECT_EQ(farbe().farbe(), 777u);

  farbe().setFarbe(65280);
  antwort.reset();
  // Cancelling keeps the stored 777 and the previous fixed colour 65280.
  farbe().A_MouseDown(1, 0, 0, 0);
  EXPECT_EQ(angeboten, 777u);
  EXPECT_EQ(eigene(), "777");
  EXPECT_EQ(farbe().farbe(), 65280u);

  slot = QStringLiteral("x");
  antwort = 5u;
  // With slot x the press throws and nothing new is stored.
  EXPECT_ANY_THROW(farbe().A_MouseDown(1, 0, 0, 0));
  EXPECT_EQ(eigene(), "777");
}

TEST_F(FarbeTest, PropertiesRoundTrip) {
  farbe().setFarbe(16711680);
  farbe().setTransparenz(false);
  farbe().setName(QStringLiteral("Farbe TextMarke"));
  Farbe zweite(QStringLiteral("Farbe"), [] { return QStringLiteral("3"); });
  // Colour, transparency and name text carry over into a chooser with another slot and name.
  zweite.ReadProperties(farbe().WriteProperties());
  EXPECT_EQ(zweite.farbe(), 16711680u);
  EXPECT_FALSE(zweite.Transparenz());
  EXPECT_EQ(zweite.UCName->text(), QStringLiteral("Farbe TextMarke"));
}

TEST(KennungAusFarbe, LettersOfTheFixedColours) {
  const std::pair<std::uint32_t, const char*> faelle[] = {{0, "S"},        {255, "R"},      {65280, "G"},
                                                          {16711680, "B"}, {16711935, "N"}, {16777215, "W"},
                                                          {12632256, "A"}, {1, "A"}};
  // 1 is no fixed colour and maps to A, like the light grey.
  for (const auto& [wert, kennung] : faelle)
    EXPECT_EQ(FrmSchriftdef::KennungAusFarbe(wert), QString::fromLatin1(kennung));
}

// The editor against the demo server after a login.
class SchriftdefTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    startServer();
    scriptLogin(QStringLiteral("DEMO"), QStringLiteral("demo"));
    fensterliste().holen<FMStart>().Form_Load();
  }
  FrmSchriftdef& editor() { return fensterliste().holen<FrmSchriftdef>(); }
  // The first slot of the kind in the offered range.
  int slotDerArt(const char* art) {
    // Slots 3 to 67 are the offered range, 65 items; column 0 of the font table holds the kind
    // letter.
    for (int n = 3; n <= 67; ++n)
      if (Schriftdefinitionen()(n, 0) == QLatin1String(art)) return n;
    ADD_FAILURE() << art;
    return 3;
  }
  // Zero-padded to three digits: 12 gives FONT012, 3 gives FONT003.
  static QString schluessel(int n) { return QStringLiteral("FONT%1").arg(n, 3, 10, QLatin1Char('0')); }
  QString serverWert(const QString& key) { return ParameterText(QStringLiteral("PLAKAT"), key); }
};

TEST_F(SchriftdefTest, LoadListsTheOfferedSlotsAndShowsTheFirst) {
  FrmSchriftdef& f = editor();
  EXPECT_EQ(f.Beschreibung->count(), 65);
  EXPECT_TRUE(f.Beschreibung->itemText(0).startsWith(QStringLiteral("FONT003: E ")));
  // P2 shows 3 here, 012 after a pick from the list and 13 after navigation: the text follows how
  // the slot was reached.
  EXPECT_EQ(f.P2->currentText(), QStringLiteral("3"));
  EXPECT_EQ(f.SchriftGroesze->text(), Schriftdefinitionen()(3, 1));
  EXPECT_EQ(f.RegisterSchrift->Tab(), 1);
  EXPECT_FALSE(f.FrameB->isVisibleTo(&f));
  EXPECT_EQ(f.Vorschau.PageCount(), 1);
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(SchriftdefTest, SlotTwelveFromTheListIsDrawnOnA3) {
  FrmSchriftdef& f = editor();
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTPLA3N", "A3-Drucker");
  // List index 9 is slot 12, as the list starts at slot 3.
  f.Beschreibung->setCurrentIndex(12 - 3);
  f.Beschreibung_Click();
  EXPECT_EQ(f.P2->currentText(), QStringLiteral("012"));
  EXPECT_EQ(f.Vorschau.PaperSize(), 8);
  // Slot 12 takes its printer from the registry setting PRTPLA3N, slot 13 from the server
  // parameter PRTPLA4N.
  EXPECT_EQ(f.Vorschau.PrinterName(), "A3-Drucker");
  f.NavAUF_Click(Navschritt::Weiter);
  EXPECT_EQ(f.P2->currentText(), QStringLiteral("13"));
  EXPECT_EQ(f.Vorschau.PaperSize(), 9);
  EXPECT_EQ(f.Vorschau.PrinterName(), serverWert(QStringLiteral("PRTPLA4N")).toStdString());
}

TEST_F(SchriftdefTest, NavigationStaysInTheOfferedRange) {
  FrmSchriftdef& f = editor();
  // Back from the first slot and forward from the last keep the slot: navigation stays in 3..67.
  f.NavAB_Click(Navschritt::Zurueck);
  EXPECT_EQ(f.P2->currentText(), QStringLiteral("3"));
  f.NavAUF_Click(Navschritt::Letzter);
  EXPECT_EQ(f.P2->currentText(), QStringLiteral("67"));
  f.NavAUF_Click(Navschritt::Weiter);
  EXPECT_EQ(f.P2->currentText(), QStringLiteral("67"));
  f.NavAB_Click(Navschritt::Erster);
  EXPECT_EQ(f.P2->currentText(), QStringLiteral("3"));
  // A slot text that names no slot is left alone.
  f.P2->setEditText(QStringLiteral("99"));
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(SchriftdefTest, TextBoxSlotIsSavedWithNinePiecesAndReadBack) {
  FrmSchriftdef& f = editor();
  const int n = slotDerArt("B");
  f.P2->setEditText(QString::number(n));
  EXPECT_EQ(f.RegisterSchrift->Tab(), 2);
  EXPECT_EQ(f.Kontur->text(), QStringLiteral("Rahmen"));
  f.SchriftGroesze->setText(QStringLiteral("41"));
  f.ZeilenAbstand->setText(QStringLiteral("12"));
  f.SchriftFarbe->setFarbe(255);
  f.StiftFarbe->setFarbe(16711680);
  f.PinselFarbe->setFarbe(16711935);
  f.Kontur->setChecked(true);
  f.Speichern_Click();
  // Fields are @-terminated; colours are saved as their letters (255 as R) and the outline as J,
  // while the table keeps the number and True.
  EXPECT_EQ(serverWert(schluessel(n)), QStringLiteral("41@R@J@12@0@0@B@N@"));
  EXPECT_EQ(Schriftdefinitionen()(n, 3), QStringLiteral("True"));
  EXPECT_EQ(Schriftdefinitionen()(n, 7), QStringLiteral("16711680"));
  // Read again from the server, the table holds the same.
  SchriftenLaden(true);
  EXPECT_EQ(Schriftdefinitionen()(n, 1), QStringLiteral("41"));
  EXPECT_EQ(Schriftdefinitionen()(n, 2), QStringLiteral("255"));
  EXPECT_EQ(Schriftdefinitionen()(n, 3), QStringLiteral("True"));
  EXPECT_TRUE(boxTexts().empty());
  // The main preview's countdown was restarted.
  EXPECT_TRUE(fensterliste().holen<FMStart>().BildAufbauen.Enabled());
}

TEST_F(SchriftdefTest, SingleTextOutlineIsAlwaysSavedOff) {
  FrmSchriftdef& f = editor();
  const int n = slotDerArt("E");
  f.P2->setEditText(QString::number(n));
  f.Kontur->setChecked(true);
  f.SchattenFarbe->setFarbe(65280);
  const QString vorher = serverWert(schluessel(n));
  // Changes only the program's table: outline forced to False, shadow colour taken, nothing sent.
  f.EinMal_Click();
  EXPECT_EQ(Schriftdefinitionen()(n, 3), QStringLiteral("False"));
  EXPECT_EQ(Schriftdefinitionen()(n, 7), QStringLiteral("65280"));
  EXPECT_EQ(serverWert(schluessel(n)), vorher);  // "1 Mal" sends nothing
  f.Kontur->setChecked(true);
  f.Speichern_Click();
  // Even with outline checked this kind saves N in field 3; field 7 carries the shadow colour as
  // G.
  EXPECT_EQ(TeilString(serverWert(schluessel(n)), QStringLiteral("@"), 3), QStringLiteral("N"));
  EXPECT_EQ(TeilString(serverWert(schluessel(n)), QStringLiteral("@"), 7), QStringLiteral("G"));
  // Reloading the slot shows the outline unchecked.
  f.SchriftLaden();
  EXPECT_FALSE(f.Kontur->isChecked());
}

TEST_F(SchriftdefTest, PriceSlotSavesItsExtras) {
  FrmSchriftdef& f = editor();
  const int n = slotDerArt("P");
  f.P2->setEditText(QString::number(n));
  EXPECT_EQ(f.RegisterSchrift->Tab(), 3);
  EXPECT_FALSE(f.FramePreisZusatz->isVisibleTo(&f));
  // The price extras frame appears only on tab 4, which hides FrameA.
  f.RegisterSchrift->setTab(4);
  EXPECT_TRUE(f.FramePreisZusatz->isVisibleTo(&f));
  EXPECT_FALSE(f.FrameA->isVisibleTo(&f));
  EXPECT_EQ(f.Vorschau.PageCount(), 1);
  f.Kommastellen->setText(QStringLiteral("81"));
  f.NwWaehrungskzHoehe->setText(QStringLiteral("2"));
  f.Speichern_Click();
  // Extras go to a second @-separated parameter, the slot key plus _PZ; the whole string is also
  // copied into column 10 of the table.
  const QString zusatz = serverWert(schluessel(n) + QStringLiteral("_PZ"));
  EXPECT_EQ(TeilString(zusatz, QStringLiteral("@"), 1), QStringLiteral("81"));
  EXPECT_EQ(TeilString(zusatz, QStringLiteral("@"), 10), QStringLiteral("2"));
  EXPECT_EQ(Schriftdefinitionen()(n, 10), zusatz);
}

TEST_F(SchriftdefTest, MissingExtrasParameterIsReportedAndTheMainOneWritten) {
  FrmSchriftdef& f = editor();
  const int n = slotDerArt("E");
  f.P2->setEditText(QString::number(n));
  // Marking the E slot as a price slot makes saving need a _PZ parameter the server lacks: one box
  // naming _PZ, and the main parameter is still written.
  Schriftdefinitionen().setzen(n, 0, QStringLiteral("P"));  // no "_PZ" on the server
  f.SchriftGroesze->setText(QStringLiteral("33"));
  f.Speichern_Click();
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_NE(boxTexts()[0].find("_PZ"), std::string::npos);
  EXPECT_EQ(TeilString(serverWert(schluessel(n)), QStringLiteral("@"), 1), QStringLiteral("33"));
}

TEST_F(SchriftdefTest, ZoomFollowsTheList) {
  FrmSchriftdef& f = editor();
  // The zoom text is read on click: 150% gives Zoom 150; the whole-page entry sets a zoom mode and
  // selects item 0.
  f.cmbZoom->setEditText(QStringLiteral("150%"));
  f.cmbZoom_Click();
  EXPECT_EQ(f.Vorschau.Zoom(), 150);
  EXPECT_EQ(f.cmbZoom->currentText(), QStringLiteral("150%"));
  f.cmbZoom->setEditText(QStringLiteral("Ganze Seite"));
  f.cmbZoom_Click();
  EXPECT_EQ(f.Vorschau.ZoomMode(), 3);
  EXPECT_EQ(f.cmbZoom->currentIndex(), 0);
}

// A sign's record keeps the font table it was made with: an edit of the program's table
// afterwards (the font editor, a reload) changes no record made before it.
TEST(SchriftdefinitionenStand, ARecordKeepsTheTableItWasMadeWith) {
  // The table is global, so it is cleared at the start and end and no other test sees these
  // values.
  Schriftdefinitionen().leeren();
  Schriftdefinitionen().setzen(5, 1, QStringLiteral("12"));
  Schriftdefinitionen().setzen(5, 2, QStringLiteral("16711680"));
  Schildumfeld umfeld;
  // Takes a snapshot: later setzen calls show only in a new snapshot, never in this record.
  umfeld.schrifttabelle = SchriftdefinitionenStand();
  Schriftdefinitionen().setzen(5, 1, QStringLiteral("30"));
  Schriftdefinitionen().setzen(5, 2, QStringLiteral("kein"));
  EXPECT_EQ(*umfeld.schrift(5).groesse, 12);
  // Stays valid because the record still holds 16711680, not the later "kein".
  EXPECT_TRUE(umfeld.schrift(5).schriftFarbe.gueltig());
  EXPECT_EQ(*SchriftdefinitionenStand()->schrift(5).groesse, 30);
  Schriftdefinitionen().leeren();
}

}  // namespace
}  // namespace vovida::test
