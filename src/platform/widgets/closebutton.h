#pragma once

class QWidget;

namespace vesk::widgets {

// Removes (true) or restores (false) a window's Close command: the title-bar
// button goes, and every close request (Alt+F4 included) is ignored. The
// program itself ends such a dialog with done(), accept() or reject().
void DisableCloseButton(QWidget* window, bool disable);

bool isCloseButtonDisabled(const QWidget* window);

} // namespace vesk::widgets
