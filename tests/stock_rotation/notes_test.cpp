/*
 * Tests the stock rotation store, the NoteSession that edits one note, the note and list report
 * queries, and the note window's life. Each test builds its own RotationFixture, whose QA2 rows
 * make A1, A2 and X returnable for KY and B1 for KZ. A session is used in order: load(-1) for a
 * new note or load(id) for a stored one, then header edits, scanBox and removeBox, then save.
 * Marks list one IS_RETURN flag per QA2 row of a box; a note's boxes set them to 1, and freeing a
 * box sets them back to 0.
 */
#include "rotation_fixture.h"

#include "platform/db/database.h"
#include "stock_rotation/frmStockRotation.h"
#include "stock_rotation/frmStockRotationList.h"
#include "stock_rotation/rotation_reports.h"
#include "support/mdi_desk.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace vesk;
using namespace vesk::stock_rotation;
using test::RotationFixture;

TEST(StockRotationNotes, ABoxIsReturnableOnlyForItsCustomerAndOnlyOnce)
{
    RotationFixture f;
    struct Case {
        const char* box;
        const char* cust;
        bool returnable;
    };
    // Before any note a box is returnable only for the customer of its QA2 row; an unknown box or
    // an empty customer never is.
    const Case before[] = {
        {"A1", "KY", true}, {"A1", "KZ", false}, {"B1", "KZ", true}, {"B1", "KY", false},
        {"NEVER", "KY", false}, {"A1", "", false},
    };
    for (const Case& c : before)
        EXPECT_EQ(f.store.IsBoxIdReturnable(c.box, c.cust), c.returnable) << c.box << " " << c.cust;

    // Once on a note the box is refused for every customer, its own included.
    const qint64 id = f.note("KY", "RMA-1", {"A1"});
    EXPECT_FALSE(f.store.IsBoxIdReturnable("A1", "KY"));
    EXPECT_FALSE(f.store.IsBoxIdReturnable("A1", "KZ"));
    // Deleting the note frees the box again: its flag returns to 0 and neither table keeps a row.
    f.store.deleteNote(id);
    EXPECT_TRUE(f.store.IsBoxIdReturnable("A1", "KY"));
    EXPECT_EQ(f.marks("A1"), QList<int>{0});
    EXPECT_EQ(f.count("tQA2_STOCK_ROTATION_DETAILS"), 0);
    EXPECT_EQ(f.count("tQA2_STOCK_ROTATION_MASTER"), 0);
}

TEST(StockRotationNotes, TheNoteWindowsScanRefusesDuplicatesAndForeignBoxesWithTheirMessages)
{
    RotationFixture f;
    // The customer is set before scanning because returnability is checked against it: B1 below is
    // KZ's, so KY gets NotReturnable.
    NoteSession s(f.t.ctx());
    s.load(-1);
    s.header.custId = "KY";
    EXPECT_EQ(s.scanBox(""), NoteSession::Scan::Empty);
    EXPECT_EQ(s.scanBox("A1"), NoteSession::Scan::Added);
    // A repeat of a box already in the list and a box of another customer are both refused with
    // their message and never added, so the list keeps A1 alone.
    EXPECT_EQ(s.scanBox("A1"), NoteSession::Scan::Duplicate);
    EXPECT_EQ(f.t.messages().last(), "Duplicated Box ID Scanned!");
    EXPECT_EQ(s.scanBox("B1"), NoteSession::Scan::NotReturnable);
    EXPECT_EQ(f.t.messages().last(), "This box id already done the stock rotataion!");
    EXPECT_EQ(s.boxes.size(), 1);
    // Refusals log nothing.
    EXPECT_EQ(f.count("tQA2_ERROR_MASTER"), 0);

    // An RMA number of blanks only is no RMA number.
    for (const QString& rma : {QString(), QStringLiteral("   ")}) {
        // A null and an all-blank RMA number both refuse the save with the same message and write
        // no master row, while the scanned box stays in the session.
        s.header.rmaNo = rma;
        EXPECT_EQ(s.save(), NoteSession::Save::Refused);
        EXPECT_EQ(f.t.messages().last(), "Please enter RMA NO!\n");
        EXPECT_EQ(f.count("tQA2_STOCK_ROTATION_MASTER"), 0);
    }
    EXPECT_EQ(s.boxes.size(), 1);
}

