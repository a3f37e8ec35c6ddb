/*
 * Tests how the tile sign editor loads article data. Entering a number fills the main and
 * sub-article records, either from the server or from stored settings. A server failure shows a
 * titled message, and a take-over writes the record into a settings section. Each test drives the
 * editor through its controls (enter, click, menu triggers) and then checks the shared tile
 * record, the shown message boxes or the stored section. The automatic-data flag and any stored
 * settings are set before editor() is called, because the stored-rows test reads the loaded record
 * without entering a number.
 */
#include "TileEditorFixture.h"

#include <vovida/windows/PlakatGlobal.h>

#include <QCheckBox>
#include <QPushButton>
#include <QVector>

namespace vovida::test {
namespace {

class FliesenDatenladenTest : public TileEditorTest {};

// With automatic data on, the server fills the records. FROST "N" reads "Nein", article type "L"
// reads "Lagernd", and the type box offers only the article's two types, the first of which is
// chosen.
TEST_F(FliesenDatenladenTest, ServerTileDataFillTheRecordsAndTheMemoryKeepsOnlyNumbers) {
  frmFliesenSchild& f = editor();
  ASSERT_TRUE(fliesendaten().Automatik);
  enter(*f.ArtNr, QStringLiteral("200001"));
  const Fliesendaten& d = fliesendaten();
  EXPECT_EQ(d.haupt(1), QStringLiteral("Capri"));
  EXPECT_EQ(d.haupt(5), QStringLiteral("PEI 2"));
  EXPECT_EQ(d.haupt(8), QStringLiteral("Nein"));  // FROST "N"
  EXPECT_EQ(d.haupt(18), QStringLiteral("F10"));
  EXPECT_EQ(d.haupt(6), QStringLiteral("Lagernd"));  // article type "L"
  ASSERT_EQ(f.Fliesentype->count(), 2);
  EXPECT_EQ(f.Fliesentype->itemText(0), QStringLiteral("Wandfliese"));
  EXPECT_EQ(f.Fliesentype->itemText(1), QStringLiteral("Unifliese"));
  // The box and the sheet's record show the article's first type.
  EXPECT_EQ(f.Fliesentype->currentText(), QStringLiteral("Wandfliese"));
  EXPECT_EQ(d.haupt(3), QStringLiteral("Wandfliese"));
  // Article 200001 has three sub-articles. Each row holds its number in field 1, "0" in field 10
  // and the article's selling price in field 6.
  const char* unter[] = {"200101", "200102", "200103"};
  for (int zeile = 1; zeile <= 3; ++zeile) {
    SCOPED_TRACE(zeile);
    EXPECT_EQ(d.unter(zeile, 1), QString::fromLatin1(unter[zeile - 1]));
    EXPECT_EQ(d.unter(zeile, 10), QStringLiteral("0"));
    EXPECT_EQ(d.unter(zeile, 6), artikel(unter[zeile - 1]).Verkaufspreis);
  }
  EXPECT_EQ(d.unter(1, 2), QStringLiteral("Bordüre"));
  EXPECT_EQ(d.unter(1, 3), QStringLiteral("Capri BO"));
  // Row 4 stays empty because there are only three sub-articles.
  EXPECT_TRUE(d.zeileLeer(4));

  click(f.Uebernehmen);
  const auto werte = storedSection(kWandfliese, "200001");
  // After a take-over the memory holds only the sub-article numbers: Pos1..Pos3 get them,
  // Pos4..Pos11 and Default stay empty.
  std::map<std::string, std::string> erwartet{
      {"Default", ""}, {"Pos1", "200101"}, {"Pos2", "200102"}, {"Pos3", "200103"}};
  for (int i = 4; i <= 11; ++i) erwartet["Pos" + std::to_string(i)] = "";
  EXPECT_EQ(werte, erwartet);
}

TEST_F(FliesenDatenladenTest, ServerFailuresNameTheArticleExactly) {
  struct Fall {
    const char* nummer;
    const char* vorgang;
  };
  // Each message names the article whose read failed. For 200019 that is 200141, not the number
  // that was entered.
  const Fall faelle[] = {
      {"200016", "Vorgang: Fliesendaten zu Artikel 200016 nicht angelegt."},
      {"200018", "Vorgang: Fliesentype nicht bekannt bitte anlegen! 9."},
      {"200019", "Vorgang: Fliesendaten zu Artikel 200141 nicht angelegt."},
  };
  frmFliesenSchild& f = editor();
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.nummer);
    // Counting the shown boxes first lets each case check that exactly one new message appeared.
    const std::size_t vorher = boxes->shown().size();
    enter(*f.ArtNr, QString::fromLatin1(fall.nummer));
    const auto gezeigt = boxes->shown();
    ASSERT_EQ(gezeigt.size(), vorher + 1);
    // The message is the operation, a blank line ("\r\n" twice), then "Fehler: " and the error
    // text. Only this prefix is compared.
    EXPECT_TRUE(gezeigt.back().text.starts_with(std::string(fall.vorgang) + "\r\n\r\nFehler: "))
        << gezeigt.back().text;
    EXPECT_EQ(gezeigt.back().title, "Kesto Zugriffsfehler");
  }
}

