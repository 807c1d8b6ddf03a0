#pragma once

namespace vesk {
class WindowRegistry;
}

namespace vesk::master_data {
// Adds the master-data windows to the main window's registry.
void registerWindows(WindowRegistry& registry);
}
