// The picking list window's flows without widgets: the invoice header, the
// listing, and the save, load and cancel with the plant's pick quantity.
#include "pl_fixture.h"

#include "picking_list/picking_list_store.h"
#include "platform/db/sqlite_support.h"

using namespace vesk;
using namespace vesk::picking_list;
using test::PlFixture;
using test::shipQtys;
using widgets::Answer;

namespace {

// List numbers are built from the current date, so expectations use today's yyMM rather than a
// fixed month.
QString thisMonth()
{
    return QDate::currentDate().toString("yyMM");
}

} // namespace

TEST(PickingListListing, TypedInvoiceFillsTheHeaderAndAllocates)
{
    PlFixture f;
    f.threeLots();
    f.request({"SR-2", "KW", "DEV-W", 300, QVariant()}); // no ETD
    f.invoice("INV-2", "SR-2");
    auto s = f.session();

    // A blank number is refused before any lookup, and the header stays unfilled.
    s->header.invoiceNo = "   ";
    s->InvoiceNoLeft();
    EXPECT_EQ(f.said(), QStringList{texts::invalidInvoiceNo});
    EXPECT_TRUE(s->header.custId.isEmpty());

    // The number is typed in lower case; filledFrom reports the upper-cased invoice the header was
    // filled from.
    s->header.invoiceNo = "inv-1";
    s->InvoiceNoLeft();
    EXPECT_EQ(f.said(), QStringList{});
    EXPECT_EQ(s->filledFrom(), "INV-1");
    EXPECT_EQ(s->header.custId, "KW");
    EXPECT_EQ(s->header.custPlNo, "SR-1");
    EXPECT_EQ(s->header.totalShipQty, "250");
    // The header shows the request's price unrounded; the save stores it as 0.13.
    EXPECT_EQ(s->header.unitPrice, "0.125");
    EXPECT_EQ(s->header.currency, "usd");
    // Ship date comes from the request's ETD, and the order-receipt date from the invoice date.
    EXPECT_EQ(s->header.shipDate, QDate(2026, 12, 20));
    EXPECT_EQ(s->header.dateOrderReceive, QDate(2026, 12, 18));
    // First in, first out over 250: L1 all 120, L2 130 and L3 none; the split row shows 30 of L2's
    // second carton of 100, with 70 over.
    EXPECT_EQ(shipQtys(*s), QStringList({"L1=120+", "L2=130+", "L3=0"}));
    EXPECT_EQ(s->totalTransfer, "250");
    EXPECT_EQ(s->stdQty, "100");
    EXPECT_FALSE(s->shipRequestMode);
    EXPECT_EQ(s->split, (SplitRow{"L2", "100", "30", "70"}));

    // A ship request without ETD keeps the date shown.
    s->header.invoiceNo = "INV-2";
    s->InvoiceNoLeft();
    EXPECT_EQ(s->header.totalShipQty, "300");
    EXPECT_EQ(s->header.shipDate, QDate(2026, 12, 20));
    // For 300 pieces L1 still gives 120 and L2 the other 180.
    EXPECT_EQ(shipQtys(*s), QStringList({"L1=120+", "L2=180+", "L3=0"}));

    // An invoice that has a picking list fills nothing; the lots are listed
    // on the header shown.
    f.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no) VALUES ('P-1', 'INV-1')");
    s->header.invoiceNo = "INV-1";
    s->InvoiceNoLeft();
    EXPECT_EQ(s->filledFrom(), "INV-2");
    EXPECT_EQ(s->header.totalShipQty, "300");
    EXPECT_EQ(f.said(), QStringList{});

    // The find closed without a choice and an empty box: the listing runs.
    s->lines.clear();
    s->InvoicePicked("");
    // The three lots come back after the lines were cleared, so the listing did run.
    EXPECT_EQ(s->lines.size(), 3);
}