TEST(StockRotationNotes, LotIsCutByTheCustomersPackScanSetting)
{
    RotationFixture f;
    // Each setting gives a 1-based start and a length. For "3SABCDEFGHIJ99", KY's 3 and 10 give
    // ABCDEFGHIJ, KW's length of 20 runs past the end and stops there, KV's start of 30 lies past
    // the end, and KZ has no setting.
    f.t.db().exec("INSERT INTO tQA2_pack_scan_setting (cust_code, lot_no_start_index, lot_no_length) VALUES ('KY', 3, 10)");
    f.t.db().exec("INSERT INTO tQA2_pack_scan_setting (cust_code, lot_no_start_index, lot_no_length) VALUES ('KW', 3, 20)");
    f.t.db().exec("INSERT INTO tQA2_pack_scan_setting (cust_code, lot_no_start_index, lot_no_length) VALUES ('KV', 30, 2)");
    EXPECT_EQ(f.store.GetLotNoFromBoxId("KY", "3SABCDEFGHIJ99"), "ABCDEFGHIJ");
    EXPECT_EQ(f.store.GetLotNoFromBoxId("KW", "3SABCDEFGHIJ99"), "ABCDEFGHIJ99");
    EXPECT_EQ(f.store.GetLotNoFromBoxId("KV", "3SABCDEFGHIJ99"), "");
    EXPECT_EQ(f.store.GetLotNoFromBoxId("KZ", "3SABCDEFGHIJ99"), "");
}

