#pragma once

#include "frame/module.h"

namespace vesk {
struct Edition;
}

namespace vesk::stock_rotation {

// Stock rotation of returned boxes: the note tables, the listing and note
// windows, the list's print dialog, the transfer tool (with the SQL console
// for the administrator) and their menu items.
Module module(const Edition& edition);

} // namespace vesk::stock_rotation
