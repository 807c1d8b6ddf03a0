#pragma once

#include "platform/db/database.h"

#include <QString>
#include <optional>

namespace vesk {

// A standard quantity as the window types it; `id` is empty for a new row.
struct StdQtyEntry {
    QString id;
    QString custId;
    QString packMethod;
    QString pkgGroup;
    QString leadCount;
    QString stdQty;
};

struct StdQtyRecord {
    StdQtyEntry entry; // Null values as empty texts
    QString noOfQty;
    QString qtyPerTray;
};

enum class SaveStdQtyResult { Added, Updated, Gone };

namespace texts {
inline const QString deleteStdQtyQuestion = QStringLiteral("Are you sure you want to delete this record?");
inline const QString stdQtyGone
    = QStringLiteral("This standard quantity no longer exists. It may have been deleted by another user.");
} // namespace texts

// The only place with SQL on tQA2_STDQTY_MASTER for its window.
class StdQtyStore {
public:
    explicit StdQtyStore(db::Database& db) : db_(db) {}

    // id, cust_id, pack_method, pkg_group, lead_count, std_qty of every row,
    // by customer, package group and lead count.
    db::RowSet LoadStdQtyList();
    std::optional<StdQtyRecord> GetStdQty(const QString& id);
    // A new row without id; otherwise the row of that id, or Gone when it no
    // longer exists. no_of_qty is always "1" and qty_per_tray the std qty.
    SaveStdQtyResult SaveStdQty(const StdQtyEntry& entry, qint64* newId = nullptr);
    void DeleteStdQty(const QString& id);

private:
    db::Database& db_;
};

} // namespace vesk
