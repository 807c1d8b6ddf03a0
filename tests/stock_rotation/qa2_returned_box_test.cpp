/*
 * Tests the returned-box QA2 policy. A box already scanned under one ship id and then put on stock
 * rotation notes is refused when scanned again under that ship id. Under another ship id it is
 * accepted, and its saved QA2 row joins the notes' RMA numbers, oldest first. ReturnedBoxFixture
 * extends Qa2Fixture: it makes both ship requests customer KX's, lists the first box of lot 1
 * again under the second request, and swaps in a ScanSession driven by the returned-box policy.
 * Each test seeds QA2 rows and notes, drives the session or the frmQA2 window, and then checks
 * messages, focus, stored columns, the journal and what was left unwritten.
 */
#include "verification/qa2_fixture.h"


#include "stock_rotation/note_session.h"
#include "stock_rotation/returned_box_policy.h"
#include "platform/errors.h"
#include "support/mdi_desk.h"
#include "verification/scan_window.h"

#include <QLabel>
#include <QLineEdit>

using namespace vesk;
using namespace vesk::verification;
using test::Qa2Fixture;

namespace {

// The QA2 check of the stock rotation edition over the QA2 fixture, with
// the ship requests in the plant's table as customer KX's.
struct ReturnedBoxFixture : Qa2Fixture {
    // Built over the fixture's store, so the policy reads the same database that the sessions
    // write.
    stock_rotation::ReturnedBoxQa2Policy returned{store};
    // A second ship request, for shipping a box under a ship id other than kShip.
    static inline const QString kAgain = QStringLiteral("SR26120000000002");

