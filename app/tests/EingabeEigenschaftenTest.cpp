// Generated typing into the poster editor's price and number boxes, as a shop employee types:
// digits, letters, separators and German words. After any input the box shows what it took
// or its last good value, and the sheet carries what the box shows, under the number whose
// data it is. Fixed seed and a bounded count (RC_PARAMS overrides both).
#include "MainWindowFixture.h"

#include "UserInput.h"

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/signs/Schilder.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/warteschlange/Warteschlangenfenster.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <GermanWords.h>
#include <rapidcheck.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace vovida::test {
namespace {

const bool kFesteSaat = [] {
  ::setenv("RC_PARAMS", "seed=4711 max_success=60 max_size=40", 0);
  return true;
}();

// Every 97th word of the German word list, a few of each length.
const std::vector<std::string>& woerter() {
  static const std::vector<std::string> liste = [] {
    std::vector<std::string> w;
    const std::vector<std::string>& alle = kesto::test::germanWords();
    for (std::size_t i = 96; i < alle.size(); i += 97) w.push_back(alle[i]);
    return w;
  }();
  return liste;
}

rc::Gen<std::string> aus(const std::string& zeichen, int hoechstens) {
  return rc::gen::map(
      rc::gen::container<std::vector<int>>(rc::gen::inRange(0, static_cast<int>(zeichen.size()))),
      [zeichen, hoechstens](const std::vector<int>& i) {
        std::string s;
        for (std::size_t k = 0; k < i.size() && static_cast<int>(k) < hoechstens; ++k)
          s += zeichen[static_cast<std::size_t>(i[k])];
        return s;
      });
}

rc::Gen<std::string> wort() {
  return rc::gen::map(rc::gen::inRange<std::size_t>(0, woerter().size()),
                      [](std::size_t i) { return woerter()[i]; });
}

// What people type into a price box.
rc::Gen<std::string> preiseingabe() {
  return rc::gen::oneOf(aus("0123456789", 12),
                        rc::gen::apply([](const std::string& a, const std::string& b) { return a + "," + b; },
                                       aus("0123456789", 10), aus("0123456789", 3)),
                        aus("0123456789,.-% ax€", 14), wort(),
                        rc::gen::apply([](const std::string& a, const std::string& w) { return a + w; },
                                       aus("0123456789,", 5), wort()));
}

// What people type or scan into an article number box.
rc::Gen<std::string> nummerneingabe() {
  return rc::gen::oneOf(
      rc::gen::element<std::string>("100050", "100003", "100001", "100021", "999999", "100099",
                                    "4006381333931", "4006381111999", "20100003", "000100003"),
      aus("0123456789", 14), aus("0123456789 a-.", 9), wort(),
      rc::gen::apply([](const std::string& a, const std::string& b) { return a + " " + b; },
                     aus("0123456789", 4), aus("0123456789", 3)));
}

// The amount a price text stands for, points between thousands left out.
std::optional<double> betrag(const QString& text) {
  QString t = text.trimmed();
  t.remove(u'.');
  if (t.endsWith(QStringLiteral(",-"))) t.chop(2);
  bool ok = false;
  const double wert = QLocale(QLocale::German).toDouble(t, &ok);
  return ok ? std::optional<double>(wert) : std::nullopt;
}

class Eingaben : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SchilderEinrichten();
    logIn("A4N");
    activate(start());
    test::click(*start().CBDaten);
    ASSERT_EQ(Warteschlangenfenster::geladene().size(), 1);
  }
  Warteschlangenfenster& editor() { return *Warteschlangenfenster::geladene().front(); }
  void eingeben(QWidget& box, const QString& text) {
    replaceText(box, text);
    pressKey(editor(), Qt::Key_Return);
  }
  // The sign of the one article listed.
  Schildtexte gedruckt() {
    const std::vector<Schildtexte> schilder = editor().Schilder(SchildumfeldLesen().waehrungen);
    return schilder.empty() ? Schildtexte{} : schilder.front();
  }
};

TEST_F(Eingaben, APriceBoxShowsWhatItTookOrItsLastGoodPriceAndThatIsWhatPrints) {
  eingeben(*editor().ArtNr->lineEdit(), QStringLiteral("100050"));
  const bool gehalten = rc::check("price box", [this] {
    const QString getippt = QString::fromStdString(*preiseingabe());
    Warteschlangenfenster& e = editor();
    const QString vorher = e.PreisEUR->text();
    eingeben(*e.PreisEUR, getippt);
    const QString danach = e.PreisEUR->text();
    RC_LOG() << "getippt " << getippt.toStdString() << " vorher " << vorher.toStdString() << " danach "
             << danach.toStdString() << "\n";
    RC_ASSERT(danach == vorher || (betrag(danach) && betrag(danach) == betrag(getippt)));
    RC_ASSERT(betrag(danach).has_value());
    RC_ASSERT(gedruckt().preisEUR == danach);
  });
  EXPECT_TRUE(gehalten);
}

TEST_F(Eingaben, TheNumberOnTheSheetIsTheNumberWhoseDataItShows) {
  eingeben(*editor().ArtNr->lineEdit(), QStringLiteral("100050"));
  const bool gehalten = rc::check("number box", [this] {
    const QString getippt = QString::fromStdString(*nummerneingabe());
    Warteschlangenfenster& e = editor();
    eingeben(*e.ArtNr->lineEdit(), getippt);
    RC_LOG() << "getippt " << getippt.toStdString() << " Feld " << e.ArtNrText().toStdString() << "\n";
    RC_ASSERT(e.Liste().contains(e.ArtNrText()));
    for (const Schildtexte& blatt : e.Schilder(SchildumfeldLesen().waehrungen)) {
      Artikeldaten daten;
      ArtikelLesen(blatt.artNr, Hauptwaehrung(), daten);
      RC_ASSERT(daten.Status == Artikelstatus::Ok);
      RC_ASSERT(blatt.bez1 == daten.Bez1);
    }
  });
  EXPECT_TRUE(gehalten);
}

}  // namespace
}  // namespace vovida::test
