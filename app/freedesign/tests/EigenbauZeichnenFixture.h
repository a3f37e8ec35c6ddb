// The free-design layout tests' design: loaded from the defaults, drawn on a preview of its
// own. No server: the editor's boxes and the settings store are all the layout reads.
#pragma once

#include "WindowFixture.h"

#include <vovida/freedesign/EigenbauGlobale.h>
#include <vovida/freedesign/EigenbaudatenFuellen.h>
#include "PageOps.h"
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/Startglobale.h>

#include <activex/VSPrinter.h>

#include <QTemporaryDir>

#include <set>
#include <vector>

namespace vovida::test {

// Each test starts from the design "Neu", read fresh in SetUp, with one article and its price. Its
// sources point at this fixture's own printer and rich-text bodies. A test changes fields of m or
// u, calls zeichnen and reads back what vp recorded.
class EigenbauZeichnenTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The shared design state is reset before the model reads its design. The start globals' fonts
    // and currency signs are set before u copies those signs below.
    eigenbauGlobaleZuruecksetzen();
    auto& g = startglobale();
    g.FontHW = g.FontNW = g.FontPKZHW = g.FontPER = g.FontINFO = QStringLiteral("Arial");
    g.WaehrungszeichenHW = QStringLiteral("öS");
    g.WaehrungszeichenNW = QStringLiteral("€");
    m.lesen(QStringLiteral("Neu"));
    m.SpeicherName.Text = QStringLiteral("Neu");
    // The folder path ends in a slash because file names are appended to it directly, as with the
    // tests' Neu1.rtf.
    m.t_Fileablage = ordner.path() + u'/';
    m.ArtNr.List = {QStringLiteral("100021")};
    m.ArtNr.Text = QStringLiteral("100021");
    m.PreisEUR = QStringLiteral("10,-");
    m.Grundpreis = QStringLiteral("1 kg = 10,-");
    rtf.setRichText(QStringLiteral("{\\rtf1 Eins}"));
    // u holds plain pointers to this fixture's own printer and bodies, so it is only valid while
    // the fixture lives.
    u.vp = &vp;
    u.RTF = &rtf;
    u.RTFText = &rtfText;
    u.umfeld.waehrungen.zweiPreise = true;
    u.umfeld.grundpreis = true;
    u.umfeld.waehrungen.Faktor = QStringLiteral("13,7603");
    u.umfeld.personalName = QStringLiteral("Demo Benutzer");
    u.umfeld.waehrungen.HW = g.WaehrungszeichenHW;
    u.umfeld.waehrungen.NW = g.WaehrungszeichenNW;
    // These are snapshots of the stored price fonts and font table. A test that changes a font
    // definition must take SchriftdefinitionenStand again before drawing.
    u.umfeld.preisschriften = PreisschriftenLesen();
    u.umfeld.schrifttabelle = SchriftdefinitionenStand();
    u.umfeld.heute = QDate(2026, 12, 10);
    u.firmenlogo = ordner.path() + QStringLiteral("\\logo");
  }
  // fehlerWerfen turns a failed result into a thrown error, which is why tests can expect
  // Passfehler from this call.
  void zeichnen() { EigenbauModellZeichnen(m, u).fehlerWerfen(); }
  // Page i is counted from 0 in the order vp recorded its pages.
  const kesto::activex::Page& seite(int i = 0) const { return vp.pages()[static_cast<std::size_t>(i)]; }
  // Only text boxes carrying rich text are kept, which are the body boxes. They are copied out of
  // the page's ops.
  std::vector<kesto::activex::TextBoxOp> koerper(int i = 0) const {
    std::vector<kesto::activex::TextBoxOp> k;
    for (const kesto::activex::TextBoxOp* t : kesto::test::opsOf<kesto::activex::TextBoxOp>(seite(i).ops))
      if (t->richText) k.push_back(*t);
    return k;
  }
  // The vertices of the cutting marks: where the two lines of each mark meet.
  std::set<std::pair<double, double>> marken(int i = 0) const {
    std::set<std::pair<double, double>> ecken;
    // Only each line's start point is kept. The set merges equal points, so tests also count the
    // lines to see that both lines of a mark were drawn.
    for (const kesto::activex::LineOp* l : kesto::test::opsOf<kesto::activex::LineOp>(seite(i).ops))
      ecken.insert({l->from.x.mm(), l->from.y.mm()});
    return ecken;
  }

  QTemporaryDir ordner;
  EigenbauModell m;
  EigenbauQuellen u;
  kesto::activex::VSPrinter vp;
  RtfCodeKoerper rtf, rtfText;
};

}  // namespace vovida::test
