/*
 * Tests the sign-in shell and main window of the reference edition by driving real Qt widgets with
 * simulated keystrokes and menu commands. A fixture seeds a test database with the system user and
 * three users whose seven ACL flags differ. It replaces every menu window with a fake that counts
 * how often it is created, builds a Shell and shows its login form. Each test signs in by typing,
 * then checks visibility, frame geometry, menu actions, rights checks, recorded messages and which
 * window instances survive a sign-out. TearDown closes the opened windows, destroys the shell,
 * flushes deferred deletions and then fails on any new top-level widget still present.
 */
#include "editions/program.h"
#include "frame/frmChangePassword.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "frame/menus.h"
#include "frame/passwords.h"
#include "frame/program.h"
#include "frame/rights.h"
#include "frame/sign_in.h"
#include "frame/startup.h"
#include "frame/user_store.h"
#include "platform/widgets/screen_fit.h"
#include "support/test_db.h"

#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// The menu bar of the reference edition, as its composition root builds it.
QList<MenuItem> referenceMenuBar()
{
    // The fakes, the fixture's shell and the rights walk all read their items from here, so they
    // agree on every window name and open mode.
    return editionSetup(editions::quarn_new).menuBar();
}

} // namespace

namespace {

// Every window of the menus, as a plain stand-in that counts its creations.
struct FakeWindows {
    // Maps each window name of the menus to a factory that the shell calls when a command opens
    // that window.
    WindowRegistry registry;
    // Creations per window name; the tests compare a count before and after a command to tell
    // whether the command opened a new instance.
    QHash<QString, int> created;

