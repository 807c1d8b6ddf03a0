#pragma once

namespace vesk {
class WindowRegistry;
}

namespace vesk::verification {
// Adds this subsystem's windows to the main window's registry.
void registerWindows(WindowRegistry& registry);
}
