// Window placement as a window manager does it: the tests run on an X server
// with openbox of their own (see desktop_test_main.cpp) and read the
// geometry the X server reports once the window manager has framed and
// mapped each window.

#include "desktop/virtual_desktop.h"
#include "editions/demo.h"
#include "editions/descriptors.h"
#include "editions/program.h"
#include "frame/frmFind.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "frame/program.h"
#include "master_data/frmSelectStdQty.h"
#include "packing_advice/advice_session.h"
#include "packing_advice/frmPackingAdviceDetail.h"
#include "packing_advice_pl/advice_pl_session.h"
#include "packing_advice_pl/frmPackingAdviceDetails4.h"
#include "platform/widgets/screen_fit.h"
#include "stock_rotation/frmStockRotation.h"
#include "support/recording_messages.h"
#include "verification/frmQA2Verification.h"
#include "verification/scan_policy.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace vesk;
using test::desktop;
using test::reserveEdgesForTheProgram;

namespace {

// How long the window manager may take to frame, map or move a window.
constexpr int kWaitMs = 5000;

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The demo folder, made once for every test and edition.
QString demoFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        prepareDemoFolder(dir.path(), false);
        return dir.path();
    }();
    return folder;
}

// The program of an edition as it starts: start-up (which measures the work
// area) and the sign-in window.
struct RunningProgram {
    test::RecordingMessages messages;
    std::unique_ptr<Program> program;

    explicit RunningProgram(const Edition& edition)
        : program(Program::Main(edition, demoFolder(), messages, editionSetup(edition)))
    {
    }
    ~RunningProgram()
    {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmMain* main() { return program->shell().mainWindow(); }

    void signIn(const QString& login, const QString& password)
    {
        frmLogin* l = program->shell().login();
        l->txtLoginId->setText(login);
        l->txtPassword->setText(password);
        l->cmdOK->click();
        ASSERT_NE(main(), nullptr) << messages.texts().join('\n').toStdString();
    }
};

// The frame of a top-level window once the window manager has framed and
// mapped it and nothing more is under way: the window manager has handled
// every request of the program, and the program has taken in the geometry
// it reports without asking for another. Empty, with what was seen in
// `seen`, when that does not happen in time.
QRect settledFrame(QWidget* window, QString* seen = nullptr)
{
    test::VirtualDesktop::Placement placed;
    QRect asked;
    const QDeadlineTimer deadline(kWaitMs);
    bool settled = false;
    while (!settled && !deadline.hasExpired()) {
        const QRect before = asked;
        for (int round = 0; round < 2; ++round) {
            QApplication::processEvents();
            if (!desktop().catchUp())
                break;
        }
        QApplication::processEvents();
        asked = window->geometry();
        placed = desktop().placementOf(window->winId());
        settled = !placed.frame.isEmpty() && placed.window == asked && asked == before;
    }
    if (!settled && seen)
        *seen = QStringLiteral("the window stands at %1 in a frame at %2, the program has it at %3")
                    .arg(text(placed.window), text(placed.frame), text(window->geometry()));
    return settled ? placed.frame : QRect();
}

// After a sign-in: the main window's frame, as the X server has it, equals
// the work area.
void expectMainWindowOverTheWorkArea(frmMain* main, const char* when)
{
    const QRect area = desktop().workArea();
    QString seen;
    const QRect frame = settledFrame(main, &seen);
    EXPECT_EQ(text(frame), text(area)) << when << ": the main window's frame is not the work area; "
                                       << seen.toStdString();
    std::printf("%s: main window frame %s, work area %s, MDI area %dx%d\n", when, qPrintable(text(frame)),
                qPrintable(text(area)), main->mdiArea()->viewport()->width(), main->mdiArea()->viewport()->height());
}

// Scrolls to `control` as the program does when it takes the focus.
void scrollIntoView(QWidget* control)
{
    widgets::scrollIntoView(control);
    QApplication::processEvents();
}

// Why `part` of `control` (all of it without one) is not seen whole: the
// widget that cuts it, the control or an ancestor, or the screen's work
// area; empty when it is seen.
QString unseen(QWidget* control, QRect part = QRect())
{
    QRect r = part.isNull() ? control->rect() : part;
    const QRect global(control->mapToGlobal(r.topLeft()), r.size());
    for (QWidget* w = control;; w = w->parentWidget()) {
        if (!w->rect().contains(r))
            return QStringLiteral("cut by %1 (%2 in %3x%4)")
                .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(),
                     text(r))
                .arg(w->width())
                .arg(w->height());
        if (w->isWindow())
            break;
        r.translate(w->pos());
    }
    if (!desktop().workArea().contains(global))
        return QStringLiteral("off the work area at %1").arg(text(global));
    return {};
}

