#include "platform/widgets/screen_fit.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace vesk::widgets {

namespace {

const char* const kScrollName = "windowContents";
const char* const kWatchName = "frameWatch";

QSize frameExtra(const QMargins& m)
{
    return {m.left() + m.right(), m.top() + m.bottom()};
}

bool decorated(const QWidget* window)
{
    return !(window->windowFlags() & Qt::FramelessWindowHint) && window->windowType() != Qt::Popup
           && window->windowType() != Qt::ToolTip;
}

// The scroll area of a window's contents. The program's own rule brings the
// control that takes the focus into view (scrollIntoView, on every focus
// change): the area does not scroll on Tab by a rule of its own, which would
// centre a control wider than the view and cut off its first columns.
class WindowContents : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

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
    auto* area = new WindowContents(window);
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

// Moves and sizes a window so that its frame covers `area`. Returns whether
// that asked for a change.
bool place(QWidget* window, const QRect& area)
{
    const QMargins m = frameMargins(window);
    const QSize inner = area.size() - frameExtra(m);
    if (window->frameGeometry() == area && window->size() == inner)
        return false;
    // For a window, its position is that of its frame.
    window->move(area.topLeft());
    window->resize(inner);
    return true;
}

// Keeps a window's frame inside `available`. Returns whether that asked for
// a change.
bool fit(QWidget* window, const QRect& available)
{
    const QMargins m = frameMargins(window);
    const QSize room = available.size() - frameExtra(m);
    QSize inner = window->size();
    bool changed = false;
    if (inner.width() > room.width() || inner.height() > room.height()) {
        const bool scrolled = scrollsItsContents(window);
        scrollContents(window);
        // Room for the one scroll bar that is needed, where there is some:
        // a window cut in width only needs no scroll bar down the side. A
        // window fitted before has that room already.
        const int bar = scrolled ? 0 : window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        if (inner.width() > room.width() && inner.height() <= room.height())
            inner.setHeight(inner.height() + bar);
        else if (inner.height() > room.height() && inner.width() <= room.width())
            inner.setWidth(inner.width() + bar);
        inner = inner.boundedTo(room);
        window->setMinimumSize(window->minimumSize().boundedTo(inner));
        window->setMaximumSize(window->maximumSize().expandedTo(inner).boundedTo(room));
        window->resize(inner);
        changed = true;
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
    if (frame.topLeft() != window->pos()) {
        window->move(frame.topLeft());
        changed = true;
    }
    return changed;
}

// Fits or places a window again until the window system shows it framed
// as wanted. Until it has shown the window, its frame is unknown or a guess,
// and the window manager may answer a request with a geometry the window
// had before: only what is asked after that stands. The watch ends when the
// user maximises, minimises, moves or resizes the window meanwhile.
class FrameWatch : public QObject {
public:
    enum class Goal { Fit, Place };

    static void watch(QWidget* window, Goal goal, const QRect& area)
    {
        auto* watch = static_cast<FrameWatch*>(
            window->findChild<QObject*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly));
        if (!watch)
            watch = new FrameWatch(window);
        watch->goal_ = goal;
        watch->area_ = area;
        watch->rounds_ = 0;
        watch->settled_ = false;
        watch->since_.start();
        watch->framedSince_.invalidate();
        watch->follow(window->windowHandle());
        watch->poll_.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Maximised or minimised meanwhile (by the user, through the window
        // manager): that state decides the frame now.
        if (watched == window_ && event->type() == QEvent::WindowStateChange
            && (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
            end();
            return false;
        }
        const bool geometry = watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize);
        const bool shown = watched == handle_ && event->type() == QEvent::Expose;
        if ((geometry || shown) && !applying_)
            check(geometry && event->spontaneous());
        return false;
    }

private:
    // Rounds of asking before the watch gives up.
    static constexpr int kRounds = 10;
    // How long the window manager's answers are waited for, from the first
    // look at the window shown in its frame (on a busy machine that comes
    // late). The frame it draws can arrive after the window already stands
    // where it was asked to, and a new frame sends the window no event: the
    // watch looks again every tick until then, rather than ending at the
    // first look that finds nothing to change.
    static constexpr int kWatchMs = 2000;
    // A window that is never shown framed is not watched for ever.
    static constexpr int kShownWithinMs = 30000;
    static constexpr int kTickMs = 50;

    explicit FrameWatch(QWidget* window)
        : QObject(window)
        , window_(window)
    {
        setObjectName(QLatin1String(kWatchName));
        window->installEventFilter(this);
        poll_.setInterval(kTickMs);
        connect(&poll_, &QTimer::timeout, this, [this] { check(); });
    }

    void follow(QWindow* handle)
    {
        if (handle == handle_)
            return;
        if (handle_)
            handle_->removeEventFilter(this);
        handle_ = handle;
        if (handle_)
            handle_->installEventFilter(this);
    }

    // Looks at the window; `moved` when the window system has just moved or
    // resized it.
    void check(bool moved = false)
    {
        if (ended_)
            return;
        follow(window_->windowHandle());
        if (since_.hasExpired(kShownWithinMs) || (framedSince_.isValid() && framedSince_.hasExpired(kWatchMs))) {
            end();
            return;
        }
        const QMargins margins = frameMargins(window_);
        if (!handle_ || !handle_->isExposed() || margins.isNull())
            return;
        if (!framedSince_.isValid())
            framedSince_.start();
        // Moved or resized by the user through the window manager, after the
        // window stood framed where the watch wants it: the window manager
        // moved it with the same frame (a frame that arrives or changes is
        // the window manager's own, answered as before). Where the user put
        // the window stands.
        if (moved && settled_ && margins == settledMargins_ && window_->geometry() != settledAt_) {
            end();
            return;
        }
        applying_ = true;
        const bool changed = goal_ == Goal::Place ? place(window_, area_) : fit(window_, area_);
        applying_ = false;
        settled_ = !changed;
        if (settled_) {
            settledAt_ = window_->geometry();
            settledMargins_ = margins;
        }
        if (changed && ++rounds_ >= kRounds)
            end();
    }

    void end()
    {
        if (ended_)
            return;
        ended_ = true;
        poll_.stop();
        window_->removeEventFilter(this);
        if (handle_)
            handle_->removeEventFilter(this);
        setParent(nullptr);
        deleteLater();
    }

    QWidget* window_;
    QPointer<QWindow> handle_;
    Goal goal_ = Goal::Fit;
    QRect area_;
    int rounds_ = 0;
    // Whether the last look found the window where the watch wants it, and
    // where and in which frame it stood then.
    bool settled_ = false;
    QRect settledAt_;
    QMargins settledMargins_;
    bool applying_ = false;
    bool ended_ = false;
    QElapsedTimer since_;
    QElapsedTimer framedSince_;
    QTimer poll_;
};

} // namespace

QMargins frameMargins(const QWidget* window)
{
    const QRect inner = window->geometry();
    const QRect frame = window->frameGeometry();
    const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                     frame.bottom() - inner.bottom());
    // While the window manager builds its frame, the window system can
    // measure one that does not hold the window yet.
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return {};
    return m;
}

