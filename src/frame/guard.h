#pragma once

#include <functional>

namespace vesk {

struct AppContext;

// Runs one user action. A failure of the database, a file or the settings is
// caught: the open transaction is rolled back, the failing layer's text is
// shown under the application title, and the program goes on. Returns
// whether the action ran to its end.
bool guarded(AppContext& ctx, const std::function<void()>& action);

} // namespace vesk
