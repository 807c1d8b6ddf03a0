/*
 * Assembles the picking_list module: its schema registration, its two window factories and its two
 * Transactions menu items. The chosen PickingListWindow and print are captured by value into the
 * registry lambda, so each opening of "frmPickingList" builds a fresh window through them.
 */
#include "picking_list/module.h"

#include "frame/window_registry.h"
#include "picking_list/frmInvoice.h"
#include "picking_list/frmPickingList2012.h"
#include "picking_list/schema.h"

namespace vesk::picking_list {

PickingListWindow referencePickingListWindow()
{
    return [](AppContext& ctx, const PrintPickingList& print) { return new frmPickingList(ctx, print); };
}

PickingListWindow pickingListWindow2012()
{
    return [](AppContext& ctx, const PrintPickingList& print) { return new frmPickingList2012(ctx, print); };
}

Module module(const Edition&, PickingListWindow window, PrintPickingList print)
{
    using M = OpenMode;
    Module m;
    m.name = QStringLiteral("picking_list");
    m.tables = registerSchema;
    m.windows = [window, print](WindowRegistry& registry) {
        registry.add(QStringLiteral("frmPickingList"), [window, print](AppContext& ctx) { return window(ctx, print); });
        registry.add(QStringLiteral("frmInvoice"), [](AppContext& ctx) { return new frmInvoice(ctx); });
    };
    // The last text of each item is a registry name and must match a name given to registry.add
    // above.
    m.menuItems = {
        {"&Transactions", "Invoice", "mnuInvoice", -1, "frmInvoice", M::OwnWindow},
        {"&Transactions", "Picking List", "mnuPickingList", -1, "frmPickingList", M::OwnWindow},
    };
    return m;
}

} // namespace vesk::picking_list
