#pragma once

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace vesk::test {

// What a screen reader reads when the focus moves: the accessible object
// that holds the focus, found from the focused widget down through the
// object each interface says holds it (the edit of a list one may type
// into, whose focus proxy the list is). Null without a focused widget.
inline QAccessibleInterface* focusedAccessible()
{
    QWidget* focus = QApplication::focusWidget();
    QAccessibleInterface* read = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    for (int depth = 0; read && depth < 4; ++depth) {
        QAccessibleInterface* inner = read->focusChild();
        if (!inner || inner == read)
            break;
        read = inner;
    }
    return read;
}

} // namespace vesk::test
