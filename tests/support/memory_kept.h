#pragma once

#include <malloc.h>

#include <functional>

namespace vesk::test {

// What one call of `action` keeps on the heap, on average over `calls`
// calls, after `warmUp` calls have filled the caches every window fills
// (fonts, styles).
inline long bytesKeptPerCall(const std::function<void()>& action, int warmUp = 10, int calls = 100)
{
    for (int i = 0; i < warmUp; ++i)
        action();
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < calls; ++i)
        action();
    return (static_cast<long>(mallinfo2().uordblks) - static_cast<long>(before)) / calls;
}

} // namespace vesk::test