TEST(StockRotationNotes, SaveWritesTheNoteTheBoxesAndTheMarksAndAnUpdateKeepsTheCreator)
{
    RotationFixture f;
    // A second QA2 row for A1 lets the test see that a save flags every row of a box, not just
    // one.
    f.qa2Row("SR-A2", "A1"); // A1 shipped twice
    NoteSession s(f.t.ctx());
    s.load(-1);
    // The quote in the RMA number and the non-ASCII invoice number must come back exactly as
    // typed.
    s.header = NoteHeader{"KY", "RMA-'1", QDate(2026, 12, 5), "SHP-1", "INV-Ü", 0};
    ASSERT_EQ(s.scanBox("A1"), NoteSession::Scan::Added);
    ASSERT_EQ(s.scanBox("A2"), NoteSession::Scan::Added);
    ASSERT_EQ(s.save(), NoteSession::Save::Saved);

    const db::RowSet m = f.t.db().query("SELECT * FROM tQA2_STOCK_ROTATION_MASTER");
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.integer(0, "ID"), s.id);
    EXPECT_EQ(m.text(0, "CUST_ID"), "KY");
    EXPECT_EQ(m.text(0, "RMA_NO"), "RMA-'1");
    EXPECT_EQ(m.text(0, "DATE_RECEIVE"), "2026-12-05");
    EXPECT_EQ(m.text(0, "INVOICE_NO"), "INV-Ü");
    EXPECT_EQ(m.integer(0, "TOTAL_QTY_RECEIVED"), 1);
    // Both the buyer and the creator are the signed-in user.
    EXPECT_EQ(m.text(0, "BUY_IN_BY"), "clerk");
    EXPECT_EQ(m.text(0, "CREATED_BY"), "clerk");
    EXPECT_FALSE(m.isNull(0, "DATE_CREATED"));
    const db::RowSet d = f.t.db().query("SELECT HEADER_ID, BOX_ID, QTY, CREATED_BY FROM tQA2_STOCK_ROTATION_DETAILS ORDER BY ID");
    ASSERT_EQ(d.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(d.integer(i, "HEADER_ID"), s.id);
        EXPECT_EQ(d.integer(i, "QTY"), 1);
        EXPECT_EQ(d.text(i, "CREATED_BY"), "clerk");
    }
    // A1's two rows are both flagged, while X, not on the note, stays 0.
    EXPECT_EQ(f.marks("A1"), (QList<int>{1, 1}));
    EXPECT_EQ(f.marks("A2"), QList<int>{1});
    EXPECT_EQ(f.marks("X"), QList<int>{0});

    // Another user takes A1 off and adds X.
    f.t.signInAs("chief");
    NoteSession e(f.t.ctx());
    // Loading by id brings back the boxes and the date received.
    e.load(s.id);
    ASSERT_EQ(e.boxes.size(), 2);
    EXPECT_EQ(e.header.dateReceive, QDate(2026, 12, 5));
    e.removeBox(0);
    ASSERT_EQ(e.scanBox("X"), NoteSession::Scan::Added);
    ASSERT_EQ(e.save(), NoteSession::Save::Saved);
    // The update keeps the original creator and buyer on the master. A2's detail row keeps clerk,
    // and only the new row for X carries chief.
    EXPECT_EQ(f.t.db().query("SELECT BUY_IN_BY, CREATED_BY FROM tQA2_STOCK_ROTATION_MASTER").text(0, "BUY_IN_BY"), "clerk");
    EXPECT_EQ(f.t.db().scalar("SELECT CREATED_BY FROM tQA2_STOCK_ROTATION_MASTER").toString(), "clerk");
    // Taking A1 off clears the flag on both of its QA2 rows.
    EXPECT_EQ(f.marks("A1"), (QList<int>{0, 0}));
    EXPECT_EQ(f.marks("X"), QList<int>{1});
    const db::RowSet d2 = f.t.db().query("SELECT BOX_ID, CREATED_BY FROM tQA2_STOCK_ROTATION_DETAILS ORDER BY ID");
    ASSERT_EQ(d2.size(), 2);
    EXPECT_EQ(d2.text(0, "BOX_ID"), "A2");
    EXPECT_EQ(d2.text(0, "CREATED_BY"), "clerk");
    EXPECT_EQ(d2.text(1, "BOX_ID"), "X");
    EXPECT_EQ(d2.text(1, "CREATED_BY"), "chief");
}

