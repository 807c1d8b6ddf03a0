#include "stock_rotation/returned_box_policy.h"

#include "stock_rotation/rotation_store.h"
#include "verification/scan_session.h"

namespace vesk::stock_rotation {

std::optional<QString> ReturnedBoxQa2Policy::refuseBoxFirst(const verification::ScanSession& session, const QString& boxId)
{
    if (StockRotationStore(store_.database()).IsBoxIdScanned(session.fields.ship, boxId))
        return QStringLiteral("This box id already exist in the database!");
    return std::nullopt;
}

QList<verification::ExtraColumn> ReturnedBoxQa2Policy::rowExtras(const QString&, const ScanRow& row)
{
    // Read inside the save's transaction, so the numbers are those of the
    // notes as the rows are written.
    return {{QStringLiteral("RMA_NO"), StockRotationStore(store_.database()).rmaNumbersOf(row.value(2)),
             QStringLiteral("the RMA numbers of the box's stock rotation notes")}};
}

} // namespace vesk::stock_rotation
