#pragma once

#include "frame/app_state.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "frame/module.h"
#include "frame/window_registry.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace vesk::db {
class SchemaRegistry;
}

namespace vesk {

// What the composition root hands to start-up: the modules of the
// subsystems (the application core's own among them), the menu table that
// orders their items on the menu bar, and the plant objects of the embedded
// engine.
struct AppSetup {
    QList<Module> modules;
    QStringList menuTable;
    std::function<void(db::Database&)> prepareEmbeddedPlant;
    // How long a statement waits for a locked database, in milliseconds;
    // 0 keeps the database layer's bound.
    int busyTimeoutMs = 0;

    // Every table of the modules.
    void registerTables(db::SchemaRegistry& registry) const;
    // Every window of the modules.
    void registerWindows(WindowRegistry& registry) const;
    QList<MenuItem> menuBar() const { return buildMenuBar(menuTable, modules); }
};

namespace frame {
// The application core's module: its tables (users, error log), the change
// of password and the Tools window, and the File menu's commands.
Module module();
} // namespace frame

// Moves between the sign-in window and the main window, and ends the program.
class Shell : public QObject {
    Q_OBJECT
public:
    Shell(AppContext& ctx, const WindowRegistry& windows, QList<MenuItem> menuBar);
    ~Shell() override;

    frmLogin* login() const { return login_; }
    frmMain* mainWindow() const { return main_; }

    void showLogin();
    void logout();
    void quit();

signals:
    void finished();

private:
    void onSignedIn();

    AppContext& ctx_;
    const WindowRegistry& windows_;
    QList<MenuItem> menuBar_;
    QPointer<frmLogin> login_;
    QPointer<frmMain> main_;
    bool quitting_ = false;
};

// The running program: the database, the state and the shell.
class Program {
public:
    // Start-up: reads vesk.ini in the program's folder, connects, creates the
    // missing tables of the embedded engine, seeds the administrator,
    // measures the work area and shows the sign-in window. Throws on failure.
    static std::unique_ptr<Program> Main(const Edition& edition, const QString& programFolder,
                                         widgets::Messages& messages, const AppSetup& setup);
    ~Program();

    AppContext& context() { return *ctx_; }
    Shell& shell() { return *shell_; }
    const WindowRegistry& windows() const { return windows_; }

private:
    Program() = default;
    std::unique_ptr<db::Database> db_;
    std::unique_ptr<AppContext> ctx_;
    WindowRegistry windows_;
    std::unique_ptr<Shell> shell_;
};

} // namespace vesk
