#include "platform/widgets/held_close.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace vesk::widgets {

namespace {

// A top-level window that a modal box or dialog stands over, and the depth
// of event loops it was covered at: the loop that the handler waiting for
// the box runs in.
struct Covered {
    QPointer<QWidget> window;
    int loopLevel = 0;
};

// A close asked for while its window was covered.
struct Held {
    QPointer<QWidget> widget;
    int loopLevel = 0;
};

QList<Covered> covered;
QList<Held> held;
bool settleQueued = false;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

const Covered* coverOf(const QWidget* window)
{
    covered.removeIf([](const Covered& c) { return c.window.isNull(); });
    for (const Covered& c : std::as_const(covered)) {
        if (c.window == window)
            return &c;
    }
    return nullptr;
}

// A window the user or the program closes: a top-level one (menus and tool
// tips close as they always do), an MDI sub-window, or the form inside one.
bool isClosableWindow(const QWidget* w)
{
    if (w->isWindow())
        return w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
    return qobject_cast<const QMdiSubWindow*>(w) || qobject_cast<const QMdiSubWindow*>(w->parentWidget());
}

void settle();

void queueSettle(int delayMs)
{
    if (settleQueued)
        return;
    settleQueued = true;
    QTimer::singleShot(delayMs, qApp, [] {
        settleQueued = false;
        settle();
    });
}

// Carries out the held closes whose windows nothing covers any more, once
// the loop they were covered in runs again: the handler that waited has
// returned. A close whose handler is still in a deeper loop of its own is
// tried again shortly.
void settle()
{
    const QList<Held> now = std::exchange(held, {});
    bool deeper = false;
    for (const Held& h : now) {
        QWidget* w = h.widget.data();
        // Gone, or closed or hidden by the program meanwhile.
        if (!w || w->isHidden())
            continue;
        if (coverOf(w->window())) {
            held << h; // until it is uncovered again
            continue;
        }
        if (loopLevel() > h.loopLevel) {
            held << h;
            deeper = true;
            continue;
        }
        w->close();
    }
    if (deeper)
        queueSettle(50);
}

} // namespace

bool holdCloseUnderModal(QObject* receiver, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w)
        return false;
    switch (event->type()) {
    case QEvent::WindowBlocked:
        if (w->isWindow() && !coverOf(w))
            covered << Covered{w, loopLevel()};
        return false;
    case QEvent::WindowUnblocked:
        covered.removeIf([w](const Covered& c) { return c.window == w; });
        if (!held.isEmpty())
            queueSettle(0);
        return false;
    case QEvent::Close: {
        if (!isClosableWindow(w))
            return false;
        const Covered* cover = coverOf(w->window());
        if (!cover)
            return false;
        event->ignore();
        const bool already = std::any_of(held.cbegin(), held.cend(), [w](const Held& h) { return h.widget == w; });
        if (!already)
            held << Held{w, cover->loopLevel};
        return true;
    }
    default:
        return false;
    }
}

int heldCloses()
{
    held.removeIf([](const Held& h) { return h.widget.isNull(); });
    return int(held.size());
}

} // namespace vesk::widgets
