#pragma once

// A shipment with all its documents: the QA2 fixture shipment (packing advice
// header, ship request, five scanned inner boxes in two outer boxes, two
// error-log rows), the packing advice lines of its two outer boxes and three
// lots with their carton cartons, and the picking list that the pack scans print
// it under.

#include "qa2_fixture.h"

namespace vesk::test {

struct PaLine {
    int outerBox;
    QString from;
    QString to;
    QString empty;
    QString lot;
    int qty;
    QString location;
};

inline void addPackingAdviceLines(db::Database& db, const QString& shipNo, const QList<PaLine>& lines)
{
    for (const PaLine& l : lines)
        db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX, FR_INNER_CTNS, TO_INNER_CTNS, "
                               "EMPTY, LOT_NO, QTY, LOCATION, SCAN_BY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'LINECLERK')"),
                {shipNo, l.outerBox, l.from, l.to, l.empty, l.lot, l.qty, l.location});
}

// Carton cartons 1 to 4: dimension, box count and VW of each; a null QVariant
// leaves the column null.
struct CartonSlot {
    QVariant dimension;
    QVariant boxes;
    QVariant vw;
};

inline void setCartonSlots(db::Database& db, const QString& shipNo, const QList<CartonSlot>& cartons)
{
    for (int n = 1; n <= cartons.size(); ++n)
        db.exec(QStringLiteral("UPDATE tQA2_PACKING_ADVICE_MASTER SET DIMENSION_%1 = ?, BOX_%1 = ?, VW_%1 = ? WHERE SHIP_NO = ?").arg(n),
                {cartons[n - 1].dimension, cartons[n - 1].boxes, cartons[n - 1].vw, shipNo});
}

// A picking list of the ship request, with its packing advice by picking
// list unless `packed` is false.
inline void addPickingList(db::Database& db, const QString& plNo, const QString& custPlNo, const QString& invoiceNo,
                           const QString& partNo, bool packed = true)
{
    db.exec(QStringLiteral("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, line_item, device_type, cust_po_no, cust_part_no, "
                           "currency, date_order_receive, cust_id, cust_pl_no, ship_to, ship_date, total_ship_qty, sales_order) "
                           "VALUES (?, ?, '20', 'QX-2209 SOIC8', 'PO-PL-1', ?, 'USD', ?, 'QUARN', ?, 'QUARN PL SHIP TO', ?, 2000, "
                           "'SO-PL-5512')"),
            {plNo, invoiceNo, partNo, QDate(2015, 11, 9), custPlNo, QDate(2015, 11, 26)});
    if (packed)
        db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no, date_created, created_by) VALUES (?, ?, 'CLERK')"),
                {plNo, QDate(2015, 11, 12)});
}

inline const QString& kInvoice()
{
    static const QString s = QStringLiteral("INV151100042");
    return s;
}

inline const QString& kPickingList()
{
    static const QString s = QStringLiteral("INV151100P151100001");
    return s;
}

// The fixture shipment with its packing advice lines (box 1: lots A, A, B;
// box 2: lots B, C), two carton cartons (the second's VW saved as 1.5), an
// empty third slot and a null fourth, and its packed picking list.
inline void addShipmentDocuments(db::Database& db)
{
    addFixtureShipment(db);
    addPackingAdviceLines(db, kShip(),
                          {{1, "1", "2", "", "LOTA000001", 500, "FG-01"},
                           {1, "3", "4", "", "LOTA000001", 500, "FG-01"},
                           {1, "5", "6", "1", "LOTB000002", 250, "FG-02"},
                           {2, "1", "3", "", "LOTB000002", 400, "FG-02"},
                           {2, "4", "5", "", "LOTC000003", 350, "UNKNOWN"}});
    setCartonSlots(db, kShip(),
                   {{QStringLiteral("CTN-A - 40 X 30 X 20"), QStringLiteral("1"), QStringLiteral("4.80")},
                    {QStringLiteral("CTN-B - 30 X 20 X 15"), QStringLiteral("1"), QStringLiteral("1.5")},
                    {QString(""), QString(""), QString("")},
                    {QVariant(), QVariant(), QVariant()}});
    addPickingList(db, kPickingList(), kShip(), kInvoice(), QStringLiteral("CP-4410"));
}

} // namespace vesk::test
