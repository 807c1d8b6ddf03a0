/*
 * Walks the README's packing advice steps on a shared DemoFolder. The first test packs a ship
 * request into outer boxes through InnerCartonEntry, hits the COO check and saves, then signs in
 * as qa2 on the same context and scans the saved shipment. It ends with a second ship request
 * whose lot fails the inventory COO check. The second test enters a manual advice, saves it,
 * reloads it by its id, removes a line, repacks that line's pieces and saves again.
 */
#include "demo_folder.h"
#include "editions/demo.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "frame/startup.h"
#include "packing_advice/advice_session.h"
#include "packing_advice/inner_carton_entry.h"
#include "packing_advice/packing_advice_store.h"
#include "plant/plant.h"
#include "platform/inifile.h"
#include "support/recording_messages.h"
#include "verification/scan_policy.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::packing_advice;
using Focus = InnerCartonEntry::Focus;

namespace {

using Demo = test::DemoFolder;

// One line as the README tells it: the lot picked from the list.
Focus line(InnerCartonEntry& e, const QString& from, const QString& to, const QString& lot, const QString& qty)
{
    // The lot is chosen before the quantity is set, as the README orders it, and NextInnerCtns
    // returns where focus goes next.
    e.from = from;
    e.to = to;
    e.LotChosen(lot);
    e.qty = qty;
    return e.NextInnerCtns();
}

} // namespace

// The README's packing advice walk over the demo data.
TEST(DemoWalk, TheReadmesPackingAdviceWalk)
{
    Demo d;
    AdviceSession s(*d.ctx, AdviceKind::ShipRequest);
    s.Load();
    s.shipId = "SR26120000000001";
    ASSERT_TRUE(s.ValidateShipId());
    // Both the header quantity and the open balance start at the ship request's 3000 pieces.
    EXPECT_EQ(s.header.value("QTY"), "3000");
    EXPECT_EQ(s.balance, "3000");

    {
        InnerCartonEntry box1(s, s.proposeNewOuterBox());
        box1.Open();
        EXPECT_EQ(box1.outerBox, "1");
        EXPECT_EQ(box1.lotList, (QStringList{"KZ2600001A", "KZ2600002A", "KZ2600003A"}));
        // Each line packs inner cartons 1 to 4 at 1000 pieces, taking 1000 off the balance when
        // accepted.
        EXPECT_EQ(line(box1, "1", "4", "KZ2600001A", "1000"), Focus::From);
        EXPECT_EQ(line(box1, "5", "8", "KZ2600002A", "1000"), Focus::From);
        EXPECT_EQ(d.said(), QStringList{});
        // The Philippine lot does not go with the Malaysian ones.
        EXPECT_EQ(line(box1, "9", "12", "KZ2600003A", "1000"), Focus::Stay);
        EXPECT_EQ(box1.coo, "PH");
        EXPECT_EQ(d.said(), QStringList{"COO NOT MATCH! DIFFERENT COO CANNOT PACK INTO ONE OUTERBOX"});
        // The rejected lot left in the field keeps the box from closing until it is cleared.
        EXPECT_FALSE(box1.MayClose());
        d.said();
        box1.lot.clear();
        EXPECT_TRUE(box1.MayClose());
    }
    {
        InnerCartonEntry box2(s, s.proposeNewOuterBox());
        box2.Open();
        EXPECT_EQ(box2.outerBox, "2");
        EXPECT_EQ(line(box2, "1", "4", "KZ2600003A", "1000"), Focus::From);
        EXPECT_TRUE(box2.MayClose());
    }
    // Lines of 1000 pieces from box 1, 1000 from box 1 and 1000 from box 2 use up all 3000 pieces.
    EXPECT_EQ(s.balance, "0");
    s.FillDimensionLists();
    ASSERT_TRUE(s.dimensionItems.contains("B24 - 60 X 40 X 30"));
    s.dimensionChosen(0, "B24 - 60 X 40 X 30");
    s.cartons[0].box = "2";
    EXPECT_EQ(s.cartons[0].vw, "12.00");
    // The queued No answers the print question, so Save completes without printing.
    d.messages.answers = {widgets::Answer::No};
    EXPECT_EQ(s.Save(), AdviceSession::SaveStep::Saved);
    EXPECT_EQ(d.said(), QStringList{"Do you want to print the Packing Advice?"});
    // The three accepted lines are saved as three detail rows.
    EXPECT_EQ(PackingAdviceStore(*d.db).LoadPackingAdviceDetails("SR26120000000001").size(), 3);

    // QA2 can scan the shipment against the advice just saved.
    {
        using verification::Qa2Policy;
        using verification::ScanSession;
        using verification::ScanStore;
        // The scan session shares d.ctx, so switching the login here switches it for the advice
        // session too.
        d.ctx->state.loginId = "qa2";
        ScanStore store(*d.db);
        Qa2Policy policy(store);
        ScanSession qa2(*d.ctx, policy);
        // Box 1 carries two lots and box 2 one; four labels of 250 per lot give 2000 and 1000
        // pieces, the full 3000.
        const QStringList boxLots[] = {{"KZ2600001A", "KZ2600002A"}, {"KZ2600003A"}};
        for (int box = 1; box <= 2; ++box) {
            qa2.fields.ship = QStringLiteral("1SRSR26120000000001-KZ/%1OF2X").arg(box);
            ASSERT_EQ(qa2.validateShipField(), verification::Focus::MoveOn) << d.said().join('|').toStdString();
            for (const QString& lot : boxLots[box - 1]) {
                for (int i = 1; i <= 4; ++i) {
                    // For instance "3SKZ2600001A001" for the first label of the first lot.
                    qa2.fields.box = QStringLiteral("3S%1%2").arg(lot).arg(i, 3, 10, QLatin1Char('0'));
                    ASSERT_EQ(qa2.validateBoxField(), verification::Focus::QtyField) << d.said().join('|').toStdString();
                    qa2.fields.qty = QStringLiteral("Q250");
                    qa2.validateQtyField();
                    qa2.leaveQtyField();
                }
            }
        }
        EXPECT_EQ(d.said(), QStringList{});
        EXPECT_EQ(qa2.balOrdQty, 0);
        EXPECT_TRUE(qa2.saveEnabled);
        // The clerk login is restored before the advice session is used again.
        d.ctx->state.loginId = "clerk";
    }

    // The second ship request: a lot whose plant is not its origin.
    s.shipId = "SR26120000000002";
    ASSERT_TRUE(s.ValidateShipId());
    // The outer box number is given as 1 here instead of being proposed.
    InnerCartonEntry box(s, 1);
    box.Open();
    // The first lot is refused and focus stays; a valid lot is then accepted on the same box.
    EXPECT_EQ(line(box, "1", "3", "KZ2600005A", "600"), Focus::Stay);
    EXPECT_EQ(d.said(), QStringList{"COO NOT MATCH WITH FG INVENTORY! PLEASE CHECK AGAIN!"});
    EXPECT_EQ(line(box, "1", "3", "KZ2600004A", "600"), Focus::From);
    EXPECT_EQ(d.said(), QStringList{});
}

