#include "platform/widgets/screen_fit.h"

#include <QMainWindow>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace vesk::widgets {

namespace {

const char* const kScrollName = "windowContents";
// Set while a window was fitted before the window system told its frame.
const char* const kFramePending = "veskFramePending";

QSize frameExtra(const QMargins& m)
{
    return {m.left() + m.right(), m.top() + m.bottom()};
}

bool decorated(const QWidget* window)
{
    return !(window->windowFlags() & Qt::FramelessWindowHint) && window->windowType() != Qt::Popup
           && window->windowType() != Qt::ToolTip;
}

void rememberUnknownFrame(QWidget* window, const QMargins& m)
{
    window->setProperty(kFramePending, m.isNull() && decorated(window));
}

// Puts a window's controls, laid out at their designed places, into a scroll
// area that fills the window. Windows with a layout of their own shrink by it.
void scrollContents(QWidget* window)
{
    if (window->layout() || qobject_cast<QMainWindow*>(window) || scrollsItsContents(window))
        return;
    const QSize designed = window->size();
    QList<QWidget*> controls;
    for (QObject* o : window->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            controls << w;
    }
    auto* area = new QScrollArea(window);
    area->setObjectName(QLatin1String(kScrollName));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // Tab goes from control to control
    auto* contents = new QWidget;
    contents->resize(designed);
    area->setWidget(contents);
    // Moved within the window: the tab order stays as it was.
    for (QWidget* w : controls) {
        const bool hidden = w->isHidden();
        w->setParent(contents);
        if (!hidden)
            w->show();
    }
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    area->show();
}

} // namespace

QMargins frameMargins(const QWidget* window)
{
    const QRect inner = window->geometry();
    const QRect frame = window->frameGeometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void placeFrame(QWidget* window, const QRect& area)
{
    const QMargins m = frameMargins(window);
    rememberUnknownFrame(window, m);
    // For a window, its position is that of its frame.
    window->move(area.topLeft());
    window->resize(area.size() - frameExtra(m));
}

void fitInto(QWidget* window, const QRect& available)
{
    if (!window->isWindow() || available.isEmpty())
        return;
    const QMargins m = frameMargins(window);
    rememberUnknownFrame(window, m);
    const QSize room = available.size() - frameExtra(m);
    QSize inner = window->size();
    if (inner.width() > room.width() || inner.height() > room.height()) {
        scrollContents(window);
        // Room for the one scroll bar that is needed, where there is some:
        // a window cut in width only needs no scroll bar down the side.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        if (inner.width() > room.width() && inner.height() <= room.height())
            inner.setHeight(inner.height() + bar);
        else if (inner.height() > room.height() && inner.width() <= room.width())
            inner.setWidth(inner.width() + bar);
        inner = inner.boundedTo(room);
        window->setMinimumSize(window->minimumSize().boundedTo(inner));
        window->setMaximumSize(window->maximumSize().expandedTo(inner).boundedTo(room));
        window->resize(inner);
    }
    QRect frame(window->pos(), inner + frameExtra(m));
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    if (frame.topLeft() != window->pos())
        window->move(frame.topLeft());
}

void fitToScreen(QWidget* window)
{
    if (const QScreen* screen = window->screen())
        fitInto(window, screen->availableGeometry());
}

bool scrollsItsContents(const QWidget* window)
{
    return window->findChild<QScrollArea*>(QLatin1String(kScrollName), Qt::FindDirectChildrenOnly) != nullptr;
}

} // namespace vesk::widgets