// Twelve sub-articles for eleven rows: the eleven are taken, the fields stay, and the
// message names the article, the limit and what is left out.
TEST_F(FliesenDatenladenTest, MoreSubArticlesThanRowsNameTheLimitAndKeepTheFields) {
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200001"));
  const QString typ = f.Fliesentype->currentText();
  ASSERT_EQ(typ, QStringLiteral("Wandfliese"));
  // 200017 is loaded over 200001, so the type kept afterwards can be compared with the one shown
  // before.
  const std::size_t vorher = boxes->shown().size();
  enter(*f.ArtNr, QStringLiteral("200017"));
  const auto gezeigt = boxes->shown();
  ASSERT_EQ(gezeigt.size(), vorher + 1);
  EXPECT_EQ(gezeigt.back().text,
            "Artikel 200017 hat 12 Zusatzartikel; ein Fliesenschild zeigt höchstens 11. "
            "Übernommen sind die ersten 11, nicht übernommen: 200112.");
  // The first eleven sub-articles fill rows 1..11. The type box and main field 3 keep the earlier
  // type instead of being emptied.
  EXPECT_EQ(fliesendaten().unter(1, 1), QStringLiteral("200101"));
  EXPECT_EQ(fliesendaten().unter(11, 1), QStringLiteral("200111"));
  EXPECT_EQ(f.Fliesentype->currentText(), typ);
  EXPECT_EQ(fliesendaten().haupt(3), typ);
  EXPECT_GT(f.Fliesentype->count(), 0);
  EXPECT_EQ(f.Bez1->text(), artikel("200017").Bez1);
}

