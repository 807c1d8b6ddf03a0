#include "qa2_fixture.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::verification;
using test::Qa2Fixture;

namespace {

std::string str(const std::optional<qint64>& v)
{
    return v ? std::to_string(*v) : std::string("empty");
}

} // namespace

TEST(Qa2Session, AWholeShipmentReachesZeroAndSavesDetailsAndSummary)
{
    Qa2Fixture f;
    auto& s = *f.session;
    const QString S = Qa2Fixture::kShip;

    // Each step: what is scanned, then the balances it leaves and where the focus goes.
    struct Step {
        char field; // s(hip), b(ox), q(uantity)
        QString text;
        Focus focus;
        std::optional<qint64> balOrd, balBox;
    } steps[] = {
        {'s', Qa2Fixture::label(S, 1, 2), Focus::MoveOn, 350, 200},
        {'b', Qa2Fixture::innerBoxId("LOT0000001", 1), Focus::QtyField, 350, 200},
        {'q', "Q100", Focus::BoxField, 250, 100},
        {'b', Qa2Fixture::innerBoxId("LOT0000001", 2), Focus::QtyField, 250, 100},
        {'q', "Q100", Focus::ShipField, 150, 0}, // box full, order open
        {'s', Qa2Fixture::label(S, 2, 2), Focus::MoveOn, 150, 150},
        {'b', Qa2Fixture::innerBoxId("LOT0000002", 3), Focus::QtyField, 150, 150},
        {'q', "Q100", Focus::BoxField, 50, 50},
        {'b', Qa2Fixture::innerBoxId("LOT0000002", 4), Focus::QtyField, 50, 50},
        {'q', "Q50", Focus::BoxField, 0, 0}, // order complete: SAVE
    };
    for (const Step& st : steps) {
        const Focus got = st.field == 's' ? f.ship(st.text) : st.field == 'b' ? f.box(st.text) : f.qty(st.text);
        EXPECT_EQ(got, st.focus) << st.text.toStdString();
        EXPECT_EQ(s.balOrdQty, st.balOrd) << st.text.toStdString() << " bal ord " << str(s.balOrdQty);
        EXPECT_EQ(s.balBoxQty, st.balBox) << st.text.toStdString() << " bal box " << str(s.balBoxQty);
    }
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
    EXPECT_EQ(s.fields.ship, S);
    EXPECT_EQ(s.header.value("SHIP_DATE"), "20-Dec-2026");
    EXPECT_EQ(s.header.value("INVOICE_NO"), "INV000001");
    EXPECT_EQ(s.totalOrdQty, 350);
    EXPECT_EQ(s.rows.size(), 4);
    EXPECT_EQ(s.rows[2], (ScanRow{S, "2", Qa2Fixture::innerBoxId("LOT0000002", 3), "LOT0000002", "100"}));
    EXPECT_TRUE(s.saveEnabled);
    EXPECT_TRUE(f.journal().startsWith(S + ",1,3SLOT0000001N1,LOT0000001,100\r\n"));

    ASSERT_EQ(s.save(), ScanSession::SaveStep::Approve);
    s.Save();
    EXPECT_EQ(f.t.messages().last(), "Do you want to print the QA2?");
    ASSERT_EQ(f.printed.size(), 1); // answered Yes
    EXPECT_EQ(f.printed[0].second, db::Params{S});
    // The window is empty again; the journal stays.
    EXPECT_TRUE(s.rows.isEmpty());
    EXPECT_TRUE(s.fields.ship.isEmpty());
    EXPECT_FALSE(s.balOrdQty.has_value());
    EXPECT_NE(f.journal(), "<none>");

    const auto details = f.t.db().query("SELECT SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY FROM tQA2_QA2_DETAILS ORDER BY ID");
    ASSERT_EQ(details.size(), 4);
    EXPECT_EQ(details.text(3, "BOX_ID"), "3SLOT0000002N4");
    EXPECT_EQ(details.integer(3, "QTY"), 50);
    EXPECT_EQ(details.integer(3, "OUTER_BOX"), 2);
    EXPECT_EQ(details.text(0, "SCAN_BY"), "qa2");
    const auto summary = f.t.db().query("SELECT OUTER_BOX, LOT_NO, INNER_BOX_QTY, TOTAL_INNER_BOX, TOTAL_LOT_QTY, "
                                        "TOTAL_OUTER_BOX_QTY, INVOICE_NO FROM tQA2_SUMMARY ORDER BY OUTER_BOX, INNER_BOX_QTY");
    ASSERT_EQ(summary.size(), 3); // box 1: 2 x 100; box 2: 1 x 50, 1 x 100
    EXPECT_EQ(summary.integer(0, "TOTAL_INNER_BOX"), 2);
    EXPECT_EQ(summary.integer(0, "TOTAL_LOT_QTY"), 200);
    EXPECT_EQ(summary.integer(0, "TOTAL_OUTER_BOX_QTY"), 200);
    EXPECT_EQ(summary.integer(1, "INNER_BOX_QTY"), 50);
    EXPECT_EQ(summary.text(2, "INVOICE_NO"), "INV000001");

    // Saved boxes cannot be scanned again.
    f.ship(Qa2Fixture::label(S, 1, 2));
    EXPECT_EQ(f.t.messages().last(), "This Ship No and Outer Box already scan.");
}

