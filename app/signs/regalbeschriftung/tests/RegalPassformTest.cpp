// Shelf-label texts longer than their room: every word on the label or a message naming the
// field; the headline inside its oval mark.
#include "ShelfLabelFixture.h"

#include "GermanText.h"
#include "PageLayout.h"
#include "Schildfelder.h"
#include "PageOps.h"
#include "PrintCheck.h"
#include "SignCheck.h"
#include <vovida/render/Textsatz.h>

#include <gmock/gmock.h>
#include <rapidcheck.h>

namespace vovida::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class RegalPassform : public Regallayout {
 protected:
  // The label of each sign in mm, 170 x 50 one under the other.
  static std::vector<kesto::test::Outline> etiketten(std::size_t n) {
    std::vector<kesto::test::Outline> e;
    for (std::size_t i = 0; i < n; ++i) e.push_back({20, 15.0 + 50 * static_cast<double>(i % 5), 170, 50});
    return e;
  }
  static std::vector<std::string> texte(const Schildtexte& t) {
    return {t.bez1.toStdString(), t.bez2.toStdString(), t.bez3.toStdString(), t.info.toStdString(),
            t.ueberschrift.toStdString()};
  }
};

TEST_F(RegalPassform, ThePriceInfoAndALongDescriptionShowWhole) {
  Regalschilddaten d = queued(QStringList{QStringLiteral("100050")});
  Schildtexte& t = d.schilder[0];
  t.info = QStringLiteral("Nur solange der Vorrat reicht");
  t.bez1 = QStringLiteral("Akku-Bohrschrauber 18 V im Zubehörkoffer mit zwei Akkus – Qualität geprüft");
  draw(d);
  EXPECT_THAT(kesto::test::checkPrint(vp.pages(), {texte(t)}, {etiketten(1)}, "Regal_lange_Texte"),
              IsEmpty());
}

// Whatever the headline, its letters lie inside the oval mark behind it.
TEST_F(RegalPassform, TheHeadlineKeepsInsideItsOval) {
  Regalschilddaten d = queued(QStringList{QStringLiteral("100001")});
  for (const char* kopf : {"AKTION!", "AUS UNSERER WERBUNG!", "Sonderangebot der Woche"}) {
    SCOPED_TRACE(kopf);
    d.schilder[0].ueberschrift = QString::fromUtf8(kopf);
    draw(d);
    EXPECT_THAT(kesto::test::lettersOutsideOval(vp.pages()[0].ops), IsEmpty());
  }
}

TEST_F(RegalPassform, WhatDoesNotFitAtTheFloorIsNamed) {
  Regalschilddaten d = queued(QStringList{QStringLiteral("100001")});
  struct Fall {
    QString Schildtexte::*feld;
    QString text;
    const char* genannt;
  } faelle[] = {
      {&Schildtexte::ueberschrift, QString(60, u'W'), "„Überschrift“"},
      {&Schildtexte::bez2, QString(50, u'M'), "„Bezeichnung 2“"},
      {&Schildtexte::info, QStringLiteral("Nur solange der Vorrat reicht, in allen Filialen, ab Montag"),
       "„Preisinfo“ passt"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.genannt);
    Regalschilddaten e = d;
    e.schilder[0].*f.feld = f.text;
    try {
      draw(e);
      ADD_FAILURE() << "keine Meldung";
    } catch (const Passfehler& p) {
      EXPECT_THAT(p.what(), HasSubstr(f.genannt));
    }
  }
}

// Generated labels: German texts up to each field's length, both price styles, the base
// price on and off, one to six labels (two pages). Every word shows on its label or the
// message names its field; nothing overlaps, nothing leaves its label; each label shows the
// number of the article whose texts it shows.
TEST_F(RegalPassform, GeneratedLabelsShowEveryWordOrNameIt) {
  const QStringList nummern{QStringLiteral("100001"), QStringLiteral("100023"), QStringLiteral("100050")};
  const Regalschilddaten vorlage = queued(nummern);
  int fall = 0;
  EXPECT_TRUE(rc::check([&] {
    Regalschilddaten d = vorlage;
    d.schilder.clear();
    d.umfeld.neuerStil = *rc::gen::arbitrary<bool>();
    d.umfeld.waehrungen.zweiPreise = !d.umfeld.neuerStil;
    d.umfeld.grundpreis = *rc::gen::arbitrary<bool>();
    const int n = *rc::gen::inRange(1, 7);
    for (int i = 0; i < n; ++i) {
      Schildtexte t = vorlage.schilder[static_cast<std::size_t>(*rc::gen::inRange(0, 3))];
      texteErzeugen(t, 60, 30, 30);
      d.schilder.push_back(t);
    }
    if (!gezeichnetOderBenannt([&] { draw(d); }, d.schilder)) return;
    RC_ASSERT(vp.pages().size() == static_cast<std::size_t>((n + 4) / 5));
    std::vector<std::vector<std::string>> seitentexte(vp.pages().size());
    std::vector<std::vector<kesto::test::Outline>> seitenetiketten(vp.pages().size());
    for (std::size_t i = 0; i < d.schilder.size(); ++i) {
      const Schildtexte& t = d.schilder[i];
      const auto& ops = vp.pages()[i / 5].ops;
      const kesto::test::Outline etikett = etiketten(i + 1).back();
      // The label's own texts and its number, read from the lines that lie on it.
      std::vector<kesto::activex::DrawOp> auf;
      for (const kesto::test::Area& a : kesto::test::areas(ops)) {
        const QPointF mitte = a.outline.boundingRect().center();
        if (mitte.y() >= etikett.y && mitte.y() < etikett.y + etikett.h) auf.push_back(ops[a.op]);
      }
      std::vector<std::string> erwartet = texte(t);
      erwartet.push_back("ArtNr.: " + t.artNr.toStdString());
      if (d.umfeld.grundpreis) erwartet.push_back(t.grundpreis.toStdString());
      RC_ASSERT(kesto::test::missingTexts(kesto::test::shownText(auf), erwartet) ==
                std::vector<std::string>{});
      for (const std::string& e : erwartet) seitentexte[i / 5].push_back(e);
      seitenetiketten[i / 5].push_back(etikett);
    }
    for (std::size_t s = 0; s < vp.pages().size(); ++s)
      RC_ASSERT(kesto::test::checkSignPage(vp.pages()[s].ops, seitenetiketten[s], {}) ==
                std::vector<std::string>{});
    if (fall++ == 0)
      RC_ASSERT(kesto::test::checkPrint(vp.pages(), seitentexte, seitenetiketten, "Regal_generiert") ==
                std::vector<std::string>{});
  }));
}

}  // namespace
}  // namespace vovida::test
