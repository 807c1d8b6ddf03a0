#include "platform/widgets/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

namespace vesk::widgets {

namespace {
bool shown = false;
}

void showBusyCursorUntilIdle()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (shown || !app)
        return;
    shown = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // A zero timer runs once the blocking work has returned to the event loop.
    QTimer::singleShot(0, app, [] {
        QGuiApplication::restoreOverrideCursor();
        shown = false;
    });
}

} // namespace vesk::widgets
