/*
 * Tests user maintenance in three layers. The checks on an entry come first, then the store that
 * saves, searches and deletes users in tSYS_USER_LOGIN with hashed passwords and seven rights,
 * then the frmUser window over that store. Each test starts from the seeded system user and three
 * users with different rights and active flags. The window tests add a shown frmUser that lists
 * nobody until SEARCH runs. The last test builds the full shell to check that the user maintenance
 * menu item shows for the system user but not for another user, even one with every right.
 */
#include "frame/frmMain.h"
#include "master_data/frmUser.h"
#include "master_data/module.h"
#include "frame/passwords.h"
#include "frame/program.h"
#include "master_data/user_maintenance.h"
#include "frame/user_store.h"
#include "platform/widgets/grid.h"
#include "support/held_lock.h"
#include "support/test_db.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Seeds the system user "chief" and three users, each with the login id followed by "pw" as
// password.
struct Users : ::testing::Test {
    test::TestDb t;
    UserMaintenanceStore store{t.db()};

    void SetUp() override
    {
        UserStore(t.db()).SeedSystemUser("chief");
        // anna is active with rights 0, 2 and 5; bob is inactive with no rights; carl is active
        // with every right.
        add("anna", "Anna Lim", true, {1, 0, 1, 0, 0, 1, 0});
        add("bob", "Bob Tan", false, {0, 0, 0, 0, 0, 0, 0});
        add("carl", "Carl Ng", true, {1, 1, 1, 1, 1, 1, 1});
    }

    // The seven ints become the seven rights in index order. The confirm password equals the
    // password, so the save is never refused for a mismatch.
    void add(const QString& login, const QString& name, bool active, const std::array<int, 7>& acl)
    {
        UserEntry e{login, name, login + "pw", login + "pw", active, {}};
        for (int i = 0; i < 7; ++i)
            e.acl[i] = acl[i];
        ASSERT_EQ(store.SaveUser(e), SaveUserResult::Added);
    }

    // Reads the password column directly, bypassing the store, so tests can see whether it holds a
    // hash and whether it changed.
    QString storedPassword(const QString& login)
    {
        return t.db().scalar("SELECT PASSWORD FROM tSYS_USER_LOGIN WHERE LOGIN_ID = ?", {login}).toString();
    }

    // Login ids of a search result, in the order the store returned them.
    static QStringList logins(const db::RowSet& rs)
    {
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, "LOGIN_ID");
        return out;
    }
};

} // namespace

