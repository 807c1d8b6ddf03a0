/*
 * Reads and writes stock rotation notes: one master row per note and one detail row per box, kept
 * in step with the IS_RETURN mark on the QA2 rows of the same boxes. A box can join a note only
 * while one of its QA2 rows, on a ship request of the note's customer, is unmarked. Saving marks
 * every QA2 row of the note's boxes, and removing a box or deleting a note clears those marks
 * again. saveNote checks for concurrent edits by comparing the saved state read now with the state
 * read at load. The file also builds the parameterised queries for the search grid and both
 * reports.
 */
#include "stock_rotation/rotation_store.h"

#include "platform/db/database.h"
#include "platform/errors.h"

namespace vesk::stock_rotation {

namespace {

// The ship request table name comes from the dialect's zqObject, so the queries below use whatever
// object it gives for this name.
QString shipRequests(db::Database& db)
{
    return db.dialect().zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST"));
}

} // namespace

// True when some QA2 row of the box lies on a ship request of this customer and is not yet marked
// returned; a box on a saved note has all its rows marked, so it fails.
bool StockRotationStore::IsBoxIdReturnable(const QString& boxId, const QString& custId)
{
    return db_.hasRow(QStringLiteral("FROM tQA2_QA2_DETAILS a INNER JOIN %1 b ON a.SHIP_NO = b.SHIP_NO "
                                     "WHERE a.BOX_ID = ? AND b.CUST_ID = ? AND a.IS_RETURN = 0")
                          .arg(shipRequests(db_)),
                      {boxId, custId});
}

// Only the first settings row for the customer is read, and no row gives an empty lot.
QString StockRotationStore::GetLotNoFromBoxId(const QString& custId, const QString& boxId)
{
    const db::RowSet rs = db_.query(QStringLiteral("SELECT lot_no_start_index, lot_no_length FROM tQA2_pack_scan_setting "
                                                   "WHERE cust_code = ?"),
                                    {custId});
    if (rs.isEmpty())
        return QString();
    // A setting without a usable start or length cuts nothing.
    const qint64 start = rs.integer(0, QStringLiteral("lot_no_start_index"), 0);
    const qint64 length = rs.integer(0, QStringLiteral("lot_no_length"), 0);
    if (start < 1 || length < 1 || start > boxId.size())
        return QString();
    // The start is 1-based: start 3 and length 4 on box id ABC123456 give mid(2, 4), that is C123;
    // a length past the end yields whatever remains.
    return boxId.mid(start - 1, length);
}

std::optional<NoteHeader> StockRotationStore::loadHeader(qint64 id)
{
    const db::RowSet rs = db_.query(QStringLiteral("SELECT CUST_ID, RMA_NO, DATE_RECEIVE, SHIPMENT_NO, INVOICE_NO, TOTAL_QTY_RECEIVED "
                                                   "FROM tQA2_STOCK_ROTATION_MASTER WHERE ID = ?"),
                                    {id});
    if (rs.isEmpty())
        return std::nullopt;
    NoteHeader h;
    h.custId = rs.text(0, QStringLiteral("CUST_ID"));
    h.rmaNo = rs.text(0, QStringLiteral("RMA_NO"));
    // The first ten characters of the text form are parsed as yyyy-MM-dd first; a driver that
    // hands back a real date or date-time overrides that.
    h.dateReceive = QDate::fromString(rs.text(0, QStringLiteral("DATE_RECEIVE")).left(10), QStringLiteral("yyyy-MM-dd"));
    if (const QVariant v = rs.value(0, QStringLiteral("DATE_RECEIVE")); v.typeId() == QMetaType::QDate
        || v.typeId() == QMetaType::QDateTime)
        h.dateReceive = v.toDate();
    h.shipmentNo = rs.text(0, QStringLiteral("SHIPMENT_NO"));
    h.invoiceNo = rs.text(0, QStringLiteral("INVOICE_NO"));
    // A null total reads as 1, the value saveNote always writes.
    h.totalQty = int(rs.integer(0, QStringLiteral("TOTAL_QTY_RECEIVED"), 1));
    return h;
}

QList<NoteBox> StockRotationStore::loadBoxes(qint64 id)
{
    // Ordered by detail id, the same order savedState uses for its detail rows.
    const db::RowSet rs = db_.query(QStringLiteral("SELECT ID, BOX_ID, LOT_NO FROM tQA2_STOCK_ROTATION_DETAILS WHERE HEADER_ID = ? "
                                                   "ORDER BY ID"),
                                    {id});
    QList<NoteBox> boxes;
    for (int i = 0; i < rs.size(); ++i)
        boxes << NoteBox{rs.integer(i, QStringLiteral("ID")), rs.text(i, QStringLiteral("BOX_ID")), rs.text(i, QStringLiteral("LOT_NO"))};
    return boxes;
}

NoteState StockRotationStore::savedState(qint64 id)
{
    // The dialect's holdLock text follows each table name in both reads.
    const QString lock = db_.dialect().holdLock();
    const db::RowSet master = db_.query(QStringLiteral("SELECT * FROM tQA2_STOCK_ROTATION_MASTER%1 WHERE ID = ?").arg(lock), {id});
    // A missing note gives an empty state, which saveNote treats as deleted.
    if (master.isEmpty())
        return {};
    const db::RowSet details
        = db_.query(QStringLiteral("SELECT * FROM tQA2_STOCK_ROTATION_DETAILS%1 WHERE HEADER_ID = ? ORDER BY ID").arg(lock), {id});
    // The state holds every column of the master row followed by every column of each detail row
    // in id order; saveNote compares this whole list.
    NoteState state{master.row(0)};
    for (int i = 0; i < details.size(); ++i)
        state << details.row(i);
    return state;
}

SavedNote StockRotationStore::saveNote(const NoteToSave& note, const QString& loginId)
{
    // Every check and write below runs in this transaction, and any throw leaves before commit.
    db::Transaction tx(db_);
    // What the window read may have changed on another workstation since.
    if (note.id != -1) {
        const NoteState saved = savedState(note.id);
        if (saved.isEmpty())
            throw VeskError(QStringLiteral("The stock rotation note was deleted by another user. Nothing was saved."));
        if (saved != note.loadedState)
            throw VeskError(texts::savedElsewhere);
    }
    // Only new boxes (detail id 0) are checked again, since another note may have taken the same
    // box after the scan.
    for (const NoteBox& box : note.boxes) {
        if (box.detailId == 0 && !IsBoxIdReturnable(box.boxId, note.header.custId))
            throw VeskError(QStringLiteral("Box %1 can no longer be taken back for customer %2: another note took it, or it "
                                           "is not the customer's. Nothing was saved.")
                                .arg(box.boxId, note.header.custId));
    }
    for (const NoteBox& gone : note.removed) {
        db_.exec(QStringLiteral("DELETE FROM tQA2_STOCK_ROTATION_DETAILS WHERE ID = ?"), {gone.detailId});
        // Every QA2 row of the box, also one that an older note marked: the
        // box left again after that note, so it must be free to come back.
        db_.exec(QStringLiteral("UPDATE tQA2_QA2_DETAILS SET IS_RETURN = 0 WHERE BOX_ID = ?"), {gone.boxId});
    }
    const NoteHeader& h = note.header;
    // The total received is always 1, not the number of boxes.
    const int totalQty = 1;
    // -1 is a new note: the insert returns the master id that the detail rows below use.
    qint64 id = note.id;
    if (id == -1) {
        id = db_.insert(QStringLiteral("INSERT INTO tQA2_STOCK_ROTATION_MASTER (CUST_ID, RMA_NO, DATE_RECEIVE, SHIPMENT_NO, "
                                       "INVOICE_NO, TOTAL_QTY_RECEIVED, BUY_IN_BY, CREATED_BY) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {h.custId, h.rmaNo, h.dateReceive, h.shipmentNo, h.invoiceNo, totalQty, loginId, loginId});
    } else {
        // An update leaves BUY_IN_BY and CREATED_BY as they were first written.
        db_.exec(QStringLiteral("UPDATE tQA2_STOCK_ROTATION_MASTER SET CUST_ID = ?, RMA_NO = ?, DATE_RECEIVE = ?, SHIPMENT_NO = ?, "
                                "INVOICE_NO = ?, TOTAL_QTY_RECEIVED = ? WHERE ID = ?"),
                 {h.custId, h.rmaNo, h.dateReceive, h.shipmentNo, h.invoiceNo, totalQty, id});
    }
    // Every box, new or kept, gets all its QA2 rows marked returned; kept boxes are rewritten in
    // place and tied to this header through HEADER_ID.
    for (const NoteBox& box : note.boxes) {
        db_.exec(QStringLiteral("UPDATE tQA2_QA2_DETAILS SET IS_RETURN = 1 WHERE BOX_ID = ?"), {box.boxId});
        if (box.detailId > 0) {
            db_.exec(QStringLiteral("UPDATE tQA2_STOCK_ROTATION_DETAILS SET HEADER_ID = ?, BOX_ID = ?, LOT_NO = ?, QTY = 1 "
                                    "WHERE ID = ?"),
                     {id, box.boxId, box.lotNo, box.detailId});
        } else {
            db_.exec(QStringLiteral("INSERT INTO tQA2_STOCK_ROTATION_DETAILS (HEADER_ID, BOX_ID, LOT_NO, QTY, CREATED_BY) "
                                    "VALUES (?, ?, ?, 1, ?)"),
                     {id, box.boxId, box.lotNo, loginId});
        }
    }
    // The window's next save compares with these rows, read before the
    // commit lets another workstation replace them.
    SavedNote saved{id, savedState(id), loadBoxes(id)};
    tx.commit();
    return saved;
}

void StockRotationStore::deleteNote(qint64 id)
{
    db::Transaction tx(db_);
    // While the note's boxes still stand: every QA2 row of each of them,
    // whatever other note marked it.
    db_.exec(QStringLiteral("UPDATE tQA2_QA2_DETAILS SET IS_RETURN = 0 WHERE BOX_ID IN "
                            "(SELECT BOX_ID FROM tQA2_STOCK_ROTATION_DETAILS WHERE HEADER_ID = ?)"),
             {id});
    // Details go only after the QA2 marks were cleared through them, and before the master row;
    // deleting them first would leave the marks set.
    db_.exec(QStringLiteral("DELETE FROM tQA2_STOCK_ROTATION_DETAILS WHERE HEADER_ID = ?"), {id});
    db_.exec(QStringLiteral("DELETE FROM tQA2_STOCK_ROTATION_MASTER WHERE ID = ?"), {id});
    tx.commit();
}

db::RowSet StockRotationStore::searchNotes(const NoteCriteria& c)
{
    // WHERE 1 = 1 lets every filter append with a leading AND; id comes first so the listing grid
    // gets it in column 1.
    QString sql = QStringLiteral("SELECT a.id, a.cust_id, a.rma_no, a.date_receive, a.shipment_no, a.invoice_no, "
                                 "a.total_qty_received, a.buy_in_by FROM tQA2_STOCK_ROTATION_MASTER a WHERE 1 = 1 ");
    db::Params params;
    // Empty text adds nothing, so an empty field is no filter; with only RMA R1 given, the query
    // ends WHERE 1 = 1 AND a.rma_no = ? ORDER BY a.id with the single parameter R1.
    const auto add = [&](const QString& text, const char* condition) {
        if (text.isEmpty())
            return;
        sql += QLatin1String(condition);
        params << text;
    };
    add(c.custId, "AND a.cust_id = ? ");
    add(c.rmaNo, "AND a.rma_no = ? ");
    add(c.shipmentNo, "AND a.shipment_no = ? ");
    add(c.invoiceNo, "AND a.invoice_no = ? ");
    // The date is compared by equality against the stored DATE_RECEIVE value.
    if (c.dateReceive) {
        sql += QStringLiteral("AND a.date_receive = ? ");
        params << *c.dateReceive;
    }
    sql += QStringLiteral("ORDER BY a.id");
    return db_.query(sql, params);
}

// True when the box has a QA2 row on this ship that is already marked returned.
bool StockRotationStore::IsBoxIdScanned(const QString& shipId, const QString& boxId)
{
    return db_.hasRow(QStringLiteral("FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ? AND BOX_ID = ? AND IS_RETURN = 1"), {shipId, boxId});
}

QString StockRotationStore::rmaNumbersOf(const QString& boxId)
{
    // DISTINCT covers creation time and number together, so two notes with the same RMA number
    // created at different times list that number twice.
    const db::RowSet rs = db_.query(QStringLiteral("SELECT DISTINCT a.DATE_CREATED, a.RMA_NO FROM tQA2_STOCK_ROTATION_MASTER a "
                                                   "INNER JOIN tQA2_STOCK_ROTATION_DETAILS b ON a.ID = b.HEADER_ID "
                                                   "WHERE b.BOX_ID = ? ORDER BY a.DATE_CREATED"),
                                    {boxId});
    // Numbers join in creation order with commas, so notes R1 and then R2 give R1,R2.
    QStringList numbers;
    for (int i = 0; i < rs.size(); ++i)
        numbers << rs.text(i, QStringLiteral("RMA_NO"));
    // No note: an empty text, not Null.
    return numbers.isEmpty() ? QStringLiteral("") : numbers.join(u',');
}

db::BoundStatement noteReportQuery(qint64 id)
{
    // CUST_ID is aliased CUST_NAME to fill the report field of that name, so the customer id
    // prints there; the inner join gives no rows for a note without boxes.
    return {QStringLiteral("SELECT A.CUST_ID AS CUST_NAME, A.DATE_RECEIVE, A.RMA_NO, A.SHIPMENT_NO, A.INVOICE_NO, "
                           "A.TOTAL_QTY_RECEIVED, B.BOX_ID, B.LOT_NO, B.QTY, A.BUY_IN_BY "
                           "FROM tQA2_STOCK_ROTATION_MASTER A INNER JOIN tQA2_STOCK_ROTATION_DETAILS B ON A.ID = B.HEADER_ID "
                           "WHERE A.ID = ? ORDER BY B.ID"),
            {id}};
}

// Two selects are joined by UNION ALL: the notes' boxes, then the QA2 rows of ship requests. Each
// part gets the same filters, so each parameter is pushed twice, in placeholder order.
db::BoundStatement listReportQuery(const ListCriteria& c, const QString& shipRequestTable)
{
    db::BoundStatement q;
    const auto part = [&](const QString& select, const char* dateColumn, const char* custColumn, const char* lotColumn) {
        q.sql += select + QStringLiteral("WHERE 1 = 1 ");
        if (c.from && c.to) {
            // From midnight of the first day up to midnight after the last.
            q.sql += QStringLiteral("AND %1 >= ? AND %1 < ? ").arg(QLatin1String(dateColumn));
            // The upper bound is the day after to, exclusive: with from and to both on day D, rows
            // from midnight of D up to, but not including, midnight of D plus one match. Either
            // bound alone adds no date filter.
            q.params << *c.from << c.to->addDays(1);
        }
        if (!c.custId.isEmpty()) {
            q.sql += QStringLiteral("AND %1 = ? ").arg(QLatin1String(custColumn));
            q.params << c.custId;
        }
        if (!c.lotNo.isEmpty()) {
            q.sql += QStringLiteral("AND %1 = ? ").arg(QLatin1String(lotColumn));
            q.params << c.lotNo;
        }
    };
    part(QStringLiteral("SELECT A.CUST_ID AS CUST_NAME, A.DATE_RECEIVE, A.RMA_NO, A.SHIPMENT_NO, A.INVOICE_NO, A.BUY_IN_BY, "
                        "B.BOX_ID, B.LOT_NO, B.QTY "
                        "FROM tQA2_STOCK_ROTATION_MASTER A INNER JOIN tQA2_STOCK_ROTATION_DETAILS B ON A.ID = B.HEADER_ID "),
         "A.DATE_RECEIVE", "A.CUST_ID", "B.LOT_NO");
    q.sql += QStringLiteral("UNION ALL ");
    // The union takes its column names from the first select, so SHIP_NO fills SHIPMENT_NO, and
    // the empty INVOICE_NO keeps the column count equal.
    part(QStringLiteral("SELECT D.CUST_ID AS CUST_NAME, D.DATE_CREATE AS DATE_RECEIVE, C.RMA_NO, C.SHIP_NO, '' AS INVOICE_NO, "
                        "C.SCAN_BY AS BUY_IN_BY, C.BOX_ID, C.LOT_NO, C.QTY "
                        "FROM tQA2_QA2_DETAILS C INNER JOIN %1 D ON C.SHIP_NO = D.SHIP_NO ")
             .arg(shipRequestTable),
         "D.DATE_CREATE", "D.CUST_ID", "C.LOT_NO");
    return q;
}

} // namespace vesk::stock_rotation
