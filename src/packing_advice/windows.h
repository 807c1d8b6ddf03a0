#pragma once

namespace vesk {
class WindowRegistry;
}

namespace vesk::packing_advice {
// Adds this subsystem's windows to the main window's registry.
void registerWindows(WindowRegistry& registry);
}
