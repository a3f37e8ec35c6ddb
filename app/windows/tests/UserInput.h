// Input as a person gives it: keys and clicks go to the top-level window, through the
// window system's path with Qt's focus handling, shortcuts and every event filter; never
// straight to an inner widget, which no person can do.
#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QComboBox;
class QWidget;

namespace vovida::test {

// Types the characters into the window of the widget; its focus decides where they land.
// Characters beyond ASCII come with the key Qt names for them, or none.
void typeText(QWidget& inWindow, const QString& text);
// One key, pressed and released, in the window of the widget.
void pressKey(QWidget& inWindow, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A click at a point of the widget (its middle by default), delivered to its window.
void click(QWidget& target, QPoint at = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
// Shows the window and makes it the active one, as the window manager does on a click.
void activate(QWidget& window);
// Replaces a box's text as a person does: the window brought to the front, a click into the
// box, all of it selected (Ctrl+A) and typed over. Ends with the box as the focus.
void replaceText(QWidget& box, const QString& text);
// Chooses the item with the text from the box's list as a person does: the list opened
// (F4), the item reached with the arrow keys and taken with Return.
void chooseItem(QComboBox& box, const QString& text);

}  // namespace vovida::test
