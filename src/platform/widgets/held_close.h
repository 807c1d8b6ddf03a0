#pragma once

class QEvent;
class QObject;

namespace vesk::widgets {

// No window goes from under one of its own handlers. While a message box or
// a modal dialog stands over a window, one of its handlers may be waiting for
// the answer, deep in the box's event loop; a screen reader can still press
// the window's Close button, or close its sub-window, under the box. Such a
// close is held, not carried out: once nothing modal stands over the window
// any more and the event loop it waited in runs again (the handler has
// returned), the window is closed as asked, unless it was closed or hidden
// meanwhile. A window that nothing modal covers closes at once.
//
// Part of the program's rules (installProgramRules): called on every event
// the application delivers; true when the event is a close that is held.
bool holdCloseUnderModal(QObject* receiver, QEvent* event);

// How many closes are held now.
int heldCloses();

} // namespace vesk::widgets
