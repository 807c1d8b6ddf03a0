#include "frame/program.h"

#include "frame/developer_windows.h"
#include "frame/edition.h"
#include "frame/frmChangePassword.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "frame/schema.h"
#include "frame/startup.h"
#include "frame/user_store.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/inifile.h"
#include "platform/widgets/busy_cursor.h"
#include "platform/widgets/work_notice.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>

namespace vesk {

void AppSetup::registerTables(db::SchemaRegistry& registry) const
{
    for (const Module& m : modules) {
        if (m.tables)
            m.tables(registry);
    }
}

void AppSetup::registerWindows(WindowRegistry& registry) const
{
    for (const Module& m : modules) {
        if (m.windows)
            m.windows(registry);
    }
}

Module frame::module()
{
    using M = OpenMode;
    Module m;
    m.name = QStringLiteral("frame");
    m.tables = frame::registerSchema;
    m.windows = [](WindowRegistry& registry) {
        registry.add(QStringLiteral("frmChangePassword"), [](AppContext& ctx) { return new frmChangePassword(ctx); });
        registry.add(QStringLiteral("Form1"), [](AppContext& ctx) { return new Form1(ctx); });
    };
    m.menuItems = {
        {"&File", "Change Password", "mnuFileChangePassword", -1, "frmChangePassword", M::Modal},
        {"&File", "-", "mnuFileSP2"},
        {"&File", "Logout", "mnuFileLogout"},
        {"&File", "-", "mnuFileSP1"},
        {"&File", "E&xit", "mnuFileExit"},
        {"&Tools", "&Tools", "mnuTools", -1, "Form1", M::OwnWindow},
    };
    return m;
}

Shell::Shell(AppContext& ctx, const WindowRegistry& windows, QList<MenuItem> menuBar)
    : ctx_(ctx)
    , windows_(windows)
    , menuBar_(std::move(menuBar))
{
    login_ = new frmLogin(ctx_);
    connect(login_, &frmLogin::signedIn, this, &Shell::onSignedIn);
    connect(login_, &frmLogin::cancelled, this, &Shell::quit);
}

Shell::~Shell()
{
    quitting_ = true;
    delete main_.data();
    delete login_.data();
}

void Shell::showLogin()
{
    login_->show();
    login_->raise();
    login_->activateWindow();
    login_->txtLoginId->setFocus();
}

void Shell::onSignedIn()
{
    if (!main_) {
        main_ = new frmMain(ctx_, windows_, menuBar_);
        connect(main_, &frmMain::logoutRequested, this, &Shell::logout);
        connect(main_, &frmMain::exitRequested, this, &Shell::quit);
    }
    // The work area as it is now: the screen's reserved edges may have
    // changed since start-up or the last sign-in.
    GetWorkArea(ctx_.state);
    main_->afterSignIn();
}

void Shell::logout()
{
    ctx_.state.loginId.clear();
    if (main_)
        main_->hide();
    showLogin();
}

void Shell::quit()
{
    if (quitting_)
        return;
    quitting_ = true;
    // Unloading the main or sign-in window unloads every window.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w != main_.data() && w != login_.data())
            w->close();
    }
    if (main_)
        main_->hide();
    if (login_)
        login_->hide();
    emit finished();
    QCoreApplication::quit();
}

std::unique_ptr<Program> Program::Main(const Edition& edition, const QString& programFolder,
                                       widgets::Messages& messages, const AppSetup& setup)
{
    std::unique_ptr<Program> p(new Program);
    cINI ini;
    ini.setFileName(settingsFile(programFolder));
    const StartupSettings settings = readSettings(ini);
    p->db_ = createDatabase(settings, programFolder);
    if (setup.busyTimeoutMs > 0)
        p->db_->setBusyTimeout(setup.busyTimeoutMs);
    p->db_->onBusyWait(widgets::showBusyCursorUntilIdle);
    // The first start of a new version may build indexes over years of rows
    // before the sign-in window can show.
    p->db_->onLongWork([title = QString::fromLatin1(edition.applicationTitle)] {
        widgets::showWorkNoticeUntilIdle(title, QStringLiteral("Preparing the database for this version of the program. "
                                                               "Please wait: on a large database this takes a while."));
    });
    p->ctx_.reset(new AppContext{*p->db_, messages, edition, programFolder, {}});
    applySettings(settings, p->ctx_->state);

    if (usesEmbeddedEngine(settings)) {
        if (setup.prepareEmbeddedPlant)
            setup.prepareEmbeddedPlant(*p->db_);
        db::SchemaRegistry schema;
        setup.registerTables(schema);
        db::createMissingTables(*p->db_, schema);
    }
    UserStore(*p->db_).SeedSystemUser(p->ctx_->state.adminPassword);
    GetWorkArea(p->ctx_->state);

    setup.registerWindows(p->windows_);
    p->shell_ = std::make_unique<Shell>(*p->ctx_, p->windows_, setup.menuBar());
    p->shell_->showLogin();
    return p;
}

Program::~Program() = default;

} // namespace vesk
