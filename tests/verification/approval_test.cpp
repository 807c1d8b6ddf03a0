/*
 * Tests the QA2 approval dialog that ends a scanned shipment. Each test builds a fixture with two
 * active users and a complete four-row shipment, then types passwords and presses OK. The tests
 * check when the dialog stays open, what the recorded messages say, and how many detail rows the
 * save writes. Other cases check what is kept for another try after a failed save, a missing
 * password, or a shipment another workstation saved first.
 */
#include "qa2_fixture.h"

#include "frame/passwords.h"
#include "verification/frmQA2Verification.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::verification;
using test::Qa2Fixture;

namespace {

// A complete shipment of one box, ready for the approval.
struct Approval : Qa2Fixture {
    Approval()
    {
        // Each password is stored hashed, so the dialog must check the typed text against the
        // hash.
        for (const auto& [login, pw] : {std::pair{"qa2", "own-pw"}, std::pair{"other", "other-pw"}})
            t.db().exec("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, PASSWORD, IS_ACTIVE) VALUES (?, ?, 1)",
                        {QString(login), passwords::hash(pw)});
        scanWholeShipment();
        // Clears the messages from scanning, so each test sees only the dialog's own messages.
        t.messages().clear();
    }
    // Counts the detail rows the approval wrote; a complete save of this shipment writes 4.
    int saved() { return t.db().scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS").toInt(); }
};

} // namespace

TEST(Approval, OnlyTheSignedInUsersOwnPasswordSaves)
{
    Approval a;
    frmQA2Verification d(a.t.ctx(), *a.session);
    EXPECT_EQ(d.windowTitle(), "QEL VESK - QA2 VERIFICATIION");
    d.show();

    // The wrong passwords are another user's, a case change, an empty one and quote-laden text.
    // Each keeps the dialog open, empties the field and shows the same message.
    for (const char* wrong : {"other-pw", "OWN-PW", "", "' OR '1'='1"}) {
        d.txtPassword->setText(wrong);
        d.cmdOK->click();
        EXPECT_TRUE(d.isVisible()) << wrong;
        EXPECT_TRUE(d.txtPassword->text().isEmpty());
        EXPECT_EQ(a.t.messages().last(), "Invalid Password!\nPlease re-enter your password.");
    }
    EXPECT_EQ(a.saved(), 0);

    // Neither Escape nor the window system ends it.
    QTest::keyClick(&d, Qt::Key_Escape);
    d.close();
    EXPECT_TRUE(d.isVisible());

    a.t.messages().clear();
    // The single scripted answer declines the print question, so nothing is printed.
    a.t.messages().answers = {widgets::Answer::No}; // no print
    d.txtPassword->setText("own-pw");
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(a.saved(), 4);
    EXPECT_EQ(a.t.messages().texts(), QStringList{"Do you want to print the QA2?"});
    EXPECT_TRUE(a.printed.isEmpty());
    // A successful save empties the session's rows.
    EXPECT_TRUE(a.session->rows.isEmpty());
}

TEST(Approval, TheAdministratorsOwnPasswordWorksForTheAdministrator)
{
    Approval a;
    a.t.db().exec("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, PASSWORD, IS_ACTIVE) VALUES ('chief', ?, 1)", {passwords::hash("boss")});
    // Signs in with an upper-case id while the stored row is 'chief'; the password still has to
    // match that row.
    a.t.signInAs("CHIEF");
    frmQA2Verification d(a.t.ctx(), *a.session);
    d.show();
    d.txtPassword->setText("own-pw"); // the operator's password is not the administrator's
    d.cmdOK->click();
    EXPECT_TRUE(d.isVisible());
    d.txtPassword->setText("boss");
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(a.saved(), 4);
}

TEST(Approval, AFailedSaveEndsTheDialogAndKeepsTheScansForAnotherTry)
{
    Approval a;
    // A temporary trigger aborts every insert into the summary table with the text 'lost', so the
    // save fails.
    a.t.db().exec("CREATE TEMP TRIGGER fail BEFORE INSERT ON main.tQA2_SUMMARY BEGIN SELECT RAISE(ABORT, 'lost'); END");
    frmQA2Verification d(a.t.ctx(), *a.session);
    d.show();
    d.txtPassword->setText("own-pw");
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.saved());
    ASSERT_EQ(a.t.messages().shown.size(), 1);
    EXPECT_TRUE(a.t.messages().last().contains("lost"));
    EXPECT_EQ(a.saved(), 0);
    EXPECT_EQ(a.session->rows.size(), 4);
    // The session still asks for approval, so the same scans can be saved again.
    EXPECT_EQ(a.session->requestSave(), ScanSession::SaveStep::Approve);
}

TEST(Approval, WithoutAPasswordToApproveWithTheDialogSaysWhyAndEndsWithoutSaving)
{
    const struct {
        const char* name;
        const char* change;
    } cases[] = {
        {"the user's row was deleted", "DELETE FROM tSYS_USER_LOGIN WHERE LOGIN_ID = 'qa2'"},
        {"the user's row has no password", "UPDATE tSYS_USER_LOGIN SET PASSWORD = NULL WHERE LOGIN_ID = 'qa2'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Approval a;
        a.t.db().exec(c.change);
        frmQA2Verification d(a.t.ctx(), *a.session);
        d.show();
        // With no password stored, both a real and an empty entry end the dialog with the same
        // message; it is shown again for the second entry.
        for (const char* typed : {"own-pw", ""}) {
            d.txtPassword->setText(typed);
            d.cmdOK->click();
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(d.result(), QDialog::Rejected);
            EXPECT_FALSE(d.saved());
            ASSERT_EQ(a.t.messages().shown.size(), 1);
            EXPECT_EQ(a.t.messages().last(), widgets::messageAsShown(texts::approvalWithoutPassword));
            a.t.messages().clear();
            d.show();
        }
        EXPECT_EQ(a.saved(), 0);
        EXPECT_EQ(a.session->rows.size(), 4); // in the window and its journal
    }
}

TEST(Approval, ASaveOfAShipmentSavedMeanwhileEndsTheDialogAndWritesNothing)
{
    Approval a;
    // Another workstation saved outer box 2 after this one scanned it.
    a.store.Save(Qa2Fixture::kShip, {a.session->rows[3]}, "INV", "other");
    frmQA2Verification d(a.t.ctx(), *a.session);
    d.show();
    d.txtPassword->setText("own-pw");
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.saved());
    EXPECT_EQ(a.t.messages().texts(), QStringList{"This Ship No and Outer Box already scan."});
    // The one row is the other workstation's; this dialog adds none.
    EXPECT_EQ(a.saved(), 1);
    EXPECT_EQ(a.session->rows.size(), 4);
    EXPECT_TRUE(a.printed.isEmpty());
}