TEST(StockRotationNotes, TakingABoxOffOrDeletingItsNoteFreesEveryQa2RowOfTheBox)
{
    // Remove takes the box off a loaded note and saves; Delete deletes the whole note.
    enum class End { Remove, Delete };
    struct Case {
        const char* what;
        bool secondNote; // the box left again and came back on a second note
        int onNote;      // the note (1 or 2) the box is taken off, or that is deleted
        End end;
        QList<int> marksAfter;
    };
    // marksAfter is the flag of each QA2 row of X once the note has been ended.
    const Case cases[] = {
        {"one note, box taken off", false, 1, End::Remove, {0}},
        {"one note, deleted", false, 1, End::Delete, {0}},
        // Note 1 still holds the box, but it left again after that note.
        {"two notes, box taken off the second", true, 2, End::Remove, {0, 0}},
        {"two notes, second deleted", true, 2, End::Delete, {0, 0}},
        {"two notes, box taken off the first", true, 1, End::Remove, {0, 0}},
        {"two notes, first deleted", true, 1, End::Delete, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RotationFixture f;
        // notes[1] stays 0 unless a second note is made.
        qint64 notes[2] = {f.note("KY", "RMA-1", {"X"}), 0};
        EXPECT_EQ(f.marks("X"), QList<int>{1});
        EXPECT_FALSE(f.store.IsBoxIdReturnable("X", "KY"));
        if (c.secondNote) {
            // Shipped again: the new QA2 row makes the box returnable.
            f.qa2Row("SR-A2", "X");
            // The new QA2 row starts unflagged, while the first row keeps its 1.
            EXPECT_EQ(f.marks("X"), (QList<int>{1, 0}));
            EXPECT_TRUE(f.store.IsBoxIdReturnable("X", "KY"));
            notes[1] = f.note("KY", "RMA-2", {"X"});
            EXPECT_EQ(f.marks("X"), (QList<int>{1, 1}));
        }
        // onNote counts from 1, so 1 picks notes[0].
        const qint64 id = notes[c.onNote - 1];
        if (c.end == End::Remove) {
            NoteSession s(f.t.ctx());
            s.load(id);
            ASSERT_EQ(s.boxes.size(), 1);
            s.removeBox(0);
            ASSERT_EQ(s.save(), NoteSession::Save::Saved);
        } else {
            f.store.deleteNote(id);
        }
        // Whichever note is ended, every row of X ends at 0, including the row that belongs to the
        // note still standing.
        EXPECT_EQ(f.marks("X"), c.marksAfter);
        // Not stuck: a new note takes the box back.
        EXPECT_TRUE(f.store.IsBoxIdReturnable("X", "KY"));
        f.note("KY", "RMA-3", {"X"});
        // The new note flags every row, as many as marksAfter lists.
        EXPECT_EQ(f.marks("X"), QList<int>(c.marksAfter.size(), 1));
    }
}

TEST(StockRotationNotes, AFailedSaveWritesNothingAndKeepsTheInput)
{
    RotationFixture f;
    const qint64 id = f.note("KY", "RMA-1", {"A1", "A2"});
    // Any detail row of box X fails.
    f.t.db().exec("CREATE TEMP TRIGGER fail_x BEFORE INSERT ON tQA2_STOCK_ROTATION_DETAILS WHEN NEW.BOX_ID = 'X' "
                  "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");

    // The session changes the RMA number, takes A1 off and adds X, so the save fails only when it
    // reaches X's detail row.
    NoteSession s(f.t.ctx());
    s.load(id);
    s.header.rmaNo = "RMA-CHANGED";
    s.removeBox(0);
    ASSERT_EQ(s.scanBox("X"), NoteSession::Scan::Added);
    f.t.messages().clear();
    EXPECT_EQ(s.save(), NoteSession::Save::Failed);
    EXPECT_TRUE(f.t.messages().last().contains("injected failure"));
    EXPECT_FALSE(f.t.messages().texts().join('|').contains("print"));
    // The failure rolls everything back: no transaction stays open, the master keeps RMA-1, both
    // old details stay, A1 stays flagged and X unflagged, and no print prompt follows.
    EXPECT_FALSE(f.t.db().inTransaction());

    EXPECT_EQ(f.t.db().scalar("SELECT RMA_NO FROM tQA2_STOCK_ROTATION_MASTER").toString(), "RMA-1");
    EXPECT_EQ(f.count("tQA2_STOCK_ROTATION_DETAILS"), 2);
    EXPECT_EQ(f.marks("A1"), QList<int>{1});
    EXPECT_EQ(f.marks("X"), QList<int>{0});
    // The input stays for another try.
    EXPECT_EQ(s.header.rmaNo, "RMA-CHANGED");
    // removed holds the box taken off, so a retry can still free it.
    EXPECT_EQ(s.removed.size(), 1);
    EXPECT_EQ(s.boxes.size(), 2);

    // A new note that fails leaves no master row behind.
    NoteSession n(f.t.ctx());
    n.load(-1);
    n.header.custId = "KY";
    n.header.rmaNo = "RMA-NEW";
    f.t.db().exec("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, QTY) VALUES ('SR-A1', 1, 'X', 1)");
    ASSERT_EQ(n.scanBox("X"), NoteSession::Scan::Added);
    // The insert of X fails again, the new session keeps id -1, and only the first note's master
    // row remains.
    EXPECT_EQ(n.save(), NoteSession::Save::Failed);
    EXPECT_EQ(n.id, -1);
    EXPECT_EQ(f.count("tQA2_STOCK_ROTATION_MASTER"), 1);
}

TEST(StockRotationNotes, SearchTakesEachCriterionAsABoundValue)
{
    RotationFixture f;
    f.note("KY", "RMA-1", {"A1"});
    f.note("KZ", "RMA-'2", {"B1"});
    // Joins the rma_no of each note found, in the order the search returns them.
    const auto ids = [&](const NoteCriteria& c) {
        QStringList out;
        const db::RowSet rs = f.store.searchNotes(c);
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, "rma_no");
        return out.join(',');
    };
    // A quote in a value, or injection text in the customer field, matches only as a literal. The
    // fifth field, a date, finds both notes made today and neither for yesterday.
    EXPECT_EQ(ids({}), "RMA-1,RMA-'2");
    EXPECT_EQ(ids({"KZ"}), "RMA-'2");
    EXPECT_EQ(ids({"", "RMA-'2"}), "RMA-'2");
    EXPECT_EQ(ids({"' OR '1' = '1"}), "");
    EXPECT_EQ(ids({"", "", "", "", QDate::currentDate()}), "RMA-1,RMA-'2");
    EXPECT_EQ(ids({"", "", "", "", QDate::currentDate().addDays(-1)}), "");
}

