// Where the program's windows open: each inside the available area of its screen (the
// screen without panels and docks), title bar included, and a window with an owner in
// front of that owner, where it covers nothing the owner keeps free.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace vovida {

// The frame rectangle shrunk and moved into the area, its top-left corner last to give.
QRect InBereich(QRect rahmen, const QRect& bereich);
// Where a window of the given size goes beside its owner, and where the owner goes then.
struct Nebeneinander {
  QRect fenster;
  QRect besitzer;
};
// Beside the owner's frame, inside the area, its top lined up with the owner's: right of
// the owner, else left of it. Where neither has room, the owner moves to the area's left
// edge and gives up width down to besitzerMindestBreite (its free part and the least of the
// rest that stays in view) so that the window fits right of it at its full width. Where
// even that has no room, the owner stays and the window goes right of the owner's free part
// (frei), narrowed down as far as mindestBreite when needed. Without besitzerMindestBreite
// the owner stays where it is.
Nebeneinander PlatzNeben(QSize groesse, int mindestBreite, const QRect& besitzer, const QRect& frei,
                         std::optional<int> besitzerMindestBreite, const QRect& bereich);
// A frame of the given size centred over the owner's frame, inside the area.
QRect PlatzUeber(QSize groesse, const QRect& besitzer, const QRect& bereich);

// Shrinks the window to the available area when it is larger, and moves it inside.
void ImVerfuegbarenBereich(QWidget& fenster);

// From now on each window is kept inside when it is shown. Once, after the QApplication.
void FensterImBildschirmHalten();

// The part of the window (a child) that windows it owns never cover.
void FreiHalten(QWidget& fenster, QWidget& teil);

// A window not yet shown goes where Zuordnen puts a window that neben owns, without an
// owner. Either way the owner gets back the room it made once the window closes.
void NebenPlatzieren(QWidget& fenster, QWidget& neben);

// Makes the window of besitzer the owner of fenster: the window manager keeps fenster in
// front of it. A window not yet shown is placed beside an owner that keeps a part free,
// else centred over its owner. An owner that is shown only later takes its windows along
// then. Without an owner nothing changes.
void Zuordnen(QWidget& fenster, QWidget* besitzer);

}  // namespace vovida
