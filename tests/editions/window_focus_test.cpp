// Where the focus stands in every window of every edition: a window opens
// with it on a control the clerk sees and can use, and in the main window at
// 800 x 600 every control that Tab or Shift+Tab reaches is in view.
#include "plant/plant.h"
#include "window_walk.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

QString describe(const QWidget* w)
{
    return w ? QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()))
             : QStringLiteral("nothing");
}

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Why the focus of `window` is not where a clerk can type: empty when it is
// on a control of the window that shows and is enabled, or when the window
// has no control to take it.
QString focusFault(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    const bool usable = focus && window->isAncestorOf(focus) && focus->isVisible() && focus->isEnabled();
    if (usable)
        return {};
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus))
            return QStringLiteral("%1: the focus is on %2%3").arg(window->objectName(), describe(focus),
                                                                 focus && !focus->isVisible() ? " which does not show" : "");
    }
    return {};
}

// Why `control` is not seen whole: the view of a scroll area that holds it
// (the window's own, the MDI area's) that cuts it; empty when it is seen.
QString unseen(QWidget* control)
{
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area || !(qobject_cast<QScrollArea*>(w) || qobject_cast<QMdiArea*>(w)))
            continue;
        const QRect r(control->mapTo(area->viewport(), QPoint()), control->size());
        if (!area->viewport()->rect().contains(r))
            return QStringLiteral("cut by the view of %1 (%2 in %3x%4)")
                .arg(describe(area), text(r))
                .arg(area->viewport()->width())
                .arg(area->viewport()->height());
    }
    return {};
}

} // namespace

// Every window and dialog, shown on its own, opens with the focus on a
// control that shows and is enabled.
TEST(WindowFocus, EveryWindowOpensWithTheFocusOnAShowingControl)
{
    test::forEveryEdition([](const Edition& edition, test::TestDb& t) {
        QStringList faults;
        test::forEveryWindow(edition, t, [&](QWidget* window) {
            window->show();
            QApplication::setActiveWindow(window);
            EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
            faults << focusFault(window);
            window->hide();
        });
        faults.removeAll(QString());
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    });
}

// The main window as it stands on an 800 x 600 screen, work windows inside
// its MDI area: each opens with the focus on a control that shows, and Tab
// and Shift+Tab through each page of it find every focused control in view,
// the MDI area scrolled to it.
TEST(WindowFocus, At800By600EveryControlTabReachesInTheMdiAreaIsInView)
{
    test::forEveryEdition([](const Edition& edition, test::TestDb& t) {
        ASSERT_TRUE(plant::loadDemoData(t.db()));
        WindowRegistry registry;
        const AppSetup setup = editionSetup(edition);
        setup.registerWindows(registry);
        frmMain main(t.ctx(), registry, setup.menuBar());
        main.resize(800, 600);
        main.show();
        QApplication::setActiveWindow(&main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        QMdiArea* area = main.mdiArea();
        // No frame here: the main window gives up the room that the window
        // manager's frame takes on an 800 x 600 screen, where the MDI area
        // shows 798 x 557 (as the desktop placement test reports it).
        const QSize frame = area->viewport()->size() - QSize(798, 557);
        main.resize(main.size() - frame.expandedTo(QSize(0, 0)));
        QApplication::processEvents();
        ASSERT_LE(area->viewport()->height(), 557);
        QStringList faults;
        int walked = 0;
        int presses = 0;
        int scrolled = 0; // windows taller than the MDI area
        for (const MenuItem& item : main.menuItems()) {
            if (item.mode != OpenMode::MdiChild || item.neverVisible)
                continue;
            SCOPED_TRACE(item.window.toStdString());
            main.runCommand(item.name);
            QWidget* window = main.openInstance(item.window);
            ASSERT_NE(window, nullptr);
            auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
            ASSERT_NE(sub, nullptr);
            QApplication::processEvents();
            scrolled += area->verticalScrollBar()->maximum() > 0 ? 1 : 0;
            faults << focusFault(window);
            ++walked;
            QStackedWidget* pages = window->findChild<QStackedWidget*>();
            for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
                if (pages && page > 0) {
                    pages->setCurrentIndex(page);
                    QWidget* first = window;
                    do
                        first = first->nextInFocusChain();
                    while (first != window && !(first->isVisible() && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)));
                    first->setFocus(Qt::TabFocusReason);
                }
                for (const bool forward : {true, false}) {
                    for (int i = 0; i < 40; ++i) {
                        QWidget* at = QApplication::focusWidget();
                        if (!at || !window->isAncestorOf(at))
                            break;
                        if (forward)
                            QTest::keyClick(at, Qt::Key_Tab);
                        else
                            QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
                        ++presses;
                        QApplication::processEvents();
                        QWidget* now = QApplication::focusWidget();
                        if (now == at || !now || !window->isAncestorOf(now))
                            break; // a field's check keeps it, or a message took it
                        const QString why = unseen(now);
                        if (!why.isEmpty())
                            faults << QStringLiteral("%1 page %2: %3 after %4 %5")
                                          .arg(item.window)
                                          .arg(page + 1)
                                          .arg(describe(now), forward ? "Tab" : "Shift+Tab", why);
                    }
                }
            }
            sub->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        faults.removeAll(QString());
        faults.removeDuplicates();
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        EXPECT_GE(walked, 8);
        EXPECT_GE(presses, 200);
        EXPECT_GE(scrolled, 4);
        main.hide();
    });
}