// Every button the window shows (its last among them: SAVE, CLOSE, OK,
// EXIT) is seen whole after scrolling to it.
void expectEveryButtonReached(QWidget* window)
{
    const QString name = window->objectName();
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(window))
            continue;
        scrollIntoView(b);
        const QString why = unseen(b);
        EXPECT_TRUE(why.isEmpty()) << name.toStdString() << " button \"" << b->text().toStdString() << "\" "
                                   << why.toStdString();
    }
}

// A window outside the main window lies on the work area, frame included,
// and its buttons are reached.
void expectOnTheScreen(QWidget* window)
{
    const QString name = window->objectName();
    QString seen;
    const QRect frame = settledFrame(window, &seen);
    ASSERT_FALSE(frame.isEmpty()) << name.toStdString() << " was not framed and mapped in time: " << seen.toStdString();
    EXPECT_TRUE(desktop().workArea().contains(frame))
        << name.toStdString() << " frame " << text(frame).toStdString() << " outside the work area "
        << text(desktop().workArea()).toStdString();
    expectEveryButtonReached(window);
}

// A work window inside the main window lies in its MDI area or can be
// scrolled to, title bar included, and its buttons are reached.
void expectInTheMdiArea(QMdiSubWindow* sub)
{
    QMdiArea* area = sub->mdiArea();
    ASSERT_NE(area, nullptr);
    QApplication::processEvents();
    const QScrollBar* h = area->horizontalScrollBar();
    const QScrollBar* v = area->verticalScrollBar();
    const QSize view = area->viewport()->size();
    // What scrolling reaches, in the viewport's present coordinates.
    const QRect reach(h->minimum() - h->value(), v->minimum() - v->value(), view.width() + h->maximum() - h->minimum(),
                      view.height() + v->maximum() - v->minimum());
    EXPECT_TRUE(reach.contains(sub->geometry()))
        << sub->widget()->objectName().toStdString() << " at " << text(sub->geometry()).toStdString()
        << " beyond what the MDI area reaches, " << text(reach).toStdString();
    expectEveryButtonReached(sub->widget());
}

// Runs `check` for every edition, started afresh and signed in as the
// administrator, who may open every window.
void forEveryEditionSignedIn(const std::function<void(const Edition&, RunningProgram&)>& check)
{
    for (const Edition* edition : editions::all) {
        SCOPED_TRACE(edition->name);
        RunningProgram p(*edition);
        p.signIn(QStringLiteral("chief"), QStringLiteral("chief"));
        if (p.main())
            check(*edition, p);
    }
}

// Checks a window opened from the menu wherever it opened.
void expectWorkWindowInReach(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        expectInTheMdiArea(sub);
    else
        expectOnTheScreen(window);
}

void closeWorkWindow(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        sub->close();
    else
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs a menu item and checks each window it opens; a modal one is checked
// while it runs and then closed.
void openAndCheck(frmMain* main, const MenuItem& item)
{
    SCOPED_TRACE(item.name.toStdString());
    if (item.mode == OpenMode::Modal) {
        bool seen = false;
        QTimer::singleShot(0, main, [&] {
            QWidget* dialog = nullptr;
            (void)QTest::qWaitFor([&] { return (dialog = QApplication::activeModalWidget()) != nullptr; }, kWaitMs);
            if (!dialog)
                return;
            const auto close = qScopeGuard([dialog] { dialog->close(); });
            seen = true;
            EXPECT_EQ(dialog->objectName(), item.window);
            expectOnTheScreen(dialog);
        });
        main->runCommand(item.name);
        EXPECT_TRUE(seen) << "no modal window";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    main->runCommand(item.name);
    for (const QString& name : {item.window, item.alsoOpensForAdmin}) {
        if (name.isEmpty())
            continue;
        QWidget* w = main->openInstance(name);
        EXPECT_NE(w, nullptr) << name.toStdString() << " did not open";
        if (!w)
            continue;
        expectWorkWindowInReach(w);
        closeWorkWindow(w);
    }
}

} // namespace

// At every sign-in, also after Logout and with another user, the main
// window's frame covers the work area the window manager announces.
TEST(DesktopPlacement, EverySignInPlacesTheMainWindowOverTheWorkArea)
{
    RunningProgram p(editions::quarn_new);
    expectOnTheScreen(p.program->shell().login());
    const struct {
        const char* login;
        const char* password;
        const char* when;
    } signIns[] = {
        {"chief", "chief", "first sign-in"},
        {"clerk", "clerk", "after Logout, another user"},
        {"chief", "chief", "after Logout, the administrator again"},
    };
    for (const auto& s : signIns) {
        p.signIn(s.login, s.password);
        if (!p.main())
            return;
        expectMainWindowOverTheWorkArea(p.main(), s.when);
        EXPECT_TRUE(desktop().placementOf(p.program->shell().login()->winId()).frame.isEmpty())
            << "the sign-in window is still shown";
        p.main()->runCommand(QStringLiteral("mnuFileLogout"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return desktop().placementOf(p.main()->winId()).frame.isEmpty(); }, kWaitMs))
            << "the main window is still shown after Logout";
    }
}

