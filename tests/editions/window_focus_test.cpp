// Where the focus stands in every window of every edition: a window opens
// with it on a control the clerk sees and can use, and in the main window at
// 800 x 600 every control that Tab or Shift+Tab reaches is in view.
#include "plant/plant.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/screen_fit.h"
#include "window_walk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// The part of `control` where the clerk works: a grid's current cell,
// else its top left corner; in the control's own coordinates.
QRect workingPart(QWidget* control)
{
    if (auto* grid = qobject_cast<QAbstractItemView*>(control); grid && grid->currentIndex().isValid()) {
        const QRect cell = grid->visualRect(grid->currentIndex());
        return {grid->viewport()->mapTo(grid, cell.topLeft()), cell.size()};
    }
    return {0, 0, 1, 1};
}

// Why `control` is not seen: the view of a scroll area that holds it (the
// window's own, the MDI area's) that cuts it; empty when it is seen. A
// control larger than the view is seen when its working part shows, and so
// does its top left when there is room for it beside that part (as the
// control takes the focus; while a key moves a grid's current cell, the
// cell alone counts).
QString unseen(QWidget* control, bool withTopLeft = true)
{
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area || !(qobject_cast<QScrollArea*>(w) || qobject_cast<QMdiArea*>(w)))
            continue;
        const QPoint at = control->mapTo(area->viewport(), QPoint());
        const QRect r(at, control->size());
        const QRect view = area->viewport()->rect();
        if (view.contains(r))
            continue;
        const auto cut = [&](const QString& what, const QRect& part) {
            return QStringLiteral("%1 cut by the view of %2 (%3 in %4x%5)")
                .arg(what, describe(area), text(part))
                .arg(view.width())
                .arg(view.height());
        };
        if (r.width() <= view.width() && r.height() <= view.height())
            return cut(QStringLiteral("the control"), r);
        const QRect part = workingPart(control).translated(at);
        if (!view.contains(part)) {
            auto* grid = qobject_cast<QAbstractItemView*>(control);
            return cut(grid && grid->currentIndex().isValid() ? QStringLiteral("its current cell") : QStringLiteral("its top left"),
                       part);
        }
        const QRect upToPart(r.topLeft(), part.bottomRight());
        if (withTopLeft && ((upToPart.width() <= view.width() && r.left() < view.left())
            || (upToPart.height() <= view.height() && r.top() < view.top())))
            return cut(QStringLiteral("its left or top part"), upToPart);
    }
    return {};
}

// Presses Tab, then Shift+Tab, up to `presses` times each through `window`,
// calling `reached` with each control the focus lands on, whether by Tab
// (`forward`), and the control it came from; each way ends where a field's
// check keeps the focus or a message takes it. Returns the keys pressed.
int walkByTab(QWidget* window, int presses,
              const std::function<void(QWidget* now, bool forward, QWidget* from)>& reached)
{
    int pressed = 0;
    for (const bool forward : {true, false}) {
        for (int i = 0; i < presses; ++i) {
            QWidget* at = QApplication::focusWidget();
            if (!at || !window->isAncestorOf(at))
                break;
            if (forward)
                QTest::keyClick(at, Qt::Key_Tab);
            else
                QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
            ++pressed;
            QApplication::processEvents();
            QWidget* now = QApplication::focusWidget();
            if (now == at || !now || !window->isAncestorOf(now))
                break;
            reached(now, forward, at);
        }
    }
    return pressed;
}

// An edition's main window over the demo data, its windows registered.
struct DemoMain {
    WindowRegistry registry;
    AppSetup setup;
    std::unique_ptr<frmMain> main;

    DemoMain(const Edition& edition, test::TestDb& t)
        : setup(editionSetup(edition))
    {
        EXPECT_TRUE(plant::loadDemoData(t.db()));
        setup.registerWindows(registry);
        main = std::make_unique<frmMain>(t.ctx(), registry, setup.menuBar());
    }

    // Shows the main window, active, as it stands on an 800 x 600 screen.
    // No frame here: it gives up the room that the window manager's frame
    // takes there, where the MDI area shows 798 x 557 (as the desktop
    // placement test reports it).
    void showAt800By600()
    {
        main->resize(800, 600);
        main->show();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        const QSize frame = main->mdiArea()->viewport()->size() - QSize(798, 557);
        main->resize(main->size() - frame.expandedTo(QSize(0, 0)));
        QApplication::processEvents();
        ASSERT_LE(main->mdiArea()->viewport()->height(), 557);
    }
};

} // namespace

