#include "plant/demo_data.h"
#include "plant/plant.h"
#include "plant_test_util.h"
#include "platform/db/dialect.h"
#include "support/test_db.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test::plant;

namespace {

class PlantDemoData : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(plant::loadDemoData(t.db())); }

    db::Database& db() { return t.db(); }
    QString f1() const { return t.settings().plant.fillLotField1; }
    QString f2() const { return t.settings().plant.fillLotField2; }

    QStringList shipIds() { return firstColumn(db().query("SELECT SHIP_NO FROM " + zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST") + " ORDER BY SHIP_NO")); }

    // The country of origin that the reference edition's line dialog shows
    // for a lot, with the statements it runs: for KZ shipping into the EU
    // the lot master's origin, else the request's COO upper-cased and
    // mapped to two letters.
    QString dialogCoo(const QString& shipNo, const QString& lot)
    {
        const db::RowSet head = db().query("SELECT CUST_ID, COUNTRY_OF_SHIPMENT FROM " + zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST") + " WHERE SHIP_NO = ?",
                                           {shipNo});
        if (head.text(0, "CUST_ID") == QLatin1String("KZ")
            && db().scalar("SELECT count(*) FROM " + zq(db(), "tZQ_EU_COUNTRY_LIST") + " WHERE COUNTRY_CODE = ?",
                           {head.text(0, "COUNTRY_OF_SHIPMENT")})
                       .toLongLong()
                   > 0) {
            const QString moo = db::variantText(db().scalar(" select b.MOO_NUM from " + zq(db(), "tZQ_FG_INVENTORY") + " a, " +
                                                                zq(db(), "tZQ_FW_PT_LOT_MASTER") +
                                                                " b where a.SHIP_LOT_NO = ? and a.QEL_LOT_NO = b.QEL_LOT_NO",
                                                            {lot}));
            if (!moo.isEmpty())
                return moo;
        }
        const db::RowSet coo = db().query("SELECT upper(COO) FROM " + zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS") +
                                              " WHERE SHIP_NO = ? AND SHIP_LOT_NO = ? ORDER BY STORAGE_LOCATION,SHIP_LOT_NO",
                                          {shipNo, lot});
        if (coo.isEmpty())
            return QString();
        const QString three = coo.text(0, 0);
        const db::RowSet two = db().query("SELECT TWODIGITCOO FROM " + db().dialect().cooReference() + " WHERE THREEDIGITCOO = ?", {three});
        return two.isEmpty() ? three : two.text(0, 0);
    }

    QString assemblyPlant(const QString& lot)
    {
        return db::variantText(db().scalar("SELECT ASSEMBLY_PLANT FROM " + zq(db(), "tZQ_FG_INVENTORY") + " WHERE " + f1() + " = ?", {lot}));
    }

    test::TestDb t;
};

} // namespace

TEST_F(PlantDemoData, LoadsOnceAndLeavesADatabaseInUseAlone)
{
    const qint64 boxes = db().scalar("SELECT COUNT(*) FROM " + db().dialect().mesView()).toLongLong();
    EXPECT_GT(boxes, 0);
    EXPECT_FALSE(plant::loadDemoData(db()));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + db().dialect().mesView()).toLongLong(), boxes);
}

TEST_F(PlantDemoData, KeysHaveTheirFormats)
{
    for (const QString& ship : shipIds())
        EXPECT_EQ(ship.size(), 16) << ship.toStdString();
    const QStringList lots = firstColumn(db().query("SELECT SHIP_LOT_NO FROM " + zq(db(), "tZQ_FG_INVENTORY")));
    EXPECT_GE(lots.size(), 15);
    for (const QString& lot : lots)
        EXPECT_EQ(lot.size(), 10) << lot.toStdString();
    const db::RowSet customers = db().query("SELECT cust_id, cust_name, currency_code FROM vqa2_zq_customer_master");
    for (int i = 0; i < customers.size(); ++i) {
        const QString id = customers.text(i, "cust_id");
        EXPECT_TRUE(id.size() <= 10 && id == id.toUpper()) << id.toStdString();
        EXPECT_FALSE(customers.text(i, "cust_name").isEmpty());
        EXPECT_TRUE(customers.text(i, "currency_code").size() >= 1 && customers.text(i, "currency_code").size() <= 5);
    }
    for (const QString& inv : firstColumn(db().query("SELECT invoice_no FROM " + zq(db(), "tZQ_FGI_MASTER"))))
        EXPECT_GE(inv.size(), 9) << inv.toStdString();
}

