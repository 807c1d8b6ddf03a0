#pragma once

// Saved picking lists and their packing advices, for the picking-list
// documents: the picking list and the packing advice by picking list.

#include "dialog_driver.h"
#include "platform/db/database.h"
#include "platform/reporting/barcode.h"
#include "platform/reporting/output.h"
#include "support/test_db.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace vesk::test {

// One lot of a picking list.
struct PlLot {
    QString lot;
    qint64 qty = 0;
    qint64 inner = 0;
    QString traceCode = QString();
};

// One saved row of a packing advice by picking list.
struct PaRow {
    QString cartonCode; // empty on a box's further rows, as the carton split saves them
    int box = 0;
    QString lot;
    qint64 qty = 0;
    int inner = 1;
    QString length = QStringLiteral("60");
    QString height = QStringLiteral("25");
    QString width = QStringLiteral("40");
    QString vw = QStringLiteral("1234.5");
};

class PlDocuments : public ::testing::Test {
protected:
    void SetUp() override { reporting::setReportOutput(&output); }
    void TearDown() override { reporting::setReportOutput(nullptr); }

    db::Database& db() { return t.db(); }

    // A saved picking list of these lots, created at `created`; Total Ship
    // Qty is their sum.
    qint64 pickingList(const QString& plNo, const QList<PlLot>& lots, const QString& custId = QStringLiteral("QUARN"),
                       const QDateTime& created = QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
                       const QString& invoiceNo = QString())
    {
        qint64 total = 0;
        for (const PlLot& l : lots)
            total += l.qty;
        const qint64 id = db().insert(
            "INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, line_item, device_type, cust_po_no, cust_part_no, currency, "
            "date_order_receive, cust_id, cust_pl_no, ship_to, ship_date, total_ship_qty, unit_price, special_label_req, "
            "si_ship_lot_no, si_std_qty, si_split_qty, si_balance_qty, remark, sales_order, combine_instruction, created_by, "
            "date_created) VALUES (?, ?, '10', 'QX-2209', 'PO-77', 'CP-4410', 'USD', ?, ?, ?, 'QUARN DOCK 3', ?, ?, 1234.5, "
            "'Y', 'SPLITLOT', 1000, 5, 995, 'Handle with care', 'SO-7781', ?, 'PLCLERK', ?)",
            {plNo, invoiceNo.isEmpty() ? "INV-" + plNo : invoiceNo, QDate(2026, 11, 30), custId, "SR-" + plNo,
             QDate(2026, 12, 5), total, QStringLiteral("SPLIT QTY (5 PCS) + PARTIAL BOX QTY (3 PCS) \r\n = 8 PCS"), created});
        for (const PlLot& l : lots)
            db().exec("INSERT INTO tQA2_PL_DETAILS (pl_id, ship_lot_no, cust_lot_no, date_code, trace_code, shelf_no, "
                      "partial_box_qty, ship_transfer_qty, balance_qty, total_inner_carton, ship_partial_box_qty, "
                      "pack_method, coo) "
                      "VALUES (?, ?, ?, '2648', ?, 'A-01', 3, ?, 0, ?, 8, 'TUBE', 'MY')",
                      {id, l.lot, "C-" + l.lot, l.traceCode.isEmpty() ? "T-" + l.lot : l.traceCode, l.qty, l.inner});
        return id;
    }

    // `count` lots SL<plNo-tag>01.. of 100 pieces and 2 inner cartons each.
    static QList<PlLot> lots(const QString& tag, int count)
    {
        QList<PlLot> out;
        for (int i = 1; i <= count; ++i)
            out << PlLot{QStringLiteral("SL%1%2").arg(tag).arg(i, 2, 10, QLatin1Char('0')), 100 * i, 2};
        return out;
    }

    // The packing advice of a picking list, its rows saved in this order.
    qint64 packingAdvice(const QString& plNo, const QList<PaRow>& rows)
    {
        const qint64 id = db().insert("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no, date_created, created_by) "
                                      "VALUES (?, ?, 'PACKER')",
                                      {plNo, QDate(2026, 12, 2)});
        for (const PaRow& r : rows)
            db().exec("INSERT INTO tQA2_PACKING_ADVICE_DETAILS2 (pa_id, carton_code, outer_box_carton, total_inner_cartons, "
                      "empty_box, ship_lot_no, cust_lot_no, inner_box_qty, length, height, width, volume_weight) "
                      "VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)",
                      {id, r.cartonCode, r.box, r.inner, r.lot, "C-" + r.lot, r.qty, r.length, r.height, r.width, r.vw});
        return id;
    }

    // Invoiced quantities of the plant system.
    void invoiced(const QString& invoiceNo, const QString& lot, qint64 qty)
    {
        db().exec("INSERT INTO " + db().dialect().zqObject("vZQ_FGI_DETAILS") + " (invoice_no, ship_lot_no, ship_qty) "
                  "VALUES (?, ?, ?)",
                  {invoiceNo, lot, qty});
    }

    QString exportPath(const QString& name) const { return QDir(t.folder()).filePath(QStringLiteral("export/") + name); }

    TestDb t;
    RecordingOutput output;
};

// The texts of the page's items at a left edge (twips from the paper's edge)
// that pass `keep`, top to bottom.
inline QStringList textsAt(const reporting::Page& page, int x, const std::function<bool(const QString&)>& keep = {})
{
    QList<const reporting::PageItem*> found;
    for (const reporting::PageItem& it : page.items)
        if (it.kind == reporting::PageItem::Kind::Text && it.x == x && !it.text.isEmpty() && (!keep || keep(it.text)))
            found << &it;
    std::stable_sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->y < b->y; });
    QStringList out;
    for (const auto* it : found)
        out << it->text;
    return out;
}

// Whether `expected` stand in `lines` in this order, each a line of its own.
inline bool inOrder(const QStringList& lines, const QStringList& expected)
{
    qsizetype from = 0;
    for (const QString& e : expected) {
        from = lines.indexOf(e, from);
        if (from < 0)
            return false;
        ++from;
    }
    return true;
}

// Whether the page holds a barcode of `value` in Code 128 that prints no
// caption (the value stands beside it).
inline bool hasBarcode(const reporting::Page& page, const QString& value)
{
    const reporting::BarPattern expected = reporting::encodeBarcode(reporting::Symbology::Code128, value);
    for (const reporting::PageItem& it : page.items)
        if (it.kind == reporting::PageItem::Kind::Barcode && !it.caption && it.text == value && it.bars == expected)
            return true;
    return false;
}

} // namespace vesk::test
