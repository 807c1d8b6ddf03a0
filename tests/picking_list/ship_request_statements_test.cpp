// The ship request look-ups group the lots of the one request they name in
// place of reading the view of every request's lots; each returns exactly
// the rows, in the same order, of its statement over the view, written out
// here whole: the view, its columns, criteria, terms and order.
#include "picking_list/fg_inventory_store.h"
#include "picking_list/invoice_store.h"
#include "pl_fixture.h"
#include "support/statement_rows.h"

#include <functional>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::picking_list;

namespace {

struct Sent {
    QString sql;
    db::Params params;
};

// The statement a look-up sends, recorded instead of run.
Sent sentBy(db::Database& db, const std::function<void()>& lookUp)
{
    Sent sent;
    db.recordInsteadOfRunning([&](const QString& sql, const db::Params& params) { sent = {sql, params}; });
    lookUp();
    db.recordInsteadOfRunning(nullptr);
    return sent;
}

// The lots that ship requests name, one row per request and lot, as the
// embedded engine of the tests reads the plant (its objects attached as ZQ):
// the request's line, the quantity it names of the lot over all its rows,
// and the customer's inventory row of the lot where there is one. A request
// without lots keeps one row without a lot.
const QString kShipRequestLots = QStringLiteral(
    "WITH ship_req AS (SELECT r.CUST_ID AS cust_id, r.SHIP_NO AS ship_no, r.DEVICE_TYPE AS device_type, "
    "r.LINE_ITEM AS line_item, n.SHIP_LOT_NO AS ship_lot_no, "
    "(SELECT SUM(q.LOT_QUANTITY) FROM ZQ.tZQ_CUSTOMER_SHIP_REQUEST_DETAILS q "
    "WHERE q.SHIP_NO = r.SHIP_NO AND q.SHIP_LOT_NO = n.SHIP_LOT_NO) AS ship_transfer_qty, "
    "i.cust_lot_no, i.date_code, i.trace_code, i.shelf_no, i.pkg_abbr, i.lead_count, i.pack_method, "
    "i.fgi_original_qty, i.fgi_pick_qty, i.fgi_original_qty - i.fgi_pick_qty AS fgi_open_qty, "
    "i.fgi_onhold_flag, i.fgi_status, i.coo "
    "FROM ZQ.tZQ_CUSTOMER_SHIP_REQUEST r "
    "LEFT JOIN (SELECT DISTINCT SHIP_NO, SHIP_LOT_NO FROM ZQ.tZQ_CUSTOMER_SHIP_REQUEST_DETAILS) n ON n.SHIP_NO = r.SHIP_NO "
    "LEFT JOIN ZQ.tZQ_FG_INVENTORY i ON i.cust_id = r.CUST_ID AND i.SHIP_LOT_NO = n.SHIP_LOT_NO) ");

Sent requestLine(const QString& custId, const QString& shipNo)
{
    return {kShipRequestLots + QStringLiteral("SELECT line_item, device_type FROM ship_req WHERE cust_id = ? AND ship_no = ?"),
            {custId, shipNo}};
}

Sent engQualLot(const QString& custId, const QString& shipNo, const QString& device)
{
    return {kShipRequestLots + QStringLiteral("SELECT 1 FROM ship_req a WHERE a.cust_id = ? AND a.device_type = ? "
                                              "AND a.ship_no = ? AND a.ship_lot_no = 'ENG/QUAL LOT' LIMIT 1"),
            {custId, device, shipNo}};
}

// A request's lots that can ship: in stock and not closed, with pieces
// open, at least as many as the request names; of one standard quantity
// where one is chosen. The FG code and the lot id on the label are looked up
// for their customers only, and not at all by the 2012 picking list.
Sent requestLots(const QString& custId, const QString& shipNo, const QString& device, qint64 stdQtyId, bool lookUps)
{
    Sent s{kShipRequestLots
               + QStringLiteral("SELECT a.ship_lot_no, a.cust_lot_no, a.date_code AS pt_date_code, a.trace_code AS trace_code, "
                                "a.shelf_no AS ship_shelf_no, a.pkg_abbr, a.lead_count, "
                                "a.fgi_original_qty - a.fgi_pick_qty AS fgi_open_qty, a.pack_method, b.std_qty, "
                                "a.fgi_onhold_flag, a.coo, a.ship_transfer_qty AS lot_quantity, %1 "
                                "FROM ship_req a LEFT JOIN tQA2_STDQTY_MASTER b ON a.cust_id = b.cust_id "
                                "AND a.pack_method = b.pack_method AND a.pkg_abbr = b.pkg_group AND a.lead_count = b.lead_count "
                                "WHERE a.cust_id = ? AND a.device_type = ? AND a.ship_no = ? AND a.fgi_original_qty <> 0 "
                                "AND ifnull(a.fgi_status, '') <> 'C' AND (a.fgi_original_qty - a.fgi_pick_qty) > 0 "
                                "AND a.fgi_open_qty >= a.ship_transfer_qty ")
                     .arg(lookUps ? QStringLiteral("CASE a.cust_id WHEN 'KW' THEN fx_ZQ_GET_FG_CODE(a.date_code) END AS fg_code, "
                                                   "CASE a.cust_id WHEN 'KX' THEN fx_ZQ_GET_LOTID_ON_LABEL(a.ship_lot_no) END "
                                                   "AS lotid_on_label")
                                  : QStringLiteral("NULL AS fg_code, NULL AS lotid_on_label")),
           {custId, device, shipNo}};
    if (stdQtyId > 0) {
        s.sql += QStringLiteral("AND b.id = ? ");
        s.params << stdQtyId;
    }
    s.sql += QStringLiteral("ORDER BY a.ship_lot_no");
    return s;
}

} // namespace

