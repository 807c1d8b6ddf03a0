#include "reports/windows.h"

#include "frame/window_registry.h"

namespace vesk::reports {

void registerWindows(WindowRegistry&) {}

} // namespace vesk::reports
