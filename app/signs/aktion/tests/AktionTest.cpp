// The sign kind "AKTION" against the demo server: the promotion list, the article list,
// and what OK does to the poster editor's queue, the sign kind and the poster preview.
#include "PosterFixture.h"

#include "UserInput.h"

#include <vovida/aktion/Aktion.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/plakat/PlakatEditor.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/base/Startglobale.h>
#include <vovida/warteschlange/Warteschlange.h>
#include <vovida/aktion/frmAktionsauswahl.h>
#include <vovida/aktion/frmArtikelauswahl.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTest>

#include <activex/ColumnList.h>
#include <activex/Renderer.h>
#include <services/Today.h>

namespace vovida::test {
namespace {

using kesto::test::textBoxStarting;
const char* const kPlakatarten[] = {"A4N", "A3N", "A4F", "A3F"};

class AktionTest : public PosterTest {
 protected:
  void SetUp() override {
    PosterTest::SetUp();
    AktionEinrichten();
    setUpPosters("A4N");
    // The demo promotions count from 15.03.2024; on 15.01.2024 none of them has ended.
    heute = std::make_shared<kesto::services::FixedToday>(kesto::services::Date{2024, 1, 15});
    kesto::services::setTodayPort(heute);
    start().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&start()));
  }

  // A click on the round box of an option button.
  static void knopf(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  }

  // The user picks "Aktionsartikel" on the main window, or "Daten Eingabe" when it is
  // picked already: the promotion list, active.
  frmAktionsauswahl& aktionWaehlen() {
    QRadioButton* option = start().Option(QStringLiteral("AKTION"));
    if (option->isChecked())
      QTest::mouseClick(start().CBDaten, Qt::LeftButton);
    else
      knopf(option);
    EXPECT_EQ(startglobale().Plakatart, QStringLiteral("AKTION"));
    EXPECT_TRUE(fensterliste().geladen<frmAktionsauswahl>());
    frmAktionsauswahl& f = FormHolen<frmAktionsauswahl>();
    // The window manager activates a window that opens; the headless platform does not
    // for a window with an owner.
    activate(f);
    return f;
  }
  static void zeileKlicken(kesto::activex::ColumnList& liste, int zeile) {
    const QRect r = liste.visualItemRect(liste.topLevelItem(zeile));
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, r.center());
  }
  // Clicks the check box of the row, where the list's own delegate looks for it.
  static void ankreuzen(kesto::activex::ColumnList& liste, int zeile) {
    const QModelIndex index = liste.model()->index(zeile, 0);
    QStyleOptionViewItem opt;
    opt.initFrom(liste.viewport());
    opt.rect = liste.visualRect(index);
    opt.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect kasten = liste.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &liste);
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, kasten.center());
  }
  // Chooses the promotion in the list by a click and confirms: the article list.
  frmArtikelauswahl& promotionOeffnen(const QString& code) {
    frmAktionsauswahl& auswahl = aktionWaehlen();
    kesto::activex::ColumnList& liste = *auswahl.lst_AKZ;
    for (int r = 0; r < liste.ListCount(); ++r)
      if (liste.ColumnText(r, 1) == code) zeileKlicken(liste, r);
    QTest::mouseClick(auswahl.OKButton, Qt::LeftButton);
    EXPECT_FALSE(fensterliste().geladen<frmAktionsauswahl>());
    EXPECT_TRUE(fensterliste().geladen<frmArtikelauswahl>());
    return FormHolen<frmArtikelauswahl>();
  }
  static QStringList zeilen(const kesto::activex::ColumnList& liste) {
    QStringList z;
    for (int r = 0; r < liste.ListCount(); ++r) z << liste.List(r);
    return z;
  }
  frmPlakat& poster() { return editor(); }
  std::shared_ptr<kesto::services::FixedToday> heute;
};

