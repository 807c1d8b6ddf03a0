/*
 * Returns the first item that opens `window` and is not marked never visible; the pointer points
 * into `menuBar`.
 */
#include "frame/menus.h"

namespace vesk {

const MenuItem* findMenuItemByWindow(const QList<MenuItem>& menuBar, const QString& window)
{
    for (const MenuItem& item : menuBar) {
        if (item.window == window && !item.neverVisible)
            return &item;
    }
    return nullptr;
}

} // namespace vesk
