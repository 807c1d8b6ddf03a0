/*
 * Reads and writes a ship number's packing advice, which is a master row in
 * tQA2_PACKING_ADVICE_MASTER with its lines in tQA2_PACKING_ADVICE_DETAILS, and reads the carton
 * list and VW from tQA2_DIMENSION_MASTER. SavedState and SavePackingAdvice work as a pair. The
 * window keeps SavedState's value from before it loads the advice. The save then recomputes that
 * value inside its own transaction and refuses when the two differ. The save first checks, then
 * writes the master row, replaces every line and commits. Nothing is committed when a check
 * refuses or a step throws before the commit.
 */
#include "packing_advice/packing_advice_store.h"

#include "master_data/dimension_rules.h"
#include "packing_advice/field_text.h"
#include "platform/errors.h"
#include "platform/numeric.h"

namespace vesk::packing_advice {

namespace {

// An invalid (unset) ship date becomes Null, so the column holds no date rather than an invalid
// one.
QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Turns a line's text cell into the integer the details table needs; `what` only names the cell in
// the error. For example, a quantity of "12a" throws the quantity error, which leaves
// SavePackingAdvice before its commit.
qint32 wholeCell(const QString& text, const char* what)
{
    const auto n = toWholeNumber(text);
    if (!n)
        throw VeskError(QStringLiteral("The %1 \"%2\" of a line is not a whole number.").arg(QLatin1String(what), text));
    return *n;
}

} // namespace

SaveResult PackingAdviceStore::SavePackingAdvice(const AdviceRecord& r, const QList<AdviceLine>& lines, const QDateTime& now,
                                                 const QByteArray& loadedState)
{
    // Both checks and every write run in this one transaction; each early return leaves it without
    // a commit.
    db::Transaction tx(db_);
    // Checked again here: a scan saved since the window loaded the ship wins.
    if (IsQA2Started(r.shipNo))
        return SaveResult::QA2Started;
    // And so does another workstation's save of the advice.
    if (SavedState(r.shipNo) != loadedState)
        return SaveResult::ChangedElsewhere;

    // One parameter list in the column order shared by both statements: the eleven header fields,
    // every carton's dimension, every box, every VW, then the user. The SQL names four of each
    // slot kind, so the record must carry exactly four carton slots for the placeholders to match.
    db::Params header{r.invoiceNo, r.shipTo,  dateOrNull(r.shipDate), r.currency, r.salesOrderNo, r.line,
                      r.deviceType, r.totalOrderQty, r.htsCode, r.eccn, r.licenNo};
    for (const CartonSlot& c : r.cartons)
        header << c.dimension;
    for (const CartonSlot& c : r.cartons)
        header << c.box;
    for (const CartonSlot& c : r.cartons)
        header << c.vw;
    header << r.userId;

    if (IsPackingAdviceSaved(r.shipNo)) {
        // The first save's dates stay.
        db_.exec(QStringLiteral("UPDATE tQA2_PACKING_ADVICE_MASTER SET INVOICE_NO = ?, PA_SHIP_TO = ?, PA_SHIP_DATE = ?, "
                                "PA_CURRENCY = ?, PA_SO_NO = ?, PA_LINE = ?, PA_DEVICE_TYPE = ?, PA_TOTAL_ORDER_QTY = ?, "
                                "PA_HTS_CODE = ?, PA_ECCN = ?, PA_LICEN_NO = ?, "
                                "DIMENSION_1 = ?, DIMENSION_2 = ?, DIMENSION_3 = ?, DIMENSION_4 = ?, "
                                "BOX_1 = ?, BOX_2 = ?, BOX_3 = ?, BOX_4 = ?, VW_1 = ?, VW_2 = ?, VW_3 = ?, VW_4 = ?, "
                                "USER_ID = ? WHERE SHIP_NO = ?"),
                 header << r.shipNo);
    } else {
        // A new master row puts SHIP_NO and `now` twice (PA_DATE, CREATE_DATE) before the shared
        // list, 27 values in all.
        db_.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO, PA_DATE, CREATE_DATE, INVOICE_NO, "
                                "PA_SHIP_TO, PA_SHIP_DATE, PA_CURRENCY, PA_SO_NO, PA_LINE, PA_DEVICE_TYPE, "
                                "PA_TOTAL_ORDER_QTY, PA_HTS_CODE, PA_ECCN, PA_LICEN_NO, "
                                "DIMENSION_1, DIMENSION_2, DIMENSION_3, DIMENSION_4, BOX_1, BOX_2, BOX_3, BOX_4, "
                                "VW_1, VW_2, VW_3, VW_4, USER_ID) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 db::Params{r.shipNo, now, now} + header);
    }

    // Lines are replaced, not merged. Every old line goes and each line is inserted anew, so the
    // identity IDs change on every save and SavedState changes with them.
    db_.exec(QStringLiteral("DELETE FROM tQA2_PACKING_ADVICE_DETAILS WHERE SHIP_NO = ?"), {r.shipNo});
    for (const AdviceLine& l : lines) {
        // SCAN_BY takes the saving user for every line; outer box and quantity pass through
        // wholeCell, the other cells go in as given.
        db_.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX, FR_INNER_CTNS, TO_INNER_CTNS, "
                                "EMPTY, LOT_NO, QTY, LOCATION, SCAN_BY, COO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {r.shipNo, wholeCell(l.outerBox, "outer box"), l.fromInner, l.toInner, l.empty, l.lotNo,
                  wholeCell(l.qty, "quantity"), l.location, r.userId, l.coo});
    }
    tx.commit();
    return SaveResult::Saved;
}