TEST_F(AktionTest, PromotionListShowsEveryPromotionWithItsDaysAndNoDuplicatesOnReactivation) {
  auto& vorschau = start().VSPrinter1;
  vorschau.StartDoc();
  vorschau.Text("vorher");
  vorschau.EndDoc();
  frmAktionsauswahl& f = aktionWaehlen();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Auswahl der zur Verfügung stehenden Aktionskennzeichen"));
  // In front of the main window, like every editor.
  EXPECT_EQ(f.windowHandle()->transientParent(), start().windowHandle());
  const QStringList erwartet{QStringLiteral("FJ;08.03.2024;05.04.2024;Frühjahrsaktion"),
                             QStringLiteral("GA;29.03.2024;26.04.2024;Gartenwochen"),
                             QStringLiteral("LE;15.03.2024;25.03.2024;Lagerräumung"),
                             QStringLiteral("WI;16.12.2023;14.02.2024;Winterschluss")};
  EXPECT_EQ(zeilen(*f.lst_AKZ), erwartet);
  EXPECT_EQ(f.lst_AKZ->topLevelItem(0)->data(0, Qt::CheckStateRole), QVariant());  // no check column

  // Away to the main window and back: filled anew, not added to.
  start().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&start()));
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  EXPECT_EQ(zeilen(*f.lst_AKZ), erwartet);
  // "AKTION" draws nothing: the preview keeps its page.
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(pages()[0].ops.size(), 1u);
}

TEST_F(AktionTest, OkWithoutASelectedPromotionDoesNothing) {
  frmAktionsauswahl& f = aktionWaehlen();
  QTest::mouseClick(f.OKButton, Qt::LeftButton);
  EXPECT_TRUE(fensterliste().geladen<frmAktionsauswahl>());
  EXPECT_FALSE(fensterliste().geladen<frmArtikelauswahl>());
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(AktionTest, CancelClosesEitherWindowWithoutChanges) {
  QTest::mouseClick(aktionWaehlen().CancelButton, Qt::LeftButton);
  EXPECT_FALSE(fensterliste().geladen<frmAktionsauswahl>());
  EXPECT_FALSE(fensterliste().geladen<frmArtikelauswahl>());

  frmArtikelauswahl& artikel = promotionOeffnen(QStringLiteral("FJ"));
  ankreuzen(*artikel.lst_Artikel, 0);
  QTest::mouseClick(artikel.CancelButton, Qt::LeftButton);
  EXPECT_FALSE(fensterliste().geladen<frmArtikelauswahl>());
  EXPECT_EQ(startglobale().Plakatart, QStringLiteral("AKTION"));
  EXPECT_TRUE(poster().Liste().isEmpty());
}

TEST_F(AktionTest, ThreeTickedArticlesOnPlainA3BecomeThreeA3NPosters) {
  frmArtikelauswahl& f = promotionOeffnen(QStringLiteral("FJ"));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Auswahl der zur Verfügung stehenden Aktionsartikel"));
  kesto::activex::ColumnList& liste = *f.lst_Artikel;
  ASSERT_EQ(liste.ListCount(), 8);
  EXPECT_EQ(liste.List(0), QStringLiteral(";100001;08.03.2024;05.04.2024;6,29;Zement CEM II 42,5"));
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(liste.ColumnText(r, 3), QStringLiteral("08.03.2024")) << r;
    EXPECT_EQ(liste.ColumnText(r, 4), QStringLiteral("05.04.2024")) << r;
  }
  for (int r : {1, 4, 7}) ankreuzen(liste, r);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(liste.ItemMark(r), (r == 1 || r == 4 || r == 7) ? 1 : 0) << r;
  knopf(f.radio_A3);
  knopf(f.radio_Normalpapier);
  ASSERT_TRUE(f.radio_A3->isChecked());

  QTest::mouseClick(f.OKButton, Qt::LeftButton);

  EXPECT_FALSE(fensterliste().geladen<frmArtikelauswahl>());
  EXPECT_EQ(startglobale().Plakatart, QStringLiteral("A3N"));
  EXPECT_TRUE(start().Option(QStringLiteral("A3N"))->isChecked());
  // The article numbers of column 2, in list order.
  EXPECT_EQ(poster().Liste(),
            (QStringList{liste.ColumnText(1, 2), liste.ColumnText(4, 2), liste.ColumnText(7, 2)}));
  EXPECT_EQ(poster().Liste(),
            (QStringList{QStringLiteral("100003"), QStringLiteral("100010"), QStringLiteral("100021")}));
  ASSERT_EQ(pages().size(), 3u);
  const char* const bezeichnungen[] = {"Dispersionsfarbe", "Mineralwolle", "Außenputz"};
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_EQ(pages()[p].paperSize, 8) << p;  // A3
    EXPECT_NE(textBoxStarting(pages()[p].ops, bezeichnungen[p]), nullptr) << p;
  }
  if (const QString ordner = qEnvironmentVariable("KESTO_SCREENSHOTS"); !ordner.isEmpty())
    kesto::activex::renderPageImage(pages()[0], 50).save(ordner + QStringLiteral("/aktion-a3n-100003.png"));

  // The preview is the drawing of the poster record, which holds the three articles.
  const Plakatdaten d = PlakatdatenLesen();
  EXPECT_EQ(d.plakatart, QStringLiteral("A3N"));
  ASSERT_EQ(d.schilder.size(), 3u);
  std::vector<QImage> vorschau;
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_EQ(d.schilder[p].artNr, poster().Liste()[int(p)]) << p;
    vorschau.push_back(kesto::activex::renderPageImage(pages()[p], 50));
  }
  PlakatZeichnen(d, start().VSPrinter1).fehlerWerfen();
  ASSERT_EQ(pages().size(), 3u);
  for (std::size_t p = 0; p < 3; ++p)
    EXPECT_EQ(kesto::activex::renderPageImage(pages()[p], 50), vorschau[p]) << p;
}

