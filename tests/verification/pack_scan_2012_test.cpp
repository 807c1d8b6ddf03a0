#include "pack_scan_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

    // Closed in the middle of box 2: the journal lets box 2 resume once.
    f.inner(box("LOT0000002", 3), 60);
    f.newSession();
    EXPECT_EQ(f.ship(NonB2b2012::label(I, 2, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->balBoxQty, 90);
    EXPECT_EQ(f.ship(NonB2b2012::label(I, 2, 2)), Focus::Stay);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Please scan your outer box in sequence."});
}

TEST(NonB2bPackScan2012, NoCombinedLotsABoxIdOnceInTheShipment)
{
    NonB2b2012 f;
    f.ship(NonB2b2012::label(I, 1, 2));
    f.session->fields.combineLot = true; // no such box in this window; ignored
    f.inner(box("LOT0000001", 1), 50);
    f.t.messages().clear();
    EXPECT_EQ(f.box(box("LOT0000001", 1)), Focus::BoxField);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Duplicated Box ID Scanned!\r\nError log created."});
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
    f.qty("Q61");
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Quantity exceed."});
    f.t.messages().clear();
    f.inner(PackScanFixture::innerBoxId("LOT0000002", 3), 60);
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
    EXPECT_EQ(f.session->balBoxQty, 0);
}