namespace {

// A person's drag with the left mouse button, through the X server's XTest
// extension: pressed at `from`, moved in small steps (the program takes in
// what the window manager does meanwhile), released at `to`; in root
// coordinates.
void dragWithTheMouse(const QPoint& from, const QPoint& to)
{
    xcb_connection_t* c = xcb_connect(desktop().display().toLatin1().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const auto done = qScopeGuard([c] { xcb_disconnect(c); });
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto send = [c](quint8 type, quint8 detail, xcb_window_t window, const QPoint& at) {
        xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, window, qint16(at.x()), qint16(at.y()), 0);
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // the X server has it
        QTest::qWait(10);
    };
    send(XCB_MOTION_NOTIFY, 0, root, from);
    send(XCB_BUTTON_PRESS, 1, XCB_NONE, {});
    constexpr int kSteps = 5;
    for (int i = 1; i <= kSteps; ++i)
        send(XCB_MOTION_NOTIFY, 0, root, from + (to - from) * i / kSteps);
    send(XCB_BUTTON_RELEASE, 1, XCB_NONE, {});
}

} // namespace

// The user's own move or resize of the main window right after sign-in, by
// its title bar or its corner, stands: the program does not put the window
// back over the work area while it waits for the window manager's frame.
TEST(DesktopPlacement, AMoveOrResizeByTheUserRightAfterSignInStands)
{
    RunningProgram p(editions::quarn_new);
    const struct {
        const char* what;
        std::function<QPoint(const QRect& frame)> grip; // where the drag starts
        QPoint by;                                       // how far it goes
        std::function<QRect(const QRect& frame, const QPoint& by)> expected;
    } cases[] = {
        {"moved by its title bar", [](const QRect& f) { return QPoint(f.center().x(), f.top() + 8); }, {60, 40},
         [](const QRect& f, const QPoint& by) { return f.translated(by); }},
        {"resized by its bottom right corner", [](const QRect& f) { return f.bottomRight() - QPoint(1, 1); }, {-120, -90},
         [](const QRect& f, const QPoint& by) { return f.adjusted(0, 0, by.x(), by.y()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer sinceSignIn;
        sinceSignIn.start();
        p.signIn(QStringLiteral("chief"), QStringLiteral("chief"));
        if (!p.main())
            return;
        QString seen;
        const QRect placed = settledFrame(p.main(), &seen);
        ASSERT_EQ(text(placed), text(desktop().workArea())) << seen.toStdString();
        dragWithTheMouse(c.grip(placed), c.grip(placed) + c.by);
        const qint64 dragged = sinceSignIn.elapsed();
        // Past the time the program waits for the window manager's frame.
        QTest::qWait(int(qMax<qint64>(0, 2500 - dragged)));
        const QRect now = settledFrame(p.main(), &seen);
        std::printf("%s %lld ms after sign-in: frame %s\n", c.what, dragged, qPrintable(text(now)));
        if (dragged >= 1800)
            GTEST_SKIP() << "the drag ended " << dragged << " ms after sign-in, too late to show anything";
        EXPECT_EQ(text(now), text(c.expected(placed, c.by))) << seen.toStdString();
        p.main()->runCommand(QStringLiteral("mnuFileLogout"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktop().placementOf(p.main()->winId()).frame.isEmpty(); }, kWaitMs));
    }
}

// A window placed as it shows, whose frame the program learns of only
// seconds later (a busy desktop), stands framed over its area once it does.
TEST(DesktopPlacement, AWindowPlacedLongBeforeItIsFramedStandsFramedOverItsArea)
{
    const QRect area = desktop().workArea().adjusted(50, 40, -60, -30);
    QWidget window;
    window.setObjectName(QStringLiteral("placedEarly"));
    window.setWindowTitle(QStringLiteral("Placed early"));
    window.show();
    widgets::placeFrame(&window, area);
    // Busy: nothing of the window manager's is taken in meanwhile.
    QThread::msleep(2500);
    QString seen;
    EXPECT_EQ(text(settledFrame(&window, &seen)), text(area)) << seen.toStdString();
}

// Sign-in places the main window by the work area as it is at that moment,
// whatever the window was left in: maximised through the window manager, or
// on a screen whose reserved edges changed while the program ran.
TEST(DesktopPlacement, SignInPlacesByTheCurrentWorkAreaFromAnyState)
{
    RunningProgram p(editions::quarn_new);
    p.signIn(QStringLiteral("chief"), QStringLiteral("chief"));
    if (!p.main())
        return;
    expectMainWindowOverTheWorkArea(p.main(), "first sign-in");
    const auto logoutAndSignIn = [&p](const char* when) {
        p.main()->runCommand(QStringLiteral("mnuFileLogout"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktop().placementOf(p.main()->winId()).frame.isEmpty(); }, kWaitMs))
            << when << ": the main window is still shown after Logout";
        p.signIn(QStringLiteral("chief"), QStringLiteral("chief"));
        expectMainWindowOverTheWorkArea(p.main(), when);
    };

    desktop().maximize(p.main()->winId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.main()->isMaximized(); }, kWaitMs)) << "the window manager did not maximise";
    logoutAndSignIn("after Maximize, Logout and sign-in");

    // The reserved edges change while the program runs; the user signs in
    // once the program has taken in the work area the window manager
    // announces (so do the tests after this one).
    const auto restore = qScopeGuard([] {
        EXPECT_TRUE(reserveEdgesForTheProgram({}, kWaitMs)) << "the work area did not change back";
    });
    ASSERT_TRUE(reserveEdgesForTheProgram(QMargins(40, 25, 10, 30), kWaitMs)) << "the work area did not change";
    logoutAndSignIn("after the work area changed, Logout and sign-in");
}

