#pragma once

// A shipment scanned in QA2: its packing advice, the plant's ship request,
// two outer boxes (three inner boxes in box 1, two in box 2) and two error
// log rows, plus an error logged under another key of the same shipment.

#include "platform/db/database.h"
#include "reports/shipment_dialogs.h"
#include "support/test_db.h"

#include <QDateTime>

namespace vesk::test {

struct ScanRow {
    int outerBox;
    QString boxId;
    QString lotNo;
    int qty;
    QString scanBy;
    QDateTime createDate;
};

inline void addShipment(db::Database& db, const QString& shipNo, const QString& invoiceNo, const QList<ScanRow>& rows,
                        const QVariant& shipDate = QDate(2015, 11, 25))
{
    db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO, INVOICE_NO, PA_SO_NO, PA_LINE, PA_SHIP_TO, "
                           "PA_CURRENCY, PA_DEVICE_TYPE, PA_TOTAL_ORDER_QTY, PA_SHIP_DATE, PA_DATE, CREATE_DATE, USER_ID) "
                           "VALUES (?, ?, 'SO-7781', '10', 'QUARN <EU> & CO', 'USD', 'QX-2209 SOIC8', 5000, ?, ?, ?, 'CLERK')"),
            {shipNo, invoiceNo, shipDate, QDateTime(QDate(2015, 11, 10), QTime(8, 15)),
             QDateTime(QDate(2015, 11, 10), QTime(8, 15))});
    db.exec(QStringLiteral("INSERT INTO %1 (SHIP_NO, CUST_ID, CUST_PART_NO, CUST_PO_NO) VALUES (?, 'QUARN', 'CP-4410', 'PO-99812')")
                .arg(db.dialect().zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST"))),
            {shipNo});
    for (const ScanRow& r : rows)
        db.exec(QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {shipNo, r.outerBox, r.boxId, r.lotNo, r.qty, r.scanBy, r.createDate});
}

inline void addError(db::Database& db, const QString& shipNo, const QString& outerBox, const QString& message,
                     const QDateTime& when, const QString& user = QStringLiteral("OP1"))
{
    db.exec(QStringLiteral("INSERT INTO tQA2_ERROR_MASTER (ERROR_DATE, SHIP_NO, OUTER_BOX, ERROR_MSG, USER_ID) VALUES (?, ?, ?, ?, ?)"),
            {when, shipNo, outerBox, message, user});
}

inline const QString& kShip()
{
    static const QString s = QStringLiteral("SR15110012345678");
    return s;
}

// The fixture shipment: boxes 1 (three inner boxes) and 2 (two), the last
// row saved on 18 November 2015 at 15:04:05 by OP1; two errors.
inline void addFixtureShipment(db::Database& db)
{
    const QDate day(2015, 11, 18);
    addShipment(db, kShip(), QStringLiteral("INV151100042"),
                {{1, QStringLiteral("IB1000000001A"), QStringLiteral("LOTA000001"), 500, QStringLiteral("OP1"), QDateTime(day, QTime(15, 4, 5))},
                 {1, QStringLiteral("IB1000000002A"), QStringLiteral("LOTA000001"), 500, QStringLiteral("OP1"), QDateTime(day, QTime(15, 4, 5))},
                 {1, QStringLiteral("IB1000000003A"), QStringLiteral("LOTB000002"), 250, QStringLiteral("OP1"), QDateTime(day, QTime(15, 4, 5))},
                 {2, QStringLiteral("IB2000000001A"), QStringLiteral("LOTB000002"), 400, QStringLiteral("OP1"), QDateTime(day, QTime(15, 4, 5))},
                 {2, QStringLiteral("IB2000000002A"), QStringLiteral("LOTC000003"), 350, QStringLiteral("OP1"), QDateTime(day, QTime(15, 4, 5))}});
    addError(db, kShip(), QStringLiteral("1"), QStringLiteral("Invalid Box ID!"), QDateTime(day, QTime(14, 50, 12)));
    addError(db, kShip(), QStringLiteral("2"), QStringLiteral("Overpack!"), QDateTime(day, QTime(15, 1, 30)));
    // Logged under the invoice number: not this shipment's error log.
    addError(db, QStringLiteral("INV151100042"), QStringLiteral("2"), QStringLiteral("Other key"), QDateTime(day, QTime(15, 2, 0)));
}

// The QA2 report's statement as the print dialog and the scan windows build it.
using reports::qa2Order;
using reports::qa2Select;

} // namespace vesk::test