QList<AdviceLine> PackingAdviceStore::LoadPackingAdviceDetails(const QString& shipNo)
{
    // Ordering by OUTER_BOX then ID returns boxes in number order and, within a box, lines in
    // insertion order.
    const db::RowSet rs = db_.query(QStringLiteral("SELECT OUTER_BOX, FR_INNER_CTNS, TO_INNER_CTNS, EMPTY, LOT_NO, QTY, "
                                                   "LOCATION, COO FROM tQA2_PACKING_ADVICE_DETAILS WHERE SHIP_NO = ? "
                                                   "ORDER BY OUTER_BOX, ID"),
                                    {shipNo});
    QList<AdviceLine> lines;
    lines.reserve(rs.size());
    for (int i = 0; i < rs.size(); ++i) {
        // OUTER_BOX and QTY are integer columns, turned back by fieldText into the text the
        // AdviceLine holds.
        lines.append({fieldText(rs.value(i, QStringLiteral("OUTER_BOX"))), rs.text(i, QStringLiteral("FR_INNER_CTNS")),
                      rs.text(i, QStringLiteral("TO_INNER_CTNS")), rs.text(i, QStringLiteral("EMPTY")),
                      rs.text(i, QStringLiteral("LOT_NO")), fieldText(rs.value(i, QStringLiteral("QTY"))),
                      rs.text(i, QStringLiteral("LOCATION")), rs.value(i, QStringLiteral("COO"))});
    }
    return lines;
}

