/*
 * Adds a factory for each of the three master-data windows to the registry under its name; each
 * call of a factory creates a new window on the given application context.
 */
#include "master_data/windows.h"

#include "frame/window_registry.h"
#include "master_data/frmDimension.h"
#include "master_data/frmStdQty.h"
#include "master_data/frmUser.h"

namespace vesk::master_data {

void registerWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmUser"), [](AppContext& ctx) { return new frmUser(ctx); });
    registry.add(QStringLiteral("frmDimension"), [](AppContext& ctx) { return new frmDimension(ctx); });
    registry.add(QStringLiteral("frmStdQty"), [](AppContext& ctx) { return new frmStdQty(ctx); });
}

} // namespace vesk::master_data
