// Every editor as it opens from its option of the main window, and after the user resizes
// it: each label, button and box shows whole, none lies over another, and the texts are
// German.
#include "QtTestApplication.h"
#include "UserInput.h"
#include "WindowFixture.h"

#include <vovida/freedesign/Eigenbau.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/tiles/Fliesen.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/signs/Schilder.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <services/InputBox.h>
#include <services/MessageBox.h>
#include <services/qt/QtMessageBox.h>

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vovida::test {
namespace {

// Digits every box shows at least; an article-number box shows a scanned EAN's 13.
constexpr int kZiffern = 6;
constexpr int kEanZiffern = 13;

bool innenteil(const QWidget& w) {
  // The parts of composite controls are the controls' business.
  for (const QWidget* p = w.parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractScrollArea*>(p) ||
        qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p))
      return true;
  return w.objectName().startsWith(QLatin1String("qt_"));
}

QString beschriftung(const QWidget& w) {
  if (const auto* l = qobject_cast<const QLabel*>(&w)) return l->pixmap().isNull() ? l->text() : QString();
  if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text();
  return {};
}

// What a person would find cut, covered or English in the window.
std::vector<std::string> maengel(QWidget& fenster) {
  std::vector<std::string> m;
  const auto melden = [&](const QWidget& w, const char* was) {
    const QString name =
        w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    m.push_back(
        QStringLiteral("%1 \"%2\": %3").arg(name, beschriftung(w), QString::fromUtf8(was)).toStdString());
  };
  static const std::set<QString> englisch = {
      QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Close"),
      QStringLiteral("Open"), QStringLiteral("Delete"), QStringLiteral("Apply"),
      QStringLiteral("Yes"),  QStringLiteral("No"),     QStringLiteral("Print")};
  const QRect innen = fenster.rect();
  for (QWidget* w : fenster.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&fenster) || w->isWindow() || innenteil(*w)) continue;
    const QString text = beschriftung(*w);
    if (!text.isEmpty()) {
      if (englisch.count(QString(text).remove(u'&'))) melden(*w, "English");
      if (w->width() < w->minimumSizeHint().width() || w->height() < w->minimumSizeHint().height())
        melden(*w, "cut");
    }
    const QFontMetrics fm(w->font());
    const bool artikelnummer = w->objectName() == QLatin1String("ArtNr");
    if (auto* box = qobject_cast<QLineEdit*>(w); box && !qobject_cast<QComboBox*>(w->parentWidget())) {
      const int ziffern = artikelnummer ? kEanZiffern : std::min(box->maxLength(), kZiffern);
      const int noetig = fm.horizontalAdvance(QString(ziffern, u'0')) + 8;
      if (box->width() < noetig)
        melden(*w, QStringLiteral("%1 px, too narrow for %2 digits (%3 px)")
                       .arg(box->width())
                       .arg(ziffern)
                       .arg(noetig)
                       .toUtf8()
                       .constData());
    }
    if (auto* box = qobject_cast<QComboBox*>(w); box && box->isEditable() && artikelnummer) {
      const int noetig = fm.horizontalAdvance(QString(kEanZiffern, u'0')) + box->height();  // the arrow
      if (box->width() < noetig) melden(*w, "too narrow for an EAN");
    }
    // Inside the window and not under a sibling.
    if (!innen.contains(QRect(w->mapTo(&fenster, QPoint(0, 0)), w->size()))) melden(*w, "outside the window");
    if (QWidget* eltern = w->parentWidget(); eltern && !innenteil(*eltern)) {
      for (QObject* o : eltern->children()) {
        auto* anderer = qobject_cast<QWidget*>(o);
        if (!anderer || anderer == w || anderer->isWindow() || !anderer->isVisibleTo(&fenster) ||
            innenteil(*anderer))
          continue;
        // Each pair once.
        if (eltern->children().indexOf(o) < eltern->children().indexOf(w)) continue;
        if (w->geometry().intersects(anderer->geometry())) {
          const auto ort = [](const QRect& r) {
            return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
          };
          melden(*w, QStringLiteral("%1 over %2 \"%3\" %4")
                         .arg(ort(w->geometry()), anderer->objectName(), beschriftung(*anderer),
                              ort(anderer->geometry()))
                         .toUtf8()
                         .constData());
        }
      }
    }
  }
  return m;
}

class EditorenTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    eingaben = std::make_shared<kesto::services::ScriptedInputBox>();
    kesto::services::setInputBoxPort(eingaben);
    SchilderEinrichten();
    FliesenEinrichten();
    EigenbauEintragen();
    startServer();
    scriptLogin(QStringLiteral("DEMO"), QStringLiteral("demo"));
    start().Form_Load();
    start().show();
  }
  void TearDown() override {
    WindowTest::TearDown();
    kesto::services::setInputBoxPort(nullptr);
  }
  FMStart& start() { return fensterliste().holen<FMStart>(); }

  std::shared_ptr<kesto::services::ScriptedInputBox> eingaben;
};