QByteArray PackingAdviceStore::SavedState(const QString& shipNo)
{
    // The dialect's hold-lock clause is appended after each table name in both reads.
    const QString lock = db_.dialect().holdLock();
    const db::RowSet master
        = db_.query(QStringLiteral("SELECT * FROM tQA2_PACKING_ADVICE_MASTER%1 WHERE SHIP_NO = ?").arg(lock), {shipNo});
    // No master row gives an empty value, the same value a window holds after loading an unsaved
    // ship, so a first save passes the check.
    if (master.isEmpty())
        return QByteArray();
    const db::RowSet details = db_.query(
        QStringLiteral("SELECT * FROM tQA2_PACKING_ADVICE_DETAILS%1 WHERE SHIP_NO = ? ORDER BY ID").arg(lock), {shipNo});
    // Every column of every row goes in, in order. A field ends with \x1f, and a Null is written
    // as \x1e so it differs from empty text. A row ends with a newline and each table with \x1d.
    // For example, one master row ("S1", Null) and no lines gives S1, \x1f, \x1e, \x1f, newline,
    // \x1d, \x1d.
    QString state;
    for (const db::RowSet* rs : {&master, &details}) {
        for (int i = 0; i < rs->size(); ++i) {
            for (int c = 0; c < rs->columnCount(); ++c) {
                const QVariant& v = rs->value(i, c);
                state += v.isNull() ? QStringLiteral("\x1e") : db::variantText(v);
                state += u'\x1f';
            }
            state += u'\n';
        }
        state += u'\x1d';
    }
    return state.toUtf8();
}

db::RowSet PackingAdviceStore::LoadPackingAdviceMaster(const QString& shipNo)
{
    return db_.query(QStringLiteral("SELECT * FROM tQA2_PACKING_ADVICE_MASTER WHERE SHIP_NO = ?"), {shipNo});
}

bool PackingAdviceStore::IsPackingAdviceSaved(const QString& shipNo)
{
    return db_.hasRow(QStringLiteral("FROM tQA2_PACKING_ADVICE_MASTER WHERE SHIP_NO = ?"), {shipNo});
}

bool PackingAdviceStore::IsQA2Started(const QString& shipNo)
{
    return db_.hasRow(QStringLiteral("FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?"), {shipNo});
}

QStringList PackingAdviceStore::DimensionListItems(const std::optional<QString>& custCode)
{
    const QString select = QStringLiteral("SELECT NAME, LENGTH, WIDTH, HEIGHT, CONVERSION, VW FROM tQA2_DIMENSION_MASTER ");
    const db::RowSet rs = custCode ? db_.query(select + QStringLiteral("WHERE CUST_CODE = ? ORDER BY NAME"), {*custCode})
                                   : db_.query(select + QStringLiteral("ORDER BY NAME"));
    QStringList items;
    for (int i = 0; i < rs.size(); ++i) {
        items << fieldText(rs.value(i, QStringLiteral("NAME"))) + QStringLiteral(" - ")
                + fieldText(rs.value(i, QStringLiteral("LENGTH"))) + QStringLiteral(" X ")
                + fieldText(rs.value(i, QStringLiteral("WIDTH"))) + QStringLiteral(" X ")
                + fieldText(rs.value(i, QStringLiteral("HEIGHT")));
    }
    return items;
}

QString PackingAdviceStore::GetDimensionVW(const QString& name)
{
    const db::RowSet rs = db_.query(QStringLiteral("SELECT VW FROM tQA2_DIMENSION_MASTER WHERE NAME = ?"), {name});
    // When several cartons share the name, the first row returned gives the VW.
    return rs.isEmpty() ? QString() : dimension::format2(rs.value(0, 0));
}

db::BoundStatement PackingAdviceStore::findStatement()
{
    // PA_SHIP_TO is aliased SHIP_TO to match the field name the find dialog is given.
    return {QStringLiteral("SELECT SHIP_NO, INVOICE_NO, PA_SHIP_TO SHIP_TO FROM tQA2_PACKING_ADVICE_MASTER ORDER BY SHIP_NO"), {}};
}

bool PackingAdviceStore::IsPickListInPackingAdvice2(const QString& plNo)
{
    // Unlike the other checks here, this one reads tQA2_PACKING_ADVICE_MASTER2 and matches on
    // pl_no.
    return db_.hasRow(QStringLiteral("FROM tQA2_PACKING_ADVICE_MASTER2 a WHERE a.pl_no = ?"), {plNo});
}

} // namespace vesk::packing_advice
