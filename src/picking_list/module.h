#pragma once

#include "frame/module.h"
#include "picking_list/frmPickingList.h"

namespace vesk {
struct Edition;
}

namespace vesk::picking_list {

// The picking list and the invoice: their tables, the picking list and
// invoice windows and their Transactions menu items.
// `print` prints a saved picking list; the reports provide it, and without
// it the window saves without offering a print.
Module module(const Edition& edition, PrintPickingList print = {});

} // namespace vesk::picking_list
