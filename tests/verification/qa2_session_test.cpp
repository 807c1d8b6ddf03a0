#include "qa2_fixture.h"

#include "frame/startup.h"
#include "platform/errors.h"
#include "platform/numeric.h"
#include "reports/shipment_dialogs.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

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

    ASSERT_EQ(s.requestSave(), ScanSession::SaveStep::Approve);
    s.Save();
    EXPECT_EQ(f.t.messages().last(), "Do you want to print the QA2?");
    ASSERT_EQ(f.printed.size(), 1); // answered Yes
    // The report's one statement, the boxes in the order they were saved.
    EXPECT_EQ(f.printed[0].first, reports::qa2ReportQuery(f.t.db().dialect(), S).sql);
    EXPECT_TRUE(f.printed[0].first.endsWith("ORDER BY A.SHIP_NO, B.OUTER_BOX, B.ID ")) << f.printed[0].first.toStdString();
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

// A quantity label is its inner box's own quantity in the order, within
// what the outer box and the order have left.
TEST(Qa2Session, InnerBoxAndQuantityChecks)
{
    const QString S = Qa2Fixture::kShip;
    const QString box1 = Qa2Fixture::innerBoxId("LOT0000001", 1);
    const QString notItsOwn = "Quantity not match for inner box " + box1 + ": the label says %1 pieces, the order 100.\n"
                              "Error log created.";
    const QStringList notItsOwnLogged{S + "|1|Quantity label not matching its inner box."};
    struct Case {
        const char* why;
        QString boxId;
        QString qtyLabel;
        QString message;
        QStringList errors;
        int rowsAfter;
        qint64 balBox;
        QString sql = {}; // the order or the shipment as it stands before the scan
    } cases[] = {
        {"accepted", box1, "Q100", "", {}, 1, 100},
        {"fewer pieces than the inner box's own", box1, "Q50", notItsOwn.arg(50), notItsOwnLogged, 0, 200},
        {"more pieces than the inner box's own, within the box balance", box1, "Q200", notItsOwn.arg(200), notItsOwnLogged, 0, 200},
        {"more than the box balance", box1, "Q201", notItsOwn.arg(201), notItsOwnLogged, 0, 200},
        {"its own pieces, more than the box balance", box1, "Q100", "Quantity exceed.", {}, 0, 60,
         "UPDATE tQA2_PACKING_ADVICE_DETAILS SET QTY = CASE OUTER_BOX WHEN 1 THEN 60 ELSE 290 END"},
        {"its own pieces, more than the order has left", box1, "Q100", "Quantity exceed.", {}, 0, 200,
         "INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY) VALUES ('" + S + "', 9, 'SAVED', 'L', 300)"},
        {"its own pieces, all the order has left", box1, "Q100", "", {}, 1, 100,
         "INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY) VALUES ('" + S + "', 9, 'SAVED', 'L', 250)"},
        {"zero", box1, "Q0", "Quantity exceed.", {}, 0, 200},
        {"typed 100: the prefix eats the 1", box1, "100", "Quantity exceed.", {}, 0, 200},
        {"negative", box1, "Q-5", "Quantity exceed.", {}, 0, 200},
        {"fraction", box1, "Q12.5", "Quantity exceed.", {}, 0, 200},
        {"not a number", box1, "QABC", "", {}, 0, 200},
        {"no-break space after the number", box1, QString::fromUtf8("Q100\u00a0"), "", {}, 1, 100},
        {"lot of another outer box", Qa2Fixture::innerBoxId("LOT0000002", 3), "", "Invalid arrangement of inner box!\nError log created.",
         {S + "|1|Invalid arrangement of inner box."}, 0, 200},
        {"box of no order", "3SLOT0000001ZZ", "", "Invalid arrangement of inner box!\nError log created.",
         {S + "|1|Invalid arrangement of inner box."}, 0, 200},
    };
    for (const Case& c : cases) {
        Qa2Fixture f;
        if (!c.sql.isEmpty())
            f.t.db().exec(c.sql);
        f.ship(Qa2Fixture::label(S, 1, 2));
        f.box(c.boxId);
        if (!c.qtyLabel.isEmpty())
            f.qty(c.qtyLabel);
        EXPECT_EQ(f.t.messages().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.why;
        EXPECT_EQ(f.errorLog(), c.errors) << c.why;
        EXPECT_EQ(f.session->rows.size(), c.rowsAfter) << c.why;
        EXPECT_EQ(f.session->balBoxQty, c.balBox) << c.why;
        // Refused: the entry fields emptied, the next box label due.
        if (c.rowsAfter == 0 && !c.qtyLabel.isEmpty() && !c.message.isEmpty()) {
            EXPECT_EQ(f.session->fields.box, "") << c.why;
            EXPECT_EQ(f.session->fields.qty, "") << c.why;
        }
    }
}

TEST(Qa2Session, DuplicateBoxIdIsLoggedOnceAndEmptiesTheEntryFields)
{
    Qa2Fixture f;
    const QString box1 = Qa2Fixture::innerBoxId("LOT0000001", 1);
    f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    f.inner(box1, 100);
    EXPECT_EQ(f.box(box1), Focus::BoxField);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Duplicated Box ID Scanned!\nError log created."});
    EXPECT_EQ(f.errorLog(), QStringList{Qa2Fixture::kShip + "|1|Duplicated Box ID Scanned."});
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
    EXPECT_EQ(f.t.messages().last(), "Over pack!!! Please check the Box ID being scanned.\nError log created.");
    EXPECT_EQ(f.errorLog(), QStringList{Qa2Fixture::kShip + "|1|Outer Box Quantity Overpack"});
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_FALSE(f.session->balOrdQty.has_value());
    // The journal keeps the scans: box 2's label brings them back.
    EXPECT_EQ(f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 2, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->rows.size(), 2);
    EXPECT_EQ(f.session->balOrdQty, 150);
}

// The key that the ship field holds after its look-up passed passes its own
// check again and changes nothing; once the outer box is given up (a refused
// label, a mismatch, a save) the key is no label and is refused.
TEST(Qa2Session, TheKeyOfTheOpenOuterBoxPassesItsOwnCheckUntilTheBoxIsGivenUp)
{
    const QString S = Qa2Fixture::kShip;
    struct Case {
        const char* how;
        std::function<void(Qa2Fixture&)> giveUp;
    } cases[] = {
        {"a label out of sequence", [S](Qa2Fixture& f) { f.ship(Qa2Fixture::label(S, 3, 2)); }},
        {"a label that is no ship id", [](Qa2Fixture& f) { f.ship("XX"); }},
        {"a mismatch", [](Qa2Fixture& f) { f.session->requestSave(); }},
        {"the window emptied after a save", [](Qa2Fixture& f) { f.session->resetAfterSave(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Qa2Fixture f;
        auto& s = *f.session;
        ASSERT_EQ(f.ship(Qa2Fixture::label(S, 1, 2)), Focus::MoveOn);
        f.inner(Qa2Fixture::innerBoxId("LOT0000001", 1), 100);
        const auto header = s.header;
        ASSERT_FALSE(header.isEmpty());
        EXPECT_EQ(f.ship(S), Focus::MoveOn);
        EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
        EXPECT_EQ(s.fields.ship, S);
        EXPECT_EQ(s.header, header);
        EXPECT_EQ(s.lblBox, "1OF2");
        EXPECT_EQ(s.balBoxQty, 100);
        EXPECT_EQ(s.rows.size(), 1);

        c.giveUp(f);
        f.t.messages().clear();
        EXPECT_EQ(f.ship(S), Focus::Stay);
        EXPECT_EQ(f.t.messages().texts(), QStringList{"Invalid Ship ID."});
    }
}

// A SAVE refused for a quantity mismatch empties the window and keeps the
// journal: box 1's label brings every scan back.
TEST(Qa2Session, SaveWithAMismatchLogsAndBoxOnesLabelBringsTheScansBack)
{
    Qa2Fixture f;
    f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    f.inner(Qa2Fixture::innerBoxId("LOT0000001", 1), 100);
    const QString journal = f.journal();
    EXPECT_EQ(f.session->requestSave(), ScanSession::SaveStep::Mismatch);
    const QString m = "Quantity not match! Please rescan again the whole Ship ID.\r\nError log created.";
    EXPECT_EQ(f.t.messages().texts(), QStringList{widgets::messageAsShown(m)});
    EXPECT_EQ(f.t.messages().shown[0].icon, widgets::Icon::None);
    EXPECT_EQ(f.errorLog(), QStringList{Qa2Fixture::kShip + "|1|" + m});
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_FALSE(f.session->totalOrdQty.has_value());
    EXPECT_EQ(f.journal(), journal);
    f.t.messages().clear();
    EXPECT_EQ(f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2)), Focus::MoveOn);
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.session->rows.size(), 1);
    EXPECT_EQ(f.session->balOrdQty, 250);
    EXPECT_EQ(f.session->balBoxQty, 100);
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

    // Box 1's label after a restart brings the whole shipment back, complete.
    f.newSession();
    f.t.messages().clear();
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 1, 2)), Focus::MoveOn);
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.session->rows.size(), 4);
    EXPECT_EQ(f.session->balOrdQty, 0);
    EXPECT_TRUE(f.session->saveEnabled);
}

