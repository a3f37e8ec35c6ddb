/*
 * Unit tests that pin the model's text conversions by example: the seven-bit letter form and its
 * inverse, search keys, server dates and day numbers, the wire text of each stored value type,
 * declared length and scale, and error texts by language. Each conversion is checked both ways
 * where an inverse exists, and each refusal by its error code.
 */
#include <gtest/gtest.h>

#include "model/ErrorText.h"
#include "model/ServerError.h"
#include "model/ServerText.h"
#include "model/ValueForms.h"

using namespace kesto::server::model;

TEST(ServerText, SevenBitFormOfTheGermanLetters) {
  struct Case {
    const char* display;
    const char* seven;
  } cases[] = {
      {"Größe §3", "Gr|~e \u00F53"},
      {"Überschrift", "]berschrift"},
      {"äöüßÄÖÜ§", "{|}~[\\]\u00F5"},
      {"Preis: 12,50 €", "Preis: 12,50 €"},  // other letters pass through
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toSevenBit(c.display), c.seven) << c.display;
    EXPECT_EQ(fromSevenBit(c.seven), c.display) << c.seven;
  }
  // Decoding maps character by character with no regard to position, so a seven-bit letter at a
  // word's start still yields the lowercase letter.
  EXPECT_EQ(fromSevenBit("{berschrift"), "äberschrift");
}

// Bytes that are not valid UTF-8 are copied as they stand by all three conversions, neither
// refused nor replaced.
TEST(ServerText, MalformedBytesPassUnchanged) {
  for (const std::string& bad :
       {std::string("A\xC3") + "\xFF" + "B", std::string("X\xC0\x80Y", 4),  // overlong NUL
        std::string("\xC1\xBB\xE0\x81\xBC"),                                // overlong '{' twice
        std::string("\xED\xA0\x80\xF4\x90\x80\x80")}) {                     // surrogate, > U+10FFFF
    EXPECT_EQ(toSevenBit(bad), bad);
    EXPECT_EQ(fromSevenBit(bad), bad);
    EXPECT_EQ(toSearchKey(bad), bad);
  }
}

// Keys are upper case, with ß spelled SS and each umlaut spelled as its vowel plus E.
TEST(ServerText, SearchKey) {
  EXPECT_EQ(toSearchKey("Straße"), "STRASSE");
  EXPECT_EQ(toSearchKey("Außenputz grün"), "AUSSENPUTZ GRUEN");
  EXPECT_EQ(toSearchKey("Öl-Ärger"), "OEL-AERGER");
}

TEST(ServerText, DateNumbers) {
  // The expectations give the year less 1900, then month and day: 2002 gives 102, 1999 gives 99,
  // with no leading zero.
  EXPECT_EQ(isoToServerDate("2002-03-15"), "1020315");
  EXPECT_EQ(isoToServerDate("2030-12-31"), "1301231");
  EXPECT_EQ(isoToServerDate("1999-01-02"), "990102");
  // Day numbers count 1841-01-01 as day 1, and dayNumberToIso turns 66914 back into the date it
  // came from.
  EXPECT_EQ(isoToDayNumber("1841-01-01"), 1);
  EXPECT_EQ(isoToDayNumber("2024-03-15"), 66914);
  EXPECT_EQ(dayNumberToIso(66914), "2024-03-15");
  for (const char* bad : {"2024-02-30", "2024-13-01", "24-03-15", "2024-03-1x", ""}) {
    try {
      isoToDayNumber(bad);
      ADD_FAILURE() << bad;
    } catch (const ServerError& e) {
      EXPECT_EQ(e.code(), errc::BadValue);
    }
  }
}

