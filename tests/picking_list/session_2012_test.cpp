// The 2012 picking list without widgets: its listing, its Sales Order and
// remark, and the save, reload and cancel with the plant's pick quantity.
#include "pl_fixture.h"

#include "picking_list/picking_list_session_2012.h"
#include "picking_list/picking_list_store.h"

using namespace vesk;
using namespace vesk::picking_list;
using test::PlFixture;
using test::shipQtys;
using widgets::Answer;

namespace {

// Builds the 2012 variant behind the common session type and clears it, as the fixture's sessions
// are.
std::unique_ptr<PickingListSession> session2012(PlFixture& f)
{
    auto s = std::make_unique<PickingListSession2012>(f.ctx());
    s->ClearPickingList();
    return s;
}

// Invoice INV-1 of 2500 pieces in cartons of 1000 over three inventory lots:
// L1 1800, L2 500 on hold, L3 3000, oldest first.
void workedExample(PlFixture& f)
{
    // Both the standard quantity and the request use the fixture's defaults, so KW, TUBE, DIP and
    // lead count 8 match the lots.
    f.stdQty(1000);
    f.request({"SR-1", "KW", "DEV-W", 2500});
    f.invoice("INV-1", "SR-1");
    f.lot({"L1", 1800, 0, "2540"});
    f.lot({"L2", 500, 0, "2541", "T1", "Y"});
    f.lot({"L3", 3000, 0, "2542"});
}

} // namespace

TEST(PickingList2012, SaveReloadAndCancelWithThePickQuantities)
{
    PlFixture f(editions::vesk2);
    workedExample(f);
    auto s = session2012(f);
    s->header.invoiceNo = "INV-1";
    s->InvoiceNoLeft();
    EXPECT_EQ(f.said(), QStringList{});
    // The first listing stops at 2000: all 1800 of L1 and 200 from L3, with on-hold L2 left
    // unticked; the split row is 200 of a 1000 carton with 800 over.
    EXPECT_EQ(shipQtys(*s), QStringList({"L1=1800+", "L2=500", "L3=200+"}));
    EXPECT_EQ(s->totalTransfer, "2000");
    EXPECT_FALSE(s->shipRequestMode);
    EXPECT_EQ(s->split, (SplitRow{"L3", "1000", "200", "800"}));
    // The ship request's sales order is not taken.
    EXPECT_TRUE(s->header.salesOrder.isEmpty());
    // L2 is on hold, so its tick may not change.
    EXPECT_FALSE(s->mayTick(1));

    // Unticking the third lot and ticking it again gives it what is left.
    s->TickChanged(2, false);
    // Ticking L3 again fills it to the 700 still needed (2500 minus 1800), so the split becomes
    // 700 of 1000 with 300 over.
    s->TickChanged(2, true);
    EXPECT_EQ(shipQtys(*s), QStringList({"L1=1800+", "L2=500", "L3=700+"}));
    EXPECT_EQ(s->totalTransfer, "2500");
    EXPECT_EQ(s->split, (SplitRow{"L3", "1000", "700", "300"}));

    s->header.remark = "urgent";
    s->header.salesOrder = "so-9";
    QStringList printed;
    s->printPickingList = [&](const QString& plNo) { printed << plNo; };
    f.messages().answers = {Answer::Yes, Answer::Yes};
    s->Ok();
    EXPECT_EQ(f.said(), QStringList({texts::saveQuestion, texts::printQuestion}));
    // The 2012 number is the invoice, "P", the current yyMM and 00001, no list of this month
    // existing.
    const QString plNo = "INV-1P" + QDate::currentDate().toString("yyMM") + "00001";
    EXPECT_EQ(printed, QStringList{plNo});
    EXPECT_FALSE(s->okEnabled);
    EXPECT_EQ(f.picked("L1"), 1800);
    EXPECT_EQ(f.picked("L2"), 0); // on hold: counted nowhere
    EXPECT_EQ(f.picked("L3"), 700);

    const db::RowSet m = f.db().query("SELECT * FROM tQA2_PL_MASTER");
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.text(0, "pl_no"), plNo);
    EXPECT_EQ(m.text(0, "sales_order"), "so-9");
    // The remark is stored upper-cased.
    EXPECT_EQ(m.text(0, "remark"), "URGENT");
    EXPECT_EQ(m.text(0, "si_ship_lot_no"), "L3");
    EXPECT_EQ(m.integer(0, "si_split_qty"), 700);
    EXPECT_EQ(m.integer(0, "std_qty"), 1000);
    EXPECT_EQ(m.integer(0, "total_ship_qty"), 2500);
    // A split of 700 and a partial box of 0 sum to 700 pieces; the carriage return and line feed
    // are part of the stored text.
    EXPECT_EQ(m.text(0, "combine_instruction"), "SPLIT QTY (700 PCS) + PARTIAL BOX QTY (0 PCS) \r\n = 700 PCS");
    const db::RowSet d = f.db().query("SELECT ship_lot_no, ship_transfer_qty, balance_qty FROM tQA2_PL_DETAILS ORDER BY id");
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d.text(1, "ship_lot_no"), "L3");
    EXPECT_EQ(d.integer(1, "ship_transfer_qty"), 700);
    // The balance on L3's line is its 3000 less the 700 taken.
    EXPECT_EQ(d.integer(1, "balance_qty"), 2300);

    // Found again in another window: the saved lots, ticked, with their ids.
    auto other = session2012(f);
    // Loading by number disables OK: a saved list can be cancelled but not saved again.
    other->PickPickingList(plNo);
    EXPECT_FALSE(other->okEnabled);
    EXPECT_EQ(shipQtys(*other), QStringList({"L1=1800+", "L3=700+"}));
    EXPECT_FALSE(other->lines[1].id.isEmpty());
    EXPECT_EQ(other->totalTransfer, "2500");
    EXPECT_EQ(other->header.salesOrder, "so-9");
    EXPECT_EQ(other->split, (SplitRow{"L3", "1000", "700", "300"}));
    EXPECT_EQ(other->remarks, QStringList{"URGENT"});

    f.messages().answers = {Answer::Yes};
    // One Yes gives both lots' pick quantities back, deletes master and details and enables OK
    // again.
    other->Cancel();
    EXPECT_EQ(f.said(), QStringList{texts::cancelQuestion});
    EXPECT_EQ(f.picked("L1"), 0);
    EXPECT_EQ(f.picked("L3"), 0);
    EXPECT_EQ(f.plRows(), 0);
    EXPECT_TRUE(other->okEnabled);
}

