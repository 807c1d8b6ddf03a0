// The picking list's queries over the plant objects and its own tables.
#include "pl_fixture.h"

#include "picking_list/fg_inventory_store.h"
#include "picking_list/picking_list_store.h"

using namespace vesk;
using namespace vesk::picking_list;
using test::PlFixture;

namespace {

// Keeps the lot numbers in the order the store returned them, duplicates included, so one
// comparison checks both which lots came and their order.
QStringList lotsOf(const QList<LotRow>& rows)
{
    QStringList out;
    for (const LotRow& r : rows)
        out << r.shipLotNo;
    return out;
}

} // namespace

TEST(FgInventoryStore, OpenInventoryLotsOldestFirstWithTheirLookUps)
{
    PlFixture f;
    // The id picks this standard quantity's pack method, so lots of another pack method, such as
    // L-TRAY, are left out of the first listing.
    const qint64 id = f.stdQty(100);
    f.stdQty(50, "KW", "TRAY"); // another pack method
    f.lot({"L-OLD-B", 100, 0, "2540", "T2"});
    f.lot({"L-NEW", 100, 0, "2602", QVariant()});
    f.lot({"L-OLD-A", 100, 0, "2540", "T1"});
    f.lot({"L-NULL", 100, 0, QVariant(), "T0"});
    f.lot({"L-PICKED", 100, 100});
    f.lot({"L-ZERO", 0});
    f.lot({"L-CLOSED", 100, 0, "2540", "T1", "N", "C"});
    f.lot({"L-TRAY", 100, 0, "2540", "T1", "N", QVariant(), "C-1", "KW", "DEV-W", "DIP", "8", "TRAY"});
    f.lot({"L-OTHER-DEV", 100, 0, "2540", "T1", "N", QVariant(), "C-1", "KW", "DEV-X"});

    FgInventoryStore store(f.db(), f.ctx().edition);
    const QList<LotRow> lots = store.OpenFGInventoryLots("KW", "DEV-W", id);
    // L-PICKED (all picked), L-ZERO (nothing original), L-CLOSED (status C), L-TRAY (other pack
    // method) and L-OTHER-DEV (DEV-X) are left out. The rest run by date code, the null one first,
    // then 2540 by trace code T1 before T2, then 2602.
    EXPECT_EQ(lotsOf(lots), QStringList({"L-NULL", "L-OLD-A", "L-OLD-B", "L-NEW"}));
    EXPECT_EQ(lots[0].dateCode, std::nullopt);
    // A lot without a date code gets an empty FG code rather than a failed look-up.
    EXPECT_EQ(lots[0].fgCode, "");
    EXPECT_EQ(lots[1].fgCode, "F40"); // KW: the FG code of the date code
    EXPECT_EQ(lots[3].fgCode, "G02");
    // L-NEW was stored with a null trace code, which reaches the row as no value rather than an
    // empty string.
    EXPECT_EQ(lots[3].traceCode, std::nullopt);
    EXPECT_EQ(lots[1].stdQty, 100);
    EXPECT_EQ(lots[1].openQty, 100);

    // Without an id every open lot of the device, the tray lot included.
    const QList<LotRow> all = store.OpenFGInventoryLots("KW", "DEV-W", 0);
    // Five are the four listed above plus L-TRAY. The other four exclusions hold with or without
    // an id.
    EXPECT_EQ(all.size(), 5);
    EXPECT_TRUE(lotsOf(all).contains("L-TRAY"));
}