TEST_F(EditorenTest, EveryEditorShowsItsControlsWholeAsItOpensAndWhenResized) {
  for (const Schildart& art : kSchildarten) {
    const QString code = QString::fromUtf8(art.code);
    SCOPED_TRACE(art.code);
    eingaben->answer("Testentwurf");  // the free design asks for a name
    if (start().Option(code)->isChecked())
      start().CBDaten->click();
    else
      start().Option(code)->setChecked(true);
    QCoreApplication::processEvents();
    for (QWidget* fenster : QApplication::topLevelWidgets()) {
      if (!fenster->isVisible() || fenster == &start() || fenster->windowType() == Qt::Popup) continue;
      SCOPED_TRACE(fenster->objectName().toStdString());
      ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster));
      EXPECT_EQ(maengel(*fenster), std::vector<std::string>{}) << "as it opens";
      const QSize geoeffnet = fenster->size();
      fenster->resize(1, 1);  // as small as it lets itself be made
      QCoreApplication::processEvents();
      EXPECT_EQ(maengel(*fenster), std::vector<std::string>{})
          << "made small: " << fenster->width() << "x" << fenster->height();
      fenster->resize(geoeffnet * 3 / 2);
      QCoreApplication::processEvents();
      EXPECT_EQ(maengel(*fenster), std::vector<std::string>{}) << "made large";
      // Widened to show the picture or the rich text, and narrowed again.
      for (const char* breiter : {"BildJN", "RFTJN"}) {
        if (auto* knopf = fenster->findChild<QPushButton*>(QString::fromLatin1(breiter))) {
          knopf->click();
          QCoreApplication::processEvents();
          EXPECT_EQ(maengel(*fenster), std::vector<std::string>{}) << "widened";
          knopf->click();
          QCoreApplication::processEvents();
          EXPECT_EQ(maengel(*fenster), std::vector<std::string>{}) << "narrowed again";
        }
      }
      fenster->hide();
    }
  }
}

// The next box is a real one, and the scanner sends 100004 Return 100005 Return into it
// before the person closes it with Return; later boxes are answered by the script.
class ScanUnterMeldung final : public kesto::services::MessageBoxPort {
 public:
  explicit ScanUnterMeldung(std::shared_ptr<kesto::services::MessageBoxPort> danach)
      : danach_(std::move(danach)) {}
  int show(const kesto::services::MessageBoxRequest& r) override {
    if (gezeigt++) return danach_->show(r);
    kesto::testing::whenModalShows([this](QWidget& box) {
      for (const char* nr : {"100004", "100005"}) {
        for (const char* c = nr; *c; ++c) QTest::keyClick(box.windowHandle(), *c);
        QTest::keyClick(box.windowHandle(), Qt::Key_Return);
      }
      offenNachScan = QApplication::activeModalWidget() == &box;
      QTest::keyClick(box.windowHandle(), Qt::Key_Return);
    });
    const kesto::testing::ModalGuard waechter;
    const int antwort = kesto::services::qt::QtMessageBox().show(r);
    haengengeblieben = waechter.fired();
    return antwort;
  }
  int gezeigt = 0;
  bool offenNachScan = false;
  bool haengengeblieben = false;

 private:
  std::shared_ptr<kesto::services::MessageBoxPort> danach_;
};

// What reaches a control as typed keys: characters, and "⏎" for Return.
class Tastenzeuge final : public QObject {
 public:
  QString getippt;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      getippt += k->key() == Qt::Key_Return ? QStringLiteral("⏎") : k->text();
    }
    return false;
  }
};

// With a message of the editor open, the scanner's numbers stay out of the box, which only
// the person closes, and reach the editor's number box after it, in order.
TEST_F(EditorenTest, AScanWhileAMessageIsOpenReachesEveryEditorsNumberBoxAfterIt) {
  int mitFeld = 0;
  for (const Schildart& art : kSchildarten) {
    const QString code = QString::fromUtf8(art.code);
    SCOPED_TRACE(art.code);
    eingaben->answer("Testentwurf");
    if (start().Option(code)->isChecked())
      start().CBDaten->click();
    else
      start().Option(code)->setChecked(true);
    QCoreApplication::processEvents();
    // What the scanned numbers do may close and delete a window of the list.
    std::vector<QPointer<QWidget>> offene;
    for (QWidget* w : QApplication::topLevelWidgets()) offene.emplace_back(w);
    for (const QPointer<QWidget>& fenster : offene) {
      if (!fenster || !fenster->isVisible() || fenster == &start() || fenster->windowType() == Qt::Popup)
        continue;
      SCOPED_TRACE(fenster->objectName().toStdString());
      activate(*fenster);
      // The number box where the editor has one, else the control a person would type in.
      QWidget* nummer = fenster->findChild<QWidget*>(QStringLiteral("ArtNr"));
      if (!nummer || !nummer->isVisible())
        for (QLineEdit* feld : fenster->findChildren<QLineEdit*>())
          if (feld->isVisible() && feld->isEnabled() && !innenteil(*feld)) {
            nummer = feld;
            break;
          }
      // A window to choose from a list only (the promotions) has nothing to type into.
      if (!nummer) {
        fenster->hide();
        continue;
      }
      ++mitFeld;
      nummer->setFocus();
      Tastenzeuge zeuge;
      nummer->installEventFilter(&zeuge);
      auto port = std::make_shared<ScanUnterMeldung>(boxes);
      kesto::services::setMessageBoxPort(port);
      QTimer::singleShot(0, [] { kesto::services::messageBox("Artikel nicht gefunden", "Fehler", MB_OK); });
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            return port->gezeigt > 0 && !QApplication::activeModalWidget() &&
                   !kesto::services::qt::keysKeptForAfterBoxes();
          },
          60000));
      kesto::services::setMessageBoxPort(boxes);
      EXPECT_FALSE(port->haengengeblieben);
      EXPECT_TRUE(port->offenNachScan) << "a scan's Return closed the box";
      EXPECT_EQ(zeuge.getippt.left(14), QStringLiteral("100004⏎100005⏎")) << zeuge.getippt.toStdString();
      if (fenster) fenster->hide();
    }
  }
  // Every kind but the promotions' list has a box to type into.
  EXPECT_GE(mitFeld, static_cast<int>(kSchildarten.size()) - 1);
}

}  // namespace
}  // namespace vovida::test