// On a grid without scans of the shipment a label that neither opens a
// shipment nor names a box the journal can go on with is refused and shows
// nothing of the journal; box 1's label then takes every scan up.
TEST(Qa2Session, ALabelThatCannotTakeTheJournalUpShowsNothingOfIt)
{
    Qa2Fixture f;
    const QString S = "SR26120000000005";
    f.addShipRequest(S, {{1, "LOT0000005", {100}}, {2, "LOT0000006", {100}}, {3, "LOT0000007", {100, 100}}});
    for (int n = 1; n <= 3; ++n) {
        f.ship(Qa2Fixture::label(S, n, 3));
        f.inner(Qa2Fixture::innerBoxId(QStringLiteral("LOT000000%1").arg(n + 4), n), 100);
    }
    f.newSession(); // box 3 left open
    f.t.messages().clear();
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 2, 3)), Focus::Stay);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Please scan your outer box in sequence."});
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_FALSE(f.session->balOrdQty.has_value());
    EXPECT_FALSE(f.session->saveEnabled);
    f.t.messages().clear();
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 1, 3)), Focus::ShipField);
    EXPECT_EQ(f.session->rows.size(), 3);
    EXPECT_EQ(f.session->balOrdQty, 100);
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 3, 3)), Focus::MoveOn);
    EXPECT_EQ(f.session->balBoxQty, 100);
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
}

