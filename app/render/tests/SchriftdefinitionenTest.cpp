/*
 * Tests the font table and the reading of its text slots into typed values. A Schrifttabelle
 * stores slots 1 to 72 with fields 0 to 10 as text, and schrift(n) reads a slot through
 * SchriftslotLesen. That function turns one slot's eleven texts into a Schriftslot whose typed
 * fields each hold either a value or the RuntimeError they raise when dereferenced, so one bad
 * text spoils only its own field. skaliert makes scaled copies of a slot, or of chosen slots of a
 * table, and leaves the source as it was.
 */
#include <vovida/render/Schriftdefinitionen.h>

#include <vovida/text/RuntimeError.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace vovida;

TEST(Schrifttabelle, StartsEmptyAndChecksItsBounds) {
  Schrifttabelle t;
  EXPECT_TRUE(t(1, 0).isEmpty());
  // Slot 72 and field 10 are the highest the table accepts; a fresh table holds empty texts there.
  EXPECT_TRUE(t(72, 10).isEmpty());
  t.setzen(72, 10, QStringLiteral("x"));
  EXPECT_EQ(t(72, 10), QStringLiteral("x"));
  // Slot 0, slot 73 and field 11 are each one past the accepted range, so slots run 1 to 72 and
  // fields 0 to 10.
  EXPECT_THROW(t(0, 0), std::out_of_range);
  EXPECT_THROW(t(73, 0), std::out_of_range);
  EXPECT_THROW(t(1, 11), std::out_of_range);
}

namespace {

// A price slot as the loader stores it.
Schrifttexte preisslot() {
  // In order: kind, size, text colour, contour, spacing, margin and top corrections, shadow
  // colour, the two shadow offsets and the @-separated price extras, with decimal commas.
  return {QStringLiteral("P"),
          QStringLiteral("12,5"),
          QStringLiteral("255"),
          QStringLiteral("True"),
          QStringLiteral("1,5"),
          QStringLiteral("-2"),
          QStringLiteral("0,5"),
          QStringLiteral("16711935"),
          QStringLiteral("0,3"),
          QStringLiteral("0,4"),
          QStringLiteral("10@0@8@1@9@0@7@0@6@-1,5")};
}

// The error a field raises where a layout uses it: its number and its description.
template <class T>
std::pair<std::int32_t, std::string> fehler(const Schriftwert<T>& w) {
  // Dereferencing an invalid field throws RuntimeError, and its number and description are what
  // the checks compare.
  try {
    *w;
  } catch (const RuntimeError& e) {
    return {e.number(), e.description().toStdString()};
  }
  // A field that reads without error yields number 0 and an empty description.
  return {0, ""};
}

}  // namespace

// The parts of field 10 are read by position: the first part gives Kommastellen 10, the fourth
// WaehrungskzHoehe 1 and the last InfotextHoehe -1,5.
TEST(SchriftslotLesen, AGoodRowGivesEveryFieldTyped) {
  const Schriftslot s = SchriftslotLesen(12, preisslot());
  EXPECT_EQ(s.art, QStringLiteral("P"));
  EXPECT_DOUBLE_EQ(*s.groesse, 12.5);
  EXPECT_EQ(*s.schriftFarbe, 255u);
  EXPECT_TRUE(*s.kontur);
  EXPECT_EQ(*s.abstand, mm(1.5));
  EXPECT_EQ(*s.randKorrektur, mm(-2));
  EXPECT_EQ(*s.topKorrektur, mm(0.5));
  // The 16711935 in field 7 reads as kKeineFarbe.
  EXPECT_EQ(*s.schattenFarbe, static_cast<kesto::activex::Colour>(kKeineFarbe));
  EXPECT_EQ(*s.schattenHor, mm(0.3));
  EXPECT_EQ(*s.schattenVer, mm(0.4));
  EXPECT_DOUBLE_EQ(*s.zusatz(Preiszusatz::Kommastellen), 10);
  EXPECT_DOUBLE_EQ(*s.zusatz(Preiszusatz::WaehrungskzHoehe), 1);
  EXPECT_DOUBLE_EQ(*s.zusatz(Preiszusatz::InfotextHoehe), -1.5);
}