TEST(StockRotationNotes, RmaNumbersAreJoinedOldestNoteFirst)
{
    RotationFixture f;
    // A box on no note gives an empty string.
    EXPECT_EQ(f.store.rmaNumbersOf("A1"), "");
    const qint64 a = f.note("KY", "RMA-B", {"A1"});
    // Clearing the flags frees A1 so the next note can take it again.
    f.t.db().exec("UPDATE tQA2_QA2_DETAILS SET IS_RETURN = 0");
    const qint64 b = f.note("KY", "RMA-A", {"A1"});
    f.t.db().exec("UPDATE tQA2_QA2_DETAILS SET IS_RETURN = 0");
    const qint64 c = f.note("KY", "RMA-B", {"A1"});
    // The dates make b oldest, then c, then a. The join follows that order, not id order (which
    // would give RMA-B first), and keeps the repeated number.
    f.t.db().exec("UPDATE tQA2_STOCK_ROTATION_MASTER SET DATE_CREATED = ? WHERE ID = ?", {QDateTime(QDate(2026, 1, 3), QTime(9, 0)), a});
    f.t.db().exec("UPDATE tQA2_STOCK_ROTATION_MASTER SET DATE_CREATED = ? WHERE ID = ?", {QDateTime(QDate(2026, 1, 1), QTime(9, 0)), b});
    f.t.db().exec("UPDATE tQA2_STOCK_ROTATION_MASTER SET DATE_CREATED = ? WHERE ID = ?", {QDateTime(QDate(2026, 1, 2), QTime(9, 0)), c});
    // The same number twice, from notes of different times.
    EXPECT_EQ(f.store.rmaNumbersOf("A1"), "RMA-A,RMA-B,RMA-B");
}

TEST(StockRotationNotes, TheNoteReportPrintsOneHeaderAndItsBoxes)
{
    RotationFixture f;
    const qint64 id = f.note("KY", "RMA-1", {"A1", "A2", "X"});
    StockRotationNote report;
    // The query binds the note id as a parameter; run fills the rows and returns false when there
    // are none.
    const auto q = noteReportQuery(id);
    report.setRecordSource(q.sql, q.params);
    ASSERT_TRUE(report.run(f.t.db(), f.t.messages()));
    ASSERT_EQ(report.rows().size(), 3u);
    // Rows come in the note's box order, and the date received is formatted dd/MM/yyyy.
    EXPECT_EQ(report.rows()[0].text("CUST_NAME"), "KY");
    EXPECT_EQ(report.rows()[2].text("BOX_ID"), "X");
    EXPECT_EQ(report.rows()[0].text("DATE_RECEIVE"), QDate::currentDate().toString("dd/MM/yyyy"));

    // A note without boxes has nothing to print.
    NoteSession s(f.t.ctx());
    s.load(id);
    while (!s.boxes.isEmpty())
        s.removeBox(0);
    ASSERT_EQ(s.save(), NoteSession::Save::Saved);
    StockRotationNote empty;
    // The same query after the save finds no rows, so run returns false and posts the no-data
    // message.
    empty.setRecordSource(q.sql, q.params);
    f.t.messages().clear();
    EXPECT_FALSE(empty.run(f.t.db(), f.t.messages()));
    EXPECT_EQ(f.t.messages().last(), "No data is available to print. ");
}

