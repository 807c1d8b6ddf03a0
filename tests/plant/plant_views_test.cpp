#include "plant/plant.h"
#include "plant_test_util.h"
#include "platform/db/dialect.h"
#include "platform/errors.h"
#include "support/test_db.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test::plant;

namespace {

// A small plant: customer KX with one ship request SR1 whose lot L1 stands
// on two storage locations, a lot L2 that is not in the inventory and the
// ENG/QUAL line; customer KY has its own lot L1 in the inventory, and a
// request SR2 without any lot line.
class PlantViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Database& db = t.db();
        insertRow(db, zq(db, "tzq_customer_master"), {"cust_id", "cust_name", "currency_code"}, {"KX", "KX SEMI", "USD"});
        insertRow(db, zq(db, "tzq_customer_master"), {"cust_id", "cust_name", "currency_code"}, {"KY", "KY DEVICES", "JPY"});
        const QStringList req = {"SHIP_NO", "CUST_ID", "LINE_ITEM", "DEVICE_TYPE"};
        insertRow(db, zq(db, "tZQ_CUSTOMER_SHIP_REQUEST"), req, {"SR1", "KX", "10", "DEV-A"});
        insertRow(db, zq(db, "tZQ_CUSTOMER_SHIP_REQUEST"), req, {"SR2", "KY", "20", "DEV-B"});
        const QStringList det = {"SHIP_NO", "SHIP_LOT_NO", "LOT_QUANTITY", "STORAGE_LOCATION"};
        insertRow(db, zq(db, "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS"), det, {"SR1", "L1", 300, "B"});
        insertRow(db, zq(db, "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS"), det, {"SR1", "l1 ", 200, "A"});
        insertRow(db, zq(db, "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS"), det, {"SR1", "L2", 50, "C"});
        insertRow(db, zq(db, "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS"), det, {"SR1", "ENG/QUAL LOT", 70, QVariant()});
        const QStringList inv = {"cust_id", "SHIP_LOT_NO", "cust_lot_no", "device_type", "date_code", "pkg_abbr", "lead_count",
                                 "pack_method", "fgi_original_qty", "fgi_pick_qty", "fgi_onhold_flag", "coo"};
        insertRow(db, zq(db, "tZQ_FG_INVENTORY"), inv, {"KX", "L1", "C1", "DEV-A", "2601", "QFN", "32", "TRAY", 900, 100, "N", "MY"});
        insertRow(db, zq(db, "tZQ_FG_INVENTORY"), inv, {"KY", "L1", "C9", "DEV-B", "2602", "SOT", "3", "TNR", 5000, 0, "Y", "PH"});
    }

    test::TestDb t;
};

} // namespace

TEST_F(PlantViews, CustomerMasterListsEveryCustomer)
{
    const db::RowSet rs = t.db().query("SELECT cust_id, cust_name, currency_code FROM vqa2_zq_customer_master ORDER BY cust_id");
    ASSERT_EQ(rs.size(), 2);
    EXPECT_EQ(rs.text(0, "cust_id"), "KX");
    EXPECT_EQ(rs.text(0, "cust_name"), "KX SEMI");
    EXPECT_EQ(rs.text(1, "currency_code"), "JPY");
}

TEST_F(PlantViews, ShipRequestHasOneRowPerLotWithItsInventory)
{
    const db::RowSet rs = t.db().query(
        "SELECT ship_lot_no, ship_transfer_qty, line_item, device_type, cust_lot_no, fgi_original_qty, fgi_pick_qty, fgi_open_qty, "
        "coo FROM vqa2_zq_ship_req WHERE cust_id = ? AND ship_no = ? ORDER BY ship_lot_no",
        {"KX", "SR1"});
    ASSERT_EQ(rs.size(), 3);
    // The ENG/QUAL line stays, without inventory.
    EXPECT_EQ(rs.text(0, "ship_lot_no"), "ENG/QUAL LOT");
    EXPECT_EQ(rs.integer(0, "ship_transfer_qty"), 70);
    EXPECT_TRUE(rs.isNull(0, "fgi_open_qty"));
    // L1 on two locations (spelt in two ways) is one lot of 500, joined to
    // KX's inventory row, not to KY's lot of the same number.
    EXPECT_EQ(rs.text(1, "ship_lot_no").trimmed().toUpper(), "L1");
    EXPECT_EQ(rs.integer(1, "ship_transfer_qty"), 500);
    EXPECT_EQ(rs.text(1, "cust_lot_no"), "C1");
    EXPECT_EQ(rs.integer(1, "fgi_open_qty"), 800);
    EXPECT_EQ(rs.text(1, "coo"), "MY");
    EXPECT_EQ(rs.text(1, "line_item"), "10");
    EXPECT_EQ(rs.text(1, "device_type"), "DEV-A");
    // L2 is named but not in stock.
    EXPECT_EQ(rs.text(2, "ship_lot_no"), "L2");
    EXPECT_EQ(rs.integer(2, "ship_transfer_qty"), 50);
    EXPECT_TRUE(rs.isNull(2, "fgi_original_qty"));
}