// Lots of one date code come by trace code because the listing says so, not
// because an index of the embedded engine happens to hold them in that
// order: SQL Server is free to read them otherwise. Here the inventory has
// no index at all, and the lots were added, and are numbered, in an order
// that is not their trace codes', forwards or backwards.
TEST(FgInventoryStore, OpenInventoryLotsOfOneDateCodeComeByTraceCodeWhateverOrderTheyAreRead)
{
    PlFixture f;
    const qint64 id = f.stdQty(100);
    const QString inventory = f.zq("tZQ_FG_INVENTORY");
    // The qualified name has the form schema.table, and the schema part addresses the attached
    // database's own sqlite_master.
    const QString schema = inventory.section(u'.', 0, 0);
    // Indexes whose sql is null are made by the engine for keys and cannot be dropped, so only the
    // created ones are asked for.
    const db::RowSet indexes = f.db().query(QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'index' "
                                                           "AND tbl_name = ? AND sql IS NOT NULL").arg(schema),
                                            {inventory.section(u'.', 1)});
    // With fewer than two there would be nothing to remove, and the order checked below could
    // still come from an index.
    ASSERT_GE(indexes.size(), 2);
    for (int i = 0; i < indexes.size(); ++i)
        f.db().exec(QStringLiteral("DROP INDEX \"%1\".\"%2\"").arg(schema, indexes.text(i, 0)));
    // The expected order is L-4 (2539), L-3, L-1 and L-2 (2540 with T1, T2 and T3), then L-5
    // (2541).
    f.lot({"L-5", 100, 0, "2541", "T1"});
    f.lot({"L-2", 100, 0, "2540", "T3"});
    f.lot({"L-3", 100, 0, "2540", "T1"});
    f.lot({"L-1", 100, 0, "2540", "T2"});
    f.lot({"L-4", 100, 0, "2539", "T9"});

    FgInventoryStore store(f.db(), f.ctx().edition);
    EXPECT_EQ(lotsOf(store.OpenFGInventoryLots("KW", "DEV-W", id)), QStringList({"L-4", "L-3", "L-1", "L-2", "L-5"}));
}

TEST(FgInventoryStore, CustomerKXNeverGetsLotsEndingInSOrR)
{
    PlFixture f;
    const qint64 id = f.stdQty(490, "KX", "TRAY", "QFN", "32");
    auto kx = [&](const QString& custId, const QString& lot, const QString& custLot) {
        // Every lot here fits the KX standard quantity, so only the customer lot number sets one
        // apart from another.
        f.lot({lot, 490, 0, "2544", "T1", "N", QVariant(), custLot, custId, "DEV-X", "QFN", "32", "TRAY"});
    };
    kx("KX", "KX0000001A", "CKX-1S");
    kx("KX", "KX0000002A", "CKX-2R");
    kx("KX", "KX0000003C", "CKX-3");
    FgInventoryStore store(f.db(), f.ctx().edition);
    const QList<LotRow> lots = store.OpenFGInventoryLots("KX", "DEV-X", id);
    // The filter reads the customer lot number, ending in S or R, and not the ship lot number: all
    // three ship lot numbers end in A or C.
    ASSERT_EQ(lotsOf(lots), QStringList{"KX0000003C"});
    EXPECT_EQ(lots[0].lotIdOnLabel, "KX0000003");
    // The filter is for "KX" exactly: another spelling of the id lists them all.
    EXPECT_EQ(store.OpenFGInventoryLots("kx", "DEV-X", id).size(), 3);
}

// The request's lots are L-B, L-A twice, L-SHORT, L-HELD and L-GONE. Each is listed only when in
// stock and open at least as far as the request's total for it.
TEST(FgInventoryStore, ShipRequestLotsAndTheEngQualLine)
{
    PlFixture f;
    const qint64 id = f.stdQty(100);
    f.request({"SR-1"});
    f.requestLot("SR-1", "L-B", 60);
    f.requestLot("SR-1", "L-A", 40);
    f.requestLot("SR-1", "L-A", 30);     // a second location of the lot: 70 in all
    f.requestLot("SR-1", "L-SHORT", 80); // only 50 open
    f.requestLot("SR-1", "L-HELD", 10);
    f.requestLot("SR-1", "L-GONE", 10); // not in stock
    f.lot({"L-A", 100});
    f.lot({"L-B", 100, 20});
    f.lot({"L-SHORT", 100, 50});
    f.lot({"L-HELD", 100, 0, "2540", "T1", "Y"});

    FgInventoryStore store(f.db(), f.ctx().edition);
    const QList<LotRow> lots = store.GetShipRequestLots("KW", "SR-1", "DEV-W", id);
    // Listed by ship lot number. L-SHORT is dropped because it has 50 open against 80 named, and
    // L-GONE because it has no inventory row.
    EXPECT_EQ(lotsOf(lots), QStringList({"L-A", "L-B", "L-HELD"}));
    EXPECT_EQ(lots[0].lotQuantity, 70);
    // 100 original less 20 picked.
    EXPECT_EQ(lots[1].openQty, 80);
    // Being on hold does not keep a lot out of this listing; the flag is only carried along.
    EXPECT_EQ(lots[2].onHoldFlag, "Y");
    EXPECT_FALSE(store.HasEngQualLot("KW", "SR-1", "DEV-W"));
    f.requestLot("SR-1", "ENG/QUAL LOT", 100);
    // The request row is added after the first look-up, so each call reads the details as they
    // stand.
    EXPECT_TRUE(store.HasEngQualLot("KW", "SR-1", "DEV-W"));
    // The request is for DEV-W, so asking for DEV-X finds no ENG/QUAL line.
    EXPECT_FALSE(store.HasEngQualLot("KW", "SR-1", "DEV-X"));
}

