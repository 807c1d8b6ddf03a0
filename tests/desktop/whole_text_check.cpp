/*
 * Checks whether a label's text shows whole on the X server's screen. layOut rebuilds the label's
 * lines with the label's own wrap option and width. whatIsCut places each non-space glyph of that
 * layout in root coordinates through the desktop's placement of the window and its work area.
 * brokenWord tests each line start against the text's line-break boundaries. widestWord measures
 * the widest run that cannot break, and nameWithoutBreak makes such runs of any length.
 */
#include "desktop/whole_text_check.h"

#include "desktop/virtual_desktop.h"
#include "platform/widgets/whole_text.h"

#include <QLabel>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <QFontMetricsF>
#include <QGlyphRun>

#include <algorithm>
#include <cmath>

namespace vesk::test {

namespace {

// The label's text laid out as the label draws it; its height.
qreal layOut(const QLabel* label, QTextLayout& layout)
{
    // A WholeTextLabel carries its own option; any other label gets one built from its horizontal
    // alignment and word-wrap flag, so the layout breaks where the label would.
    QTextOption option;
    if (const auto* whole = dynamic_cast<const widgets::WholeTextLabel*>(label)) {
        option = whole->textOption();
    } else {
        option = QTextOption(label->alignment() & Qt::AlignHorizontal_Mask);
        option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    }
    QString text = label->text();
    // QTextLayout does not break at '\n', so each newline becomes a line separator to keep the
    // label's hard breaks inside one paragraph.
    text.replace(u'\n', QChar::LineSeparator);
    layout.setText(text);
    layout.setFont(label->font());
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Leading is included so the summed height matches the label's stacked lines; every line
        // gets the full contents width, with no indent.
        line.setLeadingIncluded(true);
        line.setLineWidth(label->contentsRect().width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

QString nameWithoutBreak(int size)
{
    const QString part = QStringLiteral("OUTBOUNDFGWAREHOUSEPACKINGSTATION07PLANT3SEMICORPINTERNAL");
    QString out;
    while (out.size() < size)
        out += part;
    // The part is repeated until long enough and then cut, so any size, from 0 up, comes out
    // exact.
    return out.left(size);
}

QString whatIsCut(const QLabel* label)
{
    const QWidget* window = label->window();
    const VirtualDesktop::Placement placed = desktop().placementOf(window->winId());
    // An empty window rect means the window manager has not framed and mapped it, so nothing
    // shows.
    if (placed.window.isEmpty())
        return QStringLiteral("the window is not on the screen");
    // What shows of the label's text area, in the screen's coordinates: the
    // window as the X server holds it, within the work area.
    const QRect inner = label->contentsRect();
    const QRect inWindow(label->mapTo(window, inner.topLeft()), inner.size());
    const QRect onScreen = inWindow.translated(placed.window.topLeft());
    // For example, a contents rect at 10,10 in a window the X server holds at 100,50 lands at
    // 110,60; only what also lies inside the window and the work area counts as shown.
    const QRect shown = onScreen & placed.window & desktop().workArea();

    QTextLayout layout;
    layOut(label, layout);
    const QString text = layout.text();
    for (int l = 0; l < layout.lineCount(); ++l) {
        const QTextLine line = layout.lineAt(l);
        for (int i = line.textStart(); i < line.textStart() + line.textLength(); ++i) {
            if (text.at(i).isSpace())
                continue;
            // Where its glyphs are drawn (a line's cursor positions end at
            // the line's width).
            QRectF at;
            for (const QGlyphRun& run : line.glyphRuns(i, 1))
                at |= run.boundingRect();
            at.translate(onScreen.topLeft());
            // Half a pixel of slack on each side keeps fractional glyph bounds at the very edge
            // from counting as cut.
            const QRectF room = QRectF(shown).adjusted(-0.5, -0.5, 0.5, 0.5);
            if (at.left() < room.left() || at.right() > room.right() || at.top() < room.top() || at.bottom() > room.bottom())
                return QStringLiteral("\"%1\" (character %2 of %3, line %4 of %5) at %6, %7 (%8 x %9) where %10 x %11 at %12, %13 "
                                      "shows, in a window of %14 x %15")
                    .arg(text.at(i))
                    .arg(i + 1)
                    .arg(text.size())
                    .arg(l + 1)
                    .arg(layout.lineCount())
                    .arg(at.x())
                    .arg(at.y())
                    .arg(at.width())
                    .arg(at.height())
                    .arg(shown.width())
                    .arg(shown.height())
                    .arg(shown.x())
                    .arg(shown.y())
                    .arg(placed.window.width())
                    .arg(placed.window.height());
        }
    }
    return {};
}

QString brokenWord(const QLabel* label)
{
    QTextLayout layout;
    layOut(label, layout);
    const QString text = layout.text();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (int l = 1; l < layout.lineCount(); ++l) {
        const int at = layout.lineAt(l).textStart();
        breaks.setPosition(at);
        if (!breaks.isAtBoundary())
            return QStringLiteral("line %1 starts inside a word: ...%2|%3...").arg(l + 1).arg(text.mid(at - 12, 12), text.mid(at, 12));
    }
    return {};
}

int widestWord(const QLabel* label)
{
    const QString text = label->text();
    const QFontMetricsF metrics(label->font());
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qreal widest = 0;
    // toNextBoundary returns -1 past the end, which stops the loop; each run is trimmed so its
    // trailing spaces add no width, and the widest is rounded up.
    for (int from = 0, to = breaks.toNextBoundary(); to > from; from = to, to = breaks.toNextBoundary())
        widest = std::max(widest, metrics.horizontalAdvance(text.mid(from, to - from).trimmed()));
    return int(std::ceil(widest));
}

} // namespace vesk::test
