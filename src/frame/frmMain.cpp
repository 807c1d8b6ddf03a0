/*
 * Runs the main window: an MDI area under a menu bar built from MenuItem records. Every action
 * sends its item's name to runCommand. runCommand handles logout and exit itself and, for any
 * other item, checks its right before openWindow. open_ maps each window name to at most one live
 * instance through a QPointer, which turns null once the window is deleted. afterSignIn sets the
 * administrator's item, closes the windows a different user may not open and places the frame over
 * the work area.
 */
#include "frame/frmMain.h"

#include "frame/app_state.h"
#include "frame/rights.h"
#include "frame/window_registry.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/screen_fit.h"
#include "platform/widgets/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace vesk {

frmMain::frmMain(AppContext& ctx, const WindowRegistry& windows, QList<MenuItem> items, QWidget* parent)
    : QMainWindow(parent)
    , ctx_(ctx)
    , windows_(windows)
    , menuBar_(std::move(items))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("QEL VESK"));
    resize(widgets::twipsSize(12825, 7710));
    mdi_ = new QMdiArea(this);
    mdi_->setBackground(QColor(192, 255, 192));
    // A work window larger than the area is reached by scrolling.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);

    // Menus are keyed by caption; the first item naming a menu creates it and fixes its place on
    // the bar.
    QHash<QString, QMenu*> menus;
    for (const MenuItem& item : menuBar_) {
        // An item whose menu equals its caption becomes a bare action on the bar, enabled by
        // whether the registry has its window.
        if (item.menu == item.caption) {
            // A top-level command without items.
            QAction* a = menuBar()->addAction(item.caption);
            a->setObjectName(item.name);
            actions_.insert(item.name, a);
            a->setEnabled(windows_.has(item.window));
            // The lambda keeps only the name; runCommand looks the item up in menuBar_ on each
            // trigger.
            connect(a, &QAction::triggered, this, [this, name = item.name] { runCommand(name); });
            continue;
        }
        // The reference is to the hash slot, which is null the first time a menu name is seen.
        QMenu*& menu = menus[item.menu];
        if (!menu)
            menu = menuBar()->addMenu(item.menu);
        // A "-" caption becomes a separator that is still stored in actions_ under its name, so
        // menuAction finds it.
        if (item.caption == QLatin1String("-")) {
            QAction* sep = menu->addSeparator();
            sep->setObjectName(item.name);
            actions_.insert(item.name, sep);
            continue;
        }
        QAction* a = menu->addAction(item.caption);
        a->setObjectName(item.name);
        actions_.insert(item.name, a);
        // A never-visible action stays connected, so runCommand can still run it by name.
        if (item.neverVisible)
            a->setVisible(false);
        // An item without a window, such as logout or exit, stays enabled.
        if (!item.window.isEmpty())
            a->setEnabled(windows_.has(item.window));
        connect(a, &QAction::triggered, this, [this, name = item.name] { runCommand(name); });
    }
}

void frmMain::runCommand(const QString& itemName)
{
    // Logout and exit are matched by name before the item search, whatever window their items
    // name.
    if (itemName == QLatin1String("mnuFileLogout")) {
        emit logoutRequested();
        return;
    }
    if (itemName == QLatin1String("mnuFileExit")) {
        close();
        return;
    }
    // Only the first item with the name and a window is used; a name with no such item does
    // nothing.
    for (const MenuItem& item : menuBar_) {
        if (item.name != itemName || item.window.isEmpty())
            continue;
        // A negative right means no check; a refused check shows its message in checkRight and
        // opens nothing.
        if (item.right >= 0 && !checkRight(item.right))
            return;
        openWindow(item);
        // For an administrator, the item's second window is opened too, from a copy of the item
        // that always opens in its own window.
        if (!item.alsoOpensForAdmin.isEmpty() && rights::isAdministrator(ctx_.state.loginId)) {
            MenuItem second = item;
            second.window = item.alsoOpensForAdmin;
            second.mode = OpenMode::OwnWindow;
            second.adminOnly = true;
            openWindow(second);
        }
        return;
    }
}

frmMain::~frmMain()
{
    // Those in the MDI area go with it; a window of its own has no parent
    // that would take it.
    for (const QPointer<QWidget>& w : std::as_const(open_)) {
        // A null pointer is a window already closed and deleted through WA_DeleteOnClose.
        if (w && !w->parentWidget())
            delete w.data();
    }
}

bool frmMain::checkRight(int index)
{
    if (rights::allows(ctx_.state.loginId, ctx_.state.userRights, index))
        return true;
    // A refusal is shown as a message with no icon.
    ctx_.messages.show(rights::refusalText(), widgets::Icon::None);
    return false;
}

QWidget* frmMain::openInstance(const QString& window) const
{
    // A missing name and a window already deleted both give a null pointer, so only a live window
    // counts as open.
    const QPointer<QWidget> w = open_.value(window);
    return w.data();
}

