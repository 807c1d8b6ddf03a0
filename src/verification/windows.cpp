#include "verification/windows.h"

#include "frame/window_registry.h"

namespace vesk::verification {

void registerWindows(WindowRegistry&) {}

} // namespace vesk::verification
