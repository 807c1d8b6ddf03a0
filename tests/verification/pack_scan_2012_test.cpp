#include "pack_scan_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::verification;
using test::PackScanFixture;

// Where the 2012 pack scans differ from the reference ones; the tables both
// share run in the reference tests with both rule sets.

namespace {

// The invoice shipment: box 1 = 200 of LOT0000001, box 2 = 100 of
// LOT0000002 and 50 of LOT0000003.
struct NonB2b2012 : PackScanFixture {
    NonB2b2012() : PackScanFixture(Kind::NonB2b, Rules::Rules2012) { addInvoiceShipment(); }
};

const QString I = PackScanFixture::kInvoice;
QString box(const char* lot, int n)
{
    return PackScanFixture::innerBoxId(QString::fromLatin1(lot), n);
}

} // namespace

TEST(NonB2bPackScan2012, OnlyTheNextOuterBoxIsAcceptedWhileScanning)
{
    NonB2b2012 f;
    f.ship(NonB2b2012::label(I, 1, 2));
    f.inner(box("LOT0000001", 1), 120);
    // The box being filled, scanned again: out of sequence; its scans stay.
    EXPECT_EQ(f.ship(NonB2b2012::label(I, 1, 2)), Focus::Stay);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Please scan your outer box in sequence."});
    EXPECT_EQ(f.session->rows.size(), 1);
    f.t.messages().clear();
    // The next one, although box 1 is not full.
    EXPECT_EQ(f.ship(NonB2b2012::label(I, 2, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->balBoxQty, 150);
}

// After the refusal INVOICE# is empty: no inner box is taken until a label
// passes, and box 1 is out of reach in this window. CANCEL and box 1 again
// bring its scans back.
TEST(NonB2bPackScan2012, TheOpenBoxScannedTwiceIsReachedAgainByCancelAndItsLabel)
{
    NonB2b2012 f;
    f.ship(NonB2b2012::label(I, 1, 2));
    f.inner(box("LOT0000001", 1), 120);
    EXPECT_EQ(f.ship(NonB2b2012::label(I, 1, 2)), Focus::Stay);
    EXPECT_TRUE(f.session->fields.ship.isEmpty());
    EXPECT_EQ(f.box(box("LOT0000001", 2)), Focus::ShipField);
    EXPECT_EQ(f.session->rows.size(), 1);
    f.t.messages().clear();

    f.newSession();
    EXPECT_EQ(f.ship(NonB2b2012::label(I, 1, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->balBoxQty, 80);
    f.inner(box("LOT0000001", 2), 80);
    EXPECT_EQ(f.session->rows.size(), 2);
    EXPECT_EQ(f.session->balOrdQty, 150);
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
}

// A grid without scans of the invoice takes box 1 only, whatever the journal
// holds, and reads the journal once box 1 has passed: after a restart, after
// an overpack and after another invoice's label alike. The box left open
// then resumes, once.
TEST(NonB2bPackScan2012, OnAGridWithoutScansOnlyBoxOnePassesAndBringsTheJournalBack)
{
    const QString other = "INV261200043";
    struct Case {
        const char* why;
        std::function<void(NonB2b2012&)> emptyTheGrid;
    } cases[] = {
        {"a restart", [](NonB2b2012& f) { f.newSession(); }},
        {"an overpack",
         [](NonB2b2012& f) {
             EXPECT_EQ(f.ship(box("LOT0000003", 1)), Focus::Stay);
             EXPECT_EQ(f.t.messages().texts(), QStringList{"Over pack!!! Please check the Box ID being scanned.\nError log created."});
         }},
        {"another invoice's label",
         [other](NonB2b2012& f) {
             f.addPickList("INV261200P261200003", other, "SR26120000000079", 100, {{1, "LOT0000001", 100}});
             EXPECT_EQ(f.ship(NonB2b2012::label(other, 1, 1)), Focus::MoveOn);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        NonB2b2012 f;
        f.ship(NonB2b2012::label(I, 1, 2));
        f.inner(box("LOT0000001", 1), 200);
        f.ship(NonB2b2012::label(I, 2, 2));
        f.inner(box("LOT0000002", 3), 100);
        c.emptyTheGrid(f);
        ASSERT_TRUE(f.session->rows.isEmpty());
        f.t.messages().clear();

        // The open box first: out of sequence, and the journal stays unread.
        EXPECT_EQ(f.ship(NonB2b2012::label(I, 2, 2)), Focus::Stay);
        EXPECT_EQ(f.t.messages().texts(), QStringList{"Please scan your outer box in sequence."});
        EXPECT_TRUE(f.session->rows.isEmpty());
        f.t.messages().clear();
        // Box 1 passes; the journal brings both boxes' scans back. Box 1 is
        // full, so the focus stays for the next label.
        ScanSession& t = *f.session;
        EXPECT_EQ(f.ship(NonB2b2012::label(I, 1, 2)), Focus::ShipField);
        EXPECT_TRUE(f.t.messages().shown.isEmpty());
        EXPECT_EQ(t.rows.size(), 2);
        EXPECT_EQ(t.balOrdQty, 50);
        EXPECT_EQ(t.balBoxQty, 0);
        EXPECT_FALSE(t.saveEnabled);
        // Box 2, left open, resumes.
        EXPECT_EQ(f.ship(NonB2b2012::label(I, 2, 2)), Focus::MoveOn);
        EXPECT_EQ(t.balBoxQty, 50);
        f.inner(box("LOT0000003", 1), 50);
        EXPECT_EQ(t.balOrdQty, 0);
        EXPECT_TRUE(t.saveEnabled);
        EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
        ASSERT_EQ(t.requestSave(), ScanSession::SaveStep::Approve);
        EXPECT_TRUE(t.Save());
        EXPECT_EQ(f.detailRows(I), 3);
    }
}

// A label scanned out of turn (box 2 while box 1 is open) is taken, and box 1
// cannot be scanned again in that window. CANCEL and box 1 again: the
// journal brings every scan back and box 1 takes the rest, also when the box
// left open stands behind the last one scanned.
TEST(NonB2bPackScan2012, ALabelOutOfTurnIsMendedByCancelAndBoxOneAgain)
{
    const QString inv = "INV261200046";
    NonB2b2012 f;
    f.addPickList("INV261200P261200006", inv, "SR26120000000080", 300,
                  {{1, "LOT0000001", 100}, {2, "LOT0000002", 100}, {3, "LOT0000003", 100}});
    struct Case {
        const char* why;
        QString invoice;
        int boxes;
        QList<std::pair<int, int>> scans; // outer box, pieces: each a label and one inner box
        int stuckBox;                    // the box left open
        int missing;                     // its pieces still to scan
    } cases[] = {
        {"box 2 of 2 while box 1 is open", I, 2, {{1, 120}, {2, 150}}, 1, 80},
        {"box 3 of 3 while box 2 is open", inv, 3, {{1, 100}, {2, 40}, {3, 100}}, 2, 60},
    };
    int boxNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        f.newSession();
        f.t.messages().clear();
        auto lotOf = [](int outerBox) { return QStringLiteral("LOT000000%1").arg(outerBox); };
        for (const auto& [outerBox, pieces] : c.scans) {
            EXPECT_EQ(f.ship(NonB2b2012::label(c.invoice, outerBox, c.boxes)), Focus::MoveOn);
            f.inner(PackScanFixture::innerBoxId(lotOf(outerBox), ++boxNo), pieces);
        }
        EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
        EXPECT_EQ(f.session->balOrdQty, c.missing);
        EXPECT_FALSE(f.session->saveEnabled);
        // In this window the open box is behind: out of sequence.
        EXPECT_EQ(f.ship(NonB2b2012::label(c.invoice, c.stuckBox, c.boxes)), Focus::Stay);
        EXPECT_EQ(f.t.messages().texts(), QStringList{"Please scan your outer box in sequence."});
        f.t.messages().clear();

        f.newSession(); // CANCEL closes the window; the journal stays
        const Focus first = f.ship(NonB2b2012::label(c.invoice, 1, c.boxes));
        if (c.stuckBox != 1) {
            EXPECT_EQ(first, Focus::ShipField); // box 1 is full
            EXPECT_EQ(f.ship(NonB2b2012::label(c.invoice, c.stuckBox, c.boxes)), Focus::MoveOn);
        } else {
            EXPECT_EQ(first, Focus::MoveOn);
        }
        EXPECT_EQ(f.session->rows.size(), c.scans.size());
        EXPECT_EQ(f.session->balBoxQty, c.missing);
        f.inner(PackScanFixture::innerBoxId(lotOf(c.stuckBox), ++boxNo), c.missing);
        EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
        EXPECT_EQ(f.session->balOrdQty, 0);
        EXPECT_TRUE(f.session->saveEnabled);
        ASSERT_EQ(f.session->requestSave(), ScanSession::SaveStep::Approve);
        EXPECT_TRUE(f.session->Save());
        EXPECT_EQ(f.detailRows(c.invoice), c.scans.size() + 1);
    }
}

TEST(NonB2bPackScan2012, NoCombinedLotsABoxIdOnceInTheShipment)
{
    NonB2b2012 f;
    f.ship(NonB2b2012::label(I, 1, 2));
    f.session->fields.combineLot = true; // no such box in this window; ignored
    f.inner(box("LOT0000001", 1), 50);
    f.t.messages().clear();
    EXPECT_EQ(f.box(box("LOT0000001", 1)), Focus::BoxField);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Duplicated Box ID Scanned!\nError log created."});
    EXPECT_TRUE(f.session->fields.lot.isEmpty());
    EXPECT_EQ(f.errorLog(), QStringList{I + "|1|Duplicated Box ID Scanned."});
    EXPECT_FALSE(PackScanFixture::makePolicy(PackScanFixture::Kind::NonB2b, Rules::Rules2012, f.store)->offersCombineLot());
}

TEST(NonB2bPackScan2012, TheBoxBalanceLimitsAQuantityNotTheLotsPackingAdviceQuantity)
{
    struct Case {
        const char* why;
        int outerBox;
        QString boxId;
        int first;  // taken before
        int qty;
        bool taken;
    } cases[] = {
        {"the box balance exactly", 1, box("LOT0000001", 1), 150, 50, true},
        {"one over the box balance", 1, box("LOT0000001", 1), 150, 51, false},
        {"over the lot's 50 in the box, within its balance", 2, box("LOT0000003", 1), 0, 100, true},
        {"a lot the box has not", 2, box("LOT0000001", 9), 0, 150, true},
        {"over the box's 150", 2, box("LOT0000003", 1), 0, 151, false},
    };
    for (const Case& c : cases) {
        NonB2b2012 f;
        if (c.outerBox == 2) {
            f.ship(NonB2b2012::label(I, 1, 2));
            f.inner(box("LOT0000001", 7), 200);
        }
        f.ship(NonB2b2012::label(I, c.outerBox, 2));
        if (c.first)
            f.inner(box("LOT0000001", 8), c.first);
        const qsizetype before = f.session->rows.size();
        ASSERT_EQ(f.box(c.boxId), Focus::QtyField) << c.why;
        f.qty("Q" + QString::number(c.qty));
        EXPECT_EQ(f.t.messages().texts(), c.taken ? QStringList{} : QStringList{"Quantity exceed."}) << c.why;
        EXPECT_EQ(f.session->rows.size(), before + (c.taken ? 1 : 0)) << c.why;
        EXPECT_TRUE(f.session->shipFieldEnabled) << c.why;
        if (!c.taken) {
            EXPECT_TRUE(f.session->fields.box.isEmpty()) << c.why;
        }
    }
}

TEST(NonB2bPackScan2012, LeavingTheQuantityMovesOnAndSaveWaitsForTheWholeOrder)
{
    NonB2b2012 f;
    auto& s = *f.session;
    f.ship(NonB2b2012::label(I, 1, 2));
    f.box(box("LOT0000001", 1));
    f.qty("Q10");
    EXPECT_EQ(s.leaveQtyField(), Focus::BoxField);
    EXPECT_FALSE(s.saveEnabled);
    EXPECT_TRUE(s.shipFieldEnabled);
    f.box(box("LOT0000001", 2));
    f.qty("Q190");
    EXPECT_EQ(s.leaveQtyField(), Focus::ShipField);
    EXPECT_FALSE(s.saveEnabled);
    f.ship(NonB2b2012::label(I, 2, 2));
    f.inner(box("LOT0000002", 3), 150);
    EXPECT_EQ(s.balOrdQty, 0);
    EXPECT_TRUE(s.saveEnabled);
}

TEST(NonB2bPackScan2012, ARefusedLabelLoadsNoJournalAndTheOverpackIsLoggedUnderTheSavedShipText)
{
    NonB2b2012 f;
    f.ship(NonB2b2012::label(I, 1, 2));
    f.inner(box("LOT0000001", 1), 200);
    // A file the empty key would name.
    QFile stray(QFileInfo(f.session->journalPath(I)).dir().filePath(".bin"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("STRAY,9,3SSTRAY,STRAY,1\r\n");
    stray.close();
    // Without "1SR": refused, and no journal is read under the emptied key.
    EXPECT_EQ(f.ship("X" + NonB2b2012::label(I, 2, 2)), Focus::Stay);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Invalid Ship ID."});
    EXPECT_TRUE(f.session->fields.ship.isEmpty());
    ASSERT_EQ(f.session->rows.size(), 1);
    EXPECT_EQ(f.session->rows[0].value(0), I);
    f.t.messages().clear();

    f.ship(NonB2b2012::label(I, 2, 2));
    f.inner(box("LOT0000002", 3), 100);
    // An inner box's label in the ship field while the order is open.
    EXPECT_EQ(f.ship(box("LOT0000003", 1)), Focus::Stay);
    EXPECT_EQ(f.errorLog(), QStringList{I + "|2|Outer Box Quantity Overpack"});
    EXPECT_TRUE(f.session->rows.isEmpty());
}

// The B2B pack scan by the 2012 rules: with "Has Pick List" the picking
// list's box 1 holds 60 of LOT0000001 and 100 of LOT0000002.
TEST(B2bPackScan2012, TheBoxBalanceAloneLimitsAQuantity)
{
    const QString S = PackScanFixture::kShip;
    PackScanFixture f(PackScanFixture::Kind::B2b, Rules::Rules2012);
    f.addPickList("INV261200P261200009", "INV261200051", S, 350,
                  {{1, "LOT0000001", 60}, {1, "LOT0000002", 100}, {2, "LOT0000002", 190}});
    f.session->fields.hasPickList = true;
    f.ship(PackScanFixture::label(S, 1, 2));
    EXPECT_EQ(f.session->balBoxQty, 160);
    f.inner(PackScanFixture::innerBoxId("LOT0000001", 1), 100); // over the lot's 60
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
    EXPECT_EQ(f.session->balBoxQty, 60);
    f.box(PackScanFixture::innerBoxId("LOT0000002", 3));
    f.qty("Q100"); // its own 100, over the box's 60
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Quantity exceed."});
    f.t.messages().clear();
    f.inner(PackScanFixture::innerBoxId("LOT0000002", 4), 50);
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
    EXPECT_EQ(f.session->balBoxQty, 10);
}
