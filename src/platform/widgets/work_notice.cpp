#include "platform/widgets/work_notice.h"

#include "platform/widgets/busy_cursor.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace vesk::widgets {

namespace {
QPointer<QWidget> shown;
}

void showWorkNoticeUntilIdle(const QString& title, const QString& text)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (shown || !app)
        return;
    // No close button: closing it would not stop the work.
    auto* w = new QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(title);
    auto* label = new QLabel(text, w);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(label);
    w->setFixedWidth(420);
    w->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
    w->show();
    // Drawn now: the work that follows keeps the event loop away.
    w->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    shown = w;
    showBusyCursorUntilIdle();
    QTimer::singleShot(0, app, [] {
        if (shown)
            shown->close();
    });
}

} // namespace vesk::widgets
