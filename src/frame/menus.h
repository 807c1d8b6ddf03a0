#pragma once

#include <QList>
#include <QString>

namespace vesk {

enum class OpenMode { MdiChild, OwnWindow, Modal, Command };

// One item of the main window's menu bar.
struct MenuItem {
    QString menu;    // caption of the menu it stands in
    QString caption; // "-" for a separator
    QString name;    // the item's object name
    int right = -1;  // right index checked before the window opens; -1 for none
    QString window;  // the window it opens (empty for commands and separators)
    OpenMode mode = OpenMode::Command;
    bool adminOnly = false;    // visible only for the administrator
    bool neverVisible = false; // kept in the menu but never shown
    // A second window the item opens after its own, for the administrator
    // alone (the transfer tool's SQL console).
    QString alsoOpensForAdmin;
};

// The visible item of the menu bar that opens `window`, or nullptr.
const MenuItem* findMenuItemByWindow(const QList<MenuItem>& menuBar, const QString& window);

} // namespace vesk