// A journal whose box 1 of 3 is full: box 2's label (the next box) takes it
// up, box 3's does not, so no box is passed over.
TEST(Qa2Session, ALabelPastTheBoxAfterTheJournalsLastIsRefused)
{
    Qa2Fixture f;
    const QString S = "SR26120000000005";
    f.addShipRequest(S, {{1, "LOT0000005", {100}}, {2, "LOT0000006", {100}}, {3, "LOT0000007", {100}}});
    f.ship(Qa2Fixture::label(S, 1, 3));
    f.inner(Qa2Fixture::innerBoxId("LOT0000005", 1), 100);
    f.newSession();
    f.t.messages().clear();
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 3, 3)), Focus::Stay);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Please scan your outer box in sequence."});
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_FALSE(f.session->balOrdQty.has_value());
    f.t.messages().clear();
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 2, 3)), Focus::MoveOn);
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.session->rows.size(), 1);
    EXPECT_EQ(f.session->balOrdQty, 200);
    EXPECT_EQ(f.session->balBoxQty, 100);
}

// Scans that no longer fit the order are told when a label takes their
// journal up: at most five lines, then how many more. The journal is set
// aside; a label that took it up as the box it ends on is then out of
// sequence, and box 1's label opens the shipment anew.
TEST(Qa2Session, AJournalThatNoLongerFitsIsSetAsideAndBoxOneOpensTheShipmentAgain)
{
    Qa2Fixture f;
    const QString S = "SR26120000000005";
    f.addShipRequest(S, {{1, "LOT0000005", {10, 10, 10, 10}}, {2, "LOT0000006", {10, 10, 10, 10}}});
    f.ship(Qa2Fixture::label(S, 1, 2));
    for (int i = 1; i <= 4; ++i)
        f.inner(Qa2Fixture::innerBoxId("LOT0000005", i), 10);
    f.ship(Qa2Fixture::label(S, 2, 2));
    for (int i = 5; i <= 7; ++i)
        f.inner(Qa2Fixture::innerBoxId("LOT0000006", i), 10);
    QFile journal(f.session->journalPath(S));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray scans = journal.readAll();
    journal.close();
    // Six inner boxes out of the order: 20 pieces are left of it.
    f.t.db().exec("DELETE FROM " + f.t.db().dialect().mesView() + " WHERE SHIP_REQ_ID = ? AND BOX_ID NOT IN (?, ?)",
                  {S, Qa2Fixture::innerBoxId("LOT0000005", 1), Qa2Fixture::innerBoxId("LOT0000006", 8)});
    f.newSession();
    f.t.messages().clear();
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 2, 2)), Focus::Stay);
    const QDir temp = QFileInfo(journal).dir();
    const QStringList aside = temp.entryList({S + " order changed *.bin"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(f.t.messages().texts(),
              QStringList{"The order of " + S + " changed since its unsaved scans were made; they no longer fit it:\n"
                          "- inner box 3SLOT0000005N2 of outer box 1 is no longer in the order\n"
                          "- inner box 3SLOT0000005N3 of outer box 1 is no longer in the order\n"
                          "- inner box 3SLOT0000005N4 of outer box 1 is no longer in the order\n"
                          "- inner box 3SLOT0000006N5 of outer box 2 is no longer in the order\n"
                          "- inner box 3SLOT0000006N6 of outer box 2 is no longer in the order\n"
                          "- and 2 more\n"
                          "They are kept for support in temp/" + aside[0] + ".\n"
                          "Scan the label of box 1 to start the shipment again."});
    EXPECT_EQ(f.t.messages().shown[0].icon, widgets::Icon::Information);
    EXPECT_TRUE(f.session->fields.ship.isEmpty());
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_FALSE(f.session->balOrdQty.has_value());
    EXPECT_FALSE(journal.exists());
    QFile kept(temp.filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), scans);

    f.t.messages().clear();
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 1, 2)), Focus::MoveOn);
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_EQ(f.session->balOrdQty, 20);
    f.inner(Qa2Fixture::innerBoxId("LOT0000005", 1), 10);
    EXPECT_EQ(journal.size(), kept.size() / 7);
}

