#include "picking_list/picking_list_session_2012.h"

#include "frame/app_state.h"
#include "picking_list/allocation_2012.h"
#include "picking_list/fg_inventory_store.h"
#include "platform/numeric.h"
#include "platform/widgets/messages.h"

namespace vesk::picking_list {

using widgets::Icon;

void PickingListSession2012::fillHeader(const InvoiceHeader& h)
{
    // The Sales Order is typed, or comes with a saved picking list.
    const QString salesOrder = header.salesOrder;
    PickingListSession::fillHeader(h);
    header.salesOrder = salesOrder;
}

void PickingListSession2012::ListLotsAndAllocate()
{
    const auto chosen = chooseListingStdQty();
    if (!chosen)
        return;
    FgInventoryStore inventory(ctx_.db, ctx_.edition);
    const Header& h = header;
    QList<LotRow> lots = inventory.GetShipRequestLots(h.custId, h.custPlNo, h.deviceType, chosen->id);
    const bool byRequest = !lots.isEmpty();
    if (!byRequest)
        lots = inventory.OpenFGInventoryLots(h.custId, h.deviceType, chosen->id);

    Allocation2012 a = allocate2012(lots, toWholeNumber(h.totalShipQty).value_or(0), chosen->stdQty, byRequest);
    lines = std::move(a.lines);
    unfinishedRow = a.stoppedAt;
    totalTransferQty = a.totalTransferQty;
    shipRequestMode = byRequest;
    // Also after a stop the totals shown are those of the rows listed, so
    // that OK compares what would be saved.
    totalTransfer = QString::number(totalTransferQty);
    stdQty = QString::number(a.stdQty);
    if (a.stoppedAt >= 0)
        ctx_.messages.show(texts::lotQuantityNull, Icon::Information);
}

void PickingListSession2012::LoadPickingList()
{
    PickingListSession::LoadPickingList();
    // The 2012 lot grid has no FG Code.
    for (LotLine& l : lines)
        l.fgCode.clear();
}

void PickingListSession2012::BuildSplitInstruction()
{
    split = splitInstruction2012(lines, stdQtyValue());
}

} // namespace vesk::picking_list
