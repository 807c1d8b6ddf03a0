/*
 * Stores picking lists in the two tables tQA2_PL_MASTER (one row per list) and tQA2_PL_DETAILS
 * (one row per lot, keyed by pl_id), and looks up the invoices they are made from. Reads turn SQL
 * NULLs into empty optionals so that absent values stay apart from zero or blank ones. A save runs
 * in one transaction: it checks the invoice and number under a hold lock, inserts the master and
 * then each detail, reserves each detail's quantity in the FG inventory and adds the combine
 * instruction. Any SaveRefused thrown on the way comes before tx.commit(). A cancel runs the same
 * way in reverse.
 */
#include "picking_list/picking_list_store.h"

#include "frame/edition.h"
#include "packing_advice/packing_advice_store.h"
#include "picking_list/allocation.h"
#include "picking_list/fg_inventory_store.h"
#include "picking_list/picking_list_no.h"
#include "platform/db/datetime.h"
#include "platform/numeric.h"

namespace vesk::picking_list {

namespace {

// Keeps only the calendar date of a stored date-time; a value that does not decode gives nullopt
// rather than an invalid QDate.
std::optional<QDate> dateOf(const QVariant& v)
{
    const auto dt = db::decodeDateTime(v);
    return dt ? std::optional<QDate>(dt->date) : std::nullopt;
}

// A NULL column gives nullopt instead of 0, so an unset split quantity is not read back as a zero
// split.
std::optional<qint64> numberOf(const db::RowSet& rs, int row, const QString& col)
{
    return rs.isNull(row, col) ? std::nullopt : std::optional<qint64>(rs.integer(row, col));
}

// Same NULL rule for text, used for the date and trace codes, which are written back as NULL
// through upperOrNull.
std::optional<QString> optionalText(const db::RowSet& rs, int row, const QString& col)
{
    return rs.isNull(row, col) ? std::nullopt : std::optional<QString>(rs.text(row, col));
}

// An invalid (unset) QDate is stored as NULL, not as some default date.
QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Present text is stored upper-cased; absent text is stored as NULL, unlike an empty string.
QVariant upperOrNull(const std::optional<QString>& text)
{
    return text ? QVariant(text->toUpper()) : QVariant();
}

// Parses a typed split figure; text that is not a whole number aborts the save with a SaveRefused
// naming the field (`what`) and the text as typed.
qint64 whole(const QString& text, const char* what)
{
    const auto n = toWholeNumber(text);
    if (!n)
        throw SaveRefused(texts::notWhole.arg(QLatin1String(what), text));
    return *n;
}

} // namespace

// Reads a picking list by its number; only row 0 is used, and nullopt means no master row has that
// pl_no.
std::optional<PickingListMaster> PickingListStore::GetPickingListMaster(const QString& plNo)
{
    const db::RowSet rs = db_.query(
        QStringLiteral("SELECT id, pl_no, invoice_no, line_item, device_type, cust_po_no, cust_part_no, currency, "
                       "date_order_receive, cust_id, cust_pl_no, ship_to, ship_date, total_ship_qty, unit_price, "
                       "special_label_req, si_ship_lot_no, si_std_qty, si_split_qty, si_balance_qty, combine_instruction, "
                       "std_qty, sales_order FROM tQA2_PL_MASTER WHERE pl_no = ?"),
        {plNo});
    if (rs.isEmpty())
        return std::nullopt;
    PickingListMaster m;
    m.id = rs.integer(0, QStringLiteral("id"));
    m.plNo = rs.text(0, QStringLiteral("pl_no"));
    m.invoiceNo = rs.text(0, QStringLiteral("invoice_no"));
    m.lineItem = rs.text(0, QStringLiteral("line_item"));
    m.deviceType = rs.text(0, QStringLiteral("device_type"));
    m.custPoNo = rs.text(0, QStringLiteral("cust_po_no"));
    m.custPartNo = rs.text(0, QStringLiteral("cust_part_no"));
    m.currency = rs.text(0, QStringLiteral("currency"));
    m.dateOrderReceive = dateOf(rs.value(0, QStringLiteral("date_order_receive")));
    m.custId = rs.text(0, QStringLiteral("cust_id"));
    m.custPlNo = rs.text(0, QStringLiteral("cust_pl_no"));
    m.shipTo = rs.text(0, QStringLiteral("ship_to"));
    m.shipDate = dateOf(rs.value(0, QStringLiteral("ship_date")));
    m.totalShipQty = rs.text(0, QStringLiteral("total_ship_qty"));
    m.unitPrice = rs.text(0, QStringLiteral("unit_price"));
    m.specialLabelReq = rs.text(0, QStringLiteral("special_label_req"));
    m.siShipLotNo = rs.text(0, QStringLiteral("si_ship_lot_no"));
    m.siStdQty = numberOf(rs, 0, QStringLiteral("si_std_qty"));
    m.siSplitQty = numberOf(rs, 0, QStringLiteral("si_split_qty"));
    m.siBalanceQty = numberOf(rs, 0, QStringLiteral("si_balance_qty"));
    m.combineInstruction = rs.text(0, QStringLiteral("combine_instruction"));
    m.stdQty = numberOf(rs, 0, QStringLiteral("std_qty"));
    m.salesOrder = rs.text(0, QStringLiteral("sales_order"));
    return m;
}

// Rows come back in id order, which is their insertion order from SavePickingList; fg_code and
// lotid_on_label are computed in the query by the dialect's named functions rather than stored.
QList<PickingListDetail> PickingListStore::GetPickingListDetails(qint64 plId)
{
    const db::Dialect& d = db_.dialect();
    const db::RowSet rs = db_.query(
        QStringLiteral("SELECT id, pl_id, ship_lot_no, cust_lot_no, date_code, trace_code, shelf_no, package, lead_count, "
                       "open_qty, partial_box_qty, ship_transfer_qty, balance_qty, total_inner_carton, ship_partial_box_qty, "
                       "pack_method, coo, %1(date_code) AS fg_code, %2(ship_lot_no) AS lotid_on_label "
                       "FROM tQA2_PL_DETAILS WHERE pl_id = ? ORDER BY id")
            .arg(d.zqFunction(QStringLiteral("fx_ZQ_GET_FG_CODE")), d.zqFunction(QStringLiteral("fx_ZQ_GET_LOTID_ON_LABEL"))),
        {plId});
    QList<PickingListDetail> out;
    for (int i = 0; i < rs.size(); ++i) {
        PickingListDetail l;
        l.id = rs.integer(i, QStringLiteral("id"));
        l.plId = rs.integer(i, QStringLiteral("pl_id"));
        l.shipLotNo = rs.text(i, QStringLiteral("ship_lot_no"));
        l.custLotNo = rs.text(i, QStringLiteral("cust_lot_no"));
        l.dateCode = optionalText(rs, i, QStringLiteral("date_code"));
        l.traceCode = optionalText(rs, i, QStringLiteral("trace_code"));
        l.shelfNo = rs.text(i, QStringLiteral("shelf_no"));
        l.package = rs.text(i, QStringLiteral("package"));
        l.leadCount = rs.text(i, QStringLiteral("lead_count"));
        l.openQty = rs.integer(i, QStringLiteral("open_qty"));
        l.partialBoxQty = rs.integer(i, QStringLiteral("partial_box_qty"));
        l.shipTransferQty = rs.integer(i, QStringLiteral("ship_transfer_qty"));
        l.balanceQty = rs.integer(i, QStringLiteral("balance_qty"));
        l.totalInnerCarton = rs.integer(i, QStringLiteral("total_inner_carton"));
        l.shipPartialBoxQty = rs.integer(i, QStringLiteral("ship_partial_box_qty"));
        l.packMethod = rs.text(i, QStringLiteral("pack_method"));
        l.coo = rs.text(i, QStringLiteral("coo"));
        l.fgCode = rs.text(i, QStringLiteral("fg_code"));
        l.lotIdOnLabel = rs.text(i, QStringLiteral("lotid_on_label"));
        out.append(l);
    }
    return out;
}

// The length filter drops empty remarks, and NULL ones too, because a NULL length never compares
// greater than 0; DISTINCT with ORDER BY gives a sorted list without repeats.
QStringList PickingListStore::GetPickingListRemarks()
{
    const db::RowSet rs = db_.query(QStringLiteral("SELECT DISTINCT remark FROM tQA2_PL_MASTER WHERE %1 > 0 ORDER BY remark")
                                        .arg(db_.dialect().length(QStringLiteral("remark"))));
    QStringList out;
    for (int i = 0; i < rs.size(); ++i)
        out << rs.text(i, 0);
    return out;
}

// Returns the invoice's header only while no picking list uses that invoice. The third placeholder
// adds the SALES_ORDER column except under the 2012 rules. The LEFT JOIN keeps the invoice even
// when it has no matching ship request, leaving the b columns NULL.
std::optional<InvoiceHeader> PickingListStore::GetInvoiceForPickingList(const QString& invoiceNo)
{
    const db::Dialect& d = db_.dialect();
    // The 2012 ship requests have no sales order to read.
    const bool byRules2012 = edition_.pickingListRules == Rules::Rules2012;
    // NOT EXISTS rather than NOT IN: a picking list without an invoice
    // number must not hide every invoice.
    const db::RowSet rs = db_.query(
        QStringLiteral("SELECT a.invoice_no, a.cust_line_no AS line_item, a.device_type, b.cust_po_no, b.cust_part_no, "
                       "a.currency_code AS currency, a.invoice_date, a.ship_authorize AS sor_dn_no, a.cust_id, b.shipto_id, "
                       "b.etd, b.Qty, b.unit_price%3 "
                       "FROM %1 a LEFT JOIN %2 b ON a.ship_authorize = b.ship_no AND a.cust_id = b.cust_id "
                       "WHERE a.invoice_no = ? "
                       "AND NOT EXISTS (SELECT 1 FROM tQA2_PL_MASTER p WHERE p.invoice_no = a.invoice_no)")
            .arg(d.zqObject(QStringLiteral("tZQ_FGI_MASTER")), d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST")),
                 byRules2012 ? QString() : QStringLiteral(", b.SALES_ORDER")),
        {invoiceNo});
    // nullopt covers both an unknown invoice number and an invoice that already has a picking
    // list.
    if (rs.isEmpty())
        return std::nullopt;
    InvoiceHeader h;
    h.invoiceNo = rs.text(0, QStringLiteral("invoice_no"));
    h.lineItem = rs.text(0, QStringLiteral("line_item"));
    h.deviceType = rs.text(0, QStringLiteral("device_type"));
    h.custPoNo = rs.text(0, QStringLiteral("cust_po_no"));
    h.custPartNo = rs.text(0, QStringLiteral("cust_part_no"));
    h.currency = rs.text(0, QStringLiteral("currency"));
    h.invoiceDate = dateOf(rs.value(0, QStringLiteral("invoice_date")));
    h.sorDnNo = rs.text(0, QStringLiteral("sor_dn_no"));
    h.custId = rs.text(0, QStringLiteral("cust_id"));
    h.shipToId = rs.text(0, QStringLiteral("shipto_id"));
    // Under the 2012 rules the column was not selected, so salesOrder keeps its default.
    if (!byRules2012)
        h.salesOrder = rs.text(0, QStringLiteral("SALES_ORDER"));
    h.etd = dateOf(rs.value(0, QStringLiteral("etd")));
    // Qty and unit price are only set when the ship request supplied them, so a missing join keeps
    // the defaults InvoiceHeader starts with.
    if (!rs.isNull(0, QStringLiteral("Qty")))
        h.qty = rs.text(0, QStringLiteral("Qty"));
    if (!rs.isNull(0, QStringLiteral("unit_price")))
        h.unitPrice = rs.text(0, QStringLiteral("unit_price"));
    return h;
}

// The invoice finder lists only invoices without a picking list, ordered by invoice number, with
// no bound values.
db::BoundStatement PickingListStore::invoiceFindStatement(const db::Dialect& d)
{
    return {QStringLiteral("SELECT a.invoice_no, a.invoice_date FROM %1 a "
                           "WHERE NOT EXISTS (SELECT 1 FROM tQA2_PL_MASTER p WHERE p.invoice_no = a.invoice_no) "
                           "ORDER BY a.invoice_no")
                .arg(d.zqObject(QStringLiteral("tZQ_FGI_MASTER"))),
            {}};
}

// The INNER JOIN leaves out picking lists whose invoice is not in the FGI master.
db::BoundStatement PickingListStore::pickingListFindStatement(const db::Dialect& d)
{
    return {QStringLiteral("SELECT a.pl_no, b.cust_id, a.invoice_no, a.date_order_receive FROM tQA2_PL_MASTER a "
                           "INNER JOIN %1 b ON a.invoice_no = b.invoice_no ORDER BY a.pl_no")
                .arg(d.zqObject(QStringLiteral("tZQ_FGI_MASTER"))),
            {}};
}

// Writes a new picking list and its lots and reserves their quantities. It returns the number and
// ids used, or throws SaveRefused before anything is committed.
SavedPickingList PickingListStore::SavePickingList(const NewPickingList& list)
{
    // The lock hint is appended after the table name in each existence check, so the rows read
    // stay held until the transaction ends.
    const QString lock = db_.dialect().holdLock();
    db::Transaction tx(db_);

    // One picking list per invoice, whatever another workstation saved since
    // the invoice was chosen.
    if (db_.hasRow(QStringLiteral("FROM tQA2_PL_MASTER%1 WHERE invoice_no = ?").arg(lock), {list.invoiceNo}))
        throw SaveRefused(texts::invoiceTaken.arg(list.invoiceNo));

    auto taken = [&](const QString& plNo) {
        return db_.hasRow(QStringLiteral("FROM tQA2_PL_MASTER%1 WHERE pl_no = ?").arg(lock), {plNo});
    };
    // A typed number is trimmed and upper-cased; a blank one is generated below.
    QString plNo = list.plNo.trimmed().toUpper();
    if (plNo.isEmpty()) {
        // The number of the month is read inside this transaction; a number
        // taken meanwhile (the unique key) moves on to the next.
        const QDate today = list.created.date();
        // A generated number is the first nine characters of the invoice number followed by the
        // month's next number, upper-cased.
        plNo = (list.invoiceNo.left(9) + NewPickingListNo(db_, today)).toUpper();
        // The last five characters act as a counter. If "…00042" is taken, "…00043" is tried next,
        // and so on. The search refuses once the counter would pass 99999.
        while (taken(plNo)) {
            const qint64 next = plNo.right(5).toLongLong() + 1;
            if (next > 99999)
                throw SaveRefused(texts::pickListNoTaken.arg(plNo));
            plNo = plNo.left(plNo.size() - 5) + QStringLiteral("%1").arg(next, 5, 10, QLatin1Char('0'));
        }
    } else if (taken(plNo)) {
        throw SaveRefused(texts::pickListNoTaken.arg(plNo));
    }

    // The split ship lot number decides whether the splitting columns are filled; without it they
    // are written as NULL.
    const bool withSplit = !list.split.shipLotNo.isEmpty();
    const QVariant none;
    SavedPickingList saved;
    saved.plNo = plNo;
    // The whole() conversions run while the bound values are built, so a non-numeric split figure
    // throws before the master row is inserted.
    saved.id = db_.insert(
        QStringLiteral("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, line_item, device_type, cust_po_no, cust_part_no, currency, "
                       "date_order_receive, cust_id, cust_pl_no, ship_to, ship_date, total_ship_qty, unit_price, "
                       "special_label_req, si_ship_lot_no, si_std_qty, si_split_qty, si_balance_qty, remark, std_qty, "
                       "sales_order, created_by, date_created) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {plNo, list.invoiceNo.toUpper(), list.lineItem, list.deviceType.toUpper(), list.custPoNo.toUpper(),
         list.custPartNo.toUpper(), list.currency.toUpper(), dateOrNull(list.dateOrderReceive), list.custId.toUpper(),
         list.custPlNo.toUpper(), list.shipTo.toUpper(), dateOrNull(list.shipDate), list.totalShipQty,
         QString::number(list.unitPrice, 'f', 2), list.specialLabel ? QStringLiteral("Y") : QStringLiteral("N"),
         withSplit ? QVariant(list.split.shipLotNo.toUpper()) : none,
         withSplit ? QVariant(whole(list.split.boxQty, "Original Standard Split Box Qty")) : none,
         withSplit ? QVariant(whole(list.split.splitQty, "Split Qty")) : none,
         withSplit ? QVariant(whole(list.split.balanceQty, "Balance Qty")) : none,
         withSplit ? QVariant(list.remark.toUpper()) : none, list.stdQty, list.salesOrder, list.loginId.toUpper(),
         list.created});

    FgInventoryStore inventory(db_, edition_);
    QList<PickingListDetail> written;
    // Each detail is copied so that `list` stays unchanged; the copy gets the new master id and
    // its own inserted id before it is recorded in `written`.
    for (PickingListDetail d : list.details) {
        d.plId = saved.id;
        d.id = db_.insert(QStringLiteral("INSERT INTO tQA2_PL_DETAILS (pl_id, ship_lot_no, cust_lot_no, date_code, trace_code, "
                                         "shelf_no, package, lead_count, open_qty, partial_box_qty, ship_transfer_qty, "
                                         "balance_qty, total_inner_carton, ship_partial_box_qty, pack_method, coo, "
                                         "date_created, user_created) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %1, ?)")
                              .arg(db_.dialect().now()),
                          {saved.id, d.shipLotNo.toUpper(), d.custLotNo.toUpper(), upperOrNull(d.dateCode),
                           upperOrNull(d.traceCode), d.shelfNo.toUpper(), d.package.toUpper(), d.leadCount, d.openQty,
                           d.partialBoxQty, d.shipTransferQty, d.balanceQty, d.totalInnerCarton, d.shipPartialBoxQty,
                           d.packMethod.toUpper(), d.coo.toUpper(), list.loginId});
        // The lot's ship transfer quantity is reserved right after its detail row is written; a
        // lot that cannot take it refuses the whole save, naming the lot and the quantity.
        if (!inventory.AddFGPickQty(list.custId, d.shipLotNo, d.shipTransferQty))
            throw SaveRefused(texts::lotNotReserved.arg(d.shipLotNo).arg(d.shipTransferQty));
        saved.detailIds << d.id;
        written << d;
    }

    // The combine instruction is built from the details as written and the split quantity (empty
    // when there is no split); the master row is updated only when an instruction results.
    if (const auto combine = combineInstruction(written, withSplit ? list.split.splitQty : QString())) {
        saved.combineInstruction = combine->toUpper();
        db_.exec(QStringLiteral("UPDATE tQA2_PL_MASTER SET combine_instruction = ? WHERE id = ?"),
                 {saved.combineInstruction, saved.id});
    }
    // Nothing before this point is committed: the master row, the details and the reservations are
    // kept together or not at all.
    tx.commit();
    return saved;
}

// Deletes a picking list by master id and gives back what it reserved. It returns Gone when the
// row no longer exists, for example after a cancel at another workstation. It returns
// HasPackingAdvice when a packing advice uses the list's number. Both early returns happen before
// any change is made.
CancelOutcome PickingListStore::CancelPickingList(qint64 id)
{
    db::Transaction tx(db_);
    const db::RowSet master = db_.query(
        QStringLiteral("SELECT pl_no, cust_id FROM tQA2_PL_MASTER%1 WHERE id = ?").arg(db_.dialect().holdLock()), {id});
    if (master.isEmpty())
        return CancelOutcome::Gone;
    if (packing_advice::PackingAdviceStore(db_).IsPickListInPackingAdvice2(master.text(0, QStringLiteral("pl_no"))))
        return CancelOutcome::HasPackingAdvice;
    // What the list reserved, as stored, goes back.
    const QString custId = master.text(0, QStringLiteral("cust_id"));
    // The quantities given back are the ship transfer quantities stored in the details, not
    // quantities worked out again from the inventory.
    const db::RowSet lines
        = db_.query(QStringLiteral("SELECT ship_lot_no, ship_transfer_qty FROM tQA2_PL_DETAILS WHERE pl_id = ?"), {id});
    FgInventoryStore inventory(db_, edition_);
    for (int i = 0; i < lines.size(); ++i)
        inventory.SubtractFGPickQty(custId, lines.text(i, 0), lines.integer(i, QStringLiteral("ship_transfer_qty")));
    // Details are deleted before their master, then both deletes and every returned quantity are
    // committed together.
    db_.exec(QStringLiteral("DELETE FROM tQA2_PL_DETAILS WHERE pl_id = ?"), {id});
    db_.exec(QStringLiteral("DELETE FROM tQA2_PL_MASTER WHERE id = ?"), {id});
    tx.commit();
    return CancelOutcome::Cancelled;
}

} // namespace vesk::picking_list