// Two journals of one key that differ only in letter case, as an earlier
// version could leave them: which one holds the scans is not guessed. The
// look-up does not finish and neither file is read or written; once one of
// them is moved away, the other's scans come back under the label.
TEST(Qa2Session, TwoJournalsOfOneKeyInDifferentCasesAreNeitherReadNorWritten)
{
    Qa2Fixture f;
    const QString S = Qa2Fixture::kShip;
    QDir temp(f.t.ctx().home);
    ASSERT_TRUE(temp.mkpath("temp") && temp.cd("temp"));
    const QString upper = temp.filePath(S + ".bin");
    const QString lower = temp.filePath(S.toLower() + ".bin");
    SaveScanFile(upper, {{S, "1", Qa2Fixture::innerBoxId("LOT0000001", 1), "LOT0000001", "100"}});
    SaveScanFile(lower, {{S.toLower(), "1", Qa2Fixture::innerBoxId("LOT0000001", 2), "LOT0000001", "100"}});
    auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    };
    const QByteArray upperBefore = bytes(upper);
    const QByteArray lowerBefore = bytes(lower);

    EXPECT_THROW(f.ship(Qa2Fixture::label(S, 1, 2)), FileError);
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_FALSE(f.session->balBoxQty.has_value());
    EXPECT_EQ(bytes(upper), upperBefore);
    EXPECT_EQ(bytes(lower), lowerBefore);

    ASSERT_TRUE(QFile::rename(lower, QDir(f.t.folder()).filePath("kept aside.bin")));
    EXPECT_EQ(f.ship(Qa2Fixture::label(S.toLower(), 1, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->rows.size(), 1);
    EXPECT_EQ(f.session->balBoxQty, 100);
}

// A ship id shorter than its place on the label leaves blanks at the end of
// the key; the database compares keys without them, and so does the journal:
// the scans kept under the key without them come back, and go on there.
TEST(Qa2Session, AKeyWithTrailingBlanksKeepsItsScansUnderTheKeyWithout)
{
    Qa2Fixture f;
    const QString S = "SR2612000000009";
    f.addShipRequest(S, {{1, "LOT0000009", {40, 40}}});
    const QDir temp = QFileInfo(f.session->journalPath(S)).dir();
    SaveScanFile(temp.filePath(S + ".bin"), {{S, "1", Qa2Fixture::innerBoxId("LOT0000009", 1), "LOT0000009", "40"}});

    EXPECT_EQ(f.ship("1SR" + S + " /1OF1Z"), Focus::MoveOn);
    EXPECT_EQ(f.session->rows.size(), 1);
    EXPECT_EQ(f.session->balBoxQty, 40);
    f.inner(Qa2Fixture::innerBoxId("LOT0000009", 2), 40);
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.session->balOrdQty, 0);
    EXPECT_EQ(temp.entryList(QDir::Files), QStringList{S + ".bin"});
    QList<ScanRow> kept;
    EXPECT_TRUE(LoadScanFile(temp.filePath(S + ".bin"), kept));
    EXPECT_EQ(kept.size(), 2);
}

