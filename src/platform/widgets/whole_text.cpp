/*
 * Shows a plain text whole: WholeTextLabel lays its text out itself with QTextLayout, wrapping at
 * word boundaries or anywhere, and reports the height each width needs. fit gives the window a
 * fixed size whose label width starts at the larger of the usual width and the widest word, then
 * widens in steps until the text's height fits the screen. WholeTextKeeper repeats fit when the
 * window shows, moves or asks for a new layout.
 */
#include "platform/widgets/whole_text.h"

#include "platform/widgets/screen_fit.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vesk::widgets {

namespace {

int across(const QMargins& m)
{
    return m.left() + m.right();
}

int upDown(const QMargins& m)
{
    return m.top() + m.bottom();
}

void fit(QWidget* window, WholeTextLabel* label, int usualWidth, bool keepOnScreen)
{
    QLayout* layout = window->layout();
    if (!layout)
        return;
    const QScreen* screen = window->screen();
    // Without a screen the room is unlimited, so the width stays as first chosen.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The frame of the window manager's, once known, is on the screen too.
    const QRect room = available.marginsRemoved(frameMargins(window));
    // The window's width beside the label's.
    const int beside = across(window->contentsMargins()) + across(layout->contentsMargins());
    const int widest = std::max(1, room.width() - beside);
    int width = std::min(widest, std::max(usualWidth, label->widestRun()));
    int height = layout->totalHeightForWidth(width + beside);
    // With usualWidth 300 and a widest run of 120, width starts at 300, then grows to 450, 600 and
    // so on while the text is taller than the room, stopping at widest.
    const int step = std::max(1, usualWidth / 2);
    while (height > room.height() && width < widest) {
        width = std::min(widest, width + step);
        height = layout->totalHeightForWidth(width + beside);
    }
    label->setTextWidth(width);
    // A text still taller at the widest width gets the room's height.
    const QSize size(width + beside, std::min(height, room.height()));
    // Skipped when the size already holds, so a refit that changes nothing does not set the
    // constraints again.
    if (window->minimumSize() != size || window->maximumSize() != size)
        window->setFixedSize(size);
    if (!keepOnScreen || !window->isVisible())
        return;
    const QRect frame = window->frameGeometry();
    QRect place = frame;
    // Right and bottom go first, then left and top, so a frame wider than the area ends at its
    // left edge. With the area 0 to 999 and a frame from 900 to 1199, the frame moves to 700.
    place.moveRight(std::min(place.right(), available.right()));
    place.moveBottom(std::min(place.bottom(), available.bottom()));
    place.moveLeft(std::max(place.left(), available.left()));
    place.moveTop(std::max(place.top(), available.top()));
    if (place.topLeft() != frame.topLeft())
        window->move(place.topLeft());
}

// Fits its window again as it shows, moves or lays itself out anew. As it
// shows, the window is placed by its own rules (a dialog over its parent).
class WholeTextKeeper : public QObject {
public:
    WholeTextKeeper(QWidget* window, WholeTextLabel* label, int usualWidth)
        : QObject(window)
        , window_(window)
        , label_(label)
        , usualWidth_(usualWidth)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // fitting_ ignores the events that fit's own resize and move can raise while it runs.
        if (watched != window_ || !label_ || fitting_
            || (type != QEvent::Show && type != QEvent::Move && type != QEvent::LayoutRequest))
            return false;
        fitting_ = true;
        // On Show the window is only sized, not moved.
        fit(window_, label_, usualWidth_, type != QEvent::Show);
        fitting_ = false;
        return false;
    }

private:
    QWidget* window_;
    // A label deleted before its window stops the fitting.
    QPointer<WholeTextLabel> label_;
    int usualWidth_;
    bool fitting_ = false;
};

} // namespace

WholeTextLabel::WholeTextLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QTextOption WholeTextLabel::textOption() const
{
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    return option;
}

qreal WholeTextLabel::layOut(QTextLayout& layout, qreal width, const QTextOption& option) const
{
    QString shown = text();
    // Line breaks become line separators, so the text stays one paragraph that QTextLayout breaks
    // at those points.
    shown.replace(u'\n', QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font());
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

int WholeTextLabel::widestRun() const
{
    // At no width, each line holds one run.
    QTextOption option = textOption();
    option.setWrapMode(QTextOption::WordWrap);
    QTextLayout layout;
    layOut(layout, 0, option);
    qreal widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    return int(std::ceil(widest)) + across(contentsMargins());
}

void WholeTextLabel::setTextWidth(int width)
{
    // The same width makes no new layout request, which would fit the window again.
    if (width == textWidth_)
        return;
    textWidth_ = width;
    updateGeometry();
}

int WholeTextLabel::heightForWidth(int width) const
{
    QTextLayout layout;
    // The text width is the given width less the horizontal margins, never below zero.
    const qreal height = layOut(layout, std::max(0, width - across(contentsMargins())), textOption());
    return int(std::ceil(height)) + upDown(contentsMargins());
}

QSize WholeTextLabel::sizeHint() const
{
    // Before a fit has set a width, the widest run gives it.
    const int width = textWidth_ > 0 ? textWidth_ : widestRun();
    return {width, heightForWidth(width)};
}

QSize WholeTextLabel::minimumSizeHint() const
{
    // A layout may not shrink the label below the height of its whole text.
    return sizeHint();
}

void WholeTextLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect r = contentsRect();
    QTextLayout layout;
    const qreal height = layOut(layout, r.width(), textOption());
    qreal top = r.top();
    if (alignment() & Qt::AlignVCenter)
        top += std::max<qreal>(0, (r.height() - height) / 2);
    else if (alignment() & Qt::AlignBottom)
        top += std::max<qreal>(0, r.height() - height);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(r.left(), top));
}

void fitWholeText(QWidget* window, WholeTextLabel* label, int usualWidth)
{
    fit(window, label, usualWidth, true);
}

void keepWholeText(QWidget* window, WholeTextLabel* label, int usualWidth)
{
    // The keeper is a child of the window and goes with it; the first fit covers a window already
    // shown.
    new WholeTextKeeper(window, label, usualWidth);
    fit(window, label, usualWidth, true);
}

} // namespace vesk::widgets