// Every window and dialog, shown as the program shows it (a work window
// the menu opens inside the main window in an MDI area, where activating it
// does not move its focus; every other window on its own), opens with the
// focus on a control that shows and is enabled.
TEST(WindowFocus, EveryWindowOpensWithTheFocusOnAShowingControl)
{
    test::forEveryEdition([](const Edition& edition, test::TestDb& t) {
        const QList<MenuItem> menus = editionSetup(edition).menuBar();
        QMdiArea area;
        area.resize(1000, 700);
        area.show();
        QStringList faults;
        int inTheArea = 0;
        test::forEveryWindow(edition, t, [&](QWidget* window) {
            const MenuItem* item = findMenuItemByWindow(menus, window->objectName());
            if (item && item->mode == OpenMode::MdiChild) {
                QMdiSubWindow* sub = area.addSubWindow(window);
                sub->show();
                window->show();
                area.setActiveSubWindow(sub);
                QApplication::setActiveWindow(&area);
                EXPECT_TRUE(QTest::qWaitForWindowActive(&area)) << window->objectName().toStdString();
                faults << focusFault(window);
                area.removeSubWindow(window);
                delete sub;
                ++inTheArea;
                return;
            }
            window->show();
            QApplication::setActiveWindow(window);
            EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
            faults << focusFault(window);
            window->hide();
        });
        faults.removeAll(QString());
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        EXPECT_GE(inTheArea, 8);
    });
}

