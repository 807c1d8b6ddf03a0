/*
 * Reads, lists, writes and deletes the rows of tQA2_pack_scan_setting, one per customer code,
 * holding the label positions that the setting window edits as texts. Reads name the columns
 * through one shared list, and GetSetting maps them by position into PackScanSettingEntry.
 * SaveSetting converts the texts to whole numbers before it touches the table. It then updates the
 * customer's row or inserts one, inside a single transaction.
 */
#include "verification/pack_scan_setting_store.h"

#include "frame/typed_values.h"

namespace vesk::verification {

namespace {

// The order of these eight columns is the order GetSetting reads by index (0 cust_code to 7
// qty_start_index). qty_prefix is written but never read back.
const QString kColumns = QStringLiteral("cust_code, ship_id_start_index, ship_id_length, box_id_start_index, box_id_length, "
                                        "lot_no_start_index, lot_no_length, qty_start_index");

} // namespace

db::RowSet PackScanSettingStore::LoadSettingList()
{
    // Every row, sorted by cust_code, in the kColumns order.
    return db_.query(QStringLiteral("SELECT %1 FROM tQA2_pack_scan_setting ORDER BY cust_code").arg(kColumns));
}

std::optional<PackScanSettingEntry> PackScanSettingStore::GetSetting(const QString& custCode)
{
    // Only row 0 is read; no row for the code gives nullopt.
    const db::RowSet rs
        = db_.query(QStringLiteral("SELECT %1 FROM tQA2_pack_scan_setting WHERE cust_code = ?").arg(kColumns), {custCode});
    if (rs.isEmpty())
        return std::nullopt;
    return PackScanSettingEntry{rs.text(0, 0), rs.text(0, 1), rs.text(0, 2), rs.text(0, 3),
                                rs.text(0, 4), rs.text(0, 5), rs.text(0, 6), rs.text(0, 7)};
}

bool PackScanSettingStore::SaveSetting(const PackScanSettingEntry& e)
{
    // Converted before the transaction opens, so a text that typed::wholeNumber refuses throws
    // before anything is written. The list follows the UPDATE's SET order, with the empty text in
    // the qty_prefix slot.
    const db::Params positions{typed::wholeNumber(QStringLiteral("SHIP ID START INDEX"), e.shipIdStartIndex),
                               typed::wholeNumber(QStringLiteral("SHIP ID LENGTH"), e.shipIdLength),
                               typed::wholeNumber(QStringLiteral("BOX ID START INDEX"), e.boxIdStartIndex),
                               typed::wholeNumber(QStringLiteral("BOX ID LENGTH"), e.boxIdLength),
                               typed::wholeNumber(QStringLiteral("LOT NO START INDEX"), e.lotNoStartIndex),
                               typed::wholeNumber(QStringLiteral("LOT NO LENGTH"), e.lotNoLength),
                               QString(""),
                               typed::wholeNumber(QStringLiteral("QTY START INDEX"), e.qtyStartIndex)};
    db::Transaction tx(db_);
    // The UPDATE takes the eight values followed by cust_code for its WHERE.
    db::Params p = positions;
    p << e.custCode;
    const int updated = db_.exec(QStringLiteral("UPDATE tQA2_pack_scan_setting SET ship_id_start_index = ?, ship_id_length = ?, "
                                                "box_id_start_index = ?, box_id_length = ?, lot_no_start_index = ?, "
                                                "lot_no_length = ?, qty_prefix = ?, qty_start_index = ? WHERE cust_code = ?"),
                                 p);
    // No row matched, so the customer is new. The INSERT's columns put cust_code first, then the
    // same eight values.
    if (updated == 0) {
        db::Params q{e.custCode};
        q += positions;
        db_.exec(QStringLiteral("INSERT INTO tQA2_pack_scan_setting (cust_code, ship_id_start_index, ship_id_length, "
                                "box_id_start_index, box_id_length, lot_no_start_index, lot_no_length, qty_prefix, "
                                "qty_start_index) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 q);
    }
    tx.commit();
    // True only when the INSERT path ran.
    return updated == 0;
}

void PackScanSettingStore::DeleteSetting(const QString& custCode)
{
    db_.exec(QStringLiteral("DELETE FROM tQA2_pack_scan_setting WHERE cust_code = ?"), {custCode});
}

} // namespace vesk::verification
