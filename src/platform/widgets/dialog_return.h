#pragma once

class QWidget;

namespace vesk::widgets {

// When a dialog closes (a message box, an approval, a print preview, a find
// list ...), the window it came from is made the active window again, so
// that the keyboard, and a barcode reader's next label, reach it at once:
// the window manager alone may hand the focus to a window that is already
// gone when two dialogs close one after the other. The window keeps its own
// focus control, the one the program sent the focus to while the dialog was
// up, or else the one that had it before.
//
// Part of the program's rules (installProgramRules); called on the Show and
// Hide of every window.
void dialogShown(QWidget* dialog);
void dialogHidden(QWidget* dialog);

} // namespace vesk::widgets