// With automatic data off, the rows come from the stored "Pos" values.
TEST_F(FliesenDatenladenTest, StoredRowsComeBackByTheirOwnFiguresFlag) {
  setAutomaticTileData(false);
  const QString typ = kWandfliese;
  storeSetting(typ, "200001", "Alias", "Gespeichert");
  // A stored row is a list of pieces split at "|". Its sixth piece is the own-figures flag: Pos2
  // has 0, so its figures come from the article; Pos3 has 1, so its stored per text and packaging
  // stay.
  storeSetting(typ, "200001", "Pos2", "200102|Bordüre|A2|4711|xx|0|a|b|c|d|0");
  storeSetting(typ, "200001", "Pos3", "200103|Dekor|Mein Alias|TAM|m²|1|Stk|6|1,44|6|0");
  storeSetting(typ, "200001", "Pos5", "200105|Bild");
  frmFliesenSchild& f = editor();
  ASSERT_FALSE(fliesendaten().Automatik);
  ASSERT_EQ(f.ArtNr->currentText(), QStringLiteral("200001"));
  const Fliesendaten& d = fliesendaten();
  // The main read gives the alias from the article while automatic data is off; the
  // memory's alias is the one of the boxes only after a take-over.
  EXPECT_EQ(d.haupt(6), QStringLiteral("Lagernd"));
  // Without automatic data the type box offers all twelve types, and the line-text box ends with
  // "Listelle".
  EXPECT_EQ(f.Fliesentype->count(), 12);
  EXPECT_EQ(f.ZeilenText->itemText(11), QStringLiteral("Listelle"));

  // Own figures: per text and packaging from the memory, no company number.
  EXPECT_EQ(d.unter(3, 1), QStringLiteral("200103"));
  EXPECT_EQ(d.unter(3, 2), QStringLiteral("Dekor"));
  EXPECT_EQ(d.unter(3, 3), QStringLiteral("Mein Alias"));
  EXPECT_EQ(d.unter(3, 4), QStringLiteral("m²"));
  // Row 3 has its own figures, so field 9 stays empty instead of taking the article's EAN.
  EXPECT_EQ(d.unter(3, 9), QString());
  EXPECT_EQ(d.unter(3, 10), QStringLiteral("1"));
  EXPECT_EQ(d.unter(3, 11), QStringLiteral("Stk"));
  EXPECT_EQ(d.unter(3, 13), QStringLiteral("1,44"));
  EXPECT_EQ(d.unter(3, 16), QStringLiteral("0"));
  // Article figures: the sub-article read fills per text and company number.
  const auto a = artikel("200102");
  EXPECT_EQ(d.unter(2, 4), a.Einheit);
  EXPECT_EQ(d.unter(2, 9), a.EAN);
  EXPECT_EQ(d.unter(2, 11), a.VKE);
  EXPECT_EQ(d.unter(2, 16), QStringLiteral("0"));
  // A short value: missing pieces empty, explanation shown.
  EXPECT_EQ(d.unter(5, 2), QStringLiteral("Bild"));
  EXPECT_EQ(d.unter(5, 3), QString());
  // Pos5 has only two pieces. The missing pieces read empty, and field 16 reads "1", unlike the
  // "0" of rows 2 and 3.
  EXPECT_EQ(d.unter(5, 16), QStringLiteral("1"));
}

// A number of "0" or an empty number leaves both records untouched. Here a main field and a
// sub-article field are set first and checked after each call.
TEST_F(FliesenDatenladenTest, ZeroOrNoNumberLoadsNothing) {
  setAutomaticTileData(false);
  frmFliesenSchild& f = editor();
  fliesendaten().haupt(2) = QStringLiteral("bleibt");
  fliesendaten().unter(1, 1) = QStringLiteral("200101");
  for (const char* nummer : {"0", ""}) {
    f.ArtNr->setCurrentText(QString::fromLatin1(nummer));
    f.Fliesendatenladen();
    EXPECT_EQ(fliesendaten().haupt(2), QStringLiteral("bleibt"));
    EXPECT_EQ(fliesendaten().unter(1, 1), QStringLiteral("200101"));
  }
}

// Article type "L" reads "Lagernd" and other types read "Bestellung". Main field 1 repeats the
// description shown in Bez1.
TEST_F(FliesenDatenladenTest, MainReadTranslatesTheArticleType) {
  setAutomaticTileData(false);
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200024"));
  EXPECT_EQ(fliesendaten().haupt(6), QStringLiteral("Bestellung"));
  enter(*f.ArtNr, QStringLiteral("200003"));
  EXPECT_EQ(fliesendaten().haupt(6), QStringLiteral("Lagernd"));
  EXPECT_EQ(fliesendaten().haupt(1), f.Bez1->text());  // alias from the description
  EXPECT_EQ(f.Bez1->text(), QStringLiteral("Wandfliese Nordic"));
}