// Booleans accept True/False, Wahr/falsch and numbers, with 0 false and -1 true; colours round
// halves to even, so 2,5 gives 2 and 3,5 gives 4.
TEST(SchriftslotLesen, OtherFormsTheTableHolds) {
  const struct {
    int feld;
    const char* text;
    bool kontur;
    kesto::activex::Colour farbe;  // of field 2
  } faelle[] = {
      {3, "False", false, 255},
      {3, "falsch", false, 255},
      {3, "Wahr", true, 255},
      {3, "0", false, 255},
      {3, "-1", true, 255},
      // Colours above &H7FFFFFFF are stored as negative numbers: the bits are the colour.
      {2, "-1", true, 0xFFFFFFFFu},
      {2, "2,5", true, 2},
      {2, "3,5", true, 4},
  };
  // Each case changes one field of a fresh price slot, so in the field-2 cases kontur stays the
  // slot's own True and only the colour changes.
  for (const auto& f : faelle) {
    Schrifttexte t = preisslot();
    t[static_cast<std::size_t>(f.feld)] = QString::fromUtf8(f.text);
    const Schriftslot s = SchriftslotLesen(12, t);
    EXPECT_EQ(*s.kontur, f.kontur) << f.feld << " " << f.text;
    EXPECT_EQ(*s.schriftFarbe, f.farbe) << f.feld << " " << f.text;
  }
}

// A bad text stops only the field it is in, and the error names slot and field.
TEST(SchriftslotLesen, ABadFieldRaisesItsErrorWhereItIsUsed) {
  // genannt must occur in the description, and the bad text must also appear there inside „ and “.
  const struct {
    int feld;
    const char* text;
    std::int32_t nummer;
    const char* genannt;  // besides the text, quoted
  } faelle[] = {
      {1, "zwölf", kFehlerTypen, "Schrift 7, Feld 1 der Schriftartendefinition"},
      {1, "", kFehlerTypen, "Schrift 7, Feld 1 der"},
      {2, "rot", kFehlerTypen, "Schrift 7, Feld 2 der"},
      {2, "3000000000", kFehlerUeberlauf, "Schrift 7, Feld 2 der"},
      {3, "vielleicht", kFehlerTypen, "Schrift 7, Feld 3 der"},
      {4, "1,5mm", kFehlerTypen, "Schrift 7, Feld 4 der"},
      {5, "x", kFehlerTypen, "Schrift 7, Feld 5 der"},
      {6, "x", kFehlerTypen, "Schrift 7, Feld 6 der"},
      {7, "x", kFehlerTypen, "Schrift 7, Feld 7 der"},
      {9, "x", kFehlerTypen, "Schrift 7, Feld 9 der"},
      {10, "10@x@8@1@9@0@7@0@6@0", kFehlerTypen, "Schrift 7, Feld 10 der Schriftartendefinition, Teil 2"},
  };
  // Field 8 is not among these cases because it feeds both schattenHor and pinselFarbe, so a bad
  // text there fails two fields, as the next test shows.
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::to_string(f.feld) + " " + f.text);
    Schrifttexte t = preisslot();
    t[static_cast<std::size_t>(f.feld)] = QString::fromUtf8(f.text);
    const Schriftslot s = SchriftslotLesen(7, t);
    std::vector<std::pair<std::int32_t, std::string>> fehlerhaft;
    // Collects every field that is not gueltig; requiring exactly one shows that a bad text stops
    // only the field it is in.
    const auto pruefen = [&](const auto& w) {
      if (!w.gueltig()) fehlerhaft.push_back(fehler(w));
    };
    pruefen(s.groesse);
    pruefen(s.schriftFarbe);
    pruefen(s.kontur);
    pruefen(s.abstand);
    pruefen(s.randKorrektur);
    pruefen(s.topKorrektur);
    pruefen(s.schattenFarbe);
    pruefen(s.schattenHor);
    pruefen(s.pinselFarbe);
    pruefen(s.schattenVer);
    // The price extras are checked one by one, so a bad part of field 10 counts as one failed
    // extra.
    for (const auto& z : s.preisZusatz) pruefen(z);
    ASSERT_EQ(fehlerhaft.size(), 1u);
    EXPECT_EQ(fehlerhaft[0].first, f.nummer);
    EXPECT_NE(fehlerhaft[0].second.find(f.genannt), std::string::npos) << fehlerhaft[0].second;
    // For field 10 only the bad part is quoted: "x" is the second @-part, hence Teil 2 counting
    // from 1. 3000000000 overflows because it is above 2147483647.
    const std::string zitat = std::string("„") + (f.feld == 10 ? "x" : f.text) + "“";
    EXPECT_NE(fehlerhaft[0].second.find(zitat), std::string::npos) << fehlerhaft[0].second;
  }
}

