/*
 * Seeds the demo database with one saved packing advice, for the ship request named by
 * plant::demo::kShipVmiLabel, written the way the window's save would write it.
 * savePlannedPackingAdvice first copies the header into the master row from the ship request row,
 * then writes one detail row for each packing-plan entry of that ship number. Inner cartons are
 * numbered on from one within each outer box, in the order the plan lists its entries.
 */
#include "packing_advice/demo_data.h"

#include "plant/demo_data.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QHash>

namespace vesk::packing_advice {

void loadDemoData(db::Database& db)
{
    // A fixed save time keeps the demo the same on every load; the same value goes into both
    // PA_DATE and CREATE_DATE.
    savePlannedPackingAdvice(db, QString::fromLatin1(plant::demo::kShipVmiLabel), QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
}

void savePlannedPackingAdvice(db::Database& db, const QString& shipNo, const QDateTime& saved)
{
    const auto& d = db.dialect();
    // Every header field is read from the ship request row, and ETD is cut to its first ten
    // characters. The LEFT JOIN keeps the row when no finished-goods master row names the ship,
    // and INVOICE_NO is then Null.
    db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO, PA_DATE, CREATE_DATE, INVOICE_NO, PA_SHIP_TO, "
                           "PA_SHIP_DATE, PA_CURRENCY, PA_SO_NO, PA_LINE, PA_DEVICE_TYPE, PA_TOTAL_ORDER_QTY, PA_HTS_CODE, "
                           "PA_ECCN, PA_LICEN_NO, USER_ID) "
                           "SELECT r.SHIP_NO, ?, ?, i.invoice_no, r.SHIPTO_CUST, substr(r.ETD, 1, 10), r.CURRENCY_CODE, "
                           "r.SALES_ORDER, r.LINE_ITEM, r.DEVICE_TYPE, r.QTY, r.HTS_CODE, r.ECCN, r.LICENSE_NO, 'clerk' "
                           "FROM %1 r LEFT JOIN %2 i ON i.ship_authorize = r.SHIP_NO WHERE r.SHIP_NO = ?")
                .arg(d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST")), d.zqObject(QStringLiteral("tZQ_FGI_MASTER"))),
            {saved, saved, shipNo});

    QHash<int, int> innerOfBox; // inner cartons used so far per outer box
    for (const plant::demo::PackLine& p : plant::demo::packingPlan()) {
        if (p.shipNo != shipNo)
            continue;
        // Each entry continues its box's count. Two entries for outer box 1 with 3 and then 2
        // inner boxes get 1–3 and then 4–5.
        const int from = innerOfBox[p.outerBox] + 1;
        innerOfBox[p.outerBox] += p.innerBoxes;
        // LOCATION is the lowest storage location of the lot in the finished-goods inventory, or
        // Null if the lot has none. QTY is boxes times pieces per box, for example 4 × 250 = 1000.
        db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX, FR_INNER_CTNS, TO_INNER_CTNS, "
                               "EMPTY, LOT_NO, QTY, LOCATION, SCAN_BY) "
                               "SELECT ?, ?, ?, ?, '', ?, ?, (SELECT MIN(STORAGE_LOCATION) FROM %1 WHERE SHIP_LOT_NO = ?), 'clerk'")
                    .arg(d.zqObject(QStringLiteral("tZQ_FG_INVENTORY"))),
                {shipNo, p.outerBox, QString::number(from), QString::number(innerOfBox[p.outerBox]), p.lot,
                 p.innerBoxes * p.qtyPerBox, p.lot});
    }
}

} // namespace vesk::packing_advice
