#pragma once

#include "frame/module.h"

namespace vesk {
struct Edition;
}

namespace vesk::master_data {

// Users, carton dimensions and standard quantities: their tables, windows,
// File menu items and the demo users, cartons and standard quantities.
Module module(const Edition& edition);

} // namespace vesk::master_data
