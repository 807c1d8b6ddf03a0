#include "qa2_fixture.h"

#include "platform/reporting/output.h"
#include "platform/widgets/grid.h"
#include "support/file_size_limit.h"
#include "support/mdi_desk.h"
#include "verification/frmQA2Verification.h"
#include "scan_policies.h"
#include "verification/scan_window.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace vesk;
using namespace vesk::verification;
using test::Qa2Fixture;

namespace {

struct RecordedOutput : reporting::ReportOutput {
    QStringList previews;
    std::function<void()> whilePreviewing;
    void preview(const reporting::Document& d, QWidget*) override
    {
        previews << d.text();
        if (whilePreviewing)
            whilePreviewing();
    }
    void print(const reporting::Document&) override {}
};

// The QA2 window inside a main window's MDI area, as the menu opens it.
struct Qa2Window : Qa2Fixture {
    test::MdiDesk desk;
    frmQA2* w = new frmQA2(t.ctx(), test::scanPolicies().qa2);
    RecordedOutput output;

    Qa2Window()
    {
        reporting::setReportOutput(&output);
        desk.open(w);
        w->txtShipId->setFocus();
    }
    ~Qa2Window() { reporting::setReportOutput(nullptr); }

    // What a barcode reader does: the characters, then Enter.
    // No events are processed between two reads: a reader types faster than
    // any deferred step.
    void scan(const QString& text)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
};

} // namespace

TEST(Qa2Window, ABarcodeReaderScansAShipmentThatIsSavedAfterTheApproval)
{
    Qa2Window q;
    const QString S = "SR26120000000009";
    q.addShipRequest(S, {{1, "LOT0000009", {60, 40}}});
    q.t.db().exec("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, PASSWORD, IS_ACTIVE) VALUES ('qa2', ?, 1)", {passwords::hash("pw")});
    EXPECT_EQ(q.w->windowTitle(), "QEL VESK - QA2");
    EXPECT_FALSE(q.w->cmdSave->isEnabled());

    q.scan(Qa2Fixture::label(S, 1, 1));
    EXPECT_EQ(q.w->txtShipId->text(), S);
    EXPECT_EQ(q.w->lblBox->text(), "1OF1");
    EXPECT_EQ(q.w->lblTotalOrdQty->text(), "100");
    EXPECT_EQ(q.w->lblTotalBoxQty->text(), "100");
    EXPECT_EQ(q.w->dataLabel("SHIP_DATE")->text(), "20-Dec-2026");
    EXPECT_EQ(q.focus(), q.w->txtBoxId);

    q.scan(Qa2Fixture::innerBoxId("LOT0000009", 1));
    EXPECT_EQ(q.w->txtLotNo->text(), "LOT0000009");
    EXPECT_EQ(q.focus(), q.w->txtQty); // the locked lot field is passed over
    q.scan("Q60");
    EXPECT_EQ(q.focus(), q.w->txtBoxId);
    EXPECT_EQ(q.w->lblBalToComplete->text(), "40");
    EXPECT_EQ(q.w->lblBalToComplete2->text(), "40");
    EXPECT_EQ(q.w->grid->dataRowCount(), 1);

    // A duplicate: one message, the operator stays in the box field.
    q.scan(Qa2Fixture::innerBoxId("LOT0000009", 1));
    EXPECT_EQ(q.t.messages().texts(), QStringList{"Duplicated Box ID Scanned!\nError log created."});
    EXPECT_EQ(q.focus(), q.w->txtBoxId);
    EXPECT_TRUE(q.w->txtBoxId->text().isEmpty());

    q.scan(Qa2Fixture::innerBoxId("LOT0000009", 2));
    q.scan("Q40");
    EXPECT_EQ(q.w->lblBalToComplete->text(), "0");
    EXPECT_TRUE(q.w->cmdSave->isEnabled());
    EXPECT_EQ(q.w->grid->dataRowCount(), 2);
    EXPECT_EQ(q.w->grid->TextMatrix(2, 3), Qa2Fixture::innerBoxId("LOT0000009", 2));
    EXPECT_EQ(q.w->grid->TextMatrix(2, 5), "40");

    // The approval dialog: a wrong password, then the right one. The report
    // is shown before the window is emptied.
    q.output.whilePreviewing = [&] {
        EXPECT_EQ(q.w->session().fields.ship, S);
        EXPECT_EQ(q.w->session().rows.size(), 2);
    };
    q.t.messages().clear();
    q.t.messages().answers = {widgets::Answer::Ok, widgets::Answer::Yes};
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<frmQA2Verification*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->txtPassword->setText("wrong");
        d->cmdOK->click();
        d->txtPassword->setText("pw");
        d->cmdOK->click();
    });
    q.w->cmdSave->click();
    EXPECT_EQ(q.t.messages().texts(), (QStringList{"Invalid Password!\nPlease re-enter your password.", "Do you want to print the QA2?"}));
    EXPECT_EQ(q.t.db().scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?", {S}).toInt(), 2);
    ASSERT_EQ(q.output.previews.size(), 1);
    EXPECT_TRUE(q.output.previews[0].contains(Qa2Fixture::innerBoxId("LOT0000009", 2)));
    EXPECT_TRUE(q.w->txtShipId->text().isEmpty());
    EXPECT_EQ(q.w->grid->dataRowCount(), 0);
    EXPECT_TRUE(q.w->lblBalToComplete->text().isEmpty());
}