// The README's manual walk over the demo data.
TEST(DemoWalk, TheReadmesManualPackingAdviceWalk)
{
    Demo d;
    AdviceSession s(*d.ctx, AdviceKind::Manual);
    s.Load();
    s.shipId = "MANUAL-0001";
    ASSERT_TRUE(s.ValidateShipId());
    s.header["PA_SHIP_TO"] = "A MANUAL CUSTOMER";
    // A text that is no number turns into 0, is told and keeps the clerk there.
    s.setTotalOrderQty("abc");
    // The rejected entry leaves the total at 0 and keeps the clerk on the field.
    EXPECT_FALSE(s.TotalOrderQtyLeft());
    EXPECT_EQ(s.totalOrderQty(), "0");
    EXPECT_EQ(d.said(), QStringList{"Total Order Qty must be a whole number of at least 1!"});
    s.setTotalOrderQty("500");
    ASSERT_TRUE(s.TotalOrderQtyLeft());
    {
        // The two lines, 250 each, pack cartons 1 to 8 and use up the 500 ordered.
        InnerCartonEntry box(s, s.proposeNewOuterBox());
        box.Open();
        box.from = "1";
        box.to = "4";
        box.lot = "KZ2600001A";
        box.QtyEntered();
        // Entering the quantity fills the location for the chosen lot.
        EXPECT_EQ(box.location, "FG-A01");
        box.qty = "250";
        EXPECT_EQ(box.NextInnerCtns(), Focus::From);
        box.from = "5";
        box.to = "8";
        box.QtyEntered();
        box.qty = "250";
        EXPECT_EQ(box.NextInnerCtns(), Focus::From);
    }
    EXPECT_EQ(s.balance, "0");
    EXPECT_GE(s.dimensionItems.size(), 8);
    d.messages.answers = {widgets::Answer::No};
    ASSERT_EQ(s.Save(), AdviceSession::SaveStep::Saved);
    EXPECT_EQ(d.said(), QStringList{"Do you want to print the Packing Advice?"});

    s.shipId = "MANUAL-0001";
    // Validating the same id reloads the saved advice with its ship-to and both lines.
    ASSERT_TRUE(s.ValidateShipId());
    EXPECT_EQ(s.header.value("PA_SHIP_TO"), "A MANUAL CUSTOMER");
    EXPECT_EQ(s.lines.size(), 2);
    s.currentLine = 1;
    // Removing the second line gives its 250 pieces back to the balance.
    ASSERT_TRUE(s.RemoveLine());
    EXPECT_EQ(s.balance, "250");
    {
        InnerCartonEntry box(s, s.proposeNewOuterBox());
        // The proposed number follows the existing box 1.
        EXPECT_EQ(box.outerBox, "2");
        box.Open();
        box.to = "4";
        box.lot = "KZ2600001A";
        box.QtyEntered();
        box.qty = "250";
        EXPECT_EQ(box.NextInnerCtns(), Focus::From);
    }
    ASSERT_EQ(s.Save(), AdviceSession::SaveStep::Saved);
    // The rewrite keeps two detail rows: the one kept and the one repacked into box 2.
    EXPECT_EQ(PackingAdviceStore(*d.db).LoadPackingAdviceDetails("MANUAL-0001").size(), 2);
    EXPECT_EQ(d.said(), QStringList{"Do you want to print the Packing Advice?"});
}
