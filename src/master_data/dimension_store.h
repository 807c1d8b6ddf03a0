#pragma once

#include "platform/db/bound_statement.h"
#include "platform/db/database.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vesk {

// A carton as the dimension window shows and types it.
struct DimensionEntry {
    QString code;
    QString name;
    QString custCode;
    QString length;
    QString width;
    QString height;
    QString conversion;
    QString packMethod;
    QString totalInner;
};

struct DimensionRecord {
    DimensionEntry entry; // Null values as empty texts
    QVariant vw;          // the stored volumetric weight
};

enum class SaveDimensionResult { Added, Updated, ConversionZero, NameTaken };

// The only place with SQL on tQA2_DIMENSION_MASTER.
class DimensionStore {
public:
    explicit DimensionStore(db::Database& db) : db_(db) {}

    // Every carton in name order: code, NAME, cust_code, LENGTH, WIDTH,
    // HEIGHT, CONVERSION, VW, pack_method, total_inner.
    db::RowSet LoadDimensionList();
    std::optional<DimensionRecord> GetDimension(const QString& code);
    bool DimensionNameExists(const QString& name);

    // Adds the carton when its code is new, else updates the row of that
    // code. A conversion of 0 and a name that another carton has are
    // refused; a text that a number column cannot hold throws.
    SaveDimensionResult SaveDimension(const DimensionEntry& entry);
    void DeleteDimension(const QString& code);

    // The carton search: code, name, pack method and inner cartons of the
    // cartons of a pack method and customer (an empty one is no condition),
    // by code.
    static db::BoundStatement cartonSearch(const QString& packMethod, const QString& custCode);

private:
    db::Database& db_;
};

} // namespace vesk
