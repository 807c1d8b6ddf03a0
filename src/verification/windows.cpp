#include "verification/windows.h"

#include "frame/window_registry.h"
#include "verification/frmPackScanSetting.h"

namespace vesk::verification {

void registerWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmPackScanSetting"), [](AppContext& ctx) { return new frmPackScanSetting(ctx); });
}

} // namespace vesk::verification