TEST(StockRotationNotes, TheListShowsNoteBoxesThenQa2RowsOfThePeriodCustomerAndLot)
{
    RotationFixture f;
    f.note("KY", "RMA-1", {"A1"});
    // A1 shipped again under SR-A2 with its RMA number.
    f.t.db().exec("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, RMA_NO) "
                  "VALUES ('SR-A2', 1, 'A1', 'LOT1', 100, 'qa2', 'RMA-1')");
    // The request table's name comes from the dialect, and the list query takes it as an argument.
    const QString requests = f.t.db().dialect().zqObject("tZQ_CUSTOMER_SHIP_REQUEST");
    // Shows each row as shipment/box/RMA/invoice, or gives an empty list when run finds nothing.
    const auto rows = [&](const ListCriteria& c) {
        StockRotationList report;
        const auto q = listReportQuery(c, requests);
        report.setRecordSource(q.sql, q.params);
        QStringList out;
        if (!report.run(f.t.db(), f.t.messages()))
            return out;
        for (const auto& r : report.rows())
            out << r.text("SHIPMENT_NO") + "/" + r.text("BOX_ID") + "/" + r.text("RMA_NO") + "/" + r.text("INVOICE_NO");
        return out;
    };
    // For KY the note's box comes first, with no shipment or invoice, followed by the QA2 rows,
    // including A1's new one.
    const QStringList ky = rows({"KY"});
    ASSERT_EQ(ky.size(), 5);
    EXPECT_EQ(ky[0], "/A1/RMA-1/");
    EXPECT_TRUE(ky.contains("SR-A2/A1/RMA-1/"));
    EXPECT_EQ(rows({"KZ"}), QStringList{"SR-B1/B1//"});
    // The criteria are customer, lot, from and to; a lot that no row has gives nothing.
    EXPECT_EQ(rows({"KY", "NOLOT"}), QStringList{});
    // The period: notes by their day received, QA2 rows by their request's day.
    const QDate today = QDate::currentDate();
    // Today alone keeps the note received today and drops the QA2 rows, whose requests fall on 1
    // December 2026.
    EXPECT_EQ(rows({"KY", "", today, today}), QStringList{"/A1/RMA-1/"});
    // With no customer, the QA2 rows of both customers on that day are counted.
    EXPECT_EQ(rows({"", "", QDate(2026, 12, 1), QDate(2026, 12, 1)}).size(), 5);
    // A start after the end gives nothing.
    EXPECT_EQ(rows({"", "", today.addDays(1), today}), QStringList{});
    EXPECT_EQ(rows({"' OR 1=1 --"}), QStringList{});
}