// The order quantity is the sum of the lot lines, and every real lot is in
// the customer's inventory with the location its first line names.
TEST_F(PlantDemoData, RequestsAddUpAndTheirLotsAreInStock)
{
    const QString req = zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST");
    const QString det = zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS");
    const QString inv = zq(db(), "tZQ_FG_INVENTORY");
    EXPECT_TRUE(db().query("SELECT r.SHIP_NO FROM " + req + " r WHERE r.QTY <> (SELECT SUM(d.LOT_QUANTITY) FROM " + det +
                           " d WHERE d.SHIP_NO = r.SHIP_NO)")
                    .isEmpty());
    EXPECT_TRUE(db().query("SELECT r.CUST_ID FROM " + req + " r WHERE r.CUST_ID NOT IN (SELECT cust_id FROM vqa2_zq_customer_master)").isEmpty());

    const db::RowSet lines = db().query("SELECT d.SHIP_NO, d.SHIP_LOT_NO, r.CUST_ID FROM " + det + " d JOIN " + req +
                                        " r ON r.SHIP_NO = d.SHIP_NO WHERE d.SHIP_LOT_NO <> ?",
                                        {QString::fromLatin1(plant::kEngQualLot)});
    ASSERT_GE(lines.size(), 10);
    for (int i = 0; i < lines.size(); ++i) {
        const QString lot = lines.text(i, "SHIP_LOT_NO");
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + inv + " WHERE cust_id = ? AND SHIP_LOT_NO = ?", {lines.text(i, "CUST_ID"), lot}).toLongLong(), 1)
            << lot.toStdString();
        const QString firstLocation = db().query("SELECT STORAGE_LOCATION FROM " + det + " WHERE SHIP_NO = ? AND SHIP_LOT_NO = ? ORDER BY STORAGE_LOCATION",
                                                 {lines.text(i, "SHIP_NO"), lot})
                                          .text(0, 0);
        const db::RowSet location = db().query("SELECT " + f2() + " FROM " + inv + " WHERE " + f1() + " = ? ", {lot});
        ASSERT_EQ(location.size(), 1) << "ship lot numbers are unique over all customers: " << lot.toStdString();
        EXPECT_EQ(location.text(0, 0), firstLocation) << lot.toStdString();
        EXPECT_FALSE(firstLocation.isEmpty());
    }
    // The shelf is the same place, whichever column [FillLot] Field2 names.
    EXPECT_TRUE(db().query("SELECT SHIP_LOT_NO FROM " + inv + " WHERE shelf_no <> STORAGE_LOCATION").isEmpty());
}

