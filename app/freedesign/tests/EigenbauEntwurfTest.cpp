// A design's own settings round the store: what the user did not change is written back
// exactly as it was read, valid or not; what was changed is written as its value.
#include "FreeDesignFixture.h"

#include <vovida/freedesign/Eigenbauspeicher.h>

#include <gmock/gmock.h>

#include <registry/Settings.h>

#include <string>

namespace vovida::test {
namespace {

struct Gespeicherter {
  const char* app;  // below "Vovida"
  const char* schluessel;
  const char* text;
};

// Texts as older versions, other languages or a hand in the store left them.
const Gespeicherter kTexte[] = {
    {"Eigenbau", "Breite", "95"},
    {"Eigenbau", "Breite", "12.5"},
    {"Eigenbau", "Breite", "abc"},
    {"Eigenbau", "Höhe", " 80 "},
    {"Eigenbau", "Höhe", ""},
    {"Eigenbau", "Werbetext JN", "abc"},
    {"Eigenbau", "Werbetext JN", " 1"},
    {"Eigenbau", "Preis JN", "2"},
    {"Eigenbau", "Brisal", "1.0"},
    {"Eigenbau", "Textmarke Farbe", "0xFF"},
    {"Eigenbau", "Textmarke Farbe", "255"},
    {"Eigenbau", "Stern Breite", "7,5"},
    {"Eigenbau", "Einrückung Oben", "-3"},
    {"Eigenbau", "Rahmen OU", "1e3"},
    {"Eigenbau", "Werbetext", "„Größe“ ß"},
    {"eigenbau", "PreisAusrichtung", "Wahr|Falsch|Wahr"},
    {"eigenbau", "PreisAusrichtung", "x"},
    {"eigenbau", "Artikelinfo", "ja"},
};

class EigenbauEntwurfTest : public FreeDesignTest, public ::testing::WithParamInterface<Gespeicherter> {
 protected:
  static std::string app() { return std::string("Vovida\\") + GetParam().app; }
  static std::string gelesen() {
    return kesto::registry::GetSetting(app(), "Alt", GetParam().schluessel, "-");
  }
};

TEST_P(EigenbauEntwurfTest, WhatWasNotChangedIsWrittenBackAsItWasRead) {
  kesto::registry::SaveSetting(app(), "Alt", GetParam().schluessel, GetParam().text);
  EntwurfSchreiben(QStringLiteral("Alt"), EntwurfLesen(QStringLiteral("Alt")));
  EXPECT_EQ(gelesen(), GetParam().text);
  // The same through the editor's state: loaded and saved untouched.
  model->lesen(QStringLiteral("Alt"));
  model->SpeicherName.Text = QStringLiteral("Alt");
  if (model->MasseGueltig()) {
    model->Speichern(QStringLiteral("Alt"));
    EXPECT_EQ(gelesen(), GetParam().text);
  }
}

INSTANTIATE_TEST_SUITE_P(Texte, EigenbauEntwurfTest, ::testing::ValuesIn(kTexte));

// A value the user changed is written as the new value, whatever text it was read from.
TEST_F(FreeDesignTest, AChangedValueIsWrittenAsItsValue) {
  kesto::registry::SaveSetting("Vovida\\Eigenbau", "Alt", "Werbetext JN", "abc");
  kesto::registry::SaveSetting("Vovida\\Eigenbau", "Alt", "Breite", "12.5");
  Eigenbauentwurf e = EntwurfLesen(QStringLiteral("Alt"));
  EXPECT_EQ(e.ueberschriftZeigen.wert(), 1);
  EXPECT_FALSE(e.breite.wert().laenge().has_value() && e.breite.wert().laenge()->mm() == 12.5);
  e.ueberschriftZeigen.setzen(0);
  e.breite.setzen(Mass{QStringLiteral("80")});
  EntwurfSchreiben(QStringLiteral("Alt"), e);
  EXPECT_EQ(kesto::registry::GetSetting("Vovida\\Eigenbau", "Alt", "Werbetext JN", ""), "0");
  EXPECT_EQ(kesto::registry::GetSetting("Vovida\\Eigenbau", "Alt", "Breite", ""), "80");
  const Eigenbauentwurf neu = EntwurfLesen(QStringLiteral("Alt"));
  ASSERT_TRUE(neu.breite.wert().laenge().has_value());
  EXPECT_EQ(neu.breite.wert().laenge()->mm(), 80);
  // A new design: the defaults.
  const Eigenbauentwurf leer = EntwurfLesen(QStringLiteral("Neu"));
  EXPECT_EQ(leer.breite.wert().text, u"95");
  EXPECT_EQ(leer.ueberschrift.wert(), u"SEHENSWERTE PREISE");
  EXPECT_EQ(leer.textmarkeFarbe.wert(), 65280);
}

}  // namespace
}  // namespace vovida::test
