/*
 * Tests the helpers that need no server, using fakes in its place: a counting unit look-up, a
 * stepping clock under the timer service, and plain inputs for the date and check-digit
 * conversions. The installed look-up and timer service are shared by the whole process, so each
 * test that sets one sets it back to empty before it ends.
 */
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/text/RuntimeError.h>
#include "ShellTestHelpers.h"

#include <services/Timers.h>

#include <stdexcept>

using namespace vovida;

namespace {

TEST(EinheitText, FixedCodesNeedNoServer) {
  int anfragen = 0;
  const EinheitSuche suche = [&](const QString&) {
    ++anfragen;
    return QString();
  };
  const struct {
    const char* code;
    const char* name;
  } faelle[] = {{"CBM", "m³"}, {"CM", "cm"},  {"M", "lfm"}, {"ML", "mm"},
                {"QM", "m²"},  {"ST", "stk"}, {"KG", "kg"}};
  for (const auto& f : faelle) {
    EXPECT_EQ(EinheitText(QString::fromUtf8(f.code), suche), QString::fromUtf8(f.name));
  }
  // None of the seven fixed codes reaches the look-up.
  EXPECT_EQ(anfragen, 0);
}

TEST(EinheitText, OtherCodesGoToTheServer) {
  QStringList gefragt;
  setEinheitSuche([&](const QString& code) {
    gefragt << code;
    return code == u"PAK" ? QStringLiteral("Paket") : QString();
  });
  EXPECT_EQ(EinheitText(QStringLiteral("PAK")), u"Paket");
  EXPECT_EQ(EinheitText(QStringLiteral("ml")), u"");  // codes compare exactly
  EXPECT_EQ(gefragt, (QStringList{QStringLiteral("PAK"), QStringLiteral("ml")}));
  // The lambda holds gefragt by reference, so uninstalling it here keeps a later call from
  // reaching a list that no longer exists. It also shows that with no look-up the code raises
  // instead of giving "".
  setEinheitSuche(nullptr);
  EXPECT_THROW(EinheitText(QStringLiteral("PAK")), std::logic_error);
}

TEST(ServerDatumWandeln, ReadsServerDateNumbers) {
  // 102 + 1900 gives 2002, then month 03 and day 15; a six-digit number such as 991231 means a
  // year before 2000.
  EXPECT_EQ(ServerDatumWandeln(QStringLiteral("1020315")), QDate(2002, 3, 15));
  EXPECT_EQ(ServerDatumWandeln(QStringLiteral("991231")), QDate(1999, 12, 31));
  EXPECT_EQ(ServerDatumWandeln(QStringLiteral("1240229")), QDate(2024, 2, 29));
  // No date instead of a failure for what names no day.
  for (const char* kaputt : {"0", "", "abc", "1020230", "1021301", "1020300", "-5"}) {
    EXPECT_EQ(ServerDatumWandeln(QString::fromUtf8(kaputt)), std::nullopt) << kaputt;
  }
}

TEST(EANPruefziffer, AppendsOrReturnsTheCheckDigit) {
  // Weights 1 and 3 alternate from the left over the twelve digits: 4+0+0+18+3+24+1+9+3+9+9+9 =
  // 89, and 10 − 9 gives the check digit 1.
  EXPECT_EQ(EANPruefziffer(QStringLiteral("400638133393"), false), u"4006381333931");
  EXPECT_EQ(EANPruefziffer(QStringLiteral("400638133393"), true), u"1");
  EXPECT_EQ(EANPruefziffer(QStringLiteral("9638507"), true), u"4");  // EAN-8 96385074
  EXPECT_EQ(EANPruefziffer(QStringLiteral("55"), true), u"0");       // sum 20: 10 gives 0
  try {
    EANPruefziffer(QStringLiteral("40063813339x"), true);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kFehlerTypen);
  }
}

// Moves on by a fixed step at every reading, so a wait ends after a few readings.
class SchrittUhr final : public kesto::services::Clock {
 public:
  explicit SchrittUhr(std::chrono::milliseconds schritt) : schritt_(schritt) {}
  std::chrono::milliseconds now() const override { return jetzt_ += schritt_; }

 private:
  std::chrono::milliseconds schritt_;
  // Mutable because now() is const yet must move on at each reading.
  mutable std::chrono::milliseconds jetzt_{0};
};

TEST(Warten, WaitsOnTheServiceClock) {
  // Warten lets window events run, which needs an application object.
  kesto::testing::ensureQtTestApplication();
  using std::chrono::milliseconds;
  // Warten reads the clock of this service, so the stepping clock ends the wait without real time
  // passing.
  kesto::services::setTimerService(
      std::make_shared<kesto::services::TimerService>(std::make_shared<SchrittUhr>(milliseconds(400))));
  EXPECT_EQ(Warten(100), 1);  // readings at 400, 800, 1200 ms after the start
  EXPECT_EQ(Warten(0), 0);
  kesto::services::setTimerService(nullptr);
}

}  // namespace