// Every window of every edition's menus opens within reach: inside the MDI
// area or scrolled to, or on the screen; and every button it shows is seen
// after scrolling.
TEST(DesktopPlacement, EveryWorkWindowOfEveryEditionIsInReachWithItsButtons)
{
    forEveryEditionSignedIn([](const Edition& edition, RunningProgram& p) {
        expectMainWindowOverTheWorkArea(p.main(), edition.name);
        int opened = 0;
        for (const MenuItem& item : p.main()->menuItems()) {
            if (item.window.isEmpty() || item.neverVisible)
                continue;
            openAndCheck(p.main(), item);
            ++opened;
        }
        EXPECT_GE(opened, 15);
    });
}

namespace {

QWidget* parented(QWidget* dialog, QWidget* parent)
{
    dialog->setParent(parent, dialog->windowFlags());
    return dialog;
}

// A dialog that a work window opens, made as that window makes it.
struct DialogCase {
    const char* opener; // the work window that opens it
    std::function<QWidget*(QWidget* opener)> make;
};

} // namespace

// Dialogs opened from work windows, inside the main window or outside it,
// lie on the screen with their buttons.
TEST(DesktopPlacement, DialogsOfWorkWindowsLieOnTheScreen)
{
    forEveryEditionSignedIn([](const Edition&, RunningProgram& p) {
        AppContext& ctx = p.program->context();
        packing_advice::AdviceSession byRequest(ctx, packing_advice::AdviceKind::ShipRequest);
        packing_advice::AdviceSession manual(ctx, packing_advice::AdviceKind::Manual);
        packing_advice_pl::PackingAdvicePlSession byPickList(ctx);
        verification::ScanStore store(ctx.db);
        verification::Qa2Policy policy(store);
        verification::ScanSession session(ctx, policy);
        const DialogCase cases[] = {
            {"frmPackingAdvice", [&](QWidget* o) { return new packing_advice::frmPackingAdviceDetail(byRequest, 1, o); }},
            {"frmPackingAdvice", [&](QWidget* o) { return new frmFind(ctx, o); }},
            {"frmPackingAdvice2", [&](QWidget* o) { return new packing_advice::frmPackingAdviceDetail2(manual, 1, o); }},
            {"frmQA2", [&](QWidget* o) { return parented(new verification::frmQA2Verification(ctx, session), o); }},
            {"frmPackScan", [&](QWidget* o) { return new verification::frmPackScanVerification(ctx, session, o); }},
            {"frmPackScan2", [&](QWidget* o) { return new verification::frmPackScanVerification2(ctx, session, o); }},
            {"frmPickingList", [&](QWidget* o) { return new frmSelectStdQty(o); }},
            {"frmPickingList", [&](QWidget* o) { return new frmFind(ctx, o); }},
            {"frmPackingAdvice4",
             [&](QWidget* o) { return new packing_advice_pl::frmPackingAdviceDetails4(byPickList, 1, o); }},
            {"frmPackingAdvice4", [&](QWidget* o) { return new frmFind(ctx, o); }},
            // The note window stands on its own, outside the main window.
            {"frmStockRotationList", [&](QWidget*) { return new stock_rotation::frmStockRotation(ctx); }},
        };
        int checked = 0;
        for (const DialogCase& c : cases) {
            const MenuItem* item = findMenuItemByWindow(p.main()->menuItems(), QLatin1String(c.opener));
            if (!item)
                continue;
            SCOPED_TRACE(c.opener);
            p.main()->runCommand(item->name);
            QWidget* opener = p.main()->openInstance(item->window);
            ASSERT_NE(opener, nullptr);
            {
                std::unique_ptr<QWidget> dialog(c.make(opener));
                dialog->show();
                expectOnTheScreen(dialog.get());
                ++checked;
            }
            closeWorkWindow(opener);
        }
        EXPECT_GE(checked, 3);
    });
}

