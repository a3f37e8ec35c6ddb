// A main window logged in against the demo server with the tile signs set up, the editor
// shown, and helpers that type and click as a user does.
#pragma once

#include "MainWindowFixture.h"
#include "TileLayoutFixture.h"

#include "UserInput.h"

#include <vovida/tiles/Fliesen.h>
#include <vovida/tiles_layout/Fliesendaten.h>
#include <vovida/tiles_layout/FliesenschilderDrucken.h>
#include <vovida/tiles/Fliesenspeicher.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/artikel/ArtikelLesen.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/tiles/frmFliesenSchild.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTest>

#include <registry/Settings.h>

#include <map>
#include <string>

namespace vovida::test {

class TileEditorTest : public TileSignsTest {
 protected:
  void SetUp() override {
    TileSignsTest::SetUp();
    logIn("A4N");
  }
  // Automatic tile data on or off on the server, before the editor opens.
  static void setAutomaticTileData(bool on) {
    ParameterSchreiben(QStringLiteral("PLAKAT"), QStringLiteral("FLIESEN"),
                       on ? QStringLiteral("A") : QString());
  }
  // An article as the editor reads it from the server.
  static Artikeldaten artikel(const char* nummer) {
    Artikeldaten a;
    ArtikelLesen(QString::fromLatin1(nummer), Hauptwaehrung(), a);
    return a;
  }
  frmFliesenSchild& editor() {
    frmFliesenSchild& f = FormZeigen<frmFliesenSchild>(&start());
    return f;
  }
  // Types the text into the box and presses Enter there.
  static void enter(QWidget& box, const QString& text) {
    // A box on another page: first its tab, as a person clicks it.
    if (auto* f = dynamic_cast<frmFliesenSchild*>(box.window()); f && !box.isVisible())
      for (int nr = 1; nr <= 3; ++nr)
        if (f->Frame1[static_cast<std::size_t>(nr - 1)]->isAncestorOf(&box)) showTab(*f, nr);
    replaceText(box, text);
    test::pressKey(box, Qt::Key_Return);
  }
  static void enter(QComboBox& liste, const QString& text) { enter(*liste.lineEdit(), text); }
  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
  // Option and check boxes take clicks on their box and label, at the left.
  static void tick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
  static void showTab(frmFliesenSchild& f, int nr) {
    activate(f);
    test::click(*f.TabStrip1, f.TabStrip1->tabRect(nr - 1).center());
  }
  // Clicks line n (from 1) of the details list.
  static void chooseDetail(QListWidget& details, int n) {
    const QRect r = details.visualItemRect(details.item(n - 1));
    QTest::mouseClick(details.viewport(), Qt::LeftButton, {}, r.center());
  }
  // The values of one section of the per-type memory.
  static std::map<std::string, std::string> storedSection(const QString& type, const char* section) {
    std::map<std::string, std::string> values;
    for (const auto& [k, v] : kesto::registry::GetAllSettings(FliesenAnwendung(type).toStdString(), section))
      values[k] = v;
    return values;
  }
  static void storeSetting(const QString& type, const char* section, const char* key, const char* value) {
    kesto::registry::SaveSetting(FliesenAnwendung(type).toStdString(), section, key, value);
  }
};

}  // namespace vovida::test