// The last day of a promotion is the last day it is offered; one still ahead is offered.
TEST_F(AktionTest, AnEndedPromotionIsNoLongerOffered) {
  const struct Fall {
    kesto::services::Date tag;
    QStringList codes;
  } faelle[] = {
      {{2024, 2, 14}, {"FJ", "GA", "LE", "WI"}},  // the last day of "WI"
      {{2024, 2, 15}, {"FJ", "GA", "LE"}},
      {{2024, 3, 26}, {"FJ", "GA"}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.tag.day);
    heute->set(fall.tag);
    frmAktionsauswahl& f = aktionWaehlen();
    QStringList codes;
    for (int r = 0; r < f.lst_AKZ->ListCount(); ++r) codes << f.lst_AKZ->ColumnText(r, 1);
    EXPECT_EQ(codes, fall.codes);
    click(*f.CancelButton);
    QCoreApplication::processEvents();
  }
}

// A promotion without articles is said in words; the promotion list stays for another
// choice and the poster list keeps what it has.
TEST_F(AktionTest, PromotionWithoutArticlesIsSaidAndTheListStays) {
  poster().setArtNrText(QStringLiteral("100001"));
  poster().Read_Click();
  ASSERT_EQ(poster().Liste().size(), 1);

  frmAktionsauswahl& auswahl = aktionWaehlen();
  for (int r = 0; r < auswahl.lst_AKZ->ListCount(); ++r)
    if (auswahl.lst_AKZ->ColumnText(r, 1) == u"LE") zeileKlicken(*auswahl.lst_AKZ, r);
  click(*auswahl.OKButton);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Zum Aktionskennzeichen LE sind keine Artikel vorhanden!"});
  EXPECT_FALSE(fensterliste().geladen<frmArtikelauswahl>());
  ASSERT_TRUE(fensterliste().geladen<frmAktionsauswahl>());
  EXPECT_TRUE(auswahl.isVisible());
  EXPECT_EQ(poster().Liste(), QStringList{QStringLiteral("100001")});
  EXPECT_EQ(startglobale().Plakatart, QStringLiteral("AKTION"));

  frmArtikelauswahl& f = promotionOeffnen(QStringLiteral("FJ"));
  f.EinlesenAktionsartikel(QString());  // an empty code lists nothing more
  EXPECT_EQ(f.lst_Artikel->ListCount(), 8);
}

