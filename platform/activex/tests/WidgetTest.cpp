/*
 * Drives a PreviewWidget over a four-page VSPrinter with keys, wheel events and resizes, then
 * checks the events the printer's handler records and the widget's scrolling and painting. Each
 * recorded event is its numeric code with its argument; user actions raise them, while setters the
 * program calls raise none.
 */
#include <QtTestApplication.h>

#include "activex/PreviewWidget.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace kesto::activex;

namespace {

using Fired = std::vector<std::pair<int, double>>;

// Sends a wheel event at the middle of the target with an angle delta of 120 per notch; in these
// tests a negative count moves forward through the pages.
void wheel(QWidget* target, int notches, Qt::KeyboardModifiers modifiers) {
  const QPointF pos(target->width() / 2.0, target->height() / 2.0);
  QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

}  // namespace

class Widget : public ::testing::Test {
 protected:
  void SetUp() override {
    kesto::testing::ensureQtTestApplication();
    vp.StartDoc();
    // Four pages in all, since End reaches page 4.
    for (int i = 1; i < 4; ++i) vp.NewPage();
    vp.EndDoc();
    vp.setEventHandler([this](PreviewEvent e, double arg) { fired.emplace_back(static_cast<int>(e), arg); });
    widget = std::make_unique<PreviewWidget>(vp);
    widget->resize(400, 500);
    widget->show();
  }
  VSPrinter vp;
  Fired fired;
  std::unique_ptr<PreviewWidget> widget;
};

TEST_F(Widget, KeysTurnPagesAsTheUser) {
  QTest::keyClick(widget.get(), Qt::Key_PageDown);
  QTest::keyClick(widget.get(), Qt::Key_End);
  QTest::keyClick(widget.get(), Qt::Key_PageDown);  // already on the last page
  QTest::keyClick(widget.get(), Qt::Key_Home);
  // PageDown from page 1 reports page 2 and End reports 4; PageDown on the last page reports
  // nothing, and Home reports 1.
  EXPECT_EQ(fired, (Fired{{32, 2}, {32, 4}, {32, 1}}));
  EXPECT_EQ(vp.PreviewPage(), 1);
}

TEST_F(Widget, TwoPageViewTurnsTwoPages) {
  vp.setZoomMode(2);
  QTest::keyClick(widget.get(), Qt::Key_PageDown);
  // In mode 2 one PageDown moves from page 1 to page 3, and the layout places two pages.
  EXPECT_EQ(fired, (Fired{{32, 3}}));
  EXPECT_EQ(vp.viewLayout().placed.size(), 2u);
}

TEST_F(Widget, CtrlWheelZoomsAsTheUser) {
  const double before = vp.Zoom();
  wheel(widget->viewport(), 1, Qt::ControlModifier);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].first, 33);
  // One Ctrl notch multiplies the zoom by 1.1, and the printer takes the reported value as its
  // zoom.
  EXPECT_NEAR(fired[0].second, before * 1.1, 1e-9);
  EXPECT_EQ(vp.ZoomMode(), 0);
  EXPECT_DOUBLE_EQ(vp.Zoom(), fired[0].second);
}

TEST_F(Widget, WheelAtThePageEndTurnsThePage) {
  wheel(widget->viewport(), -1, Qt::NoModifier);  // the whole page is shown: no scrolling
  wheel(widget->viewport(), 1, Qt::NoModifier);
  EXPECT_EQ(fired, (Fired{{32, 2}, {32, 1}}));
}

TEST_F(Widget, ProgramChangesRaiseNoEvents) {
  vp.setPreviewPage(3);
  vp.setZoom(200);
  vp.setZoomMode(4);
  EXPECT_TRUE(fired.empty());
}

TEST_F(Widget, FittingZoomFollowsTheWidgetSize) {
  const double small = vp.Zoom();
  widget->resize(800, 1000);
  // The fitting zoom is recomputed on resize; doubling both sides must raise it by more than half.
  EXPECT_GT(vp.Zoom(), small * 1.5);
  EXPECT_EQ(vp.viewport().width, widget->viewport()->width());
}

TEST_F(Widget, ZoomedInViewScrolls) {
  vp.setZoom(200);
  EXPECT_GT(widget->verticalScrollBar()->maximum(), 0);
  EXPECT_GT(widget->horizontalScrollBar()->maximum(), 0);
  // After setZoomMode(3) the vertical range falls back to 0.
  vp.setZoomMode(3);
  EXPECT_EQ(widget->verticalScrollBar()->maximum(), 0);
}

TEST_F(Widget, PaintsWhitePagesOnGrey) {
  const QImage shot = widget->viewport()->grab().toImage();
  // The corner lies on the grey outside the pages, the middle on a white page.
  EXPECT_EQ(shot.pixelColor(2, 2), QColor(128, 128, 128));
  EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(255, 255, 255));
}

TEST_F(Widget, ShowsThePageTheProgramChose) {
  vp.StartDoc();
  vp.NewPage();
  vp.setPenStyle(5);
  vp.setBrushStyle(0);
  vp.setBrushColor(0);
  vp.DrawRectangle(mm(0), mm(0), mm(210), mm(297));  // page 2 is black
  vp.EndDoc();
  const auto centre = [this] {
    const QImage shot = widget->viewport()->grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
  };
  EXPECT_EQ(centre(), QColor(255, 255, 255));
  // Only after setPreviewPage(2) does the centre show the black rectangle drawn over page 2.
  vp.setPreviewPage(2);
  EXPECT_EQ(centre(), QColor(0, 0, 0));
}
