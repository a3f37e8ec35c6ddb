/*
 * Synthesises a person's keys and clicks with QTest and sends each one to the top-level QWindow of
 * the given widget, so Qt's own delivery decides which widget gets it. activate shows the window
 * and waits until it is active. replaceText and chooseItem build on activate and click the box
 * first, so the box holds the focus before any key arrives.
 */
#include "UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace vovida::test {

namespace {

QWindow* windowOf(QWidget& widget) {
  QWidget* window = widget.window();
  // winId() makes Qt create the native window if there is none yet; without this call
  // windowHandle() can be null for a window that was never shown.
  window->winId();
  return window->windowHandle();
}

}  // namespace

void typeText(QWidget& inWindow, const QString& text) {
  QWindow* window = windowOf(inWindow);
  for (const QChar c : text) {
    if (c.unicode() < 128) {
      QTest::keyClick(window, static_cast<char>(c.unicode()));
      continue;
    }
    // "ä", "ß", "€", "„": the key of a German keyboard where Qt names one, and the character.
    const char16_t gross = c.toUpper().unicode();
    // Qt's key codes for Latin-1 letters equal their upper-case code point: 'ä' becomes 'Ä', 0xC4,
    // which is Qt::Key_Adiaeresis. '€' is 0x20AC, above 255, so it is sent as Key_unknown with
    // only its text.
    const auto taste = gross < 256 ? static_cast<Qt::Key>(gross) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Press, window, taste, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, window, taste, QString(c), Qt::NoModifier);
  }
}

void pressKey(QWidget& inWindow, Qt::Key t, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(windowOf(inWindow), t, modifiers);
}

void click(QWidget& target, QPoint at, Qt::MouseButton button) {
  if (at == QPoint(-1, -1)) at = target.rect().center();
  // The point is mapped into the top-level window's coordinates because the click goes to that
  // window, not to the widget.
  QTest::mouseClick(windowOf(target), button, Qt::NoModifier, target.mapTo(target.window(), at));
}

void activate(QWidget& window) {
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  // Generous: on a busy machine the activation may take longer than Qt's five seconds.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60000));
}

void replaceText(QWidget& box, const QString& text) {
  activate(*box.window());
  ASSERT_TRUE(box.isVisible()) << "a person cannot type into a box that is not shown";
  click(box);
  pressKey(box, Qt::Key_A, Qt::ControlModifier);
  typeText(box, text);
}

void chooseItem(QComboBox& box, const QString& text) {
  const int ziel = box.findText(text, Qt::MatchExactly);
  ASSERT_GE(ziel, 0) << "a person cannot choose what the list does not hold";
  activate(*box.window());
  click(box);
  pressKey(box, Qt::Key_F4);
  QAbstractItemView& liste = *box.view();
  ASSERT_TRUE(liste.isVisible());
  // Only one of the two loops runs, starting from the row the open list has as current: with
  // current row 1 and target 3, Down is pressed twice.
  for (int i = liste.currentIndex().row(); i < ziel; ++i) pressKey(liste, Qt::Key_Down);
  for (int i = liste.currentIndex().row(); i > ziel; --i) pressKey(liste, Qt::Key_Up);
  pressKey(liste, Qt::Key_Return);
}

}  // namespace vovida::test