TEST_F(Users, SaveIsRefusedForTheAdministratorAnEmptyLoginIdAndUnequalPasswords)
{
    struct Case {
        const char* login;
        const char* password;
        const char* confirm;
        std::optional<SaveUserResult> refused;
    };
    // The system user's id matches without case and without trailing blanks, but a leading blank
    // makes it another id. A login id of blanks only counts as empty. Passwords must match
    // exactly, case included, and an empty pair is accepted.
    const Case cases[] = {
        {"chief", "x", "x", SaveUserResult::SystemUser},
        {"CHIEF", "", "", SaveUserResult::SystemUser},
        {"Chief  ", "x", "x", SaveUserResult::SystemUser}, // the database ignores the trailing blanks
        {"", "x", "x", SaveUserResult::EmptyLoginId},
        {"   ", "x", "x", SaveUserResult::EmptyLoginId},
        {"dora", "Secret", "secret", SaveUserResult::PasswordMismatch},
        {"dora", "x", "", SaveUserResult::PasswordMismatch},
        {" chief", "x", "x", std::nullopt}, // another login id
        {"dora", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        UserEntry e{c.login, "N", c.password, c.confirm, true, {}};
        // checkUserEntry gives the reason for a refusal, or no value when the entry may be saved.
        EXPECT_EQ(checkUserEntry(e), c.refused) << "'" << c.login << "'";
    }
    // The administrator's row is untouched.
    EXPECT_EQ(store.SaveUser({"CHIEF ", "Hacker", "x", "x", true, {}}), SaveUserResult::SystemUser);
    // The system user's password still verifies as "chief".
    EXPECT_EQ(passwords::verify("chief", storedPassword("chief")), passwords::Verdict::Right);
}

TEST_F(Users, PasswordsAreStoredAsHashesAndAnEmptyBoxKeepsTheOldOne)
{
    // The password is stored as a hash, never as typed.
    const QString annaHash = storedPassword("anna");
    EXPECT_TRUE(passwords::isHash(annaHash));
    EXPECT_EQ(passwords::verify("annapw", annaHash), passwords::Verdict::Right);

    // Edited without a password: everything but the password changes.
    UserEntry e{"ANNA", "Anna Lim-Tan", "", "", false, {}};
    e.acl[6] = true;
    // Login ids match without case, so "ANNA" updates anna.
    EXPECT_EQ(store.SaveUser(e), SaveUserResult::Updated);
    EXPECT_EQ(storedPassword("anna"), annaHash);
    auto u = store.GetUser("anna");
    ASSERT_TRUE(u);
    // The stored login id takes the case typed in the edit.
    EXPECT_EQ(u->loginId, "ANNA");
    EXPECT_EQ(u->name, "Anna Lim-Tan");
    EXPECT_FALSE(u->active);
    // The rights are replaced as a whole: now only index 6 is set.
    EXPECT_EQ(u->acl, (std::array<bool, 7>{false, false, false, false, false, false, true}));

    e.password = e.confirmPassword = "new";
    // A non-empty matching pair replaces the hash, so the old password stops working.
    store.SaveUser(e);
    EXPECT_EQ(passwords::verify("new", storedPassword("anna")), passwords::Verdict::Right);
    EXPECT_EQ(passwords::verify("annapw", storedPassword("anna")), passwords::Verdict::Wrong);

    // A new user with an empty password can sign in with it, as before.
    EXPECT_EQ(store.SaveUser({"dora", "Dora", "", "", true, {}}), SaveUserResult::Added);
    // An empty password is hashed and verified like any other.
    EXPECT_EQ(passwords::verify("", storedPassword("dora")), passwords::Verdict::Right);
}

TEST_F(Users, SearchListsFromTheCriteriaOnByNameWithoutTheAdministrator)
{
    struct Case {
        UserCriteria c;
        QStringList logins;
    };
    // Criteria are a login id from, a name from and the active filter; results come ordered by
    // name. "b" drops anna, and "Bob" keeps only the two names from it on. Only exactly "YES" or
    // "NO" filters, so "yes" lists everyone. The system user is never listed, even when its id is
    // in range, and a quote in a criterion is plain text.
    const Case cases[] = {
        {{"", "", "ALL"}, {"anna", "bob", "carl"}},
        {{"b", "", "ALL"}, {"bob", "carl"}},
        {{"", "Bob", ""}, {"bob", "carl"}},
        {{"", "", "YES"}, {"anna", "carl"}},
        {{"", "", "NO"}, {"bob"}},
        {{"", "", "yes"}, {"anna", "bob", "carl"}},
        {{"a", "", "ALL"}, {"anna", "bob", "carl"}}, // "chief" is from "a" on, but never listed
        {{"o'neil", "", "ALL"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logins(store.SearchUsers(c.c)), c.logins) << c.c.loginId.toStdString() << "|" << c.c.name.toStdString();
    // Once carl's name sorts first, carl leads the list: the order follows the name, not the login
    // id.
    t.db().exec("UPDATE tSYS_USER_LOGIN SET NAME = 'Aaron' WHERE LOGIN_ID = 'carl'");
    EXPECT_EQ(logins(store.SearchUsers({})), (QStringList{"carl", "anna", "bob"}));
}

namespace {

// Adds a shown, active frmUser over the Users data.
struct UserWindow : Users {
    std::unique_ptr<frmUser> w;

    void SetUp() override
    {
        Users::SetUp();
        w = std::make_unique<frmUser>(t.ctx());
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // Login ids listed in the grid, skipping header row 0.
    QStringList listed() const
    {
        QStringList out;
        for (int r = 1; r < w->grid->Rows(); ++r)
            out << w->grid->TextMatrix(r, 1);
        return out;
    }

    void search()
    {
        w->cmdSearch->click();
    }

    // Makes the user's row current (list index plus one for the header) and clicks EDIT.
    void editRowOf(const QString& login)
    {
        w->grid->setRow(listed().indexOf(login) + 1);
        w->cmdEdit->click();
    }
};

} // namespace

TEST_F(UserWindow, TheListStaysEmptyUntilSearchAndShowsTheActiveFlag)
{
    EXPECT_EQ(w->windowTitle(), "QEL VESK - USER");
    // Only the header row until SEARCH runs.
    EXPECT_EQ(w->grid->Rows(), 1);
    EXPECT_EQ(w->cboIsActive->currentText(), "ALL");
    EXPECT_EQ(w->grid->TextMatrix(0, 3), "IS ACTIVE");
    search();
    EXPECT_EQ(listed(), (QStringList{"anna", "bob", "carl"}));
    EXPECT_EQ(w->grid->TextMatrix(2, 2), "Bob Tan");
    // The active flag shows as True or False.
    EXPECT_EQ(w->grid->TextMatrix(2, 3), "False");
    EXPECT_EQ(w->grid->TextMatrix(1, 3), "True");

    w->txtCriteria1->setText("c");
    w->cboIsActive->setEditText("NO");
    // bob is the only inactive user but comes before "c", so nothing is listed.
    search();
    EXPECT_TRUE(listed().isEmpty());
    // CLEAR resets the criteria, the flag back to ALL, and puts the keyboard in the first
    // criterion.
    w->cmdClear->click();
    EXPECT_EQ(w->txtCriteria1->text(), "");
    EXPECT_EQ(w->cboIsActive->currentText(), "ALL");
    EXPECT_EQ(QApplication::focusWidget(), w->txtCriteria1);
    EXPECT_TRUE(listed().isEmpty()); // CLEAR does not search
}

TEST_F(UserWindow, EditShowsTheUserWithTheRightsButNeverThePassword)
{
    search();
    editRowOf("anna");
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    EXPECT_EQ(w->txtLoginId->text(), "anna");
    EXPECT_EQ(w->txtName->text(), "Anna Lim");
    // The password is never loaded into the boxes, and both boxes mask their text.
    EXPECT_EQ(w->txtPassword->text(), "");
    EXPECT_EQ(w->txtConfirmPassword->text(), "");
    EXPECT_EQ(w->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->txtConfirmPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w->chkIsActive->isChecked());
    const char* captions[] = {"PACKING ADVICE", "PACKING ADVICE (MANUAL)", "QA2", "PRINT PACKING ADVICE",
                              "PRINT QA2", "DIMENSION", "PACK SCAN SETTING"};
    const bool annas[] = {true, false, true, false, false, true, false};
    for (int i = 0; i < 7; ++i) {
        // Each right has its own check box, named with its index.
        EXPECT_EQ(w->chkACL[i]->objectName(), QString("chkACL(%1)").arg(i));
        EXPECT_EQ(w->chkACL[i]->text(), captions[i]);
        EXPECT_EQ(w->chkACL[i]->isChecked(), annas[i]) << i;
    }

    // Each check box writes its own column.
    for (int i = 0; i < 7; ++i) {
        // Clicks only the boxes that differ from the wanted state, which leaves rights 3 and 6
        // checked; each click lands near the left edge at half height.
        if (w->chkACL[i]->isChecked() != (i == 3 || i == 6))
            QTest::mouseClick(w->chkACL[i], Qt::LeftButton, {}, QPoint(6, w->chkACL[i]->height() / 2));
    }
    // Turns the flag from active to inactive.
    QTest::mouseClick(w->chkIsActive, Qt::LeftButton, {}, QPoint(6, w->chkIsActive->height() / 2));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(w->Tab(), MasterWindow::ListTab);
    EXPECT_TRUE(t.messages().shown.isEmpty());
    // The rights read back as True and False separated by commas, in index order.
    EXPECT_EQ(UserStore(t.db()).GetUserRights("anna"), "False,False,False,True,False,False,True");
    // The empty password boxes left the password as it was.
    EXPECT_EQ(passwords::verify("annapw", storedPassword("anna")), passwords::Verdict::Right);
    EXPECT_EQ(w->grid->TextMatrix(1, 3), "True"); // the list is not searched again

    // A Null right or flag shows unchecked.
    t.db().exec("UPDATE tSYS_USER_LOGIN SET ACL2 = NULL, IS_ACTIVE = NULL WHERE LOGIN_ID = 'carl'");
    editRowOf("carl");
    EXPECT_FALSE(w->chkACL[1]->isChecked());
    // Only the Null fields read as unchecked; right 2 stays checked.
    EXPECT_TRUE(w->chkACL[2]->isChecked());
    EXPECT_FALSE(w->chkIsActive->isChecked());
}

// A list just searched has its first user current, whatever was current
// before: EDIT without a click opens that user, as a double-click on it does.
TEST_F(UserWindow, EditWithoutAClickOpensTheFirstListedUser)
{
    search();
    w->cmdEdit->click();
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    EXPECT_EQ(w->txtLoginId->text(), "anna");
    EXPECT_EQ(w->txtName->text(), "Anna Lim");

    w->cmdCancel->click();
    // Making carl current before the next search shows that the search, not the earlier choice,
    // decides the current row.
    editRowOf("carl");
    w->cmdCancel->click();
    w->txtCriteria1->setText("b");
    search();
    ASSERT_EQ(listed(), (QStringList{"bob", "carl"}));
    w->cmdEdit->click();
    // bob is first in the new list.
    EXPECT_EQ(w->txtLoginId->text(), "bob");
    EXPECT_EQ(w->txtName->text(), "Bob Tan");

    // A search that lists nobody leaves nobody to open.
    w->cmdCancel->click();
    // No login id from "z" on, so the list is empty and EDIT stays on the list tab.
    w->txtCriteria1->setText("z");
    search();
    w->cmdEdit->click();
    EXPECT_EQ(w->Tab(), MasterWindow::ListTab);
    EXPECT_EQ(w->txtLoginId->text(), "");
}

TEST_F(UserWindow, SaveRefusalsShowTheirMessageAndKeepTheEntryTab)
{
    struct Case {
        const char* login;
        const char* password;
        const char* confirm;
        const char* message;
    };
    const Case cases[] = {
        {"Chief", "a", "a", "You are not allow to edit system user."},
        {"", "a", "a", "Login ID can not be empty."},
        {"dora", "a", "b", "Invalid password! Please make sure password and confirm password are match."},
    };
    // Each case starts from ADD with only the login id and the passwords filled in.
    for (const Case& c : cases) {
        t.messages().clear();
        w->cmdAdd->click();
        w->txtLoginId->setText(c.login);
        w->txtPassword->setText(c.password);
        w->txtConfirmPassword->setText(c.confirm);
        w->cmdSave->click();
        ASSERT_EQ(t.messages().texts(), QStringList{c.message}) << c.login;
        // Refusals show as information, unlike the critical message of a failed database read.
        EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Information);
        EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    }
    // None of the refused entries was written.
    EXPECT_FALSE(store.UserExists("dora"));
    EXPECT_FALSE(store.UserExists(""));
}

TEST_F(UserWindow, AddEmptiesTheEntryTheCriteriaAndTheList)
{
    // Name from "B" keeps bob and carl.
    w->txtCriteria2->setText("B");
    search();
    ASSERT_EQ(listed(), (QStringList{"bob", "carl"}));
    w->cmdAdd->click();
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    // ADD empties the list and the criteria, and the new user starts active.
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(w->txtCriteria2->text(), "");
    EXPECT_TRUE(w->chkIsActive->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w->txtLoginId);

    // Typing a new user with Enter between the fields; leaving the login id
    // loads nothing as the list is empty.
    QTest::keyClicks(w->txtLoginId, "dora");
    // Enter moves through the entry fields in order.
    QTest::keyClick(w->txtLoginId, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txtName);
    QTest::keyClicks(w->txtName, "Dora Lee");
    QTest::keyClick(w->txtName, Qt::Key_Return);
    QTest::keyClicks(w->txtPassword, "pw");
    QTest::keyClick(w->txtPassword, Qt::Key_Return);
    QTest::keyClicks(w->txtConfirmPassword, "pw");
    // The confirm box is the last field; SAVE is clicked directly.
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_TRUE(t.messages().shown.isEmpty());
    EXPECT_EQ(w->Tab(), MasterWindow::ListTab);
    // Saving does not search, so the list stays empty.
    EXPECT_TRUE(listed().isEmpty());
    const auto dora = store.GetUser("dora");
    ASSERT_TRUE(dora);
    EXPECT_EQ(dora->name, "Dora Lee");
    EXPECT_TRUE(dora->active);

    // CANCEL empties the entry and returns the keyboard to the first criterion.
    w->cmdCancel->click();
    EXPECT_EQ(w->txtLoginId->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), w->txtCriteria1);
}

TEST_F(UserWindow, LeavingTheLoginIdAfterEditReloadsTheListedUser)
{
    search();
    editRowOf("bob");
    w->txtName->setText("changed before");
    w->txtLoginId->setFocus();
    // Typing another login id and leaving the box reloads the user on show in the list, discarding
    // both the new id and the name typed before.
    w->txtLoginId->setText("robert");
    QTest::keyClick(w->txtLoginId, Qt::Key_Tab);
    EXPECT_EQ(w->txtLoginId->text(), "bob");
    EXPECT_EQ(w->txtName->text(), "Bob Tan");

    // Changes made after leaving it are saved.
    w->txtName->setText("Robert Tan");
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(store.GetUser("bob")->name, "Robert Tan");

    // The administrator typed there stays as typed, and SAVE refuses it.
    editRowOf("bob");
    w->txtLoginId->setFocus();
    w->txtLoginId->setText("CHIEF");
    // Clicking SAVE takes the focus from the box, yet no reload replaces the typed id, and the
    // save is refused.
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(w->txtLoginId->text(), "CHIEF");
    EXPECT_EQ(t.messages().texts(), QStringList{"You are not allow to edit system user."});
}

TEST_F(UserWindow, MovingThroughTheLoginIdOfTheUserOnShowKeepsWhatIsTyped)
{
    search();
    editRowOf("bob");
    w->txtName->setText("Robert Tan");
    w->txtLoginId->setFocus();
    // Leaving the box with the id unchanged reloads nothing, so the name typed before survives.
    QTest::keyClick(w->txtLoginId, Qt::Key_Tab);
    EXPECT_EQ(w->txtLoginId->text(), "bob");
    EXPECT_EQ(w->txtName->text(), "Robert Tan");
}

// Leaving the login id while the database file is held by another program
// reloads nothing and checks nothing, and the keyboard stays in the box; the
// figures of the user on show go, also under the failure, so that they
// cannot be saved under the other login id. Once the file can be read again,
// Tab on the same text reloads the listed user, and so does SAVE before it
// saves: under the listed user's own login id.
TEST_F(UserWindow, AfterAFailedReloadTabThroughTheSameLoginIdReloadsTheUser)
{
    // Name, active flag and the seven rights as 1s and 0s, joined with bars.
    auto figures = [this] {
        QString acl;
        for (QCheckBox* c : w->chkACL)
            acl += c->isChecked() ? '1' : '0';
        return QStringList{w->txtName->text(), w->chkIsActive->isChecked() ? "active" : "inactive", acl}.join('|');
    };
    search();
    // The same failure runs twice, recovering once by Tab and once by SAVE.
    for (const bool bySave : {false, true}) {
        SCOPED_TRACE(bySave ? "SAVE" : "Tab");
        editRowOf("carl");
        ASSERT_EQ(figures(), "Carl Ng|active|1111111");
        // A short busy timeout makes the read fail quickly while the file is held.
        t.db().setBusyTimeout(50);
        w->txtLoginId->setFocus();
        // Selecting all first makes the typed text replace carl.
        w->txtLoginId->selectAll();
        QTest::keyClicks(w->txtLoginId, "robert");
        QStringList under;
        // Captures the figures at the moment the error is shown, proving they were cleared before
        // the message and not after it.
        t.messages().whenShown = [&](const test::RecordingMessages::Shown&) { under << figures(); };
        // Holds the database file, so the reload on leaving the box cannot read it.
        test::HeldLock other(t.folder(), "vesk.sqlite");
        ASSERT_TRUE(other.held());
        QTest::keyClick(w->txtLoginId, Qt::Key_Tab);
        ASSERT_EQ(t.messages().shown.size(), 1);
        EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
        // Empty name, flag checked, no rights: the emptied entry.
        EXPECT_EQ(under, QStringList{"|active|0000000"});
        EXPECT_EQ(figures(), "|active|0000000");
        // The typed id stays, and the keyboard does not leave the box.
        EXPECT_EQ(w->txtLoginId->text(), "robert");
        ASSERT_EQ(QApplication::focusWidget(), w->txtLoginId);
        t.messages().clear();
        t.messages().whenShown = nullptr;

        // With the file free again, the same text reloads carl.
        other.release();
        if (bySave)
            w->cmdSave->click();
        else
            QTest::keyClick(w->txtLoginId, Qt::Key_Tab);
        // Either way, the listed user's id and figures come back.
        EXPECT_EQ(w->txtLoginId->text(), "carl");
        EXPECT_EQ(figures(), "Carl Ng|active|1111111");
        EXPECT_TRUE(t.messages().shown.isEmpty());
        if (bySave) {
            EXPECT_EQ(w->Tab(), MasterWindow::ListTab); // saved
            // SAVE reloaded carl before saving, so nothing was saved under robert.
            EXPECT_FALSE(store.UserExists("robert"));
            const auto carl = store.GetUser("carl");
            ASSERT_TRUE(carl);
            EXPECT_EQ(carl->name, "Carl Ng");
            EXPECT_EQ(carl->acl, (std::array<bool, 7>{true, true, true, true, true, true, true}));
        } else {
            // After a successful reload, Tab moves on to the name.
            EXPECT_EQ(QApplication::focusWidget(), w->txtName);
        }
    }
}

TEST_F(UserWindow, DeleteAsksThenSearchesAgain)
{
    w->cmdDelete->click(); // an empty list: nothing
    EXPECT_TRUE(t.messages().shown.isEmpty());
    w->txtCriteria1->setText("b");
    search();
    w->grid->setRow(1);
    // The first question is answered No; with no queued answer left, the second is answered Yes.
    t.messages().answers = {widgets::Answer::No};
    w->cmdDelete->click();
    EXPECT_EQ(t.messages().texts(), QStringList{"Are you sure you want to delete this user?"});
    EXPECT_EQ(t.messages().shown[0].buttons, widgets::Buttons::YesNo);
    EXPECT_TRUE(store.UserExists("bob"));
    w->cmdDelete->click();
    EXPECT_FALSE(store.UserExists("bob"));
    // After deleting, the window searches again with the same criteria.
    EXPECT_EQ(listed(), QStringList{"carl"});
}

TEST_F(Users, OnlyTheAdministratorFindsMaintainUserAndItOpensTheUserWindow)
{
    // Builds the shell from the frame and master data modules, which register their windows and
    // supply the menus.
    WindowRegistry windows;
    const QList<Module> modules{frame::module(), master_data::module(t.ctx().edition)};
    for (const Module& m : modules)
        m.windows(windows);
    t.ctx().state.workAreaWidth = 15000;
    t.ctx().state.workAreaHeight = 11000;
    Shell shell(t.ctx(), windows, buildMenuBar({}, modules));

    // carl holds every right yet does not see the item.
    t.signInAs("carl", UserStore(t.db()).GetUserRights("carl"));
    emit shell.login()->signedIn();
    frmMain* m = shell.mainWindow();
    EXPECT_FALSE(m->menuAction("mnuFileMaintenanceUser")->isVisible());

    shell.logout();
    // The system user, signed in with different case and an empty rights string, sees the item.
    t.signInAs("Chief", QString());
    emit shell.login()->signedIn();
    QAction* item = m->menuAction("mnuFileMaintenanceUser");
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isEnabled());
    // Triggering the item opens the user window in the main window.
    item->trigger();
    auto* w = qobject_cast<frmUser*>(m->openInstance("frmUser"));
    ASSERT_NE(w, nullptr);
    w->cmdSearch->click();
    EXPECT_EQ(w->grid->Rows(), 4); // three users; the administrator is not listed
}