void placeFrame(QWidget* window, const QRect& area)
{
    place(window, area);
    if (decorated(window))
        FrameWatch::watch(window, FrameWatch::Goal::Place, area);
}

void fillMdiArea(QMdiSubWindow* sub)
{
    QMdiArea* area = sub->mdiArea();
    if (!area)
        return;
    sub->setGeometry(QRect(QPoint(0, 0), area->viewport()->size().expandedTo(sub->size())));
}

void fitInto(QWidget* window, const QRect& available)
{
    if (!window->isWindow() || available.isEmpty())
        return;
    fit(window, available);
    if (decorated(window))
        FrameWatch::watch(window, FrameWatch::Goal::Fit, available);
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

namespace {

// Where the clerk works in `control`, in its own coordinates: a grid's
// current cell as far as the grid shows it, else its top left corner.
QRect workingPart(const QWidget* control)
{
    if (auto* grid = qobject_cast<const QAbstractItemView*>(control); grid && grid->currentIndex().isValid()) {
        const QRect cell = grid->visualRect(grid->currentIndex()).intersected(grid->viewport()->rect());
        if (!cell.isEmpty())
            return {grid->viewport()->mapTo(grid, cell.topLeft()), cell.size()};
    }
    return {0, 0, 1, 1};
}

} // namespace

namespace {

void bringIntoView(QWidget* control, bool onlyWhereOut)
{
    // Moves `bar` so that [low, high] comes into [viewLow, viewHigh], its
    // start first when it does not fit.
    auto bring = [](QScrollBar* bar, int low, int high, int viewLow, int viewHigh) {
        if (high > viewHigh)
            bar->setValue(bar->value() + qMin(high - viewHigh, low - viewLow));
        else if (low < viewLow)
            bar->setValue(bar->value() - (viewLow - low));
    };
    // Along one direction: the control whole when it fits; else, unless
    // `onlyWhereOut` and its working part is in view already, as much of it
    // from its start as the view holds, when that takes in its working part;
    // else the working part, its start first.
    auto show = [&](QScrollBar* bar, int low, int high, int partLow, int partHigh, int viewLow, int viewHigh) {
        const int room = viewHigh - viewLow;
        if (high - low <= room)
            bring(bar, low, high, viewLow, viewHigh);
        else if (onlyWhereOut && partLow >= viewLow && partHigh <= viewHigh)
            return;
        else if (partHigh - low <= room)
            bring(bar, low, low + room, viewLow, viewHigh);
        else
            bring(bar, partLow, partHigh, viewLow, viewHigh);
    };
    // A grid shows its current cell in its own view first.
    if (auto* grid = qobject_cast<QAbstractItemView*>(control); grid && grid->currentIndex().isValid())
        grid->scrollTo(grid->currentIndex());
    const QRect part = workingPart(control);
    for (QWidget* w = control->parentWidget(); w && !control->isWindow(); w = w->parentWidget()) {
        QAbstractScrollArea* area = qobject_cast<QScrollArea*>(w);
        if (!area)
            area = qobject_cast<QMdiArea*>(w);
        if (area && area->viewport()->isAncestorOf(control)) {
            const QPoint at = control->mapTo(area->viewport(), QPoint());
            const QRect r(at, control->size());
            const QRect p = part.translated(at);
            const QRect view = area->viewport()->rect();
            show(area->horizontalScrollBar(), r.left(), r.right(), p.left(), p.right(), view.left(), view.right());
            show(area->verticalScrollBar(), r.top(), r.bottom(), p.top(), p.bottom(), view.top(), view.bottom());
        }
        if (w->isWindow())
            break;
    }
}

} // namespace

void scrollIntoView(QWidget* control)
{
    bringIntoView(control, false);
}

void followCurrentCell(QAbstractItemView* grid)
{
    bringIntoView(grid, true);
}

} // namespace vesk::widgets