TEST(StockRotationNotes, ASaveRechecksWhatAnotherWorkstationChanged)
{
    RotationFixture f;
    // Two windows scan the same box; the second save finds it taken.
    NoteSession first(f.t.ctx()), second(f.t.ctx());
    // Both sessions scan A1 before either one saves.
    for (NoteSession* s : {&first, &second}) {
        s->load(-1);
        s->header.custId = "KY";
        s->header.rmaNo = "RMA";
        ASSERT_EQ(s->scanBox("A1"), NoteSession::Scan::Added);
    }
    ASSERT_EQ(first.save(), NoteSession::Save::Saved);
    // The second save rechecks A1, finds it taken, and adds no master or detail row.
    EXPECT_EQ(second.save(), NoteSession::Save::Failed);
    EXPECT_TRUE(f.t.messages().last().startsWith("Box A1 can no longer be taken back")) << f.t.messages().last().toStdString();
    EXPECT_EQ(f.count("tQA2_STOCK_ROTATION_MASTER"), 1);
    EXPECT_EQ(f.count("tQA2_STOCK_ROTATION_DETAILS"), 1);

    // A note deleted elsewhere is not written again under its old id.
    NoteSession edit(f.t.ctx());
    edit.load(first.id);
    ASSERT_EQ(edit.scanBox("A2"), NoteSession::Scan::Added);
    // The note is deleted after it was loaded, so the save finds its id gone, writes no detail,
    // and leaves A2 unflagged.
    f.store.deleteNote(first.id);
    EXPECT_EQ(edit.save(), NoteSession::Save::Failed);
    EXPECT_EQ(f.t.messages().last(), "The stock rotation note was deleted by another user. Nothing was saved.");
    EXPECT_EQ(f.count("tQA2_STOCK_ROTATION_DETAILS"), 0);
    EXPECT_EQ(f.marks("A2"), QList<int>{0});

    // Both open one note; one takes A1 off. The other's save would mark A1
    // as returned again on no note.
    const qint64 id = f.note("KY", "RMA-3", {"A1", "A2"});
    NoteSession mine(f.t.ctx()), theirs(f.t.ctx());
    mine.load(id);
    theirs.load(id);
    // Theirs takes A1 off. Mine still lists A1, so its save would flag A1 again; instead it is
    // refused and the RMA number stays RMA-3.
    theirs.removeBox(0);
    ASSERT_EQ(theirs.save(), NoteSession::Save::Saved);
    ASSERT_EQ(f.marks("A1"), QList<int>{0});
    mine.header.rmaNo = "RMA-4";
    EXPECT_EQ(mine.save(), NoteSession::Save::Failed);
    EXPECT_EQ(f.t.messages().last(), texts::savedElsewhere);
    EXPECT_EQ(f.marks("A1"), QList<int>{0});
    EXPECT_EQ(f.t.db().scalar("SELECT RMA_NO FROM tQA2_STOCK_ROTATION_MASTER WHERE ID = ?", {id}).toString(), "RMA-3");
}

TEST(StockRotationNotes, OfTwoWorkstationsSavingOneNoteTheLaterIsRefusedAndNothingIsLost)
{
    RotationFixture f;
    const qint64 id = f.note("KY", "RMA-1", {"A1"});
    // The second workstation works on the same database as another user.
    test::OtherWorkstation other(f.t, "clerk2");
    NoteSession mine(f.t.ctx()), theirs(other.ctx());
    mine.load(id);
    theirs.load(id);
    // Each changes the header; theirs is saved first.
    theirs.header.shipmentNo = "SHP-THEIRS";
    ASSERT_EQ(theirs.save(), NoteSession::Save::Saved);
    mine.header.invoiceNo = "INV-MINE";
    ASSERT_EQ(mine.scanBox("A2"), NoteSession::Scan::Added);
    // Mine is refused because the note was saved after mine was loaded, even though the two
    // changes touch different fields.
    EXPECT_EQ(mine.save(), NoteSession::Save::Failed);
    EXPECT_EQ(f.t.messages().last(), texts::savedElsewhere);
    // Their change stands, nothing of mine went in, and mine is still on screen.
    const db::RowSet m = f.t.db().query("SELECT SHIPMENT_NO, INVOICE_NO FROM tQA2_STOCK_ROTATION_MASTER WHERE ID = ?", {id});
    EXPECT_EQ(m.text(0, "SHIPMENT_NO"), "SHP-THEIRS");
    EXPECT_EQ(m.text(0, "INVOICE_NO"), "");
    // The box mine added went in nowhere: still one detail row, and A2 unflagged.
    EXPECT_EQ(f.count("tQA2_STOCK_ROTATION_DETAILS"), 1);
    EXPECT_EQ(f.marks("A2"), QList<int>{0});
    EXPECT_EQ(mine.header.invoiceNo, "INV-MINE");
    EXPECT_EQ(mine.boxes.size(), 2);

    // Opened again, the note saves with both changes.
    NoteSession again(f.t.ctx());
    // A fresh load takes in their shipment number, so saving keeps it.
    again.load(id);
    again.header.invoiceNo = "INV-MINE";
    ASSERT_EQ(again.save(), NoteSession::Save::Saved);
    EXPECT_EQ(f.t.db().query("SELECT SHIPMENT_NO, INVOICE_NO FROM tQA2_STOCK_ROTATION_MASTER").text(0, "SHIPMENT_NO"), "SHP-THEIRS");
    // The note's own save does not count as another user's.
    again.header.rmaNo = "RMA-2";
    EXPECT_EQ(again.save(), NoteSession::Save::Saved);
}