    FakeWindows()
    {
        // Items with an empty window name get no factory.
        for (const MenuItem& item : referenceMenuBar()) {
            if (item.window.isEmpty())
                continue;
            // Copied into locals because the item refers into a temporary list that ends with the
            // loop, while the factory lives on in the registry.
            const QString name = item.window;
            const OpenMode mode = item.mode;
            // The factory captures this, so a FakeWindows must stay where it was built; the
            // fixture holds it as a member for that reason.
            registry.add(name, [this, name, mode](AppContext&) -> QWidget* {
                ++created[name];
                if (mode == OpenMode::Modal) {
                    auto* d = new QDialog;
                    d->setObjectName(name);
                    // The dialog accepts itself as soon as the event loop runs, so a modal run of
                    // it ends without a user; with d as the context, the timer is dropped if d is
                    // deleted first.
                    QTimer::singleShot(0, d, &QDialog::accept);
                    return d;
                }
                // A line edit lets a test store text in the window and later check that the same
                // instance, text included, came back.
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

    // Top-level widgets that existed before the test; TearDown accepts only these as still open.
    QList<QWidget*> windowsBefore;

    void SetUp() override
    {
        // Taken before anything is built, so every widget this test creates counts as new.
        windowsBefore = QApplication::topLevelWidgets();
        // The system user signs in later as "ChIeF" with password "chief", which shows the login
        // id is matched in any case.
        UserStore(t.db()).SeedSystemUser("chief");
        // The seven flags fill ACL1 to ACL7 in order; bob lacks only ACL3, index 2, which guards
        // mnuTransactionsQA2 in the rights table below.
        addUser("anna", "a", {1, 1, 1, 1, 1, 1, 1});
        addUser("bob", "b", {1, 1, 0, 1, 1, 1, 1}); // no QA2
        addUser("none", "n", {0, 0, 0, 0, 0, 0, 0});
        t.ctx().state.workAreaWidth = 12000;
        t.ctx().state.workAreaHeight = 9000;
        // The shell is declared after the fakes and the database, so member destruction removes it
        // before the registry and context it was given.
        shell = std::make_unique<Shell>(t.ctx(), fakes.registry, referenceMenuBar());
        // The login form must be shown before typeSignIn can activate it.
        shell->showLogin();
    }

    // The windows the commands opened go with the test, those of their own
    // outside the main window too.
    void TearDown() override
    {
        // The shell can already be gone here, because one test resets it.
        if (frmMain* m = shell ? main() : nullptr) {
            for (const MenuItem& item : referenceMenuBar()) {
                // openInstance gives null for a window that is not open, so only open instances
                // are closed.
                if (QWidget* w = item.window.isEmpty() ? nullptr : m->openInstance(item.window))
                    w->close();
            }
        }
        shell.reset();
        // Widgets deleted with deleteLater are still top-level until deferred deletions run, so
        // they are flushed before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_TRUE(windowsBefore.contains(w)) << "left open: " << w->objectName().toStdString();
    }

    void addUser(const QString& login, const QString& pw, const QVariantList& acl)
    {
        // The login doubles as LOGIN_ID and NAME, the password is stored hashed, IS_ACTIVE is 1,
        // and the seven ACL values follow, filling all eleven placeholders.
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
        // The form must be the active window, or the simulated keys would not reach its focused
        // box.
        QApplication::setActiveWindow(l);
        // A failed ASSERT ends only this helper, so each test still checks main() itself.
        ASSERT_TRUE(QTest::qWaitForWindowActive(l));
        l->txtLoginId->setFocus();
        QTest::keyClicks(l->txtLoginId, login);
        // Typing into whatever holds the focus, not into txtPassword, checks that Enter in the id
        // box moves the focus on; the second Enter submits.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), pw);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    frmMain* main() { return shell->mainWindow(); }
};

} // namespace

TEST_F(ShellFixture, SignInByKeyboardShowsTheMainWindowOverTheWorkArea)
{
    typeSignIn("anna", "a");
    ASSERT_NE(main(), nullptr);
    EXPECT_TRUE(main()->isVisible());
    EXPECT_FALSE(shell->login()->isVisible());
    EXPECT_EQ(t.ctx().state.loginId, "anna");
    // Seven rights, one per ACL column, stored as True or False joined by commas.
    EXPECT_EQ(t.ctx().state.userRights, "True,True,True,True,True,True,True");
    EXPECT_EQ(main()->windowTitle(), "QEL VESK");
    // anna is not the administrator, so the user maintenance item stays hidden.
    EXPECT_FALSE(main()->menuAction("mnuFileMaintenanceUser")->isVisible());
    EXPECT_FALSE(main()->menuAction("mnuPAForPLM")->isVisible());
    // A successful sign-in empties both boxes, ready for the next sign-in.
    EXPECT_TRUE(shell->login()->txtLoginId->text().isEmpty());
    EXPECT_TRUE(shell->login()->txtPassword->text().isEmpty());
    EXPECT_TRUE(t.messages().shown.isEmpty());
}

// On a 1024 x 768 screen the main window's frame, title bar included, covers
// the work area, after the first sign-in and after signing out and in again.
TEST_F(ShellFixture, TheMainWindowsFrameCoversTheWorkAreaAtEverySignIn)
{
    // Needs a primary screen whose available area is 1024 x 768, or the ASSERT below stops the
    // test.
    GetWorkArea(t.ctx().state);
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(workArea.size(), QSize(1024, 768));
    // Two rounds, with a sign-out between them, so the fit is checked again after the window is
    // shown a second time.
    for (int signIn = 0; signIn < 2; ++signIn) {
        typeSignIn("anna", "a");
        ASSERT_NE(main(), nullptr);
        QApplication::processEvents();
        // A frame must exist; otherwise frame and client geometry coincide and the equality below
        // would prove nothing.
        EXPECT_FALSE(widgets::frameMargins(main()).isNull()); // a frame to fit
        EXPECT_EQ(main()->frameGeometry(), workArea) << signIn;
        EXPECT_GE(main()->frameGeometry().top(), workArea.top());
        main()->runCommand("mnuFileLogout");
    }
}

// A wrong password keeps both texts and selects the password, so the user can simply retype it.
TEST_F(ShellFixture, RefusedSignInKeepsTheTextsAndTheFocusOnThePassword)
{
    typeSignIn("anna", "wrong");
    ASSERT_EQ(t.messages().texts(), QStringList{"Invalid Password!"});
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Information);
    EXPECT_EQ(main(), nullptr);
    EXPECT_EQ(shell->login()->txtLoginId->text(), "anna");
    EXPECT_EQ(shell->login()->txtPassword->text(), "wrong");
    EXPECT_EQ(QApplication::focusWidget(), shell->login()->txtPassword);
    EXPECT_EQ(shell->login()->txtPassword->selectedText(), "wrong");
}

TEST_F(ShellFixture, EnterOnTheFocusedOkButtonSignsIn)
{
    frmLogin* l = shell->login();
    QApplication::setActiveWindow(l);
    ASSERT_TRUE(QTest::qWaitForWindowActive(l));
    // Also checks that the login form presents itself to accessibility tools as a dialog.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(l)->role(), QAccessible::Dialog);
    l->txtLoginId->setFocus();
    QTest::keyClicks(l->txtLoginId, "anna");
    // Tab order runs from the id to the password to OK, which the focus ASSERT confirms before
    // Enter is pressed on the button.
    QTest::keyClick(l->txtLoginId, Qt::Key_Tab);
    QTest::keyClicks(l->txtPassword, "a");
    QTest::keyClick(l->txtPassword, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), l->cmdOK);
    QTest::keyClick(l->cmdOK, Qt::Key_Return);
    ASSERT_NE(main(), nullptr);
    EXPECT_TRUE(main()->isVisible());
    EXPECT_EQ(t.ctx().state.loginId, "anna");
    EXPECT_TRUE(t.messages().shown.isEmpty());
}

TEST_F(ShellFixture, AnInactiveLoginIsRefusedWithItsOwnMessage)
{
    // The row is inactive and the password typed below is wrong, yet the only message is the
    // inactive one.
    t.db().exec("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, PASSWORD, IS_ACTIVE) VALUES ('leaver', ?, 0)", {passwords::hash("l")});
    typeSignIn("leaver", "wrong");
    ASSERT_EQ(t.messages().shown.size(), 1);
    EXPECT_EQ(t.messages().last(), "Login Id is not active. Please contact system administrator to reactivate your account.");
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Information);
    EXPECT_EQ(main(), nullptr);
    EXPECT_EQ(shell->login()->txtLoginId->text(), "leaver");
    EXPECT_EQ(shell->login()->txtPassword->text(), "wrong");
}

TEST_F(ShellFixture, ChangePasswordByKeyboardTellsAMismatchThenTheChange)
{
    typeSignIn("anna", "a");
    // The dialog is built directly rather than through the menu, so it is a real frmChangePassword
    // and not a fake.
    frmChangePassword d(t.ctx());
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Types each box and presses Enter on OK.
    auto fillAndPressOk = [&](const QString& current, const QString& next, const QString& retyped) {
        // Cleared first so the second round does not append to the first round's texts.
        for (QLineEdit* box : {d.txtCurrentPassword, d.txtNewPassword, d.txtReTypePassword})
            box->clear();
        d.txtCurrentPassword->setFocus();
        // Enter in each box moves the focus to the next box and from the last one to OK.
        for (const QString& text : {current, next, retyped}) {
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        ASSERT_EQ(QApplication::focusWidget(), d.cmdOK);
        QTest::keyClick(d.cmdOK, Qt::Key_Return);
    };
    t.messages().clear();
    // Mismatched new and retyped passwords give one message and leave the dialog open.
    fillAndPressOk("a", "new", "neu");
    EXPECT_EQ(t.messages().texts(), QStringList{"New password entered not match with re-type password. Please try again."});
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Information);
    EXPECT_TRUE(d.isVisible());

    t.messages().clear();
    fillAndPressOk("a", "new", "new");
    EXPECT_EQ(t.messages().texts(), QStringList{"Password changed successfully."});
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Information);
    EXPECT_FALSE(d.isVisible());
    UserStore store(t.db());
    // The new password is written to the store, so a fresh check with it signs in.
    EXPECT_EQ(checkSignIn(store, "anna", "new"), SignInResult::Success);
}

TEST_F(ShellFixture, AdministratorInAnyCaseSeesMaintainUserAndPassesEveryCheck)
{
    typeSignIn("ChIeF", "chief");
    ASSERT_NE(main(), nullptr);
    EXPECT_TRUE(main()->menuAction("mnuFileMaintenanceUser")->isVisible());
    // The administrator passes every right index from 0 to kRightCount - 1, whatever the stored
    // rights string holds.
    for (int i = 0; i < rights::kRightCount; ++i)
        EXPECT_TRUE(main()->checkRight(i));
    EXPECT_TRUE(t.messages().shown.isEmpty());
}

// For each item that opens a window, is not admin-only and can be visible, runs the command once
// with all rights granted and once with each single right refused. It expects a refusal only when
// the refused index is the item's own right. For example, mnuTransactionsQA2 with index 2 is
// refused only in the round where parts[2] is False.
TEST_F(ShellFixture, EveryGuardedCommandFollowsItsRightIndex)
{
    // The rights table of the menus, written out: 0 ACL1 ... 6 ACL7.
    const QHash<QString, int> guarded = {
        {"mnuFileMaintainDimension", 5},   {"mnuStdQty", 5},          {"mnuPackScanSetting", 6},
        {"mnuTransactionsPackingAdvice", 0}, {"mnuTransactionsPackingAdvice2", 1}, {"mnuTransactionsQA2", 2},
        {"mnuReportsPackingAdvice", 3},    {"mnuPackingAdvice2", 3},  {"mnuReportsQA2", 4},
        {"mnuReportsFGIPackingAdvice", 3}, {"mnuReportFGIQA2", 3},
    };
    typeSignIn("anna", "a");
    ASSERT_NE(main(), nullptr);
    QStringList seen;
    for (const MenuItem& item : referenceMenuBar()) {
        if (item.window.isEmpty() || item.neverVisible || item.adminOnly)
            continue;
        seen << item.name;
        const int right = guarded.value(item.name, -1);
        for (int refused = -1; refused < rights::kRightCount; ++refused) {
            QStringList parts(rights::kRightCount, "True");
            if (refused >= 0)
                parts[refused] = "False";
            // The rights string is rewritten in the state after sign-in, so every check reads it
            // at the moment the command runs.
            t.ctx().state.userRights = parts.join(',');
            t.messages().clear();
            const int before = fakes.created.value(item.window);
            // Deletes any open instance, its MDI subwindow if it has one, so the command must
            // create a new instance and the count shows whether it did.
            if (QWidget* open = main()->openInstance(item.window)) {
                auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget());
                delete (sub ? static_cast<QWidget*>(sub) : open);
            }
            main()->runCommand(item.name);
            const bool shouldRefuse = right >= 0 && right == refused;
            EXPECT_EQ(fakes.created.value(item.window) == before, shouldRefuse) << item.name.toStdString() << " " << refused;
            if (shouldRefuse) {
                ASSERT_EQ(t.messages().shown.size(), 1);
                EXPECT_EQ(t.messages().last(), "You don't have permission to access this module. \n"
                                               "Please contact your administrator for assistant.");
                EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::None);
            } else {
                EXPECT_TRUE(t.messages().shown.isEmpty()) << item.name.toStdString();
            }
        }
    }
    // Every table entry must have been walked, so the table cannot name an item the menus lack.
    for (auto it = guarded.begin(); it != guarded.end(); ++it)
        EXPECT_TRUE(seen.contains(it.key())) << it.key().toStdString();
}

