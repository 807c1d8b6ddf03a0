/*
 * Registers the four verification windows under their object names. Each gets a factory that
 * builds a fresh window on the AppContext it is given, only when the registry calls it.
 */
#include "verification/windows.h"

#include "frame/window_registry.h"
#include "verification/frmPackScanSetting.h"
#include "verification/scan_window.h"

namespace vesk::verification {

void registerWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmPackScanSetting"), [](AppContext& ctx) { return new frmPackScanSetting(ctx); });
    registry.add(QStringLiteral("frmQA2"), [](AppContext& ctx) { return new frmQA2(ctx); });
    registry.add(QStringLiteral("frmPackScan"), [](AppContext& ctx) { return new frmPackScan(ctx); });
    registry.add(QStringLiteral("frmPackScan2"), [](AppContext& ctx) { return new frmPackScan2(ctx); });
}

} // namespace vesk::verification
