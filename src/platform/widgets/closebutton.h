#pragma once

class QWidget;

namespace vesk::widgets {

// Removes (true) or restores (false) a window's Close command: the title-bar
// button goes, and Alt+F4 or the window system's close request is ignored.
// The program itself can still close the window.
void DisableCloseButton(QWidget* window, bool disable);

bool isCloseButtonDisabled(const QWidget* window);

} // namespace vesk::widgets
