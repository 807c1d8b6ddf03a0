// Demo data of the pack scans, on top of the plant's demo data:
//
//   B2B pack scan, customer KX (labels: ship id at 4 for 16, lot at 3 for 10,
//   quantity from 2): ship request SR26120000000004 with its MES inner boxes;
//   its packing advice by ship request after the plant's packing plan (box 1
//   = 2 x 490 of KX2600001A, box 2 = 1 x 490 of KX2600003C) is saved by the
//   demo set-up before these rows. Outer-box labels
//   1SRSR26120000000004-KX/1OF2X and .../2OF2X.
//
//   Non-B2B pack scan, customer KY (labels: invoice number at 4 for 12, lot at
//   3 for 10, quantity from 2): the picking list INV261200P261200001 of invoice
//   INV261200006 (ship request SR26120000000006, 2000 pcs) with its packing
//   advice by picking list after the plant's packing plan (box 1 = 1000 of
//   KY2600003A, box 2 = 1000 of KY2600004A), and one MES row per outer box
//   keyed by the picking list number, the invoice and the whole outer-box
//   label 1SRINV261200006-KY/1OF2X or .../2OF2X. Its inner boxes
//   3SKY2600003A001 ... 3SKY2600004A005 are its own: the pack scan report of
//   the picking list shows this shipment alone, not the QA2 walk's as well.
//
//   The picking list has a line per lot of the plan, each lot taken whole in
//   inner cartons of 200 as the listing of the ship request's own lots gives
//   it, and those 2000 pieces are reserved in the plant's inventory
//   (fgi_pick_qty), as a saved picking list reserves its lines: no other
//   picking list offers them again.
//
//   A shipment checked in QA2 a month before, for the summaries: the manual
//   packing advice MANUAL-0000 (invoice INV261100009, saved 27 November 2026)
//   of ten outer boxes with one inner box of 50 pieces each, all ten scanned
//   by qa2 on 28 November 2026 with one error logged on the way.

#include "verification/demo_data.h"

#include "frame/shared_procedures.h"
#include "plant/demo_data.h"
#include "platform/db/database.h"
#include "verification/pack_scan_setting_store.h"
#include "verification/scan_store.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

