// What the editor and the main window hand over to the shelf-label layout: every control and
// switch goes into the record, and a redraw from the windows shows them.
#include "ShelfLabelFixture.h"

#include <vovida/windows/FMStart.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/Startglobale.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSignalBlocker>

#include <activex/Barcode.h>
#include <activex/Page.h>
#include <activex/VSPrinter.h>

#include <functional>

namespace vovida::test {
namespace {

using kesto::activex::PolygonOp;
using kesto::activex::TextBoxOp;

class Regalschilddatenfueller : public ShelfLabelTest {
 protected:
  const kesto::activex::VSPrinter& vorschau() { return start().VSPrinter1; }
  // The dotted outer frames of the first page: one per label.
  int etiketten() {
    int n = 0;
    for (const auto& op : vorschau().pages()[0].ops)
      if (const auto* p = std::get_if<PolygonOp>(&op); p && p->pen.style == kesto::activex::PenStyle::Dot)
        ++n;
    return n;
  }
};

TEST_F(Regalschilddatenfueller, CarriesEveryControlAndSwitchIntoTheRecord) {
  frmRegalBesch& e = editor();
  FMStart& s = start();
  const Regalschilddaten vorher = RegalschilddatenLesen();
  const QString text = QStringLiteral("Fliesenkleber „flexibel“ – Größe 5 kg, 3 €");
  struct Fall {
    const char* was;
    std::function<void()> setzen;
    std::function<bool(const Regalschilddaten&)> getragen;
  };
  // In this order: the fields count while fewer than two articles are listed.
  const Fall faelle[] = {
      {"B", [&] { e.B->setText(QStringLiteral("180")); }, [](const auto& d) { return d.breite == mm(180); }},
      {"H", [&] { e.H->setText(QStringLiteral("40,5")); }, [](const auto& d) { return d.hoehe == mm(40.5); }},
      {"TextMarkeFarbe", [&] { e.TextMarkeFarbe = 255; },
       [](const auto& d) { return d.textMarkeFarbe == 255u; }},
      {"RadionBestellung", [&] { e.RadionBestellung->setChecked(true); },
       [](const auto& d) { return d.ueberschriftart == Ueberschrift::Bestellung; }},
      {"RadioRest", [&] { e.RadioRest->setChecked(true); },
       [](const auto& d) { return d.ueberschriftart == Ueberschrift::Rest; }},
      {"RadioWerbung", [&] { e.RadioWerbung->setChecked(true); },
       [](const auto& d) { return d.ueberschriftart == Ueberschrift::Werbung; }},
      {"RadioAktion", [&] { e.RadioAktion->setChecked(true); },
       [](const auto& d) { return d.ueberschriftart == Ueberschrift::Aktion; }},
      {"ArtNr",
       [&] {
         e.setArtNrText(QStringLiteral("100002"));
         e.Uebernehmen_Click();
       },
       [](const auto& d) { return d.schilder.size() == 1 && d.schilder[0].artNr == u"100002"; }},
      {"Bez1", [&] { e.Bez1->setText(text); }, [&](const auto& d) { return d.schilder.at(0).bez1 == text; }},
      {"Bez2", [&] { e.Bez2->setText(text); }, [&](const auto& d) { return d.schilder.at(0).bez2 == text; }},
      {"Bez3", [&] { e.Bez3->setText(text); }, [&](const auto& d) { return d.schilder.at(0).bez3 == text; }},
      {"Grundpreis", [&] { e.Grundpreis->setText(text); },
       [&](const auto& d) { return d.schilder.at(0).grundpreis == text; }},
      {"PreisEUR", [&] { e.PreisEUR->setText(QStringLiteral("7,25")); },
       [](const auto& d) { return d.schilder.at(0).preisEUR == u"7,25"; }},
      {"Ueberschrift", [&] { e.Ueberschrift->setText(text); },
       [&](const auto& d) { return d.schilder.at(0).ueberschrift == text; }},
      {"Per", [&] { e.Per->setText(QStringLiteral("m²")); },
       [](const auto& d) { return d.schilder.at(0).per == u"m²"; }},
      {"Preis_Info", [&] { e.Preis_Info->setText(text); },
       [&](const auto& d) { return d.schilder.at(0).info == text; }},
      {"the list",
       [&] {
         e.ArtNr->clear();
         enqueue({QStringLiteral("100001"), QStringLiteral("100003")});
       },
       [](const auto& d) {
         return d.schilder.size() == 2 && d.schilder[1].artNr == u"100003" &&
                d.schilder[1].bez1 == u"Artikel 100003";
       }},
      {"Grundpreis (main window)", [&] { s.Grundpreis->setChecked(!vorher.umfeld.grundpreis); },
       [&](const auto& d) { return d.umfeld.grundpreis != vorher.umfeld.grundpreis; }},
      {"Raster", [&] { s.Raster->setChecked(!vorher.umfeld.raster); },
       [&](const auto& d) { return d.umfeld.raster != vorher.umfeld.raster; }},
      {"ZweiPreise", [&] { s.ZweiPreise->setChecked(!vorher.umfeld.waehrungen.zweiPreise); },
       [&](const auto& d) { return d.umfeld.waehrungen.zweiPreise != vorher.umfeld.waehrungen.zweiPreise; }},
      {"NeuerStil", [&] { startglobale().NeuerStil = !vorher.umfeld.neuerStil; },
       [&](const auto& d) { return d.umfeld.neuerStil != vorher.umfeld.neuerStil; }},
      {"price fonts",
       [&] {
         Startglobale& g = startglobale();
         g.FontHW = QStringLiteral("Kipp");
         g.FontNW = QStringLiteral("Courier");
         g.FontPKZHW = QStringLiteral("Times");
         g.FontPER = QStringLiteral("Helvetica");
         g.FontINFO = QStringLiteral("Arial");
       },
       [](const auto& d) {
         const Preisschriften& s = d.umfeld.preisschriften;
         return s.HW == u"Kipp" && s.NW == u"Courier" && s.PKZHW == u"Times" && s.PER == u"Helvetica" &&
                s.INFO == u"Arial";
       }},
      {"PersonalName", [&] { kestoapi().PersonalName = QStringLiteral("Jürgen Weiß"); },
       [](const auto& d) { return d.umfeld.personalName == u"Jürgen Weiß"; }},
      // The bar codes are the logged-in firm's: another firm has none of these articles.
      {"Firma", [&] { kestoapi().Firma = QStringLiteral("7"); },
       [](const auto& d) { return d.strichcodes == std::vector<QString>(2); }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    EXPECT_FALSE(f.getragen(RegalschilddatenLesen()));
    f.setzen();
    EXPECT_TRUE(f.getragen(RegalschilddatenLesen()));
  }
}

// Each label's bar code is read with the record, from the server, before anything is drawn.
TEST_F(Regalschilddatenfueller, ReadsEachLabelsBarCodeFromTheServer) {
  enqueue({QStringLiteral("100001"), QStringLiteral("999999"), QStringLiteral("100002")});
  const Regalschilddaten d = RegalschilddatenLesen();
  const std::vector<QString> erwartet{eanFromServer(QStringLiteral("100001")), QString(),
                                      eanFromServer(QStringLiteral("100002"))};
  EXPECT_EQ(erwartet[0].size(), 13);
  EXPECT_EQ(d.strichcodes, erwartet);
  EXPECT_EQ(Serverarbeitstiefe(), 0);
}

// The entry the fields hold draws from them, saved or not; the others as stored.
TEST_F(Regalschilddatenfueller, TheFieldsEntryDrawsFromTheUnsavedFields) {
  for (const bool eines : {false, true}) {
    SCOPED_TRACE(eines);
    frmRegalBesch& e = editor();
    e.ArtNr->clear();
    if (eines) enqueue({QStringLiteral("100001")});
    e.setArtNrText(QStringLiteral("100002"));
    e.Uebernehmen_Click();
    e.Bez1->setText(QStringLiteral("ungespeichert"));
    start().Aktualisieren_Click();
    ASSERT_EQ(vorschau().PageCount(), 1);
    ASSERT_EQ(etiketten(), eines ? 2 : 1);
    bool gefunden = false;
    for (const auto& op : vorschau().pages()[0].ops)
      if (const auto* t = std::get_if<TextBoxOp>(&op)) gefunden = gefunden || t->text == "ungespeichert";
    EXPECT_TRUE(gefunden);
  }
}

// After a redraw the editor's hidden bar-code control holds the last drawn label's EAN: ""
// where the server knows the article not, the label's before a later failure ends the run.
TEST_F(Regalschilddatenfueller, TheBarCodeControlHoldsTheLastDrawnLabelsEan) {
  enqueue({QStringLiteral("100001"), QStringLiteral("100002")});
  start().Aktualisieren_Click();
  const QString ean = eanFromServer(QStringLiteral("100002"));
  ASSERT_EQ(ean.size(), 13);
  EXPECT_EQ(editor().Barcode1->Text(), ean);

  enqueue({QStringLiteral("999999")});
  start().Aktualisieren_Click();
  EXPECT_EQ(editor().Barcode1->Text(), QString());

  Schriftdefinitionen().setzen(26, 4, QStringLiteral("x"));  // the date line's spacing, after the bar code
  boxesBefore = boxes->shown().size();
  start().Aktualisieren_Click();
  EXPECT_EQ(newBoxTexts().size(), 1u);
  EXPECT_EQ(editor().Barcode1->Text(), eanFromServer(QStringLiteral("100001")));
}

// A size the editor holds that gives no labels ends the redraw with one message.
TEST_F(Regalschilddatenfueller, ASizeThatGivesNoLabelsEndsTheRedrawWithOneMessage) {
  struct Fall {
    bool hoehe;  // else the width
    const char* text;
    const char* meldung;  // "": any text after the heading
  };
  const Fall faelle[] = {
      {true, "0", "Ungültige Schildhöhe"}, {true, "x", "Ungültige Schildhöhe"}, {false, "x", ""}};
  enqueue(7);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    frmRegalBesch& e = editor();
    e.B->setText(QStringLiteral("170"));
    e.H->setText(QStringLiteral("50"));
    start().Aktualisieren_Click();  // a valid document to begin with
    ASSERT_EQ(vorschau().PageCount(), 2);
    boxesBefore = boxes->shown().size();
    QLineEdit* feld = f.hoehe ? e.H : e.B;
    {
      const QSignalBlocker sperre(feld);  // any text, as a stored size may hold it
      feld->setText(QString::fromUtf8(f.text));
    }
    start().Aktualisieren_Click();
    const std::string kopf = "Fehler beim Zeichnen der Vorschau:\r\n";
    const auto texte = newBoxTexts();
    ASSERT_EQ(texte.size(), 1u);
    if (*f.meldung)
      EXPECT_EQ(texte[0], kopf + f.meldung);
    else
      EXPECT_EQ(texte[0].rfind(kopf, 0), 0u);
    EXPECT_FALSE(vorschau().documentOpen());
  }
}

}  // namespace
}  // namespace vovida::test
