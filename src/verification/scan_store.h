#pragma once

#include "frame/scan_journal.h"
#include "platform/db/rowset.h"

#include <QDateTime>
#include <QString>

namespace vesk::db {
class Database;
class Dialect;
}

namespace vesk::verification {

// SQL of the scan windows: the saved scans, the order in the
// manufacturing-execution view and the packing advice by ship request.
class ScanStore {
public:
    explicit ScanStore(db::Database& db) : db_(db) {}

    db::Database& database() const { return db_; }
    const db::Dialect& dialect() const;

    // A saved row of this key and outer box exists.
    bool IsOuterBoxScanned(const QString& key, int outerBox);
    // Pieces of the order in the view.
    qint64 GetTotalQtyByShipId(const QString& shipId);
    // Pieces the packing advice puts into one outer box of the ship.
    qint64 GetTotalQtyByShipIdOuterBox(const QString& shipId, int outerBox);
    // ... of one lot only.
    qint64 GetTotalQtyByShipIdOuterBoxLOTNO(const QString& shipId, int outerBox, const QString& lot);
    // Pieces already saved for the key.
    qint64 GetDBQA2QtyByShipId(const QString& key);
    qint64 GetDBQA2QtyByShipIdOuterBox(const QString& key, int outerBox);
    qint64 GetQA2MaxOuterBoxByShipId(const QString& key);
    // Pieces of one inner box in the view.
    qint64 GetLotQtyByBoxId(const QString& boxId);
    // The order header of a ship request in the view (first row), or empty.
    db::RowSet lookupOrder(const QString& shipId);
    // The box is an inner box of the ship request in the view, and some
    // packing advice by ship request puts its lot into this outer box.
    bool IsValidBoxId(const QString& boxId, const QString& shipId, int outerBox, int lotStart, int lotLength,
                      const QString& lot);

    // Writes the scan rows and their summary rows in one transaction. Each
    // row is stamped with the clock as it is written, unless `fixedTime` is
    // given.
    void Save(const QString& key, const QList<ScanRow>& rows, const QString& invoiceNo, const QString& scanBy,
              const QDateTime& fixedTime = QDateTime());

private:
    qint64 sum(const QString& sql, const QList<QVariant>& params);
    db::Database& db_;
};

} // namespace vesk::verification