namespace vesk::verification {

namespace {

const QString kNonB2bShip = QString::fromLatin1(plant::demo::kShipNonB2b);
const QString kNonB2bInvoice = QStringLiteral("INV261200006");
const QString kNonB2bPickList = QStringLiteral("INV261200P261200001");
const qint64 kNonB2bStdQty = 200; // KY's standard quantity
const QDateTime kNonB2bPickListSaved(QDate(2026, 12, 19), QTime(11, 0));

QString nonB2bLabel(int outerBox, int outerBoxes)
{
    return QStringLiteral("1SR%1-KY/%2OF%3X").arg(kNonB2bInvoice).arg(outerBox).arg(outerBoxes);
}

// The lines of the picking list, one per lot of the plant's packing plan
// with all the plan's pieces of it, as the save writes them after the
// listing: the lot's open pieces, its partial carton and the cartons the
// pieces fill (every lot is taken whole, so none is split and the combine
// instruction is "NO COMBINE"); and the pieces reserved in the inventory.
void savePickingListLines(db::Database& db)
{
    const auto& d = db.dialect();
    const QString inventory = d.zqObject(QStringLiteral("tZQ_FG_INVENTORY"));
    const db::RowSet master = db.query(QStringLiteral("SELECT id, cust_id FROM tQA2_PL_MASTER WHERE pl_no = ?"), {kNonB2bPickList});
    const qint64 plId = master.integer(0, QStringLiteral("id"));
    const QString custId = master.text(0, QStringLiteral("cust_id"));

    QStringList lots;
    QHash<QString, qint64> piecesOfLot;
    for (const plant::demo::PackLine& p : plant::demo::packingPlan()) {
        if (p.shipNo != kNonB2bShip)
            continue;
        if (!piecesOfLot.contains(p.lot))
            lots << p.lot;
        piecesOfLot[p.lot] += qint64(p.innerBoxes) * p.qtyPerBox;
    }
    for (const QString& lot : lots) {
        const db::RowSet inv = db.query(QStringLiteral("SELECT cust_lot_no, date_code, trace_code, shelf_no, pkg_abbr, lead_count, "
                                                       "pack_method, coo, fgi_original_qty - fgi_pick_qty AS open_qty "
                                                       "FROM %1 WHERE cust_id = ? AND SHIP_LOT_NO = ?")
                                            .arg(inventory),
                                        {custId, lot});
        const qint64 open = inv.integer(0, QStringLiteral("open_qty"));
        const qint64 take = piecesOfLot.value(lot);
        const qint64 partial = take == 0 ? 0 : open % kNonB2bStdQty;
        const qint64 shipPartial = take % kNonB2bStdQty;
        const qint64 cartons = (take + kNonB2bStdQty - 1) / kNonB2bStdQty;
        auto orNa = [&inv](const QString& column) {
            return inv.isNull(0, column) ? QStringLiteral("N/A") : inv.text(0, column);
        };
        const QString leadCount = (QStringLiteral("0000") + inv.text(0, QStringLiteral("lead_count")).trimmed()).right(4);
        db.exec(QStringLiteral("INSERT INTO tQA2_PL_DETAILS (pl_id, ship_lot_no, cust_lot_no, date_code, trace_code, shelf_no, "
                               "package, lead_count, open_qty, partial_box_qty, ship_transfer_qty, balance_qty, "
                               "total_inner_carton, ship_partial_box_qty, pack_method, coo, date_created, user_created) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'clerk')"),
                {plId, lot, inv.text(0, QStringLiteral("cust_lot_no")).toUpper(), orNa(QStringLiteral("date_code")).toUpper(),
                 orNa(QStringLiteral("trace_code")).toUpper(), inv.text(0, QStringLiteral("shelf_no")).toUpper(),
                 inv.text(0, QStringLiteral("pkg_abbr")).toUpper(), leadCount, open, partial, take, open - take, cartons,
                 shipPartial, inv.text(0, QStringLiteral("pack_method")).toUpper(), inv.text(0, QStringLiteral("coo")).toUpper(),
                 kNonB2bPickListSaved});
        db.exec(QStringLiteral("UPDATE %1 SET fgi_pick_qty = fgi_pick_qty + ? WHERE cust_id = ? AND SHIP_LOT_NO = ?").arg(inventory),
                {take, custId, lot});
    }
}

// The picking list of an invoice with its packing advice by picking list,
// one line per outer box and lot of the plant's packing plan, and the MES
// rows of its outer-box labels.
void savePickingListWithPackingAdvice(db::Database& db)
{
    const auto& d = db.dialect();
    const QString request = d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST"));
    const QString invoices = d.zqObject(QStringLiteral("tZQ_FGI_MASTER"));
    db.exec(QStringLiteral("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, line_item, device_type, cust_po_no, cust_part_no, "
                           "currency, date_order_receive, cust_id, cust_pl_no, ship_to, ship_date, total_ship_qty, unit_price, "
                           "special_label_req, std_qty, sales_order, combine_instruction, created_by, date_created) "
                           "SELECT ?, i.invoice_no, r.LINE_ITEM, r.DEVICE_TYPE, r.CUST_PO_NO, r.CUST_PART_NO, r.CURRENCY_CODE, "
                           "substr(r.DATE_CREATE, 1, 10), r.CUST_ID, r.SHIP_NO, r.shipto_id, substr(r.ETD, 1, 10), r.QTY, "
                           "r.UNIT_PRICE, 'N', ?, r.SALES_ORDER, 'NO COMBINE', 'CLERK', ? "
                           "FROM %1 r INNER JOIN %2 i ON i.ship_authorize = r.SHIP_NO WHERE i.invoice_no = ?")
                .arg(request, invoices),
            {kNonB2bPickList, kNonB2bStdQty, kNonB2bPickListSaved, kNonB2bInvoice});
    savePickingListLines(db);
    const qint64 paId = db.insert(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no, date_created, created_by) "
                                                   "VALUES (?, ?, 'CLERK')"),
                                    {kNonB2bPickList, QDate(2026, 12, 20)});

