#pragma once

#include <functional>

namespace vesk {

struct AppContext;

// Runs one user action. A failure of the database, a file or the settings is
// caught: the open transaction is rolled back, the failing layer's text is
// shown under the application title, and the program goes on. Returns
// whether the action ran to its end.
bool guarded(AppContext& ctx, const std::function<void()>& action);

// Runs a window's step as `guarded` does, while every message the step gives
// (its failure's included) first lets `showFilled` show what the step has
// filled so far: a check shows what it filled before it tells what it found.
bool guardedShowingFilledFirst(AppContext& ctx, const std::function<void()>& showFilled,
                               const std::function<void()>& action);

} // namespace vesk