TEST(PickingListListing, WithoutAStandardQuantityNothingChanges)
{
    PlFixture f;
    f.threeLots();
    auto s = f.typed("INV-1");
    ASSERT_EQ(s->lines.size(), 3);
    const QList<LotLine> before = s->lines;

    // A second quantity for the device: the picker decides.
    const qint64 second = f.stdQty(50);
    int asked = 0;
    StdQtyChoice answer{second, 50};
    s->pickStdQty = [&](const db::RowSet& options) {
        ++asked;
        EXPECT_EQ(options.size(), 2);
        return answer;
    };
    s->ListLotsAndAllocate();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s->stdQty, "50");
    // L1's 120 pieces at 50 a box give 3 boxes.
    EXPECT_EQ(s->lines[0].totalInnerBox, 3);

    // Closed without a pick.
    answer = {};
    s->ListLotsAndAllocate();
    EXPECT_EQ(f.said(), QStringList{texts::stdQtyNotSet});
    EXPECT_EQ(s->stdQty, "50");
    EXPECT_EQ(s->lines[0].totalInnerBox, 3);

    // None at all, or one of 0 pieces.
    f.db().exec("DELETE FROM tQA2_STDQTY_MASTER");
    // A single row of 0 pieces counts as no standard quantity.
    f.stdQty(0);
    s->ListLotsAndAllocate();
    EXPECT_EQ(f.said(), QStringList{texts::stdQtyNotSet});
    EXPECT_EQ(s->lines.size(), before.size());
}

TEST(PickingListListing, TicksAreLockedInShipRequestModeAndOnHold)
{
    PlFixture f;
    f.stdQty(100);
    f.request({"SR-1", "KW", "DEV-W", 150});
    // The request names L2 for 100 and L3 for 50, so only those two are listed, and their ticks
    // are locked.
    f.requestLot("SR-1", "L2", 100);
    f.requestLot("SR-1", "L3", 50);
    f.invoice("INV-1", "SR-1");
    f.lot({"L1", 500});
    f.lot({"L2", 300, 0, "2541"});
    f.lot({"L3", 300, 0, "2542", "T3", "Y"});
    auto s = f.typed("INV-1");
    EXPECT_TRUE(s->shipRequestMode);
    // L3 is given its 50 but, being on hold, stays unticked; totalTransfer counts ticked lines
    // only, so it is 100.
    EXPECT_EQ(shipQtys(*s), QStringList({"L2=100+", "L3=50"})); // on hold: never ticked
    EXPECT_TRUE(s->lines[0].named && s->lines[1].named);
    EXPECT_FALSE(s->mayTick(0));
    EXPECT_EQ(s->totalTransfer, "100");

    // The ENG/QUAL line sends the listing to the inventory: named lots stay
    // green, the on-hold one refuses its tick, the others tick freely.
    f.requestLot("SR-1", "ENG/QUAL LOT", 100);
    // Choosing the invoice again lists it anew with the added detail line.
    s->ChooseInvoice();
    EXPECT_FALSE(s->shipRequestMode);
    // Listing from inventory: oldest L1 takes all 150, named L2 shows ticked at 0, and on-hold L3
    // stays unticked at 0.
    EXPECT_EQ(shipQtys(*s), QStringList({"L1=150+", "L2=0+", "L3=0"}));
    EXPECT_TRUE(s->lines[1].named);
    EXPECT_FALSE(s->mayTick(2));
    EXPECT_TRUE(s->mayTick(1));
    // Unticking L1 drops its 150, leaving a total of 0.
    s->TickChanged(0, false);
    EXPECT_EQ(s->totalTransfer, "0");
    s->TickChanged(1, false);
    // Ticking L2 again gives it what is left: 150, one carton of 100 and a split of 50.
    s->TickChanged(1, true);
    EXPECT_EQ(shipQtys(*s), QStringList({"L1=0", "L2=150+", "L3=0"}));
    EXPECT_EQ(s->split, (SplitRow{"L2", "100", "50", "50"}));
}