// The picking list as a clerk works it by keys: the invoice's lots listed,
// Tab into the lot grid and the arrow keys through its columns and rows.
// Whatever the screen, the current cell stays on it after every key: the
// grid and the window's scroll area follow it.
TEST(DesktopPlacement, TheArrowKeysKeepTheLotGridsCurrentCellOnTheScreen)
{
    RunningProgram p(editions::quarn_new);
    p.signIn(QStringLiteral("clerk"), QStringLiteral("clerk"));
    if (!p.main())
        return;
    const MenuItem* item = findMenuItemByWindow(p.main()->menuItems(), QStringLiteral("frmPickingList"));
    ASSERT_NE(item, nullptr);
    p.main()->runCommand(item->name);
    QWidget* window = p.main()->openInstance(item->window);
    ASSERT_NE(window, nullptr);
    const auto close = qScopeGuard([window] { closeWorkWindow(window); });
    QString seen;
    ASSERT_FALSE(settledFrame(window, &seen).isEmpty()) << seen.toStdString();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* invoice = window->findChild<QLineEdit*>(QStringLiteral("txtInvoiceNo"));
    ASSERT_NE(invoice, nullptr);
    invoice->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(invoice, QStringLiteral("INV261200005"));
    QTest::keyClick(invoice, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(p.messages.shown.isEmpty()) << p.messages.texts().join('\n').toStdString();
    const auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    };
    QAbstractItemView* grid = nullptr;
    for (int tab = 0; tab < 30 && !grid; ++tab) {
        press(Qt::Key_Tab);
        auto* at = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
        if (at && at->model()->rowCount() > 0)
            grid = at;
    }
    ASSERT_NE(grid, nullptr) << "Tab does not reach a grid with lots";
    const int columns = grid->model()->columnCount();
    const int rows = grid->model()->rowCount();
    QStringList faults;
    int moved = 0;
    const auto keys = [&](Qt::Key key, int times) {
        for (int i = 0; i < times; ++i) {
            const QModelIndex before = grid->currentIndex();
            press(key);
            ASSERT_EQ(QApplication::focusWidget(), grid) << "the arrow keys left the grid";
            if (grid->currentIndex() == before)
                continue;
            ++moved;
            if (const QString why = unseen(grid->viewport(), grid->visualRect(grid->currentIndex())); !why.isEmpty())
                faults << QStringLiteral("column %1 (%4) row %2: %3")
                              .arg(grid->model()->headerData(grid->currentIndex().column(), Qt::Horizontal).toString())
                              .arg(grid->currentIndex().row() + 1)
                              .arg(why)
                              .arg(grid->currentIndex().column());
        }
    };
    keys(Qt::Key_Right, columns);
    keys(Qt::Key_Down, rows);
    keys(Qt::Key_Left, columns);
    keys(Qt::Key_Up, rows);
    EXPECT_GE(moved, columns / 2);
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}