TEST(Qa2Window, ARefusedLabelKeepsTheOperatorInTheShipField)
{
    Qa2Window q;
    q.scan("XX" + Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    EXPECT_EQ(q.t.messages().texts(), QStringList{"Invalid Ship ID."});
    EXPECT_EQ(q.focus(), q.w->txtShipId);
    EXPECT_TRUE(q.w->txtShipId->text().isEmpty());
    // The next label goes into the same field.
    q.scan(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    EXPECT_EQ(q.w->txtShipId->text(), Qa2Fixture::kShip);
    EXPECT_EQ(q.focus(), q.w->txtBoxId);
}

// A check shows what it filled before its message: the box of a label out
// of sequence stands under the message that refuses it.
TEST(Qa2Window, AMessageStandsOverWhatTheCheckFilled)
{
    Qa2Window q;
    q.scan(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    ASSERT_EQ(q.w->lblBox->text(), "1OF2");
    QStringList under;
    q.t.messages().whenShown = [&](const test::RecordingMessages::Shown& m) {
        under << m.text + " | " + q.w->lblBox->text() + " " + q.w->lblOuterBox->text();
    };
    q.w->txtShipId->setFocus();
    q.scan(Qa2Fixture::label(Qa2Fixture::kShip, 2, 2));
    EXPECT_EQ(under, QStringList{q.t.messages().last() + " | 2OF2 2"});
}

TEST(Qa2Window, AFullOuterBoxSendsTheOperatorToTheShipFieldForTheNextLabel)
{
    Qa2Window q;
    q.scan(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    q.scan(Qa2Fixture::innerBoxId("LOT0000001", 1));
    q.scan("Q100");
    q.scan(Qa2Fixture::innerBoxId("LOT0000001", 2));
    q.scan("Q100");
    EXPECT_EQ(q.focus(), q.w->txtShipId);
    q.scan(Qa2Fixture::label(Qa2Fixture::kShip, 2, 2));
    EXPECT_EQ(q.w->lblBox->text(), "2OF2");
    EXPECT_EQ(q.w->lblBalToComplete2->text(), "150");
    EXPECT_EQ(q.focus(), q.w->txtBoxId);
}

TEST(Qa2Window, LeavingTheQuantityByAClickStillSendsTheOperatorWhereTheNextLabelGoes)
{
    Qa2Window q;
    q.scan(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    q.scan(Qa2Fixture::innerBoxId("LOT0000001", 1));
    ASSERT_EQ(q.focus(), q.w->txtQty);
    QTest::keyClicks(q.w->txtQty, "Q100");
    QTest::mouseClick(q.w->grid->viewport(), Qt::LeftButton);
    EXPECT_EQ(q.focus(), q.w->txtBoxId);
    EXPECT_EQ(q.w->grid->dataRowCount(), 1);

    // The reader's next labels go on from there; the box is full after this
    // one, so a click sends the operator to the ship field.
    q.scan(Qa2Fixture::innerBoxId("LOT0000001", 2));
    ASSERT_EQ(q.focus(), q.w->txtQty);
    QTest::keyClicks(q.w->txtQty, "Q100");
    QTest::mouseClick(q.w->grid->viewport(), Qt::LeftButton);
    EXPECT_EQ(q.focus(), q.w->txtShipId);
    EXPECT_EQ(q.w->grid->dataRowCount(), 2);
    EXPECT_TRUE(q.t.messages().shown.isEmpty()) << q.t.messages().texts().join('|').toStdString();

    // A quantity that is no number keeps the operator in the field.
    q.scan(Qa2Fixture::label(Qa2Fixture::kShip, 2, 2));
    q.scan(Qa2Fixture::innerBoxId("LOT0000002", 3));
    QTest::keyClicks(q.w->txtQty, "QAB");
    QTest::mouseClick(q.w->grid->viewport(), Qt::LeftButton);
    EXPECT_EQ(q.focus(), q.w->txtQty);
    EXPECT_EQ(q.w->grid->dataRowCount(), 2);
}

TEST(Qa2Window, AScanThatTheJournalCannotKeepIsNotTakenAndTheQuantityIsReadAgain)
{
    Qa2Window q;
    const QString S = "SR26120000000009";
    const QString box = Qa2Fixture::innerBoxId("LOT0000009", 1);
    q.addShipRequest(S, {{1, "LOT0000009", {60, 40}}});
    q.scan(Qa2Fixture::label(S, 1, 1));
    q.scan(box);
    ASSERT_EQ(q.focus(), q.w->txtQty);
    {
        test::FileSizeLimit full(10); // the disk is full
        q.scan("Q60");
    }
    ASSERT_EQ(q.t.messages().shown.size(), 1);
    EXPECT_TRUE(q.t.messages().last().startsWith("The scan was not taken. Cannot write the file "))
        << q.t.messages().last().toStdString();
    EXPECT_EQ(q.t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(q.w->grid->dataRowCount(), 0);
    EXPECT_EQ(q.w->lblBalToComplete2->text(), "100");
    const QString journal = q.w->session().journalPath(S);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(q.focus(), q.w->txtQty);
    EXPECT_TRUE(q.w->txtQty->text().isEmpty());
    EXPECT_EQ(q.w->txtBoxId->text(), box);

    q.scan("Q60");
    EXPECT_EQ(q.w->grid->dataRowCount(), 1);
    EXPECT_EQ(q.w->lblBalToComplete2->text(), "40");
    EXPECT_TRUE(QFile::exists(journal));
    EXPECT_EQ(q.focus(), q.w->txtBoxId);
}

// The program's database file is deleted while the operator scans (support
// moved it away): SAVE says so, not that the account may not write; nothing
// is saved, the scans stay on screen and in the journal, a second SAVE says
// that nothing was saved too, and once the file is back the same SAVE saves
// them.
TEST(Qa2Window, ASaveIntoADatabaseFileDeletedMeanwhileIsToldAsSuchAndKeepsTheScans)
{
    Qa2Window q;
    const QString S = "SR26120000000009";
    q.addShipRequest(S, {{1, "LOT0000009", {60, 40}}});
    q.t.db().exec("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, PASSWORD, IS_ACTIVE) VALUES ('qa2', ?, 1)", {passwords::hash("pw")});
    q.scan(Qa2Fixture::label(S, 1, 1));
    q.scan(Qa2Fixture::innerBoxId("LOT0000009", 1));
    q.scan("Q60");
    q.scan(Qa2Fixture::innerBoxId("LOT0000009", 2));
    q.scan("Q40");
    ASSERT_TRUE(q.w->cmdSave->isEnabled());
    QFile journal(q.w->session().journalPath(S));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray scans = journal.readAll();
    journal.close();
    ASSERT_EQ(scans.count('\n'), 2);

    // The file as the connection has it open stays reachable under a second
    // name, to look into.
    const QString file = QDir(q.t.folder()).filePath("vesk.sqlite");
    const QString kept = file + ".kept";
    ASSERT_EQ(link(QFile::encodeName(file).constData(), QFile::encodeName(kept).constData()), 0);
    ASSERT_TRUE(QFile::remove(file));
    // The saved rows in a file: "details/summary".
    const auto savedRows = [](const QString& path) {
        sqlite3* h = nullptr;
        sqlite3_stmt* st = nullptr;
        QString n = "<none>";
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(h, "SELECT (SELECT COUNT(*) FROM tQA2_QA2_DETAILS) || '/' || (SELECT COUNT(*) FROM tQA2_SUMMARY)",
                                  -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(h);
        return n;
    };
    const auto approve = [] {
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<frmQA2Verification*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->txtPassword->setText("pw");
            d->cmdOK->click();
        });
    };

    q.t.messages().clear();
    approve();
    q.w->cmdSave->click();
    ASSERT_EQ(q.t.messages().shown.size(), 1) << q.t.messages().texts().join('\n').toStdString();
    EXPECT_EQ(q.t.messages().last(), "The database file " + QDir::toNativeSeparators(file)
                                         + " was moved or deleted while the program was running, so nothing was saved.\n"
                                           "Ask support to put the database file back in its place, then try again.");
    EXPECT_EQ(q.t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(savedRows(kept), "0/0");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(q.w->grid->dataRowCount(), 2);
    EXPECT_TRUE(q.w->cmdSave->isEnabled());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_EQ(journal.readAll(), scans);
    journal.close();

    // SAVE again, the file still away: the approval's password is the first
    // thing it reads, and the message says that nothing was saved.
    q.t.messages().clear();
    approve();
    q.w->cmdSave->click();
    EXPECT_EQ(q.t.messages().texts(),
              QStringList{"The database file " + QDir::toNativeSeparators(file)
                          + " does not exist, so nothing was saved.\n"
                            "Ask support to put the database file back in its place, then try again."});
    EXPECT_EQ(q.w->grid->dataRowCount(), 2);
    EXPECT_TRUE(q.w->cmdSave->isEnabled());

    // The file is back: the same scans save, once.
    ASSERT_TRUE(QFile::rename(kept, file));
    q.t.messages().clear();
    q.t.messages().answers = {widgets::Answer::No};
    approve();
    q.w->cmdSave->click();
    EXPECT_EQ(q.t.messages().texts(), QStringList{"Do you want to print the QA2?"});
    EXPECT_EQ(savedRows(file), "2/2");
    EXPECT_EQ(q.w->grid->dataRowCount(), 0);
}