TEST(PickingListSave, SaveLoadAndCancelMoveThePickQuantity)
{
    PlFixture f;
    f.threeLots();
    // Typed in lower case; the stored invoice_no is upper-case.
    auto s = f.typed("inv-1");
    s->header.remark = "fragile";
    s->specialLabel = true;
    QStringList printed;
    s->printPickingList = [&](const QString& plNo) { printed << plNo; };
    // The first Yes confirms the save, and the second the print.
    f.messages().answers = {Answer::Yes, Answer::Yes};
    s->Ok();
    EXPECT_EQ(f.said(), QStringList({texts::saveQuestion, texts::printQuestion}));
    const QString plNo = "INV-1P" + thisMonth() + "00001";
    EXPECT_EQ(printed, QStringList{plNo});
    EXPECT_FALSE(s->okEnabled);
    EXPECT_EQ(s->header.plNo, plNo);
    // L3 took nothing: its pick quantity is untouched and it gets no detail line.
    EXPECT_EQ(f.picked("L1"), 120);
    EXPECT_EQ(f.picked("L2"), 130);
    EXPECT_EQ(f.picked("L3"), 0);

    const db::RowSet m = f.db().query("SELECT * FROM tQA2_PL_MASTER");
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.text(0, "id"), s->header.id);
    EXPECT_EQ(m.text(0, "invoice_no"), "INV-1");
    // cust_po_no, currency and later coo are stored upper-cased, while sales_order keeps the lower
    // case shown.
    EXPECT_EQ(m.text(0, "cust_po_no"), "PO-1");
    EXPECT_EQ(m.text(0, "currency"), "USD");
    EXPECT_EQ(m.text(0, "sales_order"), "so-1"); // as shown
    // The price of 0.125 is stored with two decimals.
    EXPECT_EQ(m.text(0, "unit_price"), "0.13");
    EXPECT_EQ(m.text(0, "special_label_req"), "Y");
    EXPECT_EQ(m.text(0, "si_ship_lot_no"), "L2");
    EXPECT_EQ(m.integer(0, "si_split_qty"), 30);
    EXPECT_EQ(m.text(0, "remark"), "FRAGILE");
    EXPECT_EQ(m.integer(0, "std_qty"), 100);
    // created_by holds the user upper-cased, and user_created holds it as signed in.
    EXPECT_EQ(m.text(0, "created_by"), "CLERK");
    EXPECT_EQ(m.text(0, "combine_instruction"), "SPLIT QTY (30 PCS) + PARTIAL BOX QTY (0 PCS) \r\n = 30 PCS");
    const db::RowSet d = f.db().query("SELECT * FROM tQA2_PL_DETAILS ORDER BY id");
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d.text(0, "ship_lot_no"), "L1");
    EXPECT_EQ(d.text(1, "user_created"), "clerk");
    EXPECT_EQ(d.text(1, "cust_lot_no"), "C-1");
    EXPECT_EQ(d.text(1, "coo"), "MY");
    // Lead count 8 is stored padded to four digits.
    EXPECT_EQ(d.text(1, "lead_count"), "0008");
    EXPECT_EQ(d.integer(1, "ship_transfer_qty"), 130);
    EXPECT_FALSE(d.isNull(0, "date_created"));

    // The window shows the saved list: only its lots, all ticked.
    EXPECT_EQ(shipQtys(*s), QStringList({"L1=120+", "L2=130+"}));
    // After the save the window shows the list as stored, each line carrying its detail row's id.
    EXPECT_EQ(s->lines[1].id, d.text(1, "id"));
    EXPECT_EQ(s->combineInstruction, m.text(0, "combine_instruction"));

    // The invoice can no longer be chosen; the list is found by its number.
    auto other = f.session();
    // The number is typed in lower case and is still found; the header id matches the first
    // window's.
    other->PickPickingList(plNo.toLower());
    EXPECT_FALSE(other->okEnabled);
    EXPECT_EQ(other->header.invoiceNo, "INV-1");
    EXPECT_EQ(other->header.custId, "KW");
    EXPECT_EQ(other->header.id, s->header.id);
    EXPECT_EQ(other->totalTransfer, "250");
    EXPECT_EQ(other->stdQty, "100");
    EXPECT_TRUE(other->specialLabel);
    EXPECT_EQ(other->split, (SplitRow{"L2", "100", "30", "70"}));
    EXPECT_TRUE(other->header.remark.isEmpty()); // never read back
    EXPECT_EQ(other->lines[0].fgCode, "F40");

    // Answering No leaves the pick quantity held.
    f.messages().answers = {Answer::No};
    other->Cancel();
    EXPECT_EQ(f.said(), QStringList{texts::cancelQuestion});
    EXPECT_EQ(f.picked("L2"), 130);

    // What is given back is what was stored, not what the grid shows.
    other->lines[1].shipQty = 1;
    other->Cancel();
    EXPECT_EQ(f.said(), QStringList{texts::cancelQuestion});
    EXPECT_EQ(f.picked("L1"), 0);
    EXPECT_EQ(f.picked("L2"), 0);
    EXPECT_EQ(f.plRows(), 0);
    EXPECT_TRUE(other->okEnabled);
    EXPECT_TRUE(other->header.plNo.isEmpty());
    EXPECT_TRUE(other->lines.isEmpty());

    // The first window's list is gone with it.
    s->Cancel();
    EXPECT_EQ(f.said(), QStringList({texts::cancelQuestion, texts::cancelledElsewhere.arg(plNo)}));
}

