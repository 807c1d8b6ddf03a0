/*
 * Drives the sign-in shell and the main window against a registry in which every menu window is a
 * counting factory, so a test can tell whether a command created a window or refused it.
 * ShellFixture seeds the administrator and three users with different ACL columns, builds a Shell
 * over that registry, and shows the login window. typeSignIn then types into the login window,
 * relying on Enter to move focus and then submit. Each test signs in first, because main() stays
 * null until a sign-in succeeds; it then runs menu commands by name and checks creation counts,
 * open instances and the messages recorded by the test database.
 */
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "frame/menus.h"
#include "frame/passwords.h"
#include "frame/program.h"
#include "frame/rights.h"
#include "frame/user_store.h"
#include "support/test_db.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Every window of the menus, as a plain stand-in that counts its creations.
struct FakeWindows {
    // Filled in the constructor with one factory per menu item that names a window; the shell and
    // main window in these tests can create windows only through it.
    WindowRegistry registry;
    // Counts, per window name, how many times its factory ran. Tests read it before and after a
    // command to see whether a new window was made.
    QHash<QString, int> created;

    FakeWindows()
    {
        for (const MenuItem& item : mainMenuItems()) {
            // Menu items with an empty window name get no factory.
            if (item.window.isEmpty())
                continue;
            // Copied into locals so the lambda captures values rather than the loop reference,
            // which ends with each iteration.
            const QString name = item.window;
            const OpenMode mode = item.mode;
            // The factory ignores the context it is given and makes a new widget on every call,
            // with its object name set to the window name.
            registry.add(name, [this, name, mode](AppContext&) -> QWidget* {
                ++created[name];
                if (mode == OpenMode::Modal) {
                    auto* d = new QDialog;
                    d->setObjectName(name);
                    // The zero-delay timer is parented to the dialog, so it dies with it. It
                    // accepts the dialog on the first pass of the event loop, so nothing ever
                    // waits on user input.
                    QTimer::singleShot(0, d, &QDialog::accept);
                    return d;
                }
                auto* w = new QLineEdit; // holds some content of its own
                w->setObjectName(name);
                return w;
            });
        }
    }
};

struct ShellFixture : ::testing::Test {
    test::TestDb t;
    FakeWindows fakes;
    std::unique_ptr<Shell> shell;

    void SetUp() override
    {
        // chief becomes the administrator row, with the login id as its password, which is why the
        // administrator test signs in with chief/chief.
        UserStore(t.db()).SeedSystemUser("chief");
        // ACL values 1 and 0 appear as True and False in the rights string. anna holds all seven,
        // and none holds none, so none can open only unguarded commands.
        addUser("anna", "a", {1, 1, 1, 1, 1, 1, 1});
        addUser("bob", "b", {1, 1, 0, 1, 1, 1, 1}); // no QA2
        addUser("none", "n", {0, 0, 0, 0, 0, 0, 0});
        t.ctx().state.workAreaWidth = 12000;
        t.ctx().state.workAreaHeight = 9000;
        // Declared after t and fakes, shell is destroyed before them, so the context and registry
        // it was built from still exist while it is torn down.
        shell = std::make_unique<Shell>(t.ctx(), fakes.registry);
        shell->showLogin();
    }