TEST(Qa2Session, OuterBoxLabelsThatAreRefused)
{
    const QString S = Qa2Fixture::kShip;
    struct Case {
        const char* why;
        QString label;
        QString message;
    } cases[] = {
        {"prefix in another case", "1sr" + S + "-X/1OF2Z", "Invalid Ship ID."},
        {"no prefix", "XSR" + S + "-X/1OF2Z", "Invalid Ship ID."},
        {"not the first box", Qa2Fixture::label(S, 2, 2), "Please scan your outer box in sequence."},
        {"no OF in the box part", "1SR" + S + "-X/1-2Z", "Please scan your outer box in sequence."},
        {"n not a number", "1SR" + S + "-X/AOF2Z", "Please scan your outer box in sequence."},
        {"ship id unknown to the order", Qa2Fixture::label("SR26129999999999", 1, 2), "Invalid Ship ID."},
        {"short label", "1SR12/1OF2Z", "Invalid Ship ID."},
        {"key that is no file name", "1SR" + QString("SR2612/../../xx") + "-X/1OF2Z", "Invalid Ship ID."},
    };
    for (const Case& c : cases) {
        Qa2Fixture f;
        EXPECT_EQ(f.ship(c.label), Focus::Stay) << c.why;
        EXPECT_EQ(f.t.messages().texts(), QStringList{c.message}) << c.why;
        EXPECT_TRUE(f.session->fields.ship.isEmpty()) << c.why;
        EXPECT_EQ(f.errorLogRows(), 0) << c.why;
    }
}