TEST_F(AktionTest, AnArticleWithoutRecordIsReportedAndNotQueued) {
  frmArtikelauswahl& f = promotionOeffnen(QStringLiteral("WI"));
  ASSERT_EQ(f.lst_Artikel->ListCount(), 5);
  EXPECT_EQ(f.lst_Artikel->ColumnText(4, 2), QStringLiteral("100099"));
  for (int r = 0; r < 5; ++r) ankreuzen(*f.lst_Artikel, r);
  QTest::mouseClick(f.OKButton, Qt::LeftButton);
  EXPECT_EQ(poster().Liste(), (QStringList{QStringLiteral("100008"), QStringLiteral("100009"),
                                           QStringLiteral("100014"), QStringLiteral("100015")}));
  const std::vector<std::string> texte = boxTexts();
  ASSERT_EQ(texte.size(), 1u);
  EXPECT_NE(texte[0].find("Die Artikelnummer 100099 ist nicht bekannt"), std::string::npos) << texte[0];
  EXPECT_EQ(pages().size(), 4u);
}

// A failed read changes nothing: the editor keeps the article read before under its own
// number, and the sheet shows that one and nothing under the number that was not found.
TEST_F(AktionTest, AnUnknownArticleAfterAKnownOneKeepsTheKnownOneUnderItsNumber) {
  frmArtikelauswahl& f = promotionOeffnen(QStringLiteral("WI"));
  ASSERT_EQ(f.lst_Artikel->ColumnText(0, 2), QStringLiteral("100008"));
  ASSERT_EQ(f.lst_Artikel->ColumnText(4, 2), QStringLiteral("100099"));
  for (int r : {0, 4}) ankreuzen(*f.lst_Artikel, r);
  QTest::mouseClick(f.OKButton, Qt::LeftButton);
  EXPECT_EQ(poster().Liste(), QStringList{QStringLiteral("100008")});
  frmPlakat& p = poster();
  EXPECT_EQ(p.ArtNrText(), QStringLiteral("100008"));
  const Schildtexte bekannt = SchildtexteLesen(QStringLiteral("100008"), SchildumfeldLesen().waehrungen);
  ASSERT_FALSE(bekannt.bez1.isEmpty());
  EXPECT_EQ(p.Bez1->text(), bekannt.bez1);
  EXPECT_EQ(p.PreisEUR->text(), bekannt.preisEUR);
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_NE(textBoxStarting(pages()[0].ops, bekannt.bez1.toStdString()), nullptr);
  EXPECT_NE(textBoxStarting(pages()[0].ops, "ArtNr.: 100008"), nullptr);
  EXPECT_EQ(textBoxStarting(pages()[0].ops, "ArtNr.: 100099"), nullptr);
}

// The information text typed for one article ("Statt ...") is not that of the next one read.
TEST_F(AktionTest, TheInformationTextStaysWithItsArticle) {
  frmPlakat& p = poster();
  FormZeigen<frmPlakat>(&start());
  replaceText(*p.ArtNr, QStringLiteral("100008"));
  click(*p.Read);
  replaceText(*p.Preis_Info, QStringLiteral("Statt 9,99"));
  click(*p.Uebernehmen);
  replaceText(*p.ArtNr, QStringLiteral("100009"));
  click(*p.Read);
  EXPECT_TRUE(p.Preis_Info->text().isEmpty()) << p.Preis_Info->text().toStdString();
  EXPECT_EQ(SchildtexteLesen(QStringLiteral("100008"), SchildumfeldLesen().waehrungen).info,
            QStringLiteral("Statt 9,99"));
  EXPECT_TRUE(SchildtexteLesen(QStringLiteral("100009"), SchildumfeldLesen().waehrungen).info.isEmpty());
}

