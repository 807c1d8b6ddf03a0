// The records of the demo set-up agree with each other as the program's own
// saves would leave them.
#include "demo_folder.h"
#include "platform/db/dialect.h"
#include "support/test_db.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

using LotKey = QPair<QString, QString>; // customer, lot

QMap<LotKey, qint64> pickQuantities(db::Database& db)
{
    QMap<LotKey, qint64> out;
    const db::RowSet rs = db.query("SELECT cust_id, SHIP_LOT_NO, fgi_pick_qty FROM " + db.dialect().zqObject("tZQ_FG_INVENTORY"));
    for (int i = 0; i < rs.size(); ++i)
        out[{rs.text(i, "cust_id"), rs.text(i, "SHIP_LOT_NO")}] = rs.integer(i, "fgi_pick_qty");
    return out;
}

} // namespace

// Every saved picking list reserves in the plant's inventory exactly the
// pieces of its lines, ships its Total Ship Qty, and its lines carry the
// lot's open pieces before it; every packing advice by picking list packs
// lots of its own list only, no more pieces than the list has of them.
TEST(DemoRecords, PickingListsReserveTheirLinesAndPackingAdvicesPackOnlyTheirLots)
{
    test::DemoFolder d;
    db::Database& db = *d.db;
    test::TestDb plantOnly; // the plant's demo data before the program's records
    ASSERT_TRUE(plant::loadDemoData(plantOnly.db()));
    const QMap<LotKey, qint64> before = pickQuantities(plantOnly.db());
    const QMap<LotKey, qint64> after = pickQuantities(db);
    ASSERT_EQ(after.keys(), before.keys());

    const db::RowSet lists = db.query("SELECT id, pl_no, cust_id, total_ship_qty FROM tQA2_PL_MASTER");
    ASSERT_GE(lists.size(), 1);
    QMap<LotKey, qint64> reserved;
    for (int i = 0; i < lists.size(); ++i) {
        const QString plNo = lists.text(i, "pl_no");
        SCOPED_TRACE(plNo.toStdString());
        const QString cust = lists.text(i, "cust_id");
        const db::RowSet lines = db.query("SELECT ship_lot_no, open_qty, ship_transfer_qty, balance_qty FROM tQA2_PL_DETAILS "
                                          "WHERE pl_id = ?",
                                          {lists.integer(i, "id")});
        EXPECT_FALSE(lines.isEmpty());
        qint64 shipped = 0;
        for (int j = 0; j < lines.size(); ++j) {
            const LotKey lot{cust, lines.text(j, "ship_lot_no")};
            SCOPED_TRACE(lot.second.toStdString());
            ASSERT_TRUE(before.contains(lot));
            const qint64 qty = lines.integer(j, "ship_transfer_qty");
            EXPECT_GT(qty, 0);
            reserved[lot] += qty;
            shipped += qty;
            const qint64 open = db.scalar("SELECT fgi_original_qty FROM " + db.dialect().zqObject("tZQ_FG_INVENTORY")
                                              + " WHERE cust_id = ? AND SHIP_LOT_NO = ?",
                                          {lot.first, lot.second})
                                    .toLongLong()
                - before.value(lot);
            EXPECT_EQ(lines.integer(j, "open_qty"), open);
            EXPECT_EQ(lines.integer(j, "balance_qty"), open - qty);
        }
        EXPECT_EQ(shipped, lists.integer(i, "total_ship_qty"));

        const db::RowSet packed = db.query("SELECT c.ship_lot_no, SUM(CAST(c.inner_box_qty AS INTEGER)) AS qty "
                                           "FROM tQA2_PACKING_ADVICE_MASTER2 b JOIN tQA2_PACKING_ADVICE_DETAILS2 c ON c.pa_id = b.id "
                                           "WHERE b.pl_no = ? GROUP BY c.ship_lot_no",
                                           {plNo});
        for (int j = 0; j < packed.size(); ++j) {
            const QString lot = packed.text(j, "ship_lot_no");
            const db::RowSet line = db.query("SELECT ship_transfer_qty FROM tQA2_PL_DETAILS WHERE pl_id = ? AND ship_lot_no = ?",
                                             {lists.integer(i, "id"), lot});
            ASSERT_EQ(line.size(), 1) << "packed but not on the list: " << lot.toStdString();
            EXPECT_LE(packed.integer(j, "qty"), line.integer(0, "ship_transfer_qty")) << lot.toStdString();
        }
    }
    // Every packing advice by picking list belongs to a saved picking list.
    EXPECT_TRUE(db.query("SELECT pl_no FROM tQA2_PACKING_ADVICE_MASTER2 WHERE pl_no NOT IN (SELECT pl_no FROM tQA2_PL_MASTER)")
                    .isEmpty());

    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        EXPECT_EQ(it.value() - before.value(it.key()), reserved.value(it.key()))
            << it.key().first.toStdString() << " " << it.key().second.toStdString();
    }
}