// Each case round-trips through toWire and fromWire. A Date with a time adds the seconds after a
// comma (00:01:40 gives 100), a Time is seconds too (08:30:00 gives 8*3600 + 30*60 = 30600), and a
// null Date is empty text.
TEST(ValueForms, StoredValuesAndTheirWireText) {
  struct Case {
    TypeCode type;
    Value stored;
    const char* wire;
  } cases[] = {
      {TypeCode::Text, Value::text("Müller"), "M}ller"},
      {TypeCode::Integer, Value::integer(-12), "-12"},
      {TypeCode::Double, Value::real(12.5), "12.5"},
      {TypeCode::Double, Value::real(0.1), "0.1"},
      {TypeCode::Date, Value::text("2024-03-15"), "66914"},
      {TypeCode::Date, Value::text("2024-03-15 00:01:40"), "66914,100"},
      {TypeCode::Time, Value::text("08:30:00"), "30600"},
      {TypeCode::Date, Value::null(), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toWire(c.type, c.stored), c.wire) << c.wire;
    EXPECT_EQ(fromWire(c.type, c.wire, "P"), c.stored) << c.wire;
  }
  // Reading accepts trailing zeros that writing never produces.
  EXPECT_EQ(fromWire(TypeCode::Double, "12.500000", "P"), Value::real(12.5));
  EXPECT_EQ(Value::real(1e20).toText(), "100000000000000000000");
}

// Length counts characters, not UTF-8 bytes: Größe is five characters in seven bytes and fits
// VARCHAR(5), while Grüße! is six and is refused.
TEST(ValueForms, DeclaredLengthCountsCharacters) {
  PropertyDef name;
  name.name = name.column = "Name";
  name.sqlType = "VARCHAR(5)";
  EXPECT_NO_THROW(checkDeclaredLength(name, Value::text("Größe")));
  try {
    checkDeclaredLength(name, Value::text("Grüße!"));
    ADD_FAILURE();
  } catch (const ServerError& e) {
    EXPECT_EQ(e.code(), errc::LongerThanDeclared);
  }
}

// Only NUMERIC or DECIMAL with a readable second number yields a scale; case and spaces around the
// parts do not matter, and every other form gives -1.
TEST(ValueForms, DeclaredScale) {
  for (auto [declared, scale] : {std::pair{"NUMERIC(10,2)", 2},
                                 {"numeric(10, 3)", 3},
                                 {"NUMERIC ( 10 , 2 )", 2},  // as an ODBC client's CREATE TABLE leaves it
                                 {"DECIMAL(5,0)", 0},
                                 {"NUMERIC(10)", -1},
                                 {"NUMERIC", -1},
                                 {"DOUBLE", -1},
                                 {"VARCHAR(10,2)", -1},
                                 {"NUMERIC(10,x)", -1},
                                 {"", -1}})
    EXPECT_EQ(declaredScale(declared), scale) << declared;
}

// The third argument of fromWire names the property, and a refusal carries it as its first
// parameter.
TEST(ValueForms, UnreadableNumbersAreRefused) {
  for (auto [type, wire] : {std::pair{TypeCode::Integer, "12a"},
                            {TypeCode::Double, "1,5"},
                            {TypeCode::Date, "x"},
                            {TypeCode::Date, "66914,90000"},
                            {TypeCode::Time, "-1"}}) {
    try {
      fromWire(type, wire, "Menge");
      ADD_FAILURE() << wire;
    } catch (const ServerError& e) {
      EXPECT_EQ(e.code(), errc::BadValue);
      EXPECT_EQ(e.params().at(0), "Menge");
    }
  }
}

// The language code picks the template and the parameters fill it in order. For 5999 under DEA the
// expected text is Fehler, the code and the parameters joined by spaces, and with no parameters a
// placeholder becomes empty.
TEST(ErrorText, ByLanguageWithParameters) {
  const std::vector<std::string> params{"FRX.ArtHaupt1", "1||999999"};
  EXPECT_EQ(errorText(5002, params, "DEU"), "Objekt '1||999999' der Klasse 'FRX.ArtHaupt1' existiert nicht");
  EXPECT_EQ(errorText(5002, params, "ENU"), "Object '1||999999' of class 'FRX.ArtHaupt1' does not exist");
  EXPECT_EQ(errorText(5999, params, "DEA"), "Fehler 5999 FRX.ArtHaupt1 1||999999");
  EXPECT_EQ(errorText(5001, {}, "DEU"), "Klasse '' ist nicht bekannt");
}
