/*
 * Reads and writes the packing advice of a picking list (a master row plus its detail rows keyed
 * by pa_id), and reads carton sizes from the carton master. SavedState turns the picking list's
 * id, its master row and its detail rows into one byte string. The window keeps that string from
 * its load and passes it back as loadedState. SavePackingAdvice rebuilds the string inside its own
 * transaction and refuses the save when it differs. It then replaces every detail row and returns
 * the new string, read before the commit, for the next save to compare with.
 */
#include "packing_advice_pl/advice_pl_store.h"

#include "packing_advice/field_text.h"
#include "platform/numeric.h"

namespace vesk::packing_advice_pl {

using packing_advice::fieldText;

namespace {

// Turns one grid cell into a value for an integer column. Text that toWholeNumber rejects throws
// SaveRefused naming the column `what` and the text; inside SavePackingAdvice this leaves the save
// before tx.commit().
QVariant wholeCell(const QString& text, const char* what)
{
    // An empty cell stays empty; anything else must be a whole number.
    if (text.trimmed().isEmpty())
        return QVariant();
    const auto n = toWholeNumber(text);
    if (!n)
        throw SaveRefused(texts::notWhole.arg(QLatin1String(what), text));
    return *n;
}

} // namespace

QList<AdviceRow> PackingAdvicePlStore::LoadPackingAdviceDetails(const QString& plNo)
{
    const db::RowSet rs = db_.query(
        QStringLiteral("SELECT b.carton_code, b.outer_box_carton, b.total_inner_cartons, b.empty_box, b.ship_lot_no, "
                       "b.cust_lot_no, b.inner_box_qty, b.length, b.height, b.width, b.volume_weight "
                       "FROM tQA2_PACKING_ADVICE_MASTER2 a INNER JOIN tQA2_PACKING_ADVICE_DETAILS2 b ON a.id = b.pa_id "
                       "WHERE a.pl_no = ? ORDER BY b.id"),
        {plNo});
    QList<AdviceRow> rows;
    rows.reserve(rs.size());
    for (int i = 0; i < rs.size(); ++i) {
        auto t = [&](int c) { return fieldText(rs.value(i, c)); };
        rows.append({t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10)});
    }
    return rows;
}

QByteArray PackingAdvicePlStore::SavedState(const QString& plNo)
{
    // Every value of the picking list's id, its master row and its rows, in
    // order, as the rows stream out. A value goes in with its length, so no
    // two states read alike.
    QByteArray state;
    // Each value is written as 'v', its length as an 8-byte qint64, then its UTF-16 units. For
    // example, "AB" gives 'v', 2 and four bytes. Because of the length, ("AB","C") and ("A","BC")
    // give different states.
    auto add = [&state](const QString& text) {
        const qint64 size = text.size();
        state.append('v').append(reinterpret_cast<const char*>(&size), sizeof size);
        state.append(reinterpret_cast<const char*>(text.utf16()), size * qsizetype(sizeof(QChar)));
    };
    // The dialect's holdLock text goes after each table name here, the same text SavePackingAdvice
    // puts on its own reads.
    const QString lock = db_.dialect().holdLock();
    add(db_.scalar(QStringLiteral("SELECT id FROM tQA2_PL_MASTER%1 WHERE pl_no = ?").arg(lock), {plNo}).toString());
    state.append('s');
    auto addRows = [&](const QString& sql) {
        // The header callback is ignored. A NULL column is 'n', which stays distinct from an empty
        // text ('v' with length 0); 'r' ends a row and 's' ends each section. With SELECT *, a
        // change to any column alters the state, date_modified included.
        db_.streamRows(sql, {plNo}, [](const QStringList&) {}, [&](const db::RowView& row) {
            for (int c = 0; c < row.columnCount(); ++c) {
                if (row.isNull(c))
                    state.append('n');
                else
                    add(row.text(c));
            }
            state.append('r');
        });
        state.append('s');
    };
    addRows(QStringLiteral("SELECT * FROM tQA2_PACKING_ADVICE_MASTER2%1 WHERE pl_no = ?").arg(lock));
    addRows(QStringLiteral("SELECT b.* FROM tQA2_PACKING_ADVICE_DETAILS2 b%1 WHERE b.pa_id IN "
                           "(SELECT a.id FROM tQA2_PACKING_ADVICE_MASTER2 a WHERE a.pl_no = ?) ORDER BY b.id")
                .arg(lock));
    return state;
}