TEST(Qa2Session, InnerBoxAndQuantityChecks)
{
    const QString S = Qa2Fixture::kShip;
    const QString box1 = Qa2Fixture::innerBoxId("LOT0000001", 1);
    struct Case {
        const char* why;
        QString boxId;
        QString qtyLabel;
        QString message;
        int errorRows;
        int rowsAfter;
        qint64 balBox;
    } cases[] = {
        {"accepted", box1, "Q100", "", 0, 1, 100},
        {"equal to the box balance", box1, "Q200", "", 0, 1, 0},
        {"more than the box balance", box1, "Q201", "Quantity exceed.", 0, 0, 200},
        {"zero", box1, "Q0", "Quantity exceed.", 0, 0, 200},
        {"typed 100: the prefix eats the 1", box1, "100", "Quantity exceed.", 0, 0, 200},
        {"negative", box1, "Q-5", "Quantity exceed.", 0, 0, 200},
        {"fraction", box1, "Q12.5", "Quantity exceed.", 0, 0, 200},
        {"not a number", box1, "QABC", "", 0, 0, 200},
        {"lot of another outer box", Qa2Fixture::innerBoxId("LOT0000002", 3), "", "Invalid arrangement of inner box!\r\nError log created.", 1, 0, 200},
        {"box of no order", "3SLOT0000001ZZ", "", "Invalid arrangement of inner box!\r\nError log created.", 1, 0, 200},
    };
    for (const Case& c : cases) {
        Qa2Fixture f;
        f.ship(Qa2Fixture::label(S, 1, 2));
        f.box(c.boxId);
        if (!c.qtyLabel.isEmpty())
            f.qty(c.qtyLabel);
        EXPECT_EQ(f.t.messages().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.why;
        EXPECT_EQ(f.errorLogRows(), c.errorRows) << c.why;
        EXPECT_EQ(f.session->rows.size(), c.rowsAfter) << c.why;
        EXPECT_EQ(f.session->balBoxQty, c.balBox) << c.why;
    }
}

TEST(Qa2Session, DuplicateBoxIdIsLoggedOnceAndEmptiesTheEntryFields)
{
    Qa2Fixture f;
    const QString box1 = Qa2Fixture::innerBoxId("LOT0000001", 1);
    f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    f.inner(box1, 100);
    EXPECT_EQ(f.box(box1), Focus::BoxField);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Duplicated Box ID Scanned!\r\nError log created."});
    EXPECT_EQ(f.errorLogRows(), 1);
    EXPECT_EQ(f.lastError(), "Duplicated Box ID Scanned.");
    EXPECT_TRUE(f.session->fields.box.isEmpty());
    EXPECT_EQ(f.session->rows.size(), 1);
}

TEST(Qa2Session, InnerBoxLabelInTheShipFieldIsAnOverpack)
{
    Qa2Fixture f;
    f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    f.inner(Qa2Fixture::innerBoxId("LOT0000001", 1), 100);
    f.inner(Qa2Fixture::innerBoxId("LOT0000001", 2), 100);
    EXPECT_EQ(f.ship(Qa2Fixture::innerBoxId("LOT0000002", 3)), Focus::Stay);
    EXPECT_EQ(f.t.messages().last(), "Over pack!!! Please check the Box ID being scanned.\r\nError log created.");
    EXPECT_EQ(f.lastError(), "Outer Box Quantity Overpack");
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_FALSE(f.session->balOrdQty.has_value());
    // The journal keeps the scans: box 2's label brings them back.
    EXPECT_EQ(f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 2, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->rows.size(), 2);
    EXPECT_EQ(f.session->balOrdQty, 150);
}

TEST(Qa2Session, SaveWithAMismatchLogsAndLetsTheOperatorRescanFromTheStart)
{
    Qa2Fixture f;
    f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    f.inner(Qa2Fixture::innerBoxId("LOT0000001", 1), 100);
    EXPECT_EQ(f.session->save(), ScanSession::SaveStep::Mismatch);
    const QString m = "Quantity not match! Please rescan again the whole Ship ID.\r\nError log created.";
    EXPECT_EQ(f.t.messages().texts(), QStringList{m});
    EXPECT_EQ(f.t.messages().shown[0].icon, widgets::Icon::None);
    EXPECT_EQ(f.lastError(), m);
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_FALSE(f.session->totalOrdQty.has_value());
    EXPECT_EQ(f.journal(), "<none>");
    // Box 1 again starts an empty shipment.
    EXPECT_EQ(f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2)), Focus::MoveOn);
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_EQ(f.session->balOrdQty, 350);
    EXPECT_EQ(f.t.db().scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS").toInt(), 0);
}

TEST(Qa2Session, JournalBringsTheScansBackAfterARestart)
{
    Qa2Fixture f;
    const QString S = Qa2Fixture::kShip;
    f.ship(Qa2Fixture::label(S, 1, 2));
    f.inner(Qa2Fixture::innerBoxId("LOT0000001", 1), 100);
    f.inner(Qa2Fixture::innerBoxId("LOT0000001", 2), 100);
    f.ship(Qa2Fixture::label(S, 2, 2));
    f.inner(Qa2Fixture::innerBoxId("LOT0000002", 3), 100);
    const QList<ScanRow> before = f.session->rows;

    f.newSession(); // the window was closed
    // The label of the box in progress resumes it with every scan.
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 2, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->rows, before);
    EXPECT_EQ(f.session->balOrdQty, 50);
    EXPECT_EQ(f.session->balBoxQty, 50);
    f.inner(Qa2Fixture::innerBoxId("LOT0000002", 4), 50);
    EXPECT_EQ(f.session->balOrdQty, 0);
    EXPECT_TRUE(f.session->saveEnabled);

    // A complete box's label after a restart shows the scans but is out of sequence.
    f.newSession();
    f.t.messages().clear();
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 1, 2)), Focus::Stay);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Please scan your outer box in sequence."});
    EXPECT_EQ(f.session->rows.size(), 4);
}