TEST(FgInventoryStore, StandardQuantitiesThatFitTheDevice)
{
    PlFixture f;
    const qint64 a = f.stdQty(100);
    f.stdQty(50, "KW", "TUBE", "DIP", "16"); // no lot of that lead count
    const qint64 c = f.stdQty(25);
    f.stdQty(100, "KY");
    f.lot({"L1"});
    f.lot({"L2"}); // a second lot of the same kind lists nothing twice
    const db::RowSet rs = FgInventoryStore(f.db(), f.ctx().edition).GetStdQtyOptions("KW", "DEV-W");
    ASSERT_EQ(rs.size(), 2);
    // Left out are the DIP-16 quantity, which no lot of the device matches, and KY's. L1 and L2
    // are of one kind, so each option still comes once.
    EXPECT_EQ(rs.integer(0, "id"), a);
    EXPECT_EQ(rs.integer(1, "id"), c);
    EXPECT_EQ(rs.integer(1, "std_qty"), 25);
    // DEV-X has no lot, so no standard quantity fits it.
    EXPECT_TRUE(FgInventoryStore(f.db(), f.ctx().edition).GetStdQtyOptions("KW", "DEV-X").isEmpty());
}

TEST(FgInventoryStore, AReservationNeedsOneRowWithThePiecesOpen)
{
    PlFixture f;
    f.lot({"L1", 100, 30});
    FgInventoryStore store(f.db(), f.ctx().edition);
    // 100 original less 30 picked leaves 70 open, so 71 is refused and the picked count is left as
    // it was.
    EXPECT_FALSE(store.AddFGPickQty("KW", "L1", 71));
    EXPECT_EQ(f.picked("L1"), 30);
    EXPECT_TRUE(store.AddFGPickQty("KW", "L1", 70));
    EXPECT_EQ(f.picked("L1"), 100);
    EXPECT_FALSE(store.AddFGPickQty("KW", "L1", 1));
    // The customer is part of the match, so the same lot number under KY reserves nothing.
    EXPECT_FALSE(store.AddFGPickQty("KY", "L1", 1)); // another customer's lot
    EXPECT_FALSE(store.AddFGPickQty("KW", "NONE", 1));
    // Subtracting returns the number of rows changed: 100 less 60 leaves 40 picked.
    EXPECT_EQ(store.SubtractFGPickQty("KW", "L1", 60), 1);
    EXPECT_EQ(f.picked("L1"), 40);
    EXPECT_EQ(store.SubtractFGPickQty("KW", "NONE", 1), 0);
}