TEST_F(PlantDemoData, InvoicesPointAtRequestsOfTheirCustomer)
{
    const db::RowSet rs = db().query(
        "SELECT a.invoice_no, a.cust_id, a.cust_line_no, a.device_type, b.CUST_ID AS req_cust, b.LINE_ITEM, b.DEVICE_TYPE AS req_device "
        "FROM " + zq(db(), "tZQ_FGI_MASTER") + " a LEFT JOIN " + zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST") + " b ON a.ship_authorize = b.SHIP_NO");
    ASSERT_FALSE(rs.isEmpty());
    for (int i = 0; i < rs.size(); ++i) {
        const std::string inv = rs.text(i, "invoice_no").toStdString();
        EXPECT_EQ(rs.text(i, "cust_id"), rs.text(i, "req_cust")) << inv;
        EXPECT_EQ(rs.text(i, "cust_line_no"), rs.text(i, "LINE_ITEM")) << inv;
        EXPECT_EQ(rs.text(i, "device_type"), rs.text(i, "req_device")) << inv;
    }
    // At most one invoice per ship request, line and customer; every one is
    // found by the invoice window's header query and is an order there.
    EXPECT_TRUE(db().query("SELECT ship_authorize FROM " + zq(db(), "tZQ_FGI_MASTER") +
                           " GROUP BY ship_authorize, cust_line_no, cust_id HAVING COUNT(*) > 1")
                    .isEmpty());
    const db::RowSet orders = db().query("SELECT a.invoice_no, (SELECT COUNT(*) FROM vqa2_zq_ship_req v WHERE v.cust_id = a.cust_id AND "
                                         "v.ship_no = a.ship_authorize) AS lines FROM " + zq(db(), "tZQ_FGI_MASTER") +
                                         " a INNER JOIN vqa2_zq_customer_master b ON a.cust_id = b.cust_id");
    EXPECT_EQ(orders.size(), rs.size());
    for (int i = 0; i < orders.size(); ++i)
        EXPECT_GT(orders.integer(i, "lines"), 0) << orders.text(i, "invoice_no").toStdString();
    // Invoiced lots belong to their invoice's request, one row per invoice and lot.
    EXPECT_TRUE(db().query("SELECT c.invoice_no FROM " + zq(db(), "vZQ_FGI_DETAILS") + " c JOIN " + zq(db(), "tZQ_FGI_MASTER") +
                           " a ON a.invoice_no = c.invoice_no WHERE NOT EXISTS (SELECT 1 FROM " + zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS") +
                           " d WHERE d.SHIP_NO = a.ship_authorize AND d.SHIP_LOT_NO = c.ship_lot_no)")
                    .isEmpty());
    EXPECT_TRUE(db().query("SELECT invoice_no FROM " + zq(db(), "vZQ_FGI_DETAILS") + " GROUP BY invoice_no, ship_lot_no HAVING COUNT(*) > 1").isEmpty());
}

// The MES inner boxes belong to ship requests, carry their order header and
// add up to the order, lot by lot; the packing plan they follow adds up too.
TEST_F(PlantDemoData, MesBoxesMatchTheirOrders)
{
    const db::RowSet boxes = db().query("SELECT m.SHIP_REQ_ID, m.BOX_ID, m.LOT_QTY, m.INVOICE_NO, m.LINE_ITEM, m.CUST_ID, m.DEVICE_TYPE, "
                                        "m.SALES_ORDER, r.SHIP_NO, r.LINE_ITEM AS r_line, r.CUST_ID AS r_cust, r.DEVICE_TYPE AS r_device, "
                                        "r.SALES_ORDER AS r_so, f.invoice_no AS r_invoice FROM " + db().dialect().mesView() +
                                        " m LEFT JOIN " + zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST") + " r ON r.SHIP_NO = m.SHIP_REQ_ID LEFT JOIN " +
                                        zq(db(), "tZQ_FGI_MASTER") + " f ON f.ship_authorize = r.SHIP_NO");
    ASSERT_GE(boxes.size(), 20);
    QSet<QString> boxIds;
    QMap<QString, qint64> perShipLot;
    for (int i = 0; i < boxes.size(); ++i) {
        const QString box = boxes.text(i, "BOX_ID");
        const std::string b = box.toStdString();
        EXPECT_FALSE(boxes.isNull(i, "SHIP_NO")) << b;
        EXPECT_FALSE(boxIds.contains(box)) << "box id twice: " << b;
        boxIds.insert(box);
        EXPECT_TRUE(box.startsWith(QLatin1String("3S"))) << b;
        EXPECT_EQ(boxes.text(i, "INVOICE_NO"), boxes.text(i, "r_invoice")) << b;
        EXPECT_EQ(boxes.text(i, "LINE_ITEM"), boxes.text(i, "r_line")) << b;
        EXPECT_EQ(boxes.text(i, "CUST_ID"), boxes.text(i, "r_cust")) << b;
        EXPECT_EQ(boxes.text(i, "DEVICE_TYPE"), boxes.text(i, "r_device")) << b;
        EXPECT_EQ(boxes.text(i, "SALES_ORDER"), boxes.text(i, "r_so")) << b;
        perShipLot[boxes.text(i, "SHIP_REQ_ID") + u'|' + box.mid(2, 10)] += boxes.text(i, "LOT_QTY").toLongLong();
    }
    // Lot by lot (the lot being characters 3 to 12 of the box id) the boxes
    // hold what the request names.
    const db::RowSet lots = db().query("SELECT SHIP_NO, SHIP_LOT_NO, SUM(LOT_QUANTITY) AS qty FROM " + zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS") +
                                       " WHERE SHIP_NO IN (SELECT SHIP_REQ_ID FROM " + db().dialect().mesView() + ") GROUP BY SHIP_NO, SHIP_LOT_NO");
    QMap<QString, qint64> named;
    for (int i = 0; i < lots.size(); ++i)
        named[lots.text(i, "SHIP_NO") + u'|' + lots.text(i, "SHIP_LOT_NO")] = lots.integer(i, "qty");
    EXPECT_EQ(perShipLot, named);

    // The order total the QA2 window reads equals the request's quantity.
    for (const QString& ship : firstColumn(db().query("SELECT DISTINCT SHIP_REQ_ID FROM " + db().dialect().mesView()))) {
        EXPECT_EQ(db().scalar("SELECT SUM(CAST(LOT_QTY AS int)) FROM " + db().dialect().mesView() + " WHERE SHIP_REQ_ID = ? GROUP BY SHIP_REQ_ID", {ship}),
                  db().scalar("SELECT QTY FROM " + zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST") + " WHERE SHIP_NO = ?", {ship}))
            << ship.toStdString();
    }

    // The plan's boxes are the MES boxes, numbered on per lot.
    QSet<QString> planned;
    QMap<QString, int> boxesOfLot;
    for (const plant::demo::PackLine& p : plant::demo::packingPlan()) {
        for (int k = 0; k < p.innerBoxes; ++k)
            planned.insert(plant::demo::innerBoxId(p.lot, ++boxesOfLot[p.lot]));
    }
    EXPECT_EQ(planned, boxIds);
}

// Each outer box of the plan holds lots of one country of origin where the
// customer's rule asks for it (KZ always, KY with the label note).
TEST_F(PlantDemoData, PlannedOuterBoxesKeepOneCountryOfOrigin)
{
    QMap<QString, QSet<QString>> cooOfBox;
    for (const plant::demo::PackLine& p : plant::demo::packingPlan())
        cooOfBox[p.shipNo + u'/' + QString::number(p.outerBox)].insert(dialogCoo(p.shipNo, p.lot));
    for (auto it = cooOfBox.cbegin(); it != cooOfBox.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
    EXPECT_NE(dialogCoo(plant::demo::kShipVmiLabel, "KY2600001A"), dialogCoo(plant::demo::kShipVmiLabel, "KY2600002A"));
}

// The country-of-origin check against the inventory, as the reference
// edition makes it: exact text, trailing blanks aside.
TEST_F(PlantDemoData, CountryOfOriginAcceptsAndRefusesTheDocumentedLots)
{
    struct Case {
        const char* shipNo;
        const char* lot;
        const char* coo;
        bool accepted;
    } cases[] = {
        {plant::demo::kShipEu, "KZ2600001A", "MY", true},     // from the lot master (EU)
        {plant::demo::kShipEu, "KZ2600002A", "MY", true},
        {plant::demo::kShipEu, "KZ2600003A", "PH", true},     // no lot master row: the request's PHL
        {plant::demo::kShipCooRefused, "KZ2600004A", "MY", true},
        {plant::demo::kShipCooRefused, "KZ2600005A", "MY", false}, // plant TH
        {plant::demo::kShipCooRefused, "KZ2600006A", "MY", false}, // no plant
        {plant::demo::kShipVmiLabel, "KY2600001A", "MY", true},  // stored as "my"
        {plant::demo::kShipVmiLabel, "KY2600002A", "PH", true},
        {plant::demo::kShipB2b, "KX2600001A", "MY", true},
        {plant::demo::kShipB2b, "KX2600003C", "MY", true},
    };
    for (const Case& c : cases) {
        const QString coo = dialogCoo(c.shipNo, c.lot);
        EXPECT_EQ(coo, QString::fromLatin1(c.coo)) << c.lot;
        const bool accepted = coo.trimmed().isEmpty() || assemblyPlant(c.lot).trimmed() == coo.trimmed();
        EXPECT_EQ(accepted, c.accepted) << c.lot;
    }
    // The lot on two location rows: a sum of 600, a first row of 400.
    EXPECT_EQ(db().scalar("SELECT ifnull(SUM(LOT_QUANTITY),0) FROM " + zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS") + " WHERE SHIP_NO = ? AND SHIP_LOT_NO = ?",
                          {plant::demo::kShipCooRefused, "KZ2600004A"})
                  .toLongLong(),
              600);
    // Lot master origins agree with the inventory's plant.
    EXPECT_TRUE(db().query("SELECT b.QEL_LOT_NO FROM " + zq(db(), "tZQ_FG_INVENTORY") + " a, " + zq(db(), "tZQ_FW_PT_LOT_MASTER") +
                           " b WHERE a.QEL_LOT_NO = b.QEL_LOT_NO AND ifnull(a.ASSEMBLY_PLANT, '') <> b.MOO_NUM")
                    .isEmpty());
}

// What the picking list lists for the demo invoices, by the views.
TEST_F(PlantDemoData, PickingListScenarios)
{
    const QString openLots = "select a.ship_lot_no from vqa2_zq_ship_req a where a.cust_id = ? and a.device_type = ? and a.ship_no = ? "
                             "and a.fgi_original_qty <> 0 and ifnull(a.fgi_status, '') <> 'C' and (a.fgi_original_qty - a.fgi_pick_qty) > 0 "
                             "and a.fgi_open_qty >= a.ship_transfer_qty order by a.ship_lot_no ";
    const QString inventoryLots = "select * from ( select a.ship_lot_no, a.cust_lot_no, a.date_code as  pt_date_code, a.trace_code "
                                  "from vqa2_zq_fgi_inventory a where a.cust_id = ? and a.device_type = ? and a.fgi_original_qty <> 0 "
                                  "and (a.fgi_original_qty - a.fgi_pick_qty) > 0 and ifnull(a.fgi_status, '') <> 'C' ) a %1"
                                  "order by pt_date_code, trace_code ";
    const QString kxFilter = " where a.CUST_LOT_NO not like '%S' and a.CUST_LOT_NO not like '%R' ";
    const QString engQual = "select SHIP_LOT_NO from vqa2_zq_ship_req a where a.cust_id = ? and a.device_type = ? and a.ship_no = ? "
                            "and SHIP_LOT_NO = 'ENG/QUAL LOT'";

    // KX: the request's own lots (ship-request mode); from the inventory,
    // the customer lots ending S or R stay out.
    EXPECT_TRUE(db().query(engQual, {"KX", "QLA220-QFN32", plant::demo::kShipB2b}).isEmpty());
    EXPECT_EQ(firstColumn(db().query(openLots, {"KX", "QLA220-QFN32", plant::demo::kShipB2b})), QStringList({"KX2600001A", "KX2600003C"}));
    EXPECT_EQ(firstColumn(db().query(inventoryLots.arg(kxFilter), {"KX", "QLA220-QFN32"})), QStringList({"KX2600001A", "KX2600003C"}));
    EXPECT_EQ(firstColumn(db().query(inventoryLots.arg(QString()), {"KX", "QLA220-QFN32"})).size(), 4);
    EXPECT_EQ(db().scalar("SELECT fx_ZQ_GET_LOTID_ON_LABEL(?)", {"KX2600003C"}).toString(), "KX2600003");

    // KW: the ENG/QUAL line sends the listing to the inventory, oldest first;
    // the closed and the fully picked lots are not there.
    EXPECT_EQ(db().query(engQual, {"KW", "QLD100-DIP8", plant::demo::kShipEngQual}).size(), 1);
    const db::RowSet kw = db().query(inventoryLots.arg(QString()), {"KW", "QLD100-DIP8"});
    EXPECT_EQ(firstColumn(kw), QStringList({"KW2600001A", "KW2600002A", "KW2600003A", "KW2600006A"}));
    EXPECT_EQ(db().scalar("SELECT fgi_onhold_flag FROM vqa2_zq_fgi_inventory WHERE ship_lot_no = 'KW2600002A'").toString(), "Y");
    EXPECT_TRUE(kw.isNull(3, "trace_code"));
    for (int i = 0; i < kw.size(); ++i)
        EXPECT_FALSE(db().scalar("SELECT fx_ZQ_GET_FG_CODE(?)", {kw.value(i, "pt_date_code")}).isNull()) << kw.text(i, "ship_lot_no").toStdString();
    EXPECT_EQ(firstColumn(db().query(openLots, {"KW", "QLD100-DIP8", plant::demo::kShipEngQual})), QStringList({"KW2600003A"}));

    // KZ to Germany: all three lots of the request are listable.
    EXPECT_EQ(firstColumn(db().query(openLots, {"KZ", "QLM358-SO8", plant::demo::kShipEu})),
              QStringList({"KZ2600001A", "KZ2600002A", "KZ2600003A"}));
}

TEST_F(PlantDemoData, OneRequestHasNoShipDate)
{
    const db::RowSet rs = db().query("SELECT SHIP_NO FROM " + zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST") + " WHERE ETD IS NULL");
    EXPECT_EQ(firstColumn(rs), QStringList{plant::demo::kShipEngQual});
    EXPECT_EQ(db().scalar("SELECT ETD FROM " + zq(db(), "tZQ_CUSTOMER_SHIP_REQUEST") + " WHERE SHIP_NO = ?", {plant::demo::kShipEu}).toString(),
              "2026-12-20 00:00:00");
}
