// Articles read from the stand-in server with the demo data: the record's fields,
// the currency the caller passes into the base-price text, and the state of the record
// for an article found, one the server does not know and a number that reads nothing.
#include "WindowFixture.h"

#include <vovida/artikel/ArtikelLesen.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>

#include <cstddef>

namespace vovida::test {
namespace {

// Logged in against the stand-in server as the program logs in.
class ArtikeldatenTest : public WindowTest {
 protected:
  void logIn() {
    startServer();
    scriptLogin(QStringLiteral("DEMO"), QStringLiteral("demo"));
    fensterliste().holen<FMStart>().Form_Load();
  }
};

struct Fall {
  const char* nummer;
  const char* waehrung;
  Artikelstatus status;
  const char* bez1;  // "alt": what the record held before
  const char* grundpreistext;
  std::size_t boxen;  // reported to the user
};

TEST_F(ArtikeldatenTest, FoundUnknownAndNothingToRead) {
  logIn();
  const Fall faelle[] = {
      {"100021", "EUR", Artikelstatus::Ok, "Außenputz", "25 kg (Grundpreis 1kg = 0,50 EUR)", 0},
      // The currency is the caller's; nothing of it comes from a window.
      {"100021", "CHF", Artikelstatus::Ok, "Außenputz", "25 kg (Grundpreis 1kg = 0,50 CHF)", 0},
      // No base-price data: an empty base-price text, and still found.
      {"100006", "EUR", Artikelstatus::Ok, nullptr, "", 0},
      // Unknown: reported, and the record keeps what it held.
      {"999999", "EUR", Artikelstatus::Fehler, "alt", "alt", 1},
      // Nothing to read: no server access, the record untouched.
      {"0", "EUR", Artikelstatus::Ungelesen, "alt", "alt", 0},
      {"", "EUR", Artikelstatus::Ungelesen, "alt", "alt", 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.nummer);
    Artikeldaten d;
    d.Bez1 = d.Grundpreistext = QStringLiteral("alt");
    const std::size_t vorher = boxTexts().size();
    ArtikelLesen(QString::fromUtf8(f.nummer), QString::fromUtf8(f.waehrung), d);
    EXPECT_EQ(d.Status, f.status);
    if (f.bez1) {
      EXPECT_EQ(d.Bez1, QString::fromUtf8(f.bez1));
    }
    EXPECT_EQ(d.Grundpreistext, QString::fromUtf8(f.grundpreistext));
    EXPECT_EQ(boxTexts().size(), vorher + f.boxen);
  }
}

TEST_F(ArtikeldatenTest, FieldsOfADemoArticle) {
  logIn();
  Artikeldaten d;
  ArtikelLesen(QStringLiteral("100021"), QStringLiteral("EUR"), d);
  ASSERT_EQ(d.Status, Artikelstatus::Ok);
  EXPECT_EQ(d.Bez2, QStringLiteral("Sack 25 kg"));
  EXPECT_DOUBLE_EQ(d.Verkaufspreis.toDouble(), 12.5);
  EXPECT_EQ(d.Einheit, QStringLiteral("Sack"));
  EXPECT_EQ(d.EAN.size(), 13);
}

// The base price of a base-price text at another sale price: its content divides the price;
// a text of another form, or with content and base in different units, stays as it is.
TEST(Grundpreistext, FollowsTheSalePrice) {
  const struct {
    const char* text;
    double preis;
    const char* erwartet;
  } faelle[] = {
      {"25 kg (Grundpreis 1kg = 0,76 EUR)", 1234.5, "25 kg (Grundpreis 1kg = 49,38 EUR)"},
      {"25 kg (Grundpreis 1kg = 0,76 EUR)", -5, "25 kg (Grundpreis 1kg = -0,20 EUR)"},
      {"0,31 l (Grundpreis 1l = 12,74 EUR)", 3.95, "0,31 l (Grundpreis 1l = 12,74 EUR)"},
      {"25 kg (Grundpreis 1kg = 0,76 EUR)", 50, "25 kg (Grundpreis 1kg = 2,- EUR)"},
      {"750 ml (Grundpreis 1l = 22,53 EUR)", 10, "750 ml (Grundpreis 1l = 22,53 EUR)"},
      {"0 kg (Grundpreis 1kg = 0,76 EUR)", 10, "0 kg (Grundpreis 1kg = 0,76 EUR)"},
      {"Grundpreis auf Anfrage", 10, "Grundpreis auf Anfrage"},
      {"", 10, ""},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(GrundpreistextZumPreis(QString::fromUtf8(f.text), f.preis), QString::fromUtf8(f.erwartet))
        << f.text << " at " << f.preis;
}

}  // namespace
}  // namespace vovida::test
