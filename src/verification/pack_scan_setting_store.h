#pragma once

#include "platform/db/database.h"

#include <QString>
#include <optional>

namespace vesk::verification {

// One customer's label positions as the setting window types them.
struct PackScanSettingEntry {
    QString custCode;
    QString shipIdStartIndex;
    QString shipIdLength;
    QString boxIdStartIndex;
    QString boxIdLength;
    QString lotNoStartIndex;
    QString lotNoLength;
    QString qtyStartIndex;
};

// The only place with SQL on tQA2_pack_scan_setting for its window.
class PackScanSettingStore {
public:
    explicit PackScanSettingStore(db::Database& db) : db_(db) {}

    // cust_code and the seven positions of every customer, by cust_code.
    db::RowSet LoadSettingList();
    // Null positions read as empty texts.
    std::optional<PackScanSettingEntry> GetSetting(const QString& custCode);
    // Writes the row of the customer, adding it when missing; qty_prefix is
    // always empty. An empty position is stored as Null; one that is no
    // whole number is refused (throws). True when a row was added.
    bool SaveSetting(const PackScanSettingEntry& entry);
    void DeleteSetting(const QString& custCode);

private:
    db::Database& db_;
};

} // namespace vesk::verification
