/*
 * Reads and writes the carton rows of tQA2_DIMENSION_MASTER through a Database reference. It
 * offers the whole list, one row by code, a name check, an add-or-update save inside a transaction
 * and a delete by code. It also builds a search statement that the caller runs. Both SELECTs use
 * one column list, so rows from LoadDimensionList and from GetDimension are read by the same
 * column names.
 */
#include "master_data/dimension_store.h"

#include "master_data/dimension_rules.h"
#include "frame/typed_values.h"

namespace vesk {

namespace {

// Substituted with arg into the list and single-record queries. A column added here still has to
// be read by the grid and by GetDimension to show up.
const QString kColumns = QStringLiteral(
    "code, NAME, cust_code, LENGTH, WIDTH, HEIGHT, CONVERSION, VW, pack_method, total_inner");

} // namespace

db::RowSet DimensionStore::LoadDimensionList()
{
    return db_.query(QStringLiteral("SELECT %1 FROM tQA2_DIMENSION_MASTER ORDER BY NAME").arg(kColumns));
}

std::optional<DimensionRecord> DimensionStore::GetDimension(const QString& code)
{
    const db::RowSet rs
        = db_.query(QStringLiteral("SELECT %1 FROM tQA2_DIMENSION_MASTER WHERE code = ?").arg(kColumns), {code});
    // An unknown code gives nullopt. Only row 0 of the result is read.
    if (rs.isEmpty())
        return std::nullopt;
    DimensionRecord r;
    r.entry.code = rs.text(0, QStringLiteral("code"));
    r.entry.name = rs.text(0, QStringLiteral("NAME"));
    r.entry.custCode = rs.text(0, QStringLiteral("cust_code"));
    r.entry.length = rs.text(0, QStringLiteral("LENGTH"));
    r.entry.width = rs.text(0, QStringLiteral("WIDTH"));
    r.entry.height = rs.text(0, QStringLiteral("HEIGHT"));
    r.entry.conversion = rs.text(0, QStringLiteral("CONVERSION"));
    r.entry.packMethod = rs.text(0, QStringLiteral("pack_method"));
    r.entry.totalInner = rs.text(0, QStringLiteral("total_inner"));
    r.vw = rs.value(0, QStringLiteral("VW"));
    return r;
}

bool DimensionStore::DimensionNameExists(const QString& name)
{
    return db_.hasRow(QStringLiteral("FROM tQA2_DIMENSION_MASTER WHERE NAME = ?"), {name});
}

SaveDimensionResult DimensionStore::SaveDimension(const DimensionEntry& e)
{
    // The zero check comes first, so a conversion of 0 is refused without any database work. A
    // conversion text that is not a number passes this check and is left to typed::number.
    if (dimension::isZeroConversion(e.conversion))
        return SaveDimensionResult::ConversionZero;
    // All typed conversions run before the transaction is opened, so a throw on a non-numeric box
    // happens before any statement runs.
    const QVariant length = typed::number(QStringLiteral("LENGTH"), e.length);
    const QVariant width = typed::number(QStringLiteral("WIDTH"), e.width);
    const QVariant height = typed::number(QStringLiteral("HEIGHT"), e.height);
    const QVariant conversion = typed::number(QStringLiteral("CONVERSION"), e.conversion);
    const QVariant totalInner = typed::wholeNumber(QStringLiteral("TOTAL INNER"), e.totalInner);

    // The name check and the write run inside one transaction, and the NameTaken return leaves
    // before commit.
    db::Transaction tx(db_);
    // The name belongs to one carton; the code decides between add and update.
    if (db_.hasRow(QStringLiteral("FROM tQA2_DIMENSION_MASTER WHERE NAME = ? AND code <> ?"), {e.name, e.code}))
        return SaveDimensionResult::NameTaken;
    const int updated = db_.exec(QStringLiteral("UPDATE tQA2_DIMENSION_MASTER SET NAME = ?, cust_code = ?, LENGTH = ?, "
                                                "WIDTH = ?, HEIGHT = ?, CONVERSION = ?, pack_method = ?, "
                                                "total_inner = ? WHERE code = ?"),
                                 {e.name, e.custCode, length, width, height, conversion, e.packMethod, totalInner, e.code});
    // No row has this code, so the carton is new and is inserted with the same typed values.
    if (updated == 0) {
        db_.exec(QStringLiteral("INSERT INTO tQA2_DIMENSION_MASTER (code, NAME, cust_code, LENGTH, WIDTH, HEIGHT, "
                                "CONVERSION, pack_method, total_inner) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {e.code, e.name, e.custCode, length, width, height, conversion, e.packMethod, totalInner});
    }
    tx.commit();
    // The update count picks the result: 0 rows means the insert ran.
    return updated == 0 ? SaveDimensionResult::Added : SaveDimensionResult::Updated;
}

void DimensionStore::DeleteDimension(const QString& code)
{
    db_.exec(QStringLiteral("DELETE FROM tQA2_DIMENSION_MASTER WHERE code = ?"), {code});
}

// Static, and runs nothing: it only builds SQL and parameters. WHERE 1 = 1 lets each optional
// condition start with AND. Example: pack method TRAY and an empty customer give "... WHERE 1 = 1
// AND pack_method = ? ORDER BY code" with the single parameter TRAY.
db::BoundStatement DimensionStore::cartonSearch(const QString& packMethod, const QString& custCode)
{
    db::BoundStatement s;
    s.sql = QStringLiteral("SELECT code, name, pack_method, total_inner FROM tQA2_DIMENSION_MASTER WHERE 1 = 1");
    if (!packMethod.isEmpty()) {
        s.sql += QStringLiteral(" AND pack_method = ?");
        s.params << packMethod;
    }
    if (!custCode.isEmpty()) {
        s.sql += QStringLiteral(" AND cust_code = ?");
        s.params << custCode;
    }
    s.sql += QStringLiteral(" ORDER BY code");
    return s;
}

} // namespace vesk