// Ticking nothing still empties the poster list; the paper choice alone sets the kind.
TEST_F(AktionTest, PaperChoiceSetsThePosterKind) {
  struct Fall {
    bool a3;
    bool firmen;
    const char* code;
  };
  const Fall faelle[] = {
      {false, true, "A4F"}, {false, false, "A4N"}, {true, false, "A3N"}, {true, true, "A3F"}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.code);
    poster().setArtNrText(QStringLiteral("100001"));
    poster().Read_Click();
    frmArtikelauswahl& f = promotionOeffnen(QStringLiteral("GA"));
    knopf(fall.a3 ? f.radio_A3 : f.radio_A4);
    knopf(fall.firmen ? f.radio_Firmenpapier : f.radio_Normalpapier);
    QTest::mouseClick(f.OKButton, Qt::LeftButton);
    EXPECT_EQ(startglobale().Plakatart, QString::fromLatin1(fall.code));
    for (const char* code : kPlakatarten)
      EXPECT_EQ(start().Option(QString::fromLatin1(code))->isChecked(), qstrcmp(code, fall.code) == 0)
          << code;
    EXPECT_TRUE(poster().Liste().isEmpty());
    // The kind's handler ran: the editor opened with the headline free on plain paper only.
    EXPECT_TRUE(poster().isVisible());
    EXPECT_EQ(poster().Ueberschrift->isEnabled(), !fall.firmen);
    QCoreApplication::processEvents();  // the closed pickers go
  }
}

// Both pickers as the user sees them; KESTO_SCREENSHOTS names a folder to keep them.
TEST_F(AktionTest, BothPickersOnScreen) {
  const QString ordner = qEnvironmentVariable("KESTO_SCREENSHOTS");
  frmAktionsauswahl& auswahl = aktionWaehlen();
  zeileKlicken(*auswahl.lst_AKZ, 0);
  const QImage liste = auswahl.grab().toImage();
  EXPECT_FALSE(liste.isNull());
  if (!ordner.isEmpty()) liste.save(ordner + QStringLiteral("/aktionsauswahl.png"));
  QTest::mouseClick(auswahl.OKButton, Qt::LeftButton);
  frmArtikelauswahl& artikel = FormHolen<frmArtikelauswahl>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&artikel));
  for (int r : {1, 4, 7}) ankreuzen(*artikel.lst_Artikel, r);
  knopf(artikel.radio_A3);
  const QImage artikelbild = artikel.grab().toImage();
  EXPECT_FALSE(artikelbild.isNull());
  if (!ordner.isEmpty()) artikelbild.save(ordner + QStringLiteral("/artikelauswahl.png"));
}

TEST(Aktionsschluessel, CountAndKeys) {
  struct Fall {
    const char* antwort;
    QStringList schluessel;
  };
  const Fall faelle[] = {
      {"4|FJ|GA|LE|WI", {"FJ", "GA", "LE", "WI"}},
      {"0", {}},
      {"", {}},
      {"x|FJ", {}},               // a count that is no number counts 0
      {"3|FJ|GA", {"FJ", "GA"}},  // a key the list lacks is not asked for
      {"2|FJ||GA", {"FJ"}},       // nor an empty one (it would give the whole list)
      {"1|FJ|GA", {"FJ"}},
  };
  for (const Fall& fall : faelle)
    EXPECT_EQ(Aktionsschluessel(QString::fromUtf8(fall.antwort)), fall.schluessel) << fall.antwort;
}

TEST(AktionsDatum, ServerDatesInTheShortForm) {
  const std::pair<const char*, const char*> faelle[] = {
      {"1240315", "15.03.2024"}, {"991231", "31.12.1999"}, {"1240230", ""}, {"abc", ""}, {"", ""}};
  for (const auto& [zahl, text] : faelle)
    EXPECT_EQ(AktionsDatum(QString::fromLatin1(zahl)), QString::fromLatin1(text)) << zahl;
}

}  // namespace
}  // namespace vovida::test
