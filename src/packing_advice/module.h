#pragma once

#include "frame/module.h"

namespace vesk {
struct Edition;
}

namespace vesk::packing_advice {

// The packing advice by ship request and its manual twin: their tables,
// windows, Transactions menu items and the saved packing advice of the demo.
Module module(const Edition& edition);

} // namespace vesk::packing_advice