// A key, box id or lot is one in every letter case, as the database compares
// them: the inner box scanned again in small letters is a duplicate, and a
// shipment resumed under its label in small letters saves whole, its rows
// under one key.
TEST(Qa2Session, KeysBoxIdsAndLotsAreOneInEveryLetterCase)
{
    Qa2Fixture f;
    const QString S = Qa2Fixture::kShip;
    const QString box1 = Qa2Fixture::innerBoxId("LOT0000001", 1);
    f.ship(Qa2Fixture::label(S, 1, 2));
    f.inner(box1, 100);
    EXPECT_EQ(f.box(box1.toLower()), Focus::BoxField);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Duplicated Box ID Scanned!\nError log created."});
    f.t.messages().clear();

    f.newSession(); // the window was closed
    EXPECT_EQ(f.ship(Qa2Fixture::label(S.toLower(), 1, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->rows.size(), 1);
    f.inner(Qa2Fixture::innerBoxId("lot0000001", 2), 100);
    f.ship(Qa2Fixture::label(S.toLower(), 2, 2));
    f.inner(Qa2Fixture::innerBoxId("LOT0000002", 3), 100);
    f.inner(Qa2Fixture::innerBoxId("lot0000002", 4), 50);
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.session->balOrdQty, 0);

    ASSERT_EQ(f.session->requestSave(), ScanSession::SaveStep::Approve);
    f.session->Save();
    const auto saved = f.t.db().query("SELECT COUNT(*) AS N FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?", {S});
    EXPECT_EQ(saved.integer(0, "N"), 4);
    const auto summary = f.t.db().query("SELECT OUTER_BOX, TOTAL_LOT_QTY FROM tQA2_SUMMARY ORDER BY OUTER_BOX, INNER_BOX_QTY");
    ASSERT_EQ(summary.size(), 3);
    EXPECT_EQ(summary.integer(0, "TOTAL_LOT_QTY"), 200);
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
    ASSERT_EQ(f.session->requestSave(), ScanSession::SaveStep::Approve);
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
    f.scanWholeShipment();
    // The third row's insert fails.
    f.t.db().exec("CREATE TEMP TRIGGER fail_third BEFORE INSERT ON main.tQA2_QA2_DETAILS "
                  "WHEN NEW.BOX_ID = '3SLOT0000002N3' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    ASSERT_EQ(f.session->requestSave(), ScanSession::SaveStep::Approve);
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

TEST(Qa2Session, AnOuterBoxNumberAboveTheBoxCountIsOutOfSequence)
{
    const QString S = Qa2Fixture::kShip;
    struct Case {
        const char* why;
        int scannedBoxes; // boxes scanned complete before the label
        QString label;
        Focus focus;
    } cases[] = {
        {"1 of 0", 0, Qa2Fixture::label(S, 1, 0), Focus::Stay},
        {"2 of 1 after box 1", 1, Qa2Fixture::label(S, 2, 1), Focus::Stay},
        {"3 of 2 after boxes 1 and 2", 2, Qa2Fixture::label(S, 3, 2), Focus::Stay},
        {"2 of 2 after box 1", 1, Qa2Fixture::label(S, 2, 2), Focus::MoveOn},
        {"1 of 1", 0, Qa2Fixture::label(S, 1, 1), Focus::MoveOn},
    };
    for (const Case& c : cases) {
        Qa2Fixture f;
        if (c.scannedBoxes >= 1) {
            f.ship(Qa2Fixture::label(S, 1, 2));
            f.inner(Qa2Fixture::innerBoxId("LOT0000001", 1), 100);
            f.inner(Qa2Fixture::innerBoxId("LOT0000001", 2), 100);
        }
        if (c.scannedBoxes >= 2) {
            f.ship(Qa2Fixture::label(S, 2, 2));
            f.inner(Qa2Fixture::innerBoxId("LOT0000002", 3), 100);
            f.inner(Qa2Fixture::innerBoxId("LOT0000002", 4), 50);
        }
        f.t.messages().clear();
        EXPECT_EQ(f.ship(c.label), c.focus) << c.why;
        EXPECT_EQ(f.t.messages().texts(),
                  c.focus == Focus::Stay ? QStringList{"Please scan your outer box in sequence."} : QStringList{})
            << c.why;
    }
}

namespace {

int count(db::Database& db, const char* sql)
{
    return db.scalar(QString::fromLatin1(sql)).toInt();
}

} // namespace

TEST(Qa2Session, ASavedShipmentIsNeverSavedAgainFromItsJournal)
{
    Qa2Fixture f;
    const QString S = Qa2Fixture::kShip;
    f.scanWholeShipment();
    ASSERT_EQ(f.session->requestSave(), ScanSession::SaveStep::Approve);
    ASSERT_TRUE(f.session->Save());
    ASSERT_EQ(count(f.t.db(), "SELECT COUNT(*) FROM tQA2_QA2_DETAILS"), 4);
    const QString journal = f.journal();

    // The next box number of the saved boxes, past the count: refused.
    f.t.messages().clear();
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 3, 2)), Focus::Stay);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Please scan your outer box in sequence."});

    // A label that passes every other check takes the journal up: its scans
    // and the saved ones hold more pieces than the order, so it is set aside
    // and nothing of it comes back.
    f.t.messages().clear();
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 3, 3)), Focus::Stay);
    const QStringList told = f.t.messages().texts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("The unsaved scans of " + S + " hold more pieces than its order:\n"
                                   "- 350 pieces scanned and 350 saved, 350 in the order\n"))
        << told[0].toStdString();
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_EQ(f.journal(), "<none>");
    EXPECT_EQ(count(f.t.db(), "SELECT COUNT(*) FROM tQA2_QA2_DETAILS"), 4);
    EXPECT_EQ(count(f.t.db(), "SELECT SUM(TOTAL_INNER_BOX) FROM tQA2_SUMMARY"), 4);
    EXPECT_EQ(f.printed.size(), 1); // the first save's report only
    // The set-aside file holds the journal as it was.
    const QDir temp(QFileInfo(f.session->journalPath(S)).path());
    const QStringList aside = temp.entryList({S + " *"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(temp.filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(kept.readAll()), journal);
}

TEST(Qa2Session, OfTwoWorkstationsThatScannedOneShipmentOnlyTheFirstSaves)
{
    Qa2Fixture f;
    test::OtherWorkstation other(f.t, "qa2b");
    ScanStore otherStore(other.db());
    Qa2Policy otherPolicy(otherStore);
    Qa2Fixture second; // only for its scan steps, driven on the other connection
    second.session = std::make_unique<ScanSession>(other.ctx(), otherPolicy);
    second.session->printReport = [](const QString&, const db::Params&) {};

    // Both scan the whole shipment before either saves.
    f.scanWholeShipment();
    second.scanWholeShipment();
    ASSERT_EQ(f.session->requestSave(), ScanSession::SaveStep::Approve);
    ASSERT_EQ(second.session->requestSave(), ScanSession::SaveStep::Approve);

    EXPECT_TRUE(f.session->Save());
    EXPECT_FALSE(second.session->Save());
    EXPECT_EQ(other.messages().texts(), QStringList{"This Ship No and Outer Box already scan."});
    EXPECT_EQ(count(f.t.db(), "SELECT COUNT(*) FROM tQA2_QA2_DETAILS"), 4);
    EXPECT_EQ(count(f.t.db(), "SELECT COUNT(*) FROM tQA2_QA2_DETAILS WHERE SCAN_BY = 'qa2b'"), 0);
    EXPECT_EQ(count(f.t.db(), "SELECT SUM(TOTAL_INNER_BOX) FROM tQA2_SUMMARY"), 4);
    EXPECT_EQ(second.session->rows.size(), 4);
}

TEST(Qa2Session, SavesOfOneShipmentOnSeveralConnectionsAtOnceLandOnce)
{
    Qa2Fixture f;
    const QString S = Qa2Fixture::kShip;
    const QList<ScanRow> rows = {{S, "1", "3SLOT0000001N1", "LOT0000001", "100"},
                                 {S, "1", "3SLOT0000001N2", "LOT0000001", "100"},
                                 {S, "2", "3SLOT0000002N3", "LOT0000002", "100"},
                                 {S, "2", "3SLOT0000002N4", "LOT0000002", "50"}};
    constexpr int kWorkstations = 4;
    std::latch start(kWorkstations);
    std::atomic<int> saved = 0;
    std::atomic<int> refused = 0;
    std::atomic<int> failed = 0;
    std::vector<std::thread> workstations;
    for (int i = 0; i < kWorkstations; ++i) {
        workstations.emplace_back([&, i] {
            // Each thread is a workstation with its own connection.
            auto db = createDatabase(f.t.settings(), f.t.folder());
            ScanStore store(*db);
            start.arrive_and_wait();
            try {
                if (store.Save(S, rows, "INV1", QStringLiteral("qa2-%1").arg(i)) == ScanStore::SaveResult::Saved)
                    ++saved;
                else
                    ++refused;
            } catch (const VeskError&) {
                ++failed;
            }
            db->close();
        });
    }
    for (std::thread& w : workstations)
        w.join();
    EXPECT_EQ(saved.load(), 1);
    EXPECT_EQ(refused.load(), kWorkstations - 1);
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(count(f.t.db(), "SELECT COUNT(*) FROM tQA2_QA2_DETAILS"), 4);
    EXPECT_EQ(count(f.t.db(), "SELECT COUNT(DISTINCT SCAN_BY) FROM tQA2_QA2_DETAILS"), 1);
    EXPECT_EQ(count(f.t.db(), "SELECT SUM(TOTAL_INNER_BOX) FROM tQA2_SUMMARY"), 4);
}

TEST(Qa2Session, AJournalThatCannotBeWrittenTakesNoScanAndKeepsTheEarlierOnes)
{
    Qa2Fixture f;
    const QString S = Qa2Fixture::kShip;
    const QString box1 = Qa2Fixture::innerBoxId("LOT0000001", 1);
    const QString box2 = Qa2Fixture::innerBoxId("LOT0000001", 2);
    f.ship(Qa2Fixture::label(S, 1, 2));

    // The first scan creates the journal: no room, no file.
    f.box(box1);
    {
        test::FileSizeLimit full(10);
        EXPECT_THROW(f.qty("Q100"), FileError);
    }
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_EQ(f.journal(), "<none>");
    EXPECT_EQ(QDir(QFileInfo(f.session->journalPath(S)).path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_EQ(f.session->fields.box, box1); // the quantity label is read again
    EXPECT_TRUE(f.session->fields.qty.isEmpty());
    EXPECT_EQ(f.session->balBoxQty, 200);
    EXPECT_EQ(f.qty("Q100"), Focus::BoxField);
    const QString oneScan = f.journal();
    ASSERT_EQ(oneScan, S + ",1," + box1 + ",LOT0000001,100\r\n");

    // A later scan is one more record: the disk fills halfway through it.
    f.box(box2);
    {
        test::FileSizeLimit full(oneScan.size() + 20);
        EXPECT_THROW(f.qty("Q100"), FileError);
    }
    EXPECT_EQ(f.journal(), oneScan);
    EXPECT_EQ(f.session->rows.size(), 1);
    EXPECT_EQ(f.session->balBoxQty, 100);
    EXPECT_EQ(f.session->balOrdQty, 250);
    EXPECT_EQ(f.qty("Q100"), Focus::ShipField);
    EXPECT_EQ(f.journal(), oneScan + S + ",1," + box2 + ",LOT0000001,100\r\n");

    // And after a restart the journal brings back exactly the scans taken.
    f.newSession();
    EXPECT_EQ(f.ship(Qa2Fixture::label(S, 2, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->rows.size(), 2);
}

// The balances read running totals: after every step they equal the sums
// over the grid, whatever the step did to the grid.
TEST(Qa2Session, RunningTotalsEqualTheSumsOverTheGridAtEveryStep)
{
    Qa2Fixture f;
    const QString S = Qa2Fixture::kShip;
    const QString other = "SR26120000000002";
    f.addShipRequest(other, {{1, "LOT0000003", {40, 60}}});
    struct Step {
        char what; // s(hip label), i(nner box and quantity), d(uplicate box), o(verpack), m(ismatch save), r(estart)
        QString text;
        int qty;
    } steps[] = {
        {'s', Qa2Fixture::label(S, 1, 2), 0},
        {'i', Qa2Fixture::innerBoxId("LOT0000001", 1), 100},
        {'d', Qa2Fixture::innerBoxId("LOT0000001", 1), 0}, // duplicate: refused
        {'i', Qa2Fixture::innerBoxId("LOT0000001", 2), 300}, // too many: refused
        {'i', Qa2Fixture::innerBoxId("LOT0000001", 2), 100},
        {'s', Qa2Fixture::label(S, 2, 2), 0},
        {'i', Qa2Fixture::innerBoxId("LOT0000002", 3), 100},
        {'r', "", 0},
        {'s', Qa2Fixture::label(S, 2, 2), 0}, // reloaded from the journal
        {'o', Qa2Fixture::innerBoxId("LOT0000002", 4), 0},
        {'s', Qa2Fixture::label(S, 2, 2), 0},
        {'s', Qa2Fixture::label(other, 1, 1), 0}, // another shipment's grid
        {'i', Qa2Fixture::innerBoxId("LOT0000003", 1), 40},
        {'m', "", 0},
        {'s', Qa2Fixture::label(S, 2, 2), 0},
        {'i', Qa2Fixture::innerBoxId("LOT0000002", 4), 50},
    };
    for (const Step& st : steps) {
        switch (st.what) {
        case 's': f.ship(st.text); break;
        case 'i': f.inner(st.text, st.qty); break;
        case 'd': f.box(st.text); break;
        case 'o': f.ship(st.text); break;
        case 'm': f.session->requestSave(); break;
        case 'r': f.newSession(); break;
        }
        const ScanSession& s = *f.session;
        qint64 total = 0;
        QHash<int, qint64> byBox;
        QHash<QString, qint64> byBoxId;
        QHash<QPair<QString, int>, qint64> byLot;
        for (const ScanRow& r : s.rows) {
            const qint64 q = toWholeNumber(r[4]).value_or(0);
            const int b = toWholeNumber(r[1]).value_or(0);
            total += q;
            byBox[b] += q;
            byBoxId[r[2]] += q;
            byLot[{r[3], b}] += q;
        }
        const std::string at = std::string(1, st.what) + " " + st.text.toStdString();
        EXPECT_EQ(s.GetTotalQty(), total) << at;
        for (int b = 0; b <= 3; ++b)
            EXPECT_EQ(s.GetTotalQtyByOuterBox(b), byBox.value(b)) << at << " box " << b;
        for (auto it = byBoxId.begin(); it != byBoxId.end(); ++it)
            EXPECT_EQ(s.GetQtyByBoxId(it.key()), it.value()) << at;
        for (auto it = byLot.begin(); it != byLot.end(); ++it)
            EXPECT_EQ(s.GetTotalQtyByLotOuterBox(it.key().second, it.key().first), it.value()) << at;
        EXPECT_EQ(s.GetLastOuterBox(), s.rows.isEmpty() ? 0 : toWholeNumber(s.rows.back()[1]).value_or(0)) << at;
        if (s.totalOrdQty && s.balOrdQty && st.what == 'i') {
            EXPECT_EQ(*s.balOrdQty, *s.totalOrdQty - total) << at;
        }
        if (s.totalBoxQty && s.balBoxQty && st.what == 'i') {
            EXPECT_EQ(*s.balBoxQty, *s.totalBoxQty - byBox.value(s.currentOuterBox())) << at;
        }
    }
    EXPECT_EQ(f.session->balOrdQty, 0);
    EXPECT_EQ(f.session->rows.size(), 4);
}

namespace {

// An edition's QA2 check that will not ship one returned box under this key,
// and writes a column of its own into each saved row, read inside the save.
const QString kReturned = QStringLiteral("3SLOT0000001N9");

struct ReturningQa2Policy : Qa2Policy {
    using Qa2Policy::Qa2Policy;
    std::optional<QString> refuseBoxFirst(const ScanSession& session, const QString& boxId) override
    {
        if (session.fields.ship == Qa2Fixture::kShip && boxId == kReturned)
            return QStringLiteral("This box id already exist in the database!");
        return std::nullopt;
    }
    QList<ExtraColumn> rowExtras(const QString& key, const ScanRow& row) override
    {
        const QVariant before = store_.database().scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?", {key});
        return {{"RMA_NO", row.value(2) + "@" + before.toString()}};
    }
};

} // namespace

TEST(Qa2Session, AnEditionsPolicyRefusesABoxFirstAndAddsColumnsToTheSavedRows)
{
    Qa2Fixture f;
    ReturningQa2Policy policy{f.store};
    f.session = std::make_unique<ScanSession>(f.t.ctx(), policy);
    auto& s = *f.session;

    f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 1, 2));
    f.inner(Qa2Fixture::innerBoxId("LOT0000001", 1), 100);
    // Refused ahead of the other tests, with nothing logged; the box stays.
    EXPECT_EQ(f.box(kReturned), Focus::BoxField);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"This box id already exist in the database!"});
    EXPECT_EQ(f.t.messages().shown.back().icon, widgets::Icon::Information);
    EXPECT_EQ(s.fields.box, kReturned);
    EXPECT_EQ(s.fields.lot, "");
    EXPECT_EQ(f.errorLogRows(), 0);
    // The duplicate test still follows for every other box.
    f.t.messages().clear();
    EXPECT_EQ(f.box(Qa2Fixture::innerBoxId("LOT0000001", 1)), Focus::BoxField);
    EXPECT_EQ(f.errorLogRows(), 1);

    f.inner(Qa2Fixture::innerBoxId("LOT0000001", 2), 100);
    f.ship(Qa2Fixture::label(Qa2Fixture::kShip, 2, 2));
    f.inner(Qa2Fixture::innerBoxId("LOT0000002", 3), 100);
    f.inner(Qa2Fixture::innerBoxId("LOT0000002", 4), 50);
    ASSERT_EQ(s.requestSave(), ScanSession::SaveStep::Approve);
    ASSERT_TRUE(s.Save());
    const auto rs = f.t.db().query("SELECT RMA_NO FROM tQA2_QA2_DETAILS ORDER BY ID");
    QStringList extras;
    for (int i = 0; i < rs.size(); ++i)
        extras << rs.text(i, 0);
    // Asked for every row before any row is written.
    EXPECT_EQ(extras, (QStringList{"3SLOT0000001N1@0", "3SLOT0000001N2@0", "3SLOT0000002N3@0", "3SLOT0000002N4@0"}));
}