// An order sign turns automatic data off and enables the packaging fields. Its take-over stores
// every main and row value under the order section.
TEST_F(FliesenDatenladenTest, TakeOverOfAnOrderSignStoresTheFullForm) {
  frmFliesenSchild& f = editor();
  f.mBestellung->trigger();
  ASSERT_TRUE(fliesendaten().istBestellung());
  ASSERT_FALSE(fliesendaten().Automatik);
  enter(*f.ArtNr, QStringLiteral("900001"));
  EXPECT_TRUE(f.HVPI->isEnabled());
  f.Alias->setText(QStringLiteral("Sonder"));
  f.TamselArtNr->setText(QStringLiteral("L-77"));
  f.Per->setCurrentText(QStringLiteral("m²"));
  f.HVKE->setCurrentText(QStringLiteral("Pak"));
  f.HVPI->setText(QStringLiteral("10"));
  f.HVRM->setText(QStringLiteral("1,5"));
  f.HVPM->setText(QStringLiteral("15"));
  f.subArtikelNummer->setCurrentText(QStringLiteral("900002"));
  f.ZeilenText->setCurrentText(QStringLiteral("Dekor"));
  f.DAlias->setText(QStringLiteral("Blume"));
  // An order sign's rows start with their own figures.
  ASSERT_TRUE(f.DInfo->isChecked());
  EXPECT_TRUE(f.SVPI->isEnabled());
  f.DPer->setCurrentText(QStringLiteral("Stk"));
  f.SVKE->setCurrentText(QStringLiteral("Stk"));
  f.SVPI->setText(QStringLiteral("4"));
  f.SVRM->setText(QStringLiteral("1"));
  f.SVPM->setText(QStringLiteral("4"));
  click(f.Uebernehmen);

  const auto werte = storedSection(kBestellung, "900001");
  EXPECT_EQ(werte.at("Alias"), "Sonder");
  EXPECT_EQ(werte.at("TamselArtNr"), "L-77");
  EXPECT_EQ(werte.at("Per"), "m²");
  EXPECT_EQ(werte.at("VKE"), "Pak");
  EXPECT_EQ(werte.at("VRM"), "1,5");
  EXPECT_EQ(werte.at("Verfügbarkeit"), "");
  // The pieces are number, line text, alias, an empty piece, per text, the own-figures flag 1,
  // VKE, VPI, VRM, VPM and a final 1.
  EXPECT_EQ(werte.at("Pos1"), "900002|Dekor|Blume||Stk|1|Stk|4|1|4|1");
  // An empty row is still written as its ten separators. The order section gets no "Default" key.
  EXPECT_EQ(werte.at("Pos11"), "||||||||||");
  EXPECT_EQ(werte.count("Default"), 0u);
}

// Taking over a row with its number cleared empties every field below kUnterfelder. The detail
// list then shows the row's labels with empty values and Info 1.
TEST_F(FliesenDatenladenTest, TakeOverWithoutNumberEmptiesTheRow) {
  setAutomaticTileData(false);
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200001"));
  enter(*f.subArtikelNummer, QStringLiteral("200101"));
  ASSERT_EQ(fliesendaten().unter(1, 1), QStringLiteral("200101"));
  f.subArtikelNummer->setCurrentText(QString());
  click(f.Uebernehmen);
  for (int feld = 1; feld < kUnterfelder; ++feld) EXPECT_EQ(fliesendaten().unter(1, feld), QString()) << feld;
  EXPECT_EQ(
      f.Detail->item(0)->text(),
      QStringLiteral("ArtNr :  Art :  Bez :  Tamsel :  per :  Best :  VKE :  VPI :  VRM :  VPM :  Info : 1"));
}

TEST_F(FliesenDatenladenTest, BackslashInTheNumberDoesNotNestKeys) {
  // An order sign takes the number as typed (a stock sign turns it into a number first).
  frmFliesenSchild& f = editor();
  f.mBestellung->trigger();
  enter(*f.ArtNr, QStringLiteral("12\\34"));
  ASSERT_EQ(f.ArtNr->currentText(), QStringLiteral("12\\34"));
  click(f.Uebernehmen);
  // The backslash would otherwise split the key into "12" and "34". It is stored as "%5C" inside
  // one section name instead.
  EXPECT_TRUE(kesto::registry::GetAllSettings("Vovida\\Bestellung\\12", "34").empty());
  EXPECT_FALSE(storedSection(kBestellung, "12%5C34").empty());
  // Switching to another sign type and back reloads the order numbers, and the typed number
  // appears once, unchanged.
  f.mWandfliese->trigger();
  f.mBestellung->trigger();
  ASSERT_EQ(f.ArtNr->count(), 1);
  EXPECT_EQ(f.ArtNr->itemText(0), QStringLiteral("12\\34"));
}

}  // namespace
}  // namespace vovida::test
