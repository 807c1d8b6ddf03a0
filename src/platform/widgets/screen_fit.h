#pragma once

#include <QMargins>
#include <QRect>

class QAbstractItemView;
class QMdiSubWindow;
class QWidget;

namespace vesk::widgets {

// The frame of a top-level window around its inner area: title bar and
// borders. Empty while the window system has not framed the window yet.
QMargins frameMargins(const QWidget* window);

// Places a window so that its frame, title bar included, covers `area`; and
// again, until the window system shows it so: before it has framed and shown
// the window, the frame's size is unknown. A window the user maximises,
// minimises, moves or resizes meanwhile stays as the user made it.
void placeFrame(QWidget* window, const QRect& area);

// Places a work window at the top left of its MDI area with the area's size,
// but never smaller than the window was designed: the area scrolls to what
// does not fit.
void fillMdiArea(QMdiSubWindow* sub);

// Keeps a window's frame inside `available`: a window larger than that takes
// the available size (designed contents that then do not fit scroll), and a
// window that stands partly outside moves in. Fits again until the window
// system shows the window framed inside, unless the user moves, resizes,
// maximises or minimises it meanwhile.
void fitInto(QWidget* window, const QRect& available);

// fitInto the available area of the window's screen.
void fitToScreen(QWidget* window);

// Whether fitting put the window's contents into a scroll area.
bool scrollsItsContents(const QWidget* window);

// Scrolls every area that holds `control` up to its window (the window's own
// scroll area, the MDI area that holds the window) so that the control comes
// into view, the innermost area first; a grid shows its current cell in its
// own view before that. A control larger than an area shows
// where the clerk works in it (a grid's current cell, else its top left),
// with as much of the control from its left and top as the area holds
// beside that.
void scrollIntoView(QWidget* control);

// A grid's current cell moved while the grid holds the focus (an arrow key):
// scrollIntoView, except that an area the grid is larger than moves only in
// a direction where the cell is not wholly in its view: a key that moves to a
// cell in view does not scroll the window back to the grid's start.
void followCurrentCell(QAbstractItemView* grid);

} // namespace vesk::widgets
