/*
 * Reads and writes standard-quantity rows for their window, keyed by the numeric id column. Ids
 * arrive as texts from the list or the entry and pass through rowId, so a text that is no number
 * neither queries nor changes anything. Saves run in a transaction that commits only when a row
 * was inserted or an update matched one.
 */
#include "master_data/stdqty_store.h"

#include "frame/typed_values.h"

namespace vesk {

namespace {

// The id of a list row or of the entry's id label; nothing when it names no
// row.
std::optional<qint64> rowId(const QString& text)
{
    bool ok = false;
    // " 42 " gives 42; an empty or non-numeric text such as "4a" gives nothing.
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

db::RowSet StdQtyStore::LoadStdQtyList()
{
    return db_.query(QStringLiteral("SELECT id, cust_id, pack_method, pkg_group, lead_count, std_qty FROM tQA2_STDQTY_MASTER "
                                    "ORDER BY cust_id, pkg_group, lead_count, id"));
}

std::optional<StdQtyRecord> StdQtyStore::GetStdQty(const QString& id)
{
    // A non-numeric id returns nothing without touching the database.
    const auto key = rowId(id);
    if (!key)
        return std::nullopt;
    const db::RowSet rs = db_.query(QStringLiteral("SELECT id, cust_id, pack_method, pkg_group, lead_count, std_qty, "
                                                   "no_of_qty, qty_per_tray FROM tQA2_STDQTY_MASTER WHERE id = ?"),
                                    {*key});
    if (rs.isEmpty())
        return std::nullopt;
    StdQtyRecord r;
    r.entry.id = rs.text(0, QStringLiteral("id"));
    r.entry.custId = rs.text(0, QStringLiteral("cust_id"));
    r.entry.packMethod = rs.text(0, QStringLiteral("pack_method"));
    r.entry.pkgGroup = rs.text(0, QStringLiteral("pkg_group"));
    r.entry.leadCount = rs.text(0, QStringLiteral("lead_count"));
    r.entry.stdQty = rs.text(0, QStringLiteral("std_qty"));
    r.noOfQty = rs.text(0, QStringLiteral("no_of_qty"));
    r.qtyPerTray = rs.text(0, QStringLiteral("qty_per_tray"));
    return r;
}

SaveStdQtyResult StdQtyStore::SaveStdQty(const StdQtyEntry& e, qint64* newId)
{
    // For inserts and updates alike, qty_per_tray repeats std_qty and no_of_qty is fixed at "1".
    const QVariant stdQty = typed::wholeNumber(QStringLiteral("STD QTY"), e.stdQty);
    const QString noOfQty = QStringLiteral("1");
    db::Transaction tx(db_);
    // An empty id means a new row; the database assigns the id, which goes back through newId only
    // when the caller passes a pointer.
    if (e.id.isEmpty()) {
        const qint64 id = db_.insert(QStringLiteral("INSERT INTO tQA2_STDQTY_MASTER (cust_id, pack_method, pkg_group, "
                                                    "lead_count, std_qty, no_of_qty, qty_per_tray) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                     {e.custId, e.packMethod, e.pkgGroup, e.leadCount, stdQty, noOfQty, stdQty});
        tx.commit();
        if (newId)
            *newId = id;
        return SaveStdQtyResult::Added;
    }
    // The row that was opened, or none: never another one.
    const auto key = rowId(e.id);
    // A non-numeric id cannot name the opened row, so it counts as Gone and no UPDATE runs.
    if (!key)
        return SaveStdQtyResult::Gone;
    const int n = db_.exec(QStringLiteral("UPDATE tQA2_STDQTY_MASTER SET cust_id = ?, pack_method = ?, pkg_group = ?, "
                                          "lead_count = ?, std_qty = ?, no_of_qty = ?, qty_per_tray = ? WHERE id = ?"),
                           {e.custId, e.packMethod, e.pkgGroup, e.leadCount, stdQty, noOfQty, stdQty, *key});
    // Zero affected rows means the id no longer exists; the transaction is left uncommitted and
    // the caller is told Gone.
    if (n == 0)
        return SaveStdQtyResult::Gone;
    tx.commit();
    return SaveStdQtyResult::Updated;
}

void StdQtyStore::DeleteStdQty(const QString& id)
{
    // An id that is no number deletes nothing.
    if (const auto key = rowId(id))
        db_.exec(QStringLiteral("DELETE FROM tQA2_STDQTY_MASTER WHERE id = ?"), {*key});
}

} // namespace vesk