TEST_F(ShellFixture, ChoosingAnOpenWindowBringsItToTheFrontUnchanged)
{
    typeSignIn("anna", "a");
    main()->runCommand("mnuTransactionsQA2");
    auto* qa2 = qobject_cast<QLineEdit*>(main()->openInstance("frmQA2"));
    ASSERT_NE(qa2, nullptr);
    qa2->setText("half scanned");
    // Opening a second window in between makes another subwindow active, so the last check shows
    // the repeated command brought QA2 back to the front.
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

    main()->runCommand("mnuFileLogout");
    EXPECT_TRUE(t.ctx().state.loginId.isEmpty());
    // Sign-out clears the login id but leaves the rights string until the next sign-in replaces
    // it.
    EXPECT_EQ(t.ctx().state.userRights, "True,True,True,True,True,True,True"); // kept until the next sign-in
    EXPECT_FALSE(main()->isVisible());
    EXPECT_TRUE(shell->login()->isVisible());

    typeSignIn("ANNA", "a"); // the same user
    // Signing in again as the same user in another case keeps every window open.
    EXPECT_TRUE(qa2 && dim);

    main()->runCommand("mnuFileLogout");
    typeSignIn("bob", "b");
    QApplication::processEvents();
    // The refused window is deleted through the event loop, so events and deferred deletions are
    // flushed before the QPointers are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(qa2);  // bob may not open QA2
    // bob holds right 5, which guards the dimensions window, but lacks right 2, which guards QA2.
    EXPECT_TRUE(dim);   // but may keep the dimensions
    EXPECT_EQ(main()->openInstance("frmQA2"), nullptr);
}