TEST(PickingListSave, RefusalsLeaveNothingWritten)
{
    PlFixture f;
    f.threeLots();
    f.request({"SR-2"});
    f.invoice("INV-2", "SR-2");

    // Each case spoils one thing after INV-1 is typed, then checks that the save reported it and
    // left rows, pick quantities, number and ids as before; lotsListed is false only where the
    // arrangement clears the lines.
    struct Case {
        const char* name;
        std::function<void(PickingListSession&)> arrange;
        QString message;
        bool lotsListed = true;
    };
    // The unit price case expects the long value named by its first 30 characters and "..."; in
    // "25O" the last character is the letter O.
    const Case cases[] = {
        {"no invoice chosen", [](PickingListSession& s) { s.ClearPickingList(); }, texts::noInvoiceChosen, false},
        {"another invoice typed after the header",
         [](PickingListSession& s) { s.header.invoiceNo = "INV-2"; }, texts::otherInvoice.arg("INV-1", "INV-2")},
        {"totals one apart", [](PickingListSession& s) { s.header.totalShipQty = "251"; }, texts::totalsDiffer},
        {"total ship qty not a number", [](PickingListSession& s) { s.header.totalShipQty = "25O"; }, texts::totalsDiffer},
        {"a pasted page as unit price, named by its start",
         [](PickingListSession& s) { s.header.unitPrice = "1.5" + QString(100000, u'x'); },
         texts::notANumber.arg("Unit Price", "1.5" + QString(27, u'x') + "...")},
        {"the invoice saved at another workstation meanwhile",
         [&f](PickingListSession&) { f.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no) VALUES ('X-1', 'INV-1')"); },
         texts::invoiceTaken.arg("INV-1")},
        {"a lot's pieces reserved meanwhile",
         [&f](PickingListSession&) { f.db().exec("UPDATE " + f.zq("tZQ_FG_INVENTORY") + " SET fgi_pick_qty = 171 WHERE SHIP_LOT_NO = 'L2'"); },
         texts::lotNotReserved.arg("L2").arg(130)},
        {"a typed number that exists",
         [&f](PickingListSession& s) {
             // A typed number already in use is refused, and the message shows it upper-cased.
             f.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no) VALUES ('TYPED-1')");
             s.header.plNo = "typed-1";
         },
         texts::pickListNoTaken.arg("TYPED-1")},
        {"a failure in the middle of the save",
         [&f](PickingListSession&) {
             // The temporary trigger aborts the insert of L2's detail line, which comes after
             // L1's, so the save fails partway and must roll back L1's line and pick quantity.
             f.db().exec("CREATE TEMP TRIGGER fail BEFORE INSERT ON main.tQA2_PL_DETAILS WHEN NEW.ship_lot_no = 'L2' "
                         "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = f.typed("INV-1");
        c.arrange(*s);
        const qint64 l2 = f.picked("L2");
        const int rows = f.plRows();
        const QString plNo = s->header.plNo;
        // Drops the listing's messages so that only the save's two are counted.
        f.said();
        s->Ok();
        // A refusal is told as the window's checks are, a failure with the error icon.
        ASSERT_EQ(f.messages().shown.size(), 2);
        // The Critical icon is expected only for the failure case, which has no set message;
        // refusals show Information.
        EXPECT_EQ(f.messages().shown[1].icon, c.message.isEmpty() ? widgets::Icon::Critical : widgets::Icon::Information);
        const QStringList said = f.said();
        ASSERT_EQ(said.size(), 2);
        EXPECT_EQ(said[0], texts::saveQuestion);
        if (!c.message.isEmpty())
            EXPECT_EQ(said[1], c.message);
        else
            EXPECT_TRUE(said[1].contains("disk I/O error")) << said[1].toStdString();
        EXPECT_EQ(f.plRows(), rows);
        EXPECT_EQ(f.picked("L1"), 0);
        EXPECT_EQ(f.picked("L2"), l2);
        EXPECT_TRUE(s->okEnabled);
        EXPECT_EQ(s->header.plNo, plNo);
        EXPECT_TRUE(s->header.id.isEmpty());
        // The lots listed stay, none of them with a saved line's id.
        if (c.lotsListed) {
            ASSERT_FALSE(s->lines.isEmpty());
        }
        for (const LotLine& line : s->lines)
            EXPECT_TRUE(line.id.isEmpty()) << line.shipLotNo.toStdString();
        // Put back for the next case.
        f.db().exec("DELETE FROM tQA2_PL_MASTER");
        f.db().exec("UPDATE " + f.zq("tZQ_FG_INVENTORY") + " SET fgi_pick_qty = 0");
        f.db().exec("DROP TRIGGER IF EXISTS temp.fail");
    }

    // After a failed save OK saves again, with the number it would have had.
    auto s = f.typed("INV-1");
    f.db().exec("CREATE TEMP TRIGGER fail BEFORE INSERT ON main.tQA2_PL_DETAILS WHEN NEW.ship_lot_no = 'L2' "
                "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    // The first Ok fails on the trigger; the second, after the trigger is dropped, saves with
    // 00001, since the failed save kept nothing.
    s->Ok();
    f.db().exec("DROP TRIGGER temp.fail");
    s->Ok();
    EXPECT_EQ(s->header.plNo, "INV-1P" + thisMonth() + "00001");
    EXPECT_EQ(f.picked("L2"), 130);
}

TEST(PickingListSave, OnlyTickedLotsWithPiecesBecomeLines)
{
    PlFixture f;
    f.threeLots();
    auto s = f.typed("INV-1");
    // L3 is ticked with 0 pieces; it becomes no detail line and reserves nothing.
    s->TickChanged(2, true); // full already: ticked with nothing to ship
    ASSERT_EQ(shipQtys(*s), QStringList({"L1=120+", "L2=130+", "L3=0+"}));
    s->Ok();
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PL_DETAILS"), 2);
    EXPECT_EQ(f.picked("L3"), 0);

    // A list without lines: its master alone, no combine instruction, and
    // no remark without a splitting instruction.
    f.request({"SR-0", "KW", "DEV-W", 0});
    f.invoice("INV-0", "SR-0");
    auto empty = f.typed("INV-0");
    EXPECT_EQ(empty->totalTransfer, "0");
    EXPECT_EQ(empty->split, SplitRow{});
    empty->header.remark = "lost";
    empty->Ok();
    EXPECT_FALSE(empty->okEnabled);
    const db::RowSet m = f.db().query("SELECT combine_instruction, remark, si_ship_lot_no FROM tQA2_PL_MASTER WHERE invoice_no = 'INV-0'");
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.isNull(0, "combine_instruction"));
    EXPECT_TRUE(m.isNull(0, "remark"));
    EXPECT_TRUE(m.isNull(0, "si_ship_lot_no"));
    EXPECT_TRUE(empty->totalTransfer.isEmpty());
    EXPECT_TRUE(empty->combineInstruction.isEmpty());
    // The numbers of the month run on over every invoice.
    EXPECT_EQ(empty->header.plNo, "INV-0P" + thisMonth() + "00001"); // a short invoice's number counts for nothing
    // Both saves get 00001: INV-1's stored number did not raise INV-0's.
    EXPECT_EQ(s->header.plNo, "INV-1P" + thisMonth() + "00001");
}

TEST(PickingListSave, ANumberTakenByATypedOneMovesOn)
{
    PlFixture f;
    f.threeLots();
    // A number typed for another list, in the shape this invoice's would take.
    f.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no) VALUES (?)", {"INV-1P" + thisMonth() + "00001"});
    auto s = f.typed("INV-1");
    s->Ok();
    EXPECT_EQ(s->header.plNo, "INV-1P" + thisMonth() + "00002");
}

TEST(PickingListSave, CommittedEvenWhenTheReloadFails)
{
    PlFixture f;
    f.threeLots();
    auto s = f.typed("INV-1");
    // The plant's function fails from now on: the reload reads it.
    db::registerScalarFunction(f.db().sqliteHandle(), "fx_ZQ_GET_FG_CODE", 1,
                               [](const QVariantList&) -> QVariant { throw std::runtime_error("plant function failed"); });
    s->Ok();
    const QStringList said = f.said();
    ASSERT_EQ(said.size(), 2);
    // The error is reported, yet the header keeps its id, OK stays off, and the two lines and the
    // 130 reserved remain.
    EXPECT_TRUE(said[1].contains("plant function failed")) << said[1].toStdString();
    EXPECT_FALSE(s->okEnabled);
    EXPECT_FALSE(s->header.id.isEmpty());
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PL_DETAILS"), 2);
    EXPECT_EQ(f.picked("L2"), 130);
}

TEST(PickingListLoad, LotGridFromTheSavedLines)
{
    PlFixture f;
    // Customer KX and device DEV-X, with a master and three details inserted directly and no
    // inventory behind them.
    f.invoice("INV-1", "SR-1", "KX", "DEV-X");
    const qint64 id = f.db().insert("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, cust_id, ship_date, total_ship_qty, "
                                    "special_label_req) VALUES ('P-1', 'INV-1', 'KX', '2026-12-24', 30, 'y')");
    auto line = [&](const char* lot, QVariant dateCode, QVariant traceCode, const char* lead, int qty) {
        f.db().exec("INSERT INTO tQA2_PL_DETAILS (pl_id, ship_lot_no, date_code, trace_code, lead_count, ship_transfer_qty) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    {id, lot, dateCode, traceCode, lead, qty});
    };
    line("KX0000001C", "2544", "T1", "8", 10);
    line("KX0000002A", QVariant(), "T2", "12345", 15);
    line("KX0000003A", "2544", QVariant(), "32", 5);
    auto s = f.session();
    s->header.remark = "kept";
    s->PickPickingList("P-1");
    ASSERT_EQ(s->lines.size(), 3);
    // Each saved line gets its FG code; its lead count becomes four digits ("8" gives 0008,
    // "12345" gives 2345), and a null date or trace code shows as N/A.
    EXPECT_EQ(s->lines[0].fgCode, "KX0000001");
    EXPECT_EQ(s->lines[1].fgCode, "T2");
    EXPECT_EQ(s->lines[2].fgCode, "N/A");
    EXPECT_EQ(s->lines[0].leadCount, "0008");
    EXPECT_EQ(s->lines[1].leadCount, "2345");
    EXPECT_EQ(s->lines[1].dateCode, "N/A");
    EXPECT_EQ(s->lines[2].traceCode, "N/A");
    // Every loaded line is ticked.
    EXPECT_TRUE(s->lines[2].ticked);
    EXPECT_EQ(s->totalTransfer, "30");
    EXPECT_EQ(s->header.shipDate, QDate(2026, 12, 24));
    EXPECT_EQ(s->stdQty, "0"); // none stored
    EXPECT_TRUE(s->specialLabel);
    // Loading leaves the remark box as it was.
    EXPECT_EQ(s->header.remark, "kept");

    // A number that names no list changes nothing but the total label.
    s->PickPickingList("P-9");
    EXPECT_EQ(s->lines.size(), 3);
    EXPECT_EQ(s->header.id, QString::number(id));
    // The old lines and header id stay; only totalTransfer is emptied.
    EXPECT_TRUE(s->totalTransfer.isEmpty());
}

TEST(PickingListCancel, Refusals)
{
    PlFixture f;
    f.threeLots();
    auto s = f.session();
    // With nothing loaded, the cancel asks for a list to be chosen.
    s->Cancel();
    EXPECT_EQ(f.said(), QStringList{texts::selectToCancel});
    // A number typed but not loaded names nothing to delete.
    s->header.plNo = "INV-1P261200001";
    s->Cancel();
    EXPECT_EQ(f.said(), QStringList{texts::selectToCancel});

    s = f.typed("INV-1");
    s->Ok();
    f.said();
    // A packing advice on the list's number blocks its cancel, so the pick quantity and the lines
    // stay.
    f.db().exec("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no) VALUES (?)", {s->header.plNo});
    s->Cancel();
    EXPECT_EQ(f.said(), QStringList{texts::convertedToPackingAdvice});
    EXPECT_EQ(f.picked("L2"), 130);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PL_DETAILS"), 2);
}