    QHash<int, int> piecesOfBox;
    int outerBoxes = 0;
    for (const plant::demo::PackLine& p : plant::demo::packingPlan()) {
        if (p.shipNo != kNonB2bShip)
            continue;
        piecesOfBox[p.outerBox] += p.innerBoxes * p.qtyPerBox;
        outerBoxes = qMax(outerBoxes, p.outerBox);
        // A KY-S carton of 45 x 35 x 25 cm.
        db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_DETAILS2 (pa_id, carton_code, outer_box_carton, "
                               "total_inner_cartons, empty_box, ship_lot_no, cust_lot_no, inner_box_qty, length, height, "
                               "width, volume_weight) "
                               "SELECT ?, 'C05', ?, ?, '', ?, (SELECT MIN(cust_lot_no) FROM %1 WHERE SHIP_LOT_NO = ?), ?, "
                               "'45', '25', '35', '6.56'")
                    .arg(d.zqObject(QStringLiteral("tZQ_FG_INVENTORY"))),
                {paId, p.outerBox, p.innerBoxes, p.lot, p.lot, p.innerBoxes * p.qtyPerBox});
    }
    for (int box = 1; box <= outerBoxes; ++box) {
        db.exec(QStringLiteral("INSERT INTO %1 (SHIP_REQ_ID, INVOICE_NO, LINE_ITEM, CUST_ID, DEVICE_TYPE, SALES_ORDER, "
                               "SHIP_DATE, LOT_QTY, TOTAL_QTY, USER_ID, TIMEPRINT, BOX_ID) "
                               "SELECT ?, ?, r.LINE_ITEM, r.CUST_ID, r.DEVICE_TYPE, r.SALES_ORDER, r.ETD, ?, r.QTY, 'MES01', ?, ? "
                               "FROM %2 r WHERE r.SHIP_NO = ?")
                    .arg(d.mesView(), request),
                {kNonB2bPickList, kNonB2bInvoice, QString::number(piecesOfBox.value(box)),
                 QDateTime(QDate(2026, 12, 20), QTime(8, 0)), nonB2bLabel(box, outerBoxes), kNonB2bShip});
    }
}

// A manual packing advice whose ten outer boxes were all checked in QA2.
void saveCheckedShipment(db::Database& db)
{
    const QString shipNo = QStringLiteral("MANUAL-0000");
    const QString invoiceNo = QStringLiteral("INV261100009");
    const QString lot = QStringLiteral("KW2511001A");
    const int outerBoxes = 10;
    const int qty = 50;
    const QDateTime saved(QDate(2026, 11, 27), QTime(9, 30));
    db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO, PA_DATE, CREATE_DATE, INVOICE_NO, PA_SHIP_TO, "
                           "PA_SHIP_DATE, PA_CURRENCY, PA_SO_NO, PA_LINE, PA_DEVICE_TYPE, PA_TOTAL_ORDER_QTY, USER_ID) "
                           "VALUES (?, ?, ?, ?, 'KW ELECTRONICS LTD - SINGAPORE', ?, 'USD', 'SO26110009', '10', 'KW-7400 DIP8', ?, "
                           "'clerk')"),
            {shipNo, saved, saved, invoiceNo, QDate(2026, 11, 30), outerBoxes * qty});
    QList<ScanRow> rows;
    for (int box = 1; box <= outerBoxes; ++box) {
        db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX, FR_INNER_CTNS, TO_INNER_CTNS, "
                               "EMPTY, LOT_NO, QTY, LOCATION, SCAN_BY) VALUES (?, ?, '1', '1', '', ?, ?, 'UNKNOWN', 'clerk')"),
                {shipNo, box, lot, qty});
        rows << ScanRow{shipNo, QString::number(box), plant::demo::innerBoxId(lot, box), lot, QString::number(qty)};
    }
    WriteErrorLog(db, QDateTime(QDate(2026, 11, 28), QTime(14, 12, 40)), shipNo, QStringLiteral("4"),
                  QStringLiteral("Invalid Box ID!"), QStringLiteral("qa2"));
    ScanStore(db).Save(shipNo, rows, invoiceNo, QStringLiteral("qa2"), QDateTime(QDate(2026, 11, 28), QTime(14, 20)));
}

} // namespace

void loadDemoData(db::Database& db)
{
    PackScanSettingStore settings(db);
    // KX labels: the ship id at 4 for 16, the lot at 3 for 10, the quantity
    // from 2 on.
    settings.SaveSetting({"KX", "4", "16", "1", "20", "3", "10", "2"});
    // KY labels: the invoice number at 4 for 12, the lot at 3 for 10, the
    // quantity from 2 on.
    settings.SaveSetting({"KY", "4", "12", "1", "20", "3", "10", "2"});
    // KW labels as KY's: the packing advice by picking list walk scans the
    // picking list of INV261200005 with them.
    settings.SaveSetting({"KW", "4", "12", "1", "20", "3", "10", "2"});

    savePickingListWithPackingAdvice(db);
    saveCheckedShipment(db);
}

} // namespace vesk::verification
