#include "picking_list/module.h"

#include "picking_list/schema.h"

namespace vesk::picking_list {

Module module(const Edition&)
{
    using M = OpenMode;
    Module m;
    m.name = QStringLiteral("picking_list");
    m.tables = registerSchema;
    m.menuItems = {
        {"&Transactions", "Invoice", "mnuInvoice", -1, "frmInvoice", M::OwnWindow},
        {"&Transactions", "Picking List", "mnuPickingList", -1, "frmPickingList", M::OwnWindow},
    };
    return m;
}

} // namespace vesk::picking_list