TEST(PickingList2012, TheShipRequestsLotsComeFirstEvenWithAnEngQualLine)
{
    PlFixture f(editions::vesk2);
    workedExample(f);
    // The request names L3 for all 2500 beside an ENG/QUAL line; in the 2012 variant the named lot
    // still decides the listing.
    f.requestLot("SR-1", "L3", 2500);
    f.requestLot("SR-1", "ENG/QUAL LOT", 100);
    auto s = session2012(f);
    s->InvoicePicked("INV-1");
    EXPECT_TRUE(s->shipRequestMode);
    EXPECT_EQ(shipQtys(*s), QStringList({"L3=2500+"}));
    EXPECT_FALSE(s->mayTick(0));
    // 2500 on L3 is two full cartons of 1000 and a split of 500, leaving 500 of that carton.
    EXPECT_EQ(s->split, (SplitRow{"L3", "1000", "500", "500"}));

    // A new listing without a partly taken lot leaves no instruction of the
    // one before.
    f.db().exec("DELETE FROM " + f.zq("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS"));
    f.db().exec("UPDATE " + f.zq("tZQ_CUSTOMER_SHIP_REQUEST") + " SET QTY = 1800");
    s->header.invoiceNo = "INV-1";
    s->InvoiceNoLeft();
    EXPECT_FALSE(s->shipRequestMode);
    // At 1800 pieces L1 covers the whole request, so no lot is partly taken and the split row is
    // emptied.
    EXPECT_EQ(shipQtys(*s), QStringList({"L1=1800+", "L2=0", "L3=0"}));
    EXPECT_EQ(s->split, SplitRow{});

    // Without a standard quantity nothing changes.
    f.db().exec("UPDATE tQA2_STDQTY_MASTER SET std_qty = 0");
    s->InvoicePicked("INV-1");
    // A zero standard quantity only warns; the grid keeps the listing before it.
    EXPECT_EQ(f.said(), QStringList{texts::stdQtyNotSet});
    EXPECT_EQ(shipQtys(*s), QStringList({"L1=1800+", "L2=0", "L3=0"}));
}

TEST(PickingList2012, ARefusedSaveWritesNothingAndKeepsNoIds)
{
    PlFixture f(editions::vesk2);
    workedExample(f);
    auto s = session2012(f);
    s->InvoicePicked("INV-1");
    s->TickChanged(2, false);
    s->TickChanged(2, true);
    // Another workstation took the third lot meanwhile.
    f.db().exec("UPDATE " + f.zq("tZQ_FG_INVENTORY") + " SET fgi_pick_qty = 2900 WHERE SHIP_LOT_NO = 'L3'");
    f.messages().answers = {Answer::Yes};
    s->Ok();
    EXPECT_EQ(f.said(), QStringList({texts::saveQuestion, texts::lotNotReserved.arg("L3").arg(700)}));
    EXPECT_EQ(f.plRows(), 0);
    EXPECT_EQ(f.picked("L1"), 0);
    // No number or id survives the refused save, and OK stays enabled for another try.
    EXPECT_TRUE(s->header.plNo.isEmpty());
    EXPECT_TRUE(s->header.id.isEmpty());
    EXPECT_TRUE(s->lines[0].id.isEmpty());
    EXPECT_TRUE(s->okEnabled);
}