TEST(StockRotationNotes, AnotherSaveRightAfterMineIsNeverTakenForMine)
{
    RotationFixture f;
    const qint64 id = f.note("KY", "RMA-1", {"A1"});
    test::OtherWorkstation other(f.t, "clerk2");
    NoteSession mine(f.t.ctx());
    mine.load(id);
    mine.header.invoiceNo = "INV-MINE";

    // My save commits; before my session goes on, the other workstation
    // opens the note, adds a box and a shipment number and saves.
    f.t.afterNextCommit([&] {
        NoteSession theirs(other.ctx());
        theirs.load(id);
        theirs.header.shipmentNo = "SHP-THEIRS";
        ASSERT_EQ(theirs.scanBox("A2"), NoteSession::Scan::Added);
        ASSERT_EQ(theirs.save(), NoteSession::Save::Saved);
    });
    // My session keeps the boxes it saved, without their A2.
    ASSERT_EQ(mine.save(), NoteSession::Save::Saved);
    // What I saved is what I still hold, their box not among it.
    EXPECT_EQ(mine.boxes.size(), 1);

    mine.header.rmaNo = "RMA-MINE";
    // Their save came after my commit, so my next save is refused. The master keeps their shipment
    // number and my earlier invoice number, and A2 stays flagged.
    EXPECT_EQ(mine.save(), NoteSession::Save::Failed);
    EXPECT_EQ(f.t.messages().last(), texts::savedElsewhere);
    const db::RowSet m = f.t.db().query("SELECT RMA_NO, SHIPMENT_NO, INVOICE_NO FROM tQA2_STOCK_ROTATION_MASTER WHERE ID = ?", {id});
    EXPECT_EQ(m.text(0, "RMA_NO"), "RMA-1");
    EXPECT_EQ(m.text(0, "SHIPMENT_NO"), "SHP-THEIRS");
    EXPECT_EQ(m.text(0, "INVOICE_NO"), "INV-MINE");
    EXPECT_EQ(f.count("tQA2_STOCK_ROTATION_DETAILS"), 2);
    EXPECT_EQ(f.marks("A2"), QList<int>{1});
}

// The note window that the list opens is a window of its own, yet it ends
// with the main window that holds the list: the list may close while the
// note stays open.
TEST(StockRotationNotes, TheNoteWindowEndsWithTheMainWindow)
{
    RotationFixture f;
    auto desk = std::make_unique<test::MdiDesk>();
    // QPointer turns null once the widget is deleted, which lets the test see whether each window
    // ended.
    const QPointer<frmStockRotationList> list = new frmStockRotationList(f.t.ctx());
    desk->open(list);
    list->cmdAdd_Click();
    const QPointer<frmStockRotation> note = list->noteWindow();
    ASSERT_TRUE(note);
    // With no parent, the note is a top-level window.
    EXPECT_EQ(note->parentWidget(), nullptr);

    // Closed as the user closes it, the list and its frame are deleted.
    list->cmdClose->click();
    // The list may be deleted after click returns, so the test waits for its pointer to clear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list; })) << "the closed list was not deleted";
    ASSERT_TRUE(note) << "the note window ended with the list";
    EXPECT_TRUE(note->isVisible());

    // Destroying the main window ends the note window too.
    desk.reset();
    EXPECT_FALSE(note);
}