TEST(Qa2Session, ALabelOfAnotherShipNeverAddsToThisShipsRows)
{
    Qa2Fixture f;
    const QString other = "SR26120000000002";
    f.addShipRequest(other, {{1, "LOT0000003", {40}}});
    f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    f.inner(Qa2Fixture::innerBoxId("LOT0000001", 1), 100);

    // Outer box 2 of another ship: refused, the first ship's scans stay in its journal.
    EXPECT_EQ(f.ship(Qa2Fixture::label(other, 2, 2)), Focus::Stay);
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_EQ(f.ship(Qa2Fixture::label(other, 1, 1)), Focus::MoveOn);
    EXPECT_EQ(f.session->balOrdQty, 40);
    f.inner(Qa2Fixture::innerBoxId("LOT0000003", 1), 40);
    for (const ScanRow& r : f.session->rows)
        EXPECT_EQ(r.value(0), other);
    ASSERT_EQ(f.session->save(), ScanSession::SaveStep::Approve);
    f.session->Save();
    EXPECT_EQ(f.t.db().scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?", {Qa2Fixture::kShip}).toInt(), 0);

    // And the first ship resumes where it was.
    EXPECT_EQ(f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->rows.size(), 1);
    EXPECT_EQ(f.session->balBoxQty, 100);
}

TEST(Qa2Session, AFailedSaveLeavesNothingWrittenAndKeepsTheScans)
{
    Qa2Fixture f;
    const QString S = Qa2Fixture::kShip;
    f.ship(Qa2Fixture::label(S, 1, 2));
    f.inner(Qa2Fixture::innerBoxId("LOT0000001", 1), 100);
    f.inner(Qa2Fixture::innerBoxId("LOT0000001", 2), 100);
    f.ship(Qa2Fixture::label(S, 2, 2));
    f.inner(Qa2Fixture::innerBoxId("LOT0000002", 3), 100);
    f.inner(Qa2Fixture::innerBoxId("LOT0000002", 4), 50);
    // The third row's insert fails.
    f.t.db().exec("CREATE TEMP TRIGGER fail_third BEFORE INSERT ON main.tQA2_QA2_DETAILS "
                  "WHEN NEW.BOX_ID = '3SLOT0000002N3' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    ASSERT_EQ(f.session->save(), ScanSession::SaveStep::Approve);
    EXPECT_THROW(f.session->Save(), DbError);
    f.t.db().rollbackAll();
    EXPECT_EQ(f.t.db().scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS").toInt(), 0);
    EXPECT_EQ(f.t.db().scalar("SELECT COUNT(*) FROM tQA2_SUMMARY").toInt(), 0);
    EXPECT_EQ(f.session->rows.size(), 4);
    EXPECT_EQ(f.session->fields.ship, S);
    EXPECT_TRUE(f.printed.isEmpty());

    // Once the fault is gone the same scans save.
    f.t.db().exec("DROP TRIGGER fail_third");
    f.session->Save();
    EXPECT_EQ(f.t.db().scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS").toInt(), 4);
}

TEST(Qa2Session, SummaryTotalsPass32767)
{
    Qa2Fixture f;
    QList<ScanRow> rows;
    for (int i = 0; i < 3; ++i)
        rows.append({"BIG", "1", "3SBIGLOT0001N" + QString::number(i), "BIGLOT0001", "20000"});
    f.store.Save("BIG", rows, "INV1", "qa2");
    const auto s = f.t.db().query("SELECT TOTAL_INNER_BOX, TOTAL_LOT_QTY, TOTAL_OUTER_BOX_QTY FROM tQA2_SUMMARY");
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s.integer(0, "TOTAL_INNER_BOX"), 3);
    EXPECT_EQ(s.integer(0, "TOTAL_LOT_QTY"), 60000);
    EXPECT_EQ(s.integer(0, "TOTAL_OUTER_BOX_QTY"), 60000);
    // A row of another key never goes in under this one.
    rows.append({"OTHER", "1", "3SX", "X", "1"});
    EXPECT_THROW(f.store.Save("BIG", rows, "INV1", "qa2"), VeskError);
    f.t.db().rollbackAll();
    EXPECT_EQ(f.t.db().scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS").toInt(), 3);
}
