/*
 * Checks FarbeAusKennung: fixed letters give fixed colours, lowercase, empty or unknown letters
 * give 0, and "A" reads the colour saved under the given key in the "Farben" section, or a
 * fallback when nothing is saved there.
 */
#include <vovida/windows/Schriftenladen.h>

#include <gtest/gtest.h>

#include <registry/Settings.h>

#include <cstdint>

using namespace vovida;

TEST(FarbeAusKennung, LettersAreExactAndCaseSensitive) {
  // Clears the section first so values left by other runs cannot change the results; only the
  // first "A" key then has a saved value.
  kesto::registry::DeleteSetting("Vovida", "Farben");
  kesto::registry::SaveSetting("Vovida", "Farben", "12_SchriftFarbe", "4227327");
  const struct {
    const char* kennung;
    const char* schluessel;
    std::int32_t wert;
  } faelle[] = {
      {"R", "", 255},
      {"G", "", 65280},
      {"B", "", 16711680},
      {"S", "", 0},
      {"W", "", 16777215},
      {"N", "", 16711935},
      {"r", "", 0},
      {"n", "", 0},
      {"a", "12_SchriftFarbe", 0},
      {"", "", 0},
      {"X", "", 0},
      {"A", "12_SchriftFarbe", 4227327},
      {"A", "13_PinselFarbe", 12632256},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(FarbeAusKennung(QString::fromUtf8(f.kennung), QString::fromUtf8(f.schluessel)), f.wert)
        << f.kennung << " " << f.schluessel;
  // Removes the saved colour again so later tests start without it.
  kesto::registry::DeleteSetting("Vovida", "Farben");
}