    ReturnedBoxFixture()
    {
        // Both requests belong to KX, the customer that note() gives every note, so the notes and
        // the shipments share one customer.
        for (const QString& ship : {kShip, kAgain})
            t.db().exec(QStringLiteral("INSERT INTO %1 (SHIP_NO, CUST_ID) VALUES (?, 'KX')")
                            .arg(t.db().dialect().zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST"))),
                        {ship});
        // The second request ships the first box of lot 1 again.
        addShipRequest(kAgain, {{1, "LOT0000001", {100}}});
        // Points the MES view row of kAgain at inner box 1 of lot 1, the same box id the tests
        // scan under kShip, so this shipment also expects box A.
        t.db().exec("UPDATE " + t.db().dialect().mesView() + " SET BOX_ID = ? WHERE SHIP_REQ_ID = ?",
                    {innerBoxId("LOT0000001", 1), kAgain});
        // Replaces the base fixture's session with one under the returned-box policy. The first
        // test calls it again to start a fresh session after a refused scan.
        useReturnedBoxPolicy();
    }
    void useReturnedBoxPolicy()
    {
        session = std::make_unique<ScanSession>(t.ctx(), returned);
        // Reports are not printed: each report's SQL and parameters are appended to printed.
        session->printReport = [this](const QString& sql, const db::Params& p) { printed.append({sql, p}); };
    }
    // Saves a new note of customer KX through a fresh NoteSession loaded with -1, and returns its
    // id. The test fails unless every box scans as Added and the save returns Saved.
    qint64 note(const QString& rmaNo, const QStringList& boxes)
    {
        stock_rotation::NoteSession s(t.ctx());
        s.load(-1);
        s.header.custId = "KX";
        s.header.rmaNo = rmaNo;
        for (const QString& b : boxes)
            EXPECT_EQ(s.scanBox(b), stock_rotation::NoteSession::Scan::Added);
        EXPECT_EQ(s.save(), stock_rotation::NoteSession::Save::Saved);
        return s.id;
    }
    void saveAll()
    {
        // The session must reach Approve first; the queued No then answers the next question that
        // Save asks.
        ASSERT_EQ(session->requestSave(), ScanSession::SaveStep::Approve);
        t.messages().answers = {widgets::Answer::No};
        session->Save();
    }
};

} // namespace

TEST(Qa2ReturnedBox, AReturnedBoxIsRefusedUnderItsShipIdAndShipsUnderAnotherWithItsRmaNumbers)
{
    ReturnedBoxFixture f;
    // Box A is inner box 1 of LOT0000001, the box that the fixture's second request lists again.
    const QString boxA = Qa2Fixture::innerBoxId("LOT0000001", 1);
    // Outer box 2 of the shipment went out first, holding box A.
    f.t.db().exec("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY) VALUES (?, 2, ?, 'LOT0000001', 100)",
                  {Qa2Fixture::kShip, boxA});
    // The first note marks box A as returned; IS_RETURN is cleared before the second note, so each
    // note() scan starts from an unmarked box, and the box ends up on two notes.
    f.note("RMA-OLD", {boxA});
    f.t.db().exec("UPDATE tQA2_QA2_DETAILS SET IS_RETURN = 0");
    f.note("RMA-NEW", {boxA});
    // These creation times make RMA-OLD the older note, which fixes the order "RMA-OLD,RMA-NEW"
    // expected at the end.
    f.t.db().exec("UPDATE tQA2_STOCK_ROTATION_MASTER SET DATE_CREATED = ? WHERE RMA_NO = 'RMA-OLD'",
                  {QDateTime(QDate(2026, 12, 2), QTime(8, 0))});
    f.t.db().exec("UPDATE tQA2_STOCK_ROTATION_MASTER SET DATE_CREATED = ? WHERE RMA_NO = 'RMA-NEW'",
                  {QDateTime(QDate(2026, 12, 3), QTime(8, 0))});

    // Under its own ship id, in another outer box of it: refused first.
    const int logged = f.errorLogRows();
    f.t.messages().clear();
    // Scanning the ship label of kShip raises no message; the refusal comes only at the box step.
    f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    EXPECT_EQ(f.t.messages().texts(), QStringList{});
    // The refusal keeps focus in the box field, leaves the scanned text in place, and adds no
    // error-log row.
    EXPECT_EQ(f.box(boxA), Focus::BoxField);
    EXPECT_EQ(f.t.messages().last(), "This box id already exist in the database!");
    EXPECT_EQ(f.session->fields.box, boxA);
    EXPECT_EQ(f.errorLogRows(), logged);

    // Under another ship id it passes and keeps both numbers, oldest first.
    f.useReturnedBoxPolicy();
    f.ship(Qa2Fixture::label(ReturnedBoxFixture::kAgain, 1, 1));
    EXPECT_EQ(f.box(boxA), Focus::QtyField);
    f.qty("Q100");
    f.saveAll();
    const db::RowSet rs = f.t.db().query("SELECT RMA_NO, IS_RETURN FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?", {ReturnedBoxFixture::kAgain});
    ASSERT_EQ(rs.size(), 1);
    // The numbers are joined by a bare comma in order of creation time, and the saved row keeps
    // IS_RETURN at 0.
    EXPECT_EQ(rs.text(0, "RMA_NO"), "RMA-OLD,RMA-NEW");
    EXPECT_EQ(rs.integer(0, "IS_RETURN", -1), 0);
}

TEST(Qa2ReturnedBox, BoxesWithoutNotesSaveAnEmptyRmaNumberAndTheReferenceCheckWritesNone)
{
    ReturnedBoxFixture f;
    // No box of this shipment is on a note; the save writes four rows.
    f.scanWholeShipment();
    f.saveAll();
    const db::RowSet rs = f.t.db().query("SELECT RMA_NO, IS_RETURN FROM tQA2_QA2_DETAILS ORDER BY ID");
    ASSERT_EQ(rs.size(), 4);
    for (int i = 0; i < rs.size(); ++i) {
        // RMA_NO is stored as an empty string, not NULL, under the returned-box policy.
        EXPECT_EQ(rs.text(i, "RMA_NO"), "");
        EXPECT_FALSE(rs.isNull(i, "RMA_NO"));
        EXPECT_EQ(rs.integer(i, "IS_RETURN", -1), 0);
    }
    // A box returned under one ship id and scanned under the same ship id
    // passes the reference check's refusal step: the reference policy has none.
    Qa2Fixture plain;
    plain.scanWholeShipment();
    ASSERT_EQ(plain.session->requestSave(), ScanSession::SaveStep::Approve);
    plain.t.messages().answers = {widgets::Answer::No};
    plain.session->Save();
    EXPECT_TRUE(plain.t.db().query("SELECT RMA_NO FROM tQA2_QA2_DETAILS").isNull(0, "RMA_NO"));
}

// In the window: a returned box is refused each time the box field is left
// with it, while moving through the ship field reads the ship key no more.
TEST(Qa2ReturnedBox, TheWindowRefusesAReturnedBoxEachTimeAndLeavesTheShipKeyAlone)
{
    ReturnedBoxFixture f;
    const QString boxA = Qa2Fixture::innerBoxId("LOT0000001", 1);
    f.t.db().exec("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY) VALUES (?, 2, ?, 'LOT0000001', 100)",
                  {Qa2Fixture::kShip, boxA});
    f.note("RMA-1", {boxA});

    test::MdiDesk desk;
    // The window builds its own returned-box policy through this factory, over the store it is
    // given.
    auto* w = new frmQA2(f.t.ctx(), [](ScanStore& s) { return std::make_unique<stock_rotation::ReturnedBoxQa2Policy>(s); });
    desk.open(w);
    // Keys go to whichever widget has focus, so each step follows the window's own focus moves;
    // scan types the text and presses Return, as a scanner does.
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    const auto scan = [&](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        key(Qt::Key_Return);
    };

    w->txtShipId->setFocus();
    f.t.messages().clear();
    scan(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    ASSERT_EQ(QApplication::focusWidget(), w->txtBoxId);
    // The order quantity and invoice number shown after the ship scan are kept here; they must be
    // non-empty, and the last check shows that tabbing through the ship field left them unchanged.
    const QString header = w->lblTotalOrdQty->text() + "|" + w->dataLabel("INVOICE_NO")->text();
    ASSERT_NE(header, "|");
    scan(boxA);
    key(Qt::Key_Tab);
    // Return and Tab each leave the box field and each is refused, which gives two identical
    // messages.
    EXPECT_EQ(f.t.messages().texts(), QStringList(2, "This box id already exist in the database!"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtBoxId);

    f.t.messages().clear();
    // With the box field empty, Backtab reaches the ship field; one more Backtab and two Tabs come
    // back to the box field with no message and the ship text unchanged.
    w->txtBoxId->clear();
    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), w->txtShipId);
    key(Qt::Key_Backtab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->txtBoxId);
    EXPECT_EQ(f.t.messages().texts(), QStringList{});
    EXPECT_EQ(w->txtShipId->text(), Qa2Fixture::kShip);
    EXPECT_EQ(w->lblTotalOrdQty->text() + "|" + w->dataLabel("INVOICE_NO")->text(), header);
}

// A box's RMA numbers are written whole or not at all: a list longer than its
// column (1000 characters) refuses the save, naming the box and the column,
// before anything is written; the scans stay in the window and the journal.
TEST(Qa2ReturnedBox, RmaNumbersLongerThanTheirColumnRefuseTheSaveAndKeepTheScans)
{
    // Each RMA number ends up in one comma-joined list. For example, 19 numbers of 50 characters
    // plus one of 31 gives 950 + 31 + 19 commas = 1000; 25 numbers of 50 give 1250 + 24 = 1274.
    const struct Case {
        const char* what;
        QList<int> lengths; // of the notes' RMA numbers, oldest first
        bool saved;
    } cases[] = {
        {"19 numbers of 50 characters and one of 31: 1000 with the commas", QList<int>(19, 50) << 31, true},
        {"19 of 50 and one of 32: 1001", QList<int>(19, 50) << 32, false},
        {"25 of 50: 1274", QList<int>(25, 50), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReturnedBoxFixture f;
        const QString boxA = Qa2Fixture::innerBoxId("LOT0000001", 1);
        QStringList numbers;
        for (int i = 0; i < c.lengths.size(); ++i) {
            // Each number is "RMA", a two-digit index and "-", padded with X to its length; for
            // example, i = 3 with length 50 gives "RMA03-" followed by 44 X characters.
            numbers << QStringLiteral("RMA%1-").arg(i, 2, 10, QLatin1Char('0')).leftJustified(c.lengths[i], u'X');
            // Each number gets a master row and a detail row for box A. The creation minute i
            // orders the notes the same way as the join.
            const qint64 id = f.t.db().insert("INSERT INTO tQA2_STOCK_ROTATION_MASTER (CUST_ID, RMA_NO, DATE_CREATED) VALUES ('KX', ?, ?)",
                                              {numbers.last(), QDateTime(QDate(2026, 12, 2), QTime(8, i))});
            f.t.db().exec("INSERT INTO tQA2_STOCK_ROTATION_DETAILS (HEADER_ID, BOX_ID) VALUES (?, ?)", {id, boxA});
        }
        const QString list = numbers.join(u',');
        const QString key = ReturnedBoxFixture::kAgain;
        f.ship(Qa2Fixture::label(key, 1, 1));
        f.inner(boxA, 100);
        // The journal is read before saving, so that after a refusal it can be shown to be
        // byte-for-byte unchanged.
        QFile journal(f.session->journalPath(key));
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        const QByteArray scans = journal.readAll();
        journal.close();
        ASSERT_EQ(f.session->requestSave(), ScanSession::SaveStep::Approve);
        f.t.messages().answers = {widgets::Answer::No};
        if (c.saved) {
            EXPECT_TRUE(f.session->Save());
            EXPECT_EQ(f.t.db().scalar("SELECT RMA_NO FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?", {key}).toString(), list);
            continue;
        }
        try {
            f.session->Save();
            ADD_FAILURE() << "saved";
        } catch (const VeskError& e) {
            // The refusal names the box and the full length of the list, for example 1001.
            EXPECT_EQ(e.text(), QStringLiteral("Nothing was saved: the RMA_NO of box %1 has %2 characters, more than the 1000 "
                                               "its column holds; it joins the RMA numbers of the box's stock rotation notes.\n"
                                               "The scans are kept. Ask support to shorten those, or to widen the column RMA_NO "
                                               "of tQA2_QA2_DETAILS, then press SAVE again.")
                                    .arg(boxA)
                                    .arg(list.size()));
        }
        // After the rollback, no detail or summary row exists, the session still holds its one
        // scanned row with no balance left, and the journal is as it was.
        f.t.db().rollbackAll();
        EXPECT_EQ(f.t.db().scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?", {key}).toInt(), 0);
        EXPECT_EQ(f.t.db().scalar("SELECT COUNT(*) FROM tQA2_SUMMARY").toInt(), 0);
        EXPECT_EQ(f.session->rows.size(), 1);
        EXPECT_EQ(f.session->balOrdQty, 0);
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        EXPECT_EQ(journal.readAll(), scans);
    }
}
