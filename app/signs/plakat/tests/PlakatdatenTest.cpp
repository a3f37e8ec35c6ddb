// What the poster record takes from the windows: each control of the poster editor and each
// switch of the main window, the signs of the editor's list, and a closed editor.
#include "PosterFixture.h"

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/plakat/PlakatEditor.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/base/Startglobale.h>
#include <vovida/warteschlange/Warteschlange.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <activex/PushToggle.h>

#include <functional>

namespace vovida::test {
namespace {

// Poster-record tests: each one starts logged in with the start kind "A4N" and has a helper for
// solid-colour test pictures.
class Plakatdatenlesen : public PosterTest {
 protected:
  void SetUp() override {
    PosterTest::SetUp();
    setUpPosters("A4N");
  }
  // An 8×6 picture filled with one colour. QImage compares by pixels, so two calls with the same
  // colour are equal, which lets the cases compare pictures by value.
  static QImage bild(Qt::GlobalColor farbe) {
    QImage b(8, 6, QImage::Format_RGB32);
    b.fill(farbe);
    return b;
  }
};

// Each case runs on a fresh login: its check must fail first, then its setting is applied and the
// check must hold. A control that had no effect, or a default that already matched, fails the
// case.
TEST_F(Plakatdatenlesen, EachControlAndSwitchIsCarriedIntoTheRecord) {
  // Umlauts, typographic quotes, a dash and the euro sign check that texts reach the record
  // unchanged.
  const QString text = QStringLiteral("Größe „Öl“ – 5 €");
  struct Fall {
    const char* was;
    std::function<void(frmPlakat&, FMStart&)> setzen;
    std::function<bool(const Plakatdaten&)> gilt;
  };
  const Fall faelle[] = {
      {"right aligned",
       [](frmPlakat& e, FMStart&) {
         // Both toggles on give alignment 7 (next case); left on and right off give 8.
         e.B_LB->setState(true);
         e.B_RB->setState(false);
       },
       [](const Plakatdaten& d) { return d.ausrichtung == 8; }},
      {"centred",
       [](frmPlakat& e, FMStart&) {
         e.B_LB->setState(true);
         e.B_RB->setState(true);
       },
       [](const Plakatdaten& d) { return d.ausrichtung == 7; }},
      {"picture", [](frmPlakat& e, FMStart&) { e.Image1Bild = bild(Qt::red); },
       [](const Plakatdaten& d) { return d.bild == bild(Qt::red); }},
      {"left mm", [](frmPlakat& e, FMStart&) { e.HPos->setValue(50); },
       [](const Plakatdaten& d) { return d.bildLinks == mm(50); }},
      {"top mm", [](frmPlakat& e, FMStart&) { e.Vpos->setValue(60); },
       [](const Plakatdaten& d) { return d.bildOben == mm(60); }},
      {"width %", [](frmPlakat& e, FMStart&) { e.HZoom->setValue(150); },
       [](const Plakatdaten& d) { return d.bildBreite == 150; }},
      {"height %", [](frmPlakat& e, FMStart&) { e.VZoom->setValue(70); },
       [](const Plakatdaten& d) { return d.bildHoehe == 70; }},
      // Texts typed for an entry, not yet stored.
      {"text",
       [&](frmPlakat& e, FMStart&) {
         // Uebernehmen_Click lists entry "1" before Bez2 is typed. The sign therefore exists, and
         // the record must take the typed, unstored text.
         e.setArtNrText(QStringLiteral("1"));
         e.Uebernehmen_Click();
         e.Bez2->setText(text);
       },
       [&](const Plakatdaten& d) { return d.schilder.size() == 1 && d.schilder[0].bez2 == text; }},
      {"headline",
       [&](frmPlakat& e, FMStart&) {
         e.setArtNrText(QStringLiteral("1"));
         e.Uebernehmen_Click();
         e.Ueberschrift->setText(text);
       },
       [&](const Plakatdaten& d) { return d.schilder.size() == 1 && d.schilder[0].ueberschrift == text; }},
      // The main window opens with base price and two prices ticked.
      {"no base price", [](frmPlakat&, FMStart& s) { s.Grundpreis->setChecked(false); },
       [](const Plakatdaten& d) { return !d.umfeld.grundpreis; }},
      {"grid", [](frmPlakat&, FMStart& s) { s.Raster->setChecked(true); },
       [](const Plakatdaten& d) { return d.umfeld.raster; }},
      {"one price", [](frmPlakat&, FMStart& s) { s.ZweiPreise->setChecked(false); },
       [](const Plakatdaten& d) { return !d.umfeld.waehrungen.zweiPreise; }},
      {"old style", [](frmPlakat&, FMStart&) { startglobale().NeuerStil = false; },
       [](const Plakatdaten& d) { return !d.umfeld.neuerStil; }},
      {"kind", [](frmPlakat&, FMStart&) { startglobale().Plakatart = QStringLiteral("A3F"); },
       [](const Plakatdaten& d) { return d.plakatart == u"A3F"; }},
      {"header picture", [](frmPlakat&, FMStart& s) { s.SchildBild = bild(Qt::green); },
       [](const Plakatdaten& d) { return d.schildBild == bild(Qt::green); }},
      {"logo", [](frmPlakat&, FMStart& s) { s.SchildTamselBild = bild(Qt::blue); },
       [](const Plakatdaten& d) { return d.tamselBild == bild(Qt::blue); }},
      {"creator", [&](frmPlakat&, FMStart&) { kestoapi().PersonalName = text; },
       [&](const Plakatdaten& d) { return d.umfeld.personalName == text; }},
      {"factor",
       [](frmPlakat&, FMStart&) { fensterliste().holen<Preisinfo>().Faktor->setText(QStringLiteral("2,5")); },
       [](const Plakatdaten& d) { return d.umfeld.waehrungen.Faktor == u"2,5"; }},
      {"frame raise",
       [](frmPlakat&, FMStart&) {
         // The PLAKAT/PLAKAT-H parameter set to "20" must raise the bottom margin to 20 mm.
         ParameterSchreiben(QStringLiteral("PLAKAT"), QStringLiteral("PLAKAT-H"), QStringLiteral("20"));
       },
       [](const Plakatdaten& d) { return d.unterrand == mm(20); }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    // Logs in again, so settings left by the previous case do not decide this one.
    setUpPosters("A4N");
    // The before-check proves that the default differs from the value the case sets.
    EXPECT_FALSE(f.gilt(PlakatdatenLesen()));
    f.setzen(editor(), start());
    EXPECT_TRUE(f.gilt(PlakatdatenLesen()));
  }
}

TEST_F(Plakatdatenlesen, TheFirstSelectedHeadlineOptionGivesTheSlotAndNoneGivesSeven) {
  frmPlakat& e = editor();
  const auto knopf = [&](const char* name) { return e.findChild<QRadioButton*>(QString::fromLatin1(name)); };
  // With auto-exclusivity off, several options can be ticked at once; otherwise ticking one would
  // clear the rest and the first-wins rule could not be tested.
  for (const auto& [name, _] : kKopfslots) knopf(name)->setAutoExclusive(false);
  std::vector<std::pair<const char*, int>> faelle(std::begin(kKopfslots), std::end(kKopfslots));
  // The extra case ticks nothing and expects slot 7.
  faelle.emplace_back(nullptr, 7);
  for (std::size_t i = 0; i < faelle.size(); ++i) {
    const auto& [option, slot] = faelle[i];
    SCOPED_TRACE(option ? option : "none");
    // The option and every one after it selected: the first of them counts.
    for (std::size_t k = 0; k < std::size(kKopfslots); ++k)
      knopf(kKopfslots[k].first)->setChecked(option && k >= i);
    // For i = 2, RadioAktion, RadioRest and RadioWerbung are ticked; RadioAktion comes first, so
    // the slot must be 3.
    EXPECT_EQ(PlakatdatenLesen().ueberschriftSlot, slot);
  }
  // The slots themselves.
  const int erwartet[] = {7, 60, 3, 11, 15};
  // Pins the table, so a changed slot in kKopfslots shows here.
  for (std::size_t k = 0; k < std::size(kKopfslots); ++k) EXPECT_EQ(kKopfslots[k].second, erwartet[k]);
}

// One sign per listed entry: the one the fields hold as they stand, the others as stored;
// an editor without an entry has no sign.
TEST_F(Plakatdatenlesen, EachListedEntryIsASignAndTheFieldsOneShowsAsTyped) {
  frmPlakat& e = editor();
  e.Bez1->setText(QStringLiteral("Getippt"));
  // A typed description without a listed entry gives no sign.
  EXPECT_TRUE(PlakatdatenLesen().schilder.empty());
  for (const int gelistet : {1, 3}) {
    SCOPED_TRACE(gelistet);
    // Empties ArtNr, so each round counts only the entries it stores.
    e.ArtNr->clear();
    // With 3 entries the round stores 500, 501 and 502 as "Artikel 0" to "Artikel 2" with prices
    // "10,50" to "12,50".
    for (int i = 0; i < gelistet; ++i)
      storeEntry(QStringLiteral("50%1").arg(i), QStringLiteral("Artikel %1").arg(i),
                 QStringLiteral("1%1,50").arg(i));
    // Reads entry 500's stored fields, and then Bez1 is retyped without storing it.
    e.setArtNrText(QStringLiteral("500"));
    e.lesen();
    e.Bez1->setText(QStringLiteral("Getippt"));
    const Plakatdaten d = PlakatdatenLesen();
    ASSERT_EQ(d.schilder.size(), static_cast<std::size_t>(gelistet));
    for (int i = 0; i < gelistet; ++i) {
      EXPECT_EQ(d.schilder[i].artNr, QStringLiteral("50%1").arg(i));
      // Only sign 0, entry 500 which is shown in the fields, takes the typed text; the others keep
      // their stored description.
      EXPECT_EQ(d.schilder[i].bez1, i == 0 ? QStringLiteral("Getippt") : QStringLiteral("Artikel %1").arg(i));
      EXPECT_EQ(d.schilder[i].preisEUR, QStringLiteral("1%1,50").arg(i));
    }
  }
}

TEST_F(Plakatdatenlesen, ARedrawWithTheEditorClosedDrawsAFreshEditor) {
  storeEntry(QStringLiteral("1"), QStringLiteral("Eins"), QStringLiteral("1"));
  editor().Ueberschrift->setText(QStringLiteral("ALT"));
  // Closing the editor discards its listed entry "1" and the typed headline "ALT".
  fensterliste().entladen<frmPlakat>();
  // What the main window's refresh does.
  SchildartDiensteZu(QStringLiteral("A4N"))->zeichnen(start().VSPrinter1).fehlerWerfen();
  // The redraw must have loaded an editor again.
  ASSERT_TRUE(fensterliste().geladen<frmPlakat>());
  // The fresh editor has no entry and its own headline: nothing of the closed one shows.
  EXPECT_EQ(editor().Ueberschrift->text(), QStringLiteral("FÜR SEHENSWERTE PREISE."));
  // The fresh editor lists no entry, so no page gets any drawing op.
  for (const kesto::activex::Page& seite : pages()) EXPECT_TRUE(seite.ops.empty());
}

}  // namespace
}  // namespace vovida::test
