/*
 * Checks that every window of every edition draws each label, button caption and grid column
 * header at full width in its font. The test walks each edition's windows, and clippedOnEveryPage
 * shows each one at its designed size. It then turns every stacked page and every tab in turn and
 * asks clipped for the faults of the page now showing. clipped measures each caption with its
 * widget's font metrics against that widget's width. It also places a label's drawn text by its
 * alignment and reports any other control that overlaps it. Every fault of every window is
 * gathered into one failure message.
 */
#include "editions/descriptors.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/grid.h"
#include "window_walk.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Turns a caption into the text actually drawn: each "&&" is parked as \x01 so that removing the
// single access-key ampersands leaves it, then it comes back as one "&", e.g. "Save && E&xit"
// becomes "Save & Exit".
QString shown(QString text)
{
    // An access key's ampersand is not drawn.
    return text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// Every caption of the window's visible page that does not fit: labels and
// buttons narrower than their text, grid columns narrower than their header.
QStringList clipped(QWidget* window)
{
    QStringList out;
    const QString name = window->objectName();
    // The controls a caption's text must not run into.
    QList<QWidget*> controls;
    // isVisibleTo excludes widgets on stacked pages or tabs that are not current, so collisions
    // are checked only within the page that shows.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isVisibleTo(window)
            && (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                || qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<widgets::Grid*>(w)))
            controls << w;
    }
    // Maps a widget to window coordinates, so controls with different parents can be compared for
    // overlap.
    auto inWindow = [window](QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    for (QLabel* l : window->findChildren<QLabel*>()) {
        // Wrapped and rich-text labels are skipped, since one line's horizontal advance does not
        // give their needed width.
        if (!l->isVisibleTo(window) || l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText)
            continue;
        // The width a single line needs: the text advance, the margin on both sides and the
        // indent.
        const int needed = l->fontMetrics().horizontalAdvance(shown(l->text())) + 2 * l->margin() + l->indent();
        if (l->contentsRect().width() < needed)
            out << QStringLiteral("%1: label \"%2\" %3 < %4").arg(name, l->text()).arg(l->contentsRect().width()).arg(needed);
        // Where its text is drawn, nothing else stands ("TOTAL ORD QTY2000").
        QRect text = inWindow(l);
        // Where the text is drawn depends on the alignment. For example, a right-aligned label 120
        // wide needing 80 draws over its last 80 pixels, a centred one over 80 pixels around its
        // centre, and otherwise over its first 80.
        if (l->alignment() & Qt::AlignRight)
            text.setLeft(text.right() - needed);
        else if (l->alignment() & Qt::AlignHCenter)
            text = QRect(text.center().x() - needed / 2, text.top(), needed, text.height());
        else
            text.setWidth(needed);
        // Narrows the text area to one line height at the bottom, the top or the vertical centre,
        // by the same alignment flags.
        const int lineHeight = l->fontMetrics().height();
        if (l->alignment() & Qt::AlignBottom)
            text.setTop(text.bottom() - lineHeight);
        else if (l->alignment() & Qt::AlignTop)
            text.setHeight(lineHeight);
        else
            text = QRect(text.left(), text.center().y() - lineHeight / 2, text.width(), lineHeight);
        for (QWidget* other : controls) {
            // A label's ancestors and descendants are left out, because one contains the other and
            // so always overlaps it.
            if (other != l && !other->isAncestorOf(l) && !l->isAncestorOf(other) && inWindow(other).intersects(text))
                out << QStringLiteral("%1: label \"%2\" runs into %3").arg(name, l->text(), other->objectName());
        }
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window) || b->text().isEmpty())
            continue;
        // A button needs its text plus, when it has an icon, the icon's width; no padding is
        // added.
        const int needed = b->fontMetrics().horizontalAdvance(shown(b->text())) + (b->icon().isNull() ? 0 : b->iconSize().width());
        if (b->width() < needed)
            out << QStringLiteral("%1: button \"%2\" %3 < %4").arg(name, b->text()).arg(b->width()).arg(needed);
    }
    for (widgets::Grid* g : window->findChildren<widgets::Grid*>()) {
        if (!g->isVisibleTo(window) || g->horizontalHeader()->isHidden())
            continue;
        QHeaderView* header = g->horizontalHeader();
        // The style's header margin is counted on both sides of the header text.
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < header->count(); ++c) {
            // Hidden and zero-width columns are not shown, so their headers cannot be clipped.
            if (header->isSectionHidden(c) || header->sectionSize(c) == 0)
                continue;
            const QString text = g->model()->headerData(c, Qt::Horizontal).toString();
            const int needed = header->fontMetrics().horizontalAdvance(text) + margin;
            if (!text.isEmpty() && header->sectionSize(c) < needed)
                out << QStringLiteral("%1: grid header \"%2\" %3 < %4").arg(name, text).arg(header->sectionSize(c)).arg(needed);
        }
    }
    return out;
}

// Shows the window at its designed size and checks every page of it.
QStringList clippedOnEveryPage(QWidget* window)
{
    // The window is shown and events are processed so that layouts give each widget its real
    // geometry before it is measured.
    window->show();
    QApplication::processEvents();
    QStringList out = clipped(window);
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        // A stacked widget that belongs to a QTabWidget is skipped here, because the tab loop
        // below turns its pages.
        if (qobject_cast<QTabWidget*>(stack->parentWidget()))
            continue;
        for (int i = 0; i < stack->count(); ++i) {
            stack->setCurrentIndex(i);
            QApplication::processEvents();
            out << clipped(window);
        }
    }
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            out << clipped(window);
        }
    }
    // A fault that shows on several pages is reported only once.
    out.removeDuplicates();
    return out;
}

} // namespace

// Every window of every edition shows each caption and grid header whole in
// the window font.
TEST(WindowFit, EveryCaptionOfEveryWindowFits)
{
    test::forEveryEdition([](const Edition& edition, test::TestDb& t) {
        QStringList problems;
        const int checked = test::forEveryWindow(edition, t, [&](QWidget* w) { problems << clippedOnEveryPage(w); });
        // A floor on the number of windows checked keeps a walk that finds no windows from
        // passing.
        EXPECT_GE(checked, 19);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    });
}