QWidget* frmMain::openWindow(const MenuItem& item)
{
    // Only one instance per window name exists; a reused window keeps its place, whatever mode the
    // item now asks for.
    if (QWidget* w = openInstance(item.window)) {
        // Already loaded: to the front, unchanged.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            sub->show();
            mdi_->setActiveSubWindow(sub);
        } else {
            w->show();
            w->raise();
            w->activateWindow();
        }
        return w;
    }
    // The registry may give no window for the name; then nothing is recorded or shown.
    QWidget* w = windows_.create(item.window, ctx_);
    if (!w)
        return nullptr;
    // Closing frees the window, and its QPointer in open_ turns null.
    w->setAttribute(Qt::WA_DeleteOnClose);
    switch (item.mode) {
    case OpenMode::MdiChild: {
        // The frame around the form at its designed size: the form itself
        // gives no size of its own to the frame.
        const QSize minimum = w->minimumSize();
        // The minimum is raised to the form's current size only while the frame is made, so the
        // frame fits it, and is then restored so the user can shrink it: a 600×400 form with a 0×0
        // minimum is framed at 600×400 and can shrink again afterwards.
        w->setMinimumSize(w->size().expandedTo(minimum));
        QMdiSubWindow* sub = mdi_->addSubWindow(w);
        w->setMinimumSize(minimum);
        // The frame is freed on close too, so closing it removes the form with it.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        open_.insert(item.window, w);
        sub->show();
        w->show();
        break;
    }
    case OpenMode::OwnWindow:
        // Without a parent, the window becomes top-level; the destructor deletes any such window
        // still open.
        w->setParent(nullptr, w->windowFlags() | Qt::Window);
        open_.insert(item.window, w);
        w->show();
        break;
    case OpenMode::Modal: {
        // The window is recorded before its loop runs, so openInstance finds it while it is open.
        open_.insert(item.window, w);
        // The dialog may already be gone when exec returns; the guard tells whether it still needs
        // deleting.
        QPointer<QWidget> guard(w);
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
            dialog->exec();
            if (guard)
                guard->deleteLater();
        } else {
            // Any other widget becomes an application-modal window, and a local loop blocks until
            // that widget is destroyed.
            w->setParent(this, w->windowFlags() | Qt::Dialog);
            w->setWindowModality(Qt::ApplicationModal);
            QEventLoop loop;
            connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
            w->show();
            loop.exec();
        }
        // A modal window is over or about to be deleted by the time this returns, so no widget is
        // returned.
        return nullptr;
    }
    // A command window is neither recorded nor shown; it is only returned to the caller.
    case OpenMode::Command:
        break;
    }
    return w;
}

bool frmMain::mayOpen(const MenuItem& item) const
{
    // An administrator-only item needs an administrator; otherwise the check is the same one
    // checkRight makes, but with no message.
    if (item.adminOnly && !rights::isAdministrator(ctx_.state.loginId))
        return false;
    return item.right < 0 || rights::allows(ctx_.state.loginId, ctx_.state.userRights, item.right);
}

void frmMain::closeForbiddenWindows()
{
    // Closing only nulls the QPointers in the hash and leaves its entries in place, so the
    // iteration stays valid.
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        QWidget* w = it.value().data();
        if (!w)
            continue;
        // A window with no menu item of its own passes this check.
        const MenuItem* item = findMenuItemByWindow(menuBar_, it.key());
        bool forbidden = item && !mayOpen(*item);
        // A window opened after another item's own is the administrator's.
        for (const MenuItem& i : menuBar_) {
            if (i.alsoOpensForAdmin == it.key() && !rights::isAdministrator(ctx_.state.loginId))
                forbidden = true;
        }
        if (forbidden) {
            // An MDI form is closed through its frame, so the frame goes with it.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                sub->close();
            else
                w->close();
        }
    }
}

void frmMain::afterSignIn()
{
    const QString user = ctx_.state.loginId;
    // Only an administrator sees the user maintenance item.
    if (QAction* a = actions_.value(QStringLiteral("mnuFileMaintenanceUser")))
        a->setVisible(rights::isAdministrator(user));
    // Another user finds only the windows they may open; the same user finds
    // everything as it was.
    if (!lastUser_.isEmpty() && lastUser_.compare(user, Qt::CaseInsensitive) != 0)
        closeForbiddenWindows();
    lastUser_ = user;
    // Placed as a normal window, whatever state it was left in: a window
    // maximised through the window manager would keep the frame of that
    // state around the place asked for.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    show();
    // Over the work area by its frame: the title bar stays on the screen.
    widgets::placeFrame(this, QRect(widgets::twipsToPixels(ctx_.state.workAreaLeft),
                                    widgets::twipsToPixels(ctx_.state.workAreaTop),
                                    widgets::twipsToPixels(ctx_.state.workAreaWidth),
                                    widgets::twipsToPixels(ctx_.state.workAreaHeight)));
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Accepting the close lets the window close, and exitRequested tells its receivers to end the
    // program.
    event->accept();
    emit exitRequested();
}

} // namespace vesk
