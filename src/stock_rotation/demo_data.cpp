/*
 * Seeds the stock rotation demo on top of the plant's demo data. Each added ship request is copied
 * from the plant request named by plant::demo::kShipNonB2b, so that data must already be loaded.
 * Each request is given a packing advice master, one detail row per outer box, and one MES
 * inner-box row per inner box. The MES rows select from the newly inserted request, so their order
 * inside addShipment matters. QA2 detail and summary rows are then written for outer box 2 of the
 * first request.
 */
#include "stock_rotation/demo_data.h"

#include "plant/demo_data.h"
#include "platform/db/database.h"

#include <QDateTime>

namespace vesk::stock_rotation {

namespace {

// Every box in this demo belongs to this one lot.
const QString kLot = QStringLiteral("KY2611001A");

struct Shipment {
    QString shipNo;
    QString invoiceNo;
    int qty;
    QList<QList<int>> outerBoxes; // the inner box numbers of each outer box
};

// The INSERT ... SELECT takes customer, order and pricing columns from the template request and
// replaces only the ship number, quantity and creation time. If the template row is absent,
// nothing is inserted, and the MES inserts below then find no request row either.
void addShipment(db::Database& db, const Shipment& s)
{
    const auto& d = db.dialect();
    const QString requests = d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST"));
    // The ship request as KY's other requests read, with its own number.
    db.exec(QStringLiteral("INSERT INTO %1 (SHIP_NO, CUST_ID, SALES_ORDER, LINE_ITEM, HTS_CODE, ECCN, LICENSE_NO, ETD, SHIPTO_CUST, "
                           "shipto_id, CUST_PART_NO, CUST_PO_NO, DEVICE_TYPE, CURRENCY_CODE, QTY, UNIT_PRICE, COUNTRY_OF_SHIPMENT, "
                           "DATE_CREATE) "
                           "SELECT ?, CUST_ID, SALES_ORDER, LINE_ITEM, HTS_CODE, ECCN, LICENSE_NO, ETD, SHIPTO_CUST, shipto_id, "
                           "CUST_PART_NO, CUST_PO_NO, DEVICE_TYPE, CURRENCY_CODE, ?, UNIT_PRICE, COUNTRY_OF_SHIPMENT, ? "
                           "FROM %1 WHERE SHIP_NO = ?")
                .arg(requests),
            {s.shipNo, s.qty, QDateTime(QDate(2026, 12, 9), QTime(9, 0)), QString::fromLatin1(plant::demo::kShipNonB2b)});
    const QDateTime saved(QDate(2026, 12, 11), QTime(10, 0));
    db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO, PA_DATE, CREATE_DATE, INVOICE_NO, PA_TOTAL_ORDER_QTY, "
                           "USER_ID) VALUES (?, ?, ?, ?, ?, 'clerk')"),
            {s.shipNo, saved, saved, s.invoiceNo, s.qty});
    // Outer boxes are numbered from 1 in list order. Each detail row covers inner cartons 1 to the
    // box's count at 100 pieces each, so {3, 4} gives TO_INNER_CTNS "2" and QTY 200.
    for (int box = 1; box <= s.outerBoxes.size(); ++box) {
        const QList<int>& inner = s.outerBoxes[box - 1];
        db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX, FR_INNER_CTNS, TO_INNER_CTNS, EMPTY, "
                               "LOT_NO, QTY, LOCATION, SCAN_BY) VALUES (?, ?, '1', ?, '', ?, ?, 'FG-C01', 'clerk')"),
                {s.shipNo, box, QString::number(inner.size()), kLot, int(inner.size()) * 100});
        // Each MES row gets the lot with a "Q" prefix and a box id from plant::demo::innerBoxId.
        // Its LOT_QTY is fixed at 100, and its TOTAL_QTY is copied from the request's QTY.
        for (int n : inner) {
            db.exec(QStringLiteral("INSERT INTO %1 (SHIP_REQ_ID, INVOICE_NO, QEL_LOT_NO, LINE_ITEM, CUST_ID, DEVICE_TYPE, SALES_ORDER, "
                                   "SHIP_DATE, LOT_QTY, TOTAL_QTY, USER_ID, TIMEPRINT, BOX_ID) "
                                   "SELECT SHIP_NO, ?, ?, LINE_ITEM, CUST_ID, DEVICE_TYPE, SALES_ORDER, ETD, '100', QTY, 'MES01', ?, ? "
                                   "FROM %2 WHERE SHIP_NO = ?")
                        .arg(d.mesView(), requests),
                    {s.invoiceNo, QStringLiteral("Q") + kLot, QDateTime(QDate(2026, 12, 10), QTime(8, 0)),
                     plant::demo::innerBoxId(kLot, n), s.shipNo});
        }
    }
}

} // namespace

void loadDemoData(db::Database& db)
{
    // The 400 pieces are two outer boxes of two 100-piece inners. The second request reuses inner
    // numbers 3 and 4, so the same box ids appear under both requests.
    addShipment(db, {QStringLiteral("SR26120000000011"), QStringLiteral("INV261200011"), 400, {{1, 2}, {3, 4}}});
    addShipment(db, {QStringLiteral("SR26120000000012"), QStringLiteral("INV261200012"), 200, {{3, 4}}});
    // Outer box 2 of the first request went through QA2 first.
    const QDateTime scanned(QDate(2026, 12, 12), QTime(14, 0));
    // One QA2 detail row per inner box of outer box 2, at 100 pieces each.
    for (int n : {3, 4}) {
        db.exec(QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                               "VALUES ('SR26120000000011', 2, ?, ?, 100, 'qa2', ?)"),
                {plant::demo::innerBoxId(kLot, n), kLot, scanned});
    }
    // Matches the two detail rows above: 2 inner boxes of 100 give lot and outer box totals of
    // 200.
    db.exec(QStringLiteral("INSERT INTO tQA2_SUMMARY (SHIP_ID, OUTER_BOX, LOT_NO, INNER_BOX_QTY, TOTAL_INNER_BOX, TOTAL_LOT_QTY, "
                           "TOTAL_OUTER_BOX_QTY, INVOICE_NO) VALUES ('SR26120000000011', 2, ?, 100, 2, 200, 200, 'INV261200011')"),
            {kLot});
}

} // namespace vesk::stock_rotation
