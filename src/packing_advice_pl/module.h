#pragma once

#include "frame/module.h"
#include "packing_advice_pl/advice_window.h"

namespace vesk {
struct Edition;
}

namespace vesk::packing_advice_pl {

// The packing advice by picking list: its tables, its window and the
// Transactions menu items that open it. `print` prints a saved packing
// advice; the reports provide it, and without it the window saves without
// offering a print. The automatic carton split window is not registered:
// nothing in the program opens it.
Module module(const Edition& edition, PrintPackingAdvicePL print = {});

} // namespace vesk::packing_advice_pl
