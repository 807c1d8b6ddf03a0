#pragma once

#include "frame/module.h"

namespace vesk {
struct Edition;
}

namespace vesk::packing_advice_pl {

// The packing advice by picking list: its tables and Transactions menu
// items (its window is not built yet).
Module module(const Edition& edition);

} // namespace vesk::packing_advice_pl