    void addUser(const QString& login, const QString& pw, const QVariantList& acl)
    {
        // Values in column order: login, the login again as name, the hash of pw, active flag 1,
        // then the seven ACL values appended.
        QVariantList p{login, login, passwords::hash(pw), 1};
        p += acl;
        t.db().exec("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, NAME, PASSWORD, IS_ACTIVE, ACL1, ACL2, ACL3, ACL4, ACL5, ACL6, "
                    "ACL7) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    p);
    }

    // Types as a user does: the id, Enter, the password, Enter.
    void typeSignIn(const QString& login, const QString& pw)
    {
        frmLogin* l = shell->login();
        // The login window must be active before keys are sent, because QTest delivers the Return
        // clicks to whatever widget has focus.
        QApplication::setActiveWindow(l);
        ASSERT_TRUE(QTest::qWaitForWindowActive(l));
        l->txtLoginId->setFocus();
        QTest::keyClicks(l->txtLoginId, login);
        // The remaining steps rely on this Return moving focus to the password box; the second
        // Return then submits.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), pw);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // Null until a sign-in succeeds, as the refused sign-in test checks.
    frmMain* main() { return shell->mainWindow(); }
};

} // namespace

TEST_F(ShellFixture, SignInByKeyboardShowsTheMainWindowOverTheWorkArea)
{
    // anna holds every right but is not the administrator, so user maintenance stays hidden. A
    // successful sign-in empties both login boxes and shows no message.
    typeSignIn("anna", "a");
    ASSERT_NE(main(), nullptr);
    EXPECT_TRUE(main()->isVisible());
    EXPECT_FALSE(shell->login()->isVisible());
    EXPECT_EQ(t.ctx().state.loginId, "anna");
    EXPECT_EQ(t.ctx().state.userRights, "True,True,True,True,True,True,True");
    EXPECT_EQ(main()->windowTitle(), "QEL VESK");
    EXPECT_FALSE(main()->menuAction("mnuFileMaintenanceUser")->isVisible());
    EXPECT_FALSE(main()->menuAction("mnuPAForPLM")->isVisible());
    EXPECT_TRUE(shell->login()->txtLoginId->text().isEmpty());
    EXPECT_TRUE(shell->login()->txtPassword->text().isEmpty());
    EXPECT_TRUE(t.messages().shown.isEmpty());
}

TEST_F(ShellFixture, RefusedSignInKeepsTheTextsAndTheFocusOnThePassword)
{
    // A wrong password leaves both texts in place and selects the password for retyping. Exactly
    // one message is shown, with the information icon.
    typeSignIn("anna", "wrong");
    ASSERT_EQ(t.messages().texts(), QStringList{"Invalid Password!"});
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Information);
    EXPECT_EQ(main(), nullptr);
    EXPECT_EQ(shell->login()->txtLoginId->text(), "anna");
    EXPECT_EQ(shell->login()->txtPassword->text(), "wrong");
    EXPECT_EQ(QApplication::focusWidget(), shell->login()->txtPassword);
    EXPECT_EQ(shell->login()->txtPassword->selectedText(), "wrong");
}

TEST_F(ShellFixture, AdministratorInAnyCaseSeesMaintainUserAndPassesEveryCheck)
{
    // The id is typed in mixed case and still matches the administrator; checkRight then passes
    // for each index from 0 to kRightCount - 1.
    typeSignIn("ChIeF", "chief");
    ASSERT_NE(main(), nullptr);
    EXPECT_TRUE(main()->menuAction("mnuFileMaintenanceUser")->isVisible());
    for (int i = 0; i < rights::kRightCount; ++i)
        EXPECT_TRUE(main()->checkRight(i));
    EXPECT_TRUE(t.messages().shown.isEmpty());
}

TEST_F(ShellFixture, EveryGuardedCommandFollowsItsRightIndex)
{
    typeSignIn("anna", "a");
    ASSERT_NE(main(), nullptr);
    for (const MenuItem& item : mainMenuItems()) {
        if (item.window.isEmpty() || item.neverVisible || item.adminOnly)
            continue;
        // refused = -1 means nothing is refused. Otherwise only that index is set False; for
        // example, 2 gives True,True,False,True,True,True,True.
        for (int refused = -1; refused < rights::kRightCount; ++refused) {
            QStringList parts(rights::kRightCount, "True");
            if (refused >= 0)
                parts[refused] = "False";
            t.ctx().state.userRights = parts.join(',');
            t.messages().clear();
            const int before = fakes.created.value(item.window);
            // Any instance left from the previous round is deleted, together with its MDI
            // subwindow when it has one, so runCommand must create the window again rather than
            // bring it forward.
            if (QWidget* open = main()->openInstance(item.window)) {
                auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget());
                delete (sub ? static_cast<QWidget*>(sub) : open);
            }
            main()->runCommand(item.name);
            // An item with right -1 is never refused. Any other item is refused only when its own
            // index is the one set False, and then its creation count stays unchanged.
            const bool shouldRefuse = item.right >= 0 && item.right == refused;
            EXPECT_EQ(fakes.created.value(item.window) == before, shouldRefuse) << item.name.toStdString() << " " << refused;
            if (shouldRefuse) {
                ASSERT_EQ(t.messages().shown.size(), 1);
                EXPECT_EQ(t.messages().last(), "You don't have permission to access this module. \r\n"
                                               "Please contact your administrator for assistant.");
                // The refusal carries no icon, unlike the information icon of a failed sign-in.
                EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::None);
            } else {
                EXPECT_TRUE(t.messages().shown.isEmpty()) << item.name.toStdString();
            }
        }
    }
}

