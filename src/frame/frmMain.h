#pragma once

#include "frame/menus.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QMdiArea;

namespace vesk {

struct AppContext;
class WindowRegistry;

// The frame window: its menus open the work windows after the rights check.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // `items` are the menu bar the composition root built, in its order.
    frmMain(AppContext& ctx, const WindowRegistry& windows, QList<MenuItem> items, QWidget* parent = nullptr);
    // The windows of their own that it opened end with it.
    ~frmMain() override;

    const QList<MenuItem>& menuItems() const { return menuBar_; }

    QMdiArea* mdiArea() const { return mdi_; }
    QAction* menuAction(const QString& name) const { return actions_.value(name); }

    // Runs a menu item's command as a click on it would.
    void runCommand(const QString& itemName);
    // The rights check of a guarded command; shows the refusal itself.
    bool checkRight(int index);
    // Opens a window in its mode, or brings an open one to the front.
    QWidget* openWindow(const MenuItem& item);
    // The open instance of a window, if any.
    QWidget* openInstance(const QString& window) const;

    // After each sign-in: the administrator's item, the work area, and the
    // windows that a different user may not open are closed.
    void afterSignIn();

signals:
    void logoutRequested();
    void exitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool mayOpen(const MenuItem& item) const;
    void closeForbiddenWindows();

    AppContext& ctx_;
    const WindowRegistry& windows_;
    QList<MenuItem> menuBar_;
    QMdiArea* mdi_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QPointer<QWidget>> open_;
    QString lastUser_;
};

} // namespace vesk