TEST(PickingListStore, InvoicesWithoutAPickingList)
{
    PlFixture f;
    f.request({"SR-1"});
    f.invoice("INV-1", "SR-1");
    f.invoice("INV-2", "SR-NONE"); // no ship request row
    f.invoice("INV-3", "SR-1");
    PickingListStore store(f.db(), f.ctx().edition);

    // The invoice number is matched whatever its case.
    const auto h = store.GetInvoiceForPickingList("inv-1");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->invoiceNo, "INV-1");
    EXPECT_EQ(h->custId, "KW");
    EXPECT_EQ(h->sorDnNo, "SR-1");
    EXPECT_EQ(h->qty, "250");
    EXPECT_EQ(h->unitPrice, "0.125");
    EXPECT_EQ(h->etd, QDate(2026, 12, 20));
    EXPECT_EQ(h->invoiceDate, QDate(2026, 12, 18));
    EXPECT_EQ(h->salesOrder, "so-1");

    // INV-2 has no ship request row, yet it is still returned, with the defaults shown below in
    // place of the request's figures.
    const auto bare = store.GetInvoiceForPickingList("INV-2");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->qty, "0");
    EXPECT_EQ(bare->unitPrice, "0.00");
    EXPECT_EQ(bare->custPoNo, "");
    EXPECT_EQ(bare->etd, std::nullopt);
    EXPECT_FALSE(store.GetInvoiceForPickingList("INV-9"));

    // A picking list takes its invoice out; one without an invoice number
    // hides nothing.
    f.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no) VALUES ('P-1', 'INV-3')");
    // In SQL a null among the values of a NOT IN makes the test fail for every row, so a master
    // row without an invoice number must still leave the other invoices listed.
    f.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no) VALUES ('P-2')");
    EXPECT_FALSE(store.GetInvoiceForPickingList("INV-3"));
    EXPECT_TRUE(store.GetInvoiceForPickingList("INV-1"));
    const db::BoundStatement find = PickingListStore::invoiceFindStatement(f.db().dialect());
    const db::RowSet rs = f.db().query(find.sql, find.params);
    // INV-3 is out because P-1 names it.
    ASSERT_EQ(rs.size(), 2);
    EXPECT_EQ(rs.text(0, "invoice_no"), "INV-1");
    EXPECT_EQ(rs.text(1, "invoice_no"), "INV-2");
}

TEST(PickingListStore, ReadersAndRemarks)
{
    PlFixture f;
    f.invoice("INV-1", "SR-1");
    PickingListStore store(f.db(), f.ctx().edition);
    EXPECT_TRUE(store.GetPickingListRemarks().isEmpty());
    // The number holds a quote and is bound as a parameter, so it is stored as typed.
    const qint64 id = f.db().insert("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, cust_id, remark, std_qty, total_ship_qty, "
                                    "date_order_receive) VALUES (?, 'INV-1', 'KW', 'FRAGILE', 100, 250, '2026-12-18')",
                                    {"INV-1P2612'01"});
    f.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no, remark) VALUES ('P-2', 'FRAGILE'), ('P-3', ''), ('P-4', 'AIR')");
    // Remarks come back once each, sorted, with the empty one dropped: FRAGILE is stored twice and
    // listed once.
    EXPECT_EQ(store.GetPickingListRemarks(), QStringList({"AIR", "FRAGILE"}));

    const auto m = store.GetPickingListMaster("inv-1p2612'01");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, id);
    EXPECT_EQ(m->stdQty, 100);
    EXPECT_EQ(m->siStdQty, std::nullopt);
    EXPECT_EQ(m->dateOrderReceive, QDate(2026, 12, 18));
    // The text is bound as a value, so it matches no list number and no row is returned.
    EXPECT_FALSE(store.GetPickingListMaster("X' OR '1'='1"));

    for (const char* lot : {"L2", "L1"}) {
        f.db().exec("INSERT INTO tQA2_PL_DETAILS (pl_id, ship_lot_no, date_code, ship_transfer_qty) VALUES (?, ?, '2540', 10)",
                    {id, lot});
    }
    const QList<PickingListDetail> lines = store.GetPickingListDetails(id);
    ASSERT_EQ(lines.size(), 2);
    // Rows keep their insertion order, L2 before L1, and are not sorted by lot.
    EXPECT_EQ(lines[0].shipLotNo, "L2"); // as saved
    // The FG code comes from the saved date code, as for the inventory lots above.
    EXPECT_EQ(lines[0].fgCode, "F40");
    EXPECT_EQ(lines[0].traceCode, std::nullopt);
    EXPECT_TRUE(store.GetPickingListDetails(id + 1).isEmpty());

    const db::BoundStatement find = PickingListStore::pickingListFindStatement(f.db().dialect());
    const db::RowSet rs = f.db().query(find.sql, find.params); // only lists whose invoice the plant has
    // P-2 to P-4 carry no invoice number, so only the list of INV-1 is found.
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, "cust_id"), "KW");
}
