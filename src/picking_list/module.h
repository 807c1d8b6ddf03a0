#pragma once

#include "frame/module.h"

namespace vesk {
struct Edition;
}

namespace vesk::picking_list {

// The picking list and the invoice: their tables and Transactions menu
// items (their windows are not built yet).
Module module(const Edition& edition);

} // namespace vesk::picking_list