// The main window as it stands on an 800 x 600 screen, work windows inside
// its MDI area: each opens with the focus on a control that shows, and Tab
// and Shift+Tab through each page of it find every focused control in view,
// the MDI area scrolled to it.
TEST(WindowFocus, At800By600EveryControlTabReachesInTheMdiAreaIsInView)
{
    test::forEveryEdition([](const Edition& edition, test::TestDb& t) {
        DemoMain demo(edition, t);
        ASSERT_NO_FATAL_FAILURE(demo.showAt800By600());
        frmMain& main = *demo.main;
        QMdiArea* area = main.mdiArea();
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
                presses += walkByTab(window, 40, [&](QWidget* now, bool forward, QWidget*) {
                    if (const QString why = unseen(now); !why.isEmpty())
                        faults << QStringLiteral("%1 page %2: %3 after %4 %5")
                                      .arg(item.window)
                                      .arg(page + 1)
                                      .arg(describe(now), forward ? "Tab" : "Shift+Tab", why);
                });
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

// The windows that open on their own at 800 x 600, fitted to the screen
// with their contents scrolled (the picking list is wider than that): Tab
// and Shift+Tab through each find every focused control in view. The
// picking list's lot grid, wider than the screen, takes the focus with its
// current cell in view, and its first columns with it when there is room.
TEST(WindowFocus, At800By600EveryControlTabReachesInAnOwnWindowIsInView)
{
    test::forEveryEdition([](const Edition& edition, test::TestDb& t) {
        DemoMain demo(edition, t);
        for (const Module& m : demo.setup.modules) {
            if (m.demoData)
                m.demoData(t.db()); // the standard quantities the listing needs
        }
        frmMain& main = *demo.main;
        const QRect screen(0, 0, 800, 600);
        QStringList faults;
        int walked = 0;
        int grids = 0; // lot grids with rows that took the focus
        for (const MenuItem& item : main.menuItems()) {
            if (item.mode != OpenMode::OwnWindow || item.neverVisible)
                continue;
            SCOPED_TRACE(item.window.toStdString());
            main.runCommand(item.name);
            QWidget* window = main.openInstance(item.window);
            ASSERT_NE(window, nullptr);
            widgets::fitInto(window, screen);
            QApplication::setActiveWindow(window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            ASSERT_LE(window->frameGeometry().width(), screen.width());
            faults << focusFault(window);
            ++walked;
            // Tab and Shift+Tab through the window; returns the grids wider
            // than the screen that Tab reached with rows in them, each with
            // the control Tab came from.
            const auto walk = [&](const QString& when) {
                QList<std::pair<QWidget*, QAbstractItemView*>> reached;
                walkByTab(window, 60, [&](QWidget* now, bool forward, QWidget* from) {
                    auto* grid = qobject_cast<QAbstractItemView*>(now);
                    if (forward && grid && grid->model()->rowCount() > 0 && grid->width() > screen.width())
                        reached.append({from, grid});
                    if (const QString why = unseen(now); !why.isEmpty())
                        faults << QStringLiteral("%1 %2: %3 after %4 %5")
                                      .arg(item.window, when, describe(now), forward ? "Tab" : "Shift+Tab", why);
                });
                return reached;
            };
            walk(QStringLiteral("as it opens"));
            // The README's invoice lists its lots into the grid.
            auto* invoice = window->findChild<QLineEdit*>(QStringLiteral("txtInvoiceNo"));
            if (!invoice || item.window != QLatin1String("frmPickingList")) {
                window->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                continue;
            }
            invoice->setFocus(Qt::TabFocusReason);
            invoice->selectAll();
            QTest::keyClicks(invoice, QStringLiteral("INV261200005"));
            QTest::keyClick(invoice, Qt::Key_Tab);
            QApplication::processEvents();
            const auto gridsReached = walk(QStringLiteral("with its lots listed"));
            // The same grid reached by Tab with the window scrolled away from
            // its current cell: its first column current with the window
            // scrolled to its right end (the grid's first columns show
            // again), its last column current with the window scrolled to
            // its left end (that cell shows; the first columns cannot show
            // with it).
            auto* contents = window->findChild<QScrollArea*>();
            ASSERT_NE(contents, nullptr);
            QScrollBar* across = contents->horizontalScrollBar();
            for (const auto& [from, grid] : gridsReached) {
                ++grids;
                auto* table = qobject_cast<QTableView*>(grid);
                ASSERT_NE(table, nullptr);
                int first = 0;
                while (table->isColumnHidden(first))
                    ++first;
                int last = grid->model()->columnCount() - 1;
                while (table->isColumnHidden(last))
                    --last;
                for (const auto& [column, scrolledTo, what] : {std::tuple{first, across->maximum(), "first column current, scrolled right"},
                                                               std::tuple{last, across->minimum(), "last column current, scrolled left"}}) {
                    grid->setCurrentIndex(grid->model()->index(0, column));
                    from->setFocus(Qt::TabFocusReason);
                    across->setValue(scrolledTo);
                    QTest::keyClick(from, Qt::Key_Tab);
                    QApplication::processEvents();
                    if (QApplication::focusWidget() != grid)
                        faults << item.window + ": Tab does not reach " + describe(grid) + " again";
                    else if (const QString why = unseen(grid); !why.isEmpty())
                        faults << QStringLiteral("%1: %2 with its %3: %4").arg(item.window, describe(grid), QLatin1String(what), why);
                }
                // Left through the grid from its last column with the window
                // scrolled to its right end: the cell stays in view, and the
                // window scrolls only for a cell that was out of its view.
                grid->setCurrentIndex(grid->model()->index(0, last));
                across->setValue(across->maximum());
                for (int i = first; i < last && grid->currentIndex().column() > first; ++i) {
                    const int was = across->value();
                    QTest::keyClick(grid, Qt::Key_Left);
                    QApplication::processEvents();
                    const QString caption = grid->model()->headerData(grid->currentIndex().column(), Qt::Horizontal).toString();
                    const QRect cell = grid->visualRect(grid->currentIndex());
                    const QRect before(grid->viewport()->mapTo(contents->viewport(), cell.topLeft()) + QPoint(across->value() - was, 0),
                                       cell.size());
                    if (across->value() != was && contents->viewport()->rect().contains(before))
                        faults << QStringLiteral("%1: Left to %2 scrolls the window by %3 with the cell in view")
                                      .arg(item.window, caption)
                                      .arg(across->value() - was);
                    if (const QString why = unseen(grid, false); !why.isEmpty())
                        faults << QStringLiteral("%1: Left to %2: %3").arg(item.window, caption, why);
                }
                if (grid->currentIndex().column() != first)
                    faults << item.window + ": Left does not reach the first column";
            }
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        faults.removeAll(QString());
        faults.removeDuplicates();
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        EXPECT_GE(walked, 3);
        EXPECT_GE(grids, 1);
    });
}

// The main window at 800 x 600 as above: in every work window, each grid
// that shows, given a row where it has none, takes the focus and the arrow
// keys move its current cell through every column and row, and on against
// the grid's edges; after every key the cell is in view, the grid and the
// MDI area scrolled to it.
TEST(WindowFocus, At800By600TheArrowKeysKeepAGridsCurrentCellInViewInTheMdiArea)
{
    test::forEveryEdition([](const Edition& edition, test::TestDb& t) {
        DemoMain demo(edition, t);
        ASSERT_NO_FATAL_FAILURE(demo.showAt800By600());
        frmMain& main = *demo.main;
        QMdiArea* area = main.mdiArea();
        QStringList faults;
        int grids = 0;
        for (const MenuItem& item : main.menuItems()) {
            if (item.mode != OpenMode::MdiChild || item.neverVisible)
                continue;
            SCOPED_TRACE(item.window.toStdString());
            main.runCommand(item.name);
            QWidget* window = main.openInstance(item.window);
            ASSERT_NE(window, nullptr);
            QApplication::processEvents();
            for (auto* grid : window->findChildren<widgets::Grid*>()) {
                if (!grid->isVisible() || !grid->isEnabled() || grid->Cols() <= grid->FixedCols())
                    continue;
                if (grid->dataRowCount() == 0)
                    grid->setRows(grid->FixedRows() + 2);
                grid->setRow(grid->FixedRows());
                grid->setCol(grid->FixedCols());
                area->horizontalScrollBar()->setValue(0);
                area->verticalScrollBar()->setValue(0);
                grid->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                if (QApplication::focusWidget() != grid)
                    continue;
                ++grids;
                const auto keys = [&](Qt::Key key, int times) {
                    for (int i = 0; i < times && QApplication::focusWidget() == grid; ++i) {
                        QTest::keyClick(grid, key);
                        QApplication::processEvents();
                        if (const QString why = unseen(grid, false); !why.isEmpty())
                            faults << QStringLiteral("%1 %2 column %3 row %4: %5")
                                          .arg(item.window, describe(grid))
                                          .arg(grid->Col())
                                          .arg(grid->Row())
                                          .arg(why);
                    }
                };
                keys(Qt::Key_Right, grid->Cols());
                keys(Qt::Key_Down, grid->dataRowCount());
                keys(Qt::Key_Left, grid->Cols());
                keys(Qt::Key_Up, grid->dataRowCount());
            }
            qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        faults.removeDuplicates();
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        EXPECT_GE(grids, 8);
        main.hide();
    });
}