SavedAdvice PackingAdvicePlStore::SavePackingAdvice(const AdviceToSave& a)
{
    const QString lock = db_.dialect().holdLock();
    // The transaction opens before the checks, so the checks and the writes after them run inside
    // it.
    db::Transaction tx(db_);
    // What the save relies on, checked again inside it: the picking list is
    // there, and neither it nor its packing advice changed since the load.
    if (!db_.hasRow(QStringLiteral("FROM tQA2_PL_MASTER%1 WHERE pl_no = ?").arg(lock), {a.plNo}))
        throw SaveRefused(texts::noPickingList.arg(a.plNo));
    // Compares the whole byte strings; any changed, added or removed master or detail row, or a
    // different picking list id, refuses the save.
    if (SavedState(a.plNo) != a.loadedState)
        throw SaveRefused(texts::changedElsewhere.arg(a.plNo));

    const db::RowSet master
        = db_.query(QStringLiteral("SELECT id FROM tQA2_PACKING_ADVICE_MASTER2%1 WHERE pl_no = ?").arg(lock), {a.plNo});
    qint64 id = 0;
    // Without a master row, one is inserted with its creation stamp and insert() gives its id.
    // Otherwise the modification stamp is set and all old details go, so the rows are replaced
    // rather than merged.
    if (master.isEmpty()) {
        id = db_.insert(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no, date_created, created_by) VALUES (?, ?, ?)"),
                        {a.plNo, a.today, a.user});
    } else {
        id = master.value(0, 0).toLongLong();
        db_.exec(QStringLiteral("UPDATE tQA2_PACKING_ADVICE_MASTER2 SET date_modified = ?, modified_by = ? WHERE id = ?"),
                 {a.today, a.user, id});
        db_.exec(QStringLiteral("DELETE FROM tQA2_PACKING_ADVICE_DETAILS2 WHERE pa_id = ?"), {id});
    }
    // One statement for every row, parsed once.
    db::PreparedStatement insertRow(
        db_, QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_DETAILS2 (pa_id, carton_code, outer_box_carton, "
                            "total_inner_cartons, empty_box, ship_lot_no, cust_lot_no, inner_box_qty, length, height, "
                            "width, volume_weight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // A bad cell throws partway through the loop, after earlier rows were inserted but before
    // tx.commit(). A blank Qty is stored as 0, while a blank Outer Carton No or Total Inner Boxes
    // stays a null QVariant.
    for (const AdviceRow& r : a.rows) {
        const QVariant qty = wholeCell(r.innerBoxQty, "Qty");
        insertRow.exec({id, r.cartonCode, wholeCell(r.outerBoxCarton, "Outer Carton No"),
                  wholeCell(r.totalInnerCartons, "Total Inner Boxes"), r.emptyBox, r.shipLotNo, r.custLotNo,
                  qty.isNull() ? QVariant(0) : qty, r.length, r.height, r.width, r.volumeWeight});
    }
    // What the window's next save compares with: these rows, before the
    // commit lets another workstation replace them.
    SavedAdvice saved{id, SavedState(a.plNo)};
    tx.commit();
    return saved;
}

void PackingAdvicePlStore::DeletePackingAdvice(const QString& plNo)
{
    // Details go first, because their subquery finds pa_id through the master rows that the second
    // statement deletes.
    db::Transaction tx(db_);
    db_.exec(QStringLiteral("DELETE FROM tQA2_PACKING_ADVICE_DETAILS2 WHERE pa_id IN "
                            "(SELECT id FROM tQA2_PACKING_ADVICE_MASTER2 WHERE pl_no = ?)"),
             {plNo});
    db_.exec(QStringLiteral("DELETE FROM tQA2_PACKING_ADVICE_MASTER2 WHERE pl_no = ?"), {plNo});
    tx.commit();
}

std::optional<CartonDimension> PackingAdvicePlStore::GetCartonDimension(const QString& code, const QString& custCode)
{
    // An empty custCode drops the customer filter, so any customer's carton with this code can
    // match; only the first returned row is read.
    QString sql = QStringLiteral("SELECT code, name, length, width, height, pack_method, total_inner "
                                 "FROM tQA2_DIMENSION_MASTER WHERE code = ?");
    db::Params params{code};
    if (!custCode.isEmpty()) {
        sql += QStringLiteral(" AND cust_code = ?");
        params << custCode;
    }
    const db::RowSet rs = db_.query(sql + QStringLiteral(" ORDER BY code"), params);
    if (rs.isEmpty())
        return std::nullopt;
    CartonDimension d;
    d.code = rs.text(0, QStringLiteral("code"));
    d.name = rs.text(0, QStringLiteral("name"));
    d.length = fieldText(rs.value(0, QStringLiteral("length")));
    d.width = fieldText(rs.value(0, QStringLiteral("width")));
    d.height = fieldText(rs.value(0, QStringLiteral("height")));
    d.packMethod = rs.text(0, QStringLiteral("pack_method"));
    d.totalInner = rs.integer(0, QStringLiteral("total_inner"));
    return d;
}

QList<CartonType> PackingAdvicePlStore::GetDimensionList(const QString& custCode, const QString& packMethod)
{
    // Ascending total_inner is the order splitCartons needs: it takes types.last() as the largest
    // and the first type that fits as the smallest. Values are passed in CartonType's field order:
    // code, length, height, width, vw, totalInner.
    const db::RowSet rs = db_.query(QStringLiteral("SELECT code, length, width, height, total_inner, conversion, vw "
                                                   "FROM tQA2_DIMENSION_MASTER WHERE cust_code = ? AND pack_method = ? "
                                                   "ORDER BY total_inner, code"),
                                    {custCode, packMethod});
    QList<CartonType> types;
    for (int i = 0; i < rs.size(); ++i) {
        types.append({rs.text(i, QStringLiteral("code")), fieldText(rs.value(i, QStringLiteral("length"))),
                      fieldText(rs.value(i, QStringLiteral("height"))), fieldText(rs.value(i, QStringLiteral("width"))),
                      fieldText(rs.value(i, QStringLiteral("vw"))), rs.integer(i, QStringLiteral("total_inner"))});
    }
    return types;
}

} // namespace vesk::packing_advice_pl
