#pragma once

#include "picking_list/records.h"
#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <functional>

namespace vesk {
struct Edition;
}

namespace vesk::picking_list {

// The finished-goods lots of the plant system as the picking list reads and
// reserves them: the standard quantities that fit a device, the lots of a
// ship request and the open inventory (through the program's views), and the
// pick quantity of the inventory.
class FgInventoryStore {
public:
    FgInventoryStore(db::Database& db, const Edition& edition) : db_(db), edition_(edition) {}

    // id, std_qty, pack_method of the standard quantities of the customer
    // that fit a lot of the device, by id; the query runs under the
    // edition's time-out.
    db::RowSet GetStdQtyOptions(const QString& custId, const QString& deviceType);
    // Whether the ship request has its "ENG/QUAL LOT" line.
    bool HasEngQualLot(const QString& custId, const QString& shipNo, const QString& deviceType);
    // The open lots that the ship request names with their quantities, by
    // lot. A standard quantity id above 0 keeps the lots that match it.
    QList<LotRow> GetShipRequestLots(const QString& custId, const QString& shipNo, const QString& deviceType,
                                     qint64 stdQtyId);
    // The open inventory lots of the device, oldest first (date code, then
    // trace code). Where the edition says so, customer "KX" never gets lots
    // whose customer lot ends in "S" or "R".
    QList<LotRow> OpenFGInventoryLots(const QString& custId, const QString& deviceType, qint64 stdQtyId);
    // The same lots handed over one by one as they are read.
    using EachLot = std::function<void(const LotRow&)>;
    void OpenFGInventoryLots(const QString& custId, const QString& deviceType, qint64 stdQtyId, const EachLot& each);

    // Reserves `qty` pieces of a lot: true when exactly one inventory row of
    // the customer's lot had that many open and now has them picked. Runs in
    // the caller's transaction; on false the caller rolls back.
    bool AddFGPickQty(const QString& custId, const QString& shipLotNo, qint64 qty);
    // Gives reserved pieces back; the number of inventory rows changed.
    int SubtractFGPickQty(const QString& custId, const QString& shipLotNo, qint64 qty);

private:
    void lots(const QString& sql, const db::Params& params, const EachLot& each);

    db::Database& db_;
    const Edition& edition_;
};

} // namespace vesk::picking_list
