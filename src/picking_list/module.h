#pragma once

#include "frame/module.h"
#include "picking_list/frmPickingList.h"

namespace vesk {
struct Edition;
}

namespace vesk::picking_list {

// The picking list window of an edition, made for the program's context
// with the print of a saved picking list.
using PickingListWindow = std::function<QWidget*(AppContext& ctx, const PrintPickingList& print)>;

// The reference edition's picking list window, frmPickingList.
PickingListWindow referencePickingListWindow();
// The 2012 edition's picking list window.
PickingListWindow pickingListWindow2012();

// The picking list and the invoice: their tables, the picking list window
// the composition root chose, the invoice window and their Transactions menu
// items. `print` prints a saved picking list; the reports
// provide it, and without it the window saves without offering a print.
Module module(const Edition& edition, PickingListWindow window, PrintPickingList print = {});

} // namespace vesk::picking_list
