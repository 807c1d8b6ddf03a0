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
#include <QEventLoop>
#include <QLineEdit>
#include <QSemaphore>
#include <atomic>
#include <exception>
#include <thread>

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

namespace {

// Brings the embedded files to this version's tables and indexes: on a
// connection of its own, on another thread, while this one turns the event
// loop, so that the notice of long work (this workstation's, or another's
// that this one waits for) stays drawn as long as it shows. Throws what the
// work threw.
void prepareEmbeddedFiles(const StartupSettings& settings, const QString& programFolder, const AppSetup& setup,
                          const QString& title, widgets::WorkNotice& notice)
{
    QObject here; // the worker's calls run on this thread, while it waits
    QEventLoop loop;
    // Shared with the notice, which may be drawn after the wait for it
    // gave up.
    const auto drawn = std::make_shared<QSemaphore>();
    std::atomic<bool> told{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            std::unique_ptr<db::Database> db = createDatabase(settings, programFolder);
            if (setup.busyTimeoutMs > 0)
                db->setBusyTimeout(setup.busyTimeoutMs);
            db->waitOutPreparation(true);
            db->onBusyWait([&] { QMetaObject::invokeMethod(&here, [&notice] { notice.showBusyCursor(); }, Qt::QueuedConnection); });
            db->onLongWork([&] {
                QMetaObject::invokeMethod(
                    &here,
                    [&notice, &title, drawn] {
                        notice.say(title, preparingNoticeText());
                        notice.show([drawn] { drawn->release(); });
                    },
                    Qt::QueuedConnection);
                // The work starts once the notice is on screen.
                if (!told.exchange(true))
                    drawn->tryAcquire(1, 5000);
            });
            db->onPreparationWait([&](const QString& preparer) {
                told = true;
                QMetaObject::invokeMethod(
                    &here,
                    [&notice, &title, drawn, text = waitingNoticeText(preparer)] {
                        notice.say(title + QStringLiteral(" - Waiting for another workstation"), text);
                        notice.show([drawn] { drawn->release(); });
                    },
                    Qt::QueuedConnection);
            });
            if (setup.prepareEmbeddedPlant)
                setup.prepareEmbeddedPlant(*db);
            db->open();
            db::SchemaRegistry schema;
            setup.registerTables(schema);
            db::createMissingTables(*db, schema);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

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
    p->ctx_.reset(new AppContext{*p->db_, messages, edition, programFolder, {}});
    applySettings(settings, p->ctx_->state);

    // The first start of a new version may build indexes over years of rows
    // before the sign-in window can show; the notice goes when it shows.
    const QString title = QString::fromLatin1(edition.applicationTitle);
    widgets::WorkNotice notice(title, preparingNoticeText());
    try {
        if (usesEmbeddedEngine(settings)) {
            prepareEmbeddedFiles(settings, programFolder, setup, title, notice);
            // The files are prepared. A file the program's own connection
            // opens again while the program runs (one put back, or another in
            // its place) is judged as at start: the program's tables first,
            // then the plant's with the plant's objects of a connection.
            auto schema = std::make_shared<db::SchemaRegistry>();
            setup.registerTables(*schema);
            p->db_->addConnectHook([schema](db::Database& db) { db::createMissingTables(db, *schema); });
            if (setup.prepareEmbeddedPlant)
                setup.prepareEmbeddedPlant(*p->db_);
        }
        UserStore(*p->db_).SeedSystemUser(p->ctx_->state.adminPassword);
    } catch (const db::ForeignFileError& e) {
        throw SettingsError(foreignDatabaseFileText(settings, programFolder, e));
    }
    GetWorkArea(p->ctx_->state);

    setup.registerWindows(p->windows_);
    p->shell_ = std::make_unique<Shell>(*p->ctx_, p->windows_, setup.menuBar());
    p->shell_->showLogin();
    return p;
}

Program::~Program() = default;

} // namespace vesk