TEST_F(ShellFixture, ChoosingAnOpenWindowBringsItToTheFrontUnchanged)
{
    typeSignIn("anna", "a");
    // The second QA2 command must reuse the open instance even though another window was opened in
    // between: the factory count stays 1, the typed text survives, and its subwindow becomes the
    // active one.
    main()->runCommand("mnuTransactionsQA2");
    auto* qa2 = qobject_cast<QLineEdit*>(main()->openInstance("frmQA2"));
    ASSERT_NE(qa2, nullptr);
    qa2->setText("half scanned");
    main()->runCommand("mnuPackScanReport");
    main()->runCommand("mnuTransactionsQA2");
    EXPECT_EQ(fakes.created["frmQA2"], 1);
    EXPECT_EQ(main()->openInstance("frmQA2"), qa2);
    EXPECT_EQ(qa2->text(), "half scanned");
    EXPECT_EQ(main()->mdiArea()->activeSubWindow()->widget(), qa2);
}

TEST_F(ShellFixture, LogoutThenTheSameUserFindsEverythingAndAnotherLosesWhatTheyMayNotOpen)
{
    typeSignIn("anna", "a");
    main()->runCommand("mnuTransactionsQA2");
    main()->runCommand("mnuFileMaintainDimension");
    QPointer<QWidget> qa2 = main()->openInstance("frmQA2");
    QPointer<QWidget> dim = main()->openInstance("frmDimension");
    ASSERT_TRUE(qa2 && dim);

    // Logout clears the login id but keeps the rights string. Signing in again as the same user,
    // with the id in another case, keeps both windows.
    main()->runCommand("mnuFileLogout");
    EXPECT_TRUE(t.ctx().state.loginId.isEmpty());
    EXPECT_EQ(t.ctx().state.userRights, "True,True,True,True,True,True,True"); // kept until the next sign-in
    EXPECT_FALSE(main()->isVisible());
    EXPECT_TRUE(shell->login()->isVisible());

    typeSignIn("ANNA", "a"); // the same user
    EXPECT_TRUE(qa2 && dim);

    main()->runCommand("mnuFileLogout");
    typeSignIn("bob", "b");
    // Posted events and deferred deletes are flushed first, so a window removed by a deferred
    // delete is really destroyed before the QPointer is checked.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(qa2);  // bob may not open QA2
    EXPECT_TRUE(dim);   // but may keep the dimensions
    EXPECT_EQ(main()->openInstance("frmQA2"), nullptr);
}

TEST_F(ShellFixture, UserWithoutRightsStillOpensUnguardedWindows)
{
    typeSignIn("none", "n");
    // None of these commands is guarded by a right, so a user whose rights are all False opens
    // each one without a message.
    for (const char* item : {"mnuInvoice", "mnuPickingList", "mnuPackingAdvicePL", "mnuPackScanReport",
                             "mnuNonB2BPackScan", "mnuPackScan", "mnuPrintPL", "mnuPrintPLSummary", "mnuPASummary",
                             "mnuTools", "mnuFileChangePassword"}) {
        t.messages().clear();
        main()->runCommand(item);
        EXPECT_TRUE(t.messages().shown.isEmpty()) << item;
    }
    EXPECT_EQ(fakes.created["frmInvoice"], 1);
    EXPECT_EQ(fakes.created["Form1"], 1);
    EXPECT_EQ(fakes.created["frmChangePassword"], 1);
}

TEST(MainWindow, ItemsWithoutTheirWindowStayDisabled)
{
    // Only the frame windows are registered here. A menu item whose window is not registered, such
    // as QA2, is disabled, while logout and exit stay enabled.
    test::TestDb t;
    WindowRegistry registry;
    registerFrameWindows(registry);
    frmMain m(t.ctx(), registry);
    EXPECT_TRUE(m.menuAction("mnuFileChangePassword")->isEnabled());
    EXPECT_TRUE(m.menuAction("mnuTools")->isEnabled());
    EXPECT_FALSE(m.menuAction("mnuTransactionsQA2")->isEnabled());
    EXPECT_TRUE(m.menuAction("mnuFileLogout")->isEnabled());
    EXPECT_TRUE(m.menuAction("mnuFileExit")->isEnabled());
}