TEST_F(PlantViews, RequestWithoutLotsIsStillAnOrder)
{
    const db::RowSet rs = t.db().query("select line_item, device_type from vQA2_ZQ_SHIP_REQ where cust_id = ? and ship_no = ? ", {"KY", "SR2"});
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, "line_item"), "20");
    // Another customer's ship number is not this customer's order.
    EXPECT_TRUE(t.db().query("select line_item from vqa2_zq_ship_req where cust_id = ? and ship_no = ?", {"KY", "SR1"}).isEmpty());
}

TEST_F(PlantViews, ViewsFollowThePickQuantityAtOnce)
{
    db::Database& db = t.db();
    db.exec("update " + zq(db, "tzq_fg_inventory") + " set fgi_pick_qty = fgi_pick_qty + ? where cust_id = ? and ship_lot_no = ?",
            {350, "KX", "L1"});
    EXPECT_EQ(db.scalar("SELECT fgi_open_qty FROM vqa2_zq_ship_req WHERE ship_no = 'SR1' AND ship_lot_no = 'L1'").toLongLong(), 450);
    EXPECT_EQ(db.scalar("SELECT fgi_pick_qty FROM vqa2_zq_fgi_inventory WHERE cust_id = 'KX' AND ship_lot_no = 'L1'").toLongLong(), 450);
}

TEST_F(PlantViews, InventoryViewHasOneRowPerCustomerLot)
{
    db::Database& db = t.db();
    EXPECT_EQ(columnsOf(db, "temp", "vqa2_zq_fgi_inventory"),
              QStringList({"ship_lot_no", "cust_lot_no", "date_code", "trace_code", "shelf_no", "pkg_abbr", "lead_count",
                           "fgi_original_qty", "fgi_pick_qty", "fgi_transfer_qty", "pack_method", "fgi_onhold_flag", "coo",
                           "fgi_status", "cust_id", "device_type"}));
    const db::RowSet rs = db.query("SELECT cust_id, fgi_original_qty, fgi_onhold_flag FROM vqa2_zq_fgi_inventory WHERE ship_lot_no = ? ORDER BY cust_id", {"L1"});
    ASSERT_EQ(rs.size(), 2);
    EXPECT_EQ(rs.integer(0, "fgi_original_qty"), 900);
    EXPECT_EQ(rs.text(1, "fgi_onhold_flag"), "Y");
}

// Key texts compare as on SQL Server: case and trailing blanks do not count,
// in a lookup, in a unique key, through the views and in a join.
TEST_F(PlantViews, KeyTextsIgnoreCaseAndTrailingBlanks)
{
    db::Database& db = t.db();
    struct Case {
        QString sql;
        db::Params params;
        qint64 rows;
    } cases[] = {
        {"SELECT COUNT(*) FROM " + zq(db, "tZQ_CUSTOMER_SHIP_REQUEST") + " WHERE SHIP_NO = ?", {"sr1  "}, 1},
        {"SELECT COUNT(*) FROM " + zq(db, "tZQ_FG_INVENTORY") + " WHERE SHIP_LOT_NO = ? AND cust_id = ?", {"l1", "kx "}, 1},
        {"SELECT COUNT(*) FROM " + zq(db, "tZQ_FG_INVENTORY") + " WHERE SHIP_LOT_NO = ?", {" L1"}, 0}, // leading blanks count
        {"SELECT COUNT(*) FROM vqa2_zq_customer_master WHERE cust_id = ?", {"kx "}, 1},
        {"SELECT COUNT(*) FROM vqa2_zq_ship_req WHERE cust_id = ? AND ship_no = ? AND ship_lot_no = ?", {"kx", "Sr1 ", "l1  "}, 1},
        {"SELECT COUNT(*) FROM vqa2_zq_fgi_inventory WHERE cust_id = ? AND device_type = ?", {"Kx", "dev-a "}, 1},
        {"SELECT COUNT(*) FROM " + zq(db, "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS") + " d JOIN " + zq(db, "tZQ_FG_INVENTORY") +
             " i ON i.SHIP_LOT_NO = d.SHIP_LOT_NO AND i.cust_id = 'KX' WHERE d.SHIP_NO = 'SR1'",
         {}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db.scalar(c.sql, c.params).toLongLong(), c.rows) << c.sql.toStdString();

    // A customer id that differs only in case and trailing blanks is the same key.
    EXPECT_THROW(insertRow(db, zq(db, "tzq_customer_master"), {"cust_id"}, {"kx "}), DbError);
}

// A join of key texts whose columns carry no index: the embedded engine
// builds a temporary index for the statement and, in SQLite 3.40, would
// screen it with a Bloom filter that hashes a text by its bytes, so "10 "
// would never meet "10". The connection turns that optimisation off.
TEST_F(PlantViews, KeyTextJoinWithoutIndexIgnoresTrailingBlanks)
{
    db::Database& db = t.db();
    insertRow(db, zq(db, "tZQ_FGI_MASTER"), {"invoice_no", "cust_id", "ship_authorize", "cust_line_no"}, {"INV1", "KX", "SR1", "10 "});
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + zq(db, "tZQ_CUSTOMER_SHIP_REQUEST") + " r JOIN " + zq(db, "tZQ_FGI_MASTER") +
                        " b ON b.cust_line_no = r.LINE_ITEM")
                  .toLongLong(),
              1);
}