// Field 8 is a shadow offset for E and P and the fill colour for B; a text that is neither
// stops both readings.
TEST(SchriftslotLesen, FieldEightIsOffsetAndFill) {
  Schrifttexte t = preisslot();
  t[8] = QStringLiteral("16711935");
  // Even for a slot whose kind is not B, pinselFarbe is read from field 8, and 16711935 there
  // gives kKeineFarbe.
  EXPECT_EQ(*SchriftslotLesen(3, t).pinselFarbe, static_cast<kesto::activex::Colour>(kKeineFarbe));
  t[8] = QStringLiteral("x");
  const Schriftslot s = SchriftslotLesen(3, t);
  EXPECT_FALSE(s.schattenHor.gueltig());
  EXPECT_FALSE(s.pinselFarbe.gueltig());
}

TEST(Schrifttabelle, ASetFieldIsReadAtOnceAndEmptyFieldsAreNoNumbers) {
  Schrifttabelle t;
  // An empty size field is no number, so dereferencing it throws.
  EXPECT_THROW(*t.schrift(5).groesse, RuntimeError);
  t.setzen(5, 1, QStringLiteral("24"));
  // schrift(5) parses what is stored when it is called, so a setzen is seen at once.
  EXPECT_DOUBLE_EQ(*t.schrift(5).groesse, 24);
  t.setzen(5, 1, QStringLiteral("groß"));
  EXPECT_THROW(*t.schrift(5).groesse, RuntimeError);
  EXPECT_EQ(t(5, 1), QStringLiteral("groß"));  // the editor shows what is stored
  t.setzen(5, 1, QStringLiteral("24"));
  // leeren empties every field, so the size is again empty and throws.
  t.leeren();
  EXPECT_THROW(*t.schrift(5).groesse, RuntimeError);
  // schrift checks the slot range and setzen the field range, both with out_of_range.
  EXPECT_THROW(t.schrift(73), std::out_of_range);
  EXPECT_THROW(t.setzen(1, 11, QString()), std::out_of_range);
}

// A smaller slot is a value: its size, its corrections and a price's extras scale, its colours
// and a text box's brush do not, a field that is no number keeps its error, and the table it
// came from stays as it was.
TEST(Skaliert, ScalesSizesAndCorrectionsOfACopy) {
  const Schriftslot preis = SchriftslotLesen(12, preisslot());
  const Schriftslot halb = skaliert(preis, 0.5);
  // Sizes and lengths are multiplied by the factor: 12,5 x 0,5 = 6,25, 1,5 mm becomes 0,75 mm, -2
  // mm becomes -1 mm, and so on.
  EXPECT_DOUBLE_EQ(*halb.groesse, 6.25);
  EXPECT_EQ(*halb.abstand, mm(0.75));
  EXPECT_EQ(*halb.randKorrektur, mm(-1));
  EXPECT_EQ(*halb.topKorrektur, mm(0.25));
  EXPECT_EQ(*halb.schattenHor, mm(0.15));
  EXPECT_EQ(*halb.schattenVer, mm(0.2));
  EXPECT_EQ(*halb.schriftFarbe, 255u);
  // Price extras scale too: Waehrungskz 8 becomes 4 and InfotextHoehe -1,5 becomes -0,75, while
  // the colour 255 above stays.
  EXPECT_DOUBLE_EQ(*halb.zusatz(Preiszusatz::Waehrungskz), 4);
  EXPECT_DOUBLE_EQ(*halb.zusatz(Preiszusatz::InfotextHoehe), -0.75);
  // The slot that was scaled still reads 12,5.
  EXPECT_DOUBLE_EQ(*preis.groesse, 12.5);

  Schrifttexte box = preisslot();
  box[0] = QStringLiteral("B");
  box[8] = QStringLiteral("12632256");
  box[1] = QStringLiteral("zwölf");
  const Schriftslot b = skaliert(SchriftslotLesen(3, box), 0.5);
  // For kind B, field 8 is a brush colour and is carried over unscaled.
  EXPECT_EQ(*b.pinselFarbe, 12632256u);
  // The scaled copy raises the same description as an unscaled read of the bad size.
  EXPECT_EQ(fehler(b.groesse).second, fehler(SchriftslotLesen(3, box).groesse).second);

  Schrifttabelle tabelle;
  for (int feld = 0; feld < kSchriftFelder; ++feld)
    tabelle.setzen(12, feld, preisslot()[static_cast<std::size_t>(feld)]);
  // Only the listed slots are scaled in the returned table, the source keeps 12,5, and an unknown
  // slot number such as 73 throws out_of_range.
  const Schrifttabelle kleiner = skaliert(tabelle, {12}, 0.5);
  EXPECT_DOUBLE_EQ(*kleiner.schrift(12).groesse, 6.25);
  EXPECT_DOUBLE_EQ(*tabelle.schrift(12).groesse, 12.5);
  EXPECT_THROW(skaliert(tabelle, {73}, 0.5), std::out_of_range);
}
