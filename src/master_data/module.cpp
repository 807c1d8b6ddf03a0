/*
 * Describes the master_data module to the frame as one Module value: its table registration, a
 * window factory per name, its File menu items and its demo-data loader. module() only stores
 * these hooks and runs none of them.
 */
#include "master_data/module.h"

#include "frame/window_registry.h"
#include "master_data/demo_data.h"
#include "master_data/frmDimension.h"
#include "master_data/frmStdQty.h"
#include "master_data/frmUser.h"
#include "master_data/schema.h"

namespace vesk::master_data {

Module module(const Edition&)
{
    using M = OpenMode;
    Module m;
    m.name = QStringLiteral("master_data");
    m.tables = registerSchema;
    // Each factory builds a fresh window on the given context every time it is called.
    m.windows = [](WindowRegistry& registry) {
        registry.add(QStringLiteral("frmUser"), [](AppContext& ctx) { return new frmUser(ctx); });
        registry.add(QStringLiteral("frmDimension"), [](AppContext& ctx) { return new frmDimension(ctx); });
        registry.add(QStringLiteral("frmStdQty"), [](AppContext& ctx) { return new frmStdQty(ctx); });
    };
    // Each menu item opens its window by the same name that is registered just above.
    m.menuItems = {
        {"&File", "Maintain User", "mnuFileMaintenanceUser", -1, "frmUser", M::MdiChild, true, false},
        {"&File", "Maintain Dimension", "mnuFileMaintainDimension", 5, "frmDimension", M::MdiChild},
        {"&File", "Maintain Std Qty", "mnuStdQty", 5, "frmStdQty", M::MdiChild},
    };
    m.demoData = loadDemoData;
    return m;
}

} // namespace vesk::master_data
