/*
 * Checks that the tile editor's three pages and its dimensions window draw whole, saving each grab
 * as a PNG when KESTO_SCREENSHOTS names a folder. With article 200002 entered, each shown page
 * must keep every visible control inside the editor. The dimensions window, opened modally from
 * the Bearbeiten action, is shown, grabbed and hidden by a script queued before the trigger.
 */
#include "TileEditorFixture.h"

#include <vovida/tiles/frmFliesenSchildDimensionen.h>

#include <QAction>
#include <QPixmap>

namespace vovida::test {
namespace {

class FliesenFensterBildTest : public TileEditorTest {
 protected:
  // The window as drawn; kept in KESTO_SCREENSHOTS when that is set.
  static QImage bild(QWidget& fenster, const char* name) {
    const QImage b = fenster.grab().toImage();
    // Saved only when the variable is non-empty, as the folder, a slash, then the given name.
    if (const QByteArray ordner = qgetenv("KESTO_SCREENSHOTS"); !ordner.isEmpty())
      b.save(QString::fromUtf8(ordner) + u'/' + QString::fromUtf8(name));
    return b;
  }
};

TEST_F(FliesenFensterBildTest, EveryPageFitsTheWindow) {
  frmFliesenSchild& f = editor();
  enter(*f.ArtNr, QStringLiteral("200002"));
  const char* namen[] = {"frmFliesenSchild-1.png", "frmFliesenSchild-2.png", "frmFliesenSchild-3.png"};
  for (int nr = 1; nr <= 3; ++nr) {
    showTab(f, nr);
    EXPECT_EQ(fliesendaten().AktuelleZeile, 1);
    const QImage b = bild(f, namen[nr - 1]);
    EXPECT_GE(b.width(), 4725 / 15);
    // Every control of the page lies inside the window.
    for (QWidget* w : f.Frame1[static_cast<std::size_t>(nr - 1)]->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      // mapTo gives the top-left in the editor's coordinates, so nested controls are compared with
      // the editor's own rect.
      const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
      EXPECT_TRUE(f.rect().contains(r)) << w->objectName().toStdString();
    }
  }
}

TEST_F(FliesenFensterBildTest, DimensionsWindow) {
  // Queued before the trigger, so that it is there when the modal window opens.
  modalScript.push_back([](QWidget& fenster) {
    fenster.show();
    const QImage b = bild(fenster, "frmFlliesenSchildDimensionen.png");
    EXPECT_FALSE(b.isNull());
    fenster.hide();
  });
  editor().mBearbeiten->trigger();
  EXPECT_EQ(modalShown.back(), frmFlliesenSchildDimensionen::kName);
}

}  // namespace
}  // namespace vovida::test
