#include "picking_list/allocation_2012.h"

#include <algorithm>

namespace vesk::picking_list {

Allocation2012 allocate2012(const QList<LotRow>& lots, qint64 totalShipQty, qint64 stdQty, bool shipRequestMode)
{
    Allocation2012 out;
    out.stdQty = stdQty;
    qint64 remaining = totalShipQty;
    for (const LotRow& lot : lots) {
        LotLine l = listedLotLine(lot, QString());
        // A lot without a standard quantity makes the cartons unknown from
        // here on.
        if (!lot.stdQty)
            out.stdQty = 0;
        if (shipRequestMode && lot.lotQuantityNull) {
            out.stoppedAt = static_cast<int>(out.lines.size());
            out.lines.append(std::move(l));
            return out;
        }
        const qint64 take = shipRequestMode ? lot.lotQuantity : std::max<qint64>(0, std::min(l.openQty, remaining));
        if (out.stdQty > 0) {
            setShipQty(l, take, out.stdQty);
        } else {
            l.shipQty = take;
            l.partialBoxQty = take != 0 ? l.openQty : 0;
            l.balanceQty = l.openQty - take;
            l.shipPartialBoxQty = take;
            l.totalInnerBox = 0;
        }
        // An on-hold lot takes its share too: the lots behind it get less.
        remaining -= take;
        out.totalTransferQty += markListed(l);
        out.lines.append(std::move(l));
    }
    return out;
}

SplitRow splitInstruction2012(const QList<LotLine>& lines, qint64 stdQty)
{
    // The tick is not read: an on-hold lot that the listing gave pieces to
    // names the split although it stays unticked.
    for (const LotLine& l : lines) {
        if (l.shipQty > 0 && l.balanceQty > 0)
            return splitOf(l, stdQty);
    }
    return {};
}

} // namespace vesk::picking_list