// The windows of their own that the main window opened end with it, open
// or closed (its deletion not yet run), also where the program did not
// quit first.
TEST_F(ShellFixture, WindowsOfTheirOwnEndWithTheMainWindow)
{
    typeSignIn("anna", "a");
    main()->runCommand("mnuInvoice");
    main()->runCommand("mnuPickingList");
    const QPointer<QWidget> invoice = main()->openInstance("frmInvoice");
    const QPointer<QWidget> list = main()->openInstance("frmPickingList");
    ASSERT_TRUE(invoice && list);
    // The invoice window has no parent, so it lies outside the MDI area as a window of its own.
    EXPECT_EQ(invoice->parentWidget(), nullptr);
    // Closing without a flush leaves the deletion pending, which is the closed case the comment
    // above describes.
    list->close();
    shell.reset();
    EXPECT_FALSE(invoice);
    EXPECT_FALSE(list);
}

TEST_F(ShellFixture, UserWithoutRightsStillOpensUnguardedWindows)
{
    typeSignIn("none", "n");
    // None of these items is in the rights table, so the user whose ACLs are all 0 opens each of
    // them silently.
    for (const char* item : {"mnuInvoice", "mnuPickingList", "mnuPackingAdvicePL", "mnuPackScanReport",
                             "mnuNonB2BPackScan", "mnuPackScan", "mnuPrintPL", "mnuPrintPLSummary", "mnuPASummary",
                             "mnuTools", "mnuFileChangePassword"}) {
        t.messages().clear();
        main()->runCommand(item);
        EXPECT_TRUE(t.messages().shown.isEmpty()) << item;
    }
    // The counts show that the commands really created the windows, not only that they stayed
    // silent.
    EXPECT_EQ(fakes.created["frmInvoice"], 1);
    EXPECT_EQ(fakes.created["Form1"], 1);
    EXPECT_EQ(fakes.created["frmChangePassword"], 1);
}

TEST(MainWindow, ItemsWithoutTheirWindowStayDisabled)
{
    test::TestDb t;
    WindowRegistry registry;
    // Only the frame module's windows are registered here, and mnuTransactionsQA2's window is not
    // among them, so that item stays disabled while change password, tools, logout and exit stay
    // enabled.
    frame::module().windows(registry);
    frmMain m(t.ctx(), registry, referenceMenuBar());
    EXPECT_TRUE(m.menuAction("mnuFileChangePassword")->isEnabled());
    EXPECT_TRUE(m.menuAction("mnuTools")->isEnabled());
    EXPECT_FALSE(m.menuAction("mnuTransactionsQA2")->isEnabled());
    EXPECT_TRUE(m.menuAction("mnuFileLogout")->isEnabled());
    EXPECT_TRUE(m.menuAction("mnuFileExit")->isEnabled());
}