TEST(ShipRequestStatements, ReturnTheRowsOfTheirStatementsOverTheView)
{
    test::PlFixture f;
    const qint64 tube = f.stdQty(100);
    f.stdQty(250, QStringLiteral("KW"), QStringLiteral("TRAY"));
    // SR-1: L1 is named in two rows (120 of its 300 open); L3 is in no
    // inventory; L4 only in another customer's; L5 is closed, L6 all picked;
    // L7 has fewer pieces open than the request names (60 of 90), L8 as many
    // (60), L9 one piece open and named; the ENG/QUAL line.
    f.request({QStringLiteral("SR-1")});
    for (const auto& [lot, qty] : QList<QPair<QString, int>>{{"L1", 50}, {"L1", 70}, {"L2", 30}, {"L3", 10}, {"L4", 10},
                                                              {"L5", 10}, {"L6", 10}, {"L7", 90}, {"L8", 60}, {"L9", 1},
                                                              {"ENG/QUAL LOT", 5}})
        f.requestLot(QStringLiteral("SR-1"), lot, qty);
    f.lot({"L1", 300});
    f.lot({"L2", 100, 0, "2541", "T2", "N", {}, "C-2", "KW", "DEV-W", "DIP", "8", "TRAY"});
    f.lot({"L4", 100, 0, "2540", "T1", "N", {}, "C-1", "KX"});
    f.lot({"L1", 100, 0, "2540", "T1", "N", {}, "C-1", "KX"});
    f.lot({"L5", 100, 0, "2540", "T1", "N", QStringLiteral("C")});
    f.lot({"L6", 100, 100});
    f.lot({"L7", 100, 40});
    f.lot({"L8", 100, 40, "2542"});
    f.lot({"L9", 100, 99, "2543", "T9", "N", QStringLiteral("O")});
    // SR-2 names L1 too; sr-3 is stored in small letters; SR-4 is KX's, its
    // lot open as many as it names; SR-5 names no lot.
    f.request({QStringLiteral("SR-2")});
    f.requestLot(QStringLiteral("SR-2"), QStringLiteral("L1"), 20);
    f.request({QStringLiteral("sr-3"), QStringLiteral("KW"), QStringLiteral("DEV-X")});
    f.requestLot(QStringLiteral("sr-3"), QStringLiteral("L2"), 40);
    f.requestLot(QStringLiteral("sr-3"), QStringLiteral("ENG/QUAL LOT"), 1);
    f.request({QStringLiteral("SR-4"), QStringLiteral("KX")});
    f.requestLot(QStringLiteral("SR-4"), QStringLiteral("L1"), 100);
    f.request({QStringLiteral("SR-5")});

    db::Database& db = f.db();
    int nonEmpty = 0;
    const auto compare = [&](const std::string& what, const std::function<void()>& lookUp, const Sent& reference) {
        const Sent s = sentBy(db, lookUp);
        const QStringList rows = test::statementRows(db, s.sql, s.params);
        EXPECT_EQ(rows.join(u'\n').toStdString(),
                  test::statementRows(db, reference.sql, reference.params).join(u'\n').toStdString())
            << what;
        nonEmpty += rows.size() > 1 ? 1 : 0;
    };
    for (const Edition* edition : {&editions::quarn_new, &editions::vesk2}) {
        FgInventoryStore lots(db, *edition);
        InvoiceStore invoices(db);
        const bool lookUps = edition->pickingListRules != Rules::Rules2012;
        for (const QString ship : {"SR-1", "sr-1", "SR-2", "SR-3", "sr-3", "SR-4", "SR-5", "SR-NONE"}) {
            for (const QString cust : {"KW", "kw", "KX"}) {
                const std::string at = ship.toStdString() + " " + cust.toStdString() + " " + edition->name;
                compare("request line " + at, [&] { invoices.GetShipRequestLine(cust, ship); }, requestLine(cust, ship));
                for (const QString device : {"DEV-W", "DEV-X"}) {
                    compare("ENG/QUAL line " + at, [&] { lots.HasEngQualLot(cust, ship, device); }, engQualLot(cust, ship, device));
                    for (const qint64 stdQtyId : {qint64(0), tube})
                        compare("lots " + at + " " + device.toStdString(),
                                [&] { lots.GetShipRequestLots(cust, ship, device, stdQtyId); },
                                requestLots(cust, ship, device, stdQtyId, lookUps));
                }
            }
        }
    }
    EXPECT_GT(nonEmpty, 40);

    // What the lots of SR-1 and SR-4 are: the request's rows of a lot added
    // up; the lots not in stock, closed, picked or short left out; a lot
    // open exactly as many as named listed.
    const auto listed = [&](const QString& cust, const QString& ship) {
        QStringList out;
        for (const LotRow& r : FgInventoryStore(db, editions::quarn_new).GetShipRequestLots(cust, ship, "DEV-W", 0))
            out << r.shipLotNo + u'=' + QString::number(r.lotQuantity) + u'/' + QString::number(r.openQty);
        return out.join(u' ').toStdString();
    };
    EXPECT_EQ(listed("KW", "sr-1"), "L1=120/300 L2=30/100 L8=60/60 L9=1/1");
    EXPECT_EQ(listed("KX", "SR-4"), "L1=100/100");
    EXPECT_TRUE(FgInventoryStore(db, editions::quarn_new).HasEngQualLot("KW", "SR-3", "DEV-X"));
}
